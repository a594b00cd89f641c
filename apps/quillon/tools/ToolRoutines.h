#pragma once
// The routines the workbench's tool tabs share: the lock test of their files, the save-dialog
// filters and what they give, the converter's target extension and the derived output names.
// No widgets: the tabs and the tests call them alike.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

// "Invalid output format", raised by OutputFileByFilter.
class EInvalidOutputFormat : public std::runtime_error {
public:
  EInvalidOutputFormat() : std::runtime_error("Invalid output format") {}
};

// True, after the error box, when the file exists and another program holds it; false for a
// missing file or an empty path.
bool CheckFileLocked(const std::string& Path);

// The save-dialog filter for an input's type: SFF input FASTA, FASTQ and SFF; FASTQ input FASTA
// and FASTQ; any other FASTA only.
std::string OutputFilterFor(const std::string& Input);
// The chosen path with its extension replaced by ".FASTA", ".FastQ" or ".SFF" for filter 1, 2
// or 3 (1-based, as the dialog counts); another index raises EInvalidOutputFormat.
std::string OutputFileByFilter(const std::string& Chosen, int FilterIndex);
// "sff", "fastq" or "fasta" after the first checked target, in that order; empty when none is.
std::string ConvertExtension(bool Sff, bool FastQ, bool Fasta);

// Folder + name + NewEnding in place of the extension ("-converted.fasta").
std::string ReplaceExtension(const std::string& Path, const std::string& NewEnding);

// Default outputs of the tools for an input.
std::string DemuxOutputName(const std::string& Input); // "run -Demux.fastq"
std::string ConvertOutputName(const std::string& Input,
                              const std::string& Ext); // "run-converted.fasta"
// Keep-range mode "run part1-100000.fastq", block mode "run part .fastq" (the parts are numbered).
std::string CutOutputName(const std::string& Input, bool KeepRange, int64_t From, int64_t To);
std::string OverrepOutputName(const std::string& Input); // "run OverCut.fastq"
// Names the save dialogs propose.
std::string DemuxDialogName(const std::string& Input, const std::string& Ext); // "run-split.fasta"
std::string ConvertDialogName(const std::string& Input,
                              const std::string& Ext); // "run -converted.fasta"
// The converter dialog's filter for a target extension.
std::string ConvertDialogFilter(const std::string& Ext);

// The progress line of a running tool: "Processing 40% (Processed reads: 1200)"; Counted names
// what the engine counts (the removal counts the reads it removed).
std::string ToolProgressText(const std::string& Counted, uint32_t Count, int Percent);
// While a FASTQ reader finds the quality encoding: "Finding encoding 40%".
std::string DecodingProgressText(int Percent);

// The warning of a keep-range cut beyond the file's last read.
std::string CutRangeWarning(int64_t To, int64_t Count);

// The Dereplicator program beside this one, and how it is started: the program and the file as
// the only argument (never through a shell).
std::filesystem::path DereplicatorProgram(const std::filesystem::path& ProgramFolder);
std::vector<std::string> DereplicatorArgv(const std::filesystem::path& Program,
                                          const std::string& File);

// The lines of a list memo without the empty (blank) ones.
std::vector<std::string> NonEmptyLines(const std::vector<std::string>& Lines);

inline constexpr const char* kFileLockedMessage =
    "File is locked. If the file is open in Editor please close it first ('File->Close file' "
    "menu).";

} // namespace quillon
