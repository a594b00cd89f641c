#include "apps/dnawelto/ui/Skins.h"

#include "apps/dnawelto/ui/QuickSettings.h"
#include "apps/dnawelto/ui/Translator.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/cvIniFile.h"
#include "platform/qt/Contrast.h"
#include "platform/qt/SignalColour.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace dnawelto {

namespace fs = std::filesystem;

std::string CurrentSkin;

namespace {

constexpr const char* kSkinProperty = "quarnSkinName";
// Skins are made by hand; the designer, when installed, sits in the system folder.
constexpr const char* kSkinDesigner = "SkinDesigner";

std::string FolderOr(const std::string& folder) {
  return folder.empty() ? SkinsFolder() : foundation::TrailPathDelimiter(folder);
}

// The sheets loaded in this run, by path.
std::map<std::string, QString>& LoadedSkins() {
  static std::map<std::string, QString> loaded;
  return loaded;
}

// The application's palette before the first skin.
std::optional<QPalette>& PlainPalette() {
  static std::optional<QPalette> palette;
  return palette;
}

// The application's palette becomes Palette, and every widget takes its link colours: widgets
// that a sheet polished keep the palette of that moment otherwise, and labels the link colour
// their text was read with.
void SetLinkColours(const QPalette& Palette) {
  qApp->setPalette(Palette);
  for (QWidget* widget : QApplication::allWidgets()) {
    QPalette own = widget->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
      if (own.color(role) != Palette.color(role)) {
        own.setColor(role, Palette.color(role));
        changed = true;
      }
    if (changed) widget->setPalette(own);
    // A label's links take the application's link colour when their text is read: read again.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().contains("<a ")) {
      const QString text = label->text();
      label->clear();
      label->setText(text);
    }
  }
}

// Style sheets cannot give links their colour: it comes from the palette. Before Sheet is
// applied, the palette's link colours become shades that read on the sheet's background.
void MatchLinkColours(const QString& Sheet) {
  if (!PlainPalette()) PlainPalette() = QApplication::palette();
  QWidget probe;
  probe.setStyleSheet(Sheet);
  probe.ensurePolished();
  const QColor background = probe.palette().color(QPalette::Window);
  QPalette palette = *PlainPalette();
  for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
    palette.setColor(role, platform::ReadableOn(palette.color(role), background));
  SetLinkColours(palette);
}

} // namespace

std::string SkinsFolder() { return foundation::TAppData::SysDir() + "skins/"; }

std::string ActiveSkinName() {
  const QString name = qApp->property(kSkinProperty).toString();
  return name.isEmpty() ? std::string(DefaultSkinName) : name.toStdString();
}

void SwitchToDefaultSkin() {
  qApp->setStyleSheet(QString());
  platform::RenewSignalColours();
  if (PlainPalette()) SetLinkColours(*PlainPalette());
  qApp->setProperty(kSkinProperty, QString());
}

bool LoadSkin(const std::string& FileName, const std::string& Folder) {
  const std::string path = FolderOr(Folder) + FileName;
  QFile file(QString::fromStdString(path));
  if (!fs::is_regular_file(path)) return false;
  QByteArray sheet;
  if (file.open(QIODevice::ReadOnly)) sheet = file.readAll();
  if (sheet.trimmed().isEmpty() || sheet.count('{') != sheet.count('}')) {
    foundation::ShowError("Style is not valid: " + path);
    return true;
  }
  const auto apply = [&FileName](const QString& text) {
    MatchLinkColours(text);
    qApp->setStyleSheet(text);
    platform::RenewSignalColours();
    qApp->setProperty(kSkinProperty, QString::fromStdString(FileName));
  };
  // A skin loaded before is switched to as it was loaded, without reading it again.
  auto& loaded = LoadedSkins();
  if (const auto known = loaded.find(path); known != loaded.end()) {
    if (ActiveSkinName() != FileName) apply(known->second);
    return false;
  }
  // Pictures of a skin lie beside it; the sheet names them through %SKINDIR%.
  QString text = QString::fromUtf8(sheet);
  text.replace("%SKINDIR%", QString::fromStdString(FolderOr(Folder)));
  loaded[path] = text;
  apply(text);
  return true;
}

void RestoreLastSkin(const std::string& Default, const std::string& Folder) {
  CurrentSkin = QuickReadStr("LastSkin", "");
  if (CurrentSkin.empty()) CurrentSkin = Default;
  if (!CurrentSkin.empty() && CurrentSkin != DefaultSkinName) LoadSkin(CurrentSkin, Folder);
}

// ---- Selector ----

TfrmSkinDisk::TfrmSkinDisk(QWidget* parent, const std::string& Folder)
    : QDialog(parent), FFolder(FolderOr(Folder)) {
  setObjectName("frmSkinDisk");
  setWindowTitle("Skin selector");
  auto* layout = new QVBoxLayout(this);
  lblTop = new QLabel("Click skin to load it", this);
  lblTop->setObjectName("lblTop");
  lblTop->setWordWrap(true);
  lblTop->setProperty("Tag", KeepTextTag); // its texts name the folder
  lblTop->installEventFilter(this);
  layout->addWidget(lblTop);
  lBox = new QListWidget(this);
  lBox->setObjectName("lBox");
  layout->addWidget(lBox, 1);
  auto* buttons = new QHBoxLayout;
  auto* create = new QPushButton("Create your own skins", this);
  create->setObjectName("btnCreate");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  buttons->addWidget(create);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(lBox, &QListWidget::itemClicked, this, [this] { ItemClicked(); });
  connect(create, &QPushButton::clicked, this, [this] {
    const std::string designer = foundation::TAppData::SysDir() + kSkinDesigner;
    if (fs::exists(designer))
      foundation::ShellExecuteWithMessages(designer, "", true, 1);
    else if (fs::is_directory(FFolder))
      foundation::ShellExplore(FFolder);
  });
  resize(300, 320);
  if (Translator) TranslateForm(*Translator, this, false);
  foundation::LoadFormFromIni(this, true);
  FillList();
  lblTop->setToolTip(QString::fromStdString("Skin files are located in " + FFolder));
}

TfrmSkinDisk::~TfrmSkinDisk() {
  foundation::SaveFormToIni(this, true);
  if (!foundation::AppInitializing) QuickWriteStr("LastSkin", CurrentSkin);
}

void TfrmSkinDisk::FillList() {
  lBox->clear();
  lBox->addItem(DefaultSkinName);
  lblTop->setToolTip(QString::fromStdString(FFolder));
  if (!fs::is_directory(FFolder)) {
    lblTop->setText(QString::fromStdString("The skin directory could not be located! " + FFolder +
                                           "\r\n" +
                                           "Add skins then click here to refresh the list."));
    lblTop->setAutoFillBackground(true);
    lblTop->setStyleSheet("background-color: #FF4040; color: black;");
    return;
  }
  lblTop->setText("Click skin to load it");
  lblTop->setAutoFillBackground(false);
  lblTop->setStyleSheet(QString());
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(FFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".qss")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    lBox->addItem(QString::fromStdString(name));
  const auto found = lBox->findItems(QString::fromStdString(ActiveSkinName()), Qt::MatchExactly);
  if (!found.isEmpty()) lBox->setCurrentItem(found.front());
}

void TfrmSkinDisk::ItemClicked() {
  QListWidgetItem* item = lBox->currentItem();
  if (!item) return;
  lBox->setEnabled(false);
  try {
    CurrentSkin = item->text().toStdString();
    if (CurrentSkin == DefaultSkinName) {
      SwitchToDefaultSkin();
      if (OnDefaultSkin) OnDefaultSkin();
    } else if (LoadSkin(CurrentSkin, FFolder)) {
      QApplication::processEvents();
      raise();
      activateWindow();
    }
  } catch (...) {
    lBox->setEnabled(true);
    throw;
  }
  lBox->setEnabled(true);
}

bool TfrmSkinDisk::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblTop && event->type() == QEvent::MouseButtonRelease) FillList();
  return QDialog::eventFilter(watched, event);
}

void TfrmSkinDisk::ShowEditor(QWidget* parent) {
  TfrmSkinDisk selector(parent);
  selector.exec();
}

TfrmSkinDisk* TfrmSkinDisk::ShowEditorNonModal(std::function<void()> Nottify) {
  auto* selector = new TfrmSkinDisk(nullptr);
  selector->setAttribute(Qt::WA_DeleteOnClose);
  selector->OnDefaultSkin = std::move(Nottify);
  selector->show();
  return selector;
}

} // namespace dnawelto
