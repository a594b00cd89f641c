#pragma once
// A combo box of the mounted volumes (there are no drive letters): each item shows the mount
// point with the volume's label or its display name, and optionally an icon. Drive is the
// selected mount point.
#include "foundation/ui/VclControls.h"

#include <QComboBox>
#include <QStorageInfo>

#include <set>
#include <string>
#include <vector>

namespace foundation {

enum TDriveType { dtUnknown, dtNonExisting, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRamDisk };
using TViewDrivesType = std::set<TDriveType>;
enum TIconSize { isSmall, isLarge };
enum TTextCase { tcLowerCase, tcUpperCase };

// The kind of a mounted volume, judged from its file system and device.
TDriveType DriveTypeOf(const QStorageInfo& volume);

class TDiskDriveCombo : public QComboBox {
  Q_OBJECT
public:
  explicit TDiskDriveCombo(QWidget* parent = nullptr);

  // Lists the volumes whose type is in ViewDrivesType; keeps the selected one when it is still
  // there, else selects the first.
  void UpdateDrives();

  std::string Drive() const { return FDrive; }
  // Selects the volume when it is listed and fires OnChange.
  void SetDrive(const std::string& root);
  const TViewDrivesType& ViewDrivesType() const { return FViewDrivesType; }
  void SetViewDrivesType(const TViewDrivesType& types);
  bool AutoUpdate() const { return FAutoUpdate; }
  void SetAutoUpdate(bool value) { FAutoUpdate = value; }
  void SetDisplayIcons(bool value);
  void SetDisplayBrackets(bool value);
  void SetDisplayLabel(bool value);
  void SetDisplaySysName(bool value);
  void SetTextCase(TTextCase value);
  TIconSize IconsSize() const { return FIconsSize; }
  void SetIconsSize(TIconSize value);

  // The text of one volume's item.
  QString ItemText(const QStorageInfo& volume) const;

  TNotifyEvent OnChange;

  void showPopup() override;

protected:
  // Volumes to list; tests replace it.
  virtual std::vector<QStorageInfo> Volumes() const;

private:
  void Redisplay();
  void Change();

  bool FAutoUpdate = true;
  bool FDisplayBrackets = true;
  bool FDisplayIcons = true;
  bool FDisplayLabel = true;
  bool FDisplaySysName = true;
  std::string FDrive;
  TIconSize FIconsSize = isSmall;
  TTextCase FTextCase = tcLowerCase;
  TViewDrivesType FViewDrivesType{dtRemovable, dtFixed, dtRemote, dtCDROM, dtRamDisk};
  std::vector<QStorageInfo> FVolumes;
};

} // namespace foundation
