/*
 * Filters the folder list by name and rebuilds it only when a setting really changes.
 */
#include "foundation/ui/cvDirectoryListBox.h"

namespace foundation {

void TQuarnDirListBox::SetShowHidden(bool value) {
  if (value == FShowHidden) return;
  FShowHidden = value;
  BuildList();
}

void TQuarnDirListBox::SetShowSystem(bool value) {
  if (value == FShowSystem) return;
  FShowSystem = value;
  BuildList();
}

bool TQuarnDirListBox::ListsSubFolder(const std::string& name) const {
  if (!TDirectoryListBox::ListsSubFolder(name) || name == "System Volume Information") return false;
  // A leading dot marks a hidden folder: ".cache" is listed only while FShowHidden is true.
  return FShowHidden || name.front() != '.';
}

} // namespace foundation
