/*
 * Builds the tool tabs in code and drives their runs. A change of an input path goes through an
 * Enable method, which switches the tab's controls and proposes an output name. A run button
 * checks the files, copies the controls into an options struct, prepares an engine and passes both
 * to StartRun, which locks the pages and hands the work to FRunner; RunDone unlocks them and
 * reports. The Host callbacks are optional and tested before use. Controls are read on the
 * window's thread, and the worker gets copies.
 */
#include "apps/quillon/tools/WorkbenchTools.h"

#include "apps/quillon/tools/ToolRoutines.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation/cvStringGrid.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/IniFile.h"
#include "platform/ProcessSpawn.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

namespace quillon {
namespace fs = std::filesystem;

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
// The object name is what QObject::findChild looks up.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  return Named(new QPushButton(caption, parent), name);
}

// The range is set before the callers set a value, because QSpinBox clamps values to its range:
// with the default maximum of 99, a start value of 100000 would be cut down.
QSpinBox* Spin(const char* name, int min, int max, int step, QWidget* parent) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setGroupSeparatorShown(false);
  return spin;
}

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// True for regular files alone: a folder, an empty path and a path that cannot be examined all
// give false, without an exception.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// A row "caption [edit] [button]" of an input or output file.
void FileRow(QGridLayout* grid, int row, const char* caption, QLineEdit* edit,
             QPushButton* button) {
  // The label is made without a parent; the layout gives it one when it is installed on a widget,
  // which then owns and frees it.
  auto* label = new QLabel(caption);
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  button->setFixedWidth(32);
  grid->addWidget(button, row, 2);
}

// Object names for the four controls FileRows makes. The pointers are used during that call alone,
// so string literals serve well.
struct RFileRowNames {
  const char *Input, *Import, *Output, *Choose;
};

// The input row (edit and ">>", which takes the explorer's file) and the output row (edit and
// "...") of a tool.
void FileRows(QGridLayout* grid, QWidget* parent, const RFileRowNames& names, QLineEdit*& input,
              QPushButton*& import, QLineEdit*& output, QPushButton*& choose) {
  // The four references are the caller's members; they are filled here, which is why the tabs must
  // be built before BindHandlers uses them.
  input = Named(new QLineEdit(parent), names.Input);
  output = Named(new QLineEdit(parent), names.Output);
  import = Button(names.Import, ">>", parent);
  import->setToolTip("Take the file selected in the explorer");
  input->setPlaceholderText("Drop a reads file here, type its path, or take the explorer's file "
                            "with >>");
  choose = Button(names.Choose, "...", parent);
  // These take grid rows 0 and 1, so a caller that adds more to the same grid starts at row 2.
  FileRow(grid, 0, "Input file", input, import);
  FileRow(grid, 1, "Output file", output, choose);
}

// A tool's run button at the right.
QHBoxLayout* RunRow(QPushButton* button) {
  button->setMinimumWidth(100);
  auto* row = new QHBoxLayout;
  // The stretch takes up the free width and so pushes the button to the right edge; ButtonRow puts
  // it last and keeps its buttons at the left.
  row->addStretch();
  row->addWidget(button);
  return row;
}

// "Paste", "Load from file...", "Clear" under a list memo.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons)
    row->addWidget(b);
  row->addStretch();
  return row;
}

// The dialog the constructor puts into AskFile. The struct works both ways: it brings title,
// folder, filter and proposed name, and takes back the chosen path and filter. On a cancel it
// returns false before writing to the struct, so the caller's values stay as they were.
bool QtFileDialog(RToolDialog& dialog) {
  QFileDialog box(QApplication::activeWindow(), QString::fromStdString(dialog.Title),
                  QString::fromStdString(dialog.InitialDir), foundation::QtFilterOf(dialog.Filter));
  box.setAcceptMode(dialog.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(dialog.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The bare file name is selected; the folder the dialog opens in comes from InitialDir.
  if (!dialog.FileName.empty())
    box.selectFile(QString::fromStdString(fs::path(dialog.FileName).filename().string()));
  const QStringList filters = box.nameFilters();
  // FilterIndex counts from 1 while the list counts from 0: index 2 picks filters[1]. An index out
  // of range leaves the dialog's own choice.
  if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
    box.selectNameFilter(filters[dialog.FilterIndex - 1]);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  dialog.FileName = box.selectedFiles().front().toStdString();
  // indexOf gives -1 for a filter it does not find, which becomes 0 here and is raised to 1 below.
  // So the caller gets a usable 1-based index for OutputFileByFilter.
  dialog.FilterIndex = static_cast<int>(filters.indexOf(box.selectedNameFilter())) + 1;
  if (dialog.FilterIndex < 1) dialog.FilterIndex = 1;
  return true;
}

std::string FolderOf(const std::string& path) { return foundation::ExtractFolder(path, true); }

// A file dropped on an input edit from a file manager gives its path, not its "file://" address.
class TFileDropFilter : public QObject {
public:
  using QObject::QObject;

protected:
  // Sees the edit's events before the edit does. Returning true ends the event here, so the edit
  // does not insert the dropped text itself; returning false leaves the event to its normal
  // handling.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QEvent::Type type = event->type();
    if (!edit || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
      return false;
    // Drag enter and drag move events derive from QDropEvent in Qt, so the one cast fits all three
    // types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
    // The first entry decides and is the one used, even when several files are dropped. Plain text
    // and remote addresses are left to the edit.
    if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
    // Enter and move must be accepted as well, or Qt would not deliver the drop. The text changes
    // at the drop alone, and textChanged then updates the tab.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) edit->setText(urls.front().toLocalFile());
    return true;
  }
};

} // namespace

// The order matters: the tabs are built first, then the handlers are bound, then the Enable
// methods run once. Default values set while building therefore fire no handler, and no handler
// can meet a control that does not exist yet.
TWorkbenchTools::TWorkbenchTools(QWidget* parent) : QWidget(parent) {
  setObjectName("WorkbenchTools");
  // A plain default that can be replaced by another function with the same signature; Ask calls
  // whatever is stored here.
  AskFile = QtFileDialog;
  FRunner = new TToolRunner(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pgTools = Named(new QTabWidget(this), "pgTools");
  layout->addWidget(pgTools, 1);
  BuildDemuxTab();
  BuildSplitConvertTab();
  BuildOverrepTab();
  BuildDereplicatorTab();
  BuildProgressStrip();
  // The strip sits below the tab widget and not on a page, so disabling the pages during a run
  // leaves the Stop button usable.
  layout->addWidget(pnlToolProgress);
  BindHandlers();
  // One filter object serves all four edits, as it takes the target from the watched argument and
  // keeps no state.
  auto* drops = new TFileDropFilter(this);
  for (QLineEdit* input : {edtDemuxInp, edtConvInp, edtSplitInp, edtOverrepInp})
    input->installEventFilter(drops);
  // Brings the controls in line with the empty inputs: the option groups and run buttons start
  // disabled.
  EnableDemuxPanel();
  radMultiplexSplitMethod();
  EnableConvertPanel();
  EnableCutPanel();
  EnableOverrepPanel();
}

TWorkbenchTools::~TWorkbenchTools() {
  // A run still going on is stopped before the controls go away.
  FRunner->OnDone = nullptr;
  // The callbacks capture this and touch controls and Host, while WaitForEnd still handles queued
  // events. Emptying them first keeps late progress and the end of the run from reaching a
  // half-closed window.
  FRunner->OnProgress = nullptr;
  FRunner->OnDecoding = nullptr;
  FRunner->Stop();
  // Has to happen here: the runner is a child object, destroyed by the QObject base class after
  // the members of this class are gone.
  FRunner->WaitForEnd();
}

// ---------------------------------------------------------------------------------------------
// Building

void TWorkbenchTools::BuildDemuxTab() {
  tabDemux = Named(new QWidget, "tabDemux");
  pgTools->addTab(tabDemux, "Demultiplex file");
  auto* page = new QVBoxLayout(tabDemux);

  auto* files = new QGridLayout;
  FileRows(files, tabDemux, {"edtDemuxInp", "btnImportFile1", "edtDemuxOut", "btnSave1"},
           edtDemuxInp, btnImportFile1, edtDemuxOut, btnSave1);
  page->addLayout(files);

  grpDemuxOptions = Named(new QGroupBox("Demultiplex options", tabDemux), "grpDemuxOptions");
  auto* options = new QVBoxLayout(grpDemuxOptions);
  radSplitCustom =
      Named(new QRadioButton("Split based on user-provided barcodes:"), "radSplitCustom");
  radSplitIllum =
      Named(new QRadioButton("Split based on FastQ internal info (only for Illumina files)"),
            "radSplitIllum");
  radSplitCustom->setChecked(true);
  // Radio buttons with the same parent exclude each other. This pair belongs to grpDemuxOptions,
  // while the detection pair below lives in grpBarcodeOptions, so the two choices do not disturb
  // each other.
  options->addWidget(radSplitCustom);

  auto* barcodeArea = new QHBoxLayout;
  barcodeArea->setContentsMargins(20, 0, 0, 0);
  grpBarcodeOptions = Named(new QGroupBox("Barcode options"), "grpBarcodeOptions");
  auto* bo = new QGridLayout(grpBarcodeOptions);
  chkClipBarCode = Named(new QCheckBox("Clip barcode when found"), "chkClipBarCode");
  bo->addWidget(chkClipBarCode, 0, 0, 1, 3);
  bo->addWidget(new QLabel("Barcode location"), 1, 0);
  cmbBarcodePos = Named(new QComboBox, "cmbBarcodePos");
  // The position in this list is what counts: btnDemuxClick casts the index to TAdaptorPos and
  // SaveSettings stores it. Reordering the items would change the meaning of both.
  cmbBarcodePos->addItems(
      {"Barcode at start of seq (5' end)", "Barcode at end of seq (3' end)", "Unknown (5' or 3')"});
  bo->addWidget(cmbBarcodePos, 1, 1, 1, 2);
  chkBarcodeRC = Named(new QCheckBox("Also use RC"), "chkBarcodeRC");
  bo->addWidget(chkBarcodeRC, 2, 0, 1, 3);
  auto* slackLabel = new QLabel("Relax search with");
  spnSlack = Spin("spnSlack", 1, 1000, 1, grpBarcodeOptions);
  // The same start value as in RDemuxOptions and as the fallback in LoadSettings.
  spnSlack->setValue(6);
  slackLabel->setBuddy(spnSlack);
  bo->addWidget(slackLabel, 3, 0);
  bo->addWidget(spnSlack, 3, 1);
  bo->addWidget(new QLabel("bases"), 3, 2);
  radMplexFast = Named(new QRadioButton("Fast barcode detection (perfect match)"), "radMplexFast");
  radMplexFast->setChecked(true);
  radMplexSlow =
      Named(new QRadioButton("Accurate barcode detection (via seq assembly)"), "radMplexSlow");
  radMplexSlow->setEnabled(false);
  bo->addWidget(radMplexFast, 4, 0, 1, 3);
  bo->addWidget(radMplexSlow, 5, 0, 1, 3);
  lblMplexMism = Named(new QLabel("Mismatches"), "lblMplexMism");
  spnMplexMism = Spin("spnMplexMism", 0, 100, 1, grpBarcodeOptions);
  spnMplexMism->setValue(1);
  lblMplexDels = Named(new QLabel("Deletions"), "lblMplexDels");
  spnMplexDels = Spin("spnMplexDels", 0, 100, 1, grpBarcodeOptions);
  spnMplexDels->setValue(2);
  for (QWidget* w : {static_cast<QWidget*>(lblMplexMism), static_cast<QWidget*>(spnMplexMism),
                     static_cast<QWidget*>(lblMplexDels), static_cast<QWidget*>(spnMplexDels)})
    w->setEnabled(false);
  bo->addWidget(lblMplexMism, 6, 0);
  bo->addWidget(spnMplexMism, 6, 1);
  bo->addWidget(lblMplexDels, 7, 0);
  bo->addWidget(spnMplexDels, 7, 1);
  bo->setRowStretch(8, 1);
  barcodeArea->addWidget(grpBarcodeOptions);

  grpBarcodes = Named(new QGroupBox("Barcodes (one per line)"), "grpBarcodes");
  auto* bl = new QVBoxLayout(grpBarcodes);
  mmoBarcodes = Named(new foundation::TQuarnMemo, "mmoBarcodes");
  // Without wrapping, one row on the screen is one barcode, which matches how the list is read.
  mmoBarcodes->setLineWrapMode(QPlainTextEdit::NoWrap);
  bl->addWidget(mmoBarcodes, 1);
  btnBarcodePaste = Button("btnBarcodePaste", "Paste", grpBarcodes);
  btnBarcodesLoad = Button("btnBarcodesLoad", "Load from file...", grpBarcodes);
  Button1 = Button("Button1", "Clear", grpBarcodes);
  bl->addLayout(ButtonRow({btnBarcodePaste, btnBarcodesLoad, Button1}));
  barcodeArea->addWidget(grpBarcodes, 1);
  // The indented area is added between the two radio buttons, so it appears under the choice it
  // belongs to.
  options->addLayout(barcodeArea, 1);
  options->addWidget(radSplitIllum);
  page->addWidget(grpDemuxOptions, 1);

  btnDemux = Button("btnDemux", "Split", tabDemux);
  page->addLayout(RunRow(btnDemux));
}

void TWorkbenchTools::BuildSplitConvertTab() {
  tabSplitConvert = Named(new QWidget, "tabSplitConvert");
  pgTools->addTab(tabSplitConvert, "Split/Convert");
  auto* page = new QVBoxLayout(tabSplitConvert);

  grpConvertor = Named(new QGroupBox("Format converter", tabSplitConvert), "grpConvertor");
  auto* conv = new QGridLayout(grpConvertor);
  // The file rows go straight into the group's own grid, unlike in the demultiplexer, so what
  // follows starts at row 2.
  FileRows(conv, grpConvertor, {"edtConvInp", "btnImportFile2", "edtConvOut", "btnConvOutp"},
           edtConvInp, btnImportFile2, edtConvOut, btnConvOutp);
  grpConvertTo = Named(new QGroupBox("Convert to"), "grpConvertTo");
  auto* to = new QHBoxLayout(grpConvertTo);
  radSaveFastQ = Named(new QRadioButton("FASTQ"), "radSaveFastQ");
  radSaveFasta = Named(new QRadioButton("FASTA"), "radSaveFasta");
  radSaveSff = Named(new QRadioButton("SFF"), "radSaveSff");
  // The start choice is the one format EnableConvertPanel allows for any existing input.
  radSaveFasta->setChecked(true);
  to->addWidget(radSaveFastQ);
  to->addWidget(radSaveFasta);
  to->addWidget(radSaveSff);
  to->addStretch();
  conv->addWidget(grpConvertTo, 2, 1);
  btnConvert = Button("btnConvert", "Convert", grpConvertor);
  btnConvert->setMinimumWidth(100);
  conv->addWidget(btnConvert, 3, 1, Qt::AlignRight);
  page->addWidget(grpConvertor);

  grpCutFile = Named(new QGroupBox("File cutter", tabSplitConvert), "grpCutFile");
  auto* cut = new QGridLayout(grpCutFile);
  FileRows(cut, grpCutFile, {"edtSplitInp", "btnImportFile3", "edtSplitOut", "btnChooseSplit"},
           edtSplitInp, btnImportFile3, edtSplitOut, btnChooseSplit);
  grpCutParams = Named(new QGroupBox("Parameters"), "grpCutParams");
  auto* params = new QGridLayout(grpCutParams);
  radCutFromTo = Named(new QRadioButton("Keep reads from"), "radCutFromTo");
  // The limits run from 1 to INT_MAX and the arrows move by 1000. Reads are counted from 1, so 0
  // cannot be entered.
  spnKeepFrom = Spin("spnKeepFrom", 1, INT_MAX, 1000, grpCutParams);
  spnKeepTo = Spin("spnKeepTo", 1, INT_MAX, 1000, grpCutParams);
  spnKeepTo->setValue(100000);
  radCutBlocks = Named(new QRadioButton("Split in blocks of"), "radCutBlocks");
  edtSplitBlock = Spin("edtSplitBlock", 1, INT_MAX, 1000, grpCutParams);
  edtSplitBlock->setValue(100000);
  // Agrees with LoadSettings, which also falls back to blocks when nothing was saved.
  radCutBlocks->setChecked(true);
  params->addWidget(radCutFromTo, 0, 0);
  params->addWidget(spnKeepFrom, 0, 1);
  params->addWidget(new QLabel("to"), 0, 2);
  params->addWidget(spnKeepTo, 0, 3);
  params->addWidget(radCutBlocks, 1, 0);
  params->addWidget(edtSplitBlock, 1, 1);
  params->addWidget(new QLabel("reads"), 1, 2);
  params->setColumnStretch(4, 1);
  cut->addWidget(grpCutParams, 2, 1);
  btnSplitFile = Button("btnSplitFile", "Cut file", grpCutFile);
  btnSplitFile->setMinimumWidth(100);
  cut->addWidget(btnSplitFile, 3, 1, Qt::AlignRight);
  page->addWidget(grpCutFile);
  page->addStretch(1);
}

void TWorkbenchTools::BuildOverrepTab() {
  tabOverrepres = Named(new QWidget, "tabOverrepres");
  pgTools->addTab(tabOverrepres, "Overrepresented/Contaminants");
  auto* page = new QVBoxLayout(tabOverrepres);
  auto* files = new QGridLayout;
  FileRows(files, tabOverrepres,
           {"edtOverrepInp", "btnImportOver", "edtOverrepOut", "btnOverChoose"}, edtOverrepInp,
           btnImportOver, edtOverrepOut, btnOverChoose);
  page->addLayout(files);

  auto* lists = new QHBoxLayout;
  grpOverList = Named(new QGroupBox("Overrepresented sequences"), "grpOverList");
  auto* ol = new QVBoxLayout(grpOverList);
  auto* cutRow = new QHBoxLayout;
  chkOverHighCut = Named(new QCheckBox("Remove sequences if duplication level is higher than"),
                         "chkOverHighCut");
  chkOverHighCut->setChecked(true);
  spnOverHighCut = Named(new legacy::TQuarnDecSpin, "spnOverHighCut");
  // The minimum stays above zero on purpose of the cutoff's meaning: 0 tells the removal to go by
  // the contaminant list alone, and that is chosen by the check box, not by this field.
  spnOverHighCut->SetMinValue(0.00001);
  spnOverHighCut->SetMaxValue(30);
  spnOverHighCut->SetIncrement(0.01);
  spnOverHighCut->SetValue(1.0);
  spnOverHighCut->setFixedWidth(70);
  cutRow->addWidget(chkOverHighCut);
  cutRow->addWidget(spnOverHighCut);
  cutRow->addWidget(new QLabel("%"));
  cutRow->addStretch();
  ol->addLayout(cutRow);
  // This memo is filled by hand, from the table or from a file; LoadLists and SaveLists handle the
  // other two memos.
  mmoOverList = Named(new foundation::TQuarnMemo, "mmoOverList");
  mmoOverList->setLineWrapMode(QPlainTextEdit::NoWrap);
  ol->addWidget(mmoOverList, 1);
  btnOverImport = Button("btnOverImport", ">>", grpOverList);
  btnOverImport->setToolTip("Take the sequences of the 'Overrepresented sequences' table");
  btnOverLoad = Button("btnOverLoad", "Load...", grpOverList);
  ol->addLayout(ButtonRow({btnOverImport, btnOverLoad}));
  lists->addWidget(grpOverList, 1);

  grpContaminants = Named(new QGroupBox("Contaminants"), "grpContaminants");
  auto* cl = new QVBoxLayout(grpContaminants);
  chkOverContaLst =
      Named(new QCheckBox("Remove seq found in the contaminant list below:"), "chkOverContaLst");
  chkOverContaLst->setChecked(true);
  cl->addWidget(chkOverContaLst);
  mmoContamin = Named(new foundation::TQuarnMemo, "mmoContamin");
  mmoContamin->setLineWrapMode(QPlainTextEdit::NoWrap);
  cl->addWidget(mmoContamin, 1);
  btnOverCLoad = Button("btnOverCLoad", "Load from file...", grpContaminants);
  btnPasteContam = Button("btnPasteContam", "Paste", grpContaminants);
  btnClearContam = Button("btnClearContam", "Clear", grpContaminants);
  cl->addLayout(ButtonRow({btnOverCLoad, btnPasteContam, btnClearContam}));
  lists->addWidget(grpContaminants, 1);
  page->addLayout(lists, 1);

  bntRemOverrep = Button("bntRemOverrep", "Remove", tabOverrepres);
  page->addLayout(RunRow(bntRemOverrep));
}

void TWorkbenchTools::BuildDereplicatorTab() {
  tabDereplicator = Named(new QWidget, "tabDereplicator");
  // The doubled ampersand shows as a single one; a lone one would be taken as the mark of a
  // shortcut letter.
  pgTools->addTab(tabDereplicator, "Clustering && dereplication ");
  auto* page = new QVBoxLayout(tabDereplicator);
  auto* about = new QLabel("Reads are clustered and dereplicated with CD-HIT in the Dereplicator "
                           "program. The button starts it.");
  about->setWordWrap(true);
  page->addWidget(about);
  lblDereplicatorNote =
      Named(new QLabel("Note: The dereplicator only accepts Fasta and FastQ files."),
            "lblDereplicatorNote");
  page->addWidget(lblDereplicatorNote);
  btnDereplicator = Button("btnDereplicator", "Start dereplicator ", tabDereplicator);
  btnDereplicator->setMinimumWidth(140);
  auto* row = new QHBoxLayout;
  row->addWidget(btnDereplicator);
  row->addStretch();
  page->addLayout(row);
  page->addStretch(1);
}

void TWorkbenchTools::BuildProgressStrip() {
  pnlToolProgress = Named(new QWidget(this), "pnlToolProgress");
  auto* row = new QHBoxLayout(pnlToolProgress);
  row->setContentsMargins(4, 2, 4, 2);
  lblToolProgress = Named(new QLabel, "lblToolProgress");
  prgTool = Named(new QProgressBar, "prgTool");
  // Matches the percent values the runner reports, which go into the bar unchanged.
  prgTool->setRange(0, 100);
  btnToolStop = Button("btnToolStop", "Stop", pnlToolProgress);
  btnToolStop->setToolTip("Stop the running tool (Escape)");
  btnToolStop->setShortcut(Qt::Key_Escape);
  row->addWidget(lblToolProgress, 1);
  row->addWidget(prgTool, 1);
  row->addWidget(btnToolStop);
  // Hidden explicitly, so that showing the window does not show the strip; SetBusy makes it
  // visible for the length of a run.
  pnlToolProgress->setVisible(false);
}

void TWorkbenchTools::BindHandlers() {
  // These small adapters drop the signal's argument, since the handlers take none and read the
  // controls themselves. With this as the context object, the connections end together with the
  // window.
  auto click = [this](QPushButton* b, void (TWorkbenchTools::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  auto toggled = [this](QAbstractButton* b, void (TWorkbenchTools::*handler)()) {
    connect(b, &QAbstractButton::toggled, this, [this, handler] { (this->*handler)(); });
  };
  auto edited = [this](QLineEdit* e, void (TWorkbenchTools::*handler)()) {
    connect(e, &QLineEdit::textChanged, this, [this, handler] { (this->*handler)(); });
  };
  auto spun = [this](QSpinBox* s, void (TWorkbenchTools::*handler)()) {
    connect(s, &QSpinBox::valueChanged, this, [this, handler] { (this->*handler)(); });
  };
  using T = TWorkbenchTools;
  click(btnImportFile1, &T::btnImportFile1Click);
  // A typed or dropped input enables the barcode groups as ">>" does.
  connect(edtDemuxInp, &QLineEdit::textChanged, this, [this] {
    // EnableDemuxPanel has to come first: the second call asks whether grpBarcodeOptions is
    // enabled, and that depends on the outer group the first call switches.
    EnableDemuxPanel();
    radMultiplexSplitMethod();
  });
  // Changing the choice toggles both buttons, one off and one on, so the handler runs twice. It
  // just works out the same states again, so the second run changes nothing.
  toggled(radSplitCustom, &T::radMultiplexSplitMethod);
  toggled(radSplitIllum, &T::radMultiplexSplitMethod);
  toggled(radMplexFast, &T::radMultiplexSplitMethod);
  click(btnSave1, &T::btnSave1Click);
  click(btnDemux, &T::btnDemuxClick);
  click(btnBarcodePaste, &T::btnBarcodePasteClick);
  click(btnBarcodesLoad, &T::btnBarcodesLoadClick);
  click(Button1, &T::Button1Click);
  click(btnImportFile2, &T::btnImportFile2Click);
  edited(edtConvInp, &T::EnableConvertPanel);
  // Bound to clicked, not toggled: EnableConvertPanel calls setChecked on these buttons, which
  // emits toggled but not clicked. With toggled the method would call itself again from the
  // inside.
  for (QRadioButton* r : {radSaveFastQ, radSaveFasta, radSaveSff})
    connect(r, &QRadioButton::clicked, this, [this] { EnableConvertPanel(); });
  click(btnConvOutp, &T::btnConvOutpClick);
  click(btnConvert, &T::btnConvertClick);
  click(btnImportFile3, &T::btnImportFile3Click);
  edited(edtSplitInp, &T::EnableCutPanel);
  // One button of the pair is enough, because choosing blocks switches this one off and that fires
  // the signal too.
  toggled(radCutFromTo, &T::EnableCutPanel);
  // The two range limits are part of the proposed output name, so a change of either must build
  // the name again.
  spun(spnKeepFrom, &T::EnableCutPanel);
  spun(spnKeepTo, &T::EnableCutPanel);
  spun(edtSplitBlock, &T::EnableCutPanel);
  click(btnChooseSplit, &T::btnChooseSplitClick);
  click(btnSplitFile, &T::btnCutFileClick);
  click(btnImportOver, &T::btnImportOverClick);
  edited(edtOverrepInp, &T::EnableOverrepPanel);
  click(btnOverChoose, &T::btnOverChooseClick);
  click(btnOverImport, &T::btnOverImportClick);
  click(btnOverLoad, &T::btnOverLoadClick);
  click(btnOverCLoad, &T::btnOverCLoadClick);
  click(btnPasteContam, &T::btnPasteContamClick);
  click(btnClearContam, &T::btnClearContamClick);
  click(bntRemOverrep, &T::bntRemOverrepClick);
  click(btnDereplicator, &T::btnDereplicatorClick);
  click(btnToolStop, &T::UserAbort);
}

// ---------------------------------------------------------------------------------------------
// Host and shared steps

std::string TWorkbenchTools::SelectedFile() const {
  // Without a host callback the answer is an empty path, which the Enable methods treat as a
  // missing file.
  return Host.SelectedFile ? Host.SelectedFile() : std::string();
}

void TWorkbenchTools::ShowStatus(int Panel, const std::string& Text) const {
  if (Host.ShowStatus) Host.ShowStatus(Panel, Text);
}

// An empty AskFile counts as a cancelled dialog, so callers need a single test.
bool TWorkbenchTools::Ask(RToolDialog& Dialog) { return AskFile && AskFile(Dialog); }

void TWorkbenchTools::ShowTool(TTool Tool) {
  switch (Tool) {
  case toolDemux:
    pgTools->setCurrentWidget(tabDemux);
    break;
  // The converter and the cutter share one page, so both values lead to the same tab.
  case toolConvert:
  case toolCut:
    pgTools->setCurrentWidget(tabSplitConvert);
    break;
  case toolOverrep:
    pgTools->setCurrentWidget(tabOverrepres);
    break;
  case toolDereplicate:
    pgTools->setCurrentWidget(tabDereplicator);
    break;
  }
}

void TWorkbenchTools::UserAbort() {
  if (FRunner->Running()) {
    // Stop just sets a flag that the worker picks up at a progress point, so the run goes on for a
    // while. The pages stay locked until RunDone.
    FRunner->Stop();
    lblToolProgress->setText("Stopping...");
  }
}

std::string TWorkbenchTools::ConvertExtension() const {
  // The namespace is needed: inside the class the plain name finds this member, which hides the
  // free function with the three arguments.
  return quillon::ConvertExtension(radSaveSff->isChecked(), radSaveFastQ->isChecked(),
                                   radSaveFasta->isChecked());
}

legacy::TLogView* TWorkbenchTools::EngineLog(legacy::TNgCube& Engine) const {
  // A log view the engine already has goes before the host's. The result may be null, which the
  // runner's Start accepts.
  return Engine.Log.RichLog ? Engine.Log.RichLog : Host.Log;
}

void TWorkbenchTools::PrepareEngine(TCubeEx& Engine, bool Filters) {
  // The cast gives null for a plain TCubeEx, so filter settings reach an engine of the processing
  // type alone. When filters are not wanted, or the host has no callback for them, the general
  // settings are applied instead.
  auto* processing = dynamic_cast<TCubeProces*>(&Engine);
  if (Filters && processing && Host.ApplyFilterSettings)
    Host.ApplyFilterSettings(*processing);
  else if (Host.ApplyCubeSettings)
    Host.ApplyCubeSettings(Engine);
  // Progress, and with it the test of Stop, a few times a second.
  Engine.RefreshEvery = 250;
}

// Called in pairs: true from StartRun, false from RunDone or when the start is refused. Missing
// the second call would leave the tabs locked.
void TWorkbenchTools::SetBusy(bool Busy) {
  // With the pages disabled, no second run can be started from them and no option can change under
  // the running one.
  for (QWidget* page : {tabDemux, tabSplitConvert, tabOverrepres, tabDereplicator})
    page->setEnabled(!Busy);
  pnlToolProgress->setVisible(Busy);
  if (Busy) {
    prgTool->setValue(0);
    lblToolProgress->setText("Starting...");
  }
  // The host gets the opposite value: true means that its own controls may be used again.
  if (Host.EnableGui) Host.EnableGui(!Busy);
}

void TWorkbenchTools::StartRun(std::unique_ptr<legacy::TNgCube> Engine,
                               const std::string& StartStatus, TToolRunner::TWork Work,
                               const std::string& Counted) {
  // Must be read before the engine is moved away, and before Start puts the runner's own view into
  // Log.RichLog.
  legacy::TLogView* log = EngineLog(*Engine);
  if (!StartStatus.empty()) ShowStatus(4, StartStatus);
  SetBusy(true);
  // Counted is captured by value, because the callback is used long after this method has returned
  // and its reference parameter is gone. The callbacks are set before Start so that the first
  // report already finds them.
  FRunner->OnProgress = [this, Counted](uint32_t count, int percent) {
    ShowRunProgress(ToolProgressText(Counted, count, percent), percent);
  };
  FRunner->OnDecoding = [this](int percent) {
    ShowRunProgress(DecodingProgressText(percent), percent);
  };
  FRunner->OnDone = [this](const RToolOutcome& outcome) { RunDone(outcome); };
  // After a refused start no OnDone follows for this engine, so the busy state is taken back here.
  // On success the method returns at once and RunDone does it.
  if (!FRunner->Start(std::move(Engine), log, std::move(Work))) SetBusy(false);
}

void TWorkbenchTools::ShowRunProgress(const std::string& Text, int Percent) {
  // After a stop request the label keeps "Stopping..." while reports still arrive; the bar and the
  // host's display go on moving.
  if (!FRunner->StopRequested()) lblToolProgress->setText(QString::fromStdString(Text));
  prgTool->setValue(Percent);
  if (Host.ShowProgress) Host.ShowProgress(Text, Percent);
}

// Runs on the window's thread after the engine is freed, so all it knows of the run is the
// outcome.
void TWorkbenchTools::RunDone(const RToolOutcome& Outcome) {
  SetBusy(false);
  ShowStatus(3, "Time: " + legacy::FormatMilliseconds(Outcome.TimeMs));
  if (!Outcome.Status.empty()) ShowStatus(4, Outcome.Status);
  // 0 means that the limit was not changed, and the upper test keeps the cast to int in range. If
  // a cut to 100000 found 5000 reads, the field becomes 5000; its valueChanged signal then runs
  // EnableCutPanel, and the proposed name ends in "part1-5000".
  if (Outcome.CorrectedTo > 0 && Outcome.CorrectedTo <= INT_MAX)
    spnKeepTo->setValue(static_cast<int>(Outcome.CorrectedTo));
  // The sound is for success alone, but the file list is refreshed after any outcome, since a
  // stopped or failed run can leave files behind too.
  if (Outcome.Ok && Host.BeepIfLong) Host.BeepIfLong(Outcome.TimeMs);
  if (Host.RefreshFileList) Host.RefreshFileList();
}

// ---------------------------------------------------------------------------------------------
// Demultiplex

void TWorkbenchTools::btnImportFile1Click() {
  edtDemuxInp->setText(QString::fromStdString(SelectedFile()));
  // Called directly as well, because setText emits textChanged for a new text alone. Taking the
  // same file again thus still brings back the proposed output name.
  EnableDemuxPanel();
  radMultiplexSplitMethod();
}

void TWorkbenchTools::EnableDemuxPanel() {
  const std::string input = TextOf(edtDemuxInp);
  // Without an existing input the output field and the buttons are off, so the run handlers start
  // from a path that was a file at the last check.
  const bool exists = FileExists(input);
  for (QWidget* w : {static_cast<QWidget*>(grpDemuxOptions), static_cast<QWidget*>(edtDemuxOut),
                     static_cast<QWidget*>(btnSave1), static_cast<QWidget*>(btnDemux)})
    w->setEnabled(exists);
  // Replaces whatever the output field held. For a missing input the old text stays, in a disabled
  // field.
  if (exists) edtDemuxOut->setText(QString::fromStdString(DemuxOutputName(input)));
}

void TWorkbenchTools::radMultiplexSplitMethod() {
  const bool exists = FileExists(TextOf(edtDemuxInp));
  grpBarcodeOptions->setEnabled(radSplitCustom->isChecked() && exists);
  // isEnabled gives the effective state: it is false while grpDemuxOptions, the parent, is
  // disabled, even if the line above passed true. That is why EnableDemuxPanel must run before
  // this method.
  grpBarcodes->setEnabled(radMplexFast->isChecked() && grpBarcodeOptions->isEnabled());
  radMplexSlow->setEnabled(false);
}

// Shared by the demultiplexer, the cutter and the removal. The input's type decides which filters
// are offered, and Output changes only after the dialog was accepted.
void TWorkbenchTools::AskOutput(const QLineEdit* Input, QLineEdit* Output, const std::string& Title,
                                const std::string& Proposed) {
  const std::string input = TextOf(Input);
  RToolDialog dialog;
  dialog.Title = Title;
  dialog.Filter = OutputFilterFor(input);
  dialog.FileName = Proposed;
  dialog.InitialDir = FolderOf(input);
  if (!Ask(dialog)) return;
  // The chosen filter decides the extension, not what was typed: "run.txt" with filter 2 becomes
  // "run.FastQ". The index must be 1 to 3, or OutputFileByFilter throws.
  Output->setText(QString::fromStdString(OutputFileByFilter(dialog.FileName, dialog.FilterIndex)));
}

void TWorkbenchTools::btnSave1Click() {
  AskOutput(edtDemuxInp, edtDemuxOut, "Save demultiplexed files as...",
            DemuxDialogName(TextOf(edtDemuxInp), ConvertExtension()));
}

void TWorkbenchTools::btnDemuxClick() {
  const std::string input = TextOf(edtDemuxInp), output = TextOf(edtDemuxOut);
  // The check shows its own message, so the handler can return without a word.
  if (!CheckDemuxFiles(input, output)) return;
  const std::vector<std::string> barcodes = NonEmptyLines(mmoBarcodes->Lines());
  // The cleaned list is written back, so the memo shows the same lines the run gets.
  mmoBarcodes->SetLines(barcodes);
  RDemuxOptions options;
  options.ByBarcodes = radSplitCustom->isChecked();
  options.Barcodes = barcodes;
  options.ClipBarcode = chkClipBarCode->isChecked();
  // currentIndex is -1 when nothing is selected; max turns that into the first position before the
  // cast.
  options.Position = static_cast<legacy::TAdaptorPos>(std::max(0, cmbBarcodePos->currentIndex()));
  options.BarcodeRC = chkBarcodeRC->isChecked();
  options.Slack = spnSlack->value();
  // Checked before the input is opened: opening a large FASTQ file takes a while.
  if (options.ByBarcodes && barcodes.empty()) {
    legacy::ShowError("No barcodes defined.");
    return;
  }
  auto engine = std::make_unique<TCubeEx>();
  PrepareEngine(*engine, false);
  // The lambda holds copies, because it runs on the worker after this handler has returned. The
  // cast down is valid since the engine passed to it is the TCubeEx made above. The empty status
  // leaves panel 4 as it is.
  StartRun(std::move(engine), "", [input, output, options](legacy::TNgCube& e) {
    return RunDemultiplex(static_cast<TCubeEx&>(e), input, output, options);
  });
}

void TWorkbenchTools::btnBarcodePasteClick() {
  // Goes in at the cursor and replaces a selection; the rest of the list stays.
  mmoBarcodes->insertPlainText(QApplication::clipboard()->text());
}

void TWorkbenchTools::btnBarcodesLoadClick() {
  RToolDialog dialog;
  dialog.Save = false;
  dialog.Title = "Load sequences from...";
  dialog.Filter = "TXT file|*.TXT;*.txt|All files|*.*";
  dialog.InitialDir = FolderOf(TextOf(edtDemuxInp));
  if (!Ask(dialog)) return;
  try {
    // Added after the present lines, not in their place. The file is read before the memo is
    // touched, so a read error leaves the list unchanged.
    mmoBarcodes->appendPlainText(QString::fromStdString(legacy::FileToString(dialog.FileName)));
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
  }
}

void TWorkbenchTools::Button1Click() { mmoBarcodes->clear(); }

// ---------------------------------------------------------------------------------------------
// Converter

void TWorkbenchTools::btnImportFile2Click() {
  edtConvInp->setText(QString::fromStdString(SelectedFile()));
  EnableConvertPanel();
}

void TWorkbenchTools::EnableConvertPanel() {
  const std::string input = TextOf(edtConvInp);
  const bool exists = FileExists(input);
  // The type of the input limits the targets: SFF can go to all three formats, FASTQ to FASTQ or
  // FASTA, and other files to FASTA alone.
  const bool sff = legacy::IsSffFile(input), fastq = legacy::IsFastqFile(input);
  for (QWidget* w : {static_cast<QWidget*>(grpConvertTo), static_cast<QWidget*>(edtConvOut),
                     static_cast<QWidget*>(btnConvOutp), static_cast<QWidget*>(btnConvert)})
    w->setEnabled(exists);
  radSaveFasta->setEnabled(exists);
  radSaveSff->setEnabled(exists && sff);
  radSaveFastQ->setEnabled(exists && (sff || fastq));
  // Moves a choice the input does not allow to one it does: SFF becomes FASTQ for a FASTQ input,
  // and the next line sets FASTA for files of neither type.
  if (fastq && radSaveSff->isChecked()) radSaveFastQ->setChecked(true);
  if (!sff && !fastq && exists) radSaveFasta->setChecked(true);
  // Has to come after the choice was corrected, because ConvertExtension reads the radio buttons.
  // "run.fastq" with FASTA chosen gives "run-converted.fasta".
  if (exists)
    edtConvOut->setText(QString::fromStdString(ConvertOutputName(input, ConvertExtension())));
}

void TWorkbenchTools::btnConvOutpClick() {
  const std::string input = TextOf(edtConvInp);
  // Taken once, so that the filter, the proposed name and the final extension agree.
  const std::string ext = ConvertExtension();
  RToolDialog dialog;
  dialog.Title = "Choose where to save the converted file:";
  dialog.Filter = ConvertDialogFilter(ext);
  dialog.FileName = ConvertDialogName(input, ext);
  dialog.InitialDir = FolderOf(input);
  if (!Ask(dialog)) return;
  // The target's extension replaces the one that was typed: the format is chosen by the radio
  // buttons, and the dialog chooses just folder and name.
  edtConvOut->setText(QString::fromStdString(ReplaceExtension(dialog.FileName, "." + ext)));
}

void TWorkbenchTools::btnConvertClick() {
  const std::string input = TextOf(edtConvInp), output = TextOf(edtConvOut);
  // Besides testing, this makes the output folder when it does not exist, so it comes before the
  // engine is set up.
  if (!CheckToolFiles(input, output)) return;
  auto engine = std::make_unique<TCubeEx>();
  PrepareEngine(*engine, false);
  StartRun(std::move(engine), "Converting " + input, [input, output](legacy::TNgCube& e) {
    return RunConvert(static_cast<TCubeEx&>(e), input, output);
  });
}

// ---------------------------------------------------------------------------------------------
// Cutter

void TWorkbenchTools::btnImportFile3Click() {
  edtSplitInp->setText(QString::fromStdString(SelectedFile()));
  EnableCutPanel();
}

void TWorkbenchTools::EnableCutPanel() {
  const std::string input = TextOf(edtSplitInp);
  const bool exists = FileExists(input);
  for (QWidget* w : {static_cast<QWidget*>(grpCutParams), static_cast<QWidget*>(edtSplitOut),
                     static_cast<QWidget*>(btnSplitFile), static_cast<QWidget*>(btnChooseSplit)})
    w->setEnabled(exists);
  // In block mode the two limits are passed but do not show in the name. Since this also runs when
  // a limit or the mode changes, the name keeps up with the range.
  if (exists)
    edtSplitOut->setText(QString::fromStdString(
        CutOutputName(input, radCutFromTo->isChecked(), spnKeepFrom->value(), spnKeepTo->value())));
}

void TWorkbenchTools::btnChooseSplitClick() {
  // Proposes the present content of the output field, so a name already chosen is the starting
  // point.
  AskOutput(edtSplitInp, edtSplitOut, "Choose where to save the splits:", TextOf(edtSplitOut));
}

void TWorkbenchTools::btnCutFileClick() {
  const std::string input = TextOf(edtSplitInp), output = TextOf(edtSplitOut);
  if (!CheckToolFiles(input, output)) return;
  RCutOptions options;
  options.KeepRange = radCutFromTo->isChecked();
  // All three numbers are copied whatever the mode; RunCut looks at KeepRange and uses either the
  // limits or the block size.
  options.From = spnKeepFrom->value();
  options.To = spnKeepTo->value();
  options.BlockSize = edtSplitBlock->value();
  auto engine = std::make_unique<TCubeEx>();
  PrepareEngine(*engine, false);
  StartRun(std::move(engine), "Cutting " + output, [input, output, options](legacy::TNgCube& e) {
    return RunCut(static_cast<TCubeEx&>(e), input, output, options);
  });
}

// ---------------------------------------------------------------------------------------------
// Removal of overrepresented sequences and contaminants

void TWorkbenchTools::btnImportOverClick() {
  edtOverrepInp->setText(QString::fromStdString(SelectedFile()));
  EnableOverrepPanel();
}

void TWorkbenchTools::EnableOverrepPanel() {
  const std::string input = TextOf(edtOverrepInp);
  const bool exists = FileExists(input);
  for (QWidget* w : {static_cast<QWidget*>(grpOverList), static_cast<QWidget*>(grpContaminants),
                     static_cast<QWidget*>(edtOverrepOut), static_cast<QWidget*>(bntRemOverrep),
                     static_cast<QWidget*>(btnOverChoose)})
    w->setEnabled(exists);
  // The marker goes before the extension, so the proposed file keeps the input's format.
  if (exists) edtOverrepOut->setText(QString::fromStdString(OverrepOutputName(input)));
}

void TWorkbenchTools::btnOverChooseClick() {
  AskOutput(edtOverrepInp, edtOverrepOut,
            "Choose where to save the cleaned file:", TextOf(edtOverrepOut));
}

void TWorkbenchTools::btnOverImportClick() {
  // The table belongs to the host and may be missing; a null pointer then ends in the same warning
  // as an empty table.
  const foundation::TEnhCellTable* grid = Host.OverrepGrid ? Host.OverrepGrid() : nullptr;
  std::vector<std::string> lines;
  if (grid)
    for (int r = 1; r < grid->RowCount(); ++r)
      if (!std::string(grid->Cell(0, r)).empty())
        lines.push_back(std::string(grid->Cell(0, r)) + "," +
                        std::string(grid->ColCount() > 4 ? grid->Cell(4, r) : ""));
  if (lines.empty()) {
    legacy::ShowWarning("The 'Overrepresented sequences' table is empty!");
    if (Host.ShowOverrepTable) Host.ShowOverrepTable();
    return;
  }
  // Replaces the memo's content. The early return above leaves the old list in place when the
  // table had nothing to give.
  mmoOverList->SetLines(lines);
}

void TWorkbenchTools::btnOverLoadClick() {
  RToolDialog dialog;
  dialog.Save = false;
  dialog.Title = "Load overrepresented seq...";
  dialog.FileName = "Overrepresented sequences.txt";
  dialog.Filter = "TXT file|*.TXT;*.txt";
  dialog.InitialDir = Host.DataFolder.string();
  if (!Ask(dialog)) return;
  try {
    // Replaces the list, while loading contaminants or barcodes adds to it.
    mmoOverList->SetLines(legacy::FileToTSL(dialog.FileName));
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
  }
}

void TWorkbenchTools::btnOverCLoadClick() {
  RToolDialog dialog;
  dialog.Save = false;
  dialog.Title = "Load contaminant sequences";
  dialog.FileName = "Contaminant sequences.txt";
  dialog.Filter = "TXT file|*.TXT;*.txt";
  dialog.InitialDir = FolderOf(TextOf(edtOverrepInp));
  if (!Ask(dialog)) return;
  try {
    // Appended, so several files can be gathered into one list.
    mmoContamin->appendPlainText(QString::fromStdString(legacy::FileToString(dialog.FileName)));
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
  }
}

void TWorkbenchTools::btnPasteContamClick() {
  mmoContamin->insertPlainText(QApplication::clipboard()->text());
}

void TWorkbenchTools::btnClearContamClick() { mmoContamin->clear(); }

void TWorkbenchTools::bntRemOverrepClick() {
  const std::string input = TextOf(edtOverrepInp), output = TextOf(edtOverrepOut);
  // Tested before CheckToolFiles, which may make a folder: a run with an empty contaminant list
  // ends without touching the disk. A list is demanded just when its check box is on.
  if (chkOverContaLst->isChecked() && NonEmptyLines(mmoContamin->Lines()).empty()) {
    legacy::ShowError("Contaminant list is empty.");
    return;
  }
  if (!CheckToolFiles(input, output)) return;
  if (chkOverHighCut->isChecked() && NonEmptyLines(mmoOverList->Lines()).empty()) {
    legacy::ShowError("Overrepresented list is empty!");
    return;
  }
  RRemovalOptions options;
  options.Contaminants = NonEmptyLines(mmoContamin->Lines());
  // The contaminant memo gets the cleaned lines back, and SaveLists later stores them in that
  // form.
  mmoContamin->SetLines(options.Contaminants);
  options.Overrepresented = NonEmptyLines(mmoOverList->Lines());
  // With the box off the cutoff is 0, which means that the contaminant list alone decides. The
  // spin's minimum above zero keeps a checked box from sending the same value.
  options.Cutoff = chkOverHighCut->isChecked() ? static_cast<float>(spnOverHighCut->Value()) : 0;
  options.UseContaminants = chkOverContaLst->isChecked();
  // The processing type is needed twice: RunRemoval takes a TCubeProces, and PrepareEngine applies
  // the filter settings to that type alone.
  auto engine = std::make_unique<TCubeProces>();
  PrepareEngine(*engine, true);
  StartRun(
      std::move(engine), "Removing overrepresented sequences from " + input,
      [input, output, options](legacy::TNgCube& e) {
        return RunRemoval(static_cast<TCubeProces&>(e), input, output, options);
      },
      "Removed reads");
}

// ---------------------------------------------------------------------------------------------
// Dereplicator

void TWorkbenchTools::btnDereplicatorClick() {
  const std::string file = SelectedFile();
  // Shows its own message and stops here when another program holds the file.
  if (CheckFileLocked(file)) return;
  // The host's folder goes first; the application's own folder is the fallback when none was set.
  const fs::path folder = Host.ProgramFolder.empty() ? legacy::GetAppFolder() : Host.ProgramFolder;
  const fs::path program = DereplicatorProgram(folder);
  if (!legacy::FileExistsMsg(program)) return;
  std::string error;
  // Started detached, without FRunner: the tabs stay usable, and nothing here waits for the
  // program or learns how it ended.
  if (!platform::SpawnDetached(DereplicatorArgv(program, file), error))
    legacy::ShowError("Cannot start " + program.string() + "\r\n" + error);
}

// ---------------------------------------------------------------------------------------------
// Settings and lists

void TWorkbenchTools::LoadSettings(const platform::IniFile& Ini) {
  // Each read names its fallback, so missing keys give the same values the tabs are built with.
  // Spin boxes clamp what they get, so a saved 0 becomes 1 where the range starts at 1.
  chkBarcodeRC->setChecked(Ini.ReadBool("Adaptor", "chkBarcodeRC", false));
  spnMplexMism->setValue(Ini.ReadInteger("Multiplex", "spnMplexMism", 1));
  spnMplexDels->setValue(Ini.ReadInteger("Multiplex", "spnMplexDels", 2));
  // radMplexSlow is never enabled: the fast method stays chosen.
  radMplexFast->setChecked(true);
  chkClipBarCode->setChecked(Ini.ReadBool("Multiplex", "chkClipBarCode", false));
  const int position = Ini.ReadInteger("Multiplex", "cmbBarcodePos", 0);
  // A saved index outside the list falls back to the first item: with three items, both 7 and -1
  // give 0.
  cmbBarcodePos->setCurrentIndex(position >= 0 && position < cmbBarcodePos->count() ? position : 0);
  // One button is switched on instead of setting each to its saved value: Qt does not let
  // setChecked(false) clear the checked button of an exclusive group, and switching one on clears
  // the others.
  if (Ini.ReadBool("Multiplex", "radSplitIllum", false))
    radSplitIllum->setChecked(true);
  else
    radSplitCustom->setChecked(true);
  spnSlack->setValue(Ini.ReadInteger("Multiplex", "spnSlack", 6));
  // The first true flag wins, in the order SFF, FASTQ, FASTA, so settings with several flags still
  // give one choice.
  if (Ini.ReadBool("FormatConv", "radSaveSff", false))
    radSaveSff->setChecked(true);
  else if (Ini.ReadBool("FormatConv", "radSaveFastQ", false))
    radSaveFastQ->setChecked(true);
  else
    radSaveFasta->setChecked(true);
  spnKeepFrom->setValue(Ini.ReadInteger("Cutter", "spnKeepFrom", 1));
  spnKeepTo->setValue(Ini.ReadInteger("Cutter", "spnKeepTo", 100000));
  edtSplitBlock->setValue(Ini.ReadInteger("Cutter", "edtSplitBlock", 100000));
  if (Ini.ReadBool("Cutter", "radCutFromTo", false))
    radCutFromTo->setChecked(true);
  else
    radCutBlocks->setChecked(true);
  spnOverHighCut->SetValue(Ini.ReadFloat("OverrepSeq", "spnOverHighCut", 1.0));
  chkOverHighCut->setChecked(Ini.ReadBool("OverrepSeq", "chkOverHighCut", true));
  chkOverContaLst->setChecked(Ini.ReadBool("OverrepSeq", "chkOverContaLst", true));
  // Needed although some setters above fire handlers: setChecked emits no clicked, so the
  // converter would not notice its new target. The converter may then correct a saved choice that
  // the present input does not allow.
  EnableDemuxPanel();
  radMultiplexSplitMethod();
  EnableConvertPanel();
  EnableCutPanel();
  EnableOverrepPanel();
}

// The section and key strings must match those in LoadSettings letter for letter; a key that
// differs would quietly load its fallback. The input and output paths are not stored.
void TWorkbenchTools::SaveSettings(platform::IniFile& Ini) const {
  Ini.WriteBool("Adaptor", "chkBarcodeRC", chkBarcodeRC->isChecked());
  Ini.WriteInteger("Multiplex", "spnMplexMism", spnMplexMism->value());
  Ini.WriteInteger("Multiplex", "spnMplexDels", spnMplexDels->value());
  Ini.WriteBool("Multiplex", "radMplexFast", radMplexFast->isChecked());
  Ini.WriteBool("Multiplex", "radMplexSlow", radMplexSlow->isChecked());
  Ini.WriteBool("Multiplex", "chkClipBarCode", chkClipBarCode->isChecked());
  Ini.WriteInteger("Multiplex", "cmbBarcodePos", cmbBarcodePos->currentIndex());
  Ini.WriteBool("Multiplex", "radSplitCustom", radSplitCustom->isChecked());
  // This flag alone restores the pair: LoadSettings takes false to mean the barcode list.
  Ini.WriteBool("Multiplex", "radSplitIllum", radSplitIllum->isChecked());
  Ini.WriteInteger("Multiplex", "spnSlack", spnSlack->value());
  Ini.WriteBool("FormatConv", "radSaveSff", radSaveSff->isChecked());
  Ini.WriteBool("FormatConv", "radSaveFasta", radSaveFasta->isChecked());
  Ini.WriteBool("FormatConv", "radSaveFastQ", radSaveFastQ->isChecked());
  Ini.WriteInteger("Cutter", "spnKeepFrom", spnKeepFrom->value());
  Ini.WriteInteger("Cutter", "spnKeepTo", spnKeepTo->value());
  Ini.WriteInteger("Cutter", "edtSplitBlock", edtSplitBlock->value());
  // Decides the mode at the next loading; false brings back the blocks.
  Ini.WriteBool("Cutter", "radCutFromTo", radCutFromTo->isChecked());
  Ini.WriteBool("Cutter", "radCutBlocks", radCutBlocks->isChecked());
  Ini.WriteFloat("OverrepSeq", "spnOverHighCut", spnOverHighCut->Value());
  Ini.WriteBool("OverrepSeq", "chkOverHighCut", chkOverHighCut->isChecked());
  Ini.WriteBool("OverrepSeq", "chkOverContaLst", chkOverContaLst->isChecked());
}

void TWorkbenchTools::LoadLists() {
  // Each memo ends up with the file's text or empty. Old content does not survive a missing file
  // or folder, so loading again gives the state on the disk.
  const auto load = [this](foundation::TQuarnMemo* memo, const char* name) {
    const fs::path file = Host.DataFolder / name;
    std::error_code ec;
    if (Host.DataFolder.empty() || !fs::is_regular_file(file, ec)) {
      memo->clear();
      return;
    }
    try {
      memo->SetText(legacy::FileToString(file));
    } catch (const std::exception&) {
      memo->clear();
    }
  };
  load(mmoBarcodes, "BarcodeSeq.txt");
  load(mmoContamin, "Contaminants.txt");
}

void TWorkbenchTools::SaveLists() const {
  // Without a data folder the paths below would be relative to the current directory, so nothing
  // is written.
  if (Host.DataFolder.empty()) return;
  // One try covers both files: if the barcodes cannot be written, the contaminants are not tried
  // and one message appears. The file names must be those LoadLists reads.
  try {
    legacy::StringToFile(Host.DataFolder / "BarcodeSeq.txt", mmoBarcodes->Text(), true, true);
    legacy::StringToFile(Host.DataFolder / "Contaminants.txt", mmoContamin->Text(), true, true);
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
  }
}

} // namespace quillon
