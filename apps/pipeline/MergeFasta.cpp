/*
 * Turns each input file into FASTA text with an importer of its own, reduces that to ASCII and
 * gathers it in memory. The output is written once, after the last input, so it may also be one of
 * the inputs.
 */
#include "apps/pipeline/MergeFasta.h"

#include "foundation/clRamLog.h"
#include "platform/AtomicFile.h"
#include "sequence/ImporterUnivRec.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// Every byte outside 7-bit ASCII (a whole UTF-8 character at a time) becomes '?'.
std::string ToAscii(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // One '?' stands for the whole character: of the bytes C3 A9 the first writes it and the
    // second, whose top bits are 10, is skipped.
    out += '?';
    // Skip the continuation bytes of a UTF-8 character.
    while (i + 1 < Text.size() && (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80)
      ++i;
  }
  return out;
}

} // namespace

std::string FileToFasta(const std::string& FileName, bool CleanSeq) {
  foundation::TRamLog log;
  sequence::TUniversalImporter importer(&log);
  // The largest 32-bit int as line width keeps the bases of a record on one line.
  importer.WrapAfter = 2147483647;
  importer.ExtraSeparator = false;
  importer.UseNameAsComment = false;
  importer.BuildCubes = sequence::btNone;
  if (importer.AppendSamples(FileName, CleanSeq) != 1) return "";
  return importer.GetAsMultiFasta();
}

TMergeResult MergeToFasta(const std::vector<std::string>& Files, const std::string& Output) {
  TMergeResult result;
  std::string text;
  for (const std::string& file : Files) {
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined is listed as skipped.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      result.Skipped.push_back(file);
      continue;
    }
    text += ToAscii(FileToFasta(file, false));
    ++result.Files;
  }
  result.Written = !Output.empty() && platform::WriteFileAtomic(Output, text);
  return result;
}

} // namespace pipeline
