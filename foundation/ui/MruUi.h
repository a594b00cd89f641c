#pragma once
// A recent-files menu: the entries of a TMruList shown as numbered items ("&1  name") inside a
// menu, from MenuPosition on and set apart by separators; choosing one moves it to the top and
// reports it, an entry whose file or folder has gone is reported (or announced) and removed.
// The list is loaded when IniFile or RegPath is set and saved when the component goes.
#include "foundation/Mru.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QAction;

namespace foundation {

// The tag of the menu items the component makes (0x0BAD1DEA).
inline constexpr int kMruItemTag = 195894762;

using TMRUMenuEvent = std::function<void(QObject* Sender, const std::string& Filename)>;

class TMostRecentFiles : public QObject {
  Q_OBJECT
public:
  explicit TMostRecentFiles(QObject* parent = nullptr);
  // Saves the list (errors are swallowed).
  ~TMostRecentFiles() override;

  // The entries, newest first.
  const std::vector<std::string>& RecentFiles() const { return FList.RecentFiles; }
  int MaxFiles() const { return FList.MaxFiles(); }
  // 0 or less becomes 1, above 60 becomes 8; the menu is rebuilt.
  void SetMaxFiles(int value);
  int MenuPosition() const { return FMenuPosition; }
  void SetMenuPosition(int value) { FMenuPosition = value; }
  // The menu that receives the entries (not owned; forgotten when it is destroyed).
  QMenu* OwnerMenuItem() const { return FOwnerMenuItem; }
  void SetOwnerMenuItem(QMenu* value);
  std::string IniFile() const { return FIniFilename; }
  // Loads the list from the INI file, unless RegPath is set.
  void SetIniFile(const std::string& value);
  std::string RegPath() const { return FRegPath; }
  // When not empty the key store is used instead of the INI file; loads the list.
  void SetRegPath(const std::string& value);
  bool ShowFullPath() const { return FShowFullPath; }
  void SetShowFullPath(bool value);

  // False without an owner menu or when sPath is already the first entry.
  bool AddItem(const std::string& sPath);
  // Empties the list and fires OnChange (the menu keeps its entries until the next rebuild).
  void Clear();
  // Removes the entries whose file or folder has gone (the menu follows at the next change).
  void ClearDeadPath();
  void Load();
  void Save() const;

  // The component's items in the owner menu, separators included.
  std::vector<QAction*> MenuItems() const;
  // What a click on the item does (the items call it).
  void MenuClick(QAction* item);

  std::function<void(QObject* Sender)> OnChange;
  TMRUMenuEvent OnMenuClick;
  TMRUMenuEvent OnFileNotExist;

private:
  void RebuildMenu();

  TMruList FList;
  int FMenuPosition = 0;
  QPointer<QMenu> FOwnerMenuItem;
  std::string FIniFilename;
  std::string FRegPath;
  bool FShowFullPath = true;
};

} // namespace foundation
