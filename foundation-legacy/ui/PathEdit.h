#pragma once
// An edit for a file or folder path that completes what is typed from the file system: the rest
// of the first matching name is added behind the caret, selected, so that typing on replaces it.
// Enter on the name of an existing folder adds the trailing '/', on an existing file leaves its
// folder. Paths are absolute ('/'-separated); there are no drive letters to complete.
#include "foundation/ui/VclControls.h"

#include <QLineEdit>

#include <set>
#include <string>

namespace legacy {

// The kinds of entries completion may offer: not writable, hidden (a name beginning with '.'),
// special (neither a regular file nor a folder), folder, regular file.
enum TAttributesFile { peaReadOnly, peaHidden, peaSysFile, peaDirectory, peaArchive };
using TAttributesFiles = std::set<TAttributesFile>;

class TPathEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TPathEdit(QWidget* parent = nullptr);

  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool value) { FAutoComplete = value; }
  const TAttributesFiles& CompleteOnly() const { return FAutoCompleteOnly; }
  void SetCompleteOnly(const TAttributesFiles& value) { FAutoCompleteOnly = value; }
  // The last key pressed (Qt's key code).
  int LastKey() const { return FKey; }

  // Runs on every change of the text, before the completion.
  foundation::TNotifyEvent OnChange;

  // The kinds of one directory entry.
  static TAttributesFiles AttributesOf(const std::string& Path);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  virtual void Change();

private:
  void Complete();

  int FKey = 0;
  bool FAutoComplete = true;
  TAttributesFiles FAutoCompleteOnly{peaReadOnly, peaHidden, peaSysFile, peaDirectory, peaArchive};
  bool FCompleting = false;
};

} // namespace legacy
