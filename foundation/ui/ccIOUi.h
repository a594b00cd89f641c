#pragma once
// The standard folder, open and save dialogs of the file routines.
#include <QFileDialog>
#include <QString>

#include <filesystem>
#include <string>

class QWidget;

namespace foundation {

// A filter of "Description|mask;mask|Description|mask" pairs as Qt's "Description (mask mask)"
// entries joined by ";;". "*.*" becomes "*" (names without a dot are files too).
QString QtFilterOf(const std::string& filter);

// Where a file dialog starts: FileName when it is an existing folder, else its folder, and the
// application's data folder when FileName is empty.
std::filesystem::path InitialFolderOf(const std::string& fileName);

// Folder picker starting in Folder; on OK Folder receives the choice with a trailing '/'.
bool SelectFolder(std::string& folder, const std::string& title, QFileDialog::Options options = {},
                  QWidget* parent = nullptr);
// Save dialog (asks before overwriting); on OK FileName receives the choice.
bool PromptToSaveFile(std::string& fileName, const std::string& filter = "All files (*.*)|*.*",
                      const std::string& defaultExt = "", const std::string& title = "",
                      QWidget* parent = nullptr);
// Open dialog for an existing file; on OK FileName receives the choice.
bool PromptToLoadFile(std::string& fileName, const std::string& filter = "All files (*.*)|*.*",
                      const std::string& title = "", QWidget* parent = nullptr);

} // namespace foundation
