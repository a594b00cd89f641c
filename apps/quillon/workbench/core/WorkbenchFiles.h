#pragma once
// The workbench's rules about files: which reads files it opens, when the survey reminder shows,
// and the overrepresented-sequence tables it keeps in its data folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

enum TReadsFileType { rfNone, rfFastq, rfSff, rfFasta };
// By the extension, letter case ignored.
TReadsFileType ReadsFileTypeOf(const std::string& Path);

// The reminder shows only for files above 100 MiB.
inline constexpr int64_t kSurveyReminderBytes = 104857600;
inline bool SurveyReminderDue(int64_t FileSize) { return FileSize > kSurveyReminderBytes; }
// The end signal sounds for operations over ten seconds.
inline bool IsLongOperation(int64_t Ms) { return Ms > 10000; }

// "Overrep seq-" + the file's name without folder + ".txt".
std::string OverrepTableName(const std::string& ReadsFile);
// One line per row: the sequence, ",", the percentage after processing, CR LF.
std::string OverrepTableText(const std::vector<std::pair<std::string, std::string>>& Rows);
// Replaces the table of the reads file in Folder (created when missing); false with Error set
// when it cannot be written.
bool SaveOverrepTable(const std::filesystem::path& Folder, const std::string& ReadsFile,
                      const std::string& Text, std::filesystem::path& Written, std::string& Error);

// The byte-size text with its decimals cut rather than rounded ("1.99 KB").
std::string FormatBytesCut(int Decimals, int64_t Size);

} // namespace quillon
