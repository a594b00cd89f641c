/*
 * Exercises the project manager window by setting its controls and calling its methods, then
 * checks the message boxes, files and widgets that result. A typical test writes samples below the
 * test's home, picks a task, fills the Job List and calls DispatchTask. It then looks at the
 * recorded boxes, the files on disk and the grid from LastGrid, which the test deletes. Answers to
 * questions are queued before the call that asks them. Tests of stored settings depend on
 * lifetime: a manager saves when it is destroyed, so a second one can load what the first left
 * behind.
 */
#include "apps/dnawelto/ui/FrmManager.h"

#include "AppDataFixture.h"

#include "Jobs.h"

#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/ProjManCore.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/VectorProcessing.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;

// Shared chromatograms. Tests whose run writes output or moves files work on copies made by
// FolderWith, while the refused runs and the preview read these in place.
const fs::path kPairs = TestDataDir() / "sanger-pairs";

// Googletest builds a new fixture for each test, so app is constructed before the test body and
// destroyed after it. It therefore outlives the managers declared in the body, which still save
// their settings while being destroyed.
class FrmManagerTest : public ::testing::Test {
protected:
  // A folder below the test's home holding copies of the given files.
  static fs::path FolderWith(const std::string& name, const std::vector<fs::path>& files) {
    // An empty file list simply gives an empty folder, as in FolderWith("a", {}).
    const fs::path folder = TestHome() / name;
    fs::create_directories(folder);
    // Copies keep their file names, so two sources with the same name would end up as one file;
    // the later one wins.
    for (const fs::path& file : files)
      fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
    return folder;
  }
  // The manager hands folders back with a trailing slash, as the comparison with ExplorerFolder()
  // in the settings test shows, so folders are passed in that form too.
  static std::string FolderText(const fs::path& folder) { return folder.string() + "/"; }
  dnawelto_testing::ScopedAppData app;
};

// The text must match in full, while an empty caption matches every caption. Order and count are
// ignored, so a box from an earlier step would satisfy a later check; tests call ui.Clear()
// between steps for that reason.
bool HasBox(const platform::RecordingUserInteraction& ui, const std::string& text,
            const std::string& caption = "") {
  return std::any_of(ui.Boxes().begin(), ui.Boxes().end(), [&](const platform::RecordedBox& b) {
    return b.text == text && (caption.empty() || b.caption == caption);
  });
}

// The warning as the user reads it: the line-break markers are line breaks.
const std::string kNotEnoughSamplesShown =
    "NOT ENOUGH SAMPLES!\r\n\r\nYou need at least two samples to create a contig. Please "
    "drag and drop the samples you want to assemble into the Job List!";

// ---------------------------------------------------------------- task configuration

TEST_F(FrmManagerTest, EachTaskConfiguresItsPagesAndStartButton) {
  struct Row {
    int Task;
    const char* Tabs; // visible tabs, by object name
    const char* Start;
  };
  const Row rows[] = {
      {1, "tabBuilder tabProjOpt tabTrim tabVectors", "actStartContig"},
      {3, "tabBuilder tabProjOpt tabTrim tabVectors tabMutations", "actStartMutDetA2"},
      {7, "tabBuilder tabBatch tabProjOpt tabTrim tabVectors", "actBatchPattern"},
      {8, "tabBuilder tabBatch tabProjOpt tabTrim tabVectors", "actBatchFolders"},
      {10, "tabBuilder tabTrim tabVectors tabMutations", "actBatchFolders"},
      {11, "tabBuilder tabBatchProjOpt tabTrim tabVectors", "actBatchClean"},
      {12, "tabBuilder tabBatchProjOpt tabTrim tabVectors", "actBatchConvert"},
  };
  // One manager goes through the rows in turn, so a page hidden for one task must come back for
  // the next. For example, tabBatch appears for 7 and 8, is gone for 10, and tabProjOpt is missing
  // for 10 to 12.
  TFrmManager manager;
  for (const Row& row : rows) {
    manager.SetTaskID(row.Task);
    SCOPED_TRACE(row.Task);
    QStringList tabs;
    for (int i = 0; i < manager.PageControl->count(); ++i)
      if (manager.PageControl->isTabVisible(i))
        tabs << manager.PageControl->widget(i)->objectName();
    // Both lists are sorted, so the test fixes which pages are visible but not their order.
    tabs.sort();
    QStringList expected = QString(row.Tabs).split(' ');
    expected.sort();
    EXPECT_EQ(tabs, expected);
    // The tool button has no action of its own; it runs whichever action is its default, so
    // switching tasks means swapping that action.
    EXPECT_EQ(manager.btnTaskStart->defaultAction()->objectName(), row.Start);
    EXPECT_EQ(manager.btnTaskStart->defaultAction()->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(manager.windowTitle().toStdString(), ManagerCaptionOfTask(row.Task));
    // Enabled and ticked are separate states: task 3 ticks the box although it is disabled there,
    // and the tick is still present after the last row.
    EXPECT_EQ(manager.chkTrustFasta->isEnabled(), row.Task == 1 || row.Task == 7 || row.Task == 8);
    // The viewers keep the Job List and the start button (which keeps its action).
    EXPECT_FALSE(manager.pnlJobList->isHidden());
    EXPECT_FALSE(manager.btnTaskStart->isHidden());
  }
  // F9 has to be taken from the old start action when a new one gets it. Qt treats a shortcut
  // shared by two active actions as ambiguous and triggers neither.
  EXPECT_TRUE(manager.actStartContig->shortcut().isEmpty());
  EXPECT_TRUE(manager.chkTrustFasta->isChecked()); // ticked by the mutation task 3
}

TEST_F(FrmManagerTest, AContigInTheJobListIsRemovedOnlyWhenTheUserAgrees) {
  platform::ScopedRecordingUI ui;
  TFrmManager manager;
  manager.SetTaskID(1);
  // Both files hold one plain record, so it is the name starting with "Contig - " that sets this
  // one apart. The question shows that name without its extension.
  const fs::path contig = testing_support::WriteTestFile("c/Contig - old.fasta", ">c\nACGT\n");
  const fs::path read = testing_support::WriteTestFile("c/read.fasta", ">r\nACGT\n");
  manager.SetOutputFolder(FolderText(contig.parent_path()));
  manager.JobList->SetItems({contig.string(), read.string()});
  // With the answer No both entries stay, which passes the two-sample check, and the run then
  // fails in the assembly itself.
  ui.QueueAnswer(platform::IDNO);
  EXPECT_FALSE(manager.DispatchTask(0)); // four-base reads do not assemble
  EXPECT_EQ(manager.JobListEntries().size(), 2u);
  // A failed run can still leave a grid behind. Deleting a null pointer is harmless, so no check
  // is needed first.
  delete manager.LastGrid();
  EXPECT_TRUE(HasBox(ui, "The file 'Contig - old' represents a contig. Do you want to remove it "
                         "from the 'Job List'?"));
  ui.Clear();
  // With Yes the contig leaves the list, one single-record read remains, and the run stops at the
  // sample count instead of reaching the assembly.
  ui.QueueAnswer(platform::IDYES);
  manager.DispatchTask(0);
  EXPECT_EQ(manager.JobListEntries(), std::vector<std::string>{read.string()});
  EXPECT_TRUE(HasBox(ui, kNotEnoughSamplesShown));
}

// ---------------------------------------------------------------- dispatch

TEST_F(FrmManagerTest, OneSangerPairWritesTheContigNamedAfterItsFolder) {
  platform::ScopedRecordingUI ui;
  // The run writes its contig and project next to the reads, hence the copies.
  const fs::path folder = FolderWith(
      "pairA", {kPairs / "Dmel_PHDIP946-11_1_F.ab1", kPairs / "Dmel_PHDIP946-11_2_R.ab1"});
  TFrmManager manager;
  manager.SetTaskID(1);
  EXPECT_EQ(manager.windowTitle(), "Project Manager - Sequence assembly");
  // The project name is never typed here: it comes from the last part of the folder, so
  // ".../pairA/" gives "pairA", and the output file names below follow from it.
  manager.ExplorerGoTo(FolderText(folder));
  manager.SetOutputFolder(FolderText(folder));
  EXPECT_EQ(manager.edtPrjName->text(), "pairA");
  // Takes what the Sample Explorer lists at this moment, so ExplorerGoTo has to come first.
  manager.AddAllFiles();
  ASSERT_EQ(manager.JobList->Count(), 2);
  EXPECT_TRUE(manager.DispatchTask(0));
  // The contig file is the prefix "Contig - " plus the project name, with the prefix box left at
  // its default. The project file carries no prefix.
  EXPECT_TRUE(fs::is_regular_file(folder / "Contig - pairA.FASTA"));
  EXPECT_TRUE(fs::is_regular_file(folder / "pairA.WeltoProj"));
  // The window is locked during a run; it must be usable again once DispatchTask returns.
  EXPECT_FALSE(manager.Locked());
  ASSERT_NE(manager.LastGrid(), nullptr);
  EXPECT_EQ(manager.LastGrid()->AsmJob->InputLinesNoRef(), 2);
  delete manager.LastGrid();
}

TEST_F(FrmManagerTest, ChecksRefuseTheRunWithTheirMessages) {
  platform::ScopedRecordingUI ui;
  // Declared before the manager, which is given its address, so that it is destroyed after it.
  TFrmSettings settings;
  // With this box unticked, a mix of file types stops the run; the test of set-aside reads ticks
  // it to let .ab1 and .fasta through together.
  settings.chkDiffrentType->setChecked(false);
  TFrmManager manager(&settings);
  manager.SetTaskID(1);
  const fs::path folder = TestHome() / "checks";
  fs::create_directories(folder);

  // An ABI and an SCF file of one read.
  const fs::path abi = kPairs / "Dmel_PHDIP946-11_1_F.ab1";
  // One byte is no valid SCF file, yet the refusal below is about types: the check goes by
  // extension, before the content matters.
  const fs::path scf = testing_support::WriteTestFile("checks/read.scf", "x");
  manager.SetOutputFolder(FolderText(folder));
  manager.JobList->SetItems({abi.string(), scf.string()});
  EXPECT_FALSE(manager.DispatchTask(0));
  EXPECT_TRUE(HasBox(ui, "You are trying to assemble two different file types.\r\n.scf <> .ab1"));
  EXPECT_FALSE(manager.Locked());
  EXPECT_FALSE(fs::exists(folder / "Contig - checks.FASTA"));

  // A path of 261 characters.
  ui.Clear();
  manager.JobList->SetItems({abi.string()});
  const std::string base = FolderText(folder);
  // Solves base + name + ".WeltoProj" = 261 for the name. The extension has 10 characters, so a
  // base of 51 would need a name of 200.
  const size_t nameLength = 261 - base.size() - std::string(".WeltoProj").size();
  manager.edtPrjName->setText(QString(static_cast<int>(nameLength), 'n'));
  // Guards the arithmetic above: if the full name were built differently, the length checks below
  // would test the wrong limit.
  ASSERT_EQ(manager.ProjectFullName().size(), 261u);
  EXPECT_FALSE(manager.DispatchTask(0));
  EXPECT_TRUE(HasBox(ui, "Your contig name is too long.\r\nMicrosoft Windows does not allow files "
                         "with path longer than 260 characters!\r\nShorten the name or move the "
                         "files in a different folder (that has shorter name)."));
  // The window is not shown in this test, so isVisible() would be false for every child.
  // isVisibleTo asks whether the label would appear if the manager were shown.
  EXPECT_TRUE(manager.lblPathTooLong->isVisibleTo(&manager));

  // 258 characters: shown in red, but still allowed.
  manager.edtPrjName->setText(QString(static_cast<int>(nameLength - 3), 'n'));
  EXPECT_TRUE(manager.lblPathTooLong->isVisibleTo(&manager));
  EXPECT_EQ(manager.edtPrjName->palette().color(QPalette::Base), QColor(Qt::red));
  // The warning colour starts before the limit does: 258 is already red, but the check refuses
  // only paths longer than 260, such as the 261 above.
  EXPECT_TRUE(manager.CheckProjNameLength());

  // One plain read is not enough without a reference.
  ui.Clear();
  // A short name again, so that the length check passes and the sample count is what refuses the
  // run.
  manager.edtPrjName->setText("checks");
  EXPECT_FALSE(manager.DispatchTask(0));
  EXPECT_TRUE(HasBox(ui, kNotEnoughSamplesShown));

  // Unknown task IDs raise after unlocking the window.
  manager.SetTaskID(9);
  EXPECT_EQ(testing_support::MessageOf([&] { manager.DispatchTask(0); }), "Unknown task ID: 9");
  EXPECT_FALSE(manager.Locked());
}

// Reads left out of the contig that share a name must both survive a move into the folder of
// unassembled files, and a contig without prefix must not replace an input of its name.
TEST_F(FrmManagerTest, SetAsideReadsAndContigNeverReplaceInputs) {
  platform::ScopedRecordingUI ui;
  TFrmSettings settings;
  settings.chkDiffrentType->setChecked(true);
  const fs::path folder = FolderWith(
      "pairB", {kPairs / "Dmel_PHDIP946-11_1_F.ab1", kPairs / "Dmel_PHDIP946-11_2_R.ab1"});
  const fs::path a = FolderWith("a", {}), b = FolderWith("b", {});
  // Reads unrelated to the pair and to each other.
  const std::string bytesA = ">x\n" + dnawelto_testing::RandomBases(400, 1) + "\n";
  // The reads need different contents, because the comparison at the end tells the two X files
  // apart by their bytes alone.
  const std::string bytesB = ">x\n" + dnawelto_testing::RandomBases(400, 2) + "\n";
  const std::string ownBytes = ">r\n" + dnawelto_testing::RandomBases(400, 3) + "\n";
  testing_support::WriteTestFile("a/X.fasta", bytesA);
  testing_support::WriteTestFile("b/X.fasta", bytesB);
  // Without the prefix, the contig of project "pairB" would get exactly this path, which is also
  // an input of the run.
  const fs::path sameName = testing_support::WriteTestFile("pairB/pairB.FASTA", ownBytes);

  TFrmManager manager(&settings);
  manager.SetTaskID(1);
  manager.chkAppendPrefix->setChecked(false);
  // Reads that do not join the contig are moved out of their folders, which brings the two files
  // named X.fasta together in one place.
  manager.radMoveFiles->setChecked(true);
  manager.SetOutputFolder(FolderText(folder));
  manager.JobList->SetItems({(folder / "Dmel_PHDIP946-11_1_F.ab1").string(),
                             (folder / "Dmel_PHDIP946-11_2_R.ab1").string(),
                             (a / "X.fasta").string(), (b / "X.fasta").string(),
                             sameName.string()});
  // The result is left unchecked, since this test is about what happened to the input files.
  manager.DispatchTask(0);
  ASSERT_NE(manager.LastGrid(), nullptr);
  // The input named like the contig was set aside whole, not replaced by the contig.
  EXPECT_FALSE(fs::exists(sameName));
  EXPECT_EQ(ReadFileBytes(folder / "Unassembled" / "pairB.FASTA"), ownBytes);

  // Both reads named X were moved, and neither replaced the other.
  std::vector<std::string> moved;
  std::vector<std::string> names;
  // Searches the whole home because the test does not fix which new name the second X file
  // receives. rfind("X", 0) == 0 means "starts with X".
  for (const auto& entry : fs::recursive_directory_iterator(TestHome()))
    if (entry.path().filename().string().rfind("X", 0) == 0 && entry.is_regular_file()) {
      names.push_back(entry.path().string());
      moved.push_back(ReadFileBytes(entry.path()));
    }
  // A directory iterator gives no fixed order, so both sides are sorted before they are compared.
  std::sort(moved.begin(), moved.end());
  std::vector<std::string> expected = {bytesA, bytesB};
  std::sort(expected.begin(), expected.end());
  // Compared as a bool so that a failure prints the paths found instead of hundreds of bases.
  EXPECT_TRUE(moved == expected) << ::testing::PrintToString(names);
  EXPECT_FALSE(fs::exists(a / "X.fasta"));
  EXPECT_FALSE(fs::exists(b / "X.fasta"));
  delete manager.LastGrid();
}

// ---------------------------------------------------------------- Job List

TEST_F(FrmManagerTest, JobListOf150EntriesComesBackSortedAndUnique) {
  TFrmManager manager;
  std::vector<std::string> entries;
  // Counts down so that the input starts out unsorted. Adding 1000 keeps every number at four
  // digits (read1000 to read1149), so text order and number order agree.
  for (int i = 149; i >= 0; --i) {
    const fs::path file = testing_support::WriteTestFile(
        "many/read" + std::to_string(1000 + i) + ".fasta", ">r\nACGT\n");
    entries.push_back(file.string());
  }
  entries.push_back(entries[3]); // a duplicate, removed silently
  std::string upper = entries[5];
  // Changes the last six characters, ".fasta", to ".FASTA". With the duplicate this makes 152
  // entries, of which 150 must remain.
  std::transform(upper.end() - 6, upper.end(), upper.end() - 6, ::toupper);
  entries.push_back(upper); // the same name in other case
  manager.SetJobListEntries(entries);
  const std::vector<std::string> items = manager.JobListEntries();
  ASSERT_EQ(items.size(), 150u);
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
  // In a sorted list equal entries are neighbours, so finding no equal pair proves that there are
  // no exact duplicates.
  EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());

  // The same 150 files taken from the Sample Explorer: listed and added sorted, each once.
  manager.ExplorerGoTo(FolderText(TestHome() / "many"));
  ASSERT_EQ(manager.FileList->Count(), 150);
  manager.AddAllFiles();
  // The selection repeats files that AddAllFiles has just added, so the second call must leave the
  // list unchanged.
  manager.FileList->selectAll();
  manager.AddSelectedFiles();
  EXPECT_EQ(manager.JobListEntries(), items);
}

TEST_F(FrmManagerTest, ShortJobListDropsMissingUnsupportedAndDuplicateEntries) {
  const fs::path read = testing_support::WriteTestFile("few/read.fasta", ">r\nACGT\n");
  const fs::path project = testing_support::WriteTestFile("few/p.WeltoProj", "x");
  const fs::path other = testing_support::WriteTestFile("few/notes.doc", "x");
  std::vector<std::string> reports;
  // One entry for each reason to drop: a missing file, a project file, an unsupported type and a
  // repeat. The first read.fasta is the one that stays.
  const auto cleaned = CleanJobList({read.string(), (TestHome() / "gone.ab1").string(),
                                     project.string(), other.string(), read.string()},
                                    [&](const std::string& text) { reports.push_back(text); });
  EXPECT_EQ(cleaned, std::vector<std::string>{read.string()});
  // The whole sequence is compared, so the order of the reports counts. It is not the input order:
  // p.WeltoProj is passed before notes.doc but reported after it.
  EXPECT_EQ(
      reports,
      (std::vector<std::string>{
          "File does not exist. Automatically removed from Job List - " +
              (TestHome() / "gone.ab1").string(),
          "Unsupported file type. Automatically removed from Job List - " + other.string(),
          "\"" + project.string() + "\" is a project file. Automatically removed from Job List",
          "Duplicate file! Automatically removed from Job List - " + read.string()}));
}

TEST_F(FrmManagerTest, FileTypesAndSampleCounts) {
  // .fasta, .fa and .FSA count as one type, whatever their case. The paths do not exist, so the
  // names alone decide.
  EXPECT_FALSE(DifferentFileTypes({"/d/a.fasta", "/d/b.fa", "/d/c.FSA"}));
  // The differing type comes first, in lower case, followed by the type of the first file. "CRLF"
  // is a literal marker here, which has become a real line break by the time a box shows it.
  // value_or turns a missing result into a failed comparison instead of an exception.
  EXPECT_EQ(DifferentFileTypes({"/d/a.ab1", "/d/b.ab1", "/d/c.SCF"}).value_or(""),
            "You are trying to assemble two different file types.CRLF.scf <> .ab1");
  const fs::path multi = testing_support::WriteTestFile("m.fasta", ">a\nACGT\n>b\nACGT\n");
  const fs::path single = testing_support::WriteTestFile("s.fasta", ">a\nACGT\n");
  // Records are counted, not files: one file with two records is enough for an assembly.
  EXPECT_TRUE(EnoughSamples({multi.string()}, false));
  EXPECT_FALSE(EnoughSamples({single.string()}, false));
  // With true as second argument one sample is enough, but an empty list still is not.
  EXPECT_TRUE(EnoughSamples({single.string()}, true));
  EXPECT_FALSE(EnoughSamples({}, true));
}

TEST_F(FrmManagerTest, PreviewRefusesFilesOverTenMebibytes) {
  TFrmManager manager;
  manager.pnlPreview->Expand();
  const fs::path big = TestHome() / "big" / "big.ab1";
  fs::create_directories(big.parent_path());
  { std::ofstream(big) << "x"; }
  // Sets the size without writing the data: 10 * 1024 * 1024 + 1 = 10485761, one byte over the
  // limit.
  fs::resize_file(big, 10485761);
  manager.ExplorerGoTo(FolderText(big.parent_path()));
  manager.FileList->setCurrentRow(0);
  manager.PreviewChromatogram(manager.FileList);
  EXPECT_EQ(manager.mmoFileInfo->toPlainText(), "No preview available. File is too large.");

  fs::resize_file(big, 10485760); // exactly 10 MiB is read (and found corrupted)
  // The folder is not listed again after the resize, so the size has to be read from disk at each
  // preview rather than kept from the listing.
  manager.PreviewChromatogram(manager.FileList);
  EXPECT_EQ(manager.mmoFileInfo->toPlainText().toStdString(),
            big.string() + "\nThe file is corrupted.");

  manager.ExplorerGoTo(FolderText(kPairs));
  manager.FileList->setCurrentRow(0);
  // Setting the current row from code does not start a preview, so the change seen below comes
  // from the key event.
  EXPECT_FALSE(manager.PreviewInChromaMode());
  // A release alone does not move the selection, so row 0 stays current. sendEvent delivers at
  // once, and the result can be checked on the next line.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(manager.FileList, &release); // a released key previews the selection
  EXPECT_TRUE(manager.PreviewInChromaMode());
}

TEST_F(FrmManagerTest, DropsAndTheRecentList) {
  TFrmManager manager;
  const fs::path read = testing_support::WriteTestFile("drop/r1.fasta", ">r\nACGT\n");
  const fs::path other = testing_support::WriteTestFile("drop/r2.fasta", ">r\nACGT\n");
  // Item views receive drops on their viewport, not on the outer widget, so that is the target
  // passed. The repeated file is added once, and the dropped order is kept.
  manager.DropFiles(manager.JobList->viewport(), {read.string(), other.string(), read.string()});
  EXPECT_EQ(manager.JobListEntries(), (std::vector<std::string>{read.string(), other.string()}));
  // The target widget decides what a drop means: here the path becomes the reference instead of a
  // Job List entry.
  manager.DropFiles(manager.edtReference, {other.string()});
  EXPECT_EQ(manager.edtReference->text().toStdString(), other.string());

  std::vector<std::string> chooser;
  // Each call replaces the copy, so finding both entries below shows that the callback receives
  // the full list, newest first, and not just the change.
  manager.OnRecentListChanged = [&](const std::vector<std::string>& items) { chooser = items; };
  manager.AddToRecent(read.string());
  manager.AddToRecent(FolderText(read.parent_path()));
  EXPECT_EQ(chooser, (std::vector<std::string>{FolderText(read.parent_path()), read.string()}));
  // A path that does not exist is refused with an exception that names it.
  EXPECT_EQ(testing_support::MessageOf([&] { manager.AddToRecent("/nowhere/x.ab1"); }),
            "File not found! /nowhere/x.ab1");
}

TEST_F(FrmManagerTest, ViewerModeOpensEachKindOfFile) {
  platform::ScopedRecordingUI ui;
  TFrmManager manager;
  manager.SetTaskID(9);
  const fs::path read =
      FolderWith("view", {kPairs / "Dmel_PHDIP946-11_1_F.ab1"}) / "Dmel_PHDIP946-11_1_F.ab1";
  manager.OpenFileInViewerMode(read.string());
  TFrmGrid* opened = nullptr;
  // The viewer's grid is looked up among the application's top-level windows, where qobject_cast
  // gives null for other kinds. A grid left open earlier would be found as well, so tests delete
  // theirs.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* grid = qobject_cast<TFrmGrid*>(w)) opened = grid;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->AsmJob->ViewerType, assembly::viSingleChroma);
  EXPECT_EQ(opened->AsmJob->Count(), 1);
  delete opened;

  const fs::path doc = testing_support::WriteTestFile("view/notes.doc", "x");
  manager.OpenFileInViewerMode(doc.string());
  // The message gives the file name without its folder.
  EXPECT_TRUE(HasBox(ui, "Unsupported file type: notes.doc"));
  ui.Clear();
  manager.OpenFileInViewerMode((TestHome() / "view" / "gone.ab1").string());
  ASSERT_EQ(ui.Boxes().size(), 1u); // the missing file is reported, nothing opens
}

TEST_F(FrmManagerTest, NameBoxRefusesFileNameCharacters) {
  TFrmManager manager;
  manager.edtPrjName->setText("abc");
  auto type = [&](QWidget* box, const QString& text) {
    // The key code is 0 and only the text is filled in, so the filter has to judge the typed
    // character.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
  };
  // Typing goes in at the cursor, so it is placed at the end for "d" to give "abcd".
  manager.edtPrjName->setCursorPosition(3);
  type(manager.edtPrjName, "*");
  type(manager.edtPrjName, "d");
  EXPECT_EQ(manager.edtPrjName->text(), "abcd");
  manager.edtProjPath->setText("/tmp");
  manager.edtProjPath->setCursorPosition(4);
  type(manager.edtProjPath, "?");
  // A colon is accepted in the path box, since Windows paths contain one after the drive letter;
  // the question mark is still dropped.
  type(manager.edtProjPath, ":");
  EXPECT_EQ(manager.edtProjPath->text(), "/tmp:");
  // Whole names are treated differently from typed keys: each forbidden character becomes an
  // underscore instead of being left out.
  EXPECT_EQ(CleanTypedProjectName("a:b|c"), "a_b_c");
}

// ---------------------------------------------------------------- options

TEST_F(FrmManagerTest, QualityPresetsSetTheirSixValues) {
  platform::ScopedRecordingUI ui;
  TFrmManager manager;
  // One row per preset. The columns follow the order of got below: identity percentage, word size,
  // minimum overlap, good bases, window length and trimming threshold.
  const int expected[4][6] = {{60, 16, 18, 26, 10, 12},
                              {65, 18, 20, 40, 13, 15},
                              {75, 20, 25, 60, 16, 20},
                              {84, 22, 28, 75, 20, 26}};
  for (int p = 0; p < 4; ++p) {
    manager.ApplyQualityPreset(p);
    const int got[6] = {manager.spnIdentPerc->value(),  manager.spnWordSize->value(),
                        manager.spnMinOverlap->value(), manager.spnGoodBasesNr->value(),
                        manager.spnWindLength->value(), manager.spnTrimmQvThres->value()};
    EXPECT_TRUE(std::equal(got, got + 6, expected[p])) << QualityPresets()[p].Caption;
  }
  // Going down from preset 3 to 1 tests the order of the assignments. If the overlap of 20 were
  // set while the word size was still 22, it would be raised to 22 with a message box. The word
  // size must therefore drop to 18 first.
  manager.ApplyQualityPreset(3);
  manager.ApplyQualityPreset(1);
  EXPECT_EQ(manager.spnMinOverlap->value(), 20);
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_TRUE(manager.mnuOptLow->isChecked());
}

TEST_F(FrmManagerTest, OverlapBelowWordSizeIsRaisedToIt) {
  platform::ScopedRecordingUI ui;
  TFrmManager manager;
  // This change alone must raise no box: exactly one is expected below, for the overlap of 15 that
  // is lifted to 20.
  manager.spnWordSize->setValue(20);
  manager.spnMinOverlap->setValue(15);
  EXPECT_EQ(manager.spnMinOverlap->value(), 20);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "This parameter must be equal or higher than 'Word size'");
  EXPECT_EQ(ui.Boxes()[0].caption, "Invalid overlap parameter");
}

TEST_F(FrmManagerTest, DirectionTestReadsTheCharacterAtItsPosition) {
  TFrmManager manager;
  const fs::path file = testing_support::WriteTestFile("dir/M13F.fasta", ">r\nACGT\n");
  manager.JobList->SetItems({file.string()});
  manager.JobList->SetItemIndex(0);
  // Positions count from 1 and the extension is left out: character 4 of "M13F" is the F, which
  // means forward. The caret line puts three spaces before the mark so that it stands under that
  // letter.
  manager.spnSeqDir->setValue(4);
  manager.chkSeqDir->setChecked(true);
  EXPECT_EQ(manager.lblDirection->text(), "Direction: forward");
  EXPECT_EQ(manager.lblSeqDirTest->text(), "M13F\n   ^");
  // "M13F" has four characters, so position 6 has nothing to read and the last verdict stays on
  // the label.
  manager.spnSeqDir->setValue(6);
  EXPECT_EQ(manager.lblDirection->text(), "Direction: forward"); // too short: left as it was
  EXPECT_EQ(DirectionOf("ab_R", 4), drReverse);
  EXPECT_EQ(DirectionOf("ab_x", 4), drUndetermined);
  manager.JobList->clear();
  manager.RunDirectionTest();
  EXPECT_EQ(manager.lblSeqDirTest->text(), "Preview not available. The JOB LIST is empty.");
}

TEST_F(FrmManagerTest, ConversionPresetsGiveTheirStates) {
  struct Row {
    const char* Preset;
    bool Multi;
    TCommentKind Comments;
    bool Trim, EmptyLine, Vectors;
    int Wrap;
    TNameStart Start;
    const char* UserName;
    TNameEnd End;
    // Three states: 0 expects the box cleared, 1 expects it ticked, and -1 expects the preset to
    // leave it alone.
    int SubFolder; // -1 unchanged
  };
  const Row rows[] = {
      {"Split multiFASTA in individual FASTA files", false, ckOriginal, false, false, true, 80,
       nsOrigName, "Sample_", neIncrement, -1},
      {"Convert multiple FASTA files to multiFASTA", true, ckOriginal, false, true, true, 99999,
       nsUserDefined, "My output multiFASTA", neIncrement, 0},
      {"Convert chromatograms to FASTA", false, ckFileName, true, false, true, 80, nsOrigName,
       "Sample_", neNothing, 1},
      {"Convert chromatograms to multiFASTA", true, ckFileName, true, true, true, 99999,
       nsUserDefined, "My output multiFASTA", neIncrement, 0},
      {"Consolidate input files", true, ckNone, false, false, false, 99999, nsUserDefined,
       "My output file", neIncrement, 0},
  };
  TFrmManager manager;
  for (const Row& row : rows) {
    // Puts the controls back to the defaults so that a row cannot pass on values left by the one
    // before.
    manager.ShowConversionOptions(RConversionOptions{});
    // Ticked in advance, so "unchanged" can be seen: for -1 the box must still be ticked, which is
    // why the check below is SubFolder != 0.
    manager.chkSubFolder->setChecked(true);
    manager.cmbPresets->setCurrentText(row.Preset);
    manager.ApplyConversionPreset(row.Preset);
    const RConversionOptions o = manager.ConversionOptions();
    SCOPED_TRACE(row.Preset);
    EXPECT_EQ(o.MultiFasta, row.Multi);
    EXPECT_EQ(o.Comments, row.Comments);
    EXPECT_EQ(o.TrimEnds, row.Trim);
    EXPECT_EQ(o.ExtraSepar, row.EmptyLine);
    EXPECT_EQ(o.RemVectors, row.Vectors);
    EXPECT_EQ(o.WrapAfter, row.Wrap);
    EXPECT_EQ(o.Start, row.Start);
    EXPECT_EQ(o.UserName, row.UserName);
    EXPECT_EQ(o.End, row.End);
    EXPECT_EQ(o.SubFolder, row.SubFolder != 0);
    EXPECT_EQ(manager.grpNameStart->isEnabled(), !row.Multi);
    // Enabled and chosen are separate here as well: "Consolidate input files" selects no comments
    // while that button is disabled, because the output is a multiFASTA.
    EXPECT_EQ(manager.radNoComments->isEnabled(), !row.Multi);
  }
  // The button is found by its object name; if that is renamed, findChild returns null and the
  // call crashes.
  manager.findChild<QPushButton*>("btnGoToVectors")->click();
  EXPECT_EQ(manager.PageControl->currentWidget(), manager.tabVectors);
  manager.findChild<QPushButton*>("btnGoToTrim")->click();
  EXPECT_EQ(manager.PageControl->currentWidget(), manager.tabTrim);
  // Both "Nothing": the other side gives way.
  RConversionOptions o;
  // The order matters: the later choice of nsNothing stands, and the end chosen earlier moves to
  // neComment, so the two sides are not both empty.
  o.ChooseEnd(neNothing);
  o.ChooseStart(nsNothing);
  EXPECT_EQ(o.End, neComment);
}

// ---------------------------------------------------------------- settings file

TEST_F(FrmManagerTest, SettingsSurviveARoundTrip) {
  platform::ScopedRecordingUI ui;
  // Created up front, because the second manager must be able to open this folder again.
  const fs::path folder = FolderWith("last", {});
  {
    TFrmManager manager;
    manager.LoadIni();
    // Applied before the single values, so that the preset cannot overwrite them.
    manager.ApplyQualityPreset(3);
    manager.spnGapThreshold->setValue(33);
    manager.chkRecallNs->setChecked(false);
    manager.rdTXT->setChecked(true);
    manager.radDontMove->setChecked(true);
    manager.spnMaxProjName->setValue(77);
    manager.chkAppendPrefix->setChecked(false);
    manager.spnSnpRatio->setValue(41);
    manager.chkRefer->setChecked(true);
    manager.edtReference->setText("/tmp/ref.fasta");
    manager.radSnglFasta->setChecked(true);
    // click() emits clicked(), which setChecked() does not; a handler connected to that signal
    // runs here as it would for the user.
    manager.radNothing2->click();
    manager.spnSplit->setValue(120);
    manager.radVectorCut->setChecked(true);
    manager.chkSeqDir->setChecked(true);
    manager.spnSeqDir->setValue(9);
    manager.FilterComboBox->setCurrentIndex(3);
    manager.pnlPreview->Expand();
    // A plain counter rather than a control, but it is stored with the settings too.
    manager.Msg_SeqViewerCount = 2;
    manager.ExplorerGoTo(FolderText(folder));
  } // saved when destroyed
  // This manager shares nothing with the first except the stored settings, so the values below can
  // only have come through LoadIni.
  TFrmManager manager;
  manager.LoadIni();
  EXPECT_EQ(manager.spnIdentPerc->value(), 84);
  EXPECT_EQ(manager.spnWordSize->value(), 22);
  EXPECT_EQ(manager.spnMinOverlap->value(), 28);
  EXPECT_EQ(manager.spnTrimmQvThres->value(), 26);
  EXPECT_EQ(manager.spnGapThreshold->value(), 33);
  EXPECT_FALSE(manager.chkRecallNs->isChecked());
  EXPECT_TRUE(manager.rdTXT->isChecked());
  // The label follows from the chosen format, so loading must update it along with the radio
  // button.
  EXPECT_EQ(manager.lblProjExtension->text(), ".TXT");
  EXPECT_TRUE(manager.radDontMove->isChecked());
  EXPECT_EQ(manager.spnMaxProjName->value(), 77);
  EXPECT_FALSE(manager.chkAppendPrefix->isChecked());
  EXPECT_EQ(manager.spnSnpRatio->value(), 41);
  EXPECT_TRUE(manager.chkRefer->isChecked());
  EXPECT_EQ(manager.edtReference->text(), "/tmp/ref.fasta");
  EXPECT_TRUE(manager.radSnglFasta->isChecked());
  EXPECT_TRUE(manager.radNothing2->isChecked());
  EXPECT_EQ(manager.spnSplit->value(), 120);
  EXPECT_TRUE(manager.radVectorCut->isChecked());
  EXPECT_TRUE(manager.chkSeqDir->isChecked());
  EXPECT_EQ(manager.spnSeqDir->value(), 9);
  EXPECT_EQ(manager.FilterComboBox->currentIndex(), 3);
  EXPECT_TRUE(manager.pnlPreview->isExpanded());
  EXPECT_EQ(manager.Msg_SeqViewerCount, 2);
  EXPECT_EQ(manager.ExplorerFolder(), FolderText(folder));
  // Loading sets word size and overlap one after the other; no in-between state may bring up the
  // message about an invalid overlap.
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FrmManagerTest, VectorEditorCutsNamesAt25Characters) {
  TFrmManager manager;
  std::string longName;
  for (int i = 0; i < 30; ++i)
    longName += "\u00e9"; // two bytes each: a byte cut would split one
  // The blanks around the name must be trimmed before the cut, or they would take up places among
  // the 25 characters.
  manager.edtVectorName->setText(QString::fromStdString("  " + longName + " "));
  manager.edtVectorSeq->setText("ACGTACGTAC");
  manager.btnVectorAdd->click();
  // LoadIni was not called, so the list starts empty and the added vector is row 0.
  ASSERT_EQ(manager.lstVectors->count(), 1);
  // 25 characters of two bytes each make 50 bytes. A cut at 25 bytes would end in the middle of
  // the 13th character.
  EXPECT_EQ(manager.lstVectors->RowName(0), longName.substr(0, 50));
  EXPECT_TRUE(manager.edtVectorName->text().isEmpty());
  EXPECT_TRUE(manager.edtVectorSeq->text().isEmpty());
}

TEST_F(FrmManagerTest, FirstStartWritesTheSampleVectorDatabaseAndItsBackup) {
  TFrmManager manager;
  // No database exists yet, so loading creates the sample one and lists its vectors.
  manager.LoadIni();
  const std::string file = manager.VectorDatabaseFile();
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(ReadFileBytes(file + ".backup"), ReadFileBytes(file));
  EXPECT_GT(manager.lstVectors->count(), 0);
}

TEST_F(FrmManagerTest, DamagedVectorDatabaseLeavesBothFilesUnchanged) {
  platform::ScopedRecordingUI ui;
  std::string file;
  {
    TFrmManager manager;
    // This manager only supplies the path. It is destroyed before the database is built, so
    // nothing it does on closing can touch the files under test.
    file = manager.VectorDatabaseFile();
  }
  sequence::TVectorDetector detector;
  detector.BuildSampleVectors(file);
  const std::string good = ReadFileBytes(file);
  // The backup holds the intact version, which lets the test notice if loading replaced it with
  // the damaged file.
  fs::copy_file(file, file + ".backup", fs::copy_options::overwrite_existing);
  { std::ofstream(file, std::ios::app | std::ios::binary) << "half a record"; }
  // Read after the stray tail was appended. Records have a fixed size, and a tail shorter than one
  // record is what marks the file as damaged.
  const std::string damaged = ReadFileBytes(file);

  TFrmManager manager;
  manager.LoadIni(); // goes on after the warning
  EXPECT_TRUE(manager.VectorDatabaseDamaged());
  EXPECT_EQ(ReadFileBytes(file), damaged);
  EXPECT_EQ(ReadFileBytes(file + ".backup"), good);
  // The complete records before the tail are still listed: the size of the intact file divided by
  // the record size.
  EXPECT_EQ(manager.lstVectors->count(),
            static_cast<int>(good.size() / sequence::VectorRecordSize));
  // Stops the test here if no box was recorded, because the next line reads the first one.
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_NE(ui.Boxes()[0].text.find("damaged"), std::string::npos);
  EXPECT_EQ(manager.tabBuilder, manager.PageControl->currentWidget());
}

} // namespace
} // namespace dnawelto
