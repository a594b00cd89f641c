/*
 * Chooses a viewer by looking at the file's content as well as its name, creates and shows the
 * window, then loads the file into it. Multi-FASTA files leave the program: they are passed to an
 * external process and no window is made here. A file that fails both multi-record tests falls
 * through to the single-sequence form, which also serves for typing a new sequence.
 */
#include "apps/dnawelto/ui/SeqViewers.h"

#include "apps/dnawelto/ui/FormSeqViewM.h"
#include "apps/dnawelto/ui/FormSeqViewS.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteProc.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/Folders.h"
#include "platform/qt/Contrast.h"
#include "sequence/QuarnDNA.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

// A placeholder text in a grey between the memo's text and its background that still reads on
// it (4.5:1), kept so whenever a skin changes the memo's colours.
class TReadablePlaceholder : public QObject {
public:
  // The memo is the parent, so Qt deletes this filter with it and FMemo cannot outlive its target.
  // The first Update is needed because no palette event may follow.
  explicit TReadablePlaceholder(QPlainTextEdit* Memo) : QObject(Memo), FMemo(Memo) {
    Memo->installEventFilter(this);
    Update();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FMemo &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
         event->type() == QEvent::Polish))
      Update();
    // False lets the memo process the event itself as well.
    return false;
  }

private:
  void Update() {
    QPalette palette = FMemo->palette();
    const QColor text = palette.color(QPalette::Text), base = palette.color(QPalette::Base);
    // Midpoint per channel: black text on white gives (0 + 255) / 2 = 127, a contrast of about
    // 4:1. That is below the wanted 4.5:1, hence the pass through ReadableOn.
    const QColor grey((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                      (text.blue() + base.blue()) / 2);
    const QColor placeholder = platform::ReadableOn(grey, base);
    // setPalette sends another PaletteChange, which leads back here. Text and base are unchanged
    // then, so the same colour results and this test ends the recursion.
    if (palette.color(QPalette::PlaceholderText) == placeholder) return;
    palette.setColor(QPalette::PlaceholderText, placeholder);
    FMemo->setPalette(palette);
  }
  QPlainTextEdit* FMemo;
};

fs::path& QuillonOverride() {
  static fs::path program;
  return program;
}

// The error_code overload makes a missing file yield false instead of throwing; such a file goes
// on to the single-sequence viewer.
bool IsMultiFasta(const std::string& FileName) {
  std::error_code ec;
  if (!fs::is_regular_file(FileName, ec)) return false;
  try {
    return sequence::IsMultiFastaFile(FileName);
  } catch (const std::exception&) {
    return false; // unreadable: the viewer says why
  }
}

bool IsMultiGenBank(const std::string& FileName) {
  std::error_code ec;
  return fs::is_regular_file(FileName, ec) && sequence::IsMultiGenBankFile(FileName);
}

template <class TForm> TForm* ShowNew() {
  auto* form = new TForm;
  ShowAsMdiChild(form);
  form->raise();
  form->activateWindow();
  return form;
}
} // namespace

namespace testing_hooks {
void SetQuillonProgram(const fs::path& Program) { QuillonOverride() = Program; }
} // namespace testing_hooks

bool NeedsLargeFileQuestion(const std::string& FileName) {
  // The limit itself counts as large: 80 * 1024 * 1024 = 83886080 bytes already asks, one byte
  // less does not.
  return foundation::FileSizeOf(FileName) >= kLargeTextFileSize;
}

bool IsTextViewerFile(const std::string& FileName) {
  // GenBank names too: multi-record GenBank files are routed here.
  return sequence::IsPlainSequenceFile(FileName) || sequence::IsGenBankFile(FileName);
}

fs::path QuillonProgram() {
  // Looked up at each call, so setting an empty path brings the real location back at once.
  if (!QuillonOverride().empty()) return QuillonOverride();
  return platform::ProgramFolder() / "Quillon";
}

bool OpenInQuillon(const std::string& FileName) {
  const fs::path program = QuillonProgram();
  std::error_code ec;
  if (!fs::is_regular_file(program, ec)) {
    foundation::ShowWarning(kQuillonMissing + program.string());
    return false;
  }
  return foundation::RunProgram({program.string(), FileName});
}

QWidget* OpenSequenceViewer(const std::string& FileName) {
  // Null says only that no window was made here; the result of the start is not passed on.
  if (sequence::IsFastaFile(FileName) && IsMultiFasta(FileName)) {
    OpenInQuillon(FileName);
    return nullptr;
  }
  if (IsMultiGenBank(FileName)) {
    auto* viewer = ShowNew<TfrmSeqViewM>();
    viewer->LoadFile(FileName);
    return viewer;
  }
  auto* viewer = ShowNew<TfrmSeqViewS>();
  viewer->LoadFile(FileName);
  return viewer;
}

QWidget* NewSequenceWindow() {
  auto* viewer = ShowNew<TfrmSeqViewS>();
  viewer->mmoComments->setPlainText(
      QString::fromStdString("> " + foundation::AppName + " comment"));
  // A hint, not a sequence: it is neither counted nor saved.
  viewer->mmoSeq->setPlaceholderText("Enter your sequence here...");
  // No pointer is kept, since the memo owns the object.
  new TReadablePlaceholder(viewer->mmoSeq);
  return viewer;
}

} // namespace dnawelto
