/*
 * Builds and feeds a scrolling column of folds: file details on top, then six chart folds that
 * compare the reads before and after processing, then a table of overrepresented sequences. The
 * constructor creates the widgets once; SetupCharts then gives the charts their curves and axes,
 * and DrawGraphs and FillOverrepGrid copy the engine's results into them. DrawGraphs addresses
 * curves by number, so SetupCharts has to run first; a chart with too few curves is skipped. The
 * table's rows are kept in the grid alone, and HasOverrepRows and OverrepRows read them back from
 * there. Expanding a chart moves its live panel into a tab of ExpandTarget, so later draws through
 * the same pointers appear in that tab.
 */
#include "apps/quillon/workbench/GraphPanels.h"

#include "apps/quillon/workbench/WorkbenchControls.h"
#include "foundation-legacy/Round51.h"
#include "foundation-legacy/ui/QuarnControls.h"

#include <QFrame>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

namespace quillon {
namespace {

// These three tables run in parallel, indexed by fold number: 0 is the details, 1 to 6 the charts,
// 7 the overrepresented table. Reordering one means reordering the others, and the tests on Index
// in BuildChartPanel with them.
constexpr const char* kFoldNames[] = {"fldGraph0", "fldGraph1", "fldGraph2", "fldGraph3",
                                      "fldGraph4", "fldGraph5", "fldGraph6", "fldGraph7"};
constexpr const char* kFoldCaptions[] = {"File details",
                                         "Per sequence quality scores",
                                         "Sequence length distribution",
                                         "Per Base Sequence Quality",
                                         "Per Base GC Content",
                                         "Per sequence GC content",
                                         "Sequence duplication",
                                         "Overrepresented sequences"};
constexpr int kDefaultHeights[] = {120, 200, 200, 320, 320, 200, 200, 200};

// The low minimum height together with the expanding policy lets the fold's height decide the
// chart's size, and lets two stacked charts share one fold.
TFastQChart* NewChartArea(QWidget* Parent, const char* Name) {
  auto* chart = Named(new TFastQChart(Parent), Name);
  chart->setMinimumHeight(60);
  chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return chart;
}

// Axis titles, tick steps and the label band of one chart.
void SetAxes(TFastQChart& Chart, const char* XTitle, int XTick, int YTick, int XOffset,
             bool Legend) {
  Chart.XAxis.Name = XTitle;
  Chart.XAxis.TickEvery = XTick;
  Chart.XAxis.Offset = XOffset;
  Chart.XAxis.ShowTickValues = true;
  // Labels are dropped and tick values switched on at each call, so a chart that wants its own
  // labels must set them after SetAxes, as the duplication chart does.
  Chart.XAxis.Labels.clear();
  Chart.YAxis.TickEvery = YTick;
  Chart.YAxis.ShowTickValues = true;
  Chart.YAxis.PixSize = 52;
  Chart.SetDrawLegend(Legend);
}

// Widens the engine's integer series to the chart's point type, element by element; an empty
// series gives empty points.
TDataPoints Points(const std::vector<int>& Values) {
  return TDataPoints(Values.begin(), Values.end());
}

QLabel* Legend(QWidget* Parent, const QString& Text, const char* Colour) {
  auto* label = new QLabel(Text, Parent);
  label->setStyleSheet(QString("color: %1;").arg(Colour));
  return label;
}

} // namespace

// Creates all folds first, then fills them. The order matters: NewFold hands back each fold's
// layout, and the details, the charts and the grid are added to those layouts afterwards.
TGraphPanels::TGraphPanels(QWidget* Parent) : QWidget(Parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ScrollBox = Named(new legacy::TQuarnScrollBox(this), "ScrollBox");
  ScrollBox->setWidgetResizable(true);
  outer->addWidget(ScrollBox);
  auto* content = new QWidget(ScrollBox);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(4);

  std::array<QVBoxLayout*, kFolds> layouts{};
  for (int i = 0; i < kFolds; ++i) {
    fldGraph[i] = NewFold(content, kFoldNames[i], kFoldCaptions[i], layouts[i]);
    column->addWidget(fldGraph[i]);
    // SetFoldHeight works on fldGraph[i], so the fold must already exist here.
    SetFoldHeight(i, kDefaultHeights[i]);
  }
  column->addStretch(1);
  ScrollBox->setWidget(content);

  // File details
  QWidget* details = fldGraph[0]->GetClientWindow();
  lblFileDetails = Named(new QLabel("File details", details), "lblFileDetails");
  lblFileDetails->setToolTip("Double click to copy the details");
  // A QLabel has no double-click signal, so the copy command goes through eventFilter.
  lblFileDetails->installEventFilter(this);
  auto* split = Named(new QSplitter(Qt::Horizontal, details), "spltDetails");
  mmoDetails = Named(new QPlainTextEdit(split), "mmoDetails");
  mmoDetails2 = Named(new QPlainTextEdit(split), "mmoDetails2");
  for (QPlainTextEdit* memo : {mmoDetails, mmoDetails2})
    memo->setReadOnly(true);
  mmoDetails2->hide();
  layouts[0]->addWidget(lblFileDetails);
  layouts[0]->addWidget(split, 1);

  auto graphCheck = [](QWidget* Parent, const char* Name, const char* Caption) {
    return NewCheck(Parent, Name, Caption, true);
  };
  // One row for each chart fold. The fields point at the class's own members, so the loop below
  // can create the widgets and store them in one go.
  struct RGraph {
    QCheckBox** Check;
    const char* CheckName;
    const char* Caption;
    TFastQChart** Chart;
    const char* ChartName;
    TFastQChart** Chart2; // the "after" chart under the "before" one
    const char* Chart2Name;
  };
  const RGraph graphs[] = {
      {&chkGraph1, "chkGraph1", "Per sequence quality scores (Y= Number of reads)", &Chart1,
       "Chart1", nullptr, nullptr},
      {&chkGraph2, "chkGraph2", "Sequence length distribution (Y= No of reads)", &Chart2, "Chart2",
       nullptr, nullptr},
      {&chkGraph3, "chkGraph3", "Per Base Sequence Quality (Y= Quality)", &crtPerBaseQ1,
       "crtPerBaseQ1", &crtPerBaseQ2, "crtPerBaseQ2"},
      {&chkGrPerBsCont, "chkGrPerBsCont", "Per base sequence content (Y= Percent)", &crtPerBsCont,
       "crtPerBsCont", &crtPerBsContB, "crtPerBsContB"},
      {&chkPerSeqGC, "chkPerSeqGC", "Per sequence GC content (Y= No of sequences)", &crtPerSeqGC,
       "crtPerSeqGC", nullptr, nullptr},
      {&chkGraph6, "chkGraph6", "Sequence duplication (Y= No of sequences (in %))", &crt6SeqDupe,
       "crt6SeqDupe", nullptr, nullptr}};
  // Fold i takes row i - 1. For i = 3 the row is chkGraph3 with crtPerBaseQ1 and crtPerBaseQ2,
  // placed in fold 3. The check box and charts are created before BuildChartPanel, which receives
  // the finished widgets.
  for (int i = 1; i <= 6; ++i) {
    const RGraph& g = graphs[i - 1];
    QWidget* client = fldGraph[i]->GetClientWindow();
    *g.Check = graphCheck(client, g.CheckName, g.Caption);
    *g.Chart = NewChartArea(client, g.ChartName);
    if (g.Chart2) *g.Chart2 = NewChartArea(client, g.Chart2Name);
    const QByteArray panel = "pnlGraph" + QByteArray::number(i);
    layouts[i]->addWidget(
        BuildChartPanel(i, panel.constData(), *g.Check, *g.Chart, g.Chart2 ? *g.Chart2 : nullptr));
  }

  grdOver = Named(new foundation::TEnhStrGrid(fldGraph[7]->GetClientWindow()), "grdOver");
  layouts[7]->addWidget(grdOver);
  SetupOverrepGrid();

  // The two panels that never show keep their switches for the settings file.
  chkGraph7 = graphCheck(this, "chkGraph7", "chkGraph7");
  chkGraph8 = graphCheck(this, "chkGraph8", "chkGraph8");
  // No layout holds these two boxes, so without hide() they would appear in the top left corner of
  // the panel.
  chkGraph7->hide();
  chkGraph8->hide();
}

// Wraps a check box, its legends, the Expand button and one or two charts in a single panel, so
// that ExpandGraphToTab can move them together. Index is the fold number; the panel and button are
// stored under it for that later move. Chart2 may be null, which gives a single chart.
QWidget* TGraphPanels::BuildChartPanel(int Index, const char* Name, QCheckBox* Check,
                                       QWidget* Chart, QWidget* Chart2) {
  auto* panel = Named(new QWidget(Chart->parentWidget()), Name);
  pnlGraph[Index] = panel;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  btnExpand[Index] = new QPushButton("Expand", panel);
  btnExpand[Index]->setObjectName(QString("btnExpand%1").arg(Index));
  // Index is captured by value because the click comes long after this call has returned.
  connect(btnExpand[Index], &QPushButton::clicked, this,
          [this, Index] { ExpandGraphToTab(Index); });

  auto* header = new QHBoxLayout;
  header->addWidget(Check);
  header->addStretch(1);
  // The longer legends of the per-base charts get a row of their own.
  auto* legends = new QHBoxLayout;
  legends->addStretch(1);
  // Fold 3 explains its four statistics and fold 4 its five bases; the other folds only tell
  // before from after. A new per-base fold would have to be added both here and to the test that
  // keeps the legends row.
  if (Index == 3) {
    for (auto [text, colour] : {std::pair{"Mean", "#0000ff"},
                                {"Median", "#d00000"},
                                {"Interquartile (25-75%)", "#6b6b00"},
                                {"10th-90th percentile", "#000000"}})
      legends->addWidget(Legend(panel, text, colour));
  } else if (Index == 4) {
    legends->addWidget(Legend(panel, "Up=Before/Down=After processing", "#000000"));
    for (auto [text, colour] : {std::pair{"A", "#008000"},
                                {"C", "#0000ff"},
                                {"G", "#000000"},
                                {"T", "#d00000"},
                                {"N", "#666666"}})
      header->addWidget(Legend(panel, text, colour));
  } else {
    header->addWidget(Legend(panel, "Before processing", "#666666"));
    header->addWidget(Legend(panel, "After processing", "#005f00"));
  }
  header->addWidget(btnExpand[Index]);
  layout->addLayout(header);
  if (Index == 3 || Index == 4)
    layout->addLayout(legends);
  else
    delete legends;
  // The chart was created as a child of the fold's client, so it is moved under the panel to
  // travel with it when expanded.
  Chart->setParent(panel);
  if (Chart2) {
    // Two rows: before over after.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    Chart2->setParent(panel);
    grid->addWidget(Chart, 0, 0);
    grid->addWidget(Chart2, 1, 0);
    layout->addLayout(grid, 1);
  } else {
    layout->addWidget(Chart, 1);
  }
  return panel;
}

// Only the text of mmoDetails is passed on, not that of mmoDetails2. The double click counts as
// handled even when OnDetailsCopied is not set; other events go on to QWidget.
bool TGraphPanels::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lblFileDetails && Event->type() == QEvent::MouseButtonDblClick) {
    if (OnDetailsCopied) OnDetailsCopied(mmoDetails->toPlainText());
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TGraphPanels::SetFoldHeight(int Index, int Height) {
  // Heights below 20 are raised, so a request for 5 is stored as 20 and a fold cannot shrink to
  // nothing.
  FHeights[Index] = std::max(Height, 20);
  fldGraph[Index]->setMinimumHeight(FHeights[Index]);
  // The fixed height is applied to an open fold only; for a closed one the height is just
  // remembered in FHeights and set as the minimum.
  if (fldGraph[Index]->isExpanded()) fldGraph[Index]->setFixedHeight(FHeights[Index]);
}

void TGraphPanels::SetupOverrepGrid() {
  grdOver->SetColCount(5);
  // One header row and one blank row: the grid keeps at least one data row even when it has
  // nothing to show.
  grdOver->SetRowCount(2);
  grdOver->SetFixedRows(1);
  static const char* const kHeaders[] = {"Overrepresented sequence", "Count (Before)",
                                         "Count (After)", "Percentage (Before)",
                                         "Percentage (After)"};
  for (int c = 0; c < 5; ++c)
    grdOver->SetCells(c, 0, kHeaders[c]);
  grdOver->SetColWidths(0, 670);
  grdOver->SetCenterAllColumns(false);
  grdOver->CenteredColumns = {false, true, true, true, true};
  grdOver->SetMouseSort(foundation::msSortClick);
}

// Lists the eight charts, the second ones of the per-base pairs included, so that clearing reaches
// them all. A new chart must be added here too.
std::vector<TFastQChart*> TGraphPanels::Charts() const {
  return {Chart1,       Chart2,        crtPerBaseQ1, crtPerBaseQ2,
          crtPerBsCont, crtPerBsContB, crtPerSeqGC,  crt6SeqDupe};
}

// Clears the charts and creates their curves anew. The order of the CreateCurve calls is a
// contract with DrawGraphs and DrawPerBaseContent, which fill curves by number. In the two-curve
// charts curve 0 is before processing and curve 1 after.
void TGraphPanels::SetupCharts(bool LongReads) {
  for (TFastQChart* chart : Charts())
    chart->Clear();
  const QColor grey(160, 160, 160), green(0, 95, 0);
  for (TFastQChart* chart : {Chart1, Chart2}) {
    chart->CreateCurve("", grey, {plDots, plConnLines});
    chart->CreateCurve("", green, {plDots, plConnLines});
  }
  SetAxes(*Chart1, "Average read quality", 20, 10, 0, false);
  SetAxes(*Chart2, "Read length", 30, 10, 1, false);
  const char* const legends[2][4] = {{"10-90%", "25-75%", "mean", "median_qual"},
                                     {"10-90%", "25-75%", "Mean", "Median"}};
  int side = 0;
  for (TFastQChart* chart : {crtPerBaseQ1, crtPerBaseQ2}) {
    // Curve 0 is the 10-90% whisker, 1 the 25-75% bar, 2 the mean and 3 the median; DrawGraphs
    // assigns its series by these numbers.
    chart->CreateCurve(legends[side][0], Qt::black, {plWisker});
    chart->CreateCurve(legends[side][1], QColor(221, 221, 0), {plBar});
    chart->CreateCurve(legends[side][2], QColor(0, 0, 255), {plConnLines});
    chart->CreateCurve(legends[side][3], QColor(255, 0, 0), {plHorizLine});
    SetAxes(*chart, "Base position", 30, 15, 1, false);
    ++side;
  }
  for (TFastQChart* chart : {crtPerBsCont, crtPerBsContB}) {
    // The order A, C, G, T, N must match the counts array in DrawPerBaseContent, or the curves
    // would carry the wrong names and colours.
    for (auto [name, colour] : {std::pair{"A", QColor(0, 128, 0)},
                                {"C", QColor(0, 0, 255)},
                                {"G", QColor(Qt::black)},
                                {"T", QColor(255, 0, 0)},
                                {"N", QColor(128, 128, 128)}})
      chart->CreateCurve(name, colour, {plConnLines});
    SetAxes(*chart, "Base position", 20, 10, 1, true);
  }
  // For long reads the GC points are joined by lines; otherwise they stay single dots.
  const TPlotTypes gc = LongReads ? TPlotTypes{plDots, plConnLines} : TPlotTypes{plDots};
  crtPerSeqGC->CreateCurve("", QColor(128, 128, 128), gc);
  crtPerSeqGC->CreateCurve("", QColor(0, 128, 0), gc);
  SetAxes(*crtPerSeqGC, "GC percent", 30, 20, 0, false);
  crt6SeqDupe->CreateCurve("", QColor(128, 128, 128), {plDots, plConnLines});
  crt6SeqDupe->CreateCurve("", QColor(0, 128, 0), {plDots, plConnLines});
  SetAxes(*crt6SeqDupe, "No of duplicates", 30, 20, 1, false);
  // This has to follow SetAxes, which turns tick values on, sets a tick step of 30 and clears the
  // labels. With a step of 1 the text labels stand in for the numbers.
  crt6SeqDupe->XAxis.ShowTickValues = false;
  crt6SeqDupe->XAxis.TickEvery = 1;
  crt6SeqDupe->XAxis.Labels = {"1",    "2",    "3",    "4",    "5",   "6",   "7",   "8",   "9",
                               "10",   "11",   "12",   "13",   "14",  "15",  "16",  "17",  "18",
                               "19",   "20",   "21",   "22",   "23",  "24",  "25",  ">25", ">100",
                               ">200", ">300", ">400", ">500", ">1K", ">2K", ">3K", ">10K"};
}

// Turns the base counts of each position into percentages of that position's total and draws the
// five curves. With A = 50, C = 60, G = 40, T = 48 and N = 2 the total is 200, and the curves get
// 25, 30, 20, 24 and 1.
void TGraphPanels::DrawPerBaseContent(TFastQChart& Chart, const TPerBaseMx& Counts) {
  if (Chart.CurveCount() < 5) return;
  // Every curve gets one zero per position first, so the series stay equally long and a position
  // without bases, skipped below to avoid a division by zero, plots as 0.
  for (int c = 0; c < 5; ++c)
    Chart.Curve(c).DataPoints.assign(Counts.size(), 0);
  for (size_t i = 0; i < Counts.size(); ++i) {
    const TBasesRec& b = Counts[i];
    const int64_t total = b.A + b.C + b.G + b.T + b.N;
    if (total <= 0) continue;
    const int64_t counts[5] = {b.A, b.C, b.G, b.T, b.N};
    // The cast to double comes before the division, so the fraction reaches round51 instead of
    // being cut off by integer division.
    for (int c = 0; c < 5; ++c)
      Chart.Curve(c).DataPoints[i] = legacy::round51(static_cast<double>(counts[c]) * 100 / total);
  }
  Chart.DrawGraph();
  Chart.repaint();
}

void TGraphPanels::ClearGraphs() {
  for (TFastQChart* chart : Charts())
    chart->Clear();
  // Back to the header and one blank row; the emptied first cell is what makes HasOverrepRows
  // return false.
  grdOver->SetRowCount(2);
  for (int c = 0; c < 5; ++c)
    grdOver->SetCells(c, 1, "");
  grdOver->update();
}

void TGraphPanels::DrawGraphs(const TCubeProces& E) {
  auto draw = [](TFastQChart* Chart) {
    try {
      Chart->DrawGraph();
    } catch (const std::exception&) {
      // A chart that cannot draw its series stays as it was; the others go on.
    }
    // repaint() paints at once rather than waiting for the event loop as update() does.
    Chart->repaint();
  };
  auto pair = [&draw](QCheckBox* Check, TFastQChart* Chart, const TDataPoints& Before,
                      const TDataPoints& After) {
    // An unticked graph or an empty series before processing leaves the chart as it is. An empty
    // series after processing does not stop the draw; curve 1 is then simply empty.
    if (!Check->isChecked() || Before.empty() || Chart->CurveCount() < 2) return;
    Chart->Curve(0).DataPoints = Before;
    Chart->Curve(1).DataPoints = After;
    draw(Chart);
  };
  pair(chkGraph1, Chart1, E.Before.PerSeqQV, E.After.PerSeqQV);
  pair(chkGraph2, Chart2, E.Before.SeqLenDist, E.After.SeqLenDist);
  pair(chkPerSeqGC, crtPerSeqGC, E.Before.PerSeqGCMX, E.After.PerSeqGCMX);
  pair(chkGraph6, crt6SeqDupe, E.MXSeqDupe1, E.MXSeqDupe2);
  if (chkGraph3->isChecked()) {
    const TReadStatistics* sides[] = {&E.Before, &E.After};
    TFastQChart* charts[] = {crtPerBaseQ1, crtPerBaseQ2};
    for (int s = 0; s < 2; ++s) {
      const TReadStatistics& q = *sides[s];
      TFastQChart& chart = *charts[s];
      // Each side is tested on its own through Q10, so the chart before processing is drawn even
      // when the one after has no quantiles yet.
      if (q.Q10.empty() || chart.CurveCount() < 4) continue;
      // The upper ends go first: the chart's Y extent follows the first points of the series.
      chart.Curve(0).DataPoints = Points(q.Q90);
      chart.Curve(0).DataPoints2 = Points(q.Q10);
      chart.Curve(1).DataPoints = Points(q.Q75);
      chart.Curve(1).DataPoints2 = Points(q.Q25);
      chart.Curve(2).DataPoints = Points(q.QAv);
      chart.Curve(3).DataPoints = Points(q.Q50);
      draw(&chart);
    }
  }
  if (chkGrPerBsCont->isChecked()) {
    DrawPerBaseContent(*crtPerBsCont, E.MXPerBsCont1);
    DrawPerBaseContent(*crtPerBsContB, E.MXPerBsCont2);
  }
}

void TGraphPanels::FillOverrepGrid(const TCubeProces& Engine) {
  // The rows are copied because the engine is const here and its own order must stay as it is. The
  // stable sort keeps that order among rows with equal counts.
  std::vector<ROverrepRow> rows = Engine.OverrepRows;
  // Most frequent first (column 1, the count before processing).
  std::stable_sort(rows.begin(), rows.end(), [](const ROverrepRow& a, const ROverrepRow& b) {
    return a.CountBefore > b.CountBefore;
  });
  // No rows give 2 grid rows, one row also gives 2, and five give 6. Blanking row 1 next removes
  // the previous file's entry when there is nothing to fill in.
  grdOver->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (int c = 0; c < 5; ++c)
    grdOver->SetCells(c, 1, "");
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    grdOver->SetCells(0, row, rows[r].Sequence);
    grdOver->SetCells(1, row, std::to_string(rows[r].CountBefore));
    grdOver->SetCells(2, row, std::to_string(rows[r].CountAfter));
    grdOver->SetCells(3, row, rows[r].PercentBefore);
    grdOver->SetCells(4, row, rows[r].PercentAfter);
  }
  grdOver->update();
}

// Since the grid keeps a blank data row when empty, the row count alone proves nothing; the first
// sequence cell decides.
bool TGraphPanels::HasOverrepRows() const {
  return grdOver->RowCount() > 1 && !grdOver->Cells(0, 1).empty();
}

// Pairs each sequence with its percentage after processing (column 4), in the order the grid has
// at the moment. Without data the result is empty rather than one pair of blank strings.
std::vector<std::pair<std::string, std::string>> TGraphPanels::OverrepRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  if (!HasOverrepRows()) return rows;
  for (int r = 1; r < grdOver->RowCount(); ++r)
    rows.emplace_back(grdOver->Cells(0, r), grdOver->Cells(4, r));
  return rows;
}

void TGraphPanels::ExpandGraphToTab(int Index) {
  // The hidden fold doubles as the mark that its chart already has a tab, so a second call does
  // nothing. isHidden() is true only after an explicit hide(), so a fold whose parents are not on
  // screen can still be expanded.
  if (!ExpandTarget || Index < 1 || Index > 6 || fldGraph[Index]->isHidden()) return;
  btnExpand[Index]->hide();
  QWidget* panel = pnlGraph[Index];
  // The tab takes the first 25 characters of the check box text: "Per sequence quality scores (Y=
  // Number of reads)" becomes "Per sequence quality scor". The panel must contain a check box,
  // which BuildChartPanel sees to.
  const QString caption = panel->findChild<QCheckBox*>()->text().left(25);
  auto* tab = new QWidget(ExpandTarget);
  tab->setObjectName(QString("tabGraph%1").arg(Index));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(2, 2, 2, 2);
  fldGraph[Index]->hide();
  panel->setParent(tab);
  layout->addWidget(panel);
  // Changing the parent hides a widget, so the panel has to be shown again.
  panel->show();
  ExpandTarget->addTab(tab, caption);
  ExpandTarget->setCurrentWidget(tab);
}

// Charts that already have a tab are passed over, and the last one newly expanded ends up in
// front.
void TGraphPanels::ExpandAll() {
  for (int i = 1; i <= 6; ++i)
    ExpandGraphToTab(i);
}

} // namespace quillon
