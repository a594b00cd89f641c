#pragma once
// A group box holding a path edit (with completion and a browse button), Explore, Create and
// Apply buttons. The path is checked as the user types: the edit turns light green when the
// file or folder exists, light red otherwise, and the buttons follow the checks.
#include "foundation/ui/VclControls.h"

#include <QGroupBox>

#include <string>

class QAction;
class QLineEdit;
class QPushButton;

namespace foundation {

class TDirectoryListBox;
class TFileListBox;

enum TInputType { itFile, itFolder };

class TQuarnPathEdit : public QGroupBox {
  Q_OBJECT
public:
  explicit TQuarnPathEdit(QWidget* parent = nullptr);

  // The text; for folders trimmed and with a trailing '/' (unless empty).
  std::string Path() const;
  void SetPath(const std::string& path);
  TInputType InputType() const { return FInputType; }
  void SetInputType(TInputType value);
  // "description|mask|..." pairs for browsing files.
  std::string FileFilter() const { return FFileFilter; }
  void SetFileFilter(const std::string& filter) { FFileFilter = filter; }
  std::string OpenDlgTitle() const { return FOpenDlgTitle; }
  void SetOpenDlgTitle(const std::string& title) { FOpenDlgTitle = title; }
  bool IsReadOnly() const;
  void SetIsReadOnly(bool value);
  void SetShowCreateBtn(bool value);
  void SetShowOpenSrc(bool value);
  // Applied at the next change of the text.
  void SetShowApplyBtn(bool value) { FShowApply = value; }
  void SetEnabled(bool value);
  TFileListBox* FileListBox() const { return FFileList; }
  void SetFileListBox(TFileListBox* list) { FFileList = list; }
  TDirectoryListBox* Directory() const { return FDirListBox; }
  void SetDirectory(TDirectoryListBox* list) { FDirListBox = list; }

  // The empty string when the path passes, else the first message.
  std::string PathHasValidChars() const;
  // PathHasValidChars, and for folders the folder must exist.
  std::string PathIsValid() const;
  // Shows the message of PathIsValid as an error; true when there is none.
  bool PathIsValidMsg() const;

  QLineEdit* edtPath;
  QPushButton* btnApply;
  QPushButton* btnExplore;
  QPushButton* btnCreate;

  TNotifyEvent OnPressEnter;
  TNotifyEvent OnPathChanged;
  TNotifyEvent OnCreateFolder;
  TNotifyEvent OnApplyButton;

  void BrowseClick();
  void ExploreClick();
  void CreateClick();
  void ApplyClick();

private:
  void EditChange();
  void UpdateEditColor();
  void ApplyInputType();

  QAction* browseAction_;
  TDirectoryListBox* FDirListBox = nullptr;
  TFileListBox* FFileList = nullptr;
  TInputType FInputType = itFolder;
  std::string FFileFilter = "All files (*.*)|*.*";
  std::string FOpenDlgTitle;
  bool FShowApply = false;
  bool FShowCreate = true;
};

} // namespace foundation
