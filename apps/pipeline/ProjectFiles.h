#pragma once
// The files of a pipeline project beside its task list: "<name>.tsk" (tasks), "<name>.trv" (the
// results table), "<name>.trv.hdr" (the grid's column widths) and "<name>.rtf" (the log), and the
// backups in the "Backups" folder beside them, named by date and time.
//
// Column-width file: "Column widths", the column count, one width a line, each line ending with
// CR LF.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pipeline {

class TTask;

// The project file name with its extension replaced ("" for a project without a name).
std::string GetTableFileName(const std::string& ProjectFile);
std::string GetLogFileName(const std::string& ProjectFile);
// Table file + ".hdr".
std::string GetHeaderFileName(const std::string& TableFile);

// "YY-MM-DD hh.mm.ss" of the local time.
std::string DateTimeStamp(std::chrono::system_clock::time_point Time);

// ProjectFolder + "Backups/" + the stamp + ".tsk"; when a backup of that name (any of its four
// files) exists already, " (2)", " (3)", ... follow the stamp, so two backups in one second
// never overwrite each other.
std::string UniqueBackupFileName(const std::string& ProjectFolder,
                                 std::chrono::system_clock::time_point Time);

// Copies the project's files that exist (task list, table, widths, log) to the names of
// BackupTaskFile; the project keeps its own name. False when the task list could not be copied.
bool CopyProjectFiles(const std::string& ProjectFile, const std::string& BackupTaskFile);

// Writes the column-width file (through a temporary file); false when it cannot be written.
bool SaveColumnWidths(const std::filesystem::path& FileName, const std::vector<int>& Widths);
// The widths of a column-width file written for ColCount columns; nothing for a missing file,
// another count or a file cut short.
std::optional<std::vector<int>> LoadColumnWidths(const std::filesystem::path& FileName,
                                                 int ColCount);

// A path that a task keeps relative to the project folder stays inside it: not empty of a name,
// not absolute, no ".." component. OneComponent also refuses any folder delimiter.
bool IsProjectRelativePath(const std::string& Path, bool OneComponent);
// Empty when every project-relative path of the task stays inside the project folder; else the
// message that names the field (a project file made elsewhere may hold anything there).
std::string CheckProjectPaths(const TTask& Task);

} // namespace pipeline
