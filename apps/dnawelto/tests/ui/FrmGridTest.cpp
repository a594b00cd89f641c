/*
 * Drives the assembly window through the work of a user: opening, editing, searching, saving and
 * closing projects, and adding or removing reads. Most tests have MakeProject write a small
 * project to disk, load it into a TFrmGrid, act through the window's methods or actions, and then
 * compare grid, caption, job and message boxes. Boxes are recorded rather than shown, and an
 * answer has to be queued before the step that asks for it. The recorded boxes add up within a
 * test, so a count covers all earlier steps as well. Where something must survive saving, a second
 * window loads the same file.
 */
#include "apps/dnawelto/ui/FrmGrid.h"

#include "Jobs.h"
#include "ProjectFixture.h"

#include "apps/dnawelto/ui/ContigGrid.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/QuarnDNA.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::MakeProject;
using dnawelto_testing::MakeRead;
using dnawelto_testing::RandomBases;
using testing_support::TestHome;

// The test framework builds a new fixture for each test, so the list of recorded boxes starts
// empty every time.
class FrmGridTest : public ::testing::Test {
protected:
  platform::ScopedRecordingUI ui;
};

TEST_F(FrmGridTest, LoadedProjectShowsReadsRulerContigAndMismatchCaption) {
  // The three cases cover the three wordings of the caption: none, exactly one, and a plural with
  // its number.
  struct Case {
    int mismatches;
    const char* ending;
  };
  for (const Case& c : {Case{0, "  [No mismatches] "}, Case{1, "  [Only one mismatch] "},
                        Case{3, "  [3 mismatches] "}}) {
    const fs::path file = MakeProject("proj" + std::to_string(c.mismatches), c.mismatches);
    TFrmGrid form;
    ASSERT_TRUE(form.LoadProject(file.string()));
    // Besides the reads there is one row for the ruler and one for the contig, which comes last: 3
    // reads give 5 rows, with the contig in row 4.
    EXPECT_EQ(form.Grid->RowCount(), form.AsmJob->InputLines() + 2);
    EXPECT_EQ(form.AsmJob->InputLines(), 3);
    EXPECT_TRUE(form.Grid->IsContig(form.Grid->RowCount() - 1));
    EXPECT_TRUE(form.windowTitle().endsWith(c.ending)) << form.windowTitle().toStdString();
    EXPECT_TRUE(
        form.windowTitle().contains(QString::fromStdString("proj" + std::to_string(c.mismatches))));
    EXPECT_TRUE(form.VisibleTabs().contains("Assembly"));
    // The recorder is shared by all rounds of the loop, so a box from any of the loads so far
    // would show up here.
    EXPECT_TRUE(ui.Boxes().empty());
  }
}

TEST_F(FrmGridTest, CorruptProjectLeavesOnlyTheLogTab) {
  const fs::path file =
      testing_support::WriteTestFile("corrupt.WeltoProj", std::string("not a project \x01\x02"));
  TFrmGrid* form = nullptr;
  // The function reports failure but still hands over the window, because its log explains what
  // went wrong. The caller owns that window and deletes it below.
  EXPECT_FALSE(OpenProjectFile(file.string(), &form));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->VisibleTabs(), QStringList{"Log"});
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot load project. Please see the log for details.");
  delete form;

  // A missing file makes no window.
  EXPECT_FALSE(OpenProjectFile((TestHome() / "missing.WeltoProj").string(), &form));
  // The pointer still held the deleted window before this call, so null shows that the function
  // sets it on this path too.
  EXPECT_EQ(form, nullptr);
}

TEST_F(FrmGridTest, RulerOffsetSetKeepsTheShownValue) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("ruler", 0).string()));
  EXPECT_EQ(form.spnOffset->value(), 1);
  // The box shows the number of the first position, counted from 1, while the job stores a shift
  // counted from 0. The stored value is therefore one less: 1 gives 0 and 101 gives 100, and
  // pressing "Set" on the shown value changes nothing.
  form.SetRulerOffsetFromSpin(); // "Set" without a change
  EXPECT_EQ(form.AsmJob->RulerOffset(), 0);
  form.spnOffset->setValue(101);
  form.SetRulerOffsetFromSpin();
  EXPECT_EQ(form.AsmJob->RulerOffset(), 100);
}

TEST_F(FrmGridTest, ClosingWithUnsavedEditsAsksSaveDiscardCancel) {
  const fs::path file = MakeProject("closing", 0);
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(file.string()));
  {
    QCloseEvent event;
    // Sending the event directly, rather than calling close, lets the test read the window's
    // decision from the event's accepted flag.
    QApplication::sendEvent(&form, &event);
    EXPECT_TRUE(event.isAccepted()); // nothing edited: no question
    EXPECT_TRUE(ui.Boxes().empty());
  }
  // A changed ruler offset counts as an unsaved edit, which is what makes the window ask from here
  // on.
  form.spnOffset->setValue(51);
  form.SetRulerOffsetFromSpin();
  ASSERT_TRUE(form.Modified());

  ui.QueueAnswer(platform::IDCANCEL);
  QCloseEvent cancel;
  QApplication::sendEvent(&form, &cancel);
  // Cancel must stop the close and also keep the edit, or the next round would have nothing to
  // save.
  EXPECT_FALSE(cancel.isAccepted());
  EXPECT_TRUE(form.Modified());

  ui.QueueAnswer(platform::IDYES); // save, then close
  QCloseEvent save;
  QApplication::sendEvent(&form, &save);
  EXPECT_TRUE(save.isAccepted());
  EXPECT_FALSE(form.Modified());
  // One box for the cancelled close and one for the saved one; saving itself must not raise
  // another.
  EXPECT_EQ(ui.Boxes().size(), 2u);

  TFrmGrid reopened;
  ASSERT_TRUE(reopened.LoadProject(file.string()));
  // 51 in the box was stored as 50, and reading it back has to give 51 again.
  EXPECT_EQ(reopened.AsmJob->RulerOffset(), 50);
  EXPECT_EQ(reopened.spnOffset->value(), 51);
}

TEST_F(FrmGridTest, SearchUpperCasesSequencesAndRefusesBadNumbers) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("search", 0).string()));
  // The same length and seed give the same bases as the project's first read, so positions in this
  // string can be compared with positions in the grid.
  const std::string bases = RandomBases(60, 17);
  const std::string lower = QString::fromStdString(bases.substr(20, 8)).toLower().toStdString();
  // Puts the cursor at the start of the first read, so that the search does not begin behind the
  // match.
  form.Grid->FocusCell(1, 0, false);
  form.SearchJump(lower);
  EXPECT_EQ(form.edtSearchBox->text().toStdString(), bases.substr(20, 8));
  // The string counts from 0 and the grid's bases from column 1, so the match at index 20 is
  // selected at 21.
  EXPECT_EQ(form.Grid->SelStart(), 21);
  EXPECT_TRUE(ui.Boxes().empty());

  // Only the reverse complement is present: found through "Search also RC".
  form.Grid->FocusCell(1, 0, false);
  form.SearchJump(sequence::ReverseComplement(bases.substr(30, 10)));
  // The search text was turned round, so its own reverse complement is the stretch at index 30 of
  // the read, which is column 31.
  EXPECT_EQ(form.Grid->SelStart(), 31);

  // Refused are a mix of digits and letters, a letter outside the accepted bases, and a sign that
  // is neither.
  for (const char* bad : {"12ab", "U", "?"}) {
    form.SearchJump(bad);
    ASSERT_FALSE(ui.Boxes().empty()) << bad;
    EXPECT_EQ(ui.Boxes().back().caption, "Invalid input");
    EXPECT_EQ(ui.Boxes().back().text,
              "Invalid search string! Please enter a valid sequence or base number.");
  }
  const size_t boxes = ui.Boxes().size();
  // Digits alone are a base number and not a sequence, so this must pass without a further box.
  form.SearchJump("12");
  EXPECT_EQ(ui.Boxes().size(), boxes);
}

TEST_F(FrmGridTest, RemovingAReadNeedsMoreThanTwo) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("remove", 0).string()));
  form.Grid->FocusCell(1, 0, false);
  form.RemoveCurrentSample();
  // The first removal goes through without a question: 3 reads become 2, and with ruler and contig
  // 4 rows remain.
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(form.AsmJob->InputLines(), 2);
  EXPECT_EQ(form.Grid->RowCount(), 4);
  EXPECT_TRUE(form.Modified());

  form.Grid->FocusCell(1, 0, false);
  form.RemoveCurrentSample();
  // With two reads left the request is refused, and the box has to come with the job unchanged.
  EXPECT_EQ(form.AsmJob->InputLines(), 2);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Cannot remove sample");
}

TEST_F(FrmGridTest, SavingASampleNeverOverwritesAnInputAndHonoursClean) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("savesample", 0).string()));
  form.Grid->FocusCell(1, 0, false);
  auto* sample = form.Grid->GetActiveCub();
  ASSERT_NE(sample, nullptr);

  // The sample's own file (an input) is refused; nothing is written.
  const fs::path input = TestHome() / "savesample-input.fasta";
  testing_support::WriteTestFile("savesample-input.fasta", ">keep\nACGT\n");
  // The sample now names this file as its source, which is what makes the target one of the
  // inputs. The file has its own content, so that any write to it would show.
  sample->SetFileName(input.string());
  EXPECT_FALSE(form.SaveSampleAs(input.string(), true));
  EXPECT_EQ(testing_support::ReadFileBytes(input), ">keep\nACGT\n");
  ASSERT_EQ(ui.Boxes().size(), 1u);

  // Trim the first five bases as low quality: Clean leaves them out, no Clean keeps them.
  for (int b = 1; b <= 5; ++b)
    sample->setBaseGr(b, true);
  const fs::path cleaned = TestHome() / "cleaned.fasta";
  const fs::path whole = TestHome() / "whole.fasta";
  ASSERT_TRUE(form.SaveSampleAs(cleaned.string(), true));
  ASSERT_TRUE(form.SaveSampleAs(whole.string(), false));
  const std::string bases = RandomBases(60, 17);
  const std::string cleanedText = testing_support::ReadFileBytes(cleaned);
  const std::string wholeText = testing_support::ReadFileBytes(whole);
  // The first 20 bases include the five trimmed ones. They must appear in the whole file and can't
  // appear in the cleaned one, whose sequence begins at the sixth base.
  EXPECT_NE(wholeText.find(bases.substr(0, 20)), std::string::npos) << wholeText;
  EXPECT_EQ(cleanedText.find(bases.substr(0, 20)), std::string::npos) << cleanedText;
  // A successful save must leave no temporary file beside the target.
  EXPECT_FALSE(fs::exists(TestHome() / ".~cleaned.fasta"));

  // The format follows from the extension, and one that can't be written is refused with a box.
  EXPECT_FALSE(form.SaveSampleAs((TestHome() / "x.abi").string(), true));
  EXPECT_EQ(ui.Boxes().back().text, "Unsupported format!");
}

TEST_F(FrmGridTest, ActionsCarryTheirShortcuts) {
  TFrmGrid form;
  struct Case {
    QAction* action;
    const char* keys;
  };
  // Comparing key sequences rather than their text keeps the check independent of how Qt spells a
  // shortcut.
  for (const Case& c : {Case{form.actSaveProj, "Ctrl+S"}, Case{form.actSmplRem, "Ctrl+Del"},
                        Case{form.actOffset, "Ctrl+Alt+R"}, Case{form.mmuShowSearch, "Ctrl+F"},
                        Case{form.mmuSearchAgain, "F3"}, Case{form.actMarkMismatch, "F7"},
                        Case{form.actMarkSolved, "F6"}})
    EXPECT_EQ(c.action->shortcut(), QKeySequence(c.keys)) << c.action->text().toStdString();
  // Cleaning the low-quality ends is on by default.
  EXPECT_TRUE(form.mnuCleanLowQEnds->isChecked());
}

TEST_F(FrmGridTest, MarkedMismatchIsSavedAndShownAfterReopening) {
  const fs::path file = MakeProject("marked", 0);
  {
    TFrmGrid form;
    ASSERT_TRUE(form.LoadProject(file.string()));
    form.Grid->FocusCell(1, 0, false);
    // FocusCell picks the row of the first read, then the cursor is moved to the position to be
    // marked.
    form.Grid->SetCursorPos(12);
    form.actMarkMismatch->trigger();
    // The project has no differing bases, so the single mismatch in the caption can only come from
    // the mark.
    EXPECT_TRUE(form.windowTitle().endsWith("  [Only one mismatch] "))
        << form.windowTitle().toStdString();
    EXPECT_TRUE(form.Modified());
    form.actSaveProj->trigger();
    EXPECT_FALSE(form.Modified());
    // The mark was saved just before, so the close is accepted without a question.
    EXPECT_TRUE(form.close());
  }
  TFrmGrid reopened;
  ASSERT_TRUE(reopened.LoadProject(file.string()));
  EXPECT_TRUE(reopened.windowTitle().endsWith("  [Only one mismatch] "));
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FrmGridTest, AddingASampleChecksTheFileAndKeepsTheWindowGoing) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("adding", 0).string()));

  // Both refusals return -1. This one fails because the file doesn't exist, the next because its
  // type isn't supported although it does.
  EXPECT_EQ(form.AddSample((TestHome() / "adding-r1.fasta").string()), -1); // missing file
  const fs::path text = testing_support::WriteTestFile("notes.doc", "hello");
  EXPECT_EQ(form.AddSample(text.string()), -1);
  EXPECT_EQ(ui.Boxes().back().text, "Unsupported file type");

  // Another seed gives bases unrelated to the project's reads, so no overlap is to be expected.
  const fs::path unrelated = testing_support::WriteTestFile(
      "unrelated.fasta", ">unrelated\n" + RandomBases(80, 99) + "\n");
  // A read that overlaps nothing is set aside by the reassembly: the window goes on with its
  // three reads.
  EXPECT_EQ(form.AddSample(unrelated.string()), 1);
  EXPECT_TRUE(form.VisibleTabs().contains("Assembly"));
  EXPECT_EQ(form.AsmJob->InputLines(), 3);
  EXPECT_EQ(form.Grid->RowCount(), form.AsmJob->InputLines() + 2);
}

TEST_F(FrmGridTest, AFailedReassemblyKeepsTheJobAndItsEdits) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("failing", 0).string()));
  form.Grid->FocusCell(1, 0, false);
  form.Grid->SetCursorPos(12);
  form.actMarkMismatch->trigger(); // an unsaved edit
  ASSERT_TRUE(form.windowTitle().endsWith("  [Only one mismatch] "));
  // No overlap can pass these thresholds: the reassembly ends without a contig.
  form.AsmJob->EngAsm.MinOverlap = 100000;
  form.AsmJob->EngAsm.IdentProc = 100;
  // The added read repeats the first one exactly and would normally fit, which leaves the
  // thresholds as the reason for the failure.
  const fs::path copy =
      testing_support::WriteTestFile("failing-copy.fasta", ">copy\n" + RandomBases(60, 17) + "\n");
  EXPECT_EQ(form.AddSample(copy.string()), 1);
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_EQ(ui.Boxes().back().caption, "No contig");
  // The fourth read must be gone again along with the failed run, leaving the three from before.
  EXPECT_EQ(form.AsmJob->InputLines(), 3);
  EXPECT_TRUE(form.AsmJob->ContigExists());
  EXPECT_EQ(form.Grid->RowCount(), 5);
  // The mark had not been saved, so the window must have gone back to the job in memory; loading
  // the file again would show no mismatches.
  EXPECT_TRUE(form.windowTitle().endsWith("  [Only one mismatch] "))
      << form.windowTitle().toStdString();
  EXPECT_NE(form.windowTitle().toStdString().find("failing"), std::string::npos);
  // The failed run must not leave the job under another project name, or the next save would go to
  // the wrong file.
  EXPECT_EQ(form.AsmJob->ProjName, (TestHome() / "failing.WeltoProj").string());
}

TEST_F(FrmGridTest, ClosingDuringARunAbortsItThenCloses) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("closerun", 0).string()));
  form.show();
  // The window's own handler is kept and called first from the replacement, so the window still
  // follows the run as usual.
  auto progress = form.AsmJob->OnAsmblProgress;
  bool asked = false;
  form.AsmJob->OnAsmblProgress = [&](assembly::TAsmJobAbst* job, const std::string& text) {
    progress(job, text);
    // Progress is reported more than once in a run, so the flag limits the close request to the
    // first report.
    if (!asked) {
      asked = true;
      // This close comes from inside the run, with AddSample still on the call stack, so the
      // window can't go away yet.
      EXPECT_FALSE(form.close()); // refused while running: the run is aborted first
    }
  };
  // The read is the first one without its first 10 bases, so it overlaps well and the run has real
  // work to interrupt.
  const fs::path extra = testing_support::WriteTestFile(
      "closerun-extra.fasta", ">extra\n" + RandomBases(60, 17).substr(10) + "\n");
  form.AddSample(extra.string());
  // AddSample returns only when the run is over, so the flag can be checked straight away; if it
  // were unset, the close would not have been tried at all.
  EXPECT_TRUE(asked);
  EXPECT_EQ(form.AsmJob->InputLines(), 3); // the aborted run left the job as it was
  // The postponed close goes through the event loop, so the events have to be handled before the
  // window is seen to be gone.
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace dnawelto
