/*
 * Builds the probe design window and runs its work as jobs of one TDesignJob. A click handler
 * copies the panel's values into plain settings and hands RunStep two functions: one that works on
 * a copy of the mismatch grid, and one that updates the widgets when the job ends. Progress, log
 * lines and file changes come back meanwhile as signals of the job's sink. LoadProjectFiles sets
 * FProject, the prefix of the project's file paths, and refills the grid's headers. The enabled
 * state of the buttons carries the order of the steps, and the panel's values are kept in an INI
 * file between sessions.
 */
#include "apps/mixora/ui/FrmPPD.h"

#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/MixoraProject.h"
#include "apps/mixora/Step1Mismatches.h"
#include "apps/mixora/Step2Thresholds.h"
#include "apps/mixora/Step3Combinations.h"
#include "apps/mixora/Step4TmFilter.h"
#include "apps/mixora/Step5CrossHybridization.h"
#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/DesignJob.h"
#include "apps/mixora/ui/EnhancedStrGridView.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "apps/mixora/ui/HitMaps.h"
#include "oldlib/FindFile.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/IniFile.h"
#include "platform/RtfWriter.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace mixora {

namespace fs = std::filesystem;

namespace {} // namespace

// BuildWindow has to run before BuildMenus, which connects to pnlModules and so needs the left
// panel to exist. The sink's signals are connected last, when the widgets their handlers use are
// in place.
TfrmPPD::TfrmPPD(std::string IniFile, TfrmSettings& Settings, QWidget* Parent)
    : QMainWindow(Parent), FIniFile(std::move(IniFile)), FSettings(Settings),
      FJob(new TDesignJob(this)) {
  setObjectName("frmPPD");
  setWindowTitle("Polynucleotide Probe Design");
  BuildWindow();
  BuildMenus();
  auto& sink = FJob->Sink();
  connect(&sink, &TQtDesignSink::Logged, this, &TfrmPPD::AddLog);
  connect(&sink, &TQtDesignSink::StatusChanged, this,
          [this](const QString& Text) { lblStatus->setText(Text); });
  connect(&sink, &TQtDesignSink::ProgressChanged, this, [this](qint64 Done, qint64 Total) {
    // The counts are 64-bit but the bar takes int, so both are capped at 1 << 30 = 1073741824
    // before the cast. A total of 3000000000 therefore gives a maximum of 1073741824 and not an
    // overflowed, possibly negative, number.
    prgJob->setMaximum(int(std::min<qint64>(Total, 1 << 30)));
    prgJob->setValue(int(std::min<qint64>(Done, 1 << 30)));
  });
  connect(&sink, &TQtDesignSink::CaptionChanged, this,
          [this](const QString& Text) { setWindowTitle(Text); });
  connect(&sink, &TQtDesignSink::Signalled, this, [this](int Signal) {
    // The sink sends the signal as a plain int, so it is turned back into the enum here. A value
    // without a case is ignored.
    switch (TDesignSignal(Signal)) {
    case TDesignSignal::Done:
      PlaySoundDone();
      break;
    case TDesignSignal::Cancelled:
      PlaySoundCancel();
      break;
    case TDesignSignal::Tada:
      PlaySoundTada();
      break;
    case TDesignSignal::LargeList:
      for (int i = 0; i < 3; ++i)
        oldlib::BeepShort();
      break;
    case TDesignSignal::AllTargets:
      oldlib::BeepLong();
      break;
    case TDesignSignal::ShowLog:
      PageCtrl->setCurrentWidget(tabLog);
      break;
    case TDesignSignal::FilesChanged:
      UpdateFileButtons();
      break;
    }
  });
}

// The job holds this window's pointer and a raw pointer into FWork, so it must have ended before
// the members are destroyed. Stop asks it to end and Wait blocks until it has. closeEvent does the
// same, but a window can also be deleted without being closed.
TfrmPPD::~TfrmPPD() {
  FJob->Stop();
  FJob->Wait();
}

// Lays out the tool bar, the splitter with the left panel and the pages, and the status row. The
// left panel is built before the pages, so its handlers may refer to PageCtrl and MGridView only
// from signals that arrive later.
void TfrmPPD::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);

  pnlToolBar = new QWidget(central);
  pnlToolBar->setObjectName("pnlToolBar");
  auto* tools = new QHBoxLayout(pnlToolBar);
  tools->setContentsMargins(0, 0, 0, 0);
  btnClearLog = NamedButton(pnlToolBar, "btnClearLog", "Clea&r log");
  btnCancelJob = NamedButton(pnlToolBar, "btnCancelJob", "&Cancel job");
  btnCancelJob->setEnabled(false);
  lblCurProj = new QLabel("   No project loaded.  ", pnlToolBar);
  lblCurProj->setObjectName("lblCurProj");
  lblCurProj->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  tools->addWidget(btnClearLog);
  tools->addWidget(btnCancelJob);
  tools->addWidget(lblCurProj, 1);
  layout->addWidget(pnlToolBar);

  auto* split = new QSplitter(central);
  split->addWidget(BuildLeftPanel());
  BuildPages();
  split->addWidget(PageCtrl);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  lblStatus = new QLabel("Status:", central);
  lblStatus->setObjectName("lblStatus");
  // Long statuses and project paths must not widen the window.
  lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  prgJob = new QProgressBar(central);
  prgJob->setObjectName("prgJob");
  prgJob->setMaximumWidth(220);
  prgJob->setValue(0);
  bottom->addWidget(lblStatus, 1);
  bottom->addWidget(prgJob);
  layout->addLayout(bottom);
  setCentralWidget(central);

  connect(btnClearLog, &QPushButton::clicked, this, &TfrmPPD::ClearLog);
  connect(btnCancelJob, &QPushButton::clicked, this, &TfrmPPD::CancelJob);
}

// The initial states are set while the buttons are created and the signals connected afterwards.
// This order matters: UpdatePanels, for one, needs PageCtrl, which BuildPages creates only after
// this method has returned.
QWidget* TfrmPPD::BuildLeftPanel() {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  // pnlModules is the scroll area itself and not its inner widget, so the "Show left panel" menu
  // item hides the panel together with its scroll bar.
  pnlModules = scroll;
  pnlModules->setObjectName("pnlModules");
  auto* inner = new QWidget;
  auto* layout = new QVBoxLayout(inner);
  layout->setContentsMargins(2, 2, 2, 2);

  auto* grpModules = new QGroupBox("Submodules", inner);
  auto* modules = new QHBoxLayout(grpModules);
  radMultiProbe = NamedRadio(grpModules, "radMultiProbe", "Multiple probes", true);
  radTaxonomy = NamedRadio(grpModules, "radTaxonomy", "Hit maps");
  btnAuto = NamedButton(grpModules, "btnAuto", "AUTO");
  modules->addWidget(radMultiProbe);
  modules->addWidget(radTaxonomy);
  modules->addWidget(btnAuto);
  layout->addWidget(grpModules);

  grpHybrid = new QGroupBox("Hybridization type", inner);
  grpHybrid->setObjectName("grpHybrid");
  auto* hybrid = new QHBoxLayout(grpHybrid);
  RNARNA = NamedRadio(grpHybrid, "RNARNA", "RNA/RNA");
  DNARNA = NamedRadio(grpHybrid, "DNARNA", "DNA/RNA", true);
  DNADNA = NamedRadio(grpHybrid, "DNADNA", "DNA/DNA");
  for (auto* r : {RNARNA, DNARNA, DNADNA}) {
    hybrid->addWidget(r);
    // Switching the type toggles two buttons, the one going off and the one going on. Acting on
    // the latter alone updates the constant once, from the new choice.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) MGrid.GcConstant = GetGcConstant();
    });
  }
  layout->addWidget(grpHybrid);
  layout->addWidget(BuildStepsPanel());
  layout->addWidget(BuildHitMapPanel());
  layout->addStretch();
  scroll->setWidget(inner);
  // Wide enough for every step's buttons; only the height scrolls.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumWidth(inner->sizeHint().width() +
                          scroll->verticalScrollBar()->sizeHint().width() + 6);

  // The two submodule buttons exclude each other, so a switch in either direction toggles
  // radMultiProbe and one connection is enough.
  connect(radMultiProbe, &QRadioButton::toggled, this, &TfrmPPD::UpdatePanels);
  connect(btnAuto, &QPushButton::clicked, this, &TfrmPPD::btnAutoClick);
  return scroll;
}

// Builds the controls of steps 1 to 5 and wires them. The buttons that depend on an earlier step
// start disabled: "Apply thresholds" waits for a full mismatch table and "Start combinations" for
// a hit matrix, and the handlers of those steps enable them.
QWidget* TfrmPPD::BuildStepsPanel() {
  pnlMultiProbe = new QWidget;
  pnlMultiProbe->setObjectName("pnlMultiProbe");
  auto* layout = new QVBoxLayout(pnlMultiProbe);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* step1 = new QGroupBox("Step 1. Generate mismatch table", pnlMultiProbe);
  auto* s1 = new QGridLayout(step1);
  btnCompMisTbl = NamedButton(step1, "btnCompMisTbl", "Calculate mismatches");
  btnLoadMisTable1 = NamedButton(step1, "btnLoadMisTable1", "Load Mismatch Table");
  spnMismThres1 = NamedSpin(step1, "spnMismThres1", 0, 99, 8);
  s1->addWidget(btnCompMisTbl, 0, 0);
  s1->addWidget(btnLoadMisTable1, 0, 1);
  s1->addWidget(new QLabel("Mismatch threshold 1", step1), 1, 0);
  s1->addWidget(spnMismThres1, 1, 1);
  layout->addWidget(step1);

  auto* step2 = new QGroupBox("Step 2. Thresholds", pnlMultiProbe);
  auto* s2 = new QVBoxLayout(step2);
  grpClade = new QGroupBox("Design probes for a taxonomic clade", step2);
  grpClade->setObjectName("grpClade");
  auto* clade = new QFormLayout(grpClade);
  cmbTaxonom = new QComboBox(grpClade);
  cmbTaxonom->setObjectName("cmbTaxonom");
  // The position in this list is the value used elsewhere: 0 means no clade, 1 is gene, and 5 is
  // order, which btnAutoClick selects by number. The same index goes to MarkCladeOutsiders, to the
  // step 2 settings and into the INI file, so inserting an entry changes the meaning of stored
  // settings.
  cmbTaxonom->addItems({"N/A", "gene", "domain", "phylum", "class", "order", "family", "genus",
                        "species", "strain"});
  edtTaxoExclusion = NamedEdit(grpClade, "edtTaxoExclusion", "");
  spnMismThres2 = NamedSpin(grpClade, "spnMismThres2", 0, 99, 15);
  spnMismThres2->setEnabled(false);
  clade->addRow("Keep only this taxonomy:", cmbTaxonom);
  clade->addRow("Clade name:", edtTaxoExclusion);
  clade->addRow("Mismatch threshold 2", spnMismThres2);
  grpClade->setEnabled(false);
  s2->addWidget(grpClade);
  auto* s2row = new QHBoxLayout;
  edtTmDiff = NamedEdit(step2, "edtTmDiff", "0.05", 60);
  s2row->addWidget(new QLabel("Tm difference:", step2));
  s2row->addWidget(edtTmDiff);
  s2row->addStretch();
  s2->addLayout(s2row);
  auto* s2buttons = new QHBoxLayout;
  btnApplyDiez = NamedButton(step2, "btnApplyDiez", "Apply thresholds");
  btnApplyDiez->setEnabled(false);
  btnLoadMisTable2 = NamedButton(step2, "btnLoadMisTable2", "Load Hit Matrix");
  s2buttons->addWidget(btnApplyDiez);
  s2buttons->addWidget(btnLoadMisTable2);
  s2->addLayout(s2buttons);
  layout->addWidget(step2);

  auto* step3 = new QGroupBox("Step 3. Combinations (standard -->optimized)", pnlMultiProbe);
  auto* s3 = new QGridLayout(step3);
  // These four are radio buttons despite their prefix, so one combination size is chosen at a
  // time. Step3Settings turns the choice into K.
  chkBy2 = NamedRadio(step3, "chkBy2", "Combination of x by 2");
  chkBy3 = NamedRadio(step3, "chkBy3", "Combination of x by 3");
  chkBy4 = NamedRadio(step3, "chkBy4", "Combination of x by 4");
  chkBy5 = NamedRadio(step3, "chkBy5", "Combination of x by 5");
  chkBy2->setChecked(true);
  s3->addWidget(chkBy2, 0, 0);
  s3->addWidget(chkBy3, 0, 1);
  s3->addWidget(chkBy4, 1, 0);
  s3->addWidget(chkBy5, 1, 1);
  auto* tol = new QHBoxLayout;
  // A tolerance is typed in two boxes, the digits before and after the point. Both stay text here
  // and are handed on as text, so the boxes themselves do not check what is typed.
  edtTolerance1 = NamedEdit(step3, "edtTolerance1", "0", 50);
  edtTolerance1->setToolTip("Integer value");
  edtTolerance2 = NamedEdit(step3, "edtTolerance2", "0", 50);
  edtTolerance2->setToolTip("Decimal value");
  tol->addWidget(new QLabel("Tm tolerance:", step3));
  tol->addWidget(edtTolerance1);
  tol->addWidget(new QLabel(".", step3));
  tol->addWidget(edtTolerance2);
  tol->addStretch();
  s3->addLayout(tol, 2, 0, 1, 2);
  chkThDiffSel = NamedCheck(step3, "chkThDiffSel", "Select max Th2-Th1");
  chkThDiffSel->setEnabled(false);
  s3->addWidget(chkThDiffSel, 3, 0, 1, 2);
  btn3StartComb = NamedButton(step3, "btn3StartComb", "Start &combinations");
  btn3StartComb->setEnabled(false);
  s3->addWidget(btn3StartComb, 4, 0, 1, 2);
  btnLoadStep3 = NamedButton(step3, "btnLoadStep3", "Load standard && start optimized");
  btnLoadStep4 = NamedButton(step3, "btnLoadStep4", "Load optimized && continue");
  s3->addWidget(btnLoadStep3, 5, 0);
  s3->addWidget(btnLoadStep4, 5, 1);
  layout->addWidget(step3);

  grpStep4 = new QGroupBox("Step 4. Tm optimization ", pnlMultiProbe);
  grpStep4->setObjectName("grpStep4");
  auto* s4 = new QHBoxLayout(grpStep4);
  edtTolerance3 = NamedEdit(grpStep4, "edtTolerance3", "0", 50);
  edtTolerance3->setToolTip("Integer value");
  edtTolerance4 = NamedEdit(grpStep4, "edtTolerance4", "0", 50);
  edtTolerance4->setToolTip("Decimal value");
  btn4OptimizeTm = NamedButton(grpStep4, "btn4OptimizeTm", "Optimize Tm");
  s4->addWidget(new QLabel("deltaTm threshold:", grpStep4));
  s4->addWidget(edtTolerance3);
  s4->addWidget(new QLabel(".", grpStep4));
  s4->addWidget(edtTolerance4);
  s4->addWidget(btn4OptimizeTm);
  layout->addWidget(grpStep4);

  auto* step5 = new QGroupBox("Step 5. Reduce crosshybridizations", pnlMultiProbe);
  auto* s5 = new QVBoxLayout(step5);
  radStep3 = NamedRadio(step5, "radStep3", "Probe mixes from step 3 ", true);
  radStep4 = NamedRadio(step5, "radStep4", "Probe mixes from step 4");
  btn6ReduceCross = NamedButton(step5, "btn6ReduceCross", "Reduce cross hybridizations");
  s5->addWidget(radStep3);
  s5->addWidget(radStep4);
  s5->addWidget(btn6ReduceCross);
  layout->addWidget(step5);

  // The legend's colours are written out in this text, while the table asks MGrid.CellColour for
  // its own. A change of colour there has to be repeated here by hand.
  auto* legend = new QLabel(pnlMultiProbe);
  legend->setObjectName("imgLegend");
  legend->setTextFormat(Qt::RichText);
  legend->setText("Mismatch table colors:<br>"
                  "<span style='background:#ff7800'>&nbsp;&nbsp;&nbsp;&nbsp;</span> hit under "
                  "both thresholds<br>"
                  "<span style='background:#70cf70'>&nbsp;&nbsp;&nbsp;&nbsp;</span> hit<br>"
                  "<span style='background:#ff0000'>&nbsp;&nbsp;&nbsp;&nbsp;</span> under "
                  "threshold 2 only<br>"
                  "<span style='background:#9090aa'>&nbsp;&nbsp;&nbsp;&nbsp;</span> marked for "
                  "removal");
  layout->addWidget(legend);

  connect(btnCompMisTbl, &QPushButton::clicked, this, &TfrmPPD::ComputeMisTable);
  connect(btnLoadMisTable1, &QPushButton::clicked, this, [this] { LoadMismatchTable1(); });
  connect(btnLoadMisTable2, &QPushButton::clicked, this, &TfrmPPD::LoadMisTable2);
  connect(btnApplyDiez, &QPushButton::clicked, this, &TfrmPPD::ApplyDiezClick);
  connect(btn3StartComb, &QPushButton::clicked, this, &TfrmPPD::btn3StartCombClick);
  connect(btnLoadStep3, &QPushButton::clicked, this, &TfrmPPD::btnLoadStep3Click);
  connect(btnLoadStep4, &QPushButton::clicked, this, &TfrmPPD::LoadCombinationsSt4);
  connect(btn4OptimizeTm, &QPushButton::clicked, this, &TfrmPPD::btn4OptimizeTmClick);
  connect(btn6ReduceCross, &QPushButton::clicked, this, &TfrmPPD::btn6ReduceCrossClick);
  connect(edtTolerance1, &QLineEdit::textChanged, this, &TfrmPPD::ToleranceChanged);
  connect(edtTolerance2, &QLineEdit::textChanged, this, &TfrmPPD::ToleranceChanged);
  // The threshold affects how the stored mismatches are shown, not their values, so the view is
  // repainted without computing or loading anything.
  connect(spnMismThres1, &QSpinBox::valueChanged, this, [this](int v) {
    MGrid.MismatchThresh1 = v;
    MGridView->viewport()->update();
  });
  // Marks the cells outside the chosen clade again and repaints. It does nothing for entry 0
  // ("N/A"), and nothing during a job, because RunStep overwrites MGrid with the job's copy at the
  // end and the marks would be lost. The handlers below capture this lambda by value, since the
  // local variable is gone when they run.
  auto remark = [this] {
    if (cmbTaxonom->currentIndex() < 1 || Busy()) return;
    std::string error;
    if (!MarkCladeOutsiders(MGrid, TaxoGrid, cmbTaxonom->currentIndex(),
                            edtTaxoExclusion->text().toStdString(), spnMismThres2->value(), error))
      oldlib::ShowError(error);
    MGridView->viewport()->update();
  };
  connect(spnMismThres2, &QSpinBox::valueChanged, this, [this, remark](int v) {
    MGrid.MismatchThresh2 = v;
    remark();
  });
  // Threshold 2 belongs to the clade choice, so its box is usable only from entry 1 on. The grid
  // receives the threshold before remark runs, so marking and painting see the same value.
  connect(cmbTaxonom, &QComboBox::currentIndexChanged, this, [this, remark](int index) {
    spnMismThres2->setEnabled(index > 0);
    MGrid.MismatchThresh2 = spnMismThres2->value();
    remark();
  });
  // The clade name is taken when editing ends, on Enter or on leaving the box, so half-typed names
  // are not looked up.
  connect(edtTaxoExclusion, &QLineEdit::editingFinished, this, remark);
  return pnlMultiProbe;
}

// Builds the chart settings used by btnComputeTaxoClick. Changing one of them does not redraw an
// existing chart; the values are read when the next computation starts.
QWidget* TfrmPPD::BuildHitMapPanel() {
  pnlHitMaps = new QGroupBox("Taxonomy chart settings");
  pnlHitMaps->setObjectName("pnlHitMaps");
  auto* form = new QFormLayout(pnlHitMaps);
  btnComputeTaxo = NamedButton(pnlHitMaps, "btnComputeTaxo", "Compute hit maps");
  chkTmCorrections = NamedCheck(pnlHitMaps, "chkTmCorrections", "Apply Tm corrections");
  spnGraphHeight = NamedSpin(pnlHitMaps, "spnGraphHeight", 50, 10000, 900, 10);
  spnCompactDist = NamedSpin(pnlHitMaps, "spnCompactDist", 0, 100, 2);
  chkAutoSpatiate = NamedCheck(pnlHitMaps, "chkAutoSpatiate", "Auto space probes", true);
  spnBottDistance = NamedSpin(pnlHitMaps, "spnBottDistance", 0, 2000, 270);
  spnMaxYAxis = NamedSpin(pnlHitMaps, "spnMaxYAxis", 1, 100, 50);
  spnThreshLine = NamedSpin(pnlHitMaps, "spnThreshLine", 0, 100, 20);
  form->addRow(btnComputeTaxo);
  form->addRow(chkTmCorrections);
  form->addRow("Chart height:", spnGraphHeight);
  form->addRow(chkAutoSpatiate);
  lblCompactDist = new QLabel("Probe distance:", pnlHitMaps);
  form->addRow(lblCompactDist, spnCompactDist);
  form->addRow("Label length:", spnBottDistance);
  form->addRow("Y axis height (%):", spnMaxYAxis);
  form->addRow("Threshold line (%):", spnThreshLine);
  // The probe distance can be set by hand only while automatic spacing is off. The direct call
  // below sets the first state, because the box was ticked before the signal was connected.
  auto follow = [this] {
    spnCompactDist->setEnabled(!chkAutoSpatiate->isChecked());
    lblCompactDist->setEnabled(!chkAutoSpatiate->isChecked());
  };
  connect(chkAutoSpatiate, &QCheckBox::toggled, this, follow);
  follow();
  connect(btnComputeTaxo, &QPushButton::clicked, this, &TfrmPPD::btnComputeTaxoClick);
  return pnlHitMaps;
}

// Creates the four pages in tab order. UpdatePanels finds a page by its widget and not by its
// number, so reordering the tabs does not disturb it.
void TfrmPPD::BuildPages() {
  PageCtrl = new QTabWidget;
  PageCtrl->setObjectName("PageCtrl");

  tabMismatch = new QWidget;
  auto* mis = new QVBoxLayout(tabMismatch);
  MGridView = new TEnhancedStrGridView(MGrid, tabMismatch);
  MGridView->setObjectName("MGrid");
  MGridView->Model().Editable = false;
  // Returning an invalid QColor leaves the cell's normal background. After LoadProjectFiles the
  // grid holds just file names, so FHasValues suppresses the colours until a table has been
  // computed or loaded.
  MGridView->Model().CellColour = [this](int c, int r) {
    if (!FHasValues) return QColor(); // no mismatches computed yet
    const TCellColour colour = MGrid.CellColour(c, r);
    if (colour == NoColour) return QColor();
    return QColor(colour.R, colour.G, colour.B);
  };
  // Column 0 holds the targets and row 0 the probes, so the hint depends on which header the cell
  // lies in: a probe header shows its name and Tm, a target header its name, an inner cell its
  // mismatch value. The corner cell gives no hint.
  MGridView->Model().CellHint = [this](int c, int r) -> QString {
    if (r == 0 && c > 0)
      return QString::fromStdString("Probe: " + MGrid.Cells(c, 0) +
                                    "\r\nTm: " + oldlib::Real2Str(2, MGrid.ProbeTm(c)));
    if (c == 0 && r > 0) return QString::fromStdString("Target: " + MGrid.Cells(0, r));
    if (c > 0 && r > 0)
      return QString::fromStdString("Proc. mismatch: " + oldlib::Real2Str(2, MGrid.GetValue(c, r)));
    return {};
  };
  mis->addWidget(MGridView, 1);
  auto* misRow = new QHBoxLayout;
  spnFirstColWidth = NamedSpin(tabMismatch, "spnFirstColWidth", 1, 500, 160, 10);
  spnCellWidthMis = NamedSpin(tabMismatch, "spnCellWidthMis", 1, 300, 36, 3);
  spnCellHghtMis = NamedSpin(tabMismatch, "spnCellHghtMis", 1, 300, 14);
  misRow->addWidget(new QLabel("Header width:", tabMismatch));
  misRow->addWidget(spnFirstColWidth);
  misRow->addWidget(new QLabel("Cells width:", tabMismatch));
  misRow->addWidget(spnCellWidthMis);
  misRow->addWidget(new QLabel("Cells height:", tabMismatch));
  misRow->addWidget(spnCellHghtMis);
  misRow->addStretch();
  mis->addLayout(misRow);
  // The defaults are set first, then the header column gets its own width, and ApplySizes brings
  // the result to the view. LoadProjectFiles follows the same order. The column check covers a
  // grid that is still empty because no project has been loaded.
  auto applyMis = [this] {
    MGridView->SetDefaultSizes(spnCellWidthMis->value(), spnCellHghtMis->value());
    if (MGrid.ColCount() > 0) MGrid.SetColWidth(0, spnFirstColWidth->value());
    MGridView->ApplySizes();
  };
  connect(spnFirstColWidth, &QSpinBox::valueChanged, this, applyMis);
  connect(spnCellWidthMis, &QSpinBox::valueChanged, this, applyMis);
  connect(spnCellHghtMis, &QSpinBox::valueChanged, this, applyMis);
  PageCtrl->addTab(tabMismatch, "Mismatch table");

  tabTaxonomy = new QWidget;
  auto* tax = new QVBoxLayout(tabTaxonomy);
  lblTaxoFile = new QLabel("Taxonomy DB: not loaded", tabTaxonomy);
  lblTaxoFile->setObjectName("lblTaxoFile");
  tax->addWidget(lblTaxoFile);
  TaxoGridView = new TEnhancedStrGridView(TaxoGrid, tabTaxonomy);
  TaxoGridView->setObjectName("TaxoGrid");
  TaxoGridView->AlowMouseSort = true;
  tax->addWidget(TaxoGridView, 1);
  auto* taxRow = new QHBoxLayout;
  auto* btnLoadTaxo = NamedButton(tabTaxonomy, "btnLoadTaxo", "Load");
  btnLoadTaxo->setToolTip("Reload Taxonomy DB from disk");
  btnSaveTaxo = NamedButton(tabTaxonomy, "btnSaveTaxo", "Save");
  btnSaveTaxo->setEnabled(false);
  auto* btnLoadHitTable = NamedButton(tabTaxonomy, "btnLoadHitTable", "Load...");
  auto* btnAddRow = NamedButton(tabTaxonomy, "btnAddRow", "Add row");
  auto* btnDeleteRow = NamedButton(tabTaxonomy, "btnDeleteRow", "Remove row");
  btnSelect = NamedButton(tabTaxonomy, "btnSelect", "Multi select");
  btnSelect->setCheckable(true); // pressed: selection mode, no editing
  btnShowHints = NamedButton(tabTaxonomy, "btnShowHints", "Show hints");
  btnShowHints->setCheckable(true);
  chkAutoSave = NamedCheck(tabTaxonomy, "chkAutoSave", "Auto save", true);
  spnCellWidthTax = NamedSpin(tabTaxonomy, "spnCellWidthTax", 1, 500, 55);
  spnCellHeigtTax = NamedSpin(tabTaxonomy, "spnCellHeigtTax", 1, 300, 16);
  for (QWidget* w : std::initializer_list<QWidget*>{btnLoadTaxo, btnSaveTaxo, btnLoadHitTable,
                                                    btnAddRow, btnDeleteRow})
    taxRow->addWidget(w);
  taxRow->addStretch();
  tax->addLayout(taxRow);
  // The second row keeps the page, and so the window, narrow enough for small screens.
  auto* sizeRow = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnSelect, btnShowHints, chkAutoSave})
    sizeRow->addWidget(w);
  sizeRow->addSpacing(12);
  sizeRow->addWidget(new QLabel("Cells width:", tabTaxonomy));
  sizeRow->addWidget(spnCellWidthTax);
  sizeRow->addWidget(new QLabel("Cells height:", tabTaxonomy));
  sizeRow->addWidget(spnCellHeigtTax);
  sizeRow->addStretch();
  tax->addLayout(sizeRow);
  connect(btnLoadTaxo, &QPushButton::clicked, this, &TfrmPPD::actLoadTaxoExecute);
  connect(btnSaveTaxo, &QPushButton::clicked, this, &TfrmPPD::btnSaveTaxoClick);
  // Cancelling the dialog or a failed load leaves the label and the Save button as they were.
  // Disabling Save also switches off the automatic save in closeEvent, which looks at that button.
  connect(btnLoadHitTable, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, "Load hit table", QString::fromStdString(GetTaxonomyFolder(FProject)),
        "Hit tables (*.HIT *.hit)");
    if (file.isEmpty() || !TaxoGrid.LoadFromFile(file.toStdString())) return;
    TaxoGridView->Model().Reload();
    lblTaxoFile->setText(file);
    btnSaveTaxo->setEnabled(false); // a hit table is not saved over the taxonomy table
  });
  connect(btnAddRow, &QPushButton::clicked, this, [this] {
    TaxoGrid.SetRowCount(TaxoGrid.RowCount() + 1);
    TaxoGridView->Model().Reload();
  });
  // The row numbers are collected first and deleted from the highest down. With rows 3 and 7
  // selected, 7 goes first and 3 keeps its number; the other way round, row 7 would have become 6.
  // Qt's selectedRows reports just the rows selected over their full width, and header rows are
  // skipped.
  connect(btnDeleteRow, &QPushButton::clicked, this, [this] {
    std::vector<int> rows;
    for (const QModelIndex& i : TaxoGridView->selectionModel()->selectedRows())
      rows.push_back(i.row());
    std::sort(rows.rbegin(), rows.rend());
    for (int r : rows)
      if (r >= TaxoGrid.FixedRows) TaxoGrid.DeleteRow(r);
    TaxoGridView->Model().Reload();
  });
  // Selection and editing exclude each other: while the button is pressed the cells cannot be
  // edited. The window title shows the mode until something else sets it, such as a click on a
  // cell.
  connect(btnSelect, &QPushButton::toggled, this, [this](bool Selecting) {
    TaxoGridView->Model().Editable = !Selecting;
    setWindowTitle(Selecting ? "Multi selection mode" : "Editing mode");
    btnSelect->setText(Selecting ? "Select mode" : "Edit mode");
  });
  connect(btnShowHints, &QPushButton::toggled, this,
          [this](bool On) { TaxoGridView->AlowContentHints = On; });
  connect(TaxoGridView, &QTableView::clicked, this, [this](const QModelIndex& Index) {
    setWindowTitle(QString("Row: %1  Col: %2").arg(Index.row()).arg(Index.column()));
  });
  auto applyTax = [this] {
    TaxoGridView->SetDefaultSizes(spnCellWidthTax->value(), spnCellHeigtTax->value());
  };
  connect(spnCellWidthTax, &QSpinBox::valueChanged, this, applyTax);
  connect(spnCellHeigtTax, &QSpinBox::valueChanged, this, applyTax);
  PageCtrl->addTab(tabTaxonomy, "Taxonomy DB");

  tabCharts = new QWidget;
  auto* charts = new QVBoxLayout(tabCharts);
  auto* ranks = new QHBoxLayout;
  // The index in this array is the rank number for RankCaption, RankButtons and LoadChart, so the
  // order must agree in all of them. It starts at gene = 0 and is one lower than the index in
  // cmbTaxonom, where entry 0 is "N/A": order is 4 here and 5 there.
  const char* names[] = {"radGene",  "radDomain", "radPhylum", "radClass",
                         "radOrder", "radFamily", "radGenus",  "radSpecies"};
  for (int r = 0; r < 8; ++r) {
    auto* button = new QRadioButton(QString::fromStdString(RankCaption(r)), tabCharts);
    button->setObjectName(names[r]);
    RankButtons.push_back(button);
    ranks->addWidget(button);
    // clicked reacts to the user alone. Checking a button from code does not emit it, which is why
    // btnComputeTaxoClick calls LoadChart itself.
    connect(button, &QRadioButton::clicked, this, [this, r] { LoadChart(r); });
  }
  ranks->addStretch();
  charts->addLayout(ranks);
  auto* chartScroll = new QScrollArea(tabCharts);
  imgChart = new QLabel;
  imgChart->setObjectName("imgChart");
  imgChart->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  chartScroll->setWidget(imgChart);
  // The label keeps its own size instead of being fitted to the viewport, so a large chart can be
  // scrolled. In return LoadChart has to resize the label to the picture.
  chartScroll->setWidgetResizable(false);
  charts->addWidget(chartScroll, 1);
  PageCtrl->addTab(tabCharts, "Charts");

  tabLog = new QWidget;
  auto* log = new QVBoxLayout(tabLog);
  Log = new QTextEdit(tabLog);
  Log->setObjectName("Log");
  Log->setReadOnly(true);
  Log->setLineWrapMode(QTextEdit::NoWrap);
  log->addWidget(Log);
  PageCtrl->addTab(tabLog, "Log");
}

// Fills the File, Options and Help menus, with function keys for the common actions. The three
// actions that load design tables start disabled, and UpdatePanels enables them when the multiple
// probe module is shown.
void TfrmPPD::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  mnuLoadMis1 = file->addAction("Load &Mismatch table (step 1)", QKeySequence(Qt::Key_F5), this,
                                [this] { LoadMismatchTable1(); });
  mnuLoadMis2 = file->addAction("Load Mismatch table (step 2)", QKeySequence(Qt::Key_F6), this,
                                &TfrmPPD::LoadMisTable2);
  mnuLoadOptim = file->addAction("Load Optimized Com&binations", QKeySequence(Qt::Key_F7), this,
                                 &TfrmPPD::LoadCombinationsSt4);
  file->addAction("Load Tax&onomy Database", QKeySequence(Qt::Key_F8), this,
                  &TfrmPPD::actLoadTaxoExecute);
  file->addAction("View lo&g", QKeySequence(Qt::Key_F9), this,
                  [this] { PageCtrl->setCurrentWidget(tabLog); });
  file->addAction("&Save log", QKeySequence(Qt::Key_F10), this, &TfrmPPD::SaveLog);
  file->addAction("Clea&r log", QKeySequence(Qt::Key_F11), this, &TfrmPPD::ClearLog);
  file->addSeparator();
  file->addAction("E&xit PPD", this, &QWidget::close);
  for (QAction* a : {mnuLoadMis1, mnuLoadMis2, mnuLoadOptim})
    a->setEnabled(false);

  QMenu* options = menuBar()->addMenu("&Options");
  options->addAction("&Settings", QKeySequence(Qt::Key_F3), this, [this] {
    FSettings.show();
    FSettings.raise();
  });
  mnuShowModules = options->addAction("Show left panel");
  mnuShowModules->setShortcut(QKeySequence(Qt::Key_F4));
  mnuShowModules->setCheckable(true);
  mnuShowModules->setChecked(true);
  connect(mnuShowModules, &QAction::toggled, pnlModules, &QWidget::setVisible);
  options->addAction("&Cancel job", QKeySequence(Qt::CTRL | Qt::Key_Q), this, &TfrmPPD::CancelJob);

  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("[BT] &Convert 'combinations' file to TXT", this, &TfrmPPD::mnuConvComb2TxtClick);
  help->addAction("[BT] &Show stats for 'combinations' file...", this, &TfrmPPD::mnuShowStatsClick);
  connect(FSettings.spnGridFont, &QSpinBox::valueChanged, this, &TfrmPPD::ApplyGridFont);
}

// Copies the view's font and changes just the point size, so the family that LoadSettings gave the
// taxonomy table is kept.
void TfrmPPD::ApplyGridFont(int Size) {
  for (QWidget* view : {static_cast<QWidget*>(MGridView), static_cast<QWidget*>(TaxoGridView)}) {
    QFont font = view->font();
    font.setPointSize(Size);
    view->setFont(font);
  }
}

// The settings come first, because they decide which submodule is chosen. UpdatePanels is then
// called directly, since restoring a choice that is already set emits no signal and would leave
// the panels unarranged.
void TfrmPPD::Initialize() {
  LoadSettings();
  UpdatePanels();
}

// One constant per hybridization type, with DNA/RNA as the fallback: 0.7 for RNA/RNA, 0.41 for
// DNA/DNA, otherwise 0.8. It is read afresh when a job is prepared, so the buttons are the source
// and MGrid.GcConstant is a copy.
long double TfrmPPD::GetGcConstant() const {
  if (RNARNA->isChecked()) return 0.7L;
  if (DNADNA->isChecked()) return 0.41L;
  return 0.8L;
}

// Makes the folder the current project and fills the grid's headers with the names of its probe
// and target files. Returns false after a message when either kind is missing; a missing subfolder
// counts as an empty one. The grid is not touched before that check has passed.
bool TfrmPPD::LoadProjectFiles(const std::string& ProjectFolder) {
  FProject = oldlib::TrailPathDelimiter(ProjectFolder);
  ProbeFiles.clear();
  TargetFiles.clear();
  for (auto [folder, list] :
       {std::pair{FProject + "Probes", &ProbeFiles}, std::pair{FProject + "Targets", &TargetFiles}})
    if (oldlib::FolderExists(folder)) oldlib::FindFiles(folder, "*.FAS*", *list, false, true);
  if (ProbeFiles.empty() || TargetFiles.empty()) {
    oldlib::ShowError("Please load at least one FASTA sequence as probes/targets! Please use the "
                      "\"Import Probes\" button.");
    return false;
  }
  MGrid.ClearAll();
  // One column per probe and one row per target, plus one of each for the headers: 20 probes and
  // 300 targets make 21 columns and 301 rows. ResizeMarks is given no size, so it follows SetSize.
  MGrid.SetSize(int(ProbeFiles.size()) + 1, int(TargetFiles.size()) + 1);
  MGrid.ResizeMarks();
  // Cuts the project folder off by its length, which requires the file's path to start with
  // FProject. With "C:/Work/P1/" (11 characters) and the file "C:/Work/P1/Probes/a.fas" the result
  // is "Probes/". The ending delimiter is added first so that it is part of the result.
  auto relative = [this](const std::string& File) {
    return oldlib::TrailPathDelimiter(fs::path(File).parent_path().string())
        .substr(FProject.size());
  };
  MGrid.ProbeFolder = relative(ProbeFiles[0]);
  MGrid.TargetFolder = relative(TargetFiles[0]);
  // File i goes to column or row i + 1, since 0 is the header. Anyone going back from a grid
  // position to ProbeFiles or TargetFiles has to subtract 1.
  for (size_t i = 0; i < ProbeFiles.size(); ++i)
    MGrid.SetCell(int(i) + 1, 0, fs::path(ProbeFiles[i]).filename().string());
  for (size_t i = 0; i < TargetFiles.size(); ++i)
    MGrid.SetCell(0, int(i) + 1, fs::path(TargetFiles[i]).filename().string());
  MGrid.FixedRows = MGrid.FixedCols = 1;
  // The threshold and the GC constant normally reach the grid through change signals. A freshly
  // cleared grid gets them here directly, because the user may not touch those controls again.
  MGrid.MismatchThresh1 = spnMismThres1->value();
  FHasValues = false;
  lblCurProj->setText(QString::fromStdString("  Current project: " + FProject + " "));
  grpClade->setEnabled(false);
  chkThDiffSel->setChecked(false);
  chkThDiffSel->setEnabled(false);
  MGrid.GcConstant = GetGcConstant();
  MGridView->Model().Reload();
  MGridView->SetDefaultSizes(spnCellWidthMis->value(), spnCellHghtMis->value());
  MGrid.SetColWidth(0, spnFirstColWidth->value());
  MGridView->ApplySizes();
  actLoadTaxoExecute();
  UpdateFileButtons();
  return true;
}

// Shows the widgets of the chosen submodule. The mismatch and taxonomy pages stay in both, the log
// tab belongs to the multiple probe module and the charts tab to the hit maps. The current page is
// set to one that stays before the others are hidden.
void TfrmPPD::UpdatePanels() {
  const bool multi = radMultiProbe->isChecked();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tabTaxonomy), true);
  PageCtrl->setCurrentWidget(multi ? tabMismatch : tabTaxonomy);
  pnlMultiProbe->setVisible(multi);
  pnlHitMaps->setVisible(!multi);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tabLog), multi);
  grpHybrid->setVisible(multi);
  for (QAction* a : {mnuLoadMis1, mnuLoadMis2, mnuLoadOptim})
    a->setEnabled(multi);
  btnComputeTaxo->setVisible(!multi);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tabCharts), !multi);
}

// Enables each load button by whether its input file exists in the project, so work can be resumed
// from any step that has left a file. Without a project the buttons are off; an empty prefix would
// otherwise make the check look in the current directory. The error_code form keeps a file system
// error from throwing.
void TfrmPPD::UpdateFileButtons() {
  auto exists = [this](const char* Name) {
    std::error_code ec;
    return !FProject.empty() && fs::exists(FProject + Name, ec);
  };
  btnLoadMisTable1->setEnabled(exists(FullTableFile));
  btnLoadMisTable2->setEnabled(exists(HitMatrixFile));
  btnLoadStep3->setEnabled(exists(StandardListFile));
  btnLoadStep4->setEnabled(exists(OptimizedListFile));
  btn4OptimizeTm->setEnabled(exists(FinalListFile));
  ToleranceChanged();
}

// Step 4 makes sense only when step 3 allowed some Tm tolerance, so "0" and "0" switch its group
// off while "0" and "5" switch it on. The texts are compared, not numbers. btn4OptimizeTm also
// needs its own input file, and a disabled group overrules the button's own state.
void TfrmPPD::ToleranceChanged() {
  const bool zero = edtTolerance1->text() == "0" && edtTolerance2->text() == "0";
  grpStep4->setEnabled(!zero);
}

bool TfrmPPD::TaxonomyFileExists() const {
  std::error_code ec;
  return !FProject.empty() && fs::exists(FProject + TaxonomyFile, ec);
}

// The clade settings need the project's taxonomy file. Without it the check box is also cleared,
// so that no tick remains in a control the user cannot reach.
void TfrmPPD::CladeFollowsTaxonomy() {
  const bool taxonomy = TaxonomyFileExists();
  grpClade->setEnabled(taxonomy);
  chkThDiffSel->setEnabled(taxonomy);
  if (!taxonomy) chkThDiffSel->setChecked(false);
}

// The colour is set before appending, as it applies to text added afterwards. The last call takes
// back one override cursor, so the busy cursor set by RunStep ends with the first log line. With
// no override left, Qt ignores the call, so the one at the end of the job does no harm.
void TfrmPPD::AddLog(const QString& Text, int Colour) {
  Log->setTextColor(LogColourOf(Colour));
  Log->append(Text);
  QApplication::restoreOverrideCursor();
}

void TfrmPPD::ClearLog() {
  Log->clear();
  lblStatus->clear();
}

void TfrmPPD::SetStatus(const std::string& Text) {
  lblStatus->setText(QString::fromStdString(Text));
}

// Writes the log as RTF into the project folder, named after its last folder. The lines are taken
// as plain text, so the colours shown in the window are not carried over. Without a project there
// is nowhere to save and nothing happens.
void TfrmPPD::SaveLog() {
  if (FProject.empty()) return;
  const std::string name = FProject + "Log - " + oldlib::ExtractLastFolder(FProject) + ".LOG.RTF";
  platform::RtfWriter rtf;
  for (const QString& line : Log->toPlainText().split('\n'))
    rtf.AddLine(line.toStdString(), 0, false);
  if (!oldlib::SaveBytesToFile(name, rtf.Document())) oldlib::ShowError("Cannot save " + name);
}

namespace {

// Returns an empty string when the user cancels, which both callers treat as the end of the
// action. It is used only when PickCombinationFile is not set.
QString AskCombinationFile(QWidget* Parent, const QString& Folder) {
  return QFileDialog::getOpenFileName(Parent, "Open", Folder,
                                      "All \"Combinations\" files (*.step?);;All files (*)");
}

} // namespace

// Turns a chosen combinations file into readable text under a fixed name in the project folder,
// whichever file was picked. It works on MGrid directly and not through RunStep, so it must not
// run during a job, whose end would replace MGrid.
void TfrmPPD::mnuConvComb2TxtClick() {
  if (Busy()) return;
  SetStatus("Loading combinations file from disk and converting it to TXT file.");
  PageCtrl->setCurrentWidget(tabLog);
  const QString folder = QString::fromStdString(FProject);
  const QString file =
      PickCombinationFile ? PickCombinationFile(folder) : AskCombinationFile(this, folder);
  if (file.isEmpty()) return;
  TCombinationList list;
  std::string error;
  LoadCombinations(MGrid, FProject, file.toStdString(), list, error, FJob->Sink());
  // LoadCombinations is given MGrid itself, so the view is reloaded before the error is looked at.
  MGridView->Model().Reload();
  AddLog(QString::fromStdString(error), int(TLogColour::Red));
  if (!error.empty()) return;
  const std::string name = "Combinations-Crosshybrid removed.TXT";
  oldlib::StringToFile(FProject + name, CombinationsText(list.Groups), true, true);
  SetStatus("\r\n\r\n\r\n\r\n\r\n\r\nSaved as: " + name);
}

// Loads a combinations file in the same way and logs the smallest and largest Tm difference over
// its probe mixes. ComputeDeltaTm gives both through its last two arguments, using the
// hybridization type chosen now and not one stored with the file.
void TfrmPPD::mnuShowStatsClick() {
  if (Busy()) return;
  PageCtrl->setCurrentWidget(tabLog);
  const QString folder = QString::fromStdString(FProject);
  const QString file =
      PickCombinationFile ? PickCombinationFile(folder) : AskCombinationFile(this, folder);
  if (file.isEmpty()) return;
  TCombinationList list;
  std::string error;
  LoadCombinations(MGrid, FProject, file.toStdString(), list, error, FJob->Sink());
  MGridView->Model().Reload();
  if (!error.empty()) {
    AddLog(QString::fromStdString(error), int(TLogColour::Red));
    return;
  }
  TDeltaTm deltas;
  long double low = 0, high = 0;
  MGrid.ComputeDeltaTm(list.Groups, deltas, GetGcConstant(), low, high);
  AddLog(QString::fromStdString("Lowest  Tm difference among all probe mixes: " +
                                oldlib::Real2Str(2, low)),
         int(TLogColour::Black));
  AddLog(QString::fromStdString("Highest Tm difference among all probe mixes: " +
                                oldlib::Real2Str(2, high)),
         int(TLogColour::Black));
}

bool TfrmPPD::Busy() const { return FJob->Busy(); }

void TfrmPPD::WaitForJob() { FJob->Wait(); }

// Asks first, then requests the stop without waiting for it. The panels are unlocked later, when
// the job ends and RunStep's completion function runs.
void TfrmPPD::CancelJob() {
  if (!Busy()) return;
  if (platform::UI().MessageBox("Do you want to cancel?", platform::ApplicationTitle(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
    FJob->Stop();
}

// Runs Work as a job and Done after it. Work receives a private copy of the grid and must not
// touch widgets or MGrid; what it needs from the panel is captured by value beforehand. While a
// job is running the request is refused with a warning and neither function is called. Both step
// panels are locked until the end, so one job runs at a time.
void TfrmPPD::RunStep(std::function<void(TMismatchGrid&)> Work, std::function<void()> Done) {
  if (Busy()) {
    oldlib::ShowWarning("A job is running. Please wait until it ends or cancel it.");
    return;
  }
  // The copy lets the window go on painting MGrid while the job changes its own grid. FWork owns
  // it and the job uses a raw pointer, so FWork must not be reset before the job has ended.
  FWork = std::make_unique<TMismatchGrid>(MGrid);
  btnCancelJob->setEnabled(true);
  pnlMultiProbe->setEnabled(false);
  pnlHitMaps->setEnabled(false);
  prgJob->setValue(0);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  TMismatchGrid* work = FWork.get();
  FJob->Start([Work = std::move(Work), work] { Work(*work); },
              [this, Done = std::move(Done)] {
                // The copy replaces MGrid however the job ended, cancelled or failed included;
                // success is reported through the step's own result object. This comes before Done
                // so that Done and the view see the new table. Changes made to MGrid during the
                // job are lost here, which is why the loaders and the clade marking check Busy
                // first.
                MGrid = *FWork;
                FWork.reset();
                QApplication::restoreOverrideCursor();
                btnCancelJob->setEnabled(false);
                pnlMultiProbe->setEnabled(true);
                pnlHitMaps->setEnabled(true);
                MGridView->Model().Reload();
                MGridView->ApplySizes();
                if (Done) Done();
                // Comes after Done because the files on disk decide in the end which load buttons
                // are usable. It also switches btnLoadMisTable1 back on, which ComputeMisTable has
                // turned off.
                UpdateFileButtons();
                // The follow-up is taken out of FAfterJob before it is called. It may start
                // another job, as btnAutoClick's does, and would otherwise run again when that one
                // ends. For this the job must already count as not busy when it calls this
                // function.
                if (auto next = std::exchange(FAfterJob, nullptr)) next();
              });
}

// Step 1. The project and threshold are read here so the job does not touch the widgets. The
// result is shared because the job fills it and the completion function reads it, both after this
// method has returned.
void TfrmPPD::ComputeMisTable() {
  btnCompMisTbl->setEnabled(false);
  btnLoadMisTable1->setEnabled(false);
  const std::string project = FProject;
  const int thresh1 = spnMismThres1->value();
  auto result = std::make_shared<TStep1Result>();
  RunStep(
      [this, project, thresh1, result](TMismatchGrid& Grid) {
        *result = mixora::ComputeMisTable(Grid, project, thresh1, FJob->Sink());
      },
      [this, result] {
        FHasValues = result->Saved;
        if (result->Saved) SetStatus("Mismatch table saved as MismatchTable_Full.st1");
        CladeFollowsTaxonomy();
        // A cancelled run can be repeated at once, whereas after another failure the button stays
        // off until LoadMismatchTable1 succeeds. "Apply thresholds" needs the saved table, and
        // step 3 stays locked until step 2 has been done on it.
        btnCompMisTbl->setEnabled(result->Saved || result->Cancelled);
        btnApplyDiez->setEnabled(result->Saved);
        spnMismThres1->setEnabled(true);
        btn3StartComb->setEnabled(false);
      });
}

// Loads the full table of step 1 and sets the buttons as if it had just been computed. The
// conditions are checked in order, so the table is read only when no job runs and the file exists;
// error therefore has text only if the reading itself failed. btnAutoClick relies on the returned
// value.
bool TfrmPPD::LoadMismatchTable1() {
  lblStatus->clear();
  SetStatus("Loading mismatch table...");
  std::string error;
  std::error_code ec;
  if (!Busy() && fs::exists(FProject + FullTableFile, ec) &&
      MGrid.LoadTable(FProject + FullTableFile, error)) {
    SetStatus("Mismatch table 1 succesfuly loaded from disk. (MismatchTable_Full.st1)");
    FHasValues = true;
    // Going back to "N/A" starts the loaded table without a clade choice. btnAutoClick must
    // therefore select its clade after this method and not before.
    cmbTaxonom->setCurrentIndex(0);
    MGrid.FixedRows = MGrid.FixedCols = 1;
    MGridView->Model().Reload();
    spnFirstColWidth->setValue(MGrid.ColWidths(0));
    if (MGrid.ColCount() > 1) spnCellWidthMis->setValue(MGrid.ColWidths(1));
    spnCellHghtMis->setValue(MGrid.RowHeights(0));
    // The threshold comes from the panel, so the loaded table is shown with the user's current
    // value.
    MGrid.MismatchThresh1 = spnMismThres1->value();
    btnCompMisTbl->setEnabled(true);
    btnApplyDiez->setEnabled(true);
    CladeFollowsTaxonomy();
    spnMismThres1->setEnabled(true);
    btn3StartComb->setEnabled(false);
    return true;
  }
  AddLog("Mismatch table cannot be loaded!", int(TLogColour::Red));
  if (!error.empty()) AddLog(QString::fromStdString(error), int(TLogColour::Red));
  PageCtrl->setCurrentWidget(tabLog);
  return false;
}

// Loads the table left by step 2, so step 3 can start directly. Applying thresholds and changing
// threshold 1 are locked, as they belong to the full table; LoadMismatchTable1 unlocks them again.
void TfrmPPD::LoadMisTable2() {
  ClearLog();
  std::string error;
  if (!Busy() && oldlib::FileExistsMsg(FProject + HitMatrixFile) &&
      MGrid.LoadTable(FProject + HitMatrixFile, error)) {
    MGrid.FixedRows = MGrid.FixedCols = 1;
    MGridView->Model().Reload();
    SetStatus("Mismatch table succesfuly loaded from disk. (MismatchTable_Comb.st2)");
    FHasValues = true;
    btn3StartComb->setEnabled(true);
    btnApplyDiez->setEnabled(false);
    spnMismThres1->setEnabled(false);
    return;
  }
  AddLog("Mismatch table 2 cannot be loaded!", int(TLogColour::Red));
  PageCtrl->setCurrentWidget(tabLog);
}

// Step 2. Starting step 3 is locked first and released only after the result has been saved, so
// its button tells whether a hit matrix is ready. Computing mismatches is also turned off and not
// turned on again here; loading the full table does that.
void TfrmPPD::ApplyDiezClick() {
  btn3StartComb->setEnabled(false);
  btnCompMisTbl->setEnabled(false);
  TStep2Settings s;
  s.Thresh1 = spnMismThres1->value();
  s.Thresh2 = spnMismThres2->value();
  s.GcConstant = GetGcConstant();
  s.TaxonomicItem = cmbTaxonom->currentIndex();
  s.TmDiffText = edtTmDiff->text().toStdString();
  s.Verbose = FSettings.chkVerbose->isChecked();
  const std::string project = FProject;
  auto result = std::make_shared<TStep2Result>();
  RunStep([this, s, project, result](
              TMismatchGrid& Grid) { *result = ApplyThresholds(Grid, s, project, FJob->Sink()); },
          [this, result] {
            if (!result->Saved) {
              if (!result->Error.empty()) PageCtrl->setCurrentWidget(tabLog);
              return;
            }
            // The thresholds just used are stored at once and not only when the window closes.
            SaveSettings();
            btn3StartComb->setEnabled(true);
          });
}

// Collects the panel's values for step 3. K is tested from 5 downwards and falls back to 2. The
// tick for the largest threshold difference counts only while its box is enabled, so a caller that
// sets it from code has to enable the box too.
TStep3Settings TfrmPPD::Step3Settings() const {
  TStep3Settings s;
  s.K = chkBy5->isChecked() ? 5 : chkBy4->isChecked() ? 4 : chkBy3->isChecked() ? 3 : 2;
  s.ToleranceInt = edtTolerance1->text().toStdString();
  s.ToleranceDec = edtTolerance2->text().toStdString();
  s.Thresh1 = spnMismThres1->value();
  s.Thresh2 = spnMismThres2->value();
  s.GcConstant = GetGcConstant();
  s.AutoStartOptimized = FSettings.chkAutoStartOpt->isChecked();
  s.RefreshEvery = FSettings.spnRefresh->value();
  s.SelectMaxTh2Th1 = chkThDiffSel->isEnabled() && chkThDiffSel->isChecked();
  return s;
}

// The log is saved only for a completed run or one that ended with a single probe; the latter also
// gets a message. With an error the log page is brought to the front, since the details are there.
void TfrmPPD::AfterStep3(const TStep3Outcome& Outcome) {
  if (Outcome.Result == TStep3Result::Complete || Outcome.Result == TStep3Result::SingleProbe)
    SaveLog();
  if (Outcome.Result == TStep3Result::SingleProbe)
    platform::UI().MessageBox("Job successfully ended!", platform::ApplicationTitle(),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
  if (!Outcome.Error.empty()) PageCtrl->setCurrentWidget(tabLog);
}

// Common frame for the three ways into step 3, which differ only in the call made by Pass. The log
// is cleared first, so the file AfterStep3 saves covers this run alone. TStep3 is created inside
// the job, on the job's grid copy, and lives no longer than the call.
void TfrmPPD::RunStep3(std::function<TStep3Outcome(TStep3&, const std::string&)> Pass) {
  ClearLog();
  PageCtrl->setCurrentWidget(tabLog);
  const TStep3Settings s = Step3Settings();
  const std::string project = FProject;
  auto outcome = std::make_shared<TStep3Outcome>();
  RunStep(
      [this, s, project, outcome, Pass = std::move(Pass)](TMismatchGrid& Grid) {
        TStep3 step(Grid, project, s, FJob->Sink());
        *outcome = Pass(step, project);
      },
      [this, outcome] { AfterStep3(*outcome); });
}

void TfrmPPD::btn3StartCombClick() {
  RunStep3([](TStep3& Step, const std::string&) { return Step.StartCombinations(); });
}

// This button and "Load optimized" use the same entry and differ only in the list file they pass,
// so a change to ContinueFromFile affects both.
void TfrmPPD::btnLoadStep3Click() {
  RunStep3([](TStep3& Step, const std::string& Project) {
    return Step.ContinueFromFile(Project + StandardListFile);
  });
}

void TfrmPPD::LoadCombinationsSt4() {
  RunStep3([](TStep3& Step, const std::string& Project) {
    return Step.ContinueFromFile(Project + OptimizedListFile);
  });
}

// Step 4. The threshold is built from its own pair of boxes, not from the tolerance of step 3. An
// empty function is passed as Done because the general work at the end of RunStep is enough.
void TfrmPPD::btn4OptimizeTmClick() {
  PageCtrl->setCurrentWidget(tabLog);
  const long double threshold =
      TmTolerance(edtTolerance3->text().toStdString(), edtTolerance4->text().toStdString());
  const long double gc = GetGcConstant();
  const std::string project = FProject;
  RunStep([this, threshold, gc, project](
              TMismatchGrid& Grid) { OptimizeTm(Grid, project, threshold, gc, FJob->Sink()); },
          {});
}

// Step 5. The radio buttons exclude each other, so one flag tells whether the mixes come from step
// 4 or step 3. It is read before the job starts.
void TfrmPPD::btn6ReduceCrossClick() {
  PageCtrl->setCurrentWidget(tabLog);
  const bool fromStep4 = radStep4->isChecked();
  const std::string project = FProject;
  RunStep(
      [this, fromStep4, project](TMismatchGrid& Grid) {
        ReduceCrossHybridization(Grid, project, fromStep4, FJob->Sink());
      },
      {});
}

// Chains loading table 1, step 2 with clade entry 5 ("order") and step 3. The entry is selected
// after loading, which resets it to "N/A". The follow-up is stored before step 2 starts, as it is
// looked up when that job ends.
void TfrmPPD::btnAutoClick() {
  if (Busy() || !LoadMismatchTable1()) return;
  cmbTaxonom->setCurrentIndex(5);
  FAfterJob = [this] {
    // The button is enabled only if step 2 saved its result, so a cancelled or failed step 2 ends
    // the chain here. The box is enabled before it is ticked, because Step3Settings ignores a tick
    // in a disabled one.
    if (!btn3StartComb->isEnabled()) return;
    chkThDiffSel->setEnabled(true);
    chkThDiffSel->setChecked(true);
    btn3StartCombClick();
  };
  ApplyDiezClick();
}

// Computes the hit maps from the full table on disk, whatever MGrid holds at the time, for example
// a hit matrix. The chart buttons are off meanwhile so that no chart is opened while the files are
// being made; the failure path has to switch them on again itself.
void TfrmPPD::btnComputeTaxoClick() {
  for (QRadioButton* r : RankButtons)
    r->setEnabled(false);
  ClearLog();
  imgChart->clear();
  TMismatchGrid table;
  std::string error;
  if (!table.LoadTable(FProject + FullTableFile, error)) {
    oldlib::ShowError("Cannot calculate hit maps! Please generate missmatch table first.");
    for (QRadioButton* r : RankButtons)
      r->setEnabled(true);
    return;
  }
  // The hybridization buttons update MGrid alone, so this separate table needs its constant set by
  // hand.
  table.GcConstant = GetGcConstant();
  PageCtrl->setCurrentWidget(tabCharts);
  THitMapSettings s;
  s.GraphHeight = spnGraphHeight->value();
  s.CompactDist = spnCompactDist->value();
  s.AutoSpatiate = chkAutoSpatiate->isChecked();
  s.BottomDistance = spnBottDistance->value();
  s.MaxYAxis = spnMaxYAxis->value();
  s.ThreshLine = spnThreshLine->value();
  s.TmCorrections = chkTmCorrections->isChecked();
  // The job gets its own copy of the taxonomy table and its own mismatch table, held by shared
  // pointers because both must outlive this method. The grid RunStep offers is not used. When the
  // job ends, its taxonomy copy replaces the one on show.
  auto taxonomy = std::make_shared<TEnhancedStrGrid>(TaxoGrid);
  auto hitTable = std::make_shared<TMismatchGrid>(std::move(table));
  const std::string project = FProject;
  RunStep([this, s, project, taxonomy, hitTable](
              TMismatchGrid&) { ComputeHitMaps(*hitTable, *taxonomy, project, s, FJob->Sink()); },
          [this, taxonomy] {
            TaxoGrid = *taxonomy;
            TaxoGridView->Model().Reload();
            for (QRadioButton* r : RankButtons)
              r->setEnabled(true);
            // Checking the button from code does not emit clicked, so the first chart is loaded by
            // the call below.
            RankButtons[0]->setChecked(true);
            LoadChart(0);
          });
}

// The file name is built from the rank's caption, so captions and chart files must stay in step.
// If the file is missing, the picture shown so far remains.
void TfrmPPD::LoadChart(int Rank) {
  const std::string file = GetTaxonomyFolder(FProject) + "Chart " + RankCaption(Rank) + ".BMP";
  if (!oldlib::FileExistsMsg(file)) return;
  const QPixmap picture(QString::fromStdString(file));
  imgChart->setPixmap(picture);
  imgChart->resize(picture.size());
}

// Reads the project's taxonomy table and allows saving it. If it is missing or unreadable, the
// clade choice falls back to "N/A", since there is nothing to filter by.
void TfrmPPD::actLoadTaxoExecute() {
  const std::string file = FProject + TaxonomyFile;
  std::error_code ec;
  if (fs::exists(file, ec) && TaxoGrid.LoadFromFile(file)) {
    TaxoGridView->Model().Reload();
    TaxoGridView->SetDefaultSizes(spnCellWidthTax->value(), spnCellHeigtTax->value());
    lblTaxoFile->setText(QString::fromStdString(file));
    btnSaveTaxo->setEnabled(true);
    return;
  }
  cmbTaxonom->setCurrentIndex(0);
}

// Writes the current table twice, first under a name with the time in it and then over
// Taxonomy.TAX, so earlier saves stay available as separate files. The time contains colons, which
// Windows does not allow in file names, hence CorrectFilename.
void TfrmPPD::btnSaveTaxoClick() {
  const std::string folder = GetTaxonomyFolder(FProject);
  std::string stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
  stamp = oldlib::CorrectFilename(stamp, '-');
  TaxoGrid.SaveToFile(folder + "TaxonomyDB = Backup" + stamp + ".TAX");
  TaxoGrid.SaveToFile(folder + "Taxonomy.TAX");
}

// The job is ended first, since it uses this window and the project's files. The table is saved
// automatically only if Save is enabled, so a hit table loaded over it is not written to
// Taxonomy.TAX. Closed is emitted last, when everything has been stored.
void TfrmPPD::closeEvent(QCloseEvent* Event) {
  FJob->Stop();
  FJob->Wait();
  if (chkAutoSave->isChecked() && btnSaveTaxo->isEnabled()) btnSaveTaxoClick();
  SaveSettings();
  QMainWindow::closeEvent(Event);
  emit Closed();
}

// Restores the controls through their setters, so connected handlers run as if the user had made
// the changes. Section and key names must match those in SaveSettings, and the defaults repeat the
// values the controls are built with.
void TfrmPPD::LoadSettings() {
  platform::IniFile ini(FIniFile);
  if (ini.ReadBool("PPD", "Maximized", false))
    setWindowState(Qt::WindowMaximized);
  else
    setGeometry(ini.ReadInteger("PPD", "left", 230), ini.ReadInteger("PPD", "top", 70),
                ini.ReadInteger("PPD", "width", 980), ini.ReadInteger("PPD", "height", 900));
  // The stored position may lie outside the present screens, for instance after a monitor was
  // removed.
  KeepOnScreen(*this);
  mnuShowModules->setChecked(ini.ReadBool("PPD", "mnuShowModules", true));
  // Called directly because restoring an unchanged check state emits no signal.
  pnlModules->setVisible(mnuShowModules->isChecked());
  // Qt ignores unchecking the active button of an exclusive group, while checking one releases the
  // others. So if both "Comb of 2" and "Comb of 4" read true, the later one wins and K is 4; if
  // all read false, the button that was on stays on.
  chkBy2->setChecked(ini.ReadBool("PPD", "Comb of 2", true));
  chkBy3->setChecked(ini.ReadBool("PPD", "Comb of 3", false));
  chkBy4->setChecked(ini.ReadBool("PPD", "Comb of 4", false));
  chkBy5->setChecked(ini.ReadBool("PPD", "Comb of 5", false));
  edtTaxoExclusion->setText(QString::fromStdString(ini.ReadString("PPD_User", "TaxExclusion", "")));
  spnFirstColWidth->setValue(ini.ReadInteger("PPD_User", "spnFirstColWidth", 160));
  spnCellWidthMis->setValue(ini.ReadInteger("PPD_User", "spnCellWidthMis", 36));
  spnCellHghtMis->setValue(ini.ReadInteger("PPD_User", "spnCellHghtMis", 14));
  spnCellHeigtTax->setValue(ini.ReadInteger("PPD_Taxonomy", "spnCellHeigtTax", 16));
  spnCellWidthTax->setValue(ini.ReadInteger("PPD_Taxonomy", "spnCellWidthTax", 55));
  chkAutoSave->setChecked(ini.ReadBool("PPD_Taxonomy", "AutoSave", true));
  // The family has to be set before ApplyGridFont at the end, which adds the point size to the
  // font it finds. Afterwards this line would discard that size.
  QFont font(QString::fromStdString(ini.ReadString("PPD_Taxonomy", "FontName", "Arial")));
  TaxoGridView->setFont(font);
  spnMismThres1->setValue(ini.ReadInteger("PPD_Trshld", "MismatchTrshld1", 8));
  spnMismThres2->setValue(ini.ReadInteger("PPD_Trshld", "MismatchTrshld2", 15));
  // A missing entry reads as -1, which would leave the list with nothing selected; the maximum
  // turns it into 0, "N/A".
  cmbTaxonom->setCurrentIndex(std::max(0, ini.ReadInteger("PPD_Trshld", "OnlyThisTaxo", -1)));
  edtTolerance1->setText(QString::fromStdString(ini.ReadString("PPD_Tm", "edtTolerance1", "0")));
  edtTolerance2->setText(QString::fromStdString(ini.ReadString("PPD_Tm", "edtTolerance2", "0")));
  edtTolerance3->setText(QString::fromStdString(ini.ReadString("PPD_Tm", "edtTolerance3", "0")));
  edtTolerance4->setText(QString::fromStdString(ini.ReadString("PPD_Tm", "edtTolerance4", "0")));
  edtTmDiff->setText(QString::fromStdString(ini.ReadString("PPD_Tm", "edtTmDiff", "0.05")));
  RNARNA->setChecked(ini.ReadBool("PPD_HybridType", "RNARNA", false));
  DNADNA->setChecked(ini.ReadBool("PPD_HybridType", "DNADNA", false));
  if (ini.ReadBool("PPD_HybridType", "DNARNA", true)) DNARNA->setChecked(true);
  radTaxonomy->setChecked(ini.ReadBool("PPD_Stage", "radTaxonomy", false));
  if (ini.ReadBool("PPD_Stage", "radMultiProbe", true)) radMultiProbe->setChecked(true);
  (ini.ReadBool("PPD_CrossHyb", "radStep3", true) ? radStep3 : radStep4)->setChecked(true);
  FSettings.move(ini.ReadInteger("PPD_Settings", "left", 1),
                 ini.ReadInteger("PPD_Settings", "top", 255));
  spnBottDistance->setValue(ini.ReadInteger("PPD_Settings", "BottomDistance", 270));
  spnMaxYAxis->setValue(ini.ReadInteger("PPD_Settings", "MaxYAxis", 50));
  spnThreshLine->setValue(ini.ReadInteger("PPD_Settings", "spnThreshLine", 20));
  spnGraphHeight->setValue(ini.ReadInteger("PPD_Settings", "GraphHeight", 900));
  spnCompactDist->setValue(ini.ReadInteger("PPD_Settings", "spnCompactDist", 2));
  FSettings.spnRefresh->setValue(ini.ReadInteger("PPD_Settings", "spnRefresh", 99));
  FSettings.spnGridFont->setValue(ini.ReadInteger("PPD_Settings", "spnGridFont", 8));
  FSettings.chkVerbose->setChecked(ini.ReadBool("PPD_Settings", "chkVerbose", false));
  chkAutoSpatiate->setChecked(ini.ReadBool("PPD_Settings", "chkAutoSpatiate", true));
  FSettings.chkAutoStartOpt->setChecked(ini.ReadBool("PPD_Settings", "chkAutoStartOpt", true));
  // Also when the stored size equals the spinner's own value (no change signal).
  ApplyGridFont(FSettings.spnGridFont->value());
  // Called directly, as texts equal to those already in the boxes emit no change signal.
  ToleranceChanged();
}

// Writes what LoadSettings reads, so a new setting has to be added in both places under the same
// section and key. Besides closeEvent, a successful step 2 calls it as well.
void TfrmPPD::SaveSettings() {
  platform::IniFile ini(FIniFile);
  const bool maximized = isMaximized();
  ini.WriteBool("PPD", "Maximized", maximized);
  // For a maximized window the normal bounds are stored and not the screen-filling ones, so the
  // size to return to is not lost.
  const QRect bounds = maximized ? normalGeometry() : geometry();
  ini.WriteInteger("PPD", "left", bounds.left());
  ini.WriteInteger("PPD", "top", bounds.top());
  ini.WriteInteger("PPD", "width", bounds.width());
  ini.WriteInteger("PPD", "height", bounds.height());
  ini.WriteBool("PPD", "mnuShowModules", mnuShowModules->isChecked());
  ini.WriteBool("PPD", "Comb of 2", chkBy2->isChecked());
  ini.WriteBool("PPD", "Comb of 3", chkBy3->isChecked());
  ini.WriteBool("PPD", "Comb of 4", chkBy4->isChecked());
  ini.WriteBool("PPD", "Comb of 5", chkBy5->isChecked());
  ini.WriteString("PPD_User", "TaxExclusion", edtTaxoExclusion->text().toStdString());
  ini.WriteInteger("PPD_User", "spnFirstColWidth", spnFirstColWidth->value());
  ini.WriteInteger("PPD_User", "spnCellWidthMis", spnCellWidthMis->value());
  ini.WriteInteger("PPD_User", "spnCellHghtMis", spnCellHghtMis->value());
  ini.WriteInteger("PPD_Taxonomy", "spnCellHeigtTax", spnCellHeigtTax->value());
  ini.WriteInteger("PPD_Taxonomy", "spnCellWidthTax", spnCellWidthTax->value());
  ini.WriteBool("PPD_Taxonomy", "AutoSave", chkAutoSave->isChecked());
  ini.WriteInteger("PPD_Trshld", "MismatchTrshld1", spnMismThres1->value());
  ini.WriteInteger("PPD_Trshld", "MismatchTrshld2", spnMismThres2->value());
  ini.WriteInteger("PPD_Trshld", "OnlyThisTaxo", cmbTaxonom->currentIndex());
  ini.WriteString("PPD_Tm", "edtTolerance1", edtTolerance1->text().toStdString());
  ini.WriteString("PPD_Tm", "edtTolerance2", edtTolerance2->text().toStdString());
  ini.WriteString("PPD_Tm", "edtTolerance3", edtTolerance3->text().toStdString());
  ini.WriteString("PPD_Tm", "edtTolerance4", edtTolerance4->text().toStdString());
  ini.WriteString("PPD_Tm", "edtTmDiff", edtTmDiff->text().toStdString());
  ini.WriteBool("PPD_HybridType", "RNARNA", RNARNA->isChecked());
  ini.WriteBool("PPD_HybridType", "DNARNA", DNARNA->isChecked());
  ini.WriteBool("PPD_HybridType", "DNADNA", DNADNA->isChecked());
  ini.WriteBool("PPD_Stage", "radTaxonomy", radTaxonomy->isChecked());
  ini.WriteBool("PPD_Stage", "radMultiProbe", radMultiProbe->isChecked());
  ini.WriteBool("PPD_CrossHyb", "radStep3", radStep3->isChecked());
  // The settings window's position and values are stored here too, since LoadSettings of this
  // window also restores them.
  ini.WriteInteger("PPD_Settings", "left", FSettings.x());
  ini.WriteInteger("PPD_Settings", "top", FSettings.y());
  ini.WriteInteger("PPD_Settings", "BottomDistance", spnBottDistance->value());
  ini.WriteInteger("PPD_Settings", "MaxYAxis", spnMaxYAxis->value());
  ini.WriteInteger("PPD_Settings", "spnThreshLine", spnThreshLine->value());
  ini.WriteInteger("PPD_Settings", "GraphHeight", spnGraphHeight->value());
  ini.WriteInteger("PPD_Settings", "spnCompactDist", spnCompactDist->value());
  ini.WriteInteger("PPD_Settings", "spnRefresh", FSettings.spnRefresh->value());
  ini.WriteInteger("PPD_Settings", "spnGridFont", FSettings.spnGridFont->value());
  ini.WriteBool("PPD_Settings", "chkVerbose", FSettings.chkVerbose->isChecked());
  ini.WriteBool("PPD_Settings", "chkAutoSpatiate", chkAutoSpatiate->isChecked());
  ini.WriteBool("PPD_Settings", "chkAutoStartOpt", FSettings.chkAutoStartOpt->isChecked());
  ini.Save();
}

} // namespace mixora
