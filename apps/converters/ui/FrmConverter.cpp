/*
 * Builds a window of conversion settings that either shows a finished run or turns the settings
 * into a command line or a shell script. RunOrGenerator picks the way: with arguments a TVarnexRun
 * does the work and ShowRun copies its settings and log into the window, without them
 * EnterGeneratorMode reveals the generate button and fills in the stored paths. In generator mode
 * btnGenerateClick has to come first, since it takes the snapshot FGenerated that btnWriteClick
 * turns into a script. The help and contact pages take their addresses from the registry key
 * store.
 */
#include "apps/converters/ui/FrmConverter.h"

#include "apps/converters/ui/ConverterControls.h"
#include "foundation/ui/InternetLabel.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMemoUi.h"
#include "oldlib/OldRoutines.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <filesystem>

namespace converters {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A help address of the key store (empty unless the user set one).
std::string PageAddress(const char* Value) {
  // A key that cannot be opened and a value that is missing both give an empty string, which the
  // callers take as no address set.
  platform::Registry reg;
  return reg.OpenKeyReadOnly(kVarnexRegistryKey) ? reg.ReadString(Value, "") : "";
}

void OpenPage(const char* Value) {
  const std::string address = PageAddress(Value);
  if (address.empty())
    oldlib::ShowInfo(std::string("No address is set for this page (key store: ") +
                     kVarnexRegistryKey + ", value " + Value + ").");
  else
    oldlib::ShellOpen(address);
}

} // namespace

TfrmConverter::TfrmConverter(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmConverter");
  setWindowTitle(kVarnexName);
  // BuildControls comes before FormCreate, which already uses the format list and the contact
  // label. The widget pointers have no initial value in the class, so nothing may touch them
  // earlier.
  BuildControls();
  FormCreate();
}

void TfrmConverter::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);

  auto* files = new QGridLayout;
  files->addWidget(new QLabel("Input file:", central), 0, 0, 1, 2);
  edtInputFile = new QLineEdit(central);
  edtInputFile->setObjectName("edtInputFile");
  files->addWidget(edtInputFile, 1, 0, 1, 2);
  files->addWidget(new QLabel("Ouput folder", central), 2, 0, 1, 2);
  edtOutputFolder = new QLineEdit(central);
  edtOutputFolder->setObjectName("edtOutputFolder");
  files->addWidget(edtOutputFolder, 3, 0);
  btnExpand = new QPushButton("Expnad path", central);
  btnExpand->setObjectName("btnExpand");
  files->addWidget(btnExpand, 3, 1);
  layout->addLayout(files);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  lboxOutpFormat = new foundation::TQuarnListBox(central);
  lboxOutpFormat->setObjectName("lboxOutpFormat");
  lboxOutpFormat->SetMultiSelect(false);
  // Deleting an output format would take it away until the next start.
  lboxOutpFormat->SetRespond2DeleteKey(false);
  for (const std::string& format : kOutputFormats)
    lboxOutpFormat->AddItem(format);
  lboxOutpFormat->setFixedSize(90, 80);
  left->addWidget(lboxOutpFormat);
  chkTrimEnds = new QCheckBox("Trim ends", central);
  chkTrimEnds->setObjectName("chkTrimEnds");
  left->addWidget(chkTrimEnds);
  chkWriteLog = new QCheckBox("Write log", central);
  chkWriteLog->setObjectName("chkWriteLog");
  chkWriteLog->setChecked(true);
  left->addWidget(chkWriteLog);
  left->addStretch();
  middle->addLayout(left);

  grpTrimEng = new QGroupBox("Low quality ends trimming", central);
  grpTrimEng->setObjectName("grpTrimEng");
  auto* trim = new QGridLayout(grpTrimEng);
  // The good-bases figure is a percentage, hence the top of 100. Each minimum is 1, so a window
  // length of zero cannot be set.
  spnGoodBasesNr = NewSpinEdit(grpTrimEng, "spnGoodBasesNr", 1, 100, 75);
  spnWindLength = NewSpinEdit(grpTrimEng, "spnWindLength", 1, 512, 18);
  spnGoodQVTresh = NewSpinEdit(grpTrimEng, "spnGoodQVTresh", 1, 255, 25);
  const struct {
    const char* caption;
    foundation::TSpinEdit* spin;
    const char* unit;
  } rows[] = {{"Good bases no:", spnGoodBasesNr, "%"},
              {"Window length:", spnWindLength, "bases"},
              {"Good base:", spnGoodQVTresh, "(QV)"}};
  for (int r = 0; r < 3; ++r) {
    trim->addWidget(new QLabel(rows[r].caption, grpTrimEng), r, 0);
    trim->addWidget(rows[r].spin, r, 1);
    trim->addWidget(new QLabel(rows[r].unit, grpTrimEng), r, 2);
  }
  btnDefault = new QPushButton("Default values", grpTrimEng);
  btnDefault->setObjectName("btnDefault");
  trim->addWidget(btnDefault, 0, 3);
  btnAboutQv = new QPushButton("Quick help", grpTrimEng);
  btnAboutQv->setObjectName("btnAboutQv");
  trim->addWidget(btnAboutQv, 1, 3);
  middle->addWidget(grpTrimEng, 1);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  btnGenerate = new QPushButton("Generate command line", central);
  btnGenerate->setObjectName("btnGenerate");
  btnGenerate->setVisible(false);
  btnWrite = new QPushButton("Write command line", central);
  btnWrite->setObjectName("btnWrite");
  // Writing and copying wait for btnGenerateClick: until then FGenerated holds only its initial
  // values and the memo only the prompt.
  btnWrite->setEnabled(false);
  btnCopy = new QPushButton("Copy to clipboard", central);
  btnCopy->setObjectName("btnCopy");
  btnCopy->setEnabled(false);
  buttons->addWidget(btnGenerate);
  buttons->addWidget(btnWrite);
  buttons->addWidget(btnCopy);
  buttons->addStretch();
  layout->addLayout(buttons);

  mmoCmdLine = new foundation::TQuarnMemo(central);
  mmoCmdLine->setObjectName("mmoCmdLine");
  mmoCmdLine->setReadOnly(true);
  mmoCmdLine->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoCmdLine->setStyleSheet("QPlainTextEdit { color: #00FF00; background: #000000; }");
  mmoCmdLine->SetText("Press the button to see the command line for the above settings:");
  layout->addWidget(mmoCmdLine, 1);

  lblContactUs = new foundation::TInternetLabel(central);
  lblContactUs->setObjectName("lblContactUs");
  lblContactUs->setText("You want a new feature added?\nContact us.");
  layout->addWidget(lblContactUs);

  statusBar()->setObjectName("stsBar");
  resize(560, 470);

  connect(btnGenerate, &QPushButton::clicked, this, [this] { btnGenerateClick(); });
  connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
  connect(btnAboutQv, &QPushButton::clicked, this, [this] { btnAboutQvClick(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  connect(btnWrite, &QPushButton::clicked, this, [this] { btnWriteClick(); });
  connect(btnExpand, &QPushButton::clicked, this, [this] { btnExpandClick(); });
}

void TfrmConverter::FormCreate() {
  // Selects the first row so that Settings has an output format to read before the user picks one.
  lboxOutpFormat->SelectItemSafe(0);
  lblContactUs->OnClick = [](QObject*) { OpenPage("ContactPage"); };
  FTester = IsVarnexTester();
}

// ---------------------------------------------------------------- fields

TVarnexSettings TfrmConverter::Settings() const {
  // Takes a fresh copy of the fields on each call. An empty path is passed on as it is;
  // btnGenerateClick is the one that asks for an input file.
  TVarnexSettings s;
  s.InputFile = edtInputFile->text().toStdString();
  s.OutputFolder = edtOutputFolder->text().toStdString();
  s.OutputFormat = lboxOutpFormat->SelectedItem();
  s.TrimEnds = chkTrimEnds->isChecked();
  s.WriteLog = chkWriteLog->isChecked();
  s.GoodBasesNr = spnGoodBasesNr->Value();
  s.WindLength = spnWindLength->Value();
  s.GoodQVTresh = spnGoodQVTresh->Value();
  return s;
}

// Counterpart of Settings: btnDefaultClick reads with one and writes with the other, so a field
// set here but not read there would lose the user's entry.
void TfrmConverter::SetSettings(const TVarnexSettings& Value) {
  edtInputFile->setText(Q(Value.InputFile));
  edtOutputFolder->setText(Q(Value.OutputFolder));
  chkTrimEnds->setChecked(Value.TrimEnds);
  chkWriteLog->setChecked(Value.WriteLog);
  spnGoodBasesNr->SetValue(Value.GoodBasesNr);
  spnWindLength->SetValue(Value.WindLength);
  spnGoodQVTresh->SetValue(Value.GoodQVTresh);
}

std::string TfrmConverter::OutputFolderPath() const {
  // Lets a temporary run work out the path, so the window shows what a run with the same settings
  // would use. That run is not started.
  TVarnexRun run;
  run.Settings = Settings();
  return run.OutputFolderPath();
}

// ---------------------------------------------------------------- start

int TfrmConverter::RunOrGenerator(const std::vector<std::string>& Arguments) {
  if (Arguments.empty()) {
    EnterGeneratorMode();
    return 0;
  }
  // The run is complete before the window is filled, because ShowRun reads the settings, log and
  // caption that RunFromArguments leaves in the run object.
  TVarnexRun run;
  const int code = run.RunFromArguments(Arguments);
  ShowRun(run);
  return code;
}

void TfrmConverter::ShowRun(const TVarnexRun& Run) {
  SetSettings(Run.Settings);
  mmoCmdLine->SetText(Run.RunLog);
  if (!Run.Caption.empty()) setWindowTitle(Q(Run.Caption));
}

void TfrmConverter::EnterGeneratorMode() {
  setWindowTitle("Varnex - 'Command Line Generator' mode");
  btnGenerate->setVisible(true);
  edtInputFile->setText(Q(ReadStoredInput()));
  edtOutputFolder->setText(Q(ReadStoredOutput()));
}

// ---------------------------------------------------------------- handlers

void TfrmConverter::btnGenerateClick() {
  if (edtInputFile->text().isEmpty()) {
    oldlib::ShowWarning("InputFile field is empty!");
    return;
  }
  // A snapshot: later edits in the fields do not reach the script until the button is pressed
  // again, so the script matches the settings the command line was made from.
  FGenerated = Settings();
  const std::string line = GenerateCommandLine(FGenerated, kVarnexName);
  // A name with both kinds of quote cannot be written on a command line, but a script can hold
  // it.
  if (line.empty())
    oldlib::ShowWarning("The " + UnquotableField(FGenerated) +
                        " field holds both kinds of quote marks (\" and '), which a command "
                        "line cannot quote. Use \"Write command line\": the script holds it.");
  // When quoting fails the line is empty: the memo is cleared and copying is switched off, while
  // writing stays possible. With a usable line both buttons are on.
  mmoCmdLine->SetText(line);
  btnCopy->setEnabled(!line.empty());
  btnWrite->setEnabled(true);
  StoreGeneratorValues(FGenerated.InputFile, FGenerated.OutputFolder);
}

void TfrmConverter::btnWriteClick() {
  // The script goes where the user says, the output folder unless told otherwise; never beside
  // the program, whose folder is the installation's.
  std::string path = DefaultScriptPath(FGenerated);
  // The path goes in as the proposal and holds the user's choice afterwards. Cancelling leaves
  // without writing anything.
  if (!foundation::PromptToSaveFile(path, "Shell scripts|*.sh|All files|*.*", "sh",
                                    "Write command line", this))
    return;
  const std::string program = (platform::ProgramFolder() / kVarnexName).string();
  const std::string written = WriteShellScript(GenerateShellScript(FGenerated, program), path);
  // An empty result means that no file was written, so no message claims a save.
  if (!written.empty()) statusBar()->showMessage(Q("Saved as: " + written));
}

void TfrmConverter::btnCopyClick() { foundation::SetClipboardText(mmoCmdLine->Text(), 10); }

void TfrmConverter::btnDefaultClick() {
  // Reads all the settings, replaces the trimming values and writes the result back, so the fields
  // that SetDefaultTrimming does not touch keep what the user entered.
  TVarnexSettings s = Settings();
  s.SetDefaultTrimming();
  SetSettings(s);
}

void TfrmConverter::btnAboutQvClick() {
  // With neither page set one message is enough, so only the first goes to OpenPage. Otherwise
  // just the pages with an address open: if only QvHelpPage2 is set, that one opens and no message
  // appears.
  if (PageAddress("QvHelpPage1").empty() && PageAddress("QvHelpPage2").empty()) {
    OpenPage("QvHelpPage1");
    return;
  }
  for (const char* page : {"QvHelpPage1", "QvHelpPage2"})
    if (!PageAddress(page).empty()) oldlib::ShellOpen(PageAddress(page));
}

void TfrmConverter::btnExpandClick() {
  setWindowTitle(Q("Output folder is: " + OutputFolderPath()));
}

} // namespace converters
