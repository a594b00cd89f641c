/*
 * Runs the modal Qt dialogs in which the user picks a folder, a file to save or a file to open.
 * The save and open prompts set their modes, then go through PrepareFileDialog and RunFileDialog,
 * which also records the chosen folder as the program's last used one. The folder picker runs on
 * its own and leaves that record alone. On cancel the caller's string keeps its old value.
 */
#include "foundation/ui/ccIOUi.h"

#include "foundation/ccAppData.h"
#include "foundation/ccIO.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QDir>
#include <QStringList>

namespace fs = std::filesystem;

namespace foundation {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The settings both file dialogs share.
void PrepareFileDialog(QFileDialog& dialog, const std::string& fileName, const std::string& filter,
                       const std::string& title) {
  dialog.setSizeGripEnabled(true);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  dialog.setNameFilter(QtFilterOf(filter.empty() ? "All files (*.*)|*.*" : filter));
  if (!title.empty()) dialog.setWindowTitle(Q(title));
  dialog.setDirectory(Q(InitialFolderOf(fileName).string()));
  // An existing folder has already become the start directory; selecting it too would put its name
  // in the file name box.
  if (!fileName.empty() && !FolderExists(fileName))
    dialog.selectFile(Q(fs::path(fileName).filename().string()));
}

bool RunFileDialog(QFileDialog& dialog, std::string& fileName) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().constFirst().toStdString();
  // The next dialog of the program starts where the user went.
  if (TAppData* app = CurrentAppData()) app->SetLastUsedFolder(ExtractFolder(fileName, true));
  return true;
}

} // namespace

// Splits at '|' and takes the parts in pairs. "Text (*.txt)|*.txt;*.log|All|*.*" gives "Text
// (*.txt *.log);;All (*)": the masks in the description are cut off, since Qt reads them from the
// brackets added here.
QString QtFilterOf(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList entries;
  // A last description without a mask has no partner and is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const qsizetype paren = description.lastIndexOf('(');
    // Above 0, not 0, so that a description that is nothing but a bracket is not cut down to an
    // empty one.
    if (paren > 0 && description.endsWith(')')) description = description.left(paren).trimmed();
    QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (auto& mask : masks) {
      mask = mask.trimmed();
      if (mask == "*.*") mask = "*";
    }
    entries << description + " (" + masks.join(' ') + ")";
  }
  return entries.isEmpty() ? QString("All files (*)") : entries.join(";;");
}

fs::path InitialFolderOf(const std::string& fileName) {
  if (fileName.empty()) {
    if (const TAppData* app = CurrentAppData()) return app->AppDataFolder();
    return platform::AppDataFolder(platform::ApplicationTitle());
  }
  if (FolderExists(fileName)) return TrailPathDelimiter(fileName);
  return ExtractFolder(fileName, true);
}

bool SelectFolder(std::string& folder, const std::string& title, QFileDialog::Options options,
                  QWidget* parent) {
  QFileDialog dialog(parent, Q(title), Q(folder));
  dialog.setFileMode(QFileDialog::Directory);
  // setOptions replaces the whole set, so the folders-only flag is joined to the caller's options
  // here.
  dialog.setOptions(options | QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  folder = TrailPathDelimiter(dialog.selectedFiles().constFirst().toStdString());
  return true;
}

bool PromptToSaveFile(std::string& fileName, const std::string& filter,
                      const std::string& defaultExt, const std::string& title, QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!defaultExt.empty()) dialog.setDefaultSuffix(Q(defaultExt));
  PrepareFileDialog(dialog, fileName, filter, title);
  return RunFileDialog(dialog, fileName);
}

bool PromptToLoadFile(std::string& fileName, const std::string& filter, const std::string& title,
                      QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  PrepareFileDialog(dialog, fileName, filter, title);
  return RunFileDialog(dialog, fileName);
}

} // namespace foundation
