// The assembly window's answers to its views: grid, chromatogram host, contig map and log keep
// each other in step through the window.
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccCore.h"
#include "foundation/ui/clRichLog.h"
#include "platform/Assert.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace dnawelto {

using assembly::viContigAsm;

// Compares the whole caption, with case and ampersand, and returns the first match among the
// window's actions, nested ones included. "Mark as trusted" would not find "Mark as &trusted".
// Callers must accept null.
QAction* TFrmGrid::ActionByCaption(const QString& Caption) const {
  for (QAction* action : findChildren<QAction*>())
    if (action->text() == Caption) return action;
  return nullptr;
}

bool& TFrmGrid::FFirstGridClickSeen() {
  // One flag serves all assembly windows of the running program, so the hint given by GridClick
  // comes once per run and not once per window. It is returned by reference so that the caller can
  // set it.
  static bool seen = false;
  return seen;
}

void TFrmGrid::BindViewEvents() {
  Grid->OnActivLineChng = [this](TContigGrid*, int CurRow, sequence::TCubeStream* Cube) {
    GridActivLineChng(CurRow, Cube);
  };
  Grid->OnSizeChanged = [this](int OldColCount, int OldRowCount) {
    GridSizeChanged(OldColCount, OldRowCount);
  };
  Grid->OnTopLeftChanged = [this](foundation::TBaseStrGrid&) { SyncContigMap(); };
  // Bases are edited through the in-cell base editor only, never through the grid's own.
  Grid->OnSelectCell = [this](foundation::TBaseStrGrid&, int, int, bool&) {
    Grid->SetOptions(Grid->Options() & ~foundation::goEditing);
  };
  Grid->OnBaseEdited = [this](int, int, char16_t, char16_t) {
    FModified = true;
    // The number equals kSoundDone in FrmGridActions.h.
    PlayEventSound(3);
    UpdateCaption();
  };
  Grid->OnTrustChanged = [this](TContigGrid*, bool CanSetTrust, bool CanSetUntrust) {
    const bool selection = Grid->ExistSelection();
    // Pairs a caption from CreateViewerActions with the state it should get. A caption that is not
    // found is skipped.
    struct Rule {
      const char* caption;
      bool enabled;
    };
    for (const Rule& rule :
         {Rule{"Mark as &trusted", CanSetTrust}, Rule{"Mark as &untrusted", CanSetUntrust},
          Rule{"Copy se&lected bases", selection}, Rule{"Copy &selected (no gaps)", selection}})
      if (QAction* action = ActionByCaption(rule.caption)) action->setEnabled(rule.enabled);
    // The buttons are separate widgets and do not follow the actions, so they are set here as
    // well.
    btnTrustOn->setEnabled(CanSetTrust);
    btnTrustOff->setEnabled(CanSetUntrust);
  };
  Grid->OnTutorialMsg = [](TContigGrid*, const std::string& Message) {
    NewTutorialMessage(QString::fromStdString(Message));
  };
  Grid->OnCopyEvent = [this](TContigGrid*) {
    // Running the action instead of the grid method respects its state: while no selection has
    // enabled it, the copy is ignored.
    if (QAction* copy = ActionByCaption("Copy se&lected bases")) copy->trigger();
  };
  // Mouse events of a scroll area arrive at its viewport, so a filter on the grid itself would
  // miss them.
  Grid->viewport()->installEventFilter(this);

  CtgMap->OnUserDrag = [this](QObject*, int ColStart) { Grid->SetLeftCol(ColStart); };
  ChromatogramSup->OnActChromChng = [this](QObject*) {
    // No chromatogram may be active, and then the grid keeps its sample. The cast is unchecked and
    // relies on each display holding a TCubeStream.
    if (TChromaDisplay* active = ChromatogramSup->ActiveChroma())
      Grid->SetActiveCub(static_cast<sequence::TCubeStream*>(active->Cube()));
  };
  ChromatogramSup->OnSelectBase = [this](QObject*, int& BasePos) {
    ChromatogramSupSelectBase(BasePos);
  };
  Log->viewport()->installEventFilter(this);
  // Without a settings window there is nothing to listen to. With this window as context, the
  // connection ends when it is destroyed.
  if (TFrmSettings* settings = Settings())
    connect(settings, &TFrmSettings::SettingsApplied, this, [this] { ApplySettingsOnGrid(); });
}

void TFrmGrid::GridActivLineChng(int, sequence::TCubeStream* Cube) {
  DecideMenusVisibility(Cube);
  // The map is moved only where it can be seen, in a contig assembly with the map visible.
  if (AsmJob->ViewerType == viContigAsm && CtgMap->isVisible()) {
    CtgMap->SetActive(Cube);
    CtgMap->ScrollTo(Cube);
  }
}

void TFrmGrid::GridSizeChanged(int OldColCount, int OldRowCount) {
  if (Grid->RowCount() != OldRowCount) AdjustFormWidth();
  if (Grid->ColCount() != OldColCount && CtgMap) {
    // The map gets one column less than the grid, so 501 grid columns give 500. The arrows are
    // rebuilt after that, and the scroll position is matched last.
    CtgMap->SetGridCols(Grid->ColCount() - 1);
    CtgMap->RegenerateArrows();
    SyncContigMap();
  }
}

void TFrmGrid::ChromatogramSupSelectBase(int& BasePos) {
  auto* sample = Grid->GetActiveCub();
  if (!sample) return;
  // Turns a position in the sample into a grid column: offset 12 and base 5 give column 17. With
  // offset -3, base 3 would give 0, which the assertion rejects because columns count from 1 here.
  const int column = sample->AsmOffset() + BasePos;
  platform::Assert(column >= 1, std::to_string(column));
  Grid->CursorPosNoUpdate(column);
}

void TFrmGrid::HideGridHint() {
  if (Grid->HintLabel()) Grid->HintLabel()->hide();
}

void TFrmGrid::ViewMouseEvent(QObject* Watched, int Type) {
  if (Watched == Grid->viewport()) {
    // A press may bring the first-click hint; the caption waits for the release, when a click or
    // drag is over.
    if (Type == QEvent::MouseButtonPress) GridClick();
    if (Type == QEvent::MouseButtonRelease) UpdateCaption();
  } else if (Type == QEvent::MouseButtonPress && FLogClickBound) {
    LogClick();
  }
}

void TFrmGrid::GridClick() {
  if (FFirstGridClickSeen()) return;
  FFirstGridClickSeen() = true;
  AddTutorialMessage("To edit a base, just double click it.");
}

void TFrmGrid::LogClick() {
  const TFrmSettings* settings = Settings();
  // Without settings, or with the box unchecked, a click in the log leaves the current tab as it
  // is.
  if (settings && settings->chkCloseLog->isChecked()) PageControl->setCurrentWidget(tabAssembly);
}

} // namespace dnawelto
