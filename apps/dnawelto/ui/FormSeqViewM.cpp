/*
 * Shows a sequence file as plain text in an editable memo and writes it back on request. LoadFile
 * goes through its checks (existence, file type, the user's consent for a large file) before the
 * memo reads anything. FFileName links loading and saving: LoadFile and btnSaveAsClick set it and
 * Save writes to it, so Save needs a name to be there first. The window frees itself on close, so
 * a pointer to it must not be kept past that point.
 */
#include "apps/dnawelto/ui/FormSeqViewM.h"

#include "apps/dnawelto/ui/FormSeqViewS.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/SeqViewers.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/cvIniFile.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/UserInteraction.h"
#include "sequence/QuarnDNA.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dnawelto {

TfrmSeqViewM::TfrmSeqViewM(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSeqViewM");
  setWindowTitle(kNoFileCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  lblMultiFasta = Named(new QLabel("This is a multiFASTA/multiGBK file", this), "lblMultiFasta");
  lblMultiFasta->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so mouse events on the label are caught in eventFilter.
  lblMultiFasta->installEventFilter(this);
  lblMultiFasta->setVisible(false);
  layout->addWidget(lblMultiFasta);
  mmoSeq = Named(new foundation::TQuarnMemo(this), "mmoSeq");
  mmoSeq->setFont(SequenceMemoFont(false));
  mmoSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mmoSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(mmoSeq, 1);
  auto* bar = new QHBoxLayout;
  btnCopy = Named(new QPushButton("Copy", this), "btnCopy");
  btnSelectAll = Named(new QPushButton("Select all", this), "btnSelectAll");
  btnPaste = Named(new QPushButton("Paste", this), "btnPaste");
  btnSaveAs = Named(new QPushButton("Save as...", this), "btnSaveAs");
  btnSave = Named(new QPushButton("Save", this), "btnSave");
  bar->addWidget(btnCopy);
  bar->addWidget(btnSelectAll);
  bar->addWidget(btnPaste);
  bar->addStretch();
  bar->addWidget(btnSaveAs);
  bar->addWidget(btnSave);
  layout->addLayout(bar);
  connect(btnCopy, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::copy);
  connect(btnSelectAll, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::selectAll);
  connect(btnPaste, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::paste);
  connect(btnSaveAs, &QPushButton::clicked, this, [this] { btnSaveAsClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  resize(640, 420);
  // Runs after the children exist and the default size is set, so whatever it restores overrides
  // those defaults.
  foundation::LoadFormFromIni(this, false);
}

TfrmSeqViewM::~TfrmSeqViewM() {
  // The child widgets still exist here; the QWidget destructor deletes them after this body.
  foundation::SaveFormToIni(this, false);
  ShowTasksIfAutoOpen();
}

bool TfrmSeqViewM::LoadFile(const std::string& FileName) {
  mmoSeq->clear();
  setWindowTitle(QString::fromStdString(FileName));
  FFileName = FileName;
  if (!foundation::FileExistsMsg(FileName)) return false;
  if (!IsTextViewerFile(FileName)) {
    foundation::ShowError("Unsupported file type!\r\n" + FileName);
    return false;
  }
  // Any answer but Yes counts as a refusal. The caller gets false first, and the window closes
  // once the event loop runs again.
  if (NeedsLargeFileQuestion(FileName) &&
      foundation::ShowMsgBox(kLargeFileQuestion, "",
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
    // Closing inside the caller's call would free the window under it.
    QTimer::singleShot(0, this, &QWidget::close);
    return false;
  }
  return mmoSeq->LoadFromFile(FileName);
}

// Ends each line with CR LF, the last one included: the lines "AC" and "GT" become the 8
// characters "AC\r\nGT\r\n". A failed write throws before the title is changed; EFileError is
// shown to the user, other exceptions go on to the caller.
void TfrmSeqViewM::Save() {
  std::string text;
  for (const std::string& line : mmoSeq->Lines())
    text += line + "\r\n";
  try {
    foundation::StringToFileA(FFileName, text, true);
    setWindowTitle(QString::fromStdString(FFileName));
  } catch (const foundation::EFileError& e) {
    foundation::ShowError(e.what());
  }
}

void TfrmSeqViewM::btnSaveClick() {
  if (FFileName.empty())
    btnSaveAsClick();
  else
    Save();
}

void TfrmSeqViewM::btnSaveAsClick() {
  // The prompt works on a copy, so cancelling leaves FFileName as it was.
  std::string name = FFileName;
  if (!foundation::PromptToSaveFile(name, "FASTA files|*.fasta", "FASTA", "Save sample as...",
                                    this))
    return;
  FFileName = name;
  Save();
}

void TfrmSeqViewM::lblMultiFastaClick() {
  lblMultiFasta->setVisible(false);
  if (TasksWindow()) ShowTasksWindow();
}

bool TfrmSeqViewM::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: it still goes to the base class, so the label receives it as well.
  if (watched == lblMultiFasta && event->type() == QEvent::MouseButtonRelease) lblMultiFastaClick();
  return QWidget::eventFilter(watched, event);
}

} // namespace dnawelto
