#pragma once
// The GenBank/taxonomy extractor's run: every GenBank file of the project's "GBK Samples"
// folder becomes one FASTA file per record in "Converted Fasta", and the taxonomy table
// "Taxonomy/Taxonomy.TAX" gets one row per FASTA file written. A file or record that fails is
// logged and skipped.
#include "apps/mixora/DesignSink.h"
#include "sequence/ParseGenBankW.h"

#include <functional>
#include <string>
#include <vector>

namespace mixora {

// The name fields of the FASTA files, and the run's own options.
struct TGteOptions : sequence::TGbkNameFields {
  bool ForceProduct = true; // "Add 'Product' if 'Gene' not present in GenBank file"
  bool CheckDupe = false;   // "Show duplicate files"
  bool ArbFormat = false;   // taxonomy from the SOURCE line instead of the lineage
};

struct TGteProgress {
  std::function<void(const std::string&, TLogColour)> Log;
  std::function<void(int Done, int Total)> Total; // files
  std::function<void(int Done, int Total)> Local; // records of the current file
  std::function<bool()> Cancelled;                // asked between files
};

struct TGteResult {
  bool Ok = false; // false: the "GBK Samples" folder is missing (nothing written)
  int Created = 0;
  int Overwritten = 0;
  int FailedFiles = 0;
  std::string TaxonomyFile;
};

// The header line and the nine column widths of the table.
inline constexpr const char* TaxonomyHeader =
    "Gene | Domain | Phylum | Class | Order | Family | Genus | Species | Strain | ";

// The taxonomy text split into six cells Domain to Genus (" " for empty or missing pieces);
// TooMany is set when it holds more than six pieces.
std::vector<std::string> TaxonomyCells(const std::string& Text, bool& TooMany);

// The lineage kept in the NCBI format: only one that begins with a domain the table knows.
std::string NcbiLineage(const std::string& Lineage);

TGteResult RunGte(const std::string& ProjectFolder, const TGteOptions& Options,
                  const TGteProgress& Progress);

} // namespace mixora
