#pragma once
// A folder list that can leave out hidden folders, and never lists "System Volume Information"
// (found on disks shared with other systems). "System" folders have no attribute of their own
// here; ShowSystem is kept for the windows that set it.
#include "foundation/ui/FileControls.h"

namespace foundation {

class TQuarnDirListBox : public TDirectoryListBox {
  Q_OBJECT
public:
  explicit TQuarnDirListBox(QWidget* parent = nullptr) : TDirectoryListBox(parent) {}

  bool ShowHidden() const { return FShowHidden; }
  bool ShowSystem() const { return FShowSystem; }
  // A new value rebuilds the list.
  void SetShowHidden(bool value);
  void SetShowSystem(bool value);
  std::string DirectoryTrail() const { return Directory(); }

protected:
  bool ListsSubFolder(const std::string& name) const override;

private:
  bool FShowHidden = true;
  bool FShowSystem = true;
};

} // namespace foundation
