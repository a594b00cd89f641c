/*
 * Edits one sequence with its comment, keeps the base count current and re-wraps the text while
 * the user types. Loading and saving go through a TFastaObj that reports to RamLog, which is shown
 * on the Log tab. A change in the sequence memo updates the count at once and restarts Timer; when
 * the timer fires, ApplyWrapping lays the text out again. Line breaks are display only, so
 * counting and saving work on the unwrapped text. FFileName is the target of Save and must be set
 * before it is called.
 */
#include "apps/dnawelto/ui/FormSeqViewS.h"

#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/cmWrapString.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/cvIniFile.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/QuarnDNA.h"
#include "sequence/ReadFasta.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace dnawelto {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Initial text of the comment memo. Save compares against it, so that an untouched placeholder is
// not stored as the comment of the sequence.
constexpr const char* kCommentsPlaceholder = "Comments:";

} // namespace

TfrmSeqViewS::TfrmSeqViewS(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSeqViewS");
  setWindowTitle(kNoFileCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 0);
  PageControl = Named(new QTabWidget(this), "PageControl");
  layout->addWidget(PageControl, 1);

  tabSequence = Named(new QWidget(PageControl), "tabSequence");
  auto* seq = new QVBoxLayout(tabSequence);
  seq->addWidget(new QLabel("Comments:", tabSequence));
  mmoComments = Named(new QPlainTextEdit(tabSequence), "mmoComments");
  mmoComments->setPlainText(kCommentsPlaceholder);
  mmoComments->setFixedHeight(44);
  seq->addWidget(mmoComments);

  auto* bar = new QHBoxLayout;
  btnSelectAll = Named(new QPushButton("Select all", tabSequence), "btnSelectAll");
  btnCopy = Named(new QPushButton("Copy", tabSequence), "btnCopy");
  btnPaste = Named(new QPushButton("Paste", tabSequence), "btnPaste");
  btnWrap = Named(new QPushButton("Wrap", tabSequence), "btnWrap");
  btnWrap->setCheckable(true);
  btnWrap->setChecked(true);
  chkCount = Named(new QCheckBox("Count bases", tabSequence), "chkCount");
  chkCount->setChecked(true);
  chkCleanEnds = Named(new QCheckBox("Clean ends", tabSequence), "chkCleanEnds");
  // The box is hidden, but LoadFile still reads its state and passes it to the FASTA reader.
  chkCleanEnds->setVisible(false);
  btnLoad = Named(new QPushButton("Load sample", tabSequence), "btnLoad");
  btnSave = Named(new QPushButton("Save", tabSequence), "btnSave");
  btnSaveAs = Named(new QPushButton("Save as...", tabSequence), "btnSaveAs");
  for (QWidget* w : {static_cast<QWidget*>(btnSelectAll), static_cast<QWidget*>(btnCopy),
                     static_cast<QWidget*>(btnPaste), static_cast<QWidget*>(btnWrap),
                     static_cast<QWidget*>(chkCount), static_cast<QWidget*>(chkCleanEnds)})
    bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(btnLoad);
  bar->addWidget(btnSave);
  bar->addWidget(btnSaveAs);
  seq->addLayout(bar);

  mmoSeq = Named(new foundation::TQuarnMemo(tabSequence), "mmoSeq");
  mmoSeq->setFont(SequenceMemoFont(false));
  mmoSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
  seq->addWidget(mmoSeq, 1);
  PageControl->addTab(tabSequence, "Sequence");

  tabLog = Named(new QWidget(PageControl), "tabLog");
  auto* logLayout = new QVBoxLayout(tabLog);
  ViewerLog = Named(new foundation::TRichLog(tabLog), "ViewerLog");
  trkVerbosity = Named(new foundation::TRichLogTrckbr(tabLog), "trkVerbosity");
  trkVerbosity->SetLog(ViewerLog);
  trkVerbosity->SetVerbosity(foundation::lvInfos);
  logLayout->addWidget(ViewerLog, 1);
  logLayout->addWidget(trkVerbosity);
  PageControl->addTab(tabLog, "Log");

  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  layout->addWidget(StatusBar);
  Timer = new QTimer(this);
  // Milliseconds without a change before the text is wrapped again.
  Timer->setInterval(900);

  RamLog = std::make_unique<foundation::TRamLog>();
  RamLog->RichLog = ViewerLog;
  RamLog->Clear(true);
  // An error in the log brings the Log tab to the front, since the user may be on the Sequence tab
  // and would miss it. Warnings get the same handler.
  ViewerLog->OnError = [this](QObject*) { PageControl->setCurrentWidget(tabLog); };
  ViewerLog->OnWarn = ViewerLog->OnError;

  connect(btnSelectAll, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::selectAll);
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  connect(btnPaste, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::paste);
  connect(btnWrap, &QPushButton::clicked, this, [this] { btnWrapClick(); });
  connect(chkCount, &QCheckBox::clicked, this, [this] { chkCountClick(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnSaveAs, &QPushButton::clicked, this, [this] { btnSaveAsClick(); });
  connect(mmoSeq, &QPlainTextEdit::textChanged, this, [this] { mmoSeqChange(); });
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  resize(640, 420);
  foundation::LoadFormFromIni(this, false);
  // The clicked signal fires for user clicks, not for setChecked, so the handler is called by hand
  // to bring the scroll bar and the text in line with the button's state.
  btnWrapClick();
}

TfrmSeqViewS::~TfrmSeqViewS() {
  Timer->stop();
  foundation::SaveFormToIni(this, false);
  // RamLog is a member and ViewerLog a child widget, and the two are destroyed at different times:
  // RamLog after this body, the child later in the QWidget destructor. The link is cut before
  // either goes.
  RamLog->RichLog = nullptr;
  ShowTasksIfAutoOpen();
}

void TfrmSeqViewS::Clear() {
  mmoComments->clear();
  mmoSeq->clear();
  RamLog->Clear(true);
}

bool TfrmSeqViewS::LoadFile(const std::string& FileName) {
  Clear();
  setWindowTitle(Q(FileName));
  if (!foundation::FileExistsMsg(FileName)) return false;
  if (!sequence::IsPlainSequenceFile(FileName)) {
    foundation::ShowError("Unsupported file type!\r\n" + FileName);
    return false;
  }
  // Reached only when the file exists and has an accepted type, so a refused file never becomes
  // the target of Save.
  FFileName = FileName;
  NewTutorialMessage(
      Q("You are viewing sample '" + std::filesystem::path(FileName).filename().string() + "'"));
  sequence::TFastaObj fasta(RamLog.get());
  if (!fasta.LoadFromFile(FileName, chkCleanEnds->isChecked())) return false;
  mmoComments->setPlainText(Q(fasta.Comment()));
  mmoSeq->SetText(fasta.Bases());
  // The bases come in as the reader holds them; this gives them the layout that the Wrap button
  // asks for.
  ApplyWrapping();
  return true;
}

void TfrmSeqViewS::Save() {
  platform::Assert(!FFileName.empty(), "TfrmSeqViewS.Save - No file name!");
  sequence::TFastaObj fasta(RamLog.get());
  fasta.SetFileName(FFileName);
  // Breaks put in for display must not get into the bases. Whether the file itself has wrapped
  // lines is decided by the flag passed to SaveAsFasta.
  fasta.SetBases(foundation::UnwrapString(mmoSeq->Text()));
  const std::string comment = mmoComments->toPlainText().toStdString();
  if (comment != kCommentsPlaceholder) fasta.SetComment(comment);
  fasta.SaveAsFasta(FFileName, btnWrap->isChecked());
  setWindowTitle(Q(FFileName));
  SetStatusText(Q("File saved as " + FFileName), this);
}

// Save writes to FFileName, so the name is set first. File errors end here as a message; a direct
// call of Save lets them through to its caller.
void TfrmSeqViewS::SaveAs(const std::string& FileName) {
  FFileName = FileName;
  try {
    Save();
  } catch (const foundation::EFileError& e) {
    foundation::ShowError(e.what());
  }
}

void TfrmSeqViewS::btnSaveClick() {
  if (FFileName.empty())
    btnSaveAsClick();
  else
    SaveAs(FFileName);
}

void TfrmSeqViewS::btnSaveAsClick() {
  // A copy goes to the dialog, so cancelling keeps the current name.
  std::string name = FFileName;
  if (foundation::PromptToSaveFile(name, "FASTA files|*.fasta", "FASTA", "Save sample as...", this))
    SaveAs(name);
}

void TfrmSeqViewS::btnLoadClick() {
  std::string name = FFileName;
  if (foundation::PromptToLoadFile(name, kPlainSequencesFilter, "Open plain text sample...", this))
    LoadFile(name);
  else
    Clear();
}

// Takes the whole text as displayed, with its line breaks, whatever part is selected.
void TfrmSeqViewS::btnCopyClick() { foundation::SetClipboardText(mmoSeq->Text(), 20); }

void TfrmSeqViewS::btnWrapClick() {
  // Wrapped lines have a fixed length, so the horizontal bar is turned off for them; an unwrapped
  // sequence is one long line and needs it.
  mmoSeq->setHorizontalScrollBarPolicy(btnWrap->isChecked() ? Qt::ScrollBarAlwaysOff
                                                            : Qt::ScrollBarAsNeeded);
  ApplyWrapping();
}

// Unwraps first, so that lines of uneven length after an edit are joined before they are cut again
// at kSeqViewWrapLength.
void TfrmSeqViewS::ApplyWrapping() {
  const std::string current = mmoSeq->Text();
  std::string text = foundation::UnwrapString(current);
  if (btnWrap->isChecked()) text = foundation::WrapString(text, kSeqViewWrapLength);
  // Also ends the update cycle. SetText below changes the memo, which leads to mmoSeqChange and
  // restarts the timer; on the next pass the text is already in shape and nothing is set.
  if (text == current) return;
  // Keep the caret on the same base.
  const QString before = mmoSeq->toPlainText().left(mmoSeq->textCursor().position());
  // Counts the bases left of the caret without the line breaks, because the breaks are about to
  // move. It has to be done before SetText replaces the text.
  const int bases = before.size() - before.count('\n');
  mmoSeq->SetText(text);
  // Adds one position for each full line before the caret. With 150 bases in front, 150 / 70 = 2
  // breaks, so the caret goes to 152; with exactly 70 it goes to 71, the start of the second line.
  const int position = btnWrap->isChecked() ? bases + bases / kSeqViewWrapLength : bases;
  QTextCursor cursor = mmoSeq->textCursor();
  // characterCount() includes the closing paragraph mark, so the last valid position is one less.
  // A caret at the end of a 70-base text without a final break is computed as 71 and held at 70.
  cursor.setPosition(std::min(position, mmoSeq->document()->characterCount() - 1));
  mmoSeq->setTextCursor(cursor);
}

std::string TfrmSeqViewS::CountText() const {
  // Without this the line breaks would be counted as bases: 150 bases wrapped at 70 hold two
  // breaks, and the count must stay 150.
  const std::string text = foundation::UnwrapString(mmoSeq->Text());
  return std::to_string(platform::CharCount(text)) +
         " bases. GC percent: " + foundation::FormatRealDigits(2, true, sequence::GCPercent(text)) +
         "%";
}

// Runs on every text change, by the user or by code. The count is refreshed immediately, but
// stopping and starting the timer puts wrapping off until the changes pause, so the text does not
// jump under the user's typing.
void TfrmSeqViewS::mmoSeqChange() {
  Timer->stop();
  if (chkCount->isChecked()) {
    const QString text = Q(CountText());
    SetStatusText(text, this);
    StatusBar->showMessage(text);
  }
  Timer->start();
}

void TfrmSeqViewS::TimerTimer() {
  // A QTimer repeats by default; stopping it makes each change lead to one wrapping pass.
  Timer->stop();
  if (btnWrap->isChecked()) ApplyWrapping();
}

void TfrmSeqViewS::chkCountClick() {
  if (chkCount->isChecked()) {
    // Fills the status line at once instead of waiting for the next edit. It restarts the wrap
    // timer too, which does no harm to text that is already wrapped.
    mmoSeqChange();
    return;
  }
  SetStatusText("");
  StatusBar->clearMessage();
}

} // namespace dnawelto
