/*
 * Turns paths, chosen targets and counts into the strings the tool tabs show or run with: dialog
 * filters, output paths, progress lines and a program's argument list. The order of the entries in
 * OutputFilterFor is the index OutputFileByFilter switches on, so the two must change together.
 * Output names rest either on ReplaceExtension, which drops the old extension, or on
 * AppendToFileName, which keeps it. No state is held between calls.
 */
#include "apps/quillon/tools/ToolRoutines.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/NgsParser.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"

namespace quillon {

bool CheckFileLocked(const std::string& Path) {
  if (Path.empty()) return false;
  // The error_code overload does not throw; a path that cannot be examined counts as missing and
  // so as not locked.
  std::error_code ec;
  if (!std::filesystem::exists(Path, ec)) return false;
  bool locked = false;
  try {
    locked = legacy::FileIsLocked(Path);
  } catch (const legacy::EFileError&) {
    return false; // gone between the two tests
  }
  if (locked) legacy::ShowError(kFileLockedMessage);
  return locked;
}

std::string OutputFilterFor(const std::string& Input) {
  // New entries belong at the end: filter 2 must stay FASTQ and filter 3 SFF for
  // OutputFileByFilter.
  if (legacy::IsSffFile(Input))
    return "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ|SFF files|*.sff";
  if (legacy::IsFastqFile(Input)) return "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ";
  return "FASTA files|*.fasta";
}

std::string OutputFileByFilter(const std::string& Chosen, int FilterIndex) {
  switch (FilterIndex) {
  case 1:
    return ReplaceExtension(Chosen, ".FASTA");
  case 2:
    return ReplaceExtension(Chosen, ".FastQ");
  case 3:
    return ReplaceExtension(Chosen, ".SFF");
  default:
    throw EInvalidOutputFormat();
  }
}

std::string ConvertExtension(bool Sff, bool FastQ, bool Fasta) {
  if (Sff) return "sff";
  if (FastQ) return "fastq";
  if (Fasta) return "fasta";
  return "";
}

std::string ReplaceExtension(const std::string& Path, const std::string& NewEnding) {
  // NewEnding is joined as it stands, so it brings its own dot: "run.fastq" with
  // "-converted.fasta" gives "run-converted.fasta".
  return foundation::ExtractFolder(Path, true) + foundation::ExtractOnlyName(Path) + NewEnding;
}

std::string DemuxOutputName(const std::string& Input) {
  return foundation::AppendToFileName(Input, " -Demux");
}

std::string ConvertOutputName(const std::string& Input, const std::string& Ext) {
  return ReplaceExtension(Input, "-converted." + Ext);
}

std::string CutOutputName(const std::string& Input, bool KeepRange, int64_t From, int64_t To) {
  // From 1 and To 100000 give " part1-100000"; in block mode both numbers are ignored.
  if (KeepRange)
    return foundation::AppendToFileName(Input,
                                        " part" + std::to_string(From) + "-" + std::to_string(To));
  return foundation::AppendToFileName(Input, " part ");
}

std::string OverrepOutputName(const std::string& Input) {
  return foundation::AppendToFileName(Input, " OverCut");
}

std::string DemuxDialogName(const std::string& Input, const std::string& Ext) {
  return ReplaceExtension(Input, "-split." + Ext);
}

std::string ConvertDialogName(const std::string& Input, const std::string& Ext) {
  return ReplaceExtension(Input, " -converted." + Ext);
}

std::string ConvertDialogFilter(const std::string& Ext) {
  if (Ext == "sff") return "SFF files|*.sff";
  if (Ext == "fastq") return "FASTAQ files|*.fq;*.fastQ";
  return "FASTA files|*.fasta";
}

std::string ToolProgressText(const std::string& Counted, uint32_t Count, int Percent) {
  return "Processing " + std::to_string(Percent) + "% (" + Counted + ": " + std::to_string(Count) +
         ")";
}

std::string DecodingProgressText(int Percent) {
  return "Finding encoding " + std::to_string(Percent) + "%";
}

std::string CutRangeWarning(int64_t To, int64_t Count) {
  return "You want to cut up to " + std::to_string(To) + " sample but this file only has " +
         std::to_string(Count) + " samples.\r\nThe upper limit was automatically set to " +
         std::to_string(Count) + ".";
}

std::filesystem::path DereplicatorProgram(const std::filesystem::path& ProgramFolder) {
  return ProgramFolder / "Dereplicator";
}

std::vector<std::string> DereplicatorArgv(const std::filesystem::path& Program,
                                          const std::string& File) {
  return {Program.string(), File};
}

std::vector<std::string> NonEmptyLines(const std::vector<std::string>& Lines) {
  std::vector<std::string> kept;
  // Trimming serves the test alone: a kept line goes into the result with its leading and trailing
  // blanks.
  for (const std::string& line : Lines)
    if (!foundation::TrimBlanks(line).empty()) kept.push_back(line);
  return kept;
}

} // namespace quillon
