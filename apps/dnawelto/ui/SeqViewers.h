#pragma once
// Opening plain sequence files for viewing: multi-FASTA files go to the NGS workbench Quillon,
// multi-record GenBank files to the text viewer, everything else to the single-sequence viewer.
#include <cstdint>
#include <filesystem>
#include <string>

class QWidget;

namespace dnawelto {

// 80 MB: from this size on the text viewer asks before loading a file.
inline constexpr int64_t kLargeTextFileSize = 83886080;
inline constexpr const char* kLargeFileQuestion =
    "You are trying to load a large file. This may take a while.\r\nDo you want to continue?";
inline constexpr const char* kQuillonMissing =
    "External program not found. This program is needed to open multi-fasta files:\r\n";

bool NeedsLargeFileQuestion(const std::string& FileName);
// The names the text viewer opens: FASTA, SEQ, TXT and GenBank.
bool IsTextViewerFile(const std::string& FileName);

// Quillon beside our own executable (all programs of the suite lie in one folder).
std::filesystem::path QuillonProgram();
// Starts Quillon with the file as its one argument (an argv, never a command line); warns and
// returns false when Quillon is missing or does not start.
bool OpenInQuillon(const std::string& FileName);

// The window made for the file (brought to the front), or null when the file went to Quillon.
QWidget* OpenSequenceViewer(const std::string& FileName);
// An empty single-sequence window for typing a new sequence.
QWidget* NewSequenceWindow();

namespace testing_hooks {
// Runs Quillon from another path (empty: the real one).
void SetQuillonProgram(const std::filesystem::path& Program);
} // namespace testing_hooks

} // namespace dnawelto
