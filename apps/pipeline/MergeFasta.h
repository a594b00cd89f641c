#pragma once
// The merge tool's work: sequence files of every kind the importer reads (chromatograms, FASTA,
// SEQ, text, GenBank) joined into one multi-FASTA file, each record a header line and its bases
// on one line, both ended by CR LF, characters outside ASCII written as "?".
#include <functional>
#include <string>
#include <vector>

namespace pipeline {

// All sequences of one file as FASTA text; empty when the importer cannot read it.
std::string FileToFasta(const std::string& FileName, bool CleanSeq);

struct TMergeResult {
  bool Written = false;             // false: the output could not be written (nothing was read)
  int Files = 0;                    // input files merged
  std::vector<std::string> Skipped; // input files that do not exist
};

// Writes the files' records to Output in the given order (replacing the file through a
// temporary file). A missing input costs only itself.
TMergeResult MergeToFasta(const std::vector<std::string>& Files, const std::string& Output);

} // namespace pipeline
