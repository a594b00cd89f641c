/*
 * Shows a four-page window whose fields become a makeblastdb command line, then runs it and logs
 * its output. Options gathers the fields, BuildCommandLine turns them into arguments or raises
 * EMakeBlastDbInput, and RunMakeBlastDb executes them. The run takes place inside btnStartClick,
 * whose callback keeps processing window messages, so other handlers can run in the middle of it;
 * FRunning and FStop coordinate them. Settings are loaded at the end of construction, once the
 * widgets exist, and saved at the first close.
 */
#include "apps/blasttools/ui/DravinFormMain.h"

#include "apps/blasttools/ui/AboutPage.h"

#include "apps/pipeline/TorvaneCommon.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccAppData.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QCloseEvent>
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
#include <QTextBrowser>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace blasttools::dravin {
namespace {

constexpr const char* kAboutText =
    "Database builder makes BLAST databases from your own sequence files with makeblastdb, one "
    "of NCBI's BLAST+ programs.\n\n"
    "Choose the molecule type and the input file (FASTA by default), set the options you need "
    "and press \"Start\". The output name follows the input name unless you change it; "
    "\"Max database size\" is the largest size of one database file, in megabytes. "
    "makeblastdb's own messages appear on the \"Log\" page.\n\n"
    "The folder of the BLAST+ programs is set on the \"Settings\" page; it starts as the newest "
    "BLAST+ installed for you, else the one of the system.";

// Qt converts as UTF-8 in both directions here, so names with non-ASCII letters survive the trip
// through std::string.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// The parent owns the new field. Without a hint no tooltip is set.
QLineEdit* NewEdit(const char* name, QWidget* parent, const char* hint = nullptr) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  if (hint) edit->setToolTip(hint);
  return edit;
}

QCheckBox* NewCheck(const char* name, const char* caption, QWidget* parent) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(name);
  return check;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  // A marker file in the program's folder switches on tester mode. This must come before
  // BuildMainPage, which uses it to show or hide the command line and its button.
  FTesterMode = fs::exists(platform::ProgramFolder() / kTesterMarker);
  setWindowTitle(kProgramName);
  setMinimumSize(560, 420);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  tabMain = BuildMainPage();
  tabSettings = BuildSettingsPage();
  tabLog = new QWidget(this);
  tabLog->setObjectName("tabLog");
  auto* logLayout = new QVBoxLayout(tabLog);
  Log = new legacy::TRichLog(tabLog);
  Log->setObjectName("Log");
  logLayout->addWidget(Log);
  tabAbout = BuildAboutPage();
  PageControl->addTab(tabMain, "Main");
  PageControl->addTab(tabSettings, "Settings");
  PageControl->addTab(tabLog, "Log");
  PageControl->addTab(tabAbout, "About");
  setCentralWidget(PageControl);
  resize(720, 640);

  // Has to follow the building of the pages: it fills fields on them and picks the active tab by
  // index, which needs the tabs in place.
  LoadIniFile();
  // Shows the command line that the settings just loaded would give.
  if (FTesterMode) btnShowClick();
}

TfrmMain::~TfrmMain() = default;

QWidget* TfrmMain::BuildMainPage() {
  // The options scroll when the window is smaller than they need.
  auto* tab = new QWidget(this);
  tab->setObjectName("tabMain");
  auto* tabLayout = new QVBoxLayout(tab);
  auto* scroll = new QScrollArea(tab);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);
  auto* outer = new QVBoxLayout(page);
  lblCmdLine = new QLabel("CmdLine", page);
  lblCmdLine->setObjectName("lblCmdLine");
  lblCmdLine->setWordWrap(true);
  lblCmdLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblCmdLine->setVisible(FTesterMode);
  outer->addWidget(lblCmdLine);

  auto* grid = new QGridLayout;
  outer->addLayout(grid);

  auto* molType = new QGroupBox("Molecule type of target db", page);
  molType->setObjectName("grpMolType");
  auto* molLayout = new QHBoxLayout(molType);
  radMolTypeN = new QRadioButton("Nucleotide", molType);
  radMolTypeN->setObjectName("radMolTypeN");
  // Radio buttons with the same parent exclude each other, so with this one checked at the start
  // exactly one molecule type is selected.
  radMolTypeN->setChecked(true);
  radMolTypeP = new QRadioButton("Protein", molType);
  radMolTypeP->setObjectName("radMolTypeP");
  molLayout->addWidget(radMolTypeN);
  molLayout->addWidget(radMolTypeP);
  molLayout->addStretch(1);
  // Row 0, column 0, one row high and two columns wide; the narrower groups below share a row in
  // pairs.
  grid->addWidget(molType, 0, 0, 1, 2);

  auto* input = new QGroupBox("Input options", page);
  input->setObjectName("grpInput");
  auto* inputForm = new QFormLayout(input);
  edtInputName = NewEdit("edtInputName", input);
  btnInputBrowse = new QPushButton("...", input);
  btnInputBrowse->setObjectName("btnInputBrowse");
  btnInputBrowse->setToolTip("Choose the input file");
  btnInputBrowse->setFixedWidth(32);
  auto* inputRow = new QHBoxLayout;
  inputRow->addWidget(edtInputName, 1);
  inputRow->addWidget(btnInputBrowse);
  inputForm->addRow("Input file/database name", inputRow);
  edtInpDataType =
      NewEdit("edtInpDataType", input, "Possible values: asn1_bin, asn1_txt, blastdb, fasta");
  // LoadIniFile falls back to the same text when nothing is stored, so change both together.
  edtInpDataType->setText("fasta");
  inputForm->addRow("Type of the data", edtInpDataType);
  grid->addWidget(input, 1, 0, 1, 2);

  auto* config = new QGroupBox("Configuration options", page);
  config->setObjectName("grpConfig");
  auto* configForm = new QFormLayout(config);
  edtConfigTitle = NewEdit("edtConfigTitle", config,
                           "Title of the database, usually the same as the input file");
  configForm->addRow("Title", edtConfigTitle);
  chkConfigParseID = NewCheck("chkConfigParseID", "Parse seqid for FASTA input", config);
  chkConfHashIndex = NewCheck("chkConfHashIndex", "Create index of seq hash values", config);
  configForm->addRow(chkConfigParseID);
  configForm->addRow(chkConfHashIndex);
  grid->addWidget(config, 2, 0);

  auto* taxo = new QGroupBox("Taxonomy options", page);
  taxo->setObjectName("grpTaxo");
  auto* taxoForm = new QFormLayout(taxo);
  spnTaxID = new QSpinBox(taxo);
  spnTaxID->setObjectName("spnTaxID");
  // The full int range is allowed, and the box starts at 0. Zero has a special role: only then can
  // the mapping file be edited.
  spnTaxID->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  taxoForm->addRow("Tax ID", spnTaxID);
  edtTaxMapFile = NewEdit("edtTaxMapFile", taxo);
  taxoForm->addRow("Mapping file", edtTaxMapFile);
  grid->addWidget(taxo, 2, 1);

  auto* output = new QGroupBox("Output options", page);
  output->setObjectName("grpOutput");
  auto* outputForm = new QFormLayout(output);
  edtOutFileName = NewEdit("edtOutFileName", output);
  outputForm->addRow("Ouput database name", edtOutFileName);
  spnMaxSize = new QSpinBox(output);
  spnMaxSize->setObjectName("spnMaxSize");
  // The lower limit agrees with LoadIniFile, which replaces stored values below 1 by the default
  // 1024.
  spnMaxSize->setRange(1, 2141999999);
  spnMaxSize->setValue(1024);
  spnMaxSize->setSuffix(" MB");
  spnMaxSize->setToolTip("Maximum file size in MB (default 1024)");
  outputForm->addRow("Max database size", spnMaxSize);
  edtLogFile = NewEdit("edtLogFile", output);
  lblLogFile = new QLabel("Log File", output);
  outputForm->addRow(lblLogFile, edtLogFile);
  // The field is hidden but still exists, because Options reads its text.
  edtLogFile->setVisible(false);
  lblLogFile->setVisible(false);
  grid->addWidget(output, 3, 0);

  auto* mask = new QGroupBox("Sequence masking options", page);
  mask->setObjectName("grpMask");
  auto* maskForm = new QFormLayout(mask);
  edtMaskData = NewEdit("edtMaskData", mask);
  maskForm->addRow("Mask data", edtMaskData);
  edtMaskID = NewEdit("edtMaskID", mask);
  maskForm->addRow("Mask ID", edtMaskID);
  edtMaskDesc = NewEdit("edtMaskDesc", mask);
  maskForm->addRow("Mask description", edtMaskDesc);
  chkMask = NewCheck("chkMask", "Use GI mask", mask);
  maskForm->addRow(chkMask);
  edtMaskName = NewEdit("edtMaskName", mask);
  // Matches the unchecked box above; chkMaskClick keeps the two in step from then on.
  edtMaskName->setEnabled(false);
  maskForm->addRow("GI mask name", edtMaskName);
  grid->addWidget(mask, 3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  outer->addStretch(1);
  tabLayout->addWidget(scroll, 1);
  // Placed in the tab and not in the scrolled page, so the note stays in view while the options
  // scroll. btnStartClick hides it.
  lbl1 = new QLabel("NOTE: This NCBI tool does not support spaces in file's name.", tab);
  lbl1->setObjectName("lbl1");
  tabLayout->addWidget(lbl1);
  auto* buttons = new QHBoxLayout;
  btnShow = new QPushButton("Show command line", tab);
  btnShow->setObjectName("btnShow");
  btnShow->setVisible(FTesterMode);
  btnStop = new QPushButton("Stop", tab);
  btnStop->setObjectName("btnStop");
  // Stop is enabled only while makeblastdb runs; btnStartClick switches both buttons.
  btnStop->setEnabled(false);
  btnStart = new QPushButton("Start", tab);
  btnStart->setObjectName("btnStart");
  btnStart->setDefault(true);
  buttons->addWidget(btnShow);
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  buttons->addWidget(btnStart);
  tabLayout->addLayout(buttons);

  // Connected after all the widgets are made, since a handler can touch widgets other than its
  // sender: edtInputNameChange, for example, writes edtOutFileName.
  connect(btnShow, &QPushButton::clicked, this, [this] { btnShowClick(); });
  connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(btnInputBrowse, &QPushButton::clicked, this, [this] { btnInputBrowseClick(); });
  connect(edtInputName, &QLineEdit::textChanged, this, [this] { edtInputNameChange(); });
  connect(chkMask, &QCheckBox::toggled, this, [this] { chkMaskClick(); });
  connect(chkConfigParseID, &QCheckBox::toggled, this, [this] { chkConfigParseIDClick(); });
  // The tax ID shares the handler of the check box because the mapping file field depends on both.
  connect(spnTaxID, &QSpinBox::valueChanged, this, [this] { chkConfigParseIDClick(); });
  // No signal has been sent yet, so the first state is set by hand: seqid parsing is off, which
  // disables the mapping file field.
  chkConfigParseIDClick();
  return tab;
}

QWidget* TfrmMain::BuildSettingsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabSettings");
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  // The path is taken from this field at each use, so an edit counts at the next start without
  // being saved first.
  edtBlastFolder = NewEdit("edtBlastFolder", page, "The folder that holds makeblastdb");
  form->addRow("Blast binary folder", edtBlastFolder);
  layout->addLayout(form);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmMain::BuildAboutPage() {
  // The namespace is needed: inside the class the plain name finds this member function, which
  // takes no arguments.
  const TAboutPage about = blasttools::BuildAboutPage(this, kProgramName, Q(kAboutText));
  lblTitle = about.lblTitle;
  lblVers = about.lblVers;
  txtAbout = about.txtAbout;
  return about.Page;
}

// Copies the fields as they stand, without checking them. Disabled fields are included too, so
// GiMaskName can hold text while GiMask is false.
TMakeBlastDbOptions TfrmMain::Options() const {
  TMakeBlastDbOptions o;
  o.BlastFolder = S(edtBlastFolder);
  o.Nucleotide = radMolTypeN->isChecked();
  o.Protein = radMolTypeP->isChecked();
  o.InputName = S(edtInputName);
  o.InputType = S(edtInpDataType);
  o.Title = S(edtConfigTitle);
  o.ParseSeqIds = chkConfigParseID->isChecked();
  o.HashIndex = chkConfHashIndex->isChecked();
  o.MaskData = S(edtMaskData);
  o.MaskId = S(edtMaskID);
  o.MaskDesc = S(edtMaskDesc);
  o.GiMask = chkMask->isChecked();
  o.GiMaskName = S(edtMaskName);
  o.OutName = S(edtOutFileName);
  o.MaxFileSizeMb = spnMaxSize->value();
  o.LogFile = S(edtLogFile);
  o.TaxId = spnTaxID->value();
  o.TaxMapFile = S(edtTaxMapFile);
  return o;
}

std::string TfrmMain::GetMakeBlastDbPath() const {
  return blasttools::GetMakeBlastDbPath(S(edtBlastFolder));
}

void TfrmMain::LoadIniFile() {
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  // With no stored position the size set in the constructor remains.
  if (ini.ValueExists("frmMain", "Top")) {
    const int top = ini.ReadInteger("frmMain", "Top", 100);
    const int left = ini.ReadInteger("frmMain", "Left", 100);
    const int width = ini.ReadInteger("frmMain", "Width", 100);
    const int height = ini.ReadInteger("frmMain", "Height", 100);
    if (width > 0 && height > 0) setGeometry(left, top, width, height);
    // Done after setGeometry, so leaving the maximized state can return to the stored size.
    if (ini.ReadBool("frmMain", "Maximized", false)) setWindowState(Qt::WindowMaximized);
  }
  // Must come before the output name is loaded. Setting this text triggers edtInputNameChange,
  // which overwrites edtOutFileName with a derived name; the stored one then replaces it below.
  edtInputName->setText(Q(ini.ReadString("Input", "edtInputName",
                                         (platform::HomeFolder() / "MyInputFile.fasta").string())));
  edtInpDataType->setText(Q(ini.ReadString("Input", "edtInpDataType", "fasta")));
  edtOutFileName->setText(Q(ini.ReadString("Output", "edtOutFileName", "")));
  const int maxSize = ini.ReadInteger("Output", "spnMaxSize", 1024);
  // A stored 0 or -5 becomes 1024, whereas setValue alone would clamp it to 1.
  spnMaxSize->setValue(maxSize >= 1 ? maxSize : 1024);
  edtMaskData->setText(Q(ini.ReadString("Mask", "edtMaskData", "")));
  edtMaskID->setText(Q(ini.ReadString("Mask", "edtMaskID", "")));
  edtMaskDesc->setText(Q(ini.ReadString("Mask", "edtMaskDesc", "")));
  edtMaskName->setText(Q(ini.ReadString("Mask", "edtMaskName", "")));
  chkMask->setChecked(ini.ReadBool("Mask", "chkMask", false));
  spnTaxID->setValue(ini.ReadInteger("Taxo", "spnTaxID", 0));
  edtTaxMapFile->setText(Q(ini.ReadString("Taxo", "edtTaxMapFile", "")));
  edtConfigTitle->setText(Q(ini.ReadString("Config", "edtConfigTitle", "")));
  chkConfigParseID->setChecked(ini.ReadBool("Config", "chkConfigParseID", false));
  chkConfHashIndex->setChecked(ini.ReadBool("Config", "chkConfHashIndex", false));
  // The BLAST+ folder found on the computer is only the default; a stored folder takes precedence.
  edtBlastFolder->setText(
      Q(ini.ReadString("Config", "edtBlastFolder", pipeline::GetBlastBinFolder())));
  const int page = ini.ReadInteger("Config", "ActivePageIndex", PageControl->indexOf(tabAbout));
  // A first start opens the About page, and so does an index outside the tabs: with four tabs, a
  // stored 4 or -1 is not used.
  PageControl->setCurrentIndex(
      page >= 0 && page < PageControl->count() ? page : PageControl->indexOf(tabAbout));
  // A check box sends toggled only when its state changes, so loading a value it already has calls
  // no handler. These calls bring the dependent fields into line in that case too.
  chkMaskClick();
  chkConfigParseIDClick();
}

void TfrmMain::SaveIniFile() {
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  // A maximized window stores the geometry it would return to, not the size of the screen.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  ini.WriteBool("frmMain", "Maximized", isMaximized());
  ini.WriteInteger("frmMain", "Top", normal.top());
  ini.WriteInteger("frmMain", "Left", normal.left());
  ini.WriteInteger("frmMain", "Width", normal.width());
  ini.WriteInteger("frmMain", "Height", normal.height());
  ini.WriteString("Input", "edtInputName", S(edtInputName));
  ini.WriteString("Input", "edtInpDataType", S(edtInpDataType));
  ini.WriteString("Output", "edtOutFileName", S(edtOutFileName));
  ini.WriteInteger("Output", "spnMaxSize", spnMaxSize->value());
  ini.WriteString("Mask", "edtMaskData", S(edtMaskData));
  ini.WriteString("Mask", "edtMaskID", S(edtMaskID));
  ini.WriteString("Mask", "edtMaskDesc", S(edtMaskDesc));
  ini.WriteString("Mask", "edtMaskName", S(edtMaskName));
  ini.WriteBool("Mask", "chkMask", chkMask->isChecked());
  ini.WriteInteger("Taxo", "spnTaxID", spnTaxID->value());
  ini.WriteString("Taxo", "edtTaxMapFile", S(edtTaxMapFile));
  ini.WriteString("Config", "edtConfigTitle", S(edtConfigTitle));
  ini.WriteBool("Config", "chkConfigParseID", chkConfigParseID->isChecked());
  ini.WriteBool("Config", "chkConfHashIndex", chkConfHashIndex->isChecked());
  ini.WriteString("Config", "edtBlastFolder", S(edtBlastFolder));
  // The tab is stored by position, so reordering the pages changes which one a saved index opens.
  ini.WriteInteger("Config", "ActivePageIndex", PageControl->currentIndex());
  ini.Save();
}

void TfrmMain::btnShowClick() {
  // The same check and the same building of arguments as in btnStartClick, but the text is only
  // displayed and nothing is run.
  if (!legacy::FileExistsMsg(GetMakeBlastDbPath())) return;
  try {
    lblCmdLine->setText(Q(CommandLineText(BuildCommandLine(Options()))));
  } catch (const EMakeBlastDbInput& e) {
    legacy::ShowError(e.what());
  }
}

void TfrmMain::btnStartClick() {
  // Messages are processed during a run, so this handler could be entered again before the first
  // call has returned.
  if (FRunning) return;
  Log->Clear();
  lbl1->setVisible(false);
  // Switched before the checks, so the log page stays in front even when the start is called off.
  PageControl->setCurrentWidget(tabLog);
  if (!legacy::FileExistsMsg(GetMakeBlastDbPath())) return;
  std::vector<std::string> argv;
  try {
    // Input errors are raised before the busy state is set, so this early return has nothing to
    // undo.
    argv = BuildCommandLine(Options());
  } catch (const EMakeBlastDbInput& e) {
    legacy::ShowError(e.what());
    return;
  }
  FRunning = true;
  // A previous Stop left this true, which would end the new run at the first poll.
  FStop = false;
  btnStart->setEnabled(false);
  btnStop->setEnabled(true);
  platform::UI().SetBusyCursor(true);
  Log->AddMsg(CommandLineText(argv));
  // Does not return until the run is over. The first callback logs a line of output; the second
  // lets clicks and closing be handled, then returns FStop, which those handlers may just have
  // set.
  const int code = RunMakeBlastDb(
      argv, [this](const std::string& line) { Log->AddMsg(line); },
      [this] {
        platform::UI().ProcessMessages();
        return FStop;
      });
  platform::UI().SetBusyCursor(false);
  // Tested first because -2, the code for a stopped run, would otherwise be reported as a failure.
  if (code == -2)
    Log->AddWarn("Stopped by the user.");
  else if (code != 0)
    Log->AddError("makeblastdb failed (exit code " + std::to_string(code) + ").");
  else
    Log->AddInfo("Done.");
  btnStart->setEnabled(true);
  btnStop->setEnabled(false);
  FRunning = false;
}

// Only raises the flag; the run learns of it when its callback next returns.
void TfrmMain::btnStopClick() { FStop = true; }

void TfrmMain::btnInputBrowseClick() {
  const QString file = QFileDialog::getOpenFileName(
      this, "Input file", edtInputName->text(),
      "Sequence files (*.fasta *.fas *.fa *.fna *.faa *.asn *.asnb);;All files (*)");
  // Cancelling gives an empty name and changes nothing. A chosen file also renews the output name,
  // through the text's change signal.
  if (!file.isEmpty()) edtInputName->setText(file);
}

// Any change of the input name replaces the output name, including one typed by hand, so a custom
// output name has to be entered last.
void TfrmMain::edtInputNameChange() { edtOutFileName->setText(Q(OutputNameOf(S(edtInputName)))); }

void TfrmMain::chkMaskClick() { edtMaskName->setEnabled(chkMask->isChecked()); }

void TfrmMain::chkConfigParseIDClick() {
  // Both conditions must hold: with parsing on and tax ID 0 the field can be edited, while a tax
  // ID of 9606 disables it.
  edtTaxMapFile->setEnabled(chkConfigParseID->isChecked() && spnTaxID->value() == 0);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Ends a run still in progress. The window object outlives its closing, because RunDravin
  // destroys it after the message loop, so btnStartClick can still finish.
  FStop = true;
  // Closing can be requested more than once, for instance by the user and then at the session's
  // end; the settings are written the first time only.
  if (!FSaved) {
    FSaved = true;
    SaveIniFile();
  }
  event->accept();
}

} // namespace blasttools::dravin
