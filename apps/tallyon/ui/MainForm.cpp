/*
 * Builds the main window and keeps its controls, the grid and the stored settings in step. The
 * constructor makes the pages, then the status bar, tray icon and hint router; LateInitialize
 * fills the controls from the INI file before the window is shown. From then on the controls hold
 * the state: their handlers pass values on to the grid, the window's opacity and the hints, and
 * CurrentSettings reads them back for saving. On the grid page a window mask cuts holes between
 * the lines, worked out again when the tab, the grid or the window's size changes.
 */
#include "apps/tallyon/ui/MainForm.h"

#include "apps/tallyon/ui/CellGrid.h"
#include "apps/tallyon/ui/DesktopGrid.h"
#include "foundation-legacy/ui/HintRouter.h"
#include "foundation-legacy/ui/ProgramPages.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/InternetLabel.h"
#include "oldlib/OldFiles.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace tallyon {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The range has to be set before the value: a new QSpinBox runs from 0 to 99 and would cut a start
// value such as 4100 down to 99.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int step, int value,
               const char* hint) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  spin->setToolTip(hint);
  spin->setMinimumWidth(70);
  return spin;
}

const char* const kLicenseText =
    "Grid Tallyon is freeware: you may use it and give it to others free of charge, as long as "
    "it is passed on whole and unchanged.\n\n"
    "It is provided as it is, without warranty of any kind. The makers are not liable for any "
    "damage or loss that comes from using it, including counts that turn out wrong: check the "
    "results that matter to your work.\n\n"
    "Press \"I agree\" to accept these terms and start using the grid.";

const char* const kHowToText =
    "How to count: put the window over the image, for example a microscope picture, and set the "
    "cell size on the \"Settings\" page so that a square holds a few cells. The \"Grid\" page "
    "lets the image through between the lines; count the cells square by square. Lower the form "
    "opacity to see the image through the window's frame too.\n\n"
    "\"Paint on desktop\" (Ctrl+P) lays the grid over the whole screen, above every window, "
    "and lets every click through; \"Clear\" (Ctrl+R) takes it away.";

// The program's picture (window and tray): a small grid in the grid colour.
QIcon GridIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QPen(kGridColor, 2));
  p.drawRect(1, 1, 30, 30);
  // Lines at 11 and 21 inside the frame from 1 to 31 split the picture into three by three cells.
  for (const int c : {11, 21}) {
    p.drawLine(c, 1, c, 31);
    p.drawLine(1, c, 31, c);
  }
  return QIcon(pixmap);
}

} // namespace

// The order matters: the tray icon takes its picture from the window icon set first, and the hint
// router needs the radio buttons that the settings page creates.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowIcon(GridIcon());
  PageControl = Named(new QTabWidget(this), "PageControl");
  setCentralWidget(PageControl);
  tabMain = BuildGridPage();
  tabSettings = BuildSettingsPage();
  tabAbout = BuildAboutPage();
  tabLicense = BuildLicensePage();
  PageControl->addTab(tabMain, "Grid");
  PageControl->addTab(tabSettings, "Settings");
  PageControl->addTab(tabAbout, "About");
  PageControl->addTab(tabLicense, "License");
  // A hidden tab keeps its index, so the license page still counts in the indexes that PageControl
  // gives and LastUsedTab stores.
  PageControl->setTabVisible(PageControl->indexOf(tabLicense), false);

  stsBar = Named(new QStatusBar(this), "stsBar");
  setStatusBar(stsBar);
  stsBar->setVisible(false);
  BuildTray();

  FHints = new legacy::THintRouter(this, radHintsOff, radHintsStatBar);
  FHints->ShowStatus = [this](const QString& text) { stsBar->showMessage(text); };

  SetCaption("");
  setWindowOpacity(kInitialAlpha / 255.0);
  setMinimumSize(160, 120);
  const TWindowBounds b;
  resize(b.Width, b.Height);
  move(b.Left, b.Top);

  // Connected last, so that adding the tabs above, which already changes the current one, sets off
  // no mask update.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { UpdateSeeThrough(); });
  connect(CellGrid, &TCellGrid::Changed, this, [this] { UpdateSeeThrough(); });
}

// The child controls still live while this body runs, since the base class deletes them
// afterwards, so their values can be read. After a normal close FSaved makes this call do nothing.
TMainForm::~TMainForm() { SaveBeforeExit(); }

// ---------------------------------------------------------------- building

QWidget* TMainForm::BuildGridPage() {
  auto* page = Named(new QWidget(PageControl), "tabMain");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  CellGrid = Named(new TCellGrid(page), "CellGrid");
  layout->addWidget(CellGrid);
  return page;
}

QWidget* TMainForm::BuildSettingsPage() {
  // Scrolls in a window made small to lay a small grid over part of the screen.
  auto* scroll = Named(new QScrollArea(PageControl), "tabSettings");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* page = Named(new QWidget(scroll), "pnlSettings");
  auto* columns = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  columns->addLayout(left, 1);

  auto* grpOpacity = Named(new QGroupBox("Form opacity:", page), "grpOpacity");
  auto* opacity = new QHBoxLayout(grpOpacity);
  trkAlpha = Named(new QSlider(Qt::Horizontal, grpOpacity), "trkAlpha");
  // The low end of 50 keeps the window from fading out altogether, when it could hardly be found
  // again to undo it.
  trkAlpha->setRange(50, 255);
  trkAlpha->setValue(kInitialAlpha);
  trkAlpha->setToolTip("How much of the window lets the screen behind it through");
  opacity->addWidget(trkAlpha);
  left->addWidget(grpOpacity);

  auto* grpGrid = Named(new QGroupBox("Grid:", page), "grpGrid");
  auto* grid = new QGridLayout(grpGrid);
  spnDistX = Spin(grpGrid, "spnDistX", 2, 10000, 10, 40, "Distance between lines on X ");
  spnDistY = Spin(grpGrid, "spnDistY", 2, 10000, 10, 40, "Distance between lines on Y ");
  spnLineThick = Spin(grpGrid, "spnLineThick", 1, 10, 1, 1, "Line thickness");
  grid->addWidget(new QLabel("Cell size:", grpGrid), 0, 0);
  grid->addWidget(spnDistX, 0, 1);
  grid->addWidget(new QLabel("x", grpGrid), 0, 2, Qt::AlignCenter);
  grid->addWidget(spnDistY, 0, 3);
  grid->addWidget(new QLabel("Line width:", grpGrid), 1, 0);
  grid->addWidget(spnLineThick, 1, 1);
  grid->setColumnStretch(4, 1);
  left->addWidget(grpGrid);

  auto* grpDesktop = Named(new QGroupBox("Paint on desktop:", page), "grpDesktop");
  auto* desktop = new QHBoxLayout(grpDesktop);
  btnPaintDesktop = Named(new QPushButton("Paint on desktop", grpDesktop), "btnPaintDesktop");
  btnPaintDesktop->setToolTip(
      "This will paint the grid directly over your desktop and all your visible windows.");
  Clear = Named(new QPushButton("Clear", grpDesktop), "Clear");
  Clear->setToolTip("Restore the desktop (delete the grid lines)");
  desktop->addWidget(btnPaintDesktop);
  desktop->addWidget(Clear);
  desktop->addStretch();
  left->addWidget(grpDesktop);
  left->addStretch();
  lnkWebSite = Named(new foundation::TInternetLabel(page), "lnkWebSite");
  lnkWebSite->SetLinkHint(true);
  left->addWidget(lnkWebSite);

  grpSettings = Named(new QGroupBox("Settings", page), "grpSettings");
  auto* settings = new QVBoxLayout(grpSettings);
  chkAutoStartUp = Named(new QCheckBox("Start with Windows", grpSettings), "chkAutoStartUp");
  chkAutoStartUp->setToolTip("Start the grid when you log in");
  btnDesktopShortcut = Named(new QPushButton("Create shortcut", grpSettings), "btnDesktopShortcut");
  btnDesktopShortcut->setToolTip("Put a shortcut to the grid on your desktop");
  chkTrayIcon = Named(new QCheckBox("Minimize to tray", grpSettings), "chkTrayIcon");
  chkTrayIcon->setChecked(true);
  const legacy::THintChoice hints = legacy::NewHintChoice(grpSettings);
  radHintsOff = hints.radHintsOff;
  radHintsTooltips = hints.radHintsTooltips;
  radHintsStatBar = hints.radHintsStatBar;
  spnHideHint = Spin(grpSettings, "spnHideHint", 800, 20000, 100, 4100,
                     "The hints will automatically disappear after this interval.\nIf you don't "
                     "have time to read the hints, please increase this value with few seconds.");
  auto* hideRow = new QHBoxLayout;
  hideRow->addWidget(new QLabel("Hide hint after", grpSettings));
  hideRow->addWidget(spnHideHint);
  hideRow->addWidget(new QLabel("miliseconds.", grpSettings));
  hideRow->addStretch();
  spnAutoUpdate = Spin(grpSettings, "spnAutoUpdate", 0, 365, 1, 0, "Not ready yet");
  spnAutoUpdate->setEnabled(false);
  auto* updateRow = new QHBoxLayout;
  updateRow->addWidget(new QLabel("Update interval (days):", grpSettings));
  updateRow->addWidget(spnAutoUpdate);
  updateRow->addStretch();
  chkViewStatBar = Named(new QCheckBox("View status bar", grpSettings), "chkViewStatBar");
  settings->addWidget(chkAutoStartUp);
  settings->addWidget(btnDesktopShortcut, 0, Qt::AlignLeft);
  settings->addWidget(chkTrayIcon);
  settings->addWidget(radHintsOff);
  settings->addWidget(radHintsTooltips);
  settings->addWidget(radHintsStatBar);
  settings->addLayout(hideRow);
  settings->addLayout(updateRow);
  settings->addWidget(chkViewStatBar);
  settings->addStretch();
  columns->addWidget(grpSettings, 1);

  // Connected after the start values are set, so no handler runs during building. FHints and
  // stsBar, which two of the handlers use, are only created later in the constructor.
  connect(spnDistX, &QSpinBox::valueChanged, this, [this] { spnDistXChange(); });
  connect(spnDistY, &QSpinBox::valueChanged, this, [this] { spnDistYChange(); });
  connect(spnLineThick, &QSpinBox::valueChanged, this, [this] { spnLineThickChange(); });
  connect(trkAlpha, &QSlider::valueChanged, this, [this] { trkAlphaChange(); });
  connect(spnHideHint, &QSpinBox::valueChanged, this, [this] { spnHideHintChange(); });
  connect(chkViewStatBar, &QCheckBox::toggled, this, [this] { chkViewStatBarClick(); });
  // toggled also fires when code changes the box, so a value set by ApplySettings takes the same
  // path as a click.
  connect(chkAutoStartUp, &QCheckBox::toggled, this, [this] { chkAutoStartUpClick(); });
  connect(btnDesktopShortcut, &QPushButton::clicked, this, [this] { btnDesktopShortcutClick(); });
  connect(btnPaintDesktop, &QPushButton::clicked, this, [this] { btnPaintDesktopClick(); });
  connect(Clear, &QPushButton::clicked, this, [this] { ClearClick(); });
  scroll->setWidget(page);
  return scroll;
}

QWidget* TMainForm::BuildAboutPage() {
  auto* page = Named(new QWidget(PageControl), "tabAbout");
  auto* layout = new QVBoxLayout(page);
  lblNameAbout = legacy::NewProgramNameLabel(page, kProgramName);
  lblVersion = Named(new QLabel(Q("Version " + oldlib::GetAppVersionFull() + "  (beta)"), page),
                     "lblVersion");
  auto* lblFreeware = Named(new QLabel("Freeware", page), "lblFreeware");
  lblContact = Named(new foundation::TInternetLabel(page), "lblContact");
  lblContact->setText("Contact us");
  lblContact->SetLinkHint(true);
  layout->addWidget(lblNameAbout);
  layout->addWidget(lblVersion);
  layout->addWidget(lblFreeware);
  layout->addWidget(lblContact);
  layout->addSpacing(12);
  auto* lblHowTo = Named(new QLabel(kHowToText, page), "lblHowTo");
  lblHowTo->setWordWrap(true);
  layout->addWidget(lblHowTo);
  layout->addStretch();
  return page;
}

// The page, its text box and its button come ready-made from a shared helper; only the button's
// action is added here.
QWidget* TMainForm::BuildLicensePage() {
  const legacy::TLicensePage page = legacy::NewLicensePage(PageControl, kLicenseText);
  mmoLicense = page.mmoLicense;
  btnAgree = page.btnAgree;
  connect(btnAgree, &QPushButton::clicked, this, [this] { btnAgreeClick(); });
  return page.tabLicense;
}

void TMainForm::BuildTray() {
  TrayIcon = new legacy::TQuarnTrayIcon(this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setIcon(windowIcon());
  TrayIcon->setToolTip(kProgramName);
  mnuTray = Named(new QMenu(this), "mnuTray");
  mnuPaintDesktop = Named(mnuTray->addAction("Paint on desktop"), "mnuPaintDesktop");
  mnuPaintDesktop->setShortcut(QKeySequence("Ctrl+P"));
  mnuClear = Named(mnuTray->addAction("Clear"), "mnuClear");
  mnuClear->setShortcut(QKeySequence("Ctrl+R"));
  mnuTray->addSeparator();
  mnuExit = Named(mnuTray->addAction("E&xit"), "mnuExit");
  TrayIcon->setContextMenu(mnuTray);
  // The shortcuts work in the window too.
  addAction(mnuPaintDesktop);
  addAction(mnuClear);
  connect(mnuPaintDesktop, &QAction::triggered, this, [this] { btnPaintDesktopClick(); });
  connect(mnuClear, &QAction::triggered, this, [this] { ClearClick(); });
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); });
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // A left click or a double click counts; a right click arrives as Context and is left to the
    // menu.
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) TrayIconClick();
  });
}

// ---------------------------------------------------------------- start and end

void TMainForm::LateInitialize(bool FirstRun) {
  platform::IniFile ini(TallyonIniFileName());
  ApplySettings(LoadSettings(ini));
  legacy::THintRouter::SetHintLook(QColor(144, 192, 192), 350, 40);
  // Comes last, because ApplySettings selects the last used tab and would otherwise take the
  // window off the license page.
  if (FirstRun) ShowLicenseOnly(true);
}

void TMainForm::ApplySettings(const TTallyonSettings& s) {
  // The whole set is kept, because the web addresses and the site name have no control that could
  // be read back; CurrentSettings starts from this copy so that saving does not lose them.
  FLoaded = s;
  PageControl->setCurrentIndex(s.LastUsedTab);
  // A place on a screen that is no longer there would hide the window: it keeps its own then.
  const QRect stored(s.Bounds.Left, s.Bounds.Top, s.Bounds.Width, s.Bounds.Height);
  // The test looks at the middle of the stored window. A window of 400 x 300 at (2000, 100) has
  // its centre at (2199, 249); with a single screen of 1920 x 1080 at the origin screenAt gives
  // nullptr, and the window stays at its default place.
  if (s.HasBounds && QGuiApplication::screenAt(stored.center()) != nullptr) {
    // move() takes the place with the window frame and resize() the size without it, the same
    // measures that x(), y(), width() and height() give in CurrentSettings.
    move(stored.topLeft());
    resize(stored.size());
  }
  // After the bounds, so that they are the ones the window returns to.
  if (s.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  // The controls clamp what they are given: a stored 500 ms becomes 800 here, and an opacity of 10
  // becomes 50 in trkAlpha.
  spnHideHint->setValue(s.HideHintMs);
  trkAlpha->setValue(s.Opacity);
  spnDistX->setValue(s.DistX);
  spnDistY->setValue(s.DistY);
  spnLineThick->setValue(s.LineThick);
  chkTrayIcon->setChecked(s.TrayIcon);
  radHintsOff->setChecked(s.HintMode == THintMode::Off);
  radHintsTooltips->setChecked(s.HintMode == THintMode::Tooltips);
  radHintsStatBar->setChecked(s.HintMode == THintMode::StatBar);
  // Applied as a click would: the start-at-login entry follows the stored choice.
  chkAutoStartUp->setChecked(s.AutoStartUp);
  // Called directly as well, because setChecked fires toggled only when the state changes, and an
  // unchanged choice has to reach the login entry too.
  chkAutoStartUpClick();
  SetCaption(s.WebSiteName);
  SetLinks(s);
  // The values set above reach the grid, the window and the hints through the handlers; these
  // run again in case a value equalled the control's own.
  spnDistXChange();
  spnDistYChange();
  spnLineThickChange();
  trkAlphaChange();
  spnHideHintChange();
  chkViewStatBarClick();
}

TTallyonSettings TMainForm::CurrentSettings() const {
  TTallyonSettings s = FLoaded;
  s.LastUsedTab = PageControl->currentIndex();
  s.Maximized = isMaximized();
  s.HasBounds = true;
  s.Bounds = {x(), y(), width(), height()};
  s.HideHintMs = spnHideHint->value();
  s.Opacity = trkAlpha->value();
  s.DistX = spnDistX->value();
  s.DistY = spnDistY->value();
  s.LineThick = spnLineThick->value();
  s.TrayIcon = chkTrayIcon->isChecked();
  s.HintMode = radHintsOff->isChecked()       ? THintMode::Off
               : radHintsStatBar->isChecked() ? THintMode::StatBar
                                              : THintMode::Tooltips;
  s.AutoStartUp = chkAutoStartUp->isChecked();
  return s;
}

void TMainForm::SaveBeforeExit() {
  if (FSaved) return;
  // Set before writing, so that closing, the session's end and the destructor, which may follow
  // one another, write the file once, with the values of the first call.
  FSaved = true;
  platform::IniFile ini(TallyonIniFileName());
  SaveSettings(ini, CurrentSettings());
  ini.Save();
}

// Saving comes first, while the window still has its place and state. The desktop grid is a
// separate window and the tray icon stands outside the form, so both are taken away explicitly.
void TMainForm::closeEvent(QCloseEvent* event) {
  SaveBeforeExit();
  ClearClick();
  TrayIcon->hide();
  event->accept();
}

void TMainForm::SetCaption(const std::string& WebSiteName) {
  setWindowTitle(WebSiteName.empty() ? QString(kProgramName)
                                     : Q(std::string(kProgramName) + " - " + WebSiteName));
}

void TMainForm::SetLinks(const TTallyonSettings& s) {
  lnkWebSite->SetLink(s.WebSiteUrl);
  // Without a site name the address itself is the link text; without an address the link is
  // hidden, whatever the name.
  lnkWebSite->setText(Q(s.WebSiteName.empty() ? s.WebSiteUrl : s.WebSiteName));
  lnkWebSite->setVisible(!s.WebSiteUrl.empty());
  lblContact->SetLink(s.ContactUrl);
  lblContact->setVisible(!s.ContactUrl.empty());
}

void TMainForm::ShowLicenseOnly(bool Show) {
  for (QWidget* page : {tabMain, tabSettings, tabAbout})
    PageControl->setTabVisible(PageControl->indexOf(page), !Show);
  // The license tab is made visible before it is selected, and pages are found by widget, not by a
  // fixed number.
  PageControl->setTabVisible(PageControl->indexOf(tabLicense), Show);
  if (Show) {
    PageControl->setCurrentWidget(tabLicense);
    btnAgree->setFocus();
  }
}

void TMainForm::btnAgreeClick() {
  ShowLicenseOnly(false);
  PageControl->setCurrentWidget(tabMain);
}

// ---------------------------------------------------------------- the grid and the window

void TMainForm::spnDistXChange() { CellGrid->SetDistanceX(spnDistX->value()); }

void TMainForm::spnDistYChange() { CellGrid->SetDistanceY(spnDistY->value()); }

void TMainForm::spnLineThickChange() { CellGrid->SetLineWidth(spnLineThick->value()); }

// setWindowOpacity takes 0.0 to 1.0: the slider's 255 gives 1.0, 128 about 0.5 and its low end of
// 50 about 0.2.
void TMainForm::trkAlphaChange() { setWindowOpacity(trkAlpha->value() / 255.0); }

QRegion TMainForm::SeeThroughMask() const {
  const QRect page(CellGrid->mapTo(this, QPoint(0, 0)), CellGrid->size());
  // The whole window less the grid's rectangle, plus the lines put back. LinesRegion counts from
  // the grid's own corner: with the page at (2, 60), a line at x = 40 has to move to x = 42.
  return (QRegion(rect()) - QRegion(page)) + CellGrid->LinesRegion().translated(page.topLeft());
}

// A mask cuts both drawing and mouse input, so the holes show what lies behind and let clicks
// through to it. The other pages need the full window. Before the window is shown CellGrid is not
// visible, so calls made during ApplySettings clear the mask, and showEvent sets it.
void TMainForm::UpdateSeeThrough() {
  if (PageControl->currentWidget() == tabMain && CellGrid->isVisible())
    setMask(SeeThroughMask());
  else
    clearMask();
}

// The mask is in fixed window coordinates; left as it was, it would cut off the area that a larger
// window gains.
void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  UpdateSeeThrough();
}

// The zero timer fires when control is back in the event loop; with this as its context the call
// is dropped if the form is destroyed first.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The page's layout settles after the window is shown.
  QTimer::singleShot(0, this, [this] { UpdateSeeThrough(); });
}

void TMainForm::btnPaintDesktopClick() {
  if (FDesktopGrid == nullptr) FDesktopGrid = new TDesktopGrid(this);
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  // geometry() is the full screen, including the area of a taskbar. The cell size is read now:
  // later changes of the spin boxes reach CellGrid, but not the desktop grid until it is painted
  // again.
  FDesktopGrid->PaintOver(s->geometry(), spnDistX->value(), spnDistY->value());
}

// Closing calls this too, when the grid may never have been painted, hence the test.
void TMainForm::ClearClick() {
  if (FDesktopGrid != nullptr) FDesktopGrid->Clear();
}

// ---------------------------------------------------------------- settings

void TMainForm::spnHideHintChange() { FHints->HideMs = spnHideHint->value(); }

void TMainForm::chkViewStatBarClick() { stsBar->setVisible(chkViewStatBar->isChecked()); }

void TMainForm::chkAutoStartUpClick() {
  // Failures are not reported: the box keeps the user's choice for the next start.
  foundation::TAppData::RunSelfAtWinStartUp(chkAutoStartUp->isChecked());
}

void TMainForm::btnDesktopShortcutClick() { oldlib::CreateShortcutToSelf(kShortcutName, true); }

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Title, font and other changes arrive here as well; only a change of window state, such as
  // minimizing or restoring, concerns the tray icon.
  if (event->type() == QEvent::WindowStateChange)
    TrayIcon->FollowMinimize(chkTrayIcon->isChecked());
}

void TMainForm::TrayIconClick() { TrayIcon->PutIconOnlyInTask(); }

void TMainForm::mnuExitClick() {
  // close() comes first so that closeEvent saves the settings and takes away the desktop grid and
  // the tray icon before the event loop is told to end.
  close();
  // Hidden behind the tray icon the window is no visible window whose closing ends the program.
  QCoreApplication::quit();
}

} // namespace tallyon
