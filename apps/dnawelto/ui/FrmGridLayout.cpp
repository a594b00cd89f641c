// Where the assembly window sits and how its views share the height: placement at creation,
// the saved position, gluing to the main window's width, the panel heights, and the settings
// the window takes from the settings window.
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/csWindowMetrics.h"
#include "foundation/ui/cvIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace dnawelto {

using assembly::viContigAsm;

namespace {
constexpr int kTopAtCreation = 150;
// Defaults of the settings window, for windows made without one.
constexpr int kDefChromaHeight = 140;
constexpr int kHeaderLength = 110;
} // namespace

TFrmSettings* TFrmGrid::Settings() {
  const auto& hooks = MainWindowHooks();
  return hooks.Settings ? hooks.Settings() : nullptr;
}

// The window the user moves: the MDI frame around this widget, or the widget itself.
QWidget* TFrmGrid::FormWindow() const {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) return frame;
  return const_cast<TFrmGrid*>(this);
}

void TFrmGrid::ShowAsChild() {
  ShowAsMdiChild(this);
  PlaceOnCreation();
  AdjustFormWidth();
}

void TFrmGrid::PlaceOnCreation() {
  QWidget* form = FormWindow();
  // The position is kept in the program's INI file: none without a program object.
  if (foundation::CurrentAppData()) foundation::LoadFormFromIni(form, true);
  form->move(form->x(), kTopAtCreation);
  form->resize(form->width(), std::max(AvailableHeight(), 200));
  const TFrmSettings* settings = Settings();
  if (settings && settings->chkAutoAlign->isChecked()) {
    const int quarter = MainClientHeight() / 4;
    int top = form->y();
    if (top > quarter * 3) top -= quarter;
    form->move(0, std::max(top, kTopAtCreation));
  }
}

void TFrmGrid::SavePosition() {
  if (foundation::CurrentAppData()) foundation::SaveFormToIni(FormWindow(), true);
}

// The height the main window gives its MDI children: its client area without menu, tool and
// status bars and the horizontal scroll bar; the screen without a main window.
int TFrmGrid::MainClientHeight() const {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (QMdiArea* area = frame->mdiArea()) return area->viewport()->height();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() : 768;
}

int TFrmGrid::AvailableHeight() const {
  const QWidget* form = FormWindow();
  return MainClientHeight() - form->y() - foundation::GetCaptionHeight(form);
}

int TFrmGrid::MaxPanelHeight() const {
  const bool chromas = ChromatogramSup->isVisibleTo(tabAssembly) && ChromatogramSup->Count() > 0;
  const double share = AsmJob->ViewerType == viContigAsm && chromas ? 0.33 : 0.5;
  return static_cast<int>(std::nearbyint(AvailableHeight() * share)); // halves to even
}

void TFrmGrid::AdjustFormWidth() {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = frame ? frame->mdiArea() : nullptr;
  if (!area || frame->isMaximized()) return;
  const TFrmSettings* settings = Settings();
  if (settings && !settings->chkLinkGrid2Main->isChecked()) return;
  // The viewport already leaves out a shown vertical scroll bar.
  frame->setGeometry(2, frame->y(), area->viewport()->width() - 4, frame->height());
}

// Map and grid take what they need up to a share of the height; the chromatograms the rest.
void TFrmGrid::SizeViews() {
  const bool chromas = ChromatogramSup->Count() > 0;
  ChromatogramSup->setVisible(chromas);
  const int maxPanel = MaxPanelHeight();
  int mapHeight = 0;
  if (AsmJob->ViewerType == viContigAsm && CtgMap->isVisibleTo(tabAssembly)) {
    mapHeight = std::min(maxPanel, CtgMap->WantedHeight());
    CtgMap->setMaximumHeight(CtgMap->WantedHeight() + 1);
  }
  const int gridWanted = Grid->WantedHeight();
  const int handles = AssemblySplitter->handleWidth() * (mapHeight > 0 ? 2 : 1);
  const int rest = AssemblySplitter->height() - mapHeight - handles;
  if (chromas) {
    const int gridHeight = std::min(maxPanel, gridWanted);
    Grid->setMaximumHeight(gridWanted + 5);
    AssemblySplitter->setSizes(
        {mapHeight, gridHeight, std::max(rest - gridHeight, ChromatogramSup->WantedHeight() + 2)});
  } else { // the grid fills the tab
    Grid->setMaximumHeight(QWIDGETSIZE_MAX);
    AssemblySplitter->setSizes({mapHeight, std::max(rest, 20), 0});
  }

  // An MDI window grows or shrinks to show everything, within the height the main window
  // leaves; a window of its own keeps the size it was given.
  QWidget* form = FormWindow();
  if (!chromas || form == this || !form->isVisible()) return;
  form->resize(form->width(),
               std::min(AvailableHeight(), WantedHeight() + form->height() - height()));
}

// The height that shows the strip, map, grid and every chromatogram.
int TFrmGrid::WantedHeight() const {
  const int spare = height() - AssemblySplitter->height();
  const int map = CtgMap->isVisibleTo(tabAssembly) ? CtgMap->height() : 0;
  const int views = map + Grid->WantedHeight() + AssemblySplitter->handleWidth() * 2;
  return spare + views + (ChromatogramSup->Count() > 0 ? ChromatogramSup->WantedHeight() + 2 : 0);
}

void TFrmGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!PageControl->isTabVisible(PageControl->indexOf(tabAssembly))) return;
  SizeViews();
  // Once the views have their sizes, the cursor's row and column come into sight.
  QTimer::singleShot(0, this, [this] { RevealCursor(); });
}

void TFrmGrid::RevealCursor() {
  const int row = Grid->Row();
  if (row < Grid->FixedRows() || row >= Grid->RowCount()) return;
  const int visible = std::max(1, Grid->VisibleRowCount());
  if (row < Grid->TopRow() || row >= Grid->TopRow() + visible)
    Grid->SetTopRow(std::max(Grid->FixedRows(), row - visible + 1));
  Grid->CenterGridOnCursor();
  SyncContigMap();
}

void TFrmGrid::ApplySettingsOnGrid() {
  const TFrmSettings* settings = Settings();
  if (!settings) {
    Grid->SetFirstCellSize(kHeaderLength);
    ChromatogramSup->SetDefViewerHeight(kDefChromaHeight);
    return;
  }
  settings->ApplySettingsOnGrid(*this);
  ChromatogramSup->SetDefViewerHeight(settings->DefChromaHeight());
  Grid->ColorErrorB = settings->GridColor("clrErrorBkg");
}

void TFrmGrid::ApplySettingsOnChroma(TChromaDisplay& Chroma) {
  if (const TFrmSettings* settings = Settings()) settings->ApplySettingsOnChroma(Chroma);
}

void TFrmGrid::ShowTabAfterRun() {
  const TFrmSettings* settings = Settings();
  if (settings && settings->radSwitchToLog->isChecked()) {
    PageControl->setCurrentWidget(tabLog);
  } else if (settings && settings->radSwitchToMut->isChecked()) {
    if (PageControl->isTabVisible(PageControl->indexOf(tabLogMut)))
      PageControl->setCurrentWidget(tabLogMut);
  } else if (AsmJob->ContigIsSaveable()) {
    PageControl->setCurrentWidget(tabAssembly);
  }
}

} // namespace dnawelto
