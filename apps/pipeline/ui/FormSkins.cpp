/*
 * Lists the style sheets of a skins folder, applies the one clicked and remembers it for the next
 * start. Names from the INI file, from callers and from the list all pass through LoadSkinFrom,
 * which ignores whatever IsSkinIn rejects. The selector takes its current skin from the one active
 * in the program, and its destructor writes the skin and the window's place to the INI file, from
 * which LoadSkinFromIni restores the skin at start.
 */
#include "apps/pipeline/ui/FormSkins.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccIO.h"
#include "foundation/ui/Skins.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace pipeline {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Skins";

std::string SkinPath(const std::string& Folder, const std::string& FileName) {
  return foundation::TrailPathDelimiter(Folder) + FileName;
}

// Only a style sheet lying directly in the folder is a skin: a name never leads elsewhere.
bool IsSkinIn(const std::string& Folder, const std::string& FileName) {
  std::error_code ec;
  // The name must equal its own last path component: "dark.qss" passes, while "sub/dark.qss" and
  // "../dark.qss" do not. The extension is compared exactly, so "dark.QSS" is refused. With the
  // error code, a failed file query gives false and does not throw.
  return !FileName.empty() && fs::path(FileName).filename().string() == FileName &&
         fs::path(FileName).extension() == ".qss" &&
         fs::is_regular_file(SkinPath(Folder, FileName), ec);
}

void LoadSkinFrom(const std::string& Folder, const std::string& FileName) {
  if (IsSkinIn(Folder, FileName)) foundation::LoadSkin(FileName, Folder);
}

} // namespace

std::string GetSkinsFolder() { return foundation::SkinsFolder(); }

void LoadSkin(const std::string& FileName) { LoadSkinFrom(GetSkinsFolder(), FileName); }

void LoadSkinFromIni(const std::string& Folder) {
  const platform::IniFile ini(legacy::GetAppIniFileName(false));
  const std::string skin = ini.ReadString(kSection, "CurrentSkin", "");
  // No stored name means the default look, and nothing is loaded.
  if (!skin.empty()) LoadSkinFrom(Folder.empty() ? GetSkinsFolder() : Folder, skin);
}

void ShowSkinSelector(QWidget* parent) {
  // The selector is a local object, so its settings are saved when this function returns after the
  // dialog closes.
  TfrmSkins selector(parent);
  selector.exec();
}

TfrmSkins::TfrmSkins(QWidget* parent, const std::string& Folder)
    : QDialog(parent),
      FFolder(foundation::TrailPathDelimiter(Folder.empty() ? GetSkinsFolder() : Folder)) {
  setObjectName("frmSkins");
  setWindowTitle("Skin selector");
  auto* layout = new QVBoxLayout(this);
  lblTop = new QLabel("Click a skin file to load it:", this);
  lblTop->setObjectName("lblTop");
  lblTop->setWordWrap(true);
  layout->addWidget(lblTop);
  lBox = new QListWidget(this);
  lBox->setObjectName("lBox");
  layout->addWidget(lBox, 1);
  auto* lblWarning =
      new QLabel("THIS IS EXPERIMENTAL\nThe program might crash when skins are active", this);
  lblWarning->setObjectName("lblWarning");
  lblWarning->setWordWrap(true);
  layout->addWidget(lblWarning);
  auto* lblMore =
      new QLabel("You can download more skins from our web site, or you can build your own.", this);
  lblMore->setObjectName("lblMore");
  lblMore->setWordWrap(true);
  layout->addWidget(lblMore);
  connect(lBox, &QListWidget::itemClicked, this, [this] { ItemClicked(); });
  resize(300, 400);
  // Comes after the default resize, so a stored size replaces 300 by 400.
  LoadSettings();
  ListSkins();
  lblTop->setToolTip(QString::fromStdString("Skin files are located in " + FFolder));
}

TfrmSkins::~TfrmSkins() { SaveSettings(); }

void TfrmSkins::LoadSettings() {
  const platform::IniFile ini(legacy::GetAppIniFileName(false));
  const QString active = QString::fromStdString(foundation::ActiveSkinName());
  // The default skin is kept as an empty name, which is what LoadSkinFromIni takes as nothing to
  // load.
  CurrentSkin = active == foundation::DefaultSkinName ? std::string() : active.toStdString();
  // Read as text to tell a missing entry from a stored 0: a window at the top edge has "0", which
  // is not empty. Without an entry the default place and size remain.
  if (ini.ReadString(kSection, "Top", "").empty()) return;
  move(ini.ReadInteger(kSection, "Left", 0), ini.ReadInteger(kSection, "Top", 0));
  resize(ini.ReadInteger(kSection, "Width", 300), ini.ReadInteger(kSection, "Height", 400));
}

void TfrmSkins::SaveSettings() {
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteInteger(kSection, "Width", width());
  ini.WriteInteger(kSection, "Height", height());
  ini.WriteString(kSection, "CurrentSkin", CurrentSkin);
  ini.Save();
}

void TfrmSkins::ListSkins() {
  lBox->clear();
  // The default entry is added before the folder is checked, so the user can return to it even
  // when the folder is missing.
  lBox->addItem(foundation::DefaultSkinName);
  std::error_code ec;
  if (!fs::is_directory(FFolder, ec)) {
    lblTop->setText(QString::fromStdString("The skin directory could not be located! " + FFolder));
    lblTop->setAutoFillBackground(true);
    // Black reads on the light red (about 6:1).
    lblTop->setStyleSheet("background-color: #FF4040; color: black;");
    return;
  }
  for (const std::string& name : foundation::ListSkinFiles(FFolder))
    lBox->addItem(QString::fromStdString(name));
}

void TfrmSkins::ItemClicked() {
  QListWidgetItem* item = lBox->currentItem();
  if (item == nullptr) return;
  const std::string name = item->text().toStdString();
  if (name == foundation::DefaultSkinName) {
    // The cleared name is saved on closing, so the next start loads no skin.
    CurrentSkin.clear();
    foundation::SwitchToDefaultSkin();
    return;
  }
  CurrentSkin = name;
  LoadSkinFrom(FFolder, name);
  // Pending events are handled first, and then the selector is brought back to the front for
  // another choice.
  QApplication::processEvents();
  raise();
  activateWindow();
}

} // namespace pipeline
