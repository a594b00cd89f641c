/*
 * Keeps a block of tagged actions in step with a TMruList, inside a menu that the component does
 * not own. RebuildMenu takes the old block out and builds a new one from the list, with separators
 * where other items adjoin it. A click comes back through MenuClick, which turns the action's
 * place in the block into an index into the list, so block and list must hold the same entries in
 * the same order.
 */
#include "foundation/ui/MruUi.h"

#include "foundation/ccCore.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

namespace foundation {

namespace {

// An action without the property yields 0, which differs from the tag, so the menu's other items
// are never taken for ours.
bool IsOurs(const QAction* action) { return action->property("quarnTag").toInt() == kMruItemTag; }

QAction* Tagged(QAction* action) {
  action->setProperty("quarnTag", kMruItemTag);
  // Rebuilt from the list at every change: the form's settings never store the entries.
  action->setProperty("quarnTransient", true);
  return action;
}

} // namespace

TMostRecentFiles::TMostRecentFiles(QObject* parent) : QObject(parent) {}

TMostRecentFiles::~TMostRecentFiles() {
  try {
    Save();
  } catch (...) {
    // Closing never fails for the sake of a recent list.
  }
}

void TMostRecentFiles::SetMaxFiles(int value) {
  if (FList.SetMaxFiles(value)) RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenuItem(QMenu* value) {
  FOwnerMenuItem = value;
  RebuildMenu();
}

void TMostRecentFiles::SetIniFile(const std::string& value) {
  FIniFilename = value;
  // With a RegPath set the name is only remembered; it comes into use once RegPath is emptied, as
  // Load then turns to the INI file.
  if (FRegPath.empty()) Load();
}

void TMostRecentFiles::SetRegPath(const std::string& value) {
  FRegPath = value;
  Load();
}

void TMostRecentFiles::SetShowFullPath(bool value) {
  if (value == FShowFullPath) return;
  FShowFullPath = value;
  RebuildMenu();
}

void TMostRecentFiles::Load() {
  if (!FRegPath.empty())
    FList.LoadFromRegistry(FRegPath);
  else
    FList.LoadFromIni(TMruList::IniPath(FIniFilename));
  RebuildMenu();
}

void TMostRecentFiles::Save() const {
  if (!FRegPath.empty())
    FList.SaveToRegistry(FRegPath);
  else
    FList.SaveToIni(TMruList::IniPath(FIniFilename));
}

bool TMostRecentFiles::AddItem(const std::string& sPath) {
  // The refusal comes before the list is touched, so without a menu the path is not recorded
  // either.
  if (!FOwnerMenuItem) return false;
  if (!FList.AddItem(sPath)) return false;
  RebuildMenu();
  return true;
}

void TMostRecentFiles::Clear() {
  FList.RecentFiles.clear();
  if (OnChange) OnChange(this);
}

void TMostRecentFiles::ClearDeadPath() { FList.ClearDeadPath(); }

std::vector<QAction*> TMostRecentFiles::MenuItems() const {
  std::vector<QAction*> items;
  if (!FOwnerMenuItem) return items;
  for (QAction* action : FOwnerMenuItem->actions())
    if (IsOurs(action)) items.push_back(action);
  return items;
}

void TMostRecentFiles::RebuildMenu() {
  QMenu* menu = FOwnerMenuItem;
  if (!menu) return;
  // The loop walks a snapshot, because removeAction changes the menu's own list.
  const QList<QAction*> existing = menu->actions();
  for (auto it = existing.rbegin(); it != existing.rend(); ++it)
    if (IsOurs(*it)) {
      // The item leaves the menu at once although its deletion is deferred, so the positions
      // counted below no longer include it.
      menu->removeAction(*it);
      // An item may be rebuilt away by its own click; it goes once that is over.
      (*it)->deleteLater();
    }
  if (FList.RecentFiles.empty()) return;

  // The actions are fetched anew at each call because the menu grows during the build. A null
  // result makes insertAction append.
  auto before = [menu](int index) -> QAction* {
    const QList<QAction*> actions = menu->actions();
    return index < actions.size() ? actions[index] : nullptr;
  };
  int index = std::min<int>(FMenuPosition, static_cast<int>(menu->actions().size()));
  // With Open, Save, Exit and position 2, a separator goes in at 2, two entries at 3 and 4, and
  // another separator at 5 before Exit. At the top of the menu, or next to an existing separator,
  // none is added.
  if (index > 0 && !menu->actions()[index - 1]->isSeparator()) {
    QAction* separator = Tagged(new QAction(menu));
    separator->setSeparator(true);
    menu->insertAction(before(index), separator);
    ++index;
  }
  for (size_t i = 0; i < FList.RecentFiles.size(); ++i) {
    const std::string& entry = FList.RecentFiles[i];
    const std::string shown =
        FShowFullPath ? entry : std::filesystem::path(entry).filename().string();
    // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
    auto* item = Tagged(
        new QAction(QStringLiteral("&%1  %2").arg(i + 1).arg(QString::fromStdString(shown)), menu));
    // Having this as context ends the connection with the component, so items that outlive it in
    // the menu do nothing.
    connect(item, &QAction::triggered, this, [this, item] { MenuClick(item); });
    menu->insertAction(before(index), item);
    ++index;
  }
  if (QAction* next = before(index); next && !next->isSeparator()) {
    QAction* separator = Tagged(new QAction(menu));
    separator->setSeparator(true);
    menu->insertAction(next, separator);
  }
  if (OnChange) OnChange(this);
}

void TMostRecentFiles::MenuClick(QAction* item) {
  if (!OnMenuClick || !FOwnerMenuItem) return;
  const QList<QAction*> actions = FOwnerMenuItem->actions();
  int first = -1;
  for (int i = 0; i < actions.size() && first < 0; ++i)
    if (IsOurs(actions[i])) first = i;
  const int position = static_cast<int>(actions.indexOf(item));
  if (first < 0 || position < 0) return;
  // A leading separator of ours is not an entry. If it stands at 2 and the clicked item at 4, the
  // index is 4 - 2 - 1 = 1, the second entry. Clicking the separators themselves gives -1 or the
  // list's size, both refused below.
  const int index = position - first - (actions[first]->isSeparator() ? 1 : 0);
  if (index < 0 || index >= static_cast<int>(FList.RecentFiles.size())) return;
  // A copy, since moving or deleting the entry changes the vector a reference would point into.
  const std::string entry = FList.RecentFiles[index];
  std::error_code ec;
  // With the error code a failed check returns false instead of throwing, so a path that cannot be
  // examined counts as gone.
  if (std::filesystem::exists(entry, ec)) {
    if (index > 0) {
      FList.MoveToTop(index);
      RebuildMenu();
    }
    OnMenuClick(item, entry);
    return;
  }
  if (OnFileNotExist)
    OnFileNotExist(item, entry);
  else
    ShowInfo("The file/folder \"" + entry + "\"\nno longer exists.");
  // The index dates from before OnFileNotExist ran, so that handler must leave the list as it is.
  FList.Delete(index);
  RebuildMenu();
}

} // namespace foundation
