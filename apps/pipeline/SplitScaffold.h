#pragma once
// Splits a large FASTA file of scaffolds into one FASTA file per scaffold, named after the
// scaffold's ID, so that the IMG importer can gather each genome's scaffolds by ID.
#include <cstdint>
#include <functional>
#include <string>

namespace legacy {
class TRamLog;
}

namespace pipeline {

// The file name a record of that name is saved under (without ".fna"): its name up to the first
// blank, or the whole name when it has none, made safe as one file name (never empty, "." or
// "..").
std::string ScaffoldIdOf(const std::string& RecordName);

// Writes every record of FileName as Folder + ScaffoldIdOf(name) + ".fna", replacing a file of
// that name; creates Folder when missing (nothing more when that fails). A record the reader
// refuses is logged to Log and passed over, and the split goes on; the number passed over is
// logged at the end and returned. Aborted is asked before each record: true stops the split there
// (the records written so far stay). Raises std::runtime_error("Cannot open: " + FileName) when
// the file cannot be opened.
uint64_t SplitScaffolds(const std::string& FileName, const std::string& Folder,
                        legacy::TRamLog& Log, const std::function<bool()>& Aborted = {});

} // namespace pipeline
