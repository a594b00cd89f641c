/*
 * Builds the main window in code, carries its controls' values to and from an options record, and
 * runs CD-HIT with them. The constructor makes the controls and queues LateStartup, which loads
 * the settings and creates the viewer that the later handlers use. A run goes from
 * bntClusterStartClick through Run to RunCdHit and, when it succeeds, on to the viewer. It stays
 * inside the click handler: FRunning keeps a second run out and FStop asks the current one to end.
 * Closing the window saves the settings once and emits Closed.
 */
#include "apps/dereplicator/ui/FrmDereplicator.h"

#include "apps/dereplicator/ui/FrmViewer.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StrayCR.h"
#include "foundation-legacy/ui/FormArea.h"
#include "foundation/ccIO.h"
#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>
#include <stdexcept>

namespace fs = std::filesystem;

namespace dereplicator {
namespace {

// Shown on the first three runs; the settings file keeps the count in FWarningShown.
constexpr const char* kSlowRunNote = "Important note: CRLF With large data sets, the application "
                                     "may seem frozen. Please give it time. The delay could be as "
                                     "high as 15 minutes.";
// The pattern *.fa* also matches names such as reads.fasta and reads.fastq.
constexpr const char* kFastaFilter = "FASTA files (*.fa* *.fa *.fna *.fts *.fst *.fsa *.fsta)";
constexpr const char* kClusterFilter = "Cluster files (*.clstr)";
// Range limit for values that have no natural bound. Its negative is a valid int as well, so it
// serves as the lower limit too.
constexpr int kUnbounded = std::numeric_limits<int>::max();
// The system sound at the end of a long run (the desktop plays its own beep).
constexpr int kSystemSoundHz = 800;
constexpr int kSystemSoundMs = 200;

// Qt's std::string conversions use UTF-8 in both directions, so names with other letters survive
// the trip through the controls.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W> W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The range is set before the value because a new QSpinBox allows 0 to 99 and clamps to that: 1024
// set first would end as 99.
QSpinBox* NewSpin(QWidget* parent, const char* name, int min, int max, int value,
                  const char* hint = nullptr) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(min, max);
  spin->setValue(value);
  if (hint) spin->setToolTip(hint);
  spin->setMinimumWidth(90);
  return spin;
}

// The folder of a file name; empty for an empty name.
std::string FolderOf(const std::string& file) {
  // A bare name such as "reads.fa" has no parent path and gives an empty folder as well.
  return file.empty() ? std::string() : fs::path(file).parent_path().string();
}

// The program's web pages: the maker's product page (empty until set) and CD-HIT's.
std::string WebPage(const char* key, const char* fallback) {
  // Read straight from the settings file and not through the settings record, so SaveSettings does
  // not carry these addresses.
  platform::IniFile ini(legacy::GetAppIniFileName(false));
  return ini.ReadString("Web pages", key, fallback);
}

QString LinkText(const std::string& url, const char* caption) {
  if (url.empty()) return QString(caption) + " (no address set)";
  // The address is escaped because a quote in it would end the href attribute. One arg() call
  // fills both places: with two calls in a row, the "%20" of an address could be taken for a place
  // to fill.
  return QString("<a href=\"%1\">%2</a>").arg(Q(url).toHtmlEscaped(), caption);
}

} // namespace

// Creates every control before any settings are loaded, so the values given here are what the
// window shows until LateStartup runs.
TfrmDereplicator::TfrmDereplicator(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmDereplicator");
  setWindowTitle("Murrel dereplicator");
  setMinimumSize(640, 480);
  pgControl = Named(new QTabWidget(this), "pgControl");
  tabDereplicate = BuildDereplicatePage();
  tabHardware = BuildHardwarePage();
  tabOut = BuildLogPage();
  tabOther = BuildOtherPage();
  tabAbout = BuildAboutPage();
  // The order of these calls fixes the page numbers kept in the settings file: Dereplicate is 0
  // and the log is 2. Moving a page changes what a stored number means.
  pgControl->addTab(tabDereplicate, "&Dereplicate");
  pgControl->addTab(tabHardware, "&Hardware settings");
  pgControl->addTab(tabOut, "&Log");
  pgControl->addTab(tabOther, "&Other settings");
  pgControl->addTab(tabAbout, "&About");
  setCentralWidget(pgControl);
  // The states set during building have fired no handler, so both are called once by hand. They
  // grey out the local identity group and, as no input is named yet, the start button.
  radG0Click();
  edtClusterInpChange();
  // Queued, so that the startup work waits for the event loop. With this window as the context
  // object, Qt drops the call if the window is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { LateStartup(); }, Qt::QueuedConnection);
}

// Defined here, where TfrmViewer is a complete type, which the unique_ptr holding the viewer needs
// to delete it.
TfrmDereplicator::~TfrmDereplicator() = default;

// The option groups sit in a scroll area, while the command line and the buttons are placed below
// it and stay in sight in a low window.
QWidget* TfrmDereplicator::BuildDereplicatePage() {
  auto* tab = Named(new QWidget(this), "tabDereplicate");
  auto* tabLayout = new QVBoxLayout(tab);
  auto* scroll = new QScrollArea(tab);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);
  auto* outer = new QVBoxLayout(page);

  grpCluster = Named(new QGroupBox("Files", page), "grpCluster");
  // A group box that is not checkable emits no click signal, so its mouse events are watched in
  // eventFilter.
  grpCluster->installEventFilter(this);
  auto* files = new QFormLayout(grpCluster);
  edtClusterInp = Named(new QLineEdit(grpCluster), "edtClusterInp");
  edtClusterInp->setToolTip("The FASTA file to dereplicate");
  btnBrowseInp = Named(new QPushButton("...", grpCluster), "btnBrowseInp");
  btnBrowseInp->setToolTip("Choose the input file");
  btnBrowseInp->setFixedWidth(32);
  auto* inputRow = new QHBoxLayout;
  inputRow->addWidget(edtClusterInp, 1);
  inputRow->addWidget(btnBrowseInp);
  files->addRow("Input file", inputRow);
  edtClusterOut = Named(new QLineEdit(grpCluster), "edtClusterOut");
  edtClusterOut->setToolTip("The representative sequences are written here; the clusters go to "
                            "the same name followed by \".clstr\"");
  files->addRow("Output file", edtClusterOut);
  outer->addWidget(grpCluster);

  auto* clustering = Named(new QGroupBox("Clustering", page), "grpClustering");
  auto* form = new QFormLayout(clustering);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  spnL = NewSpin(clustering, "spnL", 1, 99999999, 10);
  spnL->setSuffix(" bases");
  form->addRow("Throw away sequences shorter than", spnL);
  spnC = NewSpin(clustering, "spnC", 75, 100, 90,
                 "Sequences at least this similar to a cluster's representative join it");
  spnC->setSuffix(" %");
  form->addRow("Sequence identity threshold", spnC);
  chkGFast =
      Named(new QCheckBox("Use fast clustering algorithm (less precisse)", clustering), "chkGFast");
  chkGFast->setChecked(true);
  chkGFast->setToolTip("A sequence joins the first cluster that is similar enough, not the most "
                       "similar one");
  form->addRow(chkGFast);
  chkR = Named(new QCheckBox("Also use reverse complement of the sequence", clustering), "chkR");
  form->addRow(chkR);
  outer->addWidget(clustering);

  auto* identity = Named(new QGroupBox("Sequence identity", page), "grpIdentity");
  auto* idLayout = new QVBoxLayout(identity);
  // Radio buttons with the same parent exclude each other. Checking one unchecks the other, so a
  // handler on radG0 alone notices both changes.
  radG1 = Named(new QRadioButton("Use global sequence identity", identity), "radG1");
  radG0 = Named(new QRadioButton("Use local sequence identity", identity), "radG0");
  radG1->setChecked(true);
  idLayout->addWidget(radG1);
  idLayout->addWidget(radG0);
  // The spin boxes below must be children of this group, because radG0Click finds them by
  // searching it.
  GroupBox1 = Named(new QGroupBox("Local sequence identity", identity), "GroupBox1");
  auto* local = new QGridLayout(GroupBox1);
  // A logical column takes two grid columns, one for the label and one for the spin box: column 1
  // uses grid columns 2 and 3. Grid column 4 stays free and gets the stretch.
  const auto addLocal = [&](int row, int col, const char* caption, QSpinBox* spin) {
    local->addWidget(new QLabel(caption, GroupBox1), row, col * 2);
    local->addWidget(spin, row, col * 2 + 1);
  };
  spnS1 = NewSpin(GroupBox1, "spnS1", 0, 100, 0,
                  "Length difference cutoff: the shorter sequence must be at least this percentage "
                  "of the representative's length");
  spnS2 = NewSpin(GroupBox1, "spnS2", 1, 999999999, 999999, "Length difference cutoff in bases");
  spnAL1 = NewSpin(GroupBox1, "spnAL1", 0, 100, 0,
                   "Alignment coverage for the longer sequence, in percent");
  spnAL2 = NewSpin(GroupBox1, "spnAL2", 1, 999999999, 999999,
                   "Alignment coverage control for the longer sequence, in bases");
  spn_aS = NewSpin(GroupBox1, "spn_aS", 1, 100, 1,
                   "Alignment coverage for the shorter sequence, in percent");
  spnAS2 = NewSpin(GroupBox1, "spnAS2", 1, 9999999, 999999,
                   "Alignment coverage control for the shorter sequence, in bases");
  spnA = NewSpin(GroupBox1, "spnA", 0, 100, 0, "Minimal alignment coverage for both sequences");
  spnUL = NewSpin(GroupBox1, "spnUL", 1, 100, 100,
                  "Maximum unmatched percentage of the longer sequence");
  spnUS = NewSpin(GroupBox1, "spnUS", 1, 100, 100,
                  "Maximum unmatched percentage of the shorter sequence");
  spnU = NewSpin(GroupBox1, "spnU", 1, 999999, 999999, "Maximum unmatched length, in bases");
  addLocal(0, 0, "Length difference (%)", spnS1);
  addLocal(0, 1, "Length difference (bases)", spnS2);
  addLocal(1, 0, "Coverage of longer (%)", spnAL1);
  addLocal(1, 1, "Coverage of longer (bases)", spnAL2);
  addLocal(2, 0, "Coverage of shorter (%)", spn_aS);
  addLocal(2, 1, "Coverage of shorter (bases)", spnAS2);
  addLocal(3, 0, "Coverage of both (%)", spnA);
  addLocal(3, 1, "Unmatched length (bases)", spnU);
  addLocal(4, 0, "Unmatched in longer (%)", spnUL);
  addLocal(4, 1, "Unmatched in shorter (%)", spnUS);
  edtMask = Named(new QLineEdit("NX", GroupBox1), "edtMask");
  edtMask->setEnabled(false);
  local->addWidget(new QLabel("Masking letters", GroupBox1), 5, 0);
  local->addWidget(edtMask, 5, 1);
  local->setColumnStretch(4, 1);
  idLayout->addWidget(GroupBox1);
  outer->addWidget(identity);
  outer->addStretch(1);
  tabLayout->addWidget(scroll, 1);

  lblCommandLine = Named(new QLabel(tab), "lblCommandLine");
  lblCommandLine->setWordWrap(true);
  lblCommandLine->setToolTip("Click to copy the command line");
  lblCommandLine->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal either; eventFilter turns a released mouse button into
  // lblCommandLineClick.
  lblCommandLine->installEventFilter(this);
  tabLayout->addWidget(lblCommandLine);
  auto* buttons = new QHBoxLayout;
  btnShowCmd = Named(new QPushButton("Show command line", tab), "btnShowCmd");
  btnStop = Named(new QPushButton("Stop", tab), "btnStop");
  // Enabled only while a run is in progress; bntClusterStartClick switches it on and off again.
  btnStop->setEnabled(false);
  btnStop->setToolTip("Ends CD-HIT's run");
  bntClusterStart = Named(new QPushButton("Dereplicate", tab), "bntClusterStart");
  bntClusterStart->setDefault(true);
  bntClusterStart->setMinimumWidth(110);
  buttons->addWidget(btnShowCmd);
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  buttons->addWidget(bntClusterStart);
  tabLayout->addLayout(buttons);

  // Connected after all controls exist: edtClusterInpChange, for example, uses the start button,
  // which is among the last to be made.
  connect(edtClusterInp, &QLineEdit::textChanged, this, [this] { edtClusterInpChange(); });
  connect(btnBrowseInp, &QPushButton::clicked, this, [this] { btnBrowseInpClick(); });
  connect(radG0, &QRadioButton::toggled, this, [this] { radG0Click(); });
  connect(btnShowCmd, &QPushButton::clicked, this, [this] { ShowCommandLine(); });
  connect(bntClusterStart, &QPushButton::clicked, this, [this] { bntClusterStartClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  return tab;
}

QWidget* TfrmDereplicator::BuildHardwarePage() {
  auto* page = Named(new QWidget(this), "tabHardware");
  auto* layout = new QVBoxLayout(page);
  auto* memory = Named(new QGroupBox("Memory", page), "grpMemory");
  auto* memForm = new QFormLayout(memory);
  memForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  chkB = Named(new QCheckBox("Store sequences to RAM", memory), "chkB");
  chkB->setChecked(true);
  chkB->setToolTip("Unchecked, the sequences stay on the disk: slower, for very large files");
  memForm->addRow(chkB);
  // A default QSpinBox would stop at 99, so the wide range is what lets large machines be
  // described here in megabytes.
  spnM = NewSpin(memory, "spnM", 10, 2000000000, 1024, "The most memory CD-HIT may use");
  spnM->setSuffix(" MB");
  memForm->addRow("Maximum memory", spnM);
  layout->addWidget(memory);

  auto* cores = Named(new QGroupBox("Processor", page), "grpCores");
  auto* coreLayout = new QGridLayout(cores);
  radCoreAll = Named(new QRadioButton("Use all CPU cores", cores), "radCoreAll");
  radT2 = Named(new QRadioButton("Use only", cores), "radT2");
  radT2->setChecked(true);
  radT = NewSpin(cores, "radT", 1, 256, 1, "How many processor cores CD-HIT uses");
  coreLayout->addWidget(radCoreAll, 0, 0, 1, 3);
  coreLayout->addWidget(radT2, 1, 0);
  coreLayout->addWidget(radT, 1, 1);
  coreLayout->addWidget(new QLabel("cores", cores), 1, 2);
  lblCoreCount = Named(new QLabel(cores), "lblCoreCount");
  coreLayout->addWidget(lblCoreCount, 2, 0, 1, 3);
  coreLayout->setColumnStretch(3, 1);
  // The core count can be edited only while "Use only" is checked. The button was checked before
  // this connection, which does no harm since a new spin box is enabled anyway.
  connect(radT2, &QRadioButton::toggled, radT, &QSpinBox::setEnabled);
  layout->addWidget(cores);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmDereplicator::BuildLogPage() {
  auto* page = Named(new QWidget(this), "tabOut");
  auto* layout = new QVBoxLayout(page);
  mmo = Named(new foundation::TQuarnMemo(page), "mmo");
  // Run writes here line by line; the user can select and copy the text but not change it.
  mmo->setReadOnly(true);
  layout->addWidget(mmo, 1);
  grpViewer = Named(new QGroupBox("Viewer", page), "grpViewer");
  auto* viewer = new QHBoxLayout(grpViewer);
  btnLoadClstr = Named(new QPushButton("Load .clstr file...", grpViewer), "btnLoadClstr");
  btnShowViewer = Named(new QPushButton("Show &viewer", grpViewer), "btnShowViewer");
  chkLoadClstr =
      Named(new QCheckBox("Automatically load results in viewer upon completion", grpViewer),
            "chkLoadClstr");
  chkLoadClstr->setChecked(true);
  viewer->addWidget(btnLoadClstr);
  viewer->addWidget(btnShowViewer);
  viewer->addWidget(chkLoadClstr);
  viewer->addStretch(1);
  layout->addWidget(grpViewer);
  connect(btnLoadClstr, &QPushButton::clicked, this, [this] { btnLoadClstrClick(); });
  connect(btnShowViewer, &QPushButton::clicked, this, [this] { btnShowViewerClick(); });
  return page;
}

QWidget* TfrmDereplicator::BuildOtherPage() {
  auto* page = Named(new QWidget(this), "tabOther");
  auto* layout = new QVBoxLayout(page);
  auto* others = Named(new QGroupBox("Other settings", page), "grpOthers");
  auto* form = new QFormLayout(others);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // Governs only the extra sound after a long run. The two-tone signal at the end of a run does
  // not depend on it.
  chkBeep = Named(new QCheckBox("Make beep at the end of a long operation", others), "chkBeep");
  chkBeep->setChecked(true);
  form->addRow(chkBeep);
  chkP = Named(new QCheckBox("Print alignment overlap in .clstr file", others), "chkP");
  chkP->setChecked(true);
  form->addRow(chkP);
  // Outside tester mode this box and chkP are disabled, but Options still reads their values into
  // the command line.
  spnD = NewSpin(others, "spnD", 0, 200000, 0,
                 "0: the sequence name up to its first blank; other values: that many "
                 "characters of the description");
  lblD = new QLabel("Length of description in .clstr file", others);
  form->addRow(lblD, spnD);
  // Negative values are allowed here and passed on as they are; the window sets no narrower limit
  // of its own.
  spnB = NewSpin(others, "spnB", -kUnbounded, kUnbounded, 20);
  form->addRow("Bandwidth of alignment", spnB);
  spnT = NewSpin(others, "spnT", -kUnbounded, kUnbounded, 2);
  form->addRow("Tolerance for redundance", spnT);
  layout->addWidget(others);

  auto* scores = Named(new QGroupBox("Alignment scores", page), "grpScores");
  auto* scoreForm = new QFormLayout(scores);
  scoreForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  spnMatch = NewSpin(scores, "spnMatch", 0, 200000, 2);
  scoreForm->addRow("Matching score", spnMatch);
  spnMismatch = NewSpin(scores, "spnMismatch", -kUnbounded, kUnbounded, -2);
  scoreForm->addRow("Mismatching score", spnMismatch);
  spnGapOpen = NewSpin(scores, "spnGapOpen", -kUnbounded, kUnbounded, -6);
  scoreForm->addRow("Opening score", spnGapOpen);
  spnGapExt = NewSpin(scores, "spnGapExt", -50, 50, -1);
  scoreForm->addRow("Gap extension score", spnGapExt);
  layout->addWidget(scores);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmDereplicator::BuildAboutPage() {
  auto* page = Named(new QWidget(this), "tabAbout");
  auto* layout = new QVBoxLayout(page);
  lblProductName = Named(new QLabel(page), "lblProductName");
  QFont big = lblProductName->font();
  // A font is sized either in pixels or in points, and pixelSize() is -1 for one sized in points.
  // Doubling whichever is in use makes the name twice as large in both cases.
  if (big.pixelSize() > 0)
    big.setPixelSize(big.pixelSize() * 2);
  else
    big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  lblProductName->setFont(big);
  lblVers = Named(new QLabel(page), "lblVers");
  auto* thanks = Named(new QLabel("Acknowledgments: This program uses CD-HIT", page), "lblThanks");
  lblHome = Named(new QLabel(page), "lblHome");
  lblCdHit = Named(new QLabel(page), "lblCdHit");
  for (QLabel* link : {lblHome, lblCdHit}) {
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Qt would otherwise open the address itself and not emit linkActivated, so the handler below
    // would not be reached.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [](const QString& url) {
      legacy::ShellExecuteOpen(url.toStdString(), "", legacy::SW_SHOWNORMAL);
    });
  }
  layout->addWidget(lblProductName);
  layout->addWidget(lblVers);
  layout->addSpacing(12);
  layout->addWidget(thanks);
  layout->addWidget(lblHome);
  layout->addWidget(lblCdHit);
  layout->addStretch(1);
  return page;
}

// Completes the window once: tester mode and captions first, then the stored settings, then the
// viewer. The order matters where one step reads what another has set.
void TfrmDereplicator::LateStartup() {
  // Reached from the queued call and from direct callers; the second arrival must not load the
  // settings again over the user's changes.
  if (FStarted) return;
  FStarted = true;
  std::error_code ec;
  // A marker file in the program's folder switches tester mode on. With the error_code overload, a
  // folder that cannot be read counts as "no marker" instead of throwing.
  FTesterMode = fs::exists(platform::ProgramFolder() / kTesterMarker, ec);
  lblCommandLine->setVisible(FTesterMode);
  btnShowCmd->setVisible(FTesterMode);
  chkP->setEnabled(FTesterMode);
  spnD->setEnabled(FTesterMode);
  lblD->setEnabled(FTesterMode);

  ShowStatus();
  lblVers->setText(Q("Version:" + legacy::GetAppVersionLabel()));
  lblCoreCount->setText(
      Q("Number of available CPU cores: " + std::to_string(legacy::GetCPUCoreCount())));
  lblProductName->setText(kAppName);
  lblHome->setText(LinkText(WebPage("Home", ""), "Home"));
  lblCdHit->setText(
      LinkText(WebPage("CdHit", "https://github.com/weizhongli/cdhit"), "The CD-HIT project"));
  LoadSettings();
  // After LoadSettings, so that the label shows the stored options and not the defaults.
  ShowCommandLine();
  // Made without a parent, so it is a separate top-level window owned by the pointer. The run and
  // the viewer buttons use FViewer without a null check and rely on this line having run.
  FViewer = std::make_unique<TfrmViewer>();
  FViewer->LoadIni();
}

// Takes a snapshot of the controls. Disabled ones are read as well, so the local identity values
// are kept while global identity is chosen.
TDereplicateOptions TfrmDereplicator::Options() const {
  TDereplicateOptions o;
  o.MinLength = spnL->value();
  o.Identity = spnC->value();
  o.FastClustering = chkGFast->isChecked();
  o.BothStrands = chkR->isChecked();
  // Taken from radG0 alone, since exactly one button of the pair is checked.
  o.GlobalIdentity = !radG0->isChecked();
  o.LengthDiffPercent = spnS1->value();
  o.LengthDiffBases = spnS2->value();
  o.CoverLongerPercent = spnAL1->value();
  o.CoverLongerBases = spnAL2->value();
  o.CoverShorterPercent = spn_aS->value();
  o.CoverShorterBases = spnAS2->value();
  o.CoverBoth = spnA->value();
  o.UnmatchedLongerPercent = spnUL->value();
  o.UnmatchedShorterPercent = spnUS->value();
  o.UnmatchedBases = spnU->value();
  o.SequencesInRam = chkB->isChecked();
  o.MaxMemoryMb = spnM->value();
  o.AllCores = radCoreAll->isChecked();
  o.Cores = radT->value();
  o.PrintOverlap = chkP->isChecked();
  o.DescriptionLength = spnD->value();
  o.Bandwidth = spnB->value();
  o.Tolerance = spnT->value();
  o.MatchScore = spnMatch->value();
  o.MismatchScore = spnMismatch->value();
  o.GapOpenScore = spnGapOpen->value();
  o.GapExtScore = spnGapExt->value();
  o.InputFile = S(edtClusterInp);
  o.OutputFile = S(edtClusterOut);
  return o;
}

// The reverse of Options. Spin boxes clamp what lies outside their range: a stored identity of 60
// becomes 75, and Options then returns 75.
void TfrmDereplicator::SetOptions(const TDereplicateOptions& o) {
  spnL->setValue(o.MinLength);
  spnC->setValue(o.Identity);
  chkGFast->setChecked(o.FastClustering);
  chkR->setChecked(o.BothStrands);
  (o.GlobalIdentity ? radG1 : radG0)->setChecked(true);
  spnS1->setValue(o.LengthDiffPercent);
  spnS2->setValue(o.LengthDiffBases);
  spnAL1->setValue(o.CoverLongerPercent);
  spnAL2->setValue(o.CoverLongerBases);
  spn_aS->setValue(o.CoverShorterPercent);
  spnAS2->setValue(o.CoverShorterBases);
  spnA->setValue(o.CoverBoth);
  spnUL->setValue(o.UnmatchedLongerPercent);
  spnUS->setValue(o.UnmatchedShorterPercent);
  spnU->setValue(o.UnmatchedBases);
  chkB->setChecked(o.SequencesInRam);
  spnM->setValue(o.MaxMemoryMb);
  (o.AllCores ? radCoreAll : radT2)->setChecked(true);
  radT->setValue(o.Cores);
  // Set by hand because toggled fires just on a change; if the right button was checked already,
  // the connection would stay silent.
  radT->setEnabled(!o.AllCores);
  chkP->setChecked(o.PrintOverlap);
  spnD->setValue(o.DescriptionLength);
  spnB->setValue(o.Bandwidth);
  spnT->setValue(o.Tolerance);
  spnMatch->setValue(o.MatchScore);
  spnMismatch->setValue(o.MismatchScore);
  spnGapOpen->setValue(o.GapOpenScore);
  spnGapExt->setValue(o.GapExtScore);
  // The input first: its change proposes an output name, which the stored one then replaces.
  edtClusterInp->setText(Q(o.InputFile));
  edtClusterOut->setText(Q(o.OutputFile));
  // Called directly for the same reason: a radG0 that keeps its state emits nothing.
  radG0Click();
}

// Builds the title from the program name each time, so a new status replaces the last one instead
// of being added to it. An empty status leaves the name and version.
void TfrmDereplicator::ShowStatus(const std::string& Status) {
  std::string caption = std::string(kAppName) + legacy::GetAppVersionLabel();
  if (!Status.empty()) caption += " - " + Status;
  setWindowTitle(Q(caption));
}

void TfrmDereplicator::ShowCommandLine() {
  const TDereplicateOptions o = Options();
  std::string program = FindCdHitProgram(legacy::GetAppSystemFolder().string());
  // With no program found, the label still shows a full command with the path where the program is
  // looked for.
  if (program.empty()) program = (legacy::GetAppSystemFolder() / "che").string();
  try {
    lblCommandLine->setText(Q("\"" + program + "\"" + CommandLineParams(o)));
  } catch (const std::invalid_argument& e) {
    // CommandLineParams throws on options it refuses; the reason then takes the place of the
    // command, and the window stays usable.
    lblCommandLine->setText(e.what());
  }
}

void TfrmDereplicator::LoadSettings() {
  platform::IniFile ini(legacy::GetAppIniFileName(false));
  const TDereplicatorSettings s = ReadSettings(ini);
  SetOptions(s.Options);
  chkBeep->setChecked(s.Beep);
  FWarningShown = s.WarningShown;
  // The browse dialog opens where the last input file was.
  FInputFolder = FolderOf(s.Options.InputFile);
  // A stored size below the minimum is raised to it: a width of 300 becomes 640.
  setGeometry(s.Left, s.Top, std::max(s.Width, minimumWidth()),
              std::max(s.Height, minimumHeight()));
  // Comes after setGeometry, since it is the restored place that may lie outside the present
  // desktop.
  legacy::KeepFormOnDesktop(this);
  // Maximized last, so that the geometry set above remains the one to return to.
  if (s.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  // A run's log is no page to come back to.
  const int page = s.Page >= 0 && s.Page < pgControl->count() ? s.Page : 0;
  // A number outside the tabs has already become 0; the log's number becomes 0 here. Comparing the
  // widget and not the number keeps this right if the tabs are reordered.
  pgControl->setCurrentIndex(pgControl->widget(page) == tabOut ? 0 : page);
}

void TfrmDereplicator::SaveSettings() {
  TDereplicatorSettings s;
  s.Options = Options();
  s.Beep = chkBeep->isChecked();
  s.WarningShown = FWarningShown;
  s.Maximized = isMaximized();
  // A maximized window's geometry is that of the screen. Saving the normal one lets the next
  // session restore the window to its former size.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  s.Top = normal.top();
  s.Left = normal.left();
  s.Width = normal.width();
  s.Height = normal.height();
  s.Page = pgControl->currentIndex();
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  WriteSettings(ini, s);
  // A failed save is reported and not thrown, so closing the window goes on.
  if (!ini.Save()) legacy::ShowError("Cannot save the settings: " + ini.LastError());
}

void TfrmDereplicator::edtClusterInpChange() {
  const std::string input = S(edtClusterInp);
  std::error_code ec;
  // The error_code form keeps half-typed or unreadable paths from throwing in the middle of
  // typing.
  const bool exists = !input.empty() && fs::is_regular_file(input, ec);
  bntClusterStart->setEnabled(exists && !FRunning);
  if (exists) edtClusterOut->setText(Q(OutputNameOf(input)));
}

void TfrmDereplicator::btnBrowseInpClick() {
  const QString file = QFileDialog::getOpenFileName(this, "Load a Fasta/Fastq file...",
                                                    Q(FInputFolder), Q(kFastaFilter));
  // An empty name means that the dialog was cancelled; the input and the remembered folder stay as
  // they were.
  if (file.isEmpty()) return;
  edtClusterInp->setText(file);
  FInputFolder = FolderOf(file.toStdString());
}

// Follows the state of radG0 and not the event, so it can be called at any time to bring the local
// identity controls in line.
void TfrmDereplicator::radG0Click() {
  const bool local = radG0->isChecked();
  GroupBox1->setEnabled(local);
  for (QSpinBox* spin : GroupBox1->findChildren<QSpinBox*>())
    spin->setEnabled(local);
  edtMask->setEnabled(false);
}

void TfrmDereplicator::lblCommandLineClick() {
  // Copies the label as it stands, which is the reason for the refusal if the options were
  // refused.
  foundation::SetClipboardText(lblCommandLine->text().toStdString(), 10);
  if (!FTesterMode) return;
  // A script the tester can run: in the user's own folder, every argument quoted for the shell.
  std::string program = FindCdHitProgram(legacy::GetAppSystemFolder().string());
  if (program.empty()) program = (legacy::GetAppSystemFolder() / "che").string();
  try {
    const std::string folder = legacy::GetAppDataFolder(kAppName, true).string();
    std::string error;
    // Failures come in two ways: BuildArgv throws on refused options, while the script writer
    // returns false and fills the error text. Both end in a message box.
    if (!WriteCmdLineTester(folder, BuildArgv(program, Options()), error))
      legacy::ShowError("Cannot write the command-line script in " + folder + "CRLF" + error);
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
  }
}

// Puts the window into its running state, calls Run and restores the window whatever the outcome.
void TfrmDereplicator::bntClusterStartClick() {
  // Run processes pending messages, so another click could arrive while the first is still being
  // handled.
  if (FRunning) return;
  const std::string program = FindCdHitProgram(legacy::GetAppSystemFolder().string());
  // Checked before any state changes, so this return has nothing to undo.
  if (program.empty()) {
    legacy::FileExistsMsg((legacy::GetAppSystemFolder() / "che").string());
    return;
  }
  FRunning = true;
  // Cleared for each run: a flag left by an earlier Stop would end the new run at once.
  FStop = false;
  bntClusterStart->setEnabled(false);
  btnStop->setEnabled(true);
  platform::UI().SetBusyCursor(true);
  try {
    Run();
  } catch (const std::exception& e) {
    // Catching here lets the lines below run after a failure too; otherwise the busy cursor and
    // FRunning would stay set.
    mmo->AddString(std::string("Error: ") + e.what());
    legacy::ShowError(e.what());
  }
  ShowStatus("Done");
  platform::UI().SetBusyCursor(false);
  // Must precede edtClusterInpChange, which enables the start button only when no run is in
  // progress.
  FRunning = false;
  btnStop->setEnabled(false);
  edtClusterInpChange();
}

// Runs CD-HIT and returns when it has ended, been stopped or failed. Refused options throw to
// bntClusterStartClick.
void TfrmDereplicator::Run() {
  const std::string program = FindCdHitProgram(legacy::GetAppSystemFolder().string());
  ShowCommandLine();
  const TDereplicateOptions options = Options();
  // Built before the note and before the log is cleared, so refused options neither use up one of
  // the three notes nor erase the last log.
  const std::vector<std::string> argv = BuildArgv(program, options); // refuses a bad threshold
  // With a count of 2 the note appears and the count becomes 3; the next run skips it.
  if (FWarningShown < 3) {
    legacy::ShowWarning(kSlowRunNote);
    ++FWarningShown;
  }
  ShowStatus("Processing. This may take a while...   [" +
             fs::path(options.InputFile).filename().string() + "]");
  mmo->clear();
  mmo->AddString(QDateTime::currentDateTime().toString(Qt::TextDate).toStdString() +
                 " - Process started.");
  pgControl->setCurrentWidget(tabOut);
  // Lets the log page and the new title be painted before the long call below.
  platform::UI().ProcessMessages();

  QElapsedTimer timer;
  timer.start();
  const int code = RunCdHit(
      argv,
      [this](const std::string& line) {
        mmo->AddString(line);
        // Paints at once. A normal update would wait for the event loop, which this call is
        // holding up.
        mmo->repaint();
      },
      [this] { return FStop; });
  // Sounds before the result is looked at, so stopped and failed runs give the signal too.
  legacy::BeepDone();
  // RunCdHit returns -2 for a run ended through the stop callback; it is handled before the
  // general failure so that it is not reported as a CD-HIT error.
  if (code == -2) {
    mmo->AddString("Stopped by the user.");
    return;
  }
  if (code != 0) {
    // A cluster file left by an earlier run is no result of this one.
    mmo->AddString("CD-HIT ended with exit code " + std::to_string(code) +
                   ": no clusters to show (its messages are above).");
    return;
  }

  ShowStatus("Converting...");
  // Uses the options the run was started with, not the text box, which may have changed since.
  const std::string clusters = ClusterFileOf(options.OutputFile);
  std::error_code ec;
  const bool haveClusters = fs::is_regular_file(clusters, ec);
  // Repaired before the viewer reads the file.
  if (haveClusters && legacy::RepairStrayCR(clusters))
    setWindowTitle("Fixed CR character in input file");
  // The time includes the repair. At or below kLongRunMs the two-tone signal is the only sound.
  if (timer.elapsed() > kLongRunMs && chkBeep->isChecked())
    platform::UI().Beep(kSystemSoundHz, kSystemSoundMs); // the system's own sound
  if (chkLoadClstr->isChecked() && haveClusters) FViewer->LoadFile(clusters);
}

// Only sets the flag; the run ends when RunCdHit next asks its stop callback.
void TfrmDereplicator::btnStopClick() { FStop = true; }

void TfrmDereplicator::btnLoadClstrClick() {
  FViewer->ShowExplorer(false);
  const QString file = QFileDialog::getOpenFileName(this, "Load a cluster file...",
                                                    Q(FViewer->Folder()), Q(kClusterFilter));
  if (file.isEmpty()) return;
  // Remembered in the viewer, so the next dialog opens in this folder.
  FViewer->SetFolder(FolderOf(file.toStdString()));
  FViewer->LoadFile(file.toStdString());
}

void TfrmDereplicator::btnShowViewerClick() {
  const std::string input = S(edtClusterInp);
  std::error_code ec;
  // An input that does not exist leaves the viewer's own folder in place.
  if (!input.empty() && fs::is_regular_file(input, ec)) FViewer->SetFolder(FolderOf(input));
  FViewer->ShowExplorer(true);
  FViewer->show();
  // show() alone does not bring a window forward that is already open behind others.
  FViewer->raise();
  FViewer->activateWindow();
}

void TfrmDereplicator::grpClusterClick() { SaveSettings(); }

// Stands in for the click signals the label and the group box lack. The event is passed on
// afterwards, so both widgets still handle it as usual.
bool TfrmDereplicator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lblCommandLine) lblCommandLineClick();
    if (watched == grpCluster) grpClusterClick();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Can be entered more than once, by the user and by the end of the session. FSaved lets only the
// first call write the settings.
void TfrmDereplicator::closeEvent(QCloseEvent* event) {
  FStop = true; // a run in progress ends first
  if (!FSaved) {
    FSaved = true;
    SaveSettings();
    // The viewer does not exist yet if the window closes before LateStartup. Otherwise its place
    // is saved before it is closed, even when it was never shown.
    if (FViewer) {
      FViewer->SaveIni();
      FViewer->close();
    }
  }
  event->accept();
  // The application quits on this signal, since closing the last window does not end it.
  emit Closed();
}

} // namespace dereplicator
