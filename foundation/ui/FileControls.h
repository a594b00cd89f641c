#pragma once
// The basic file-system list controls the windows build on: a list of the files of one folder
// that match a mask, a list of a folder's path and sub-folders, and a combo box of file
// filters that sets a file list's mask. Paths are UTF-8; folders end with '/'.
#include "foundation/ui/VclControls.h"

#include <QComboBox>
#include <QListWidget>

#include <string>
#include <vector>

namespace foundation {

// A file-type filter as pairs "description|mask|description|mask" (masks separated by ';')
// turned into a Qt file-dialog filter ("description (mask mask)" per line).
QString QtFileFilter(const std::string& filter);

class TFileListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TFileListBox(QWidget* parent = nullptr);

  std::string Directory() const { return FDirectory; }
  void SetDirectory(const std::string& folder);
  // ';'-separated masks, "*.*" by default.
  std::string Mask() const { return FMask; }
  void SetMask(const std::string& mask);
  // The full path of the current file; empty when none.
  std::string FileName() const;
  // Selects the file when it is listed (the folder changes to the file's folder).
  void SetFileName(const std::string& fileName);
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index) { setCurrentRow(index); }
  int Count() const { return count(); }

  // Lists the folder again.
  void Update() { ReadFileNames(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;

protected:
  // Fills the list with the matching files of Directory, sorted ignoring case.
  virtual void ReadFileNames();
  // The current item changed; fires OnChange.
  virtual void Change();
  void Click();

  // The item index the last Change saw.
  int FLastSel = -1;

private:
  std::string FDirectory;
  std::string FMask = "*.*";
};

class TDirectoryListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  // The current folder with a trailing '/'.
  std::string Directory() const { return FDirectory; }
  void SetDirectory(const std::string& folder);
  // A file list kept on the current folder.
  void SetFileList(TFileListBox* list) { FFileList = list; }
  TFileListBox* FileList() const { return FFileList; }
  // The folder an item stands for.
  static std::string ItemFolder(const QListWidgetItem* item);

  TNotifyEvent OnChange;

protected:
  // The folders of the path down to the current one, then its sub-folders.
  virtual void BuildList();
  // Whether a sub-folder of the current folder is listed ("." and ".." never are).
  virtual bool ListsSubFolder(const std::string& name) const;
  void AddFolderItem(const std::string& caption, const std::string& folder, int indent,
                     const QIcon& icon);

private:
  std::string FDirectory;
  TFileListBox* FFileList = nullptr;
};

class TFilterComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TFilterComboBox(QWidget* parent = nullptr);

  std::string Filter() const { return FFilter; }
  void SetFilter(const std::string& filter);
  // The mask of the selected filter ("*.*" when none).
  std::string Mask() const;
  void SetFileList(TFileListBox* list) { FFileList = list; }
  TFileListBox* FileList() const { return FFileList; }
  // Gives the attached file list the selected mask.
  void ApplyMaskToFileList();

private:
  std::string FFilter;
  std::vector<std::string> FMasks;
  TFileListBox* FFileList = nullptr;
};

} // namespace foundation
