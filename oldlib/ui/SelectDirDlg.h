#pragma once
// The folder picker of the oldest routines: a path box, a folder tree, the files of the current
// folder and a box to create a folder. Typing a path only navigates; a folder is created by
// "Create folder" or, for a typed path that does not exist, when OK is pressed.
#include <QDialog>

#include <string>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class QWidget;

namespace oldlib {

class TSelectDirDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSelectDirDlg(QWidget* Parent = nullptr);

  // The chosen folder with a trailing '/'.
  std::string Directory() const;
  void SetDirectory(const std::string& Value);
  bool AllowCreate() const { return FAllowCreate; }
  void SetAllowCreate(bool Value);
  bool Prompt = false;

  QWidget* pnlTop;
  QLineEdit* edtDirectory;
  QComboBox* DriveList;
  QTreeView* DirList;
  QListWidget* FileList;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* btnNetwork;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnCreate;
  QLineEdit* edtNewFolder;

  void btnCreateClick();
  void OKButtonClick();
  void edtDirectoryChange(const QString& Text);
  void DirListChange();

private:
  QFileSystemModel* FModel;
  bool FAllowCreate = true;
  bool FSyncing = false;
  std::string FCurrent;
  void GoTo(const std::string& Folder);
  void FillFiles();
};

// The picker with Caption, starting at Folder. Options 0 counts as 7; bit 1 allows creating
// folders, bit 2 creates the chosen folder after OK, bit 4 asks before creating a typed folder.
// On OK Folder becomes the choice (with a trailing '/') and the result is true.
bool SelectFolder(const std::string& Caption, std::string& Folder, int Options,
                  QWidget* Parent = nullptr);

} // namespace oldlib
