// The Assembly tab of the assembly window: map, grid and chromatograms in a splitter, the button
// strip below them, the two floating panels over them, and the view switches.
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccCore.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvCheckBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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

QPushButton* Button(const char* caption, QWidget* parent, QLayout* layout) {
  auto* button = new QPushButton(caption, parent);
  layout->addWidget(button);
  return button;
}

// A strip panel: a row of controls without margins of its own.
QWidget* StripPanel(const char* name, QWidget* parent, QBoxLayout* row) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 6, 0);
  layout->setSpacing(2);
  row->addWidget(panel);
  return panel;
}

// A floating panel: a framed box with a caption label it is dragged by and an "x" button.
QFrame* FloatingPanel(const char* name, const char* caption, QWidget* parent, QLabel** label,
                      QHBoxLayout** body) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(2);
  auto* head = new QHBoxLayout;
  *label = new QLabel(caption, panel);
  (*label)->setCursor(Qt::SizeAllCursor);
  (*label)->setStyleSheet("font-weight: bold");
  head->addWidget(*label, 1);
  auto* close = new QToolButton(panel);
  close->setText("x");
  close->setAutoRaise(true);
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
  AssemblySplitter->setChildrenCollapsible(false);
  CtgMap = new TContigMap(AssemblySplitter);
  CtgMap->SetGridCols(500);
  Grid = new TContigGrid(AssemblySplitter);
  Grid->setMinimumHeight(20);
  ChromatogramSup = new TChromaSupport(AssemblySplitter);
  Grid->ChromaSupport = ChromatogramSup;
  AssemblySplitter->addWidget(CtgMap);
  AssemblySplitter->addWidget(Grid);
  AssemblySplitter->addWidget(ChromatogramSup);
  AssemblySplitter->setStretchFactor(2, 1);
  layout->addWidget(AssemblySplitter, 1);
  BuildButtonStrip(tabAssembly);
  layout->addWidget(SmallPanel);
  BuildFloatingPanels(tabAssembly);
}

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
  btnPrevError = Button("Prev", pnlMism, pnlMism->layout());
  btnNextError = Button("Next", pnlMism, pnlMism->layout());
  pnlProject = StripPanel("pnlProject", SmallPanel, top);
  btnSaveProject = Button("Save project", pnlProject, pnlProject->layout());
  btnFinish = Button("Finish", pnlProject, pnlProject->layout());
  pnlTrust = StripPanel("pnlTrust", SmallPanel, top);
  pnlTrust->layout()->addWidget(new QLabel("Manual sequence cleaning", pnlTrust));
  btnTrustOn = Button("Mark as &trusted", pnlTrust, pnlTrust->layout());
  btnTrustOff = Button("Mark as &untrusted", pnlTrust, pnlTrust->layout());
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
  btnPrevMut = Button("Previous SNP", pnlMutations, pnlMutations->layout());
  btnNextMut = Button("Next SNP", pnlMutations, pnlMutations->layout());
  pnlContig = StripPanel("pnlContig", SmallPanel, top);
  btnViewContig = Button("&View contig", pnlContig, pnlContig->layout());
  btnSaveContig = Button("&Save contig", pnlContig, pnlContig->layout());
  btnHelp = Button("?", SmallPanel, top);
  btnHelp->setObjectName("btnHelp");
  btnHelp->setToolTip("Help");
  btnHelp->setFixedWidth(btnHelp->sizeHint().height());
  top->addStretch(1);

  auto box = [this, bottom](const char* caption, bool checked) {
    auto* check = new foundation::TQuarnCheckBox(caption, SmallPanel);
    check->setChecked(checked);
    bottom->addWidget(check);
    return check;
  };
  chkRainbowBkg = box("&Use rainbow colors", false);
  chkExtendedSel = box("Extended selection", false);
  chkHilightMism = box("Hi&ghlight mismatches", true);
  chkHighlightLowQv = box("Highlight lo&w quality bases", true);

  pnlLast = StripPanel("pnlLast", SmallPanel, bottom);
  btnShowMap = new QToolButton(pnlLast);
  btnShowMap->setText("Contig\nmap");
  btnShowMap->setCheckable(true);
  btnShowMap->setChecked(true);
  pnlLast->layout()->addWidget(btnShowMap);
  btnViewLog = Button("View log", pnlLast, pnlLast->layout());
  btnLocateSample = Button("Locate sample", pnlLast, pnlLast->layout());

  pnlInfoLine = StripPanel("pnlInfoLine", SmallPanel, bottom);
  pnlInfoLine->layout()->addWidget(new QLabel("Info line position:", pnlInfoLine));
  trkInfoLine = new QSlider(Qt::Horizontal, pnlInfoLine);
  trkInfoLine->setRange(0, 93);
  trkInfoLine->setValue(25);
  trkInfoLine->setFixedWidth(100);
  pnlInfoLine->layout()->addWidget(trkInfoLine);
  cmbInfoLine = new QComboBox(pnlInfoLine);
  cmbInfoLine->addItems({"QVs", "Bases", "Base number"});
  cmbInfoLine->setCurrentIndex(0);
  pnlInfoLine->layout()->addWidget(cmbInfoLine);
  bottom->addStretch(1);

  // Any mouse move over the strip hides the grid's hint window.
  for (QWidget* child : SmallPanel->findChildren<QWidget*>()) {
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
  connect(edtSearchBox, &QLineEdit::textEdited, this, [this] { lblSearch->setText("SEARCH"); });
  edtSearchBox->setMouseTracking(true);
  edtSearchBox->installEventFilter(this);
  pnlSearch->adjustSize();
  pnlSearch->move(60, 90);

  for (QLabel* caption : {offsetCaption, lblSearch})
    caption->installEventFilter(this);
}

void TFrmGrid::ShowFloatingPanel(QFrame* Panel) {
  Panel->adjustSize();
  const QRect room = tabAssembly->rect();
  const int x = std::clamp(Panel->x(), 0, std::max(0, room.width() - Panel->width()));
  const int y = std::clamp(Panel->y(), 0, std::max(0, room.height() - Panel->height()));
  Panel->move(x, y);
  Panel->show();
  Panel->raise();
}

// The strip's buttons run the window's actions of the same caption (once those exist) and
// follow their enabled state; the rest have handlers of their own.
void TFrmGrid::BindStripButtons() {
  auto actionNamed = [this](const QString& caption) -> QAction* {
    for (QAction* action : findChildren<QAction*>())
      if (action->text() == caption) return action;
    return nullptr;
  };
  auto bind = [this, &actionNamed](QPushButton* button, const QString& caption) {
    QAction* action = actionNamed(caption);
    if (!action) return;
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
  };
  bind(btnSaveProject, "&Save project");
  bind(btnTrustOn, "Mark as &trusted");
  bind(btnTrustOff, "Mark as &untrusted");
  bind(btnViewContig, "&View contig");
  bind(btnSaveContig, "&Save contig");
  bind(btnLocateSample, "Locate sample");

  // "Prev" and "Next" react on the press, like the keys they stand for.
  connect(btnNextError, &QPushButton::pressed, this, [this] {
    const bool review = !(QApplication::keyboardModifiers() & Qt::ControlModifier);
    if (Grid->NextError(review) <= 0) {
      btnFinish->setEnabled(true);
      PlayEventSound(3);
    }
    UpdateCaption();
  });
  connect(btnPrevError, &QPushButton::pressed, this, [this] {
    if (Grid->PrevError() <= 0) PlayEventSound(3);
    UpdateCaption();
  });
  connect(btnFinish, &QPushButton::clicked, this, [this] { Finish(); });
  connect(btnNextMut, &QPushButton::clicked, this, [this] { Grid->FindNextMut(); });
  connect(btnPrevMut, &QPushButton::clicked, this, [this] {
    if (Grid->FindPrevMut() <= 0) PlayEventSound(3);
  });
  connect(btnShowMap, &QToolButton::toggled, this, [this](bool down) {
    CtgMap->setVisible(down && AsmJob->ViewerType == assembly::viContigAsm);
    SyncContigMap();
  });
  connect(trkInfoLine, &QSlider::valueChanged, this, [this](int position) {
    ChromatogramSup->SetInfoLinePos(position);
    SetStatusText(QString("Info line position: %1%").arg(position));
  });
  connect(cmbInfoLine, &QComboBox::currentIndexChanged, this, [this](int index) {
    static const TInfoLnType kTypes[] = {ltQVs, ltBase, ltBasePos};
    if (index >= 0 && index < 3) ChromatogramSup->SetInfoLineType(kTypes[index]);
  });
  connect(spnHighlightSample, &QSpinBox::valueChanged, this,
          [] { foundation::ShowError("HighlightSmplChange Not implemented"); });
  connect(spnHighlightBase, &QSpinBox::valueChanged, this,
          [] { foundation::ShowError("HighlightBaseChange not implemented"); });

  // The view switches: each changes the grid only when its state differs, then recolours.
  auto viewSwitch = [this](foundation::TQuarnCheckBox* box, bool (TContigGrid::*get)() const,
                           void (TContigGrid::*set)(bool)) {
    connect(box, &QCheckBox::toggled, this, [this, get, set](bool on) {
      if ((Grid->*get)() == on) return;
      (Grid->*set)(on);
      Grid->RecomputeColorAllCubes();
      Grid->InvalidateGrid();
    });
  };
  viewSwitch(chkHilightMism, &TContigGrid::HilightMismat, &TContigGrid::SetHilightMismat);
  viewSwitch(chkHighlightLowQv, &TContigGrid::HighlightLowQV, &TContigGrid::SetHighlightLowQV);
  viewSwitch(chkRainbowBkg, &TContigGrid::RainbowBkg, &TContigGrid::SetRainbowBkg);
  connect(chkRainbowBkg, &QCheckBox::toggled, this, [this](bool on) { RainbowChanged(on); });
  connect(chkExtendedSel, &QCheckBox::toggled, this, [this](bool on) { Grid->SetExtendedSel(on); });
}

void TFrmGrid::Finish() {
  AsmJob->SaveContig();
  if (!SaveProject()) return; // the job has logged why; the window stays with its edits
  NewTutorialMessage(
      "You just saved the contig and closed the current window. Now you can start another contig.");
  StatusAndLog("Contig and project saved to disk.");
  close();
}

void TFrmGrid::RainbowChanged(bool Value) {
  chkHighlightLowQv->setEnabled(!Value);
  chkHilightMism->setEnabled(!Value && AsmJob->ViewerType == assembly::viContigAsm);
}

void TFrmGrid::SetHilightIUPACs(bool Value) {
  FHilightIUPACs = Value;
  if (Grid->HilightIUPACs() != Value) {
    Grid->SetHilightIUPACs(Value);
    Grid->RecomputeColorAllCubes();
    Grid->InvalidateGrid();
  }
  ChromatogramSup->HilightIUPACs(Value);
}

void TFrmGrid::SetShowOrigBases(bool Value) {
  FShowOrigBases = Value;
  Grid->SetShowOrigBases(Value);
  ChromatogramSup->ShowOrigBases(Value);
}

// The grid and the chromatogram host take the switches' states as the window starts.
void TFrmGrid::PushViewSwitches() {
  ChromatogramSup->SetInfoLineType(ltQVs);
  Grid->SetExtendedSel(chkExtendedSel->isChecked());
  Grid->SetHilightMismat(chkHilightMism->isChecked());
  Grid->SetHighlightLowQV(chkHighlightLowQv->isChecked());
  Grid->SetHilightIUPACs(FHilightIUPACs);
  ChromatogramSup->HilightIUPACs(FHilightIUPACs);
  SetShowOrigBases(FShowOrigBases);
  Grid->SetRainbowBkg(chkRainbowBkg->isChecked());
  RainbowChanged(chkRainbowBkg->isChecked());
}

bool& TFrmGrid::FDraggingPanel() {
  static bool dragging = false;
  return dragging;
}

bool TFrmGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Grid && Watched == Grid->viewport()) || (Log && Watched == Log->viewport())) {
    ViewMouseEvent(Watched, Event->type());
    return QWidget::eventFilter(Watched, Event);
  }
  auto* label = qobject_cast<QLabel*>(Watched);
  auto* panel = label ? qobject_cast<QFrame*>(label->parentWidget()) : nullptr;
  const bool caption = panel && (panel == pnlOffset || panel == pnlSearch);
  switch (Event->type()) {
  case QEvent::MouseButtonPress:
    if (caption) {
      FDraggingPanel() = true;
      FDragFrom = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
      label->grabMouse();
      return true;
    }
    break;
  case QEvent::MouseMove:
    if (caption && FDraggingPanel()) {
      const QPoint now = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
      panel->move(panel->pos() + (now - FDragFrom));
      FDragFrom = now;
      return true;
    }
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
