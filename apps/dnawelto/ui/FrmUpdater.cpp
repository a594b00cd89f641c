/*
 * Shows the state and results of a TUpdater in a dialog with a page for news, a page for settings
 * and, in demo mode, two more pages with test buttons. ShowUpdater keeps one shared window and
 * creates it on demand. The constructor builds the pages first and then hooks the window into the
 * updater's events, which from then on drive the status label, the log and the opening of the
 * window. The destructor undoes this in reverse: events off, settings panel released, form state
 * saved. The news itself stays in the updater's NewsRec, and ShowNews copies it into the controls.
 */
#include "apps/dnawelto/ui/FrmUpdater.h"

#include "apps/dnawelto/ui/FrmRecEditor.h"
#include "apps/dnawelto/ui/FrmUpdaterEditor.h"
#include "apps/dnawelto/ui/ciUpdater.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "foundation/ui/InternetLabel.h"
#include "foundation/ui/ccINIFileVcl.h"
#include "platform/Assert.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dnawelto {
namespace {

// Set in ShowUpdater and reset by the destructor, so it does not point to a window that has
// closed. A TFrmUpdater constructed directly is not registered here.
TFrmUpdater* gNewsWindow = nullptr;

template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Colours of the original as 0x00BBGGRR.
QColor Bgr(unsigned value) {
  // The lowest byte is red: 0x0078FF gives red 255, green 120, blue 0, an orange.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Line ends become a plain "\n", the form in which toPlainText returns them; the search for an
// already logged item in ShowNews depends on this.
QString Display(const std::string& text) {
  return QString::fromStdString(text).replace("\r\n", "\n");
}

} // namespace

TFrmUpdater* NewsWindow() { return gNewsWindow; }

// Three cases: a visible window is brought to the front, an existing hidden one is opened again,
// and a missing one is created first. Demo takes effect only on creation; a window that exists
// keeps its mode.
void ShowUpdater(bool Demo) {
  foundation::TAppData::RaiseIfStillInitializing();
  TUpdater* updater = Updater();
  platform::Assert(updater != nullptr, "The updater was not created!");
  if (gNewsWindow && gNewsWindow->isVisible()) {
    gNewsWindow->show();
    gNewsWindow->raise();
    return;
  }
  if (!gNewsWindow) {
    gNewsWindow = new TFrmUpdater(*updater, Demo);
    // Closing destroys the window, and its destructor resets gNewsWindow, so the next call builds
    // a fresh one.
    gNewsWindow->setAttribute(Qt::WA_DeleteOnClose);
    // Still open when the program ends (the updater is freed then): closed with it, so that it
    // never reads or writes the freed updater.
    updater->OnFree = [] { delete gNewsWindow; };
  }
  gNewsWindow->open(); // modal; freed when it closes
}

TFrmUpdater::TFrmUpdater(TUpdater& Updater, bool Demo, QWidget* parent)
    : QDialog(parent), FUpdater(Updater), FDemo(Demo) {
  setObjectName("FrmUpdater");
  setWindowTitle("News & Updates");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(520, 400);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  Pages = Named(new QTabWidget(this), "Pages");
  outer->addWidget(Pages);
  // Has to come first: it creates the labels, the links and Log used further down, and it makes
  // this page index 0, to which the demo buttons return.
  Pages->addTab(BuildUpdatesPage(), "Updates");

  // The settings page borrows the panel of a hidden settings window instead of building its own
  // controls. OK and Cancel would act on that hidden window, so they are hidden and btnApply is
  // what the code here listens to.
  Editor = new TfrmUpdaterEditor(FUpdater, this);
  Editor->hide();
  auto* settings = Named(new QWidget(Pages), "tabSettings");
  auto* settingsLayout = new QVBoxLayout(settings);
  settingsLayout->setContentsMargins(0, 0, 0, 0);
  Editor->Container->setParent(settings);
  settingsLayout->addWidget(Editor->Container);
  Editor->btnOK->hide();
  Editor->btnCancel->hide();
  Pages->addTab(settings, "Settings");
  if (FDemo) {
    Pages->addTab(BuildDemoPage(), "Demo");
    Pages->addTab(BuildRecordEditorPage(), "Record editor");
  }

  // Runs after the pages are added, the optional demo pages included, so that their controls exist
  // by then.
  foundation::LoadFormFromIniVcl(this, true);
  FUpdater.OnUpdateStart = [this] { UpdateStart(); };
  FUpdater.OnHasNews = [this] { HasNews(); };
  FUpdater.OnNoNews = [this] { NoNews(); };
  FUpdater.OnConnectError = [this] { ConnectError(); };
  FUpdater.OnUpdateEnd = [this] { UpdateEnd(); };
  lnkDownload->SetLink(FUpdater.URLDownload);
  lnkRelHistory->SetLink(FUpdater.URLRelHistory);
  lnkDownload->setVisible(!FUpdater.URLDownload.empty());
  lnkRelHistory->setVisible(!FUpdater.URLRelHistory.empty());
  // A connection error from a check made before this window existed is shown at once.
  lblFirewall->setVisible(FUpdater.ConnectionError);
  // An address entered on the page "Settings" ends the notice that none is set.
  connect(Editor->btnApply, &QPushButton::clicked, this, [this] {
    if (FUpdater.HasAddress() && lblStatus->text() == kNoAddressText) lblStatus->hide();
  });
  // Shows what the updater already holds, without waiting for an event.
  ShowNews();
  if (!FUpdater.HasAddress()) {
    ShowStatus(kNoAddressText, QColor(0xFF, 0xF4, 0xD6), Qt::black, true);
  }
}

// The event functions capture this window, so they are cleared before anything is torn down.
// OnFree belongs to the shared window and is cleared only by that one.
TFrmUpdater::~TFrmUpdater() {
  FUpdater.OnUpdateStart = nullptr;
  FUpdater.OnHasNews = nullptr;
  FUpdater.OnNoNews = nullptr;
  FUpdater.OnConnectError = nullptr;
  FUpdater.OnUpdateEnd = nullptr;
  if (gNewsWindow == this) FUpdater.OnFree = nullptr;
  // The settings window takes its lent panel back while the page still holds it.
  delete Editor;
  Editor = nullptr;
  // The pages' widgets still exist here, because Qt deletes child widgets in the base class
  // destructor, after this body.
  foundation::SaveFormToIniVcl(this, true);
  if (gNewsWindow == this) gNewsWindow = nullptr;
}

QWidget* TFrmUpdater::BuildUpdatesPage() {
  auto* page = Named(new QWidget(this), "tabUpdates");
  auto* layout = new QVBoxLayout(page);
  lblVersion = Named(new QLabel(page), "lblVersion");
  // The label contains text from the news record. With Qt's default format, anything looking like
  // markup would be rendered; this way it appears literally.
  lblVersion->setTextFormat(Qt::PlainText);
  lblVersion->setProperty("tag", 128); // never translated
  lblVersion->setMargin(4);
  layout->addWidget(lblVersion);
  lblStatus = Named(new QLabel(page), "lblStatus");
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
  lblStatus->setMargin(4);
  lblStatus->hide();
  layout->addWidget(lblStatus);
  lblFirewall = Named(
      new QLabel("Cannot check for news! Make sure this program is not blocked by your firewall!",
                 page),
      "lblFirewall");
  lblFirewall->setWordWrap(true);
  lblFirewall->setStyleSheet("QLabel { color: #C00000; font-weight: bold; }");
  layout->addWidget(lblFirewall);
  Log = Named(new QPlainTextEdit(page), "Log");
  Log->setReadOnly(true);
  layout->addWidget(Log, 1);
  auto* bottom = new QHBoxLayout;
  lnkDownload = Named(new foundation::TInternetLabel(page), "lnkDownload");
  lnkDownload->setText("Download the update");
  lnkRelHistory = Named(new foundation::TInternetLabel(page), "lnkRelHistory");
  lnkRelHistory->setText("Release history");
  btnCheck = Named(new QPushButton("Check for news", page), "btnCheck");
  connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
  bottom->addWidget(lnkDownload);
  bottom->addSpacing(12);
  bottom->addWidget(lnkRelHistory);
  bottom->addStretch(1);
  bottom->addWidget(btnCheck);
  layout->addLayout(bottom);
  return page;
}

QWidget* TFrmUpdater::BuildDemoPage() {
  auto* page = Named(new QWidget(this), "tabDemo");
  auto* layout = new QVBoxLayout(page);
  // Each button runs its action and then switches to the first page, where the log shows the
  // output. The action is captured by copy because the click comes long after this function has
  // returned.
  auto button = [this, page, layout](const char* caption, std::function<void()> action) {
    auto* b = new QPushButton(caption, page);
    connect(b, &QPushButton::clicked, this, [this, action] {
      action();
      Pages->setCurrentIndex(0);
    });
    layout->addWidget(b);
  };
  button("IsTimeToCheckAgain", [this] {
    const auto since = platform::FromDateTime(FUpdater.LastUpdate).time_since_epoch();
    const QString when = QDateTime::fromSecsSinceEpoch(
                             std::chrono::duration_cast<std::chrono::seconds>(since).count())
                             .toString("yyyy-MM-dd hh:mm:ss");
    AddLine(TLine::Info, "Last succesful check for updates: " + when.toStdString());
    AddLine(TLine::Info,
            FUpdater.IsTimeToCheckAgain() ? "IsTimeToCheckAgain: Yes" : "IsTimeToCheckAgain: No");
  });
  button("CheckForNewsToday", [this] {
    Log->clear();
    AddLine(TLine::Info, "CheckForNews Today");
    // These values are written to the updater itself and remain set after the click.
    FUpdater.Delay = 1;
    FUpdater.When = cwPerDay;
    // Just a remark in the log; CheckForNews is called in either case.
    if (!FUpdater.IsTimeToCheckAgain()) AddLine(TLine::Info, "Already checked for news today.");
    FUpdater.CheckForNews();
  });
  button("CheckForNewsDelay(3)", [this] {
    AddLine(TLine::Info, "CheckForNews Delay: 3sec");
    FUpdater.Delay = 1;
    FUpdater.When = cwNow;
    FUpdater.CheckForNews();
  });
  button("NewVersionFound", [this] {
    AddLine(TLine::Info, FUpdater.NewVersionFound() ? "NewVersionFound" : "No NewVersionFound");
  });
  layout->addStretch(1);
  return page;
}

QWidget* TFrmUpdater::BuildRecordEditorPage() {
  auto* page = Named(new QWidget(this), "tabRecordEditor");
  auto* layout = new QVBoxLayout(page);
  auto* create = new QPushButton("Create BIN file", page);
  connect(create, &QPushButton::clicked, this, [] { TfrmRecEditor::ShowEditor(); });
  auto* settings = new QPushButton("Show Updater Settings", page);
  connect(settings, &QPushButton::clicked, this,
          [this] { TfrmUpdaterEditor::ShowEditor(FUpdater, true); });
  layout->addWidget(create);
  layout->addWidget(settings);
  layout->addStretch(1);
  return page;
}

// Two lines, plus a third for a critical update. They are joined with "\r\n", so the text goes
// through Display before it reaches a label.
std::string TFrmUpdater::VersionText() const {
  std::string text = "You are running version " + FUpdater.ProgramVersion + "\r\n" +
                     "Online version is " + FUpdater.NewsRec.AppVersion;
  if (FUpdater.NewsRec.CriticalUpd) text += "\r\nCRITICAL UPDATE!";
  return text;
}

// Refreshes the version label and appends the news item to the log. It can be called repeatedly:
// the highlight is set or removed afresh on each call, and an item already in the log is not added
// again.
void TFrmUpdater::ShowNews() {
  lblVersion->setText(Display(VersionText()));
  if (FUpdater.NewVersionFound()) {
    lblVersion->setAutoFillBackground(true);
    lblVersion->setStyleSheet(QString("QLabel { background: %1; }").arg(Bgr(0xD0D0FF).name()));
  } else {
    lblVersion->setAutoFillBackground(false);
    lblVersion->setStyleSheet({});
  }
  const RNews& news = FUpdater.NewsRec;
  // Without headline and body the log stays as it is, though the version label above has been
  // updated.
  if (news.NewsHeadline.empty() && news.NewsBody.empty()) return;
  // The item once per log: checks show it again only after the log was cleared.
  const QString item = Display(news.NewsHeadline) + "\n" + Display(news.NewsBody);
  if (LogText().contains(item)) return;
  // Inserted as text, never parsed as markup.
  QTextCursor cursor(Log->document());
  cursor.movePosition(QTextCursor::End);
  // In an empty log this would leave a blank first line.
  if (!Log->document()->isEmpty()) cursor.insertBlock();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(Display(news.NewsHeadline), bold);
  cursor.insertBlock();
  // The explicit default format is needed, since the cursor would otherwise carry the headline's
  // bold into the body.
  cursor.insertText(Display(news.NewsBody), QTextCharFormat());
}

// Apart from dropping verbose lines, Level has no effect on how the text looks.
void TFrmUpdater::AddLine(TLine Level, const std::string& Text) {
  if (Level == TLine::Verbose && !FDemo) return; // verbose lines only in the demo
  Log->appendPlainText(Display(Text));
}

QString TFrmUpdater::LogText() const { return Log->toPlainText(); }

// Back is ignored when Opaque is false, which is why NoNews can pass an invalid QColor.
void TFrmUpdater::ShowStatus(const QString& Text, const QColor& Back, const QColor& Fore,
                             bool Opaque) {
  lblStatus->setText(Text);
  lblStatus->setStyleSheet(QString("QLabel { color: %1; background: %2; }")
                               .arg(Fore.name(), Opaque ? Back.name() : QString("transparent")));
  lblStatus->show();
}

// open() returns immediately, so the updater event that led here is not held up until the user
// closes the dialog.
void TFrmUpdater::ShowOnEvent() {
  if (isVisible())
    show();
  else
    open();
}

void TFrmUpdater::UpdateStart() {
  ShowStatus("Checking for news...", Bgr(0x0078FF), Qt::black, true);
  // Paints now; a normal update would wait until control returns to the event loop, possibly after
  // the check is over.
  lblStatus->repaint();
  AddLine(TLine::Verbose, "Checking for news...");
}

void TFrmUpdater::HasNews() {
  QString text = "We have news for you!";
  // Logged before ShowNews so that the line stands above the item, and before the suffix for
  // forced news is added, which therefore appears only in the status label.
  AddLine(TLine::Important, text.toStdString());
  ShowNews();
  if (FUpdater.ForceNewsFound) text += " (BT: Forced)";
  ShowStatus(text, Bgr(0x00CF00), Bgr(0x3F0000), true);
  ShowOnEvent();
}

// Unlike HasNews and ConnectError, this does not open a hidden window: a check without results
// does not disturb the user.
void TFrmUpdater::NoNews() {
  ShowStatus("No news today.", QColor(), palette().color(QPalette::WindowText), false);
  AddLine(TLine::Info, "No news today.");
}

void TFrmUpdater::ConnectError() {
  lblFirewall->show();
  lblStatus->hide();
  AddLine(TLine::Error, "Connection error!");
  ShowOnEvent();
}

void TFrmUpdater::UpdateEnd() { AddLine(TLine::Verbose, "End updater"); }

// A check on demand. Without an address it shows the notice and leaves the log untouched;
// otherwise it clears the log, so that news shown earlier can appear again.
void TFrmUpdater::btnCheckClick() {
  if (!FUpdater.HasAddress()) {
    ShowStatus(kNoAddressText, QColor(0xFF, 0xF4, 0xD6), Qt::black, true);
    return;
  }
  Log->clear();
  AddLine(TLine::Verbose, "Forced GetNews");
  FUpdater.Delay = 1;
  btnCheck->setEnabled(false);
  platform::UI().SetBusyCursor(true);
  // Its destructor enables the button and resets the cursor on leaving the function, also when
  // GetNews or ShowNews throws.
  struct TRestore {
    TFrmUpdater* Form;
    ~TRestore() {
      Form->btnCheck->setEnabled(true);
      platform::UI().SetBusyCursor(false);
    }
  } restore{this};
  FUpdater.GetNews();
  // Brings the version label up to date even if no news event came. If HasNews has already logged
  // the item, the check in ShowNews prevents a second copy.
  ShowNews();
}

} // namespace dnawelto
