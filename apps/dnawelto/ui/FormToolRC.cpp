/*
 * Builds a three-tab window that reverse-complements either text or a whole file. On the first
 * tab, text reaches the input memo by typing, pasting or LoadInputFile, and btnRCClick passes it
 * through ReverseComplementText and writes both memos; copying and saving read only the output
 * memo. The second tab hands a path straight to ReverseComplementFile and never touches the memos.
 * Both file routes write to the shared RamLog, shown on the third tab, which comes to the front
 * when an error or warning is logged.
 */
#include "apps/dnawelto/ui/FormToolRC.h"

#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolRC.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/cvIniFile.h"
#include "foundation/ui/cvPathEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dnawelto {

namespace {

// A sequence has no spaces to break at, so lines wrap at any character. The vertical bar is always
// on, which keeps the wrap width the same when the text grows past the visible height.
QPlainTextEdit* SequenceMemo(QWidget* parent, const char* name) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setFont(SequenceMemoFont(true));
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Text, Qt::black);
  memo->setPalette(palette);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setWordWrapMode(QTextOption::WrapAnywhere);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

// A memo under its caption, as one pane of the splitter.
QWidget* Captioned(QWidget* parent, const char* caption, QPlainTextEdit*& memo, const char* name) {
  auto* pane = new QWidget(parent);
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(new QLabel(caption, pane));
  // memo refers to the caller's member, so mmoInput or mmoOutput is set here, before the
  // constructor goes on to use it.
  memo = SequenceMemo(pane, name);
  layout->addWidget(memo, 1);
  return pane;
}

} // namespace

TFrmRC::TFrmRC(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmRC");
  // Closing the window deletes it, so the destructor is where its settings are saved.
  setAttribute(Qt::WA_DeleteOnClose);
  RamLog = std::make_unique<foundation::TRamLog>();
  auto* layout = new QVBoxLayout(this);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  tabReverseSeq = Named(new QWidget(PageControl1), "tabReverseSeq");
  auto* seq = new QGridLayout(tabReverseSeq);
  Splitter = Named(new QSplitter(Qt::Vertical, tabReverseSeq), "Splitter");
  Splitter->addWidget(Captioned(Splitter, "  Input sequence", mmoInput, "mmoInput"));
  Splitter->addWidget(Captioned(Splitter, "  Output (reverse complement)", mmoOutput, "mmoOutput"));
  Splitter->setChildrenCollapsible(false);
  seq->addWidget(Splitter, 0, 0);
  auto* buttonColumn = new QWidget(tabReverseSeq);
  buttonColumn->setFixedWidth(190);
  auto* buttons = new QVBoxLayout(buttonColumn);
  buttons->setContentsMargins(0, 0, 0, 0);
  btnRC = Named(new QPushButton("Reverse complement sequence", tabReverseSeq), "btnRC");
  btnPaste = Named(new QPushButton("Paste over", tabReverseSeq), "btnPaste");
  btnOpenFile = Named(new QPushButton("Load from file...", tabReverseSeq), "btnOpenFile");
  btnClpbrd = Named(new QPushButton("Copy", tabReverseSeq), "btnClpbrd");
  btnSave = Named(new QPushButton("Save to file...", tabReverseSeq), "btnSave");
  btnWrap = Named(new QPushButton("Wrap", tabReverseSeq), "btnWrap");
  // A checkable button has already switched when clicked is emitted, so btnWrapClick reads the new
  // state.
  btnWrap->setCheckable(true);
  btnWrap->setToolTip("Wrap text");
  btnRC->setMinimumHeight(40);
  buttons->addWidget(btnRC);
  buttons->addWidget(btnPaste);
  buttons->addWidget(btnOpenFile);
  buttons->addStretch();
  buttons->addWidget(btnClpbrd);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnWrap);
  seq->addWidget(buttonColumn, 0, 1);
  seq->setColumnStretch(0, 1);
  lblAmbiguity = Named(new QLabel("Note: IUPAC ambiguity code is also supported", tabReverseSeq),
                       "lblAmbiguity");
  lblAmbiguity->setCursor(Qt::PointingHandCursor);
  // Drawn as a link, in the palette's link colour (which every skin keeps readable).
  lblAmbiguity->setForegroundRole(QPalette::Link);
  QFont underlined = lblAmbiguity->font();
  underlined.setUnderline(true);
  lblAmbiguity->setFont(underlined);
  // QLabel has no clicked signal; eventFilter turns a mouse release on this label into
  // lblAmbiguityClick.
  lblAmbiguity->installEventFilter(this);
  seq->addWidget(lblAmbiguity, 1, 0, 1, 2);
  PageControl1->addTab(tabReverseSeq, "Reverse sequence");

  tabReverseFile = Named(new QWidget(PageControl1), "tabReverseFile");
  auto* file = new QVBoxLayout(tabReverseFile);
  edtPath = Named(new foundation::TQuarnPathEdit(tabReverseFile), "edtPath");
  edtPath->setTitle("File to reverse");
  edtPath->SetInputType(foundation::itFile);
  edtPath->SetShowCreateBtn(false);
  edtPath->SetFileFilter(kRcFileFilter);
  file->addWidget(edtPath);
  btnRCFile = Named(new QPushButton("Reverse complement file", tabReverseFile), "btnRCFile");
  btnRCFile->setMinimumSize(200, 40);
  file->addWidget(btnRCFile, 0, Qt::AlignLeft);
  file->addStretch();
  PageControl1->addTab(tabReverseFile, "Reverse file");

  tabLog = Named(new QWidget(PageControl1), "tabLog");
  auto* logLayout = new QVBoxLayout(tabLog);
  Log = Named(new foundation::TRichLog(tabLog), "Log");
  logLayout->addWidget(Log);
  PageControl1->addTab(tabLog, "Log");
  // RamLog was made before the tabs; only from here does it have a view to write to. The
  // destructor takes this pointer away again.
  RamLog->RichLog = Log;
  RamLog->Clear(true);
  Log->OnError = [this](QObject*) { LogError(); };
  Log->OnWarn = Log->OnError;

  connect(btnRC, &QPushButton::clicked, this, [this] { btnRCClick(); });
  connect(btnPaste, &QPushButton::clicked, this, [this] { btnPasteClick(); });
  connect(btnOpenFile, &QPushButton::clicked, this, [this] { btnOpenFileClick(); });
  connect(btnClpbrd, &QPushButton::clicked, this, [this] { btnClpbrdClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnWrap, &QPushButton::clicked, this, [this] { btnWrapClick(); });
  connect(btnRCFile, &QPushButton::clicked, this, [this] { btnRCFileClick(); });

  setWindowTitle("Reverse complement tool");
  resize(600, 440);
  // Runs after the named widgets exist and the default size is set, so stored values can replace
  // the defaults.
  foundation::LoadFormFromIni(this, false);
  // The button follows the memo, which SequenceMemo starts wrapped. setChecked does not emit
  // clicked, so btnWrapClick is not run by this.
  btnWrap->setChecked(mmoInput->lineWrapMode() != QPlainTextEdit::NoWrap);
  edtPath->SetPath(SampleExplorerFolder());
}

// The settings are saved while the child widgets still exist, as QWidget deletes them only after
// this body. RamLog, a member, goes before them, and is detached from Log first.
TFrmRC::~TFrmRC() {
  foundation::SaveFormToIni(this, false);
  RamLog->RichLog = nullptr;
}

TFrmRC* TFrmRC::ShowNew() { return ShowNewMdiChild<TFrmRC>(); }

// The input memo is rewritten too, with the Input text that came back from the conversion, so the
// memos show the two sides of the same result.
void TFrmRC::btnRCClick() {
  lblAmbiguity->setVisible(false);
  const TRcText result = ReverseComplementText(mmoInput->toPlainText().toStdString());
  mmoInput->setPlainText(QString::fromStdString(result.Input));
  mmoOutput->setPlainText(QString::fromStdString(result.Output));
}

void TFrmRC::btnPasteClick() {
  mmoInput->setPlainText(QString::fromStdString(foundation::GetClipboardText()));
}

void TFrmRC::btnClpbrdClick() {
  foundation::SetClipboardText(mmoOutput->toPlainText().toStdString());
}

// With wrapping on, no line is wider than the memo and the horizontal bar is switched off; with it
// off, the bar appears when a line is too long. Both memos change together.
void TFrmRC::btnWrapClick() {
  const bool wrap = btnWrap->isChecked();
  for (QPlainTextEdit* memo : {mmoInput, mmoOutput}) {
    memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  }
}

void TFrmRC::btnOpenFileClick() {
  std::string name;
  if (!foundation::PromptToLoadFile(name, kPlainSequencesFilter,
                                    "Open sequence for reverse complement...", this))
    return;
  LoadInputFile(name);
}

// Replaces the input memo only after the file exists and has loaded; either failure returns with
// the old text kept. A multi-FASTA file brings a warning and is still loaded, whereas
// btnRCFileClick stops with an error for one.
void TFrmRC::LoadInputFile(const std::string& FileName) {
  if (!foundation::FileExistsMsg(FileName)) return;
  std::string bases;
  bool multiFasta = false;
  if (!LoadSequenceForRc(FileName, *RamLog, bases, multiFasta)) return;
  if (multiFasta) foundation::ShowWarning(kRcMultiFastaWarning);
  mmoInput->setPlainText(QString::fromStdString(bases));
  PlayEventSound(3);
}

void TFrmRC::btnSaveClick() {
  const std::string output = mmoOutput->toPlainText().toStdString();
  // Checked before the dialog, so the user is not asked for a name when there is nothing to write.
  if (output.empty()) {
    foundation::ShowWarning("Output is empty");
    return;
  }
  std::string name = "Reverse Complement";
  if (!foundation::PromptToSaveFile(name, "SEQ files|*.seq", "seq", "Save sequence as...", this))
    return;
  try {
    foundation::StringToFile(name, output, true);
  } catch (const foundation::EFileError& e) {
    foundation::ShowError(e.what());
  }
}

void TFrmRC::btnRCFileClick() {
  const std::string file = edtPath->Path();
  if (!foundation::FileExistsMsg(file)) return;
  try {
    // Written is the only result that plays the sound. LoadFailed returns with no message box from
    // here, while MultiFasta explains itself.
    switch (ReverseComplementFile(file, *RamLog)) {
    case TRcFileResult::MultiFasta:
      foundation::ShowError(kRcMultiFastaError);
      return;
    case TRcFileResult::LoadFailed:
      return;
    case TRcFileResult::Written:
      PlayEventSound(3);
      return;
    }
  } catch (const foundation::EFileError& e) {
    foundation::ShowError(e.what());
  }
}

void TFrmRC::lblAmbiguityClick() { TFrmIUPAC::ShowIupacTable(); }

void TFrmRC::LogError() { PageControl1->setCurrentWidget(tabLog); }

// The event is passed on after the click is handled, so the label still gets it.
bool TFrmRC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblAmbiguity && event->type() == QEvent::MouseButtonRelease) lblAmbiguityClick();
  return QWidget::eventFilter(watched, event);
}

} // namespace dnawelto
