#pragma once
// The graph side of the "Clipping && filtering" tab: a scroll box of fold panels, top to bottom
// the file details, the six chart panels and the overrepresented-sequence table, each panel
// foldable and each chart switched on by its check box. A panel's "Expand" moves its charts
// into a tab of their own.
#include "apps/quillon/NGCubeProc.h"
#include "apps/quillon/widgets/FastQChart.h"
#include "foundation/ui/cvStringGridUi.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace foundation {
class TFoldPanel;
}
namespace legacy {
class TQuarnScrollBox;
}

namespace quillon {

class TGraphPanels : public QWidget {
  Q_OBJECT
public:
  static constexpr int kFolds = 8; // fldGraph0 .. fldGraph7 (8 and 9 are never shown)

  explicit TGraphPanels(QWidget* Parent);

  legacy::TQuarnScrollBox* ScrollBox;
  std::array<foundation::TFoldPanel*, kFolds> fldGraph{};
  QLabel* lblFileDetails;
  QPlainTextEdit *mmoDetails, *mmoDetails2;
  std::array<QWidget*, 7> pnlGraph{}; // pnlGraph1 .. pnlGraph6 (index 0 unused)
  std::array<QPushButton*, 7> btnExpand{};
  QCheckBox *chkGraph1, *chkGraph2, *chkGraph3, *chkGrPerBsCont, *chkPerSeqGC, *chkGraph6;
  // Saved and loaded only: their panels are never shown.
  QCheckBox *chkGraph7, *chkGraph8;
  TFastQChart *Chart1, *Chart2, *crtPerBaseQ1, *crtPerBaseQ2, *crtPerBsCont, *crtPerBsContB,
      *crtPerSeqGC, *crt6SeqDupe;
  foundation::TEnhStrGrid* grdOver;

  // The tab control that "Expand" adds tabs to.
  QTabWidget* ExpandTarget = nullptr;
  // Double-click on the "File details" label: the details' text for the clipboard.
  std::function<void(const QString&)> OnDetailsCopied;

  // Height of an expanded fold panel (at least 20 pixels).
  int FoldHeight(int Index) const { return FHeights[Index]; }
  void SetFoldHeight(int Index, int Height);

  // Gives the grid its headers and column rules.
  void SetupOverrepGrid();
  // Axes and curves of the eight charts, at every opening; LongReads: the GC curves are joined
  // by lines (the first read has 100 bases or more).
  void SetupCharts(bool LongReads);
  // Removes the charts' curves and empties the table.
  void ClearGraphs();
  // The five curves A, C, G, T, N of the chart: each base's share of the position's bases.
  static void DrawPerBaseContent(TFastQChart& Chart, const TPerBaseMx& Counts);
  // Draws the charts that are switched on from the engine's arrays (the engine is not running).
  void DrawGraphs(const TCubeProces& Engine);
  // The engine's overrepresented sequences into the grid, sorted by column 1.
  void FillOverrepGrid(const TCubeProces& Engine);
  // Sequence and percentage after processing of each data row.
  std::vector<std::pair<std::string, std::string>> OverrepRows() const;
  bool HasOverrepRows() const;
  // Moves graph Index's panel into a new tab of ExpandTarget.
  void ExpandGraphToTab(int Index);
  void ExpandAll();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* BuildChartPanel(int Index, const char* Name, QCheckBox* Check, QWidget* Chart,
                           QWidget* Chart2);
  std::vector<TFastQChart*> Charts() const;
  std::array<int, kFolds> FHeights{};
};

} // namespace quillon
