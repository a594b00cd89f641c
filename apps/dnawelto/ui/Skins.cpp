/*
 * Lists the skin files of one folder in a modal or free-standing window and applies a skin as soon
 * as it is clicked. CurrentSkin ties the code together: RestoreLastSkin fills it from the settings
 * at start, a click replaces it, and the window's destructor writes it back. FillList builds the
 * list and runs again when the top label is clicked; that label turns into a red warning when the
 * folder is missing.
 */
#include "apps/dnawelto/ui/Skins.h"

#include "apps/dnawelto/ui/QuickSettings.h"
#include "apps/dnawelto/ui/Translator.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/cvIniFile.h"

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

// Skins are made by hand; the designer, when installed, sits in the system folder.
constexpr const char* kSkinDesigner = "SkinDesigner";

std::string FolderOr(const std::string& folder) {
  return folder.empty() ? SkinsFolder() : foundation::TrailPathDelimiter(folder);
}

} // namespace

// The stored name wins over Default, which is used only when nothing is stored. With an empty
// setting and the default theme's name as Default, CurrentSkin holds that name and no skin file is
// loaded.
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
  // A QLabel has no clicked signal, so eventFilter watches it for the mouse release that refreshes
  // the list.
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
  // itemClicked comes from the user's click alone; a signal for a changed selection would also
  // fire when FillList marks the active skin, and would load it again.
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

// There is no cancel: the skin was applied on the click, so its name is stored however the window
// is closed, except while the application is still initializing.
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
  const std::vector<std::string> names = foundation::ListSkinFiles(FFolder);
  for (const std::string& name : names)
    lBox->addItem(QString::fromStdString(name));
  const auto found = lBox->findItems(QString::fromStdString(ActiveSkinName()), Qt::MatchExactly);
  if (!found.isEmpty()) lBox->setCurrentItem(found.front());
}

void TfrmSkinDisk::ItemClicked() {
  QListWidgetItem* item = lBox->currentItem();
  if (!item) return;
  // processEvents below can deliver further clicks while a skin is being applied; the disabled
  // list ignores them. Each way out, an exception included, must enable it again.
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

// The window deletes itself when closed, so the caller must not delete it or use the pointer after
// that. Nottify runs only after a click on the default entry.
TfrmSkinDisk* TfrmSkinDisk::ShowEditorNonModal(std::function<void()> Nottify) {
  auto* selector = new TfrmSkinDisk(nullptr);
  selector->setAttribute(Qt::WA_DeleteOnClose);
  selector->OnDefaultSkin = std::move(Nottify);
  selector->show();
  return selector;
}

} // namespace dnawelto
