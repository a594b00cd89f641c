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

void SplitScaffolds(const std::string& FileName, const std::string& Folder,
                    const std::function<bool()>& Aborted) {
  if (!legacy::ForceDirectoriesMsg(Folder)) return;
  const std::string folder = legacy::TrailPathDelimiter(Folder);
  legacy::TFasParser parser;
  parser.SetMaxSeqLen(0xA00000);
  if (!parser.OpenFile(FileName)) throw std::runtime_error("Cannot open: " + FileName);
  while (!parser.ReadCompleted) {
    if (Aborted && Aborted()) return;
    parser.ReadNextSample();
    const legacy::TFastaRead& record = *parser.PermaSample;
    record.SaveAsFasta(folder + ScaffoldIdOf(record.Name) + ".fna");
  }
}

} // namespace pipeline
