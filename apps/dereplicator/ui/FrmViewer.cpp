/*
 * Builds the viewer window in code and fills it from one cluster file at a time. LoadFile is the
 * centre: it clears the charts, has TClstrParser read the file, copies the parser's report into
 * the grid and draws one chart per setup. The explorer feeds it: drive, folder list and path field
 * pass changes on through their OnChange handlers, and a double-click on a file calls LoadFile.
 * Problems inside a readable file go to a label above the charts, while a file that cannot be read
 * gives an error message.
 */
#include "apps/dereplicator/ui/FrmViewer.h"

#include "apps/dereplicator/ClstrParser.h"
#include "apps/dereplicator/ClusterCharts.h"
#include "apps/dereplicator/ui/ClusterChartView.h"

#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/StrayCR.h"
#include "foundation-legacy/ui/FormArea.h"
#include "foundation-legacy/ui/PathEdit.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/QuarnIniFile.h"
#include "foundation/ui/DiskDrives.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/qt/Contrast.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace dereplicator {
namespace {

// A minimum, not a fixed height: six charts need at least 6 * 210 = 1260 pixels, more than the
// window's initial 760, so they sit in a scroll box.
constexpr int kChartHeight = 210;
constexpr int kExplorerWidth = 240;

// Returns the widget with its own type, so that creating, naming and assigning a member fit in one
// expression.
template <typename W> W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// 0x00BBGGRR as a colour.
QColor ColorOf(uint32_t bgr) {
  // The lowest byte is red, the reverse of the usual RRGGBB: 0x000080FF gives red 255, green 128,
  // blue 0.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// One label of a chart's legend: the curve's colour as background, text that reads on it.
QLabel* LegendLabel(QWidget* parent, const char* text, uint32_t bgr, const char* hint) {
  auto* label = new QLabel(text, parent);
  const QColor back = ColorOf(bgr);
  // Black wins a tie; white is taken only when its contrast with the curve's colour is strictly
  // higher.
  const QColor fore =
      platform::ContrastRatio(Qt::black, back) >= platform::ContrastRatio(Qt::white, back)
          ? Qt::black
          : Qt::white;
  label->setStyleSheet(QString("QLabel { background: %1; color: %2; padding: 1px 4px; }")
                           .arg(back.name(), fore.name()));
  label->setToolTip(hint);
  return label;
}

} // namespace

// Qt::Window keeps this a top-level window even when a parent is given. The widgets made here
// belong to their Qt parents, so the member pointers are plain references that nobody deletes by
// hand.
TfrmViewer::TfrmViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmViewer");
  setWindowTitle("Cluster viewer");
  setMinimumSize(690, 500);
  resize(1000, 760);
  auto* layout = new QHBoxLayout(this);

  pnlExplorer = Named(new QFrame(this), "pnlExplorer");
  pnlExplorer->setFixedWidth(kExplorerWidth);
  auto* explorer = new QVBoxLayout(pnlExplorer);
  explorer->setContentsMargins(0, 0, 0, 0);
  Drive = Named(new foundation::TDiskDriveCombo(pnlExplorer), "Drive");
  edtPath = Named(new legacy::TPathEdit(pnlExplorer), "edtPath");
  edtPath->setToolTip("Type a folder or a cluster file");
  Directory = Named(new foundation::TQuarnDirListBox(pnlExplorer), "Directory");
  FileList = Named(new foundation::TQuarnFileList(pnlExplorer), "FileList");
  FileList->SetMask("*.clstr");
  FileList->SetDelDeletesFile(true);
  FileList->SetDelShowConfirm(true);
  FileList->setToolTip("Double-click a file to show it.\n"
                       "Press the \"Delete\" key to delete the selected file from disk.");
  Directory->SetFileList(FileList);
  // An empty drive name is ignored, so the folder list keeps its current folder.
  Drive->OnChange = [this](QObject*) {
    if (!Drive->Drive().empty()) Directory->SetDirectory(Drive->Drive());
  };
  Directory->OnChange = [this](QObject*) { edtPath->setText(Q(Directory->Directory())); };
  edtPath->OnChange = [this](QObject*) { edtPathChange(); };
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { FileListDblClick(); });
  explorer->addWidget(Drive);
  explorer->addWidget(edtPath);
  explorer->addWidget(Directory, 2);
  explorer->addWidget(FileList, 3);
  // Hidden until ShowExplorer(true); the scroll box then has the whole width.
  pnlExplorer->setVisible(false);
  layout->addWidget(pnlExplorer);

  ScrollBox = Named(new legacy::TQuarnScrollBox(this), "ScrollBox");
  // Lets the content follow the width of the scroll box instead of staying at its own preferred
  // size.
  ScrollBox->setWidgetResizable(true);
  auto* content = new QWidget(ScrollBox);
  content->setObjectName("pnlContent");
  auto* column = new QVBoxLayout(content);
  lblProblems = Named(new QLabel(content), "lblProblems");
  lblProblems->setWordWrap(true);
  lblProblems->setStyleSheet("QLabel { color: #8B0000; }");
  lblProblems->setVisible(false);
  column->addWidget(lblProblems);
  lblInfo = Named(new QLabel("Y axis = Total no of seq", content), "lblInfo");
  column->addWidget(lblInfo);
  crt1 = NewClusterChart(content, "crt1");
  crt1->setMinimumHeight(kChartHeight);
  column->addWidget(crt1);
  lbl1 = Named(new QLabel("Y axis = No of clusters", content), "lbl1");
  column->addWidget(lbl1);
  crt2 = NewClusterChart(content, "crt2");
  crt2->setMinimumHeight(kChartHeight);
  column->addWidget(crt2);
  pnlGraph3 = ChartPanel("pnlGraph3", lblMedSeqLen, "lblMedSeqLen",
                         "Y axis = Sequence length range (per cluster)", crt3, "crt3", true);
  pnl2 = ChartPanel("pnl2", lbl6, "lbl6", "Y axis = Mean sequence length", crt4, "crt4", true);
  pnl5SeqIdent = ChartPanel("pnl5SeqIdent", lbl11, "lbl11", "Y axis = Mean sequence identity (%)",
                            crt5, "crt5", true);
  pnl4 = ChartPanel("pnl4", lbl16, "lbl16", "Y axis = Sequence identity range", crt6, "crt6", true);
  // ChartPanel creates the panels as children of the window; adding them to this layout moves them
  // under the scrolled content. The list's order is their order on screen.
  for (QWidget* panel : {pnlGraph3, pnl2, pnl5SeqIdent, pnl4})
    column->addWidget(panel);

  Grid = Named(new foundation::TEnhStrGrid(content), "Grid");
  Grid->SetCenterAllColumns(true);
  Grid->SetColCount(TClstrParser::kReportColumns);
  // One header row plus one empty row, the least a grid with one fixed row can have before a file
  // is loaded.
  Grid->SetRowCount(2);
  Grid->SetFixedRows(1);
  Grid->SetCells(0, 0, "Cluster size");
  Grid->setMinimumHeight(260);
  column->addWidget(Grid);
  ScrollBox->setWidget(content);
  layout->addWidget(ScrollBox, 1);
}

TfrmViewer::~TfrmViewer() = default;

// Label and Chart are references to the caller's members and are set here, so both are valid only
// after the call. The caller still has to put the returned panel into a layout.
QWidget* TfrmViewer::ChartPanel(const char* PanelName, QLabel*& Label, const char* LabelName,
                                const char* Caption, QWidget*& Chart, const char* ChartName,
                                bool WithLegend) {
  auto* panel = Named(new QWidget(this), PanelName);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  Label = Named(new QLabel(Caption, panel), LabelName);
  top->addWidget(Label);
  top->addStretch(1);
  if (WithLegend) {
    const char* hint = "For every block of clusters of the same size: the mean, the median, the "
                       "interquartile range and the 10th-90th percentile range of one value "
                       "per cluster";
    top->addWidget(LegendLabel(panel, "        Mean        ", kClrMean, hint));
    top->addWidget(LegendLabel(panel, "       Median       ", kClrMedian, hint));
    top->addWidget(LegendLabel(panel, "  Interquartile (25-75%)  ", kClrQuartile, hint));
    top->addWidget(LegendLabel(panel, "  10th-90th percentile  ", kClrPercentile, hint));
  }
  layout->addLayout(top);
  Chart = NewClusterChart(panel, ChartName);
  Chart->setMinimumHeight(kChartHeight);
  layout->addWidget(Chart);
  return panel;
}

// An empty Text hides the label, which is how LoadFile removes the notice of the previous file.
void TfrmViewer::ShowProblems(const std::string& Text, const std::string& Details) {
  lblProblems->setText(Q(Text));
  lblProblems->setToolTip(Q(Details));
  lblProblems->setVisible(!Text.empty());
}

// The old charts and notice go first, so that a file that fails to load never appears beside
// curves of the one before it.
void TfrmViewer::LoadFile(const std::string& FileName) {
  for (QWidget* chart : Charts())
    ClearClusterChart(chart);
  ShowProblems("", "");
  show();
  TClstrParser parser;
  try {
    // The repair has to precede the parser, which reads the same file from disk. It stands inside
    // the try, so an exception from it is reported like a read error.
    if (legacy::RepairStrayCR(FileName)) setWindowTitle("Fixed CR character in input file");
    setWindowTitle(Q("Cluster Viewer - " + fs::path(FileName).stem().string()));
    parser.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    legacy::ShowError(std::string("Cannot read the cluster file CRLF") + FileName + "CRLF" +
                      e.what());
    return;
  }
  TReport report;
  parser.GenerateReport(report);
  // The header row is fixed when rows follow it (a grid needs a row below its fixed ones).
  const int rows = static_cast<int>(report.size());
  // The fixed row must go before the grid shrinks. Going from 5 rows to a header alone, 1 <= 1
  // drops it and it stays off; the next report of 5 rows turns it on again after the row count has
  // grown.
  if (rows <= Grid->FixedRows()) Grid->SetFixedRows(0);
  Grid->SetRowCount(rows);
  if (rows > 1) Grid->SetFixedRows(1);
  for (size_t r = 0; r < report.size(); ++r)
    for (size_t c = 0; c < report[r].size(); ++c)
      Grid->SetCells(static_cast<int>(c), static_cast<int>(r), report[r][c]);
  Grid->SetColWidths(0, 90);
  Grid->SetColWidths(3, 110);

  // Setups and charts are matched by index: setup 0 is drawn in crt1, setup 5 in crt6. A change of
  // order in Charts() has to be made in BuildChartSetups too.
  const std::array<TChartSetup, 6> setups = BuildChartSetups(parser);
  const std::array<QWidget*, 6> charts = Charts();
  // Without clusters the charts stay cleared, but the grid already holds the new report.
  if (parser.ClstrList.Count() == 0) {
    ShowProblems("The file holds no clusters.", "");
    return;
  }
  for (size_t i = 0; i < charts.size(); ++i)
    DrawClusterChart(charts[i], setups[i]);
  // Skipped lines do not stop the display: charts and grid show what could be read, and the
  // parser's messages go into the tooltip, one per line.
  if (parser.SkippedLines > 0) {
    std::string details;
    for (const std::string& p : parser.Problems)
      details += p + "\n";
    ShowProblems(std::to_string(parser.SkippedLines) +
                     " line(s) of the file could not be read and were left out (hover for "
                     "details).",
                 details);
  }
}

void TfrmViewer::SaveIni() {
  const auto ini = legacy::TQuarnIniFile::CreateW("Viewer");
  ini->WriteFormPos(this);
  ini->Save();
}

void TfrmViewer::LoadIni() {
  const auto ini = legacy::TQuarnIniFile::CreateR("Viewer");
  ini->ReadCtrlPos(this);
  // Has to follow ReadCtrlPos, because it is the restored position that may lie outside the
  // present desktop.
  legacy::KeepFormOnDesktop(this);
}

void TfrmViewer::ShowExplorer(bool Visible) { pnlExplorer->setVisible(Visible); }

std::string TfrmViewer::Folder() const { return Directory->Directory(); }

void TfrmViewer::SetFolder(const std::string& Folder) {
  // An empty folder, such as a setting never saved, leaves the list where it is.
  if (!Folder.empty()) Directory->SetDirectory(Folder);
}

void TfrmViewer::FileListDblClick() {
  const std::string file = FileList->FileName();
  if (!file.empty()) LoadFile(file);
}

// Reacts only to the path of an existing file and moves the folder list to its parent:
// "/data/run1.clstr" leads to "/data". Folder paths are ignored, so the text that Directory's
// OnChange writes into the field does not start another round.
void TfrmViewer::edtPathChange() {
  const std::string path = edtPath->text().toStdString();
  std::error_code ec;
  // The error_code overload returns false for an unreadable path instead of throwing, which
  // matters because half-typed paths arrive here.
  if (!path.empty() && fs::is_regular_file(path, ec))
    Directory->SetDirectory(fs::path(path).parent_path().string());
}

// The position is saved at every close, and LoadFile's show() can bring the window back later.
void TfrmViewer::closeEvent(QCloseEvent* event) {
  SaveIni();
  event->accept();
}

} // namespace dereplicator
