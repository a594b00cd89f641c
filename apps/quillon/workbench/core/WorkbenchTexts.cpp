/*
 * Builds display strings from plain values and from an engine's state without touching a widget.
 * The details depend on the concrete class of the engine's reader: FASTQ and SFF readers add their
 * own lines, and an engine without a reader gives a result with every field empty.
 */
#include "apps/quillon/workbench/core/WorkbenchTexts.h"

#include "apps/quillon/workbench/core/WorkbenchFiles.h"
#include "foundation-legacy/SffParser.h"
#include "foundation-legacy/WorkbenchRoutines.h"

#include <filesystem>

namespace quillon {

std::string CaptionText(const std::string& Program, const std::string& Version,
                        const std::string& Text, const std::string& MemText) {
  std::string caption = Program + " v" + Version;
  if (!Text.empty()) caption += " - " + Text;
  if (!MemText.empty()) caption += " -  Mem: " + MemText;
  return caption;
}

RFileDetails FileDetailsOf(const TCubeProces& Engine, bool FastRefresh) {
  RFileDetails d;
  const legacy::TParserR* reader = Engine.ParserR.get();
  if (!reader) return d;
  d.Details.push_back("File: " + std::filesystem::path(reader->FileName).filename().string());
  d.Details.push_back("Size: " + FormatBytesCut(2, Engine.FileSize()));
  // A fast refresh counts one read in 50, so the figure is scaled up and marked as an estimate:
  // 1200 good samples show as "~60000". The cast comes first so that the product is formed in 64
  // bits.
  const std::string kept = FastRefresh ? "~" + std::to_string(uint64_t(Engine.NoOfGoodSamples) * 50)
                                       : std::to_string(Engine.NoOfGoodSamples);
  d.Details.push_back("Total reads: " + std::to_string(reader->Count) +
                      ". Reads after filtering: " + kept);
  // A reader of neither class keeps only the common lines.
  if (const auto* fastq = dynamic_cast<const legacy::TFSQParser*>(reader)) {
    d.EncodingText = "Detected encoding: " + EncodingAsString(fastq->Encoding());
    d.Details.push_back(d.EncodingText);
    d.Details.push_back(fastq->IDDecoder.IDDetails());
  } else if (const auto* sff = dynamic_cast<const legacy::TSffParser*>(reader)) {
    d.Sff = true;
    const legacy::RSffDetails details = sff->GetDetails();
    d.Hint = details.Indexed ? "The file is indexed" : "The file is not indexed";
    if (!details.KeySequence.empty()) d.Details.push_back("Key sequence: " + details.KeySequence);
    if (!details.FlowChars.empty()) d.Details2.push_back("Flow sequence: " + details.FlowChars);
  }
  const double gc = Engine.PerFileGCPercent();
  if (gc > 0) d.Details.push_back("CG percent: " + legacy::FloatToTextCut(2, gc) + "%");
  // The ID details are added unchecked and can be empty. Only empty lines at the end go; one
  // followed by the CG percent stays.
  for (auto* lines : {&d.Details, &d.Details2})
    while (!lines->empty() && lines->back().empty())
      lines->pop_back();
  return d;
}

} // namespace quillon
