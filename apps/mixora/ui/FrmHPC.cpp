/*
 * Collects hybridization conditions, runs the calculation on the probe and targets held by the
 * file manager window, and shows the result as a text table and a chart. The owner calls Prepare()
 * after construction to load the settings and make sure a probe set exists. Each START handles one
 * set: btnStartClick() passes HpcSetIndex to the manager, gives Inputs() to RunHpc, fills the
 * report and the chart, then moves the index on, back to 0 after the last set. The chosen output
 * mode decides which inputs are enabled, what the axes are called and which page is shown. The
 * calculation runs on the window's own thread, so the window does not respond meanwhile.
 */
#include "apps/mixora/ui/FrmHPC.h"

#include "apps/mixora/MixoraProject.h"
#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace mixora {

namespace {

// Object names of the output buttons, indexed by the THpcMode number, so the order must follow the
// enum. The settings use their own key list, which differs at index 1.
const char* const ModeNames[] = {"radTm_F", "radTm_Z", "radTm_Na", "radF_Na", "radF_Z",
                                 "radF",    "radTh",   "radZ",     "radNa"};

} // namespace

// Manager is kept by reference and must outlive this window. The folder gets its trailing
// delimiter once, here, and is used in that form by the other methods. The settings are not read
// until Prepare().
TfrmHPC::TfrmHPC(std::string ProjectFolder, std::string IniFile, TfrmHpcMan& Manager,
                 QWidget* Parent)
    : QDialog(Parent), FProject(oldlib::TrailPathDelimiter(ProjectFolder)),
      FIniFile(std::move(IniFile)), FManager(Manager) {
  setObjectName("frmHPC");
  setWindowTitle("HPC/Tm - Hybridization parameters calculator");
  BuildWindow();
}

TfrmHPC::~TfrmHPC() = default;

// Creates the menu, left panel, chart and report, then connects them. Connections that need
// widgets made further down come at the end or use lambdas that look the members up when they run.
void TfrmHPC::BuildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* menu = new QMenuBar(this);
  outer->setMenuBar(menu);
  QMenu* file = menu->addMenu("&File");
  file->addAction("&Load probes and targets", QKeySequence(Qt::Key_F2), this,
                  &TfrmHPC::OpenFileManager);
  file->addAction("Start", QKeySequence(Qt::Key_F9), this, &TfrmHPC::btnStartClick);
  file->addAction("Save Results Table", QKeySequence(Qt::Key_F3), this, [this] {
    // The folder is created before the dialog opens, so that the dialog can start in it.
    oldlib::CreateFolder(GetHpcReportsFolder(FProject));
    QString name = QFileDialog::getSaveFileName(
        this, "Save Results Table", QString::fromStdString(GetHpcReportsFolder(FProject)),
        "Text file (*.txt)");
    if (name.isEmpty()) return;
    // The extension is added only when it is missing, in any letter case: "run1" becomes
    // "run1.txt" and "RUN1.TXT" stays.
    if (!name.endsWith(".txt", Qt::CaseInsensitive)) name += ".txt";
    SaveReport(name.toStdString());
  });
  file->addAction("&Save Tm chart", QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] {
    oldlib::CreateFolder(GetHpcReportsFolder(FProject));
    QString name = QFileDialog::getSaveFileName(
        this, "Save Tm chart",
        QString::fromStdString(GetHpcReportsFolder(FProject) + "Chart_01.bmp"), "Bitmaps (*.bmp)");
    if (name.isEmpty()) return;
    if (!name.endsWith(".bmp", Qt::CaseInsensitive)) name += ".bmp";
    SaveChart(name.toStdString());
  });
  // Empties the curves but leaves the series in the chart, so their legend entries and axes remain
  // until the next START replaces them.
  file->addAction("Clea&r Tm chart", QKeySequence(Qt::CTRL | Qt::Key_X), this, [this] {
    // The cast holds because btnStartClick() adds nothing but QLineSeries to this chart. Another
    // series type would need a check here and in ApplyOutputMode().
    for (QAbstractSeries* s : FChart->series())
      static_cast<QLineSeries*>(s)->clear();
  });
  file->addSeparator();
  file->addAction("E&xit", this, &QDialog::reject);
  QMenu* view = menu->addMenu("&View");
  mnuChartOpt = view->addAction("Show chart &options");
  mnuChartOpt->setShortcut(QKeySequence(Qt::Key_F8));
  mnuChartOpt->setCheckable(true);
  mnuChartOpt->setChecked(true);
  mnuViewPanel = view->addAction("Show left &panel");
  mnuViewPanel->setShortcut(QKeySequence(Qt::Key_F4));
  mnuViewPanel->setCheckable(true);
  mnuViewPanel->setChecked(true);

  auto* body = new QHBoxLayout;
  pnlLeft = new QWidget(this);
  pnlLeft->setObjectName("pnlLeft");
  pnlLeft->setMaximumWidth(360);
  auto* left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(0, 0, 0, 0);

  auto* files = new QGroupBox("Probes and targets", pnlLeft);
  auto* fl = new QHBoxLayout(files);
  btnLoad = new QPushButton("Load", files);
  btnLoad->setObjectName("btnLoad");
  btnLoad->setToolTip("Shortcut: F2");
  btnStart = new QPushButton("Start", files);
  btnStart->setObjectName("btnStart");
  btnStart->setToolTip("Shortcut: F9");
  fl->addWidget(btnLoad);
  fl->addWidget(btnStart);
  left->addWidget(files);

  auto* hybrid = new QGroupBox("Hybridization type", pnlLeft);
  auto* hl = new QHBoxLayout(hybrid);
  RNARNA = NamedRadio(hybrid, "RNARNA", "RNA/RNA");
  DNARNA = NamedRadio(hybrid, "DNARNA", "DNA/RNA", true);
  DNADNA = NamedRadio(hybrid, "DNADNA", "DNA/DNA");
  hl->addWidget(RNARNA);
  hl->addWidget(DNARNA);
  hl->addWidget(DNADNA);
  left->addWidget(hybrid);

  auto* output = new QGroupBox("Output", pnlLeft);
  auto* ol = new QVBoxLayout(output);
  // Makes one button per mode, with the mode's number as its position in ModeButtons. Mode() and
  // the settings rely on that position. Na must stay the last enum value, or later modes get no
  // button.
  for (int m = 0; m <= int(THpcMode::Na); ++m) {
    auto* r = new QRadioButton(QString::fromUtf8(ModeCaption(THpcMode(m))), output);
    r->setObjectName(ModeNames[m]);
    ModeButtons.push_back(r);
    ol->addWidget(r);
    // ApplyOutputMode() enables every input first, so switching off the unused ones has to come
    // after it. For Tm_F that leaves spnF1, spnF2, spnZ1 and spnNa1 enabled. The handler listens
    // to clicked, so a mode set with setChecked() does not run it, while click() does.
    connect(r, &QRadioButton::clicked, this, [this] {
      ApplyOutputMode();
      const THpcMode mode = Mode();
      auto off = [](std::initializer_list<QSpinBox*> boxes) {
        for (QSpinBox* b : boxes)
          b->setEnabled(false);
      };
      switch (mode) {
      case THpcMode::Tm_F:
        off({spnT, spnNa2, spnZ2});
        break;
      case THpcMode::Tm_Z:
        off({spnT, spnNa2, spnF2});
        break;
      case THpcMode::Tm_Na:
        off({spnT, spnF2, spnZ2});
        break;
      case THpcMode::F_Na:
        off({spnF1, spnF2, spnZ2});
        break;
      case THpcMode::F_Z:
        off({spnNa2, spnF1, spnF2});
        break;
      case THpcMode::F:
        off({spnF1, spnF2, spnNa2, spnZ2});
        break;
      case THpcMode::Th:
        off({spnNa2, spnF2, spnZ2, spnT});
        break;
      case THpcMode::Z:
        off({spnZ1, spnZ2, spnNa2, spnF2});
        break;
      case THpcMode::Na:
        off({spnNa1, spnNa2, spnZ2, spnF2});
        break;
      }
    });
  }
  // The spin boxes and the chart do not exist yet. setChecked() does not emit clicked, so the
  // handler above, which uses them, stays quiet.
  ModeButtons[0]->setChecked(true);
  left->addWidget(output);

  auto* inputs = new QGroupBox("Conditions", pnlLeft);
  auto* il = new QFormLayout(inputs);
  spnX = new QLineEdit("1", inputs);
  spnX->setObjectName("spnX");
  spnX->setToolTip("Decimal values are accepted");
  spnX->setMaximumWidth(80);
  spnF1 = NamedSpin(inputs, "spnF1", MinFormamide, 100, 1);
  spnF2 = NamedSpin(inputs, "spnF2", 1, 100, 100);
  spnZ1 = NamedSpin(inputs, "spnZ1", 0, 100, 1);
  spnZ2 = NamedSpin(inputs, "spnZ2", 1, 100, 100);
  spnT = NamedSpin(inputs, "spnT", 1, 100, 37);
  spnNa1 = NamedSpin(inputs, "spnNa1", MinSodium, 10000, 1);
  spnNa2 = NamedSpin(inputs, "spnNa2", 1, 10000, 100);
  // Puts the two ends of a range side by side in one form row, with a dash between them.
  auto pair = [inputs](QSpinBox* a, QSpinBox* b) {
    auto* w = new QWidget(inputs);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a);
    h->addWidget(new QLabel("-", w));
    h->addWidget(b);
    h->addStretch();
    return w;
  };
  for (QSpinBox* s : {spnF1, spnF2, spnZ1, spnZ2, spnT, spnNa1, spnNa2})
    s->setMaximumWidth(80);
  il->addRow("°C decrease in Tm for 1% mismatch:", spnX);
  il->addRow("Formamide (%):", pair(spnF1, spnF2));
  il->addRow("Criterion (°C):", pair(spnZ1, spnZ2));
  il->addRow("Hybridization temp. (°C):", spnT);
  il->addRow("Na+ (mM):", pair(spnNa1, spnNa2));
  left->addWidget(inputs);

  grpChartSettings = new QGroupBox("Chart settings", pnlLeft);
  grpChartSettings->setObjectName("grpChartSettings");
  // There is nothing to zoom or shift before a run, so the group stays disabled until
  // btnStartClick() enables it.
  grpChartSettings->setEnabled(false);
  auto* cl = new QGridLayout(grpChartSettings);
  chkShowLegend = NamedCheck(grpChartSettings, "chkShowLegend", "Show legend", true);
  btnZoomIn = new QPushButton("Zoom in", grpChartSettings);
  btnZoomOut = new QPushButton("Zoom out", grpChartSettings);
  btnReset = new QPushButton("Reset zoom", grpChartSettings);
  btnReset->setEnabled(false);
  SpeedButton1 = new QPushButton("→", grpChartSettings);
  SpeedButton4 = new QPushButton("←", grpChartSettings);
  SpeedButton3 = new QPushButton("↑", grpChartSettings);
  SpeedButton2 = new QPushButton("↓", grpChartSettings);
  int col = 0;
  // The loop places the arrows as left, right, up, down, which is not the order of their numbers;
  // the signs passed to ShiftAxes() further down follow the arrows.
  for (QPushButton* b : {SpeedButton4, SpeedButton1, SpeedButton3, SpeedButton2}) {
    b->setToolTip("Modify chart axis");
    b->setMaximumWidth(36);
    cl->addWidget(b, 2, col++);
  }
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton3->setObjectName("SpeedButton3");
  SpeedButton4->setObjectName("SpeedButton4");
  cl->addWidget(chkShowLegend, 0, 0, 1, 4);
  cl->addWidget(btnZoomIn, 1, 0, 1, 2);
  cl->addWidget(btnZoomOut, 1, 2, 1, 2);
  cl->addWidget(btnReset, 3, 0, 1, 4);
  left->addWidget(grpChartSettings);
  left->addStretch();
  body->addWidget(pnlLeft);

  PageCtrl = new QTabWidget(this);
  PageCtrl->setObjectName("PageCtrl");
  auto* chartPage = new QWidget;
  auto* cp = new QVBoxLayout(chartPage);
  FChart = new QChart;
  FChart->legend()->setAlignment(Qt::AlignRight);
  // The chart owns these two axes and keeps them from run to run. Only the series are replaced,
  // and each new one is attached to them. ApplyOutputMode() and btnStartClick() take the first
  // axis of each direction, so both must exist.
  auto* axisX = new QValueAxis;
  auto* axisY = new QValueAxis;
  FChart->addAxis(axisX, Qt::AlignBottom);
  FChart->addAxis(axisY, Qt::AlignLeft);
  TmChart = new QChartView(FChart, chartPage);
  TmChart->setObjectName("TmChart");
  TmChart->setRenderHint(QPainter::Antialiasing);
  TmChart->setRubberBand(QChartView::RectangleRubberBand);
  cp->addWidget(TmChart, 1);
  auto* note = new QLabel("The Tm values calculated here represent just an estimation and more "
                          "precise values should be obtained by laboratory experiments",
                          chartPage);
  note->setWordWrap(true);
  cp->addWidget(note);
  PageCtrl->addTab(chartPage, "Chart");
  mmoReport = new QPlainTextEdit;
  mmoReport->setObjectName("mmoReport");
  mmoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A fixed-width font keeps the columns of the report lines aligned.
  QFont mono("Courier New");
  mmoReport->setFont(mono);
  PageCtrl->addTab(mmoReport, "Results table");
  body->addWidget(PageCtrl, 1);
  outer->addLayout(body, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  outer->addWidget(StatusBar);

  connect(btnStart, &QPushButton::clicked, this, &TfrmHPC::btnStartClick);
  connect(btnLoad, &QPushButton::clicked, this, &TfrmHPC::OpenFileManager);
  // The check marks drive the visibility through toggled, which fires only on a change. Both
  // actions start checked, matching the visible panels.
  connect(mnuChartOpt, &QAction::toggled, grpChartSettings, &QWidget::setVisible);
  connect(mnuViewPanel, &QAction::toggled, pnlLeft, &QWidget::setVisible);
  connect(chkShowLegend, &QCheckBox::toggled, this,
          [this](bool On) { FChart->legend()->setVisible(On); });
  // A factor above 1 zooms in and one below 1 zooms out. One step in and one out give 1.1 x 0.9 =
  // 0.99, not quite the first view; Reset zoom is there for that.
  connect(btnZoomIn, &QPushButton::clicked, this, [this] {
    FChart->zoom(1.1);
    btnReset->setEnabled(true);
  });
  connect(btnZoomOut, &QPushButton::clicked, this, [this] {
    FChart->zoom(0.9);
    btnReset->setEnabled(true);
  });
  connect(btnReset, &QPushButton::clicked, this, [this] {
    FChart->zoomReset();
    btnReset->setEnabled(false);
  });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { ShiftAxes(true, 10); });
  connect(SpeedButton4, &QPushButton::clicked, this, [this] { ShiftAxes(true, -10); });
  connect(SpeedButton3, &QPushButton::clicked, this, [this] { ShiftAxes(false, 10); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { ShiftAxes(false, -10); });
  // Connected only after the boxes have their starting values, so building the window does not
  // trigger any correction. The flag tells KeepRange() which end the user moved.
  connect(spnF1, &QSpinBox::valueChanged, this, [this] { KeepRange(spnF1, spnF2, true); });
  connect(spnF2, &QSpinBox::valueChanged, this, [this] { KeepRange(spnF1, spnF2, false); });
  connect(spnNa1, &QSpinBox::valueChanged, this, [this] { KeepRange(spnNa1, spnNa2, true); });
  connect(spnNa2, &QSpinBox::valueChanged, this, [this] { KeepRange(spnNa1, spnNa2, false); });
  connect(spnZ1, &QSpinBox::valueChanged, this, [this] { KeepRange(spnZ1, spnZ2, true); });
  connect(spnZ2, &QSpinBox::valueChanged, this, [this] { KeepRange(spnZ1, spnZ2, false); });
}

// Keeps Low <= High by moving the end the user did not touch. With 30 typed into Low while High is
// 20, High becomes 30. The setValue() fires valueChanged and calls this again, but the two values
// are equal by then, so the second call returns at once.
void TfrmHPC::KeepRange(QSpinBox* Low, QSpinBox* High, bool LowChanged) {
  if (Low->value() <= High->value()) return;
  if (LowChanged)
    High->setValue(Low->value());
  else
    Low->setValue(High->value());
}

// Moves the visible window along one direction by a percentage of its width, keeping the width. An
// axis from 0 to 50 shifted by 10 gives a step of 5 and runs from 5 to 55; -10 moves it the other
// way.
void TfrmHPC::ShiftAxes(bool Horizontal, double Percent) {
  for (QAbstractAxis* axis : FChart->axes(Horizontal ? Qt::Horizontal : Qt::Vertical)) {
    auto* value = qobject_cast<QValueAxis*>(axis);
    if (!value) continue;
    // The step is computed before setRange(), so both ends move by the same amount.
    const double step = (value->max() - value->min()) * Percent / 100;
    value->setRange(value->min() + step, value->max() + step);
  }
  btnReset->setEnabled(true);
}

// The position of the checked button is the mode's number. Tm_F is the fallback if none is
// checked.
THpcMode TfrmHPC::Mode() const {
  for (size_t m = 0; m < ModeButtons.size(); ++m)
    if (ModeButtons[m]->isChecked()) return THpcMode(m);
  return THpcMode::Tm_F;
}

// Takes a snapshot of the window for RunHpc. Disabled boxes are read as well, so the fields a mode
// does not use still carry values, and Mode tells which ones count.
THpcInputs TfrmHPC::Inputs() const {
  THpcInputs in;
  in.Mode = Mode();
  // DNA/RNA is the remaining case and needs no test of its own.
  in.Type = RNARNA->isChecked()   ? THybridType::RnaRna
            : DNADNA->isChecked() ? THybridType::DnaDna
                                  : THybridType::DnaRna;
  // X is passed as typed, not converted: the field is free text, so a wrong number is not caught
  // here.
  in.XText = spnX->text().toStdString();
  in.F1 = spnF1->value();
  in.F2 = spnF2->value();
  in.Z1 = spnZ1->value();
  in.Z2 = spnZ2->value();
  in.T = spnT->value();
  in.N1 = spnNa1->value();
  in.N2 = spnNa2->value();
  return in;
}

// Brings the window in line with the chosen mode: inputs enabled, axis titles set, chart shown
// only for range modes. The mode buttons' handler calls it first and then disables what the mode
// does not need.
void TfrmHPC::ApplyOutputMode() {
  for (QSpinBox* s : {spnF1, spnF2, spnZ1, spnZ2, spnT, spnNa1, spnNa2})
    s->setEnabled(true);
  spnX->setEnabled(true);
  const THpcMode mode = Mode();
  // The Na+ title is the default, which Tm_Na and F_Na use; the lines below replace it for the
  // modes that run over formamide or criterion.
  QString bottom = "Na+ concentration";
  if (mode == THpcMode::Tm_F) bottom = "Percent formamide";
  if (mode == THpcMode::Tm_Z || mode == THpcMode::F_Z) bottom = "Criterion";
  const QString leftTitle = mode == THpcMode::F_Na || mode == THpcMode::F_Z
                                ? "Percent formamide"
                                : "Hybridization temperature (°C)";
  FChart->axes(Qt::Horizontal).first()->setTitleText(bottom);
  FChart->axes(Qt::Vertical).first()->setTitleText(leftTitle);
  TmChart->setVisible(IsRangeMode(mode));
  // The old points belong to the former mode and would be read against the wrong axis titles, so
  // they are dropped.
  for (QAbstractSeries* s : FChart->series())
    static_cast<QLineSeries*>(s)->clear();
}

// Readies the window for use. A missing project folder is reported, but the steps after it still
// run.
void TfrmHPC::Prepare() {
  LoadSettings();
  if (!oldlib::FolderExistsMsg(FProject))
    oldlib::ShowError("Please define folder where to store your current project");
  // At least one set must exist before AutoLoad() and before START, which begins with set 0.
  if (FManager.SetCount() == 0) FManager.AddSet();
  if (FManager.chkAutoLoad->isChecked()) FManager.AutoLoad();
  ApplyOutputMode();
  PageCtrl->setCurrentIndex(0);
}

void TfrmHPC::OpenFileManager() {
  // Opening the manager restarts the sequence, so the next START takes the first set again.
  HpcSetIndex = 0;
  FManager.ReadProjectLists();
  FManager.show();
  FManager.raise();
}

// Runs the current set and replaces the chart, while the report text is appended, so the tables of
// earlier sets stay. An early return leaves HpcSetIndex alone, and the next START takes the same
// set, or the first one when nothing was loaded, since the manager has been opened.
void TfrmHPC::btnStartClick() {
  // The manager answers IsReady(), GetProbe() and the target calls after this assignment, so the
  // set must be chosen first.
  FManager.FCurrentSet = HpcSetIndex;
  if (!FManager.IsReady()) {
    oldlib::ShowError("You need to load some probes/targes before you can proceed!");
    OpenFileManager();
    return;
  }
  grpChartSettings->setEnabled(true);
  FChart->setTitle(QString::fromUtf8(ModeCaption(Mode())));
  for (QAbstractSeries* s : FChart->series()) {
    // removeSeries() hands the series back to the caller, so it has to be deleted here or it would
    // leak. series() returns a list by value, which makes removing items during the loop possible.
    FChart->removeSeries(s);
    delete s;
  }
  FChart->legend()->setVisible(chkShowLegend->isChecked());
  CreateHpcFolders(FProject);
  std::vector<std::string> targets;
  for (int i = 0; i < FManager.TargetCount(); ++i)
    targets.push_back(FManager.GetTarget(i));
  QElapsedTimer timer;
  timer.start();
  const THpcRunResult run = RunHpc(Inputs(), FManager.GetProbe(), targets);
  // The old curves are already gone at this point, so a failed run leaves an empty chart and the
  // report as it was.
  if (!run.Ok) {
    oldlib::ShowError(run.Error);
    return;
  }
  // Only the first warning is shown, and the results are still displayed after it.
  if (!run.Warnings.empty()) oldlib::ShowError(run.Warnings.front());
  for (const std::string& line : run.Report)
    mmoReport->appendPlainText(QString::fromStdString(line));
  // The rule lines are wide: show the block from its first column.
  mmoReport->moveCursor(QTextCursor::End);
  mmoReport->moveCursor(QTextCursor::StartOfLine);
  mmoReport->horizontalScrollBar()->setValue(0);
  // The limits start inverted, so the first point replaces all four. If no point arrives, minX
  // stays above maxX and the test after the loop leaves the axes alone.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const THpcSeries& s : run.Series) {
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(s.Title));
    for (const THpcPoint& p : s.Points) {
      line->append(p.X, p.Y);
      minX = std::min(minX, double(p.X));
      maxX = std::max(maxX, double(p.X));
      minY = std::min(minY, p.Y);
      maxY = std::max(maxY, p.Y);
    }
    // The series must belong to the chart before attachAxis() can work, so this order matters.
    FChart->addSeries(line);
    for (QAbstractAxis* axis : FChart->axes())
      line->attachAxis(axis);
    // The connection ends when line is deleted at the next START, so the captured pointer is not
    // used afterwards.
    connect(line, &QLineSeries::clicked, this, [this, line](const QPointF& point) {
      int index = 0;
      double best = 1e300;
      // Looks for the point whose X is nearest to the click. With points at 1, 2 and 3, a click at
      // 2.2 has distances 1.2, 0.2 and 0.8 and picks index 1. At equal distances the earlier point
      // stays.
      const auto points = line->points();
      for (int i = 0; i < points.size(); ++i)
        if (std::abs(points[i].x() - point.x()) < best)
          best = std::abs(points[i].x() - point.x()), index = i;
      StatusBar->showMessage(line->name() + "  X:" + QString::number(index) + "   Y:" +
                             QString::fromStdString(oldlib::Real2Str(1, points[index].y())));
    });
  }
  if (minX <= maxX) {
    // A single value would give an axis of zero length, so it is widened by 1 on each side: 37
    // becomes 36 to 38.
    if (minX == maxX) minX -= 1, maxX += 1;
    if (minY == maxY) minY -= 1, maxY += 1;
    FChart->axes(Qt::Horizontal).first()->setRange(minX, maxX);
    // The vertical ends are rounded outwards to whole numbers, so no point is cut off: 41.3 to
    // 67.8 becomes 41 to 68.
    FChart->axes(Qt::Vertical).first()->setRange(std::floor(minY), std::ceil(maxY));
  }
  const QString elapsed = QString::number(timer.elapsed());
  // With three sets the index goes 0, 1, 2 and then back to 0, so a START after the last set
  // begins the round again.
  ++HpcSetIndex;
  if (HpcSetIndex >= FManager.SetCount()) {
    HpcSetIndex = 0;
    StatusBar->showMessage("This is the last set.  Time: " + elapsed);
  } else {
    StatusBar->showMessage("Time: " + elapsed);
    oldlib::ShowInfo("Press 'START' again for the next set");
  }
  // Range modes open the chart page; for the others the chart is hidden, so the table is shown.
  PageCtrl->setCurrentIndex(IsRangeMode(Mode()) ? 0 : 1);
}

// Writes the whole report text, including edits made by the user, with Windows line ends: "a\nb"
// is saved as "a\r\nb".
void TfrmHPC::SaveReport(const std::string& FileName) const {
  std::string text = mmoReport->toPlainText().toStdString();
  std::string crlf;
  for (char c : text)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  oldlib::StringToFile(FileName, crlf, true, true);
}

// Saves the chart as it looks on screen, with its current size, zoom and legend. The conversion
// drops the alpha channel. The format is given by name, so it does not depend on the file's
// extension. Returns false if the image could not be written.
bool TfrmHPC::SaveChart(const std::string& FileName) const {
  const QImage image = TmChart->grab().toImage().convertToFormat(QImage::Format_RGB888);
  return image.save(QString::fromStdString(FileName), "BMP");
}

// Every normal way of closing the dialog comes through here. The manager is a separate window and
// would otherwise stay on screen.
void TfrmHPC::done(int Result) {
  SaveSettings();
  FManager.hide();
  QDialog::done(Result);
}

// Restores the window, mode and inputs from the ini file. It acts through the widgets, so the mode
// buttons' handler and KeepRange() run along with it, and the whole window has to be built first.
void TfrmHPC::LoadSettings() {
  platform::IniFile ini(FIniFile);
  if (ini.ReadBool("HPC", "Maximized", false))
    setWindowState(Qt::WindowMaximized);
  else {
    move(ini.ReadInteger("HPC", "left", 230), ini.ReadInteger("HPC", "top", 70));
    resize(ini.ReadInteger("HPC", "ClientWidth", 950), ini.ReadInteger("HPC", "ClientHeight", 680));
    // The stored position may lie on a screen that is no longer there, so it is corrected after
    // move() and resize().
    KeepOnScreen(*this);
  }
  // Ini keys by mode number. SaveSettings() has the same list, and the two must stay equal,
  // including "chk2" at index 1.
  const char* keys[] = {"radTm_F", "chk2",  "radTm_Na", "radF_Na", "radF_Z",
                        "radF",    "radTh", "radZ",     "radNa"};
  const bool defaults[] = {true, false, false, false, false, false, false, false, false};
  // Restored in the order of the file's table; the last one checked wins.
  const int order[] = {0, 1, 2, 3, 4, 5, 6, 8, 7};
  // click() is used instead of setChecked() so that the handler runs for each stored mode. If both
  // index 7 and index 8 are stored as true, 8 is clicked first and 7 ends up chosen.
  for (int m : order)
    if (ini.ReadBool("HPC", keys[m], defaults[m])) ModeButtons[size_t(m)]->click();
  // The buttons exclude each other, so the last one set to true wins: DNA/RNA, also the default
  // when no key is stored.
  RNARNA->setChecked(ini.ReadBool("HPC", "RNARNA", false));
  DNADNA->setChecked(ini.ReadBool("HPC", "DNADNA", false));
  if (ini.ReadBool("HPC", "DNARNA", true)) DNARNA->setChecked(true);
  spnT->setValue(ini.ReadInteger("HPC", "spnT", 37));
  spnX->setText(QString::fromStdString(ini.ReadString("HPC", "spnX", "1")));
  // KeepRange() runs on these changes but leaves an ordered pair as stored. A reversed pair of 60
  // and 40 sets the upper box to 40 first, and then the lower one, at 60, lifts it to 60.
  spnF2->setValue(ini.ReadInteger("HPC", "spnF2", 100));
  spnF1->setValue(ini.ReadInteger("HPC", "spnF1", 1));
  spnZ2->setValue(ini.ReadInteger("HPC", "spnZ2", 100));
  spnZ1->setValue(ini.ReadInteger("HPC", "spnZ1", 1));
  spnNa2->setValue(ini.ReadInteger("HPC", "spnNa2", 100));
  spnNa1->setValue(ini.ReadInteger("HPC", "spnNa1", 1));
  chkShowLegend->setChecked(ini.ReadBool("HpcChart", "chkShowLegend", true));
  // A changed check mark shows or hides the chart settings group through toggled.
  mnuChartOpt->setChecked(ini.ReadBool("HpcChart", "mnuChartOpt", true));
}

// Mirrors LoadSettings(): keys and sections must agree in both. It reads the widgets, so done()
// calls it while the window still exists in full.
void TfrmHPC::SaveSettings() {
  platform::IniFile ini(FIniFile);
  ini.WriteBool("HPC", "Maximized", isMaximized());
  ini.WriteInteger("HPC", "left", x());
  ini.WriteInteger("HPC", "top", y());
  ini.WriteInteger("HPC", "ClientWidth", width());
  ini.WriteInteger("HPC", "ClientHeight", height());
  const char* keys[] = {"radTm_F", "chk2",  "radTm_Na", "radF_Na", "radF_Z",
                        "radF",    "radTh", "radZ",     "radNa"};
  // Writes a value for each mode, true for the checked one and false for the others, so that no
  // older choice stays behind in the file.
  for (size_t m = 0; m < ModeButtons.size(); ++m)
    ini.WriteBool("HPC", keys[m], ModeButtons[m]->isChecked());
  ini.WriteBool("HPC", "RNARNA", RNARNA->isChecked());
  ini.WriteBool("HPC", "DNARNA", DNARNA->isChecked());
  ini.WriteBool("HPC", "DNADNA", DNADNA->isChecked());
  ini.WriteInteger("HPC", "spnT", spnT->value());
  ini.WriteString("HPC", "spnX", spnX->text().toStdString());
  ini.WriteInteger("HPC", "spnF1", spnF1->value());
  ini.WriteInteger("HPC", "spnF2", spnF2->value());
  ini.WriteInteger("HPC", "spnZ1", spnZ1->value());
  ini.WriteInteger("HPC", "spnZ2", spnZ2->value());
  ini.WriteInteger("HPC", "spnNa1", spnNa1->value());
  ini.WriteInteger("HPC", "spnNa2", spnNa2->value());
  ini.WriteBool("HpcChart", "chkShowLegend", chkShowLegend->isChecked());
  ini.WriteBool("HpcChart", "mnuChartOpt", mnuChartOpt->isChecked());
  ini.Save();
}

} // namespace mixora
