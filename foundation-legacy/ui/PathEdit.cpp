/*
 * A path edit that looks up the typed beginning in its folder and offers the rest of a matching
 * name. A key press is recorded first, then the line edit changes the text, and the change signal
 * runs the owner's handler and the completion. The recorded key decides whether completion may
 * run, so the record must come before the base class handles the key.
 */
#include "foundation-legacy/ui/PathEdit.h"

#include <QKeyEvent>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace legacy {

TPathEdit::TPathEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

// Links are followed, so a link to a folder counts as a folder. A path that does not exist comes
// out as special and not writable.
TAttributesFiles TPathEdit::AttributesOf(const std::string& Path) {
  TAttributesFiles kinds;
  std::error_code ec;
  const fs::file_status status = fs::status(Path, ec);
  if (fs::is_directory(status))
    kinds.insert(peaDirectory);
  else if (fs::is_regular_file(status))
    kinds.insert(peaArchive);
  else
    kinds.insert(peaSysFile);
  if (fs::path(Path).filename().string().starts_with('.')) kinds.insert(peaHidden);
  if (::access(Path.c_str(), W_OK) != 0) kinds.insert(peaReadOnly);
  return kinds;
}

void TPathEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const std::string path = text().toStdString();
    std::error_code ec;
    if (!path.empty() && fs::is_directory(path, ec)) {
      if (!path.ends_with('/')) setText(QString::fromStdString(path + "/"));
    } else if (!path.empty() && fs::is_regular_file(path, ec)) {
      // "/data/run1/reads.fastq" becomes "/data/run1/"; a file directly under the root gives "/",
      // which must not get a second slash.
      std::string folder = fs::path(path).parent_path().string();
      if (!folder.ends_with('/')) folder += '/';
      setText(QString::fromStdString(folder));
    }
    deselect();
    setCursorPosition(int(text().size()));
  }
  // Remembered before the key changes the text, so that the completion knows it.
  FKey = key;
  QLineEdit::keyPressEvent(event);
}

void TPathEdit::Change() {
  if (OnChange) OnChange(this);
  if (!FCompleting) Complete();
}

void TPathEdit::Complete() {
  // After Backspace a completion would put back what was just deleted.
  if (!FAutoComplete || FKey == Qt::Key_Backspace || FKey == Qt::Key_Period) return;
  QString typed = text();
  if (typed.isEmpty()) return;
  // What was offered before (the selection) is not part of what was typed.
  if (hasSelectedText()) typed.remove(selectionStart(), selectedText().size());
  const std::string t = typed.toStdString();
  // A relative path is not looked up, and after a slash there is no beginning of a name to match.
  if (!t.starts_with('/') || t.ends_with('/')) return;

  const fs::path typedPath(t);
  const std::string start = typedPath.filename().string();
  std::error_code ec;
  // With the error code, a missing or unreadable folder ends the completion quietly instead of
  // throwing.
  fs::directory_iterator entries(typedPath.parent_path(), ec);
  if (ec) return;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(start)) continue;
    const TAttributesFiles kinds = AttributesOf(entry.path().string());
    // One permitted kind is enough: a folder that is not writable is still offered when only
    // folders are permitted.
    if (std::none_of(kinds.begin(), kinds.end(),
                     [this](TAttributesFile k) { return FAutoCompleteOnly.count(k) > 0; }))
      continue;
    const QString rest = QString::fromStdString(name.substr(start.size()));
    // setText signals a change and so re-enters Change; the flag prevents a nested completion,
    // though OnChange runs for the completed text as well.
    FCompleting = true;
    setText(typed + rest);
    FCompleting = false;
    // The caret behind what was typed, the offered rest selected.
    setCursorPosition(int(typed.size() + rest.size()));
    // For "/ho" completed to "/home" the caret goes to 5, then back by 2, which selects "me" and
    // leaves it at 3.
    cursorBackward(true, int(rest.size()));
    return;
  }
}

} // namespace legacy
