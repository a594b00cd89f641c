// The sequence viewers: routing, the single-sequence editor and the text viewer.
#include "apps/dnawelto/ui/SeqViewers.h"

#include "AppDataFixture.h"
#include "apps/dnawelto/ui/FormSeqViewM.h"
#include "apps/dnawelto/ui/FormSeqViewS.h"
#include "apps/dnawelto/ui/Routines.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Catches what the viewers send to the main window. The hooks hold a pointer to the fixture, so
// TearDown replaces them with empty ones before the strings they write to are gone.
class SeqViewersTest : public ::testing::Test {
protected:
  void SetUp() override {
    TMainWindowHooks hooks;
    // Only the last text is kept, so an empty status means either cleared or not set yet.
    hooks.SetStatusText = [this](const QString& text) { status = text.toStdString(); };
    hooks.NewTutorialMessage = [this](const QString& text) { tutorial = text.toStdString(); };
    InstallMainWindowHooks(hooks);
  }
  void TearDown() override {
    InstallMainWindowHooks({});
    // The program path is global: left in place, a stub from one test would be started by the
    // next.
    testing_hooks::SetQuillonProgram({});
  }
  platform::ScopedRecordingUI ui;
  std::string status, tutorial;
  dnawelto_testing::ScopedAppData app;
};

// Creates an empty file and then stretches it, since resize_file needs an existing one. The added
// bytes read as zeros, and where the file system supports holes they take no disk space.
fs::path SparseFile(const std::string& name, std::uintmax_t size) {
  const fs::path path = TestHome() / name;
  std::ofstream(path).close();
  fs::resize_file(path, size);
  return path;
}

// The limit is 80 x 1024 x 1024 = 83886080 bytes. A file of exactly that size asks, one byte less
// does not.
TEST_F(SeqViewersTest, LargeFilesAskFirstFrom80MB) {
  EXPECT_FALSE(NeedsLargeFileQuestion(SparseFile("below.fasta", 83886079).string()));
  const fs::path large = SparseFile("large.fasta", 83886080);
  EXPECT_TRUE(NeedsLargeFileQuestion(large.string()));

  ui.QueueAnswer(platform::IDNO);
  // On the heap and watched by a QPointer, because this window deletes itself when it closes.
  QPointer<TfrmSeqViewM> viewer = new TfrmSeqViewM;
  EXPECT_FALSE(viewer->LoadFile(large.string()));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, kLargeFileQuestion);
  EXPECT_TRUE(viewer->mmoSeq->toPlainText().isEmpty());
  viewer->show();
  QApplication::processEvents(); // "No" closes the window
  // processEvents leaves deferred deletions waiting, so they are sent by hand; without this the
  // viewer would still exist at the check below.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
}

TEST_F(SeqViewersTest, TextViewerLoadsSmallFilesAtOnceAndSavesTheLines) {
  const fs::path file = WriteTestFile("multi.gb", "LOCUS A\r\n//\r\nLOCUS B\r\n//\r\n");
  TfrmSeqViewM viewer;
  ASSERT_TRUE(viewer.LoadFile(file.string()));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(viewer.windowTitle().toStdString(), file.string());
  viewer.mmoSeq->SetText("LOCUS C\r\n//");
  viewer.btnSaveClick();
  // The editor's text has no line end after "//"; saving ends each line with CR LF, the last one
  // too.
  EXPECT_EQ(ReadFileBytes(file), "LOCUS C\r\n//\r\n");

  // Refused with a box naming the full path, and LoadFile returns false.
  EXPECT_FALSE(viewer.LoadFile(WriteTestFile("x.abi", "ABIF").string()));
  EXPECT_EQ(ui.Boxes().back().text, "Unsupported file type!\r\n" + (TestHome() / "x.abi").string());
}

TEST_F(SeqViewersTest, MultiFastaGoesToQuillonWithTheFileAsItsOneArgument) {
  const fs::path record = TestHome() / "argv.txt";
  // The stub prints its own path and then each argument on a line of its own. It writes to a .tmp
  // file and renames it, so once the record exists it is complete and the wait below cannot read
  // half of it.
  const fs::path stub =
      WriteTestFile("bin/Quillon", "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" +
                                       record.string() + ".tmp\"\nmv \"" + record.string() +
                                       ".tmp\" \"" + record.string() + "\"\n");
  fs::permissions(stub, fs::perms::owner_all);
  testing_hooks::SetQuillonProgram(stub);
  // The name has spaces, a semicolon and a $(...) on purpose: a shell would split or expand it, so
  // it comes back whole only if it is passed as a single argument.
  const fs::path multi =
      WriteTestFile("two reads; $(x).fasta", ">a\r\nACGTACGTACGT\r\n>b\r\nGGGG\r\n");

  // No window comes back, because the file is shown by the other program.
  EXPECT_EQ(OpenSequenceViewer(multi.string()), nullptr);
  // The program runs on its own, so the test waits for its record, at most 250 x 20 ms = 5
  // seconds.
  for (int i = 0; i < 250 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFileBytes(record), stub.string() + "\n" + multi.string() + "\n");
  EXPECT_TRUE(ui.Boxes().empty());

  // When the program cannot be found the result is nullptr as well; only the box, which names the
  // path tried, tells the two cases apart.
  testing_hooks::SetQuillonProgram(TestHome() / "missing" / "Quillon");
  EXPECT_EQ(OpenSequenceViewer(multi.string()), nullptr);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text,
            std::string(kQuillonMissing) + (TestHome() / "missing" / "Quillon").string());
}

TEST_F(SeqViewersTest, RoutingOfGenBankFiles) {
  // Two LOCUS records, so the file goes to the text viewer, which loads it without a box.
  const fs::path multi = WriteTestFile("multi.gb", "LOCUS A\r\n//\r\nLOCUS B\r\n//\r\n");
  std::unique_ptr<QWidget> text(OpenSequenceViewer(multi.string()));
  EXPECT_NE(dynamic_cast<TfrmSeqViewM*>(text.get()), nullptr);
  EXPECT_TRUE(ui.Boxes().empty());

  // One record: the single-sequence viewer, which takes only FASTA, SEQ and TXT names.
  const fs::path single = WriteTestFile("single.gb", "LOCUS A\r\n//\r\n");
  std::unique_ptr<QWidget> viewer(OpenSequenceViewer(single.string()));
  EXPECT_NE(dynamic_cast<TfrmSeqViewS*>(viewer.get()), nullptr);
  // The viewer is returned even though it refused the file, so the caller owns a window with
  // nothing loaded.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Unsupported file type!\r\n" + single.string());
}

TEST_F(SeqViewersTest, SingleViewerWrapsAt70AndCounts) {
  std::string bases;
  // 75 x "AC" gives 150 bases, half of them C: wrapped at 70 they make lines of 70, 70 and 10, and
  // the GC share is 50%.
  for (int i = 0; i < 75; ++i)
    bases += "AC";
  const fs::path file = WriteTestFile("one.fasta", ">one read\r\n" + bases + "\r\n");
  TfrmSeqViewS viewer;
  EXPECT_EQ(viewer.windowTitle(), kNoFileCaption);
  EXPECT_TRUE(viewer.btnWrap->isChecked());
  EXPECT_TRUE(viewer.chkCount->isChecked());
  // isHidden rather than isVisible: the viewer is not shown here, so isVisible would be false for
  // each of its controls.
  EXPECT_TRUE(viewer.chkCleanEnds->isHidden());
  ASSERT_TRUE(viewer.LoadFile(file.string()));
  EXPECT_EQ(tutorial, "You are viewing sample 'one.fasta'");
  EXPECT_EQ(viewer.mmoComments->toPlainText(), ">one read");
  EXPECT_EQ(viewer.mmoSeq->Text(),
            bases.substr(0, 70) + "\r\n" + bases.substr(70, 70) + "\r\n" + bases.substr(140));
  EXPECT_EQ(status, "150 bases. GC percent: 50%");
  EXPECT_EQ(viewer.StatusBar->currentMessage().toStdString(), status);

  viewer.btnWrap->click(); // up: one line
  EXPECT_EQ(viewer.mmoSeq->Text(), bases);
  viewer.mmoSeq->SetText("ACGTT\r\nGG");
  // The line break does not count as a base: ACGTT and GG make 7, of which 3 G and 1 C, and 4 / 7
  // = 57.14%.
  EXPECT_EQ(status, "7 bases. GC percent: 57.14%");
  // Unticking the count also clears the text already in the status bar.
  viewer.chkCount->click();
  EXPECT_EQ(status, "");

  // Typing while wrapped is wrapped again once the timer fires.
  viewer.btnWrap->click();
  viewer.mmoSeq->SetText(bases);
  // Called directly instead of waiting for the timer. The 150 bases set as one line become 3
  // again.
  viewer.TimerTimer();
  EXPECT_EQ(viewer.mmoSeq->LineCount(), 3);
}

TEST_F(SeqViewersTest, SingleViewerSavesWithoutThePlaceholderComment) {
  const fs::path file = WriteTestFile("edit.fasta", ">old\r\nACGTACGTACGT\r\n");
  TfrmSeqViewS viewer;
  ASSERT_TRUE(viewer.LoadFile(file.string()));
  // This text stands for "no comment": it is not saved, and the header is made from the file name
  // without its extension, "> edit".
  viewer.mmoComments->setPlainText("Comments:");
  viewer.mmoSeq->SetText("ACGTACGTAC\r\nGTAA\tC");
  viewer.btnSaveClick();
  // The line break and the tab are dropped, so 10 + 4 + 1 bases form one line of 15, and no line
  // end follows it.
  EXPECT_EQ(ReadFileBytes(file), "> edit\r\nACGTACGTACGTAAC");
  EXPECT_EQ(status, "File saved as " + file.string());
}

TEST_F(SeqViewersTest, NewSequenceWindowHasNoFileYet) {
  std::unique_ptr<QWidget> window(NewSequenceWindow());
  auto* viewer = dynamic_cast<TfrmSeqViewS*>(window.get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->mmoComments->toPlainText(), "> DNA Welto Assembler comment");
  // The invitation to type is a placeholder: nothing to count, nothing to save.
  EXPECT_EQ(viewer->mmoSeq->toPlainText(), "");
  EXPECT_EQ(viewer->mmoSeq->placeholderText(), "Enter your sequence here...");
  EXPECT_EQ(status, "");
  // With no file name set, the window is not tied to any file on disk.
  EXPECT_TRUE(viewer->FileName().empty());
}

TEST_F(SeqViewersTest, TheCountLeavesTheStatusBarWithItsWindow) {
  auto viewer = std::make_unique<TfrmSeqViewS>();
  viewer->mmoSeq->SetText("ACGTAC");
  EXPECT_EQ(status, "6 bases. GC percent: 50%");
  // Destroying the window has to clear its count, or the main window would go on showing the bases
  // of a sequence no longer open.
  viewer.reset();
  EXPECT_EQ(status, "");
  // A later message of another window stays when this one goes.
  viewer = std::make_unique<TfrmSeqViewS>();
  viewer->mmoSeq->SetText("ACGT");
  // Goes through the same hook and replaces the count, so the closing window may clear the status
  // only while its own text is still there.
  SetStatusText("Project saved");
  viewer.reset();
  EXPECT_EQ(status, "Project saved");
}

} // namespace
} // namespace dnawelto
