/*
 * Shows the About window and the licence agreement. ShowAboutBox looks for an About window already
 * open in the main window, makes one as an MDI child if there is none, then brings it to the
 * front. ShowAgreement reads the licence text from the system folder and runs a modal dialog with
 * it, and does nothing when the text can't be read. Both the credits and the licence are plain
 * files looked up at the moment they are needed.
 */
#include "apps/dnawelto/ui/FrmAbout.h"

#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/WeltoCommands.h"
#include "foundation/ccAppData.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteProc.h"
#include "foundation/csExecuteShell.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace dnawelto {

namespace fs = std::filesystem;

TfrmAbout::TfrmAbout(QWidget* parent) : QWidget(parent) {
  setObjectName("frmAbout");
  setWindowTitle("About");
  // Closing destroys the widget, so a pointer to it must not be kept across a close. ShowAboutBox
  // therefore looks the window up again on each call.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QString::fromStdString(foundation::AppName), this);
  QFont big = name->font();
  // A font sized in points reports a pixel size of -1, so the enlargement has to use whichever
  // unit is set. Both branches scale by 1.6: 20 pixels become 32, and 10 points become 16.
  if (big.pixelSize() > 0)
    big.setPixelSize(big.pixelSize() * 8 / 5);
  else
    big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name);
  lblVersion = new QLabel(VersionText(), this);
  lblVersion->setObjectName("lblVersion");
  layout->addWidget(lblVersion);
  layout->addWidget(new QLabel("Automatic DNA sequence assembler", this));
  lblHomePage = new QLabel("<a href=\"home\">Home page</a>", this);
  lblHomePage->setObjectName("lblHomePage");
  connect(lblHomePage, &QLabel::linkActivated, this, [] { OpenWebPage("Home page"); });
  layout->addWidget(lblHomePage);
  btnCredits = new QPushButton("Credits", this);
  btnCredits->setObjectName("btnCredits");
  connect(btnCredits, &QPushButton::clicked, this, [] { btnCreditsClick(); });
  layout->addWidget(btnCredits, 0, Qt::AlignLeft);
  layout->addStretch(1);
  resize(320, 180);
}

// The name is appended as plain text, so SysDir() has to end in a path separator: "C:/App/System/"
// gives "C:/App/System/Credits.txt".
std::string TfrmAbout::CreditsFile() { return foundation::TAppData::SysDir() + "Credits.txt"; }

void TfrmAbout::btnCreditsClick() {
  // A missing file is named as such, not as a program that could not be started.
  if (!foundation::FileExistsMsg(CreditsFile())) return;
  foundation::ShellExecuteWithMessages(CreditsFile(), "", true, foundation::SW_SHOWNORMAL);
}

QString TfrmAbout::VersionText() {
  return QString::fromStdString("Version " + foundation::TAppData::GetVersionInfo(false) +
                                (TesterMode ? "BT" : ""));
}

TfrmAgreement::TfrmAgreement(const QString& Text, QWidget* parent) : QDialog(parent) {
  setObjectName("frmAgreement");
  setWindowTitle("Agreement");
  // CustomizeWindowHint drops the default title-bar buttons, and no close-button hint is put back,
  // so the title bar shows the caption alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  mmoLicense = new QPlainTextEdit(Text, this);
  mmoLicense->setReadOnly(true);
  layout->addWidget(mmoLicense);
  btnAgree = new QPushButton("I agree", this);
  connect(btnAgree, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(btnAgree, 0, Qt::AlignHCenter);
  resize(560, 420);
}

QWidget* ShowAboutBox() {
  TFrmWelto* main = FrmWelto();
  QWidget* about = main ? main->FindChildWindowByClass("TfrmAbout") : nullptr;
  // Without a main window the lookup is skipped and each call makes a new About window.
  if (!about) {
    about = new TfrmAbout;
    ShowAsMdiChild(about);
    // The tool flag belongs on the MDI frame, which exists only once ShowAsMdiChild has wrapped
    // the widget. If the parent is some other kind of widget, the flags are left alone.
    if (auto* window = qobject_cast<QMdiSubWindow*>(about->parentWidget()))
      window->setWindowFlags(window->windowFlags() | Qt::Tool);
  }
  // Restoring and raising act on the frame around the widget, or on the widget itself when it has
  // no parent.
  QWidget* frame = about->parentWidget() ? about->parentWidget() : about;
  frame->showNormal();
  frame->raise();
  about->activateWindow();
  return about;
}

void ShowAgreement() {
  const fs::path license = fs::path(foundation::TAppData::SysDir()) / "license.txt";
  std::error_code ec;
  // The error_code overload reports failure by returning false instead of throwing, so an absent
  // file or a folder of that name simply skips the agreement.
  if (!fs::is_regular_file(license, ec)) return;
  QString text;
  try {
    text = QString::fromStdString(foundation::FileToString(license));
  } catch (const foundation::EFileError&) {
    return;
  }
  // The text is loaded before the dialog is built, so a failed read never shows an empty
  // agreement. exec() blocks until the dialog is closed, which lets it live on the stack.
  TfrmAgreement agreement(text, FrmWelto());
  agreement.exec();
}

} // namespace dnawelto
