#pragma once
// The NCBI databases that the search, link and summary panels offer ("code|display name"), the
// search fields of the databases that have them, and the link commands and filters.
#include <string>
#include <vector>

namespace pipeline {

// The 45 databases as "code|display name", in the order of the lists.
const std::vector<std::string>& NcbiDatabaseItems();
// The display name of a code (case ignored); empty for an unknown code.
std::string NcbiDatabaseName(const std::string& Code);
// The default column name of a database: its display name + "_ID".
std::string NcbiIdColumn(const std::string& Code);
// The search fields of a database code (exact comparison); empty for the others.
const std::vector<std::string>& NcbiSearchFields(const std::string& Code);

struct TLinkChoice {
  const char* Name; // control name
  const char* Caption;
  const char* Value;
};
// The nine link commands, "neighbor" first.
const std::vector<TLinkChoice>& LinkCommands();
// The seven filters of a genome-to-nuccore link, "All (no filter)" (empty value) first.
const std::vector<TLinkChoice>& LinkFilters();

} // namespace pipeline
