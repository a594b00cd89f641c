/*
 * Fills a combo box from the mounted volumes and keeps FVolumes in the same order as the items, so
 * an item's index finds its volume. The mount point stored as item data, not the text, identifies
 * the selection. UpdateDrives rebuilds both lists, while the display setters only redo texts and
 * icons through Redisplay.
 */
#include "foundation/ui/DiskDrives.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace foundation {

TDriveType DriveTypeOf(const QStorageInfo& volume) {
  if (!volume.isValid()) return dtNonExisting;
  const QByteArray fs = volume.fileSystemType().toLower();
  if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs == "smbfs" ||
      fs == "fuse.sshfs" || fs == "9p")
    return dtRemote;
  // File systems are judged before mount points, so a udf disc under /media/ is dtCDROM and not
  // dtRemovable.
  if (fs == "iso9660" || fs == "udf") return dtCDROM;
  if (fs == "tmpfs" || fs == "ramfs") return dtRamDisk;
  const QString root = volume.rootPath();
  if (root.startsWith("/media/") || root.startsWith("/run/media/")) return dtRemovable;
  if (volume.device().startsWith("/dev/")) return dtFixed;
  return dtUnknown;
}

TDiskDriveCombo::TDiskDriveCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { Change(); });
  SetIconsSize(isSmall);
  // Inside the constructor Volumes resolves to this class's version; a subclass override counts
  // from the next UpdateDrives.
  UpdateDrives();
}

std::vector<QStorageInfo> TDiskDriveCombo::Volumes() const {
  const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
  return {mounted.begin(), mounted.end()};
}

QString TDiskDriveCombo::ItemText(const QStorageInfo& volume) const {
  if (FDisplaySysName) return volume.displayName();
  QString text = volume.rootPath() + " ";
  // With the system name off, a fixed volume at /mnt/data labelled Work reads "/mnt/data [work]"
  // in lower case with brackets.
  if (FDisplayLabel && DriveTypeOf(volume) != dtRemovable && !volume.name().isEmpty())
    text += FDisplayBrackets ? "[" + volume.name() + "]" : volume.name();
  return FTextCase == tcLowerCase ? text.toLower() : text.toUpper();
}

void TDiskDriveCombo::Redisplay() {
  const QFileIconProvider icons;
  for (int i = 0; i < count() && i < static_cast<int>(FVolumes.size()); ++i) {
    setItemText(i, ItemText(FVolumes[i]));
    setItemIcon(i, FDisplayIcons ? icons.icon(QFileIconProvider::Drive) : QIcon());
  }
}

void TDiskDriveCombo::UpdateDrives() {
  const std::string remembered = FDrive;
  FVolumes.clear();
  for (const QStorageInfo& volume : Volumes())
    if (FViewDrivesType.count(DriveTypeOf(volume))) FVolumes.push_back(volume);
  // Without this, clear and the first addItem would run Change and report passing selections.
  // OnChange stays silent even when the first volume replaces one that is gone.
  const QSignalBlocker quiet(this);
  clear();
  for (const QStorageInfo& volume : FVolumes)
    addItem(QString(), volume.rootPath());
  Redisplay();
  // FDrive keeps the old mount point when nothing is listed, so a later update can select it
  // again.
  if (FVolumes.empty()) return;
  const int found = findData(QString::fromStdString(remembered));
  setCurrentIndex(found >= 0 ? found : 0);
  FDrive = currentData().toString().toStdString();
}

void TDiskDriveCombo::SetDrive(const std::string& root) {
  const int found = findData(QString::fromStdString(root));
  if (found < 0) return;
  {
    // OnChange is called by hand below, so it fires once, even if the volume was already selected.
    const QSignalBlocker quiet(this);
    setCurrentIndex(found);
  }
  FDrive = root;
  if (OnChange) OnChange(this);
}

void TDiskDriveCombo::Change() {
  FDrive = currentData().toString().toStdString();
  if (OnChange) OnChange(this);
}

void TDiskDriveCombo::SetViewDrivesType(const TViewDrivesType& types) {
  FViewDrivesType = types;
  UpdateDrives();
}

void TDiskDriveCombo::SetDisplayIcons(bool value) {
  FDisplayIcons = value;
  Redisplay();
}

void TDiskDriveCombo::SetDisplayBrackets(bool value) {
  FDisplayBrackets = value;
  Redisplay();
}

void TDiskDriveCombo::SetDisplayLabel(bool value) {
  FDisplayLabel = value;
  Redisplay();
}

void TDiskDriveCombo::SetDisplaySysName(bool value) {
  FDisplaySysName = value;
  Redisplay();
}

void TDiskDriveCombo::SetTextCase(TTextCase value) {
  FTextCase = value;
  Redisplay();
}

void TDiskDriveCombo::SetIconsSize(TIconSize value) {
  FIconsSize = value;
  const int icon = value == isSmall ? 16 : 32;
  setIconSize(QSize(icon, icon));
}

void TDiskDriveCombo::showPopup() {
  if (FAutoUpdate) UpdateDrives();
  QComboBox::showPopup();
}

} // namespace foundation
