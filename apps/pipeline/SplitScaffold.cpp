#include "apps/pipeline/SplitScaffold.h"

#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/FoundationServices.h"

#include <stdexcept>

namespace pipeline {

std::string ScaffoldIdOf(const std::string& RecordName) {
  // A name without a blank is an ID as a whole; cutting it to nothing would put every such
  // record into the same file.
  const size_t blank = RecordName.find(' ');
  std::string id = legacy::CorrectFilename(RecordName.substr(0, blank), " ");
  if (id.empty() || id == "." || id == ".." || id.size() > 255)
    id = legacy::SanitizeFileName(RecordName.substr(0, blank));
  return id;
}

uint64_t SplitScaffolds(const std::string& FileName, const std::string& Folder,
                        legacy::TRamLog& Log, const std::function<bool()>& Aborted) {
  if (!legacy::ForceDirectoriesMsg(Folder)) return 0;
  const std::string folder = legacy::TrailPathDelimiter(Folder);
  legacy::TFasParser parser;
  parser.Log = &Log;
  parser.SetMaxSeqLen(0xA00000);
  if (!parser.OpenFile(FileName)) throw std::runtime_error("Cannot open: " + FileName);
  uint64_t refused = 0;
  while (!parser.ReadCompleted) {
    if (Aborted && Aborted()) break;
    // One damaged scaffold costs that scaffold only.
    if (!legacy::NextReadOrSkip(parser, Log, refused)) continue;
    const legacy::TFastaRead& record = *parser.PermaSample;
    record.SaveAsFasta(folder + ScaffoldIdOf(record.Name) + ".fna");
  }
  legacy::LogRefusedReads(Log, refused);
  return refused;
}

} // namespace pipeline
