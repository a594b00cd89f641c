// The Assembly tab of the assembly window: map, grid and chromatograms in a splitter, the button
// strip below them, the two floating panels over them, and the view switches.
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmGridActions.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccCore.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/cvCheckBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dnawelto {

namespace {

// The object name is set apart from the caption so that code can find the button whatever its text
// says. The layout is a plain QLayout, so a panel's layout() can be passed without a cast.
QPushButton* Button(const char* name, const char* caption, QWidget* parent, QLayout* layout) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  layout->addWidget(button);
  return button;
}

// A strip panel: a row of controls without margins of its own.
QWidget* StripPanel(const char* name, QWidget* parent, QBoxLayout* row) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* layout = new QHBoxLayout(panel);
  // Only the right side has a margin: its 6 pixels part this panel from the next one in the row.
  layout->setContentsMargins(0, 0, 6, 0);
  layout->setSpacing(2);
  row->addWidget(panel);
  return panel;
}

// A floating panel: a framed box with a caption label it is dragged by and an "x" button.
QFrame* FloatingPanel(const char* name, const char* caption, QWidget* parent, QLabel** label,
                      QHBoxLayout** body) {
  // The panel goes into no layout of its parent, so it keeps the position given by move(). The
  // label and the body row are handed back through the pointers: the caller needs the label for
  // dragging and fills the body itself.
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  // A child widget paints no background by default, so without this the grid would show through
  // the panel.
  panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(2);
  auto* head = new QHBoxLayout;
  *label = new QLabel(caption, panel);
  (*label)->setCursor(Qt::SizeAllCursor);
  (*label)->setStyleSheet("font-weight: bold");
  // The stretch lets the caption fill the head up to the "x", which makes nearly the whole width a
  // drag handle.
  head->addWidget(*label, 1);
  auto* close = new QToolButton(panel);
  close->setText("x");
  close->setAutoRaise(true);
  // Closing only hides the panel, so its position and the values typed into it are still there
  // when it is shown again.
  QObject::connect(close, &QToolButton::clicked, panel, &QWidget::hide);
  head->addWidget(close);
  layout->addLayout(head);
  *body = new QHBoxLayout;
  layout->addLayout(*body);
  panel->hide();
  return panel;
}

} // namespace

void TFrmGrid::BuildAssemblyTab() {
  tabAssembly = new QWidget;
  auto* layout = new QVBoxLayout(tabAssembly);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  AssemblySplitter = new QSplitter(Qt::Vertical, tabAssembly);
  // The user can't drag a view down to nothing; views disappear through setVisible only.
  AssemblySplitter->setChildrenCollapsible(false);
  CtgMap = new TContigMap(AssemblySplitter);
  CtgMap->SetGridCols(500);
  Grid = new TContigGrid(AssemblySplitter);
  Grid->setMinimumHeight(20);
  ChromatogramSup = new TChromaSupport(AssemblySplitter);
  Grid->ChromaSupport = ChromatogramSup;
  // The order map, grid, chromatograms is a rule: SizeViews passes its three heights to setSizes
  // in this order, and the stretch factor below addresses the chromatograms as index 2, so they
  // take the extra height when the window grows.
  AssemblySplitter->addWidget(CtgMap);
  AssemblySplitter->addWidget(Grid);
  AssemblySplitter->addWidget(ChromatogramSup);
  AssemblySplitter->setStretchFactor(2, 1);
  layout->addWidget(AssemblySplitter, 1);
  // This creates SmallPanel, so it must run before the panel is put into the layout. The floating
  // panels come last, which stacks them above the splitter and the strip.
  BuildButtonStrip(tabAssembly);
  layout->addWidget(SmallPanel);
  BuildFloatingPanels(tabAssembly);
}

// Only builds the controls and their starting states. Nothing is connected here, so setting values
// runs no handler; BindStripButtons does the wiring once the actions exist.
void TFrmGrid::BuildButtonStrip(QWidget* Parent) {
  SmallPanel = new QWidget(Parent);
  SmallPanel->setObjectName("SmallPanel");
  // The strip never widens the window: a narrow window cuts its right end.
  SmallPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* rows = new QVBoxLayout(SmallPanel);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  auto* top = new QHBoxLayout;
  auto* bottom = new QHBoxLayout;
  rows->addLayout(top);
  rows->addLayout(bottom);

  pnlMism = StripPanel("pnlMism", SmallPanel, top);
  btnPrevError = Button("btnPrevError", "Prev", pnlMism, pnlMism->layout());
  btnNextError = Button("btnNextError", "Next", pnlMism, pnlMism->layout());
  pnlProject = StripPanel("pnlProject", SmallPanel, top);
  btnSaveProject = Button("btnSaveProject", "Save project", pnlProject, pnlProject->layout());
  btnFinish = Button("btnFinish", "Finish", pnlProject, pnlProject->layout());
  pnlTrust = StripPanel("pnlTrust", SmallPanel, top);
  pnlTrust->layout()->addWidget(new QLabel("Manual sequence cleaning", pnlTrust));
  btnTrustOn = Button("btnTrustOn", "Mark as &trusted", pnlTrust, pnlTrust->layout());
  btnTrustOff = Button("btnTrustOff", "Mark as &untrusted", pnlTrust, pnlTrust->layout());
  // Both stay disabled until BindStripButtons copies the enabled state of their actions.
  btnTrustOn->setEnabled(false);
  btnTrustOff->setEnabled(false);
  pnlTesterTools = StripPanel("pnlTesterTools", SmallPanel, top);
  pnlTesterTools->layout()->addWidget(new QLabel("Highlight sample", pnlTesterTools));
  spnHighlightSample = new QSpinBox(pnlTesterTools);
  pnlTesterTools->layout()->addWidget(spnHighlightSample);
  pnlTesterTools->layout()->addWidget(new QLabel("Highlight base", pnlTesterTools));
  spnHighlightBase = new QSpinBox(pnlTesterTools);
  pnlTesterTools->layout()->addWidget(spnHighlightBase);
  pnlTesterTools->layout()->addWidget(new QLabel("BT", pnlTesterTools));
  pnlMutations = StripPanel("pnlMutations", SmallPanel, top);
  btnPrevMut = Button("btnPrevMut", "Previous SNP", pnlMutations, pnlMutations->layout());
  btnNextMut = Button("btnNextMut", "Next SNP", pnlMutations, pnlMutations->layout());
  pnlContig = StripPanel("pnlContig", SmallPanel, top);
  btnViewContig = Button("btnViewContig", "&View contig", pnlContig, pnlContig->layout());
  btnSaveContig = Button("btnSaveContig", "&Save contig", pnlContig, pnlContig->layout());
  btnHelp = Button("btnHelp", "?", SmallPanel, top);
  btnHelp->setToolTip("Help");
  // The width is taken from the preferred height, which makes the button about square.
  btnHelp->setFixedWidth(btnHelp->sizeHint().height());
  top->addStretch(1);

  // The check boxes stand two by two, as high as the two-line "Contig map" button, so the
  // row keeps room for the info line's caption in a window glued to a narrow main window.
  auto* checks = new QGridLayout;
  checks->setContentsMargins(0, 0, 6, 0);
  checks->setHorizontalSpacing(8);
  checks->setVerticalSpacing(0);
  bottom->addLayout(checks);
  // Cells are filled column by column: the row is cell % 2 and the column cell / 2. Cell 1 lands
  // in row 1, column 0, and cell 2 in row 0, column 1.
  auto box = [this, checks](const char* name, const char* caption, bool checked, int cell) {
    auto* check = new foundation::TQuarnCheckBox(caption, SmallPanel);
    check->setObjectName(name);
    check->setChecked(checked);
    checks->addWidget(check, cell % 2, cell / 2);
    return check;
  };
  chkRainbowBkg = box("chkRainbowBkg", "&Use rainbow colors", false, 0);
  chkExtendedSel = box("chkExtendedSel", "Extended selection", false, 1);
  chkHilightMism = box("chkHilightMism", "Hi&ghlight mismatches", true, 2);
  chkHighlightLowQv = box("chkHighlightLowQv", "Highlight lo&w quality bases", true, 3);

  pnlLast = StripPanel("pnlLast", SmallPanel, bottom);
  btnShowMap = new QToolButton(pnlLast);
  btnShowMap->setObjectName("btnShowMap");
  btnShowMap->setText("Contig\nmap");
  btnShowMap->setCheckable(true);
  btnShowMap->setChecked(true);
  pnlLast->layout()->addWidget(btnShowMap);
  btnViewLog = Button("btnViewLog", "View log", pnlLast, pnlLast->layout());
  btnLocateSample = Button("btnLocateSample", "Locate sample", pnlLast, pnlLast->layout());

  pnlInfoLine = StripPanel("pnlInfoLine", SmallPanel, bottom);
  pnlInfoLine->layout()->addWidget(new QLabel("Info line position:", pnlInfoLine));
  trkInfoLine = new QSlider(Qt::Horizontal, pnlInfoLine);
  trkInfoLine->setObjectName("trkInfoLine");
  trkInfoLine->setRange(0, 93);
  trkInfoLine->setValue(25);
  trkInfoLine->setFixedWidth(100);
  pnlInfoLine->layout()->addWidget(trkInfoLine);
  cmbInfoLine = new QComboBox(pnlInfoLine);
  cmbInfoLine->setObjectName("cmbInfoLine");
  // The order of these entries must match kTypes in InfoLineTypeChanged, which turns the index
  // into a type.
  cmbInfoLine->addItems({"QVs", "Bases", "Base number"});
  cmbInfoLine->setCurrentIndex(0);
  pnlInfoLine->layout()->addWidget(cmbInfoLine);
  bottom->addStretch(1);

  // Any mouse move over the strip hides the grid's hint window.
  for (QWidget* child : SmallPanel->findChildren<QWidget*>()) {
    // Without tracking, a widget reports moves only while a button is held. The search covers just
    // the children that exist now, at any depth, so a control added to the strip must be created
    // above this loop.
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
  SmallPanel->setMouseTracking(true);
  SmallPanel->installEventFilter(this);
}

void TFrmGrid::BuildFloatingPanels(QWidget* Parent) {
  QLabel* offsetCaption = nullptr;
  QHBoxLayout* offsetBody = nullptr;
  pnlOffset = FloatingPanel("pnlOffset", " Ruler offset", Parent, &offsetCaption, &offsetBody);
  offsetBody->addWidget(new QLabel("Ruler starts at:", pnlOffset));
  spnOffset = new QSpinBox(pnlOffset);
  spnOffset->setRange(1, 999999);
  spnOffset->setValue(1);
  offsetBody->addWidget(spnOffset);
  auto* btnSet = new QPushButton("Set", pnlOffset);
  offsetBody->addWidget(btnSet);
  connect(btnSet, &QPushButton::clicked, this, [this] { SetRulerOffsetFromSpin(); });
  pnlOffset->adjustSize();
  pnlOffset->move(60, 40);

  QHBoxLayout* searchBody = nullptr;
  pnlSearch = FloatingPanel("pnlSearch", " Search", Parent, &lblSearch, &searchBody);
  // This is real text, not a placeholder; ShowSearchPanel selects it all so that the first key
  // typed replaces it.
  edtSearchBox = new QLineEdit("Insert the sequence here", pnlSearch);
  edtSearchBox->setMinimumWidth(180);
  searchBody->addWidget(edtSearchBox, 1);
  auto* btnSearch = new QPushButton("Search/&Jump", pnlSearch);
  searchBody->addWidget(btnSearch);
  chkSearchRC = new QCheckBox("Search also RC", pnlSearch);
  chkSearchRC->setChecked(true);
  searchBody->addWidget(chkSearchRC);
  connect(btnSearch, &QPushButton::clicked, this,
          [this] { SearchJump(edtSearchBox->text().toStdString()); });
  // textEdited fires only for the user's typing, so the setText in ShowSearchPanel leaves the
  // caption alone.
  connect(edtSearchBox, &QLineEdit::textEdited, this, [this] { lblSearch->setText("SEARCH"); });
  edtSearchBox->setMouseTracking(true);
  edtSearchBox->installEventFilter(this);
  pnlSearch->adjustSize();
  pnlSearch->move(60, 90);

  // The filter on the two captions is what makes the panels movable: eventFilter turns presses and
  // moves on them into a drag.
  for (QLabel* caption : {offsetCaption, lblSearch})
    caption->installEventFilter(this);
}

// Slack sets how near the grid's bottom the panel's top may be before it is moved, and Lift how
// far above that bottom it then goes. With a bottom of 300, Slack 5 and Lift 20, a panel at 296
// moves to 280, while one at 90 stays.
void TFrmGrid::ShowFloatingPanel(QFrame* Panel, int Slack, int Lift) {
  // The size must be right before the limits below are worked out from it.
  Panel->adjustSize();
  // A panel below the grid's bottom comes up to it.
  const int gridBottom = Grid->mapTo(tabAssembly, QPoint(0, Grid->height())).y();
  if (gridBottom - Slack < Panel->y()) Panel->move(Panel->x(), gridBottom - Lift);
  const QRect room = tabAssembly->rect();
  // The panel is kept inside the tab: in a tab 800 wide, a panel 300 wide gets an x from 0 to 500.
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp doesn't
  // allow, when the panel is larger than the tab.
  const int x = std::clamp(Panel->x(), 0, std::max(0, room.width() - Panel->width()));
  const int y = std::clamp(Panel->y(), 0, std::max(0, room.height() - Panel->height()));
  Panel->move(x, y);
  Panel->show();
  Panel->raise();
}

void TFrmGrid::ShowSearchPanel() {
  ShowFloatingPanel(pnlSearch, 5, 20);
  // The box may still hold the prompt for jumping to a position; it is changed back to the search
  // prompt, and any other text is kept.
  if (edtSearchBox->text().compare("Jump to base position...", Qt::CaseInsensitive) == 0)
    edtSearchBox->setText("Insert the sequence here");
  foundation::SetFocusSafe(edtSearchBox);
  edtSearchBox->selectAll();
}

// The strip's buttons and check boxes run the window's actions and follow their states; the rest
// have handlers of their own.
void TFrmGrid::BindStripButtons() {
  // The action is the single source of the enabled state: it is copied once now and again on each
  // change. The actions must therefore exist before this method runs.
  auto bind = [this](QPushButton* button, QAction* action) {
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
  };
  bind(btnSaveProject, actSaveProj);
  bind(btnTrustOn, actTrustOn);
  bind(btnTrustOff, actTrustOff);
  bind(btnViewContig, actViewContig);
  bind(btnSaveContig, actSaveContig);
  bind(btnLocateSample, actLocateSample);
  // A strip box is its action's check mark: the action's handler changes the views.
  for (auto [box, action] : {std::pair{chkRainbowBkg, actRainbowBkg},
                             {chkExtendedSel, actExtendedSel},
                             {chkHilightMism, actHilightMism},
                             {chkHighlightLowQv, actHighlightLowQv}}) {
    // The states are copied before the signals are connected, so this sets off no handler.
    box->setChecked(action->isChecked());
    box->setEnabled(action->isEnabled());
    // The two connections form a ring that ends by itself, because setChecked emits toggled only
    // when the state really changes.
    connect(box, &QAbstractButton::toggled, action, &QAction::setChecked);
    connect(action, &QAction::toggled, box, &QAbstractButton::setChecked);
    connect(action, &QAction::changed, box,
            [box, action] { box->setEnabled(action->isEnabled()); });
  }

  // "Prev" and "Next" react on the press, like the keys they stand for.
  connect(btnNextError, &QPushButton::pressed, this, [this] {
    // Review is on for a plain press and off while Ctrl is held.
    const bool review = !(QApplication::keyboardModifiers() & Qt::ControlModifier);
    // A result of zero or less means there was no further stop; only then does this handler enable
    // "Finish". "Prev" plays the same sound but leaves "Finish" as it is.
    if (Grid->NextError(review) <= 0) {
      btnFinish->setEnabled(true);
      PlayEventSound(kSoundDone);
    }
    UpdateCaption();
  });
  connect(btnPrevError, &QPushButton::pressed, this, [this] {
    if (Grid->PrevError() <= 0) PlayEventSound(kSoundDone);
    UpdateCaption();
  });
  connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  // The main window's "&Log": the program log window.
  connect(btnViewLog, &QPushButton::clicked, this, [] {
    if (foundation::LogWindow()) foundation::ShowLogWindow(false);
  });
  connect(btnNextMut, &QPushButton::clicked, this, [this] { Grid->FindNextMut(); });
  connect(btnPrevMut, &QPushButton::clicked, this, [this] {
    if (Grid->FindPrevMut() <= 0) PlayEventSound(kSoundDone);
  });
  connect(btnShowMap, &QToolButton::toggled, this, [this](bool down) {
    // The button may stay down while another viewer type is in use; the map shows only when both
    // conditions hold.
    CtgMap->setVisible(down && AsmJob->ViewerType == assembly::viContigAsm);
    SyncContigMap();
  });
  connect(trkInfoLine, &QSlider::valueChanged, this, [this](int position) {
    ChromatogramSup->SetInfoLinePos(position);
    SetStatusText(QString("Info line position: %1%").arg(position), this);
  });
  connect(cmbInfoLine, &QComboBox::currentIndexChanged, this,
          [this](int index) { InfoLineTypeChanged(index); });
  connect(spnHighlightSample, &QSpinBox::valueChanged, this,
          [] { foundation::ShowError("HighlightSmplChange Not implemented"); });
  connect(spnHighlightBase, &QSpinBox::valueChanged, this,
          [] { foundation::ShowError("HighlightBaseChange not implemented"); });
}

void TFrmGrid::InfoLineTypeChanged(int Index) {
  static const TInfoLnType kTypes[] = {ltQVs, ltBase, ltBasePos};
  // A combo box reports -1 when nothing is selected, so an index outside the table is ignored.
  if (Index >= 0 && Index < 3) ChromatogramSup->SetInfoLineType(kTypes[Index]);
}

// The menu action carries the state; these also reach the views before the actions exist.
void TFrmGrid::SetHilightIUPACs(bool Value) {
  // If the action's toggled signal has already applied the value, the direct call below finds the
  // grid up to date and skips the recolouring.
  if (actHilightIupac) actHilightIupac->setChecked(Value);
  ApplyHilightIUPACs(Value);
}

void TFrmGrid::SetShowOrigBases(bool Value) {
  if (actShowOrigBases) actShowOrigBases->setChecked(Value);
  ApplyShowOrigBases(Value);
}

void TFrmGrid::ApplyHilightIUPACs(bool Value) {
  FHilightIUPACs = Value;
  // Recolouring goes over all cubes, so it is done only when the grid's value differs. The
  // chromatograms are told either way.
  if (Grid->HilightIUPACs() != Value) {
    Grid->SetHilightIUPACs(Value);
    Grid->RecomputeColorAllCubes();
  }
  ChromatogramSup->HilightIUPACs(Value);
}

void TFrmGrid::ApplyShowOrigBases(bool Value) {
  FShowOrigBases = Value;
  Grid->SetShowOrigBases(Value);
  ChromatogramSup->ShowOrigBases(Value);
}

// The grid and the chromatogram host take the switches' states as the window starts.
void TFrmGrid::PushViewSwitches() {
  InfoLineTypeChanged(cmbInfoLine->currentIndex());
  // Setting a check mark to the state it already has emits nothing, so the signal is sent by hand
  // to make the handlers run once with the starting states. Boxes tied to these actions already
  // agree and don't react.
  for (QAction* check : {actExtendedSel, actHilightMism, actHighlightLowQv, actHilightIupac,
                         actShowOrigBases, actRainbowBkg})
    emit check->toggled(check->isChecked());
}

// The flag is one static shared by all assembly windows, while FDragFrom belongs to each window.
// The reference lets callers assign to it.
bool& TFrmGrid::FDraggingPanel() {
  static bool dragging = false;
  return dragging;
}

bool TFrmGrid::eventFilter(QObject* Watched, QEvent* Event) {
  // Mouse events of the grid and log views are only observed: they go to ViewMouseEvent and then
  // on to the view itself. The pointers are tested first because either view may not exist yet.
  if ((Grid && Watched == Grid->viewport()) || (Log && Watched == Log->viewport())) {
    ViewMouseEvent(Watched, Event->type());
    return QWidget::eventFilter(Watched, Event);
  }
  // A caption is a label whose parent is one of the two floating panels. Labels in the strip have
  // a plain QWidget as parent, so the cast gives null and they count as ordinary widgets.
  auto* label = qobject_cast<QLabel*>(Watched);
  auto* panel = label ? qobject_cast<QFrame*>(label->parentWidget()) : nullptr;
  const bool caption = panel && (panel == pnlOffset || panel == pnlSearch);
  switch (Event->type()) {
  case QEvent::MouseButtonPress:
    if (caption) {
      FDraggingPanel() = true;
      FDragFrom = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
      // The grab keeps moves and the release coming to the label even when the pointer runs ahead
      // of it. Each grab needs the releaseMouse below, or the label would go on taking all mouse
      // input.
      label->grabMouse();
      return true;
    }
    break;
  case QEvent::MouseMove:
    if (caption && FDraggingPanel()) {
      const QPoint now = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
      // Screen coordinates are used because positions relative to the label would shift as the
      // panel moves. From a press at (400, 300), a move to (410, 295) takes a panel from (60, 90)
      // to (70, 85), and the new point becomes the start of the next step. Nothing limits the
      // drag; ShowFloatingPanel brings the panel back inside when it is next shown.
      panel->move(panel->pos() + (now - FDragFrom));
      FDragFrom = now;
      return true;
    }
    // This serves the strip and the search box. The event isn't consumed, so the control still
    // gets its move.
    if (!caption) HideGridHint();
    break;
  case QEvent::MouseButtonRelease:
    if (caption && FDraggingPanel()) {
      label->releaseMouse();
      FDraggingPanel() = false;
      return true;
    }
    break;
  default:
    break;
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace dnawelto
