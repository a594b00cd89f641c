/*
 * Drives the assembly grid window through its actions and checks the results in the reads, on
 * disk, on the clipboard and in what the window reports. A test loads a small project built by
 * MakeProject, or opens one real trace file with ShowSingleChroma, then focuses a cell or selects
 * a range, because the actions work on the cursor, the selection or the active sample. Dialogs are
 * answered by callbacks set on the form, message boxes are recorded by the fixture's ui, and calls
 * to the main window land in its MainWindowRecorder. Files are written under TestHome, so the
 * tests can compare bytes before and after an action.
 */
#include "apps/dnawelto/ui/FrmGrid.h"

#include "AppDataFixture.h"
#include "Jobs.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/QuarnDNA.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::MakeRead;
using dnawelto_testing::RandomBases;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;

// The tests derive their expected text from this string. Grid columns count from 1 and string
// positions from 0, so column 20 of an unedited read is kBases[19].
const std::string kBases = RandomBases(60, 17);

// Three trace-less reads over one stretch, each from a FASTA file of TestHome; the third read
// differs from the others at column 10.
fs::path MakeProject(const std::string& name, assembly::TMutationType Mutation = assembly::mtNone) {
  // Declared before the job, which keeps a pointer to it, so the log is destroyed after the job.
  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  dnawelto_testing::SetDefaultColours(job);
  for (int i = 1; i <= 3; ++i) {
    std::string bases = kBases;
    // An A becomes C and anything else becomes A, so the third read differs whatever base stood
    // there.
    if (i == 3) bases[10] = bases[10] == 'A' ? 'C' : 'A';
    const std::string readName = name + "-r" + std::to_string(i);
    auto read = MakeRead(log, bases, 0, readName);
    // The FASTA file really exists, because the export tests treat it as a project input and
    // compare its bytes.
    const fs::path file =
        testing_support::WriteTestFile(readName + ".fasta", ">" + readName + "\n" + bases + "\n");
    read->SetFileName(file.string());
    job.Add(std::move(read));
  }
  for (int i = 0; i < job.Count(); ++i)
    job.ApplyColors(*job.getCub(i));
  // The contig line is built only after all three reads are in the job and coloured.
  job.BuildContigLine();
  job.MutationType = Mutation;
  job.ContigPrefix = "Contig_";
  job.ContigExt = ".fasta";
  const fs::path file = TestHome() / (name + ".WeltoProj");
  job.ProjName = file.string();
  // A fatal ASSERT cannot be used in a function that returns a value. A failed save is recorded
  // here, and the caller's ASSERT on LoadProject then stops the test.
  EXPECT_TRUE(job.SaveToFile(file.string()));
  return file;
}

// A copy of a real SCF read in TestHome, opened on its own in the chromatogram editor.
fs::path ShowSingleChroma(TFrmGrid& form) {
  const fs::path file = TestHome() / "single.scf";
  // copy_file throws when the target already exists, so this helper can run only once for a given
  // TestHome. Working on a copy keeps the shared test data out of reach of the save actions.
  fs::copy_file(TestDataDir() / "scf" / "Dmel_BBDCN941-10_1_F.scf", file);
  dnawelto_testing::SetDefaultColours(*form.AsmJob);
  form.AsmJob->ProjName = file.string() + ".WeltoProj";
  // The viewer type is set before the sample is loaded and shown, since it makes the window a
  // chromatogram editor instead of a contig editor.
  form.AsmJob->ViewerType = assembly::viSingleChroma;
  EXPECT_EQ(form.AsmJob->LoadSample(file.string()), 1);
  form.ShowJob();
  // Puts the cursor on the read, so that GetActiveCub and the sample actions have something to
  // work on.
  form.Grid->FocusCell(5, 0, false);
  return file;
}

// What the window tells the main window.
struct MainWindowRecorder {
  QStringList status, tutorial, opened;
  std::vector<int> sounds;
  // The recorder does not delete these windows; a test that opens one has to take ownership of it.
  std::vector<QWidget*> children; // windows shown in the main window
  int refreshes = 0;
  // The hooks capture this, so the recorder has to stay at one address while they are installed.
  MainWindowRecorder() {
    TMainWindowHooks hooks;
    hooks.SetStatusText = [this](const QString& t) { status << t; };
    hooks.AddTutorialMessage = [this](const QString& t) { tutorial << t; };
    // A new message replaces the whole list, while AddTutorialMessage above appends to it.
    hooks.NewTutorialMessage = [this](const QString& t) { tutorial = QStringList{t}; };
    hooks.PlayEventSound = [this](int kind) { sounds.push_back(kind); };
    hooks.OpenFileInViewerMode = [this](const QString& f) { opened << f; };
    hooks.RefreshSampleExplorer = [this] { ++refreshes; };
    hooks.AddMdiChild = [this](QWidget* child) { children.push_back(child); };
    InstallMainWindowHooks(hooks);
  }
  // Installs empty hooks, so that no callback is left pointing at the destroyed recorder.
  ~MainWindowRecorder() { InstallMainWindowHooks({}); }
};

// Forms are locals of the test bodies, so they are destroyed while the hooks of main are still
// installed.
class FrmGridActionsTest : public ::testing::Test {
protected:
  platform::ScopedRecordingUI ui;
  MainWindowRecorder main;

  // Answers the window's next save dialogs with these names (and filters).
  void AnswerSaves(TFrmGrid& form, std::vector<std::pair<fs::path, int>> answers) {
    // The answers and the position next live inside the callback. Calling AnswerSaves again
    // therefore starts with the first of the new answers, while asked keeps growing through the
    // test.
    form.AskSaveFile = [this, answers, next = size_t(0)](TFrmGrid::TFileRequest& r) mutable {
      // The request is stored before it is answered, so asked holds the title, name and filter the
      // window proposed, also for a cancelled dialog.
      asked.push_back(r);
      // Running out of answers counts as Cancel; an empty list cancels each save dialog.
      if (next >= answers.size()) return false;
      r.FileName = answers[next].first.string();
      // The filter index counts from 0: with the filter "FASTA|SEQ|SCF" kinds, 0 gives FASTA and 2
      // gives SCF.
      r.FilterIndex = answers[next].second;
      ++next;
      return true;
    };
  }
  // Holds the requests of the whole test in order, so size checks count the dialogs since its
  // start.
  std::vector<TFrmGrid::TFileRequest> asked;
};

TEST_F(FrmGridActionsTest, ActionsCarryTheirCaptionsAndShortcuts) {
  TFrmGrid form;
  struct Case {
    const char* name;
    const char* caption;
    QKeySequence keys;
  };
  // In these captions one ampersand marks the mnemonic and a double one shows as a plain
  // ampersand. ActDelClear and actDeleteCol carry their key only as padded caption text, and their
  // shortcut property has to stay empty.
  const Case cases[] = {
      {"actCopyContig", "&Copy contig", QKeySequence("Shift+Ctrl+C")},
      {"actCopySelection", "Copy se&lected bases", QKeySequence("Ctrl+L")},
      {"actCopyNoGaps", "Copy &selected (no gaps)", QKeySequence()},
      {"actCopySeq", "Copy entire seq&uence", QKeySequence("Ctrl+U")},
      {"actCopyChromaAll", "Copy visible c&hromatogram", QKeySequence()},
      {"actBookmarkSet", "&Set bookmark", QKeySequence("Ctrl+B")},
      {"actBookmarkClr", "&Clear bookmark", QKeySequence("Ctrl+D")},
      {"actTrustOn", "Mark as &trusted", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {"actTrustOff", "Mark as &untrusted", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {"actInsertBase", "&Insert base", QKeySequence(Qt::Key_Insert)},
      {"actInsertColumn", "Insert colum&n", QKeySequence("Shift+Ins")},
      {"ActDelClear", "Clear base                            Space", QKeySequence()},
      {"actDeleteCol", "Delete c&olumn(s)                Shift+Del", QKeySequence()},
      {"actCropLeft", "Crop left", QKeySequence("Shift+Ctrl+Left")},
      {"actSelToLeft", "Select from cursor to le&ft", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
      {"actSelToRight", "Select from cursor to &right", QKeySequence(Qt::CTRL | Qt::Key_Period)},
      {"EditUndo", "&Undo", QKeySequence("Ctrl+Z")},
      {"actSmplAdd", "Add ne&w sample...", QKeySequence("Ctrl+Ins")},
      {"actSmplSave", "&Save current sample", QKeySequence("Shift+Alt+S")},
      {"actSmplSaveAs", "Save current sample &as...", QKeySequence("Ctrl+Alt+S")},
      {"actExpMultiFasta", "Save all samples as multi&Fasta ...", QKeySequence("Ctrl+Alt+F")},
      {"actProperty", "Sample &properties", QKeySequence(Qt::CTRL | Qt::Key_Return)},
      {"actReverseSmpl", "&Reverse complement", QKeySequence("Ctrl+H")},
      {"actSaveContig", "&Save contig", QKeySequence("Shift+Ctrl+S")},
      {"actViewContig", "&View contig", QKeySequence("Ctrl+Alt+V")},
      {"actViewContigRC", "View &RC of contig", QKeySequence("Shift+Ctrl+R")},
      {"actHilightIupac", "Highlight IUPAC bases", QKeySequence("Shift+Ctrl+P")},
      {"actShowOrigBases", "Show original bases", QKeySequence("Ctrl+Alt+O")},
      {"mnuLinkedScroll", "&Scroll grid && chromas together", QKeySequence()},
  };
  for (const Case& c : cases) {
    // The lookup goes by Qt object name, which is case sensitive: "ActDelClear" and "EditUndo"
    // must keep their capitals.
    auto* action = form.findChild<QAction*>(c.name);
    // Fatal, because the lines below dereference the action.
    ASSERT_NE(action, nullptr) << c.name;
    EXPECT_EQ(action->text().toStdString(), c.caption) << c.name;
    EXPECT_EQ(action->shortcut(), c.keys) << c.name;
    EXPECT_TRUE(form.ViewerAction.contains(action)) << c.name;
  }
  // No key is taken twice.
  QList<QKeySequence> keys;
  // Walks all actions owned by the form, not just those in the table. If two shared Ctrl+B, the
  // second one would fail here, since the first has already put the key in the list.
  for (QAction* action : form.findChildren<QAction*>())
    if (!action->shortcut().isEmpty()) {
      EXPECT_FALSE(keys.contains(action->shortcut()))
          << action->shortcut().toString().toStdString();
      keys << action->shortcut();
    }
  EXPECT_EQ(form.actDeleteCol->statusTip(), "Delete the column under cursor.");
  EXPECT_EQ(form.mnuCopyChromaAll->text(), "Copy entire c&hromatogram");
  EXPECT_EQ(form.mnuCopyChromaAll->shortcut(), QKeySequence("Ctrl+Alt+H"));
  // Both trust actions start disabled, which is why the editing test enables them by hand before
  // triggering them.
  EXPECT_FALSE(form.actTrustOn->isEnabled());
  EXPECT_FALSE(form.actTrustOff->isEnabled());
  EXPECT_FALSE(form.actMarkAs53->isVisible());
  EXPECT_FALSE(form.actViewSeq->isVisible());
  EXPECT_FALSE(form.mnuContig->menuAction()->isEnabled());

  QStringList menus;
  for (QMenu* menu : form.MainMenu)
    menus << menu->title();
  EXPECT_EQ(menus, (QStringList{"&Project", "&Edit", "&Search", "Sa&mples", "C&hromatograms",
                                "Conti&g", "Assembly &grid"}));
  EXPECT_EQ(form.Grid->PopupMenuBody, form.PopupGridBody);
  EXPECT_EQ(form.Grid->PopupMenuHeader, form.PopupMenuHeader);
  QStringList header;
  // Separators are left out, so the list compares only the entries a user can pick, in their
  // order.
  for (QAction* action : form.PopupMenuHeader->actions())
    if (!action->isSeparator()) header << action->text();
  EXPECT_EQ(header,
            (QStringList{"Add ne&w sample...", "R&emove current sample", "&Save current sample",
                         "Save current sample &as...", "Save all samples as multi&Fasta ...",
                         "Copy entire seq&uence", "Sample &properties", "View sample alone",
                         "Mark sample as 5'-&3'", "Mark sample as &reference"}));
}

TEST_F(FrmGridActionsTest, EnablingFollowsTheViewerModeAndTheActiveSample) {
  struct Expect {
    QAction* action;
    bool enabled;
  };
  // Contig editor on a read from a FASTA file.
  TFrmGrid contig;
  // The reads of this project come from FASTA and have no trace. That is why reversing and the
  // chromatogram actions are expected off below while the contig actions are on.
  ASSERT_TRUE(contig.LoadProject(MakeProject("enable").string()));
  contig.Grid->FocusCell(5, 0, false);
  contig.DecideMenusVisibility(contig.Grid->GetActiveCub());
  // Only the first entry names its type; it gives the braced list its element type and the others
  // convert to it.
  for (const Expect& e : {Expect{contig.actSmplRem, true},
                          {contig.actReverseSmpl, false},
                          {contig.actSmplSave, true},
                          {contig.actExpMultiFasta, true},
                          {contig.actViewAlone, true},
                          {contig.actSaveContig, true},
                          {contig.actViewContigRC, true},
                          {contig.actMarkMismatch, true},
                          {contig.actDeleteCol, true},
                          {contig.actCopyChroma, false},
                          {contig.actDebugToBMP, false},
                          {contig.actHilightMism, true},
                          {contig.actSaveProj, true}}) {
    EXPECT_EQ(e.action->isEnabled(), e.enabled) << e.action->text().toStdString();
    EXPECT_TRUE(e.action->isVisible()) << e.action->text().toStdString();
  }
  EXPECT_TRUE(contig.mnuContig->menuAction()->isEnabled());
  EXPECT_FALSE(contig.actViewSeq->isVisible());
  // On the contig line the read actions go off.
  contig.Grid->FocusCell(5, contig.Grid->RowCount() - 1, false);
  contig.DecideMenusVisibility(contig.Grid->GetActiveCub());
  EXPECT_FALSE(contig.actSmplRem->isEnabled());
  // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
  // exception type.
  EXPECT_THROW(
      {
        try {
          contig.DecideMenusVisibility(nullptr);
        } catch (const platform::EAssertionFailed& e) {
          EXPECT_STREQ(e.what(), "NIL object in FrmGrid.DecideMenusVisibility");
          throw;
        }
      },
      platform::EAssertionFailed);

  // A mutation task of one kind cannot save, copy or view its contig.
  TFrmGrid mutation;
  // Same reads as above but with another mutation type, so the difference in the contig actions
  // comes from the mode alone. Marking mismatches has to stay available.
  ASSERT_TRUE(mutation.LoadProject(MakeProject("mutation", assembly::mtMutSame1).string()));
  mutation.Grid->FocusCell(5, 0, false);
  mutation.DecideMenusVisibility(mutation.Grid->GetActiveCub());
  for (QAction* action : {mutation.actSaveContig, mutation.actSaveContigAs, mutation.actCopyContig,
                          mutation.actViewContig, mutation.actViewContigRC})
    EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  EXPECT_TRUE(mutation.actMarkMismatch->isEnabled());

  // Chromatogram editor on a real SCF read.
  TFrmGrid single;
  // The opposite case: one read with a trace and no assembly. Reversing and the chromatogram
  // actions go on, while removing samples, the contig actions and the column and mismatch actions
  // go off.
  ShowSingleChroma(single);
  single.DecideMenusVisibility(single.Grid->GetActiveCub());
  for (const Expect& e : {Expect{single.actSmplRem, false},
                          {single.actReverseSmpl, true},
                          {single.actSmplSave, true},
                          {single.actExpMultiFasta, false},
                          {single.actSaveContig, false},
                          {single.actMarkMismatch, false},
                          {single.actInsertColumn, false},
                          {single.actCopyChroma, true},
                          {single.actCopyChromaAll, true},
                          {single.actDebugToBMP, true},
                          {single.actHilightMism, false}})
    EXPECT_EQ(e.action->isEnabled(), e.enabled) << e.action->text().toStdString();
  EXPECT_TRUE(single.actDebugToBMP->isVisible());
  // Project and contig entries are hidden here, not just greyed out as the contig actions are in
  // the mutation task.
  EXPECT_FALSE(single.mnuProject->menuAction()->isVisible());
  EXPECT_FALSE(single.actSaveProj->isVisible());
  EXPECT_FALSE(single.mnuContig->menuAction()->isVisible());
  EXPECT_TRUE(single.mnuCopyChromaAll->isEnabled()); // the menu entry follows its action

  // Rainbow colours switch off the quality and mismatch highlights.
  contig.actRainbowBkg->setChecked(true);
  // Checking the action must reach the grid as well as the two highlight actions.
  EXPECT_TRUE(contig.Grid->RainbowBkg());
  EXPECT_FALSE(contig.actHighlightLowQv->isEnabled());
  EXPECT_FALSE(contig.actHilightMism->isEnabled());
  contig.actRainbowBkg->setChecked(false);
  EXPECT_TRUE(contig.actHilightMism->isEnabled());
  // Mismatch highlighting is off in the chromatogram editor anyway, so clearing the rainbow
  // colours must not switch it on there.
  single.actRainbowBkg->setChecked(false);
  EXPECT_FALSE(single.actHilightMism->isEnabled());
}

TEST_F(FrmGridActionsTest, EditingActionsChangeTheReadsAndMarkTheWindowModified) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("edit").string()));
  // This pointer is kept over the edits below, which change the read in place.
  auto* read = form.AsmJob->getCub(0);
  const int bases = read->NoOfBases();

  // Inserting at column 20 puts the gap in column 20 and moves the cursor on to 21.
  form.Grid->FocusCell(20, 0, false);
  form.actInsertBase->trigger(); // a gap in the read at the cursor
  EXPECT_EQ(read->NoOfBases(), bases + 1);
  EXPECT_EQ(form.Grid->getBase(20, 0), u'-');
  EXPECT_EQ(form.Grid->CursorPos(), 21);
  EXPECT_TRUE(form.Modified());

  // The insert left the cursor on 21; without going back to 20 the delete would not hit the gap.
  form.Grid->FocusCell(20, 0, false);
  form.actDeleteBase->trigger(); // the gap goes again
  EXPECT_EQ(read->NoOfBases(), bases);
  // Comparing the bases, not only their number, shows that the gap was removed and not a
  // neighbouring base.
  EXPECT_EQ(read->Bases(), kBases);

  form.Grid->FocusCell(30, 0, false);
  // Clearing overwrites the base with a gap and does not shorten the read, so read 0 differs from
  // kBases from here on.
  form.ActDelClear->trigger();
  EXPECT_EQ(form.Grid->getBase(30, 0), u'-');

  const int columns = form.Grid->ColCount();
  form.Grid->FocusCell(40, 1, false);
  form.actInsertColumn->trigger();
  EXPECT_EQ(form.Grid->ColCount(), columns + 1);
  // The cursor was in row 1, yet row 2 has the gap too: a column insert reaches the other reads.
  EXPECT_EQ(form.Grid->getBase(40, 2), u'-');
  form.Grid->FocusCell(40, 1, false);
  form.actDeleteCol->trigger(); // the column goes from every read
  EXPECT_EQ(form.Grid->ColCount(), columns);
  // Read 1 is compared because read 0 still has its cleared base at column 30.
  EXPECT_EQ(form.AsmJob->getCub(1)->Bases(), kBases);

  // Select takes the row first and then the first and last column, while getBook takes the column
  // first: row 1, columns 5 to 7, checked at column 6.
  form.Grid->Select(1, 5, 7);
  form.actBookmarkSet->trigger();
  EXPECT_TRUE(form.Grid->getBook(6, 1));
  form.Grid->Select(1, 5, 7);
  form.actBookmarkClr->trigger();
  EXPECT_FALSE(form.Grid->getBook(6, 1));

  // The first three bases of read 2 become untrusted, then trusted again.
  form.Grid->Select(1, 1, 3);
  // Triggering a disabled QAction does nothing, so the action is enabled by hand here.
  form.actTrustOff->setEnabled(true);
  form.actTrustOff->trigger();
  // True means not trusted. Column 2 is the middle of the selected columns 1 to 3.
  EXPECT_TRUE(form.Grid->getBaseGr(2, 1));
  EXPECT_EQ(main.status.back(), "Base(s) marked as not trusted");
  form.Grid->Select(1, 1, 3);
  form.actTrustOn->setEnabled(true);
  form.actTrustOn->trigger();
  EXPECT_FALSE(form.Grid->getBaseGr(2, 1));
  EXPECT_EQ(main.status.back(), "Base(s) marked as trusted");

  form.Grid->FocusCell(51, 2, false);
  // Cropping to the right takes the cursor column with it: from column 51 of 60, ten bases go and
  // 50 stay.
  form.actCropRight->trigger();
  EXPECT_EQ(form.AsmJob->getCub(2)->NoOfBases(), 50);
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FrmGridActionsTest, CopiesPutBasesOnTheClipboard) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("copies").string()));
  QClipboard* clipboard = QApplication::clipboard();
  form.Grid->FocusCell(22, 0, false);
  form.actInsertBase->trigger(); // a gap inside the selection below
  form.Grid->Select(0, 20, 25);
  form.actCopySelection->trigger();
  // Columns 20 and 21 are string positions 19 and 20, column 22 is the gap, and columns 23 to 25
  // are positions 21 to 23.
  const std::string withGap = kBases.substr(19, 2) + "-" + kBases.substr(21, 3);
  EXPECT_EQ(clipboard->text().toStdString(), withGap);
  form.actCopyNoGaps->trigger();
  // Without the gap the same five bases are one unbroken piece from position 19.
  EXPECT_EQ(clipboard->text().toStdString(), kBases.substr(19, 5));

  // Row 1 has no gap in it, so its whole sequence equals kBases.
  form.Grid->FocusCell(5, 1, false);
  form.actCopySeq->trigger();
  EXPECT_EQ(clipboard->text().toStdString(), kBases);
  form.actCopyContig->trigger();
  const std::string contig = form.AsmJob->Contig()->ContigBases();
  EXPECT_EQ(clipboard->text().toStdString(), contig);
  // The clipboard already holds the contig from the copy above; without clearing it, the last
  // check would pass even if nothing were copied.
  clipboard->clear();
  form.Grid->FocusCell(5, form.Grid->RowCount() - 1, false);
  form.actCopySeq->trigger(); // on the contig line: the contig
  EXPECT_EQ(clipboard->text().toStdString(), contig);
}

TEST_F(FrmGridActionsTest, ExportsWriteTheChosenFilesButNeverAnInput) {
  dnawelto_testing::ScopedAppData app; // the reverse-complement tool keeps its settings
  TFrmGrid form;
  const fs::path project = MakeProject("export");
  ASSERT_TRUE(form.LoadProject(project.string()));
  const fs::path input = TestHome() / "export-r1.fasta";
  // Read before any export, as the reference for the refused overwrite below.
  const std::string inputBytes = ReadFileBytes(input);
  const fs::path multi = TestHome() / "all.fasta";
  const fs::path alignment = TestHome() / "alignment.TXT";
  const fs::path copy = TestHome() / "copy.WeltoProj";
  // The answers are used up in the order of the triggers below: multi-FASTA, refused alignment,
  // alignment again, project copy. Moving a trigger means moving its answer.
  AnswerSaves(form, {{multi, 0}, {input, 0}, {alignment, 0}, {copy, 0}});

  form.actExpMultiFasta->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Title, "Export all samples");
  EXPECT_EQ(asked[0].FileName, (TestHome() / "Samples of export").string());
  const std::string fasta = ReadFileBytes(multi);
  const size_t first = fasta.find(kBases); // reads 1 and 2 (read 3 differs)
  ASSERT_NE(first, std::string::npos);
  // Searching from first + 1 has to find a second copy, so both identical reads were written.
  EXPECT_NE(fasta.find(kBases, first + 1), std::string::npos);

  form.actExpAlignment->trigger(); // answered with an input file: refused
  EXPECT_EQ(ReadFileBytes(input), inputBytes);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("is an input of this project"), std::string::npos);
  // The refusal consumed the second answer, so this try gets the third one, a name that is not an
  // input.
  form.actExpAlignment->trigger();
  EXPECT_NE(ReadFileBytes(alignment).find("Project name: "), std::string::npos);

  form.actSavePrjAs->trigger();
  TFrmGrid reopened;
  ASSERT_TRUE(reopened.LoadProject(copy.string()));
  EXPECT_EQ(reopened.AsmJob->InputLines(), 3);
  // Saving under another name writes a copy; the window stays on the project it had open.
  EXPECT_EQ(form.AsmJob->ProjName, project.string());

  std::string chosen;
  form.AskFolder = [&](std::string& folder, const std::string& title) {
    // On entry the string holds the folder the window proposes; the answer goes back through the
    // same reference.
    chosen = folder;
    EXPECT_EQ(title, "Export input samples to...");
    folder = (TestHome() / "out").string();
    return true;
  };
  form.actExportBack->trigger();
  EXPECT_EQ(chosen, TestHome().string() + "/");
  // The test never creates "out" or "Exported", so the export has to make both. The files keep
  // their own names.
  EXPECT_TRUE(fs::exists(TestHome() / "out" / "Exported" / "export-r3.fasta"));

  form.actSaveContig->trigger();
  EXPECT_TRUE(fs::exists(form.AsmJob->ContigFullName()));
  EXPECT_EQ(main.status.back(), "Contig saved");
  // The sample explorer has to be refreshed, since a new file appeared on disk.
  EXPECT_GT(main.refreshes, 0);
  form.actViewContig->trigger();
  EXPECT_EQ(main.opened, QStringList{QString::fromStdString(form.AsmJob->ContigFullName())});
  form.actViewContigRC->trigger();
  // The reverse-complement tool opens with the contig's bases, already reverse-complemented.
  ASSERT_EQ(main.children.size(), 1u);
  // The recorder only holds a plain pointer, so the test takes ownership and the tool window is
  // deleted at the end.
  std::unique_ptr<TFrmRC> tool(qobject_cast<TFrmRC*>(main.children[0]));
  ASSERT_TRUE(tool);
  const std::string bases = form.AsmJob->Contig()->ContigBases();
  EXPECT_EQ(tool->mmoInput->toPlainText().toStdString(), bases);
  EXPECT_EQ(tool->mmoOutput->toPlainText().toStdString(), sequence::ReverseComplement(bases));
  // Still the one box from the refused export: the later actions raised no message.
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST_F(FrmGridActionsTest, ContigActionsWarnInAMutationModeWithoutContig) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("diff", assembly::mtMutDiff4).string()));
  // Called directly, so the warning does not depend on whether an action is enabled in this mode.
  form.SaveContigClick();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "No contig is created in this mutation mode.");
  // Besides warning, the window switches to the mutation log page.
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabLogMut);
  EXPECT_FALSE(fs::exists(form.AsmJob->ContigFullName()));
}

TEST_F(FrmGridActionsTest, SavingTheCurrentSampleNeverReplacesItsFile) {
  TFrmGrid form;
  const fs::path scf = ShowSingleChroma(form);
  const std::string original = ReadFileBytes(scf);
  auto* sample = form.Grid->GetActiveCub();
  ASSERT_NE(sample, nullptr);
  const int bases = sample->NoOfBases();
  // With no low-quality ends the cleaned file and the whole file would be the same size, and the
  // size comparison below would mean nothing.
  ASSERT_GT(bases - sample->NoOfGoodBases(), 0); // the read has low-quality ends

  // Writing back would replace the read's own file: a new name is asked for instead.
  const fs::path cleaned = TestHome() / "cleaned";
  AnswerSaves(form, {{cleaned, 0}});
  form.actSmplSave->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Title, "Save selected sample as...");
  // The proposed name is the read's path without its extension; the chosen filter supplies a new
  // one.
  EXPECT_EQ(asked[0].FileName, (TestHome() / "single").string());
  EXPECT_EQ(asked[0].Filter, "FASTA files|*.fasta|SEQ files|*.seq|SCF chromatograms|*.SCF");
  EXPECT_EQ(ReadFileBytes(scf), original);
  // The answer "cleaned" had no extension, so filter 0 added ".FASTA".
  const std::string cleanedText = ReadFileBytes(TestHome() / "cleaned.FASTA");
  ASSERT_FALSE(cleanedText.empty());
  EXPECT_EQ(main.status.back().toStdString(),
            "Sample saved as " + (TestHome() / "cleaned.FASTA").string());

  // Without the clean setting the whole read is written; the SCF filter gives an SCF file.
  form.mnuCleanLowQEnds->setChecked(false);
  // One name with two filters gives two files: index 0 writes whole.FASTA and index 2 writes
  // whole.SCF.
  AnswerSaves(form, {{TestHome() / "whole", 0}, {TestHome() / "whole", 2}});
  form.actSmplSaveAs->trigger();
  const std::string wholeText = ReadFileBytes(TestHome() / "whole.FASTA");
  // The same read without trimming has to give a longer file than the cleaned one.
  EXPECT_GT(wholeText.size(), cleanedText.size());
  form.actSmplSaveAs->trigger();
  EXPECT_TRUE(fs::exists(TestHome() / "whole.SCF"));
  EXPECT_NE(main.status.back().toStdString().find("' was saved as "), std::string::npos);

  // The read's own name chosen in the dialog becomes a new file beside it.
  AnswerSaves(form, {{scf, 2}});
  form.actSmplSaveAs->trigger();
  EXPECT_EQ(ReadFileBytes(scf), original);
  // This name differs from the source only in the case of its extension, so the check relies on a
  // file system that tells the two apart.
  EXPECT_TRUE(fs::exists(TestHome() / "single.SCF"));
  EXPECT_TRUE(ui.Boxes().empty());

  // A cancelled dialog reports nothing as saved.
  AnswerSaves(form, {});
  form.actSmplSave->trigger();
  EXPECT_NE(main.status.back(), "Sample saved");
  EXPECT_EQ(ReadFileBytes(scf), original);
}

TEST_F(FrmGridActionsTest, SavingTheCurrentSampleBackWritesOnlyANewFile) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("back").string()));
  form.Grid->FocusCell(5, 0, false);
  auto* sample = form.Grid->GetActiveCub();
  // The ".fa" ending matters: saving uses ".FASTA", so the target is a different name from the
  // source.
  const fs::path source = testing_support::WriteTestFile("back.fa", ">back\n" + kBases + "\n");
  sample->SetFileName(source.string());
  // The case needs a read that counts as FASTA; with a trace read the save would ask for a name,
  // as in the test before.
  ASSERT_EQ(sample->ParentType(), sequence::bfFAS);
  // No answers: a dialog would be cancelled and would show up in asked.
  AnswerSaves(form, {});

  form.actSmplSave->trigger(); // "back.FASTA" does not exist yet: written beside the source
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(ReadFileBytes(TestHome() / "back.FASTA").find(kBases), std::string::npos);
  EXPECT_EQ(main.status.back(), "Sample saved");

  // "keep" is a marker that a write of any kind would destroy, so finding it afterwards proves the
  // file was left alone.
  testing_support::WriteTestFile("back.FASTA", "keep");
  form.actSmplSave->trigger(); // now it exists: the name is asked for, nothing is replaced
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadFileBytes(TestHome() / "back.FASTA"), "keep");
}

TEST_F(FrmGridActionsTest, SampleActionsShowLocateViewAloneAndAdd) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("sample").string()));
  form.Grid->FocusCell(5, 1, false);
  auto* sample = form.Grid->GetActiveCub();
  std::vector<std::vector<std::string>> launched;
  // Replaces the program launcher with one that only records the command line and reports success,
  // so no file manager is started.
  foundation::SetProgramLauncher([&](const std::vector<std::string>& argv, const fs::path&, int&) {
    launched.push_back(argv);
    return true;
  });

  form.actProperty->trigger();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Sample properties");
  EXPECT_NE(ui.Boxes()[0].text.find("\r\n\r\nPress 'Control+C' now to copy data to clipboard."),
            std::string::npos);

  form.actLocateSample->trigger(); // the folder of the read's file in the file manager
  ASSERT_EQ(launched.size(), 1u);
  // The last argument is the folder, with a slash at its end, not the file itself.
  EXPECT_EQ(launched[0].back(), TestHome().string() + "/");

  form.actViewAlone->trigger();
  EXPECT_EQ(main.opened, QStringList{QString::fromStdString(sample->FileName())});
  // A record of a larger file cannot be opened alone by file name, so the window explains this in
  // a box and opened stays at one entry.
  sample->IsPart = true; // one record of a multi-record file
  form.actViewAlone->trigger();
  EXPECT_EQ(main.opened.size(), 1);
  EXPECT_EQ(ui.Boxes().back().caption, "Multi sequence file");
  // The launcher captures a local vector by reference, so it is removed before the test ends.
  foundation::SetProgramLauncher(nullptr);

  // A local for the load dialog; it hides the fixture's asked, which collects save requests.
  TFrmGrid::TFileRequest asked;
  form.AskLoadFile = [&](TFrmGrid::TFileRequest& r) {
    asked = r;
    // No such file is created, so the project must still have its three reads afterwards.
    r.FileName = (TestHome() / "missing.scf").string();
    return true;
  };
  form.actSmplAdd->trigger(); // the chosen file goes to AddSample, which finds it missing
  EXPECT_EQ(asked.Title, "Add a sample to this project...");
  EXPECT_EQ(asked.FileName, (TestHome() / "New sample.scf").string());
  EXPECT_EQ(form.AsmJob->InputLines(), 3);
}

TEST_F(FrmGridActionsTest, SavingTheContigLineSavesTheContig) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("contigline").string()));
  form.Grid->FocusCell(5, form.Grid->RowCount() - 1, false);
  // On the last row there is no read to save, so the same command saves the contig and reports it
  // as such.
  form.SaveCurrentSample();
  EXPECT_TRUE(fs::exists(form.AsmJob->ContigFullName()));
  EXPECT_EQ(main.status.back(), "Contig saved");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FrmGridActionsTest, ChromatogramActionsOfTheChromatogramEditor) {
  TFrmGrid form;
  const fs::path scf = ShowSingleChroma(form);
  auto* sample = form.Grid->GetActiveCub();
  // A copy of the text, taken before the reversal changes the read.
  const std::string bases = sample->Bases();

  form.actCopyChromaAll->trigger();
  // The image covers the whole trace, one pixel of width for each sample point.
  EXPECT_EQ(QApplication::clipboard()->image().width(), sample->NoOfSamples());

  form.actSaveChromas->trigger();
  EXPECT_TRUE(fs::exists(TestHome() / "single.bmp"));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "All chromatograms saved as BMP in " + TestHome().string() + "/");

  form.actDebugToBMP->trigger();
  // The text output is named after the read with ".Debug.TXT", while the status line names the
  // bitmap.
  EXPECT_TRUE(fs::exists(TestHome() / "single.Debug.TXT"));
  EXPECT_EQ(main.status.back().toStdString(),
            "Chromatogram debugged as: " + (TestHome() / "single.bmp").string());

  // The reverse action must be enabled for the trigger to work, and this call enables it for a
  // read with a trace.
  form.DecideMenusVisibility(sample);
  form.actReverseSmpl->trigger();
  // The read is fetched from the grid again, so the check covers what the window now shows.
  EXPECT_EQ(form.Grid->GetActiveCub()->Bases(), sequence::ReverseComplement(bases));
  EXPECT_TRUE(form.Modified());
}

TEST_F(FrmGridActionsTest, SearchAndJumpTellTheOutcomeBySoundAndLabel) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("sounds").string()));
  // One row per search: the text, whether the reverse complement is searched too, the sounds
  // expected in order and the final label. Sound 0 goes with a hit or a jump; 6 goes with a
  // failure, twice for a sequence not found and once for an empty text.
  struct Case {
    std::string text;
    bool searchRC;
    std::vector<int> sounds;
    const char* label;
  };
  const std::string absent = "GGGGGGGGGGGGGGGGGGGG";
  // The second text is a reversed piece of the read, so only the reverse-complement search can
  // find it. "25" is taken as a position to jump to, not as bases. It follows the invalid search,
  // so it also shows that the label is reset.
  for (const Case& c :
       {Case{kBases.substr(20, 8), true, {0}, "SEARCH"},
        Case{sequence::ReverseComplement(kBases.substr(30, 9)), true, {0}, "SEARCH"},
        Case{absent, true, {6, 6}, "Sequence not found"},
        Case{absent, false, {6, 6}, "Sequence not found"},
        Case{"", true, {6}, "SEARCH: [invalid search]"}, Case{"25", true, {0}, "SEARCH"}}) {
    // Each search starts from column 1, so a hit of the case before cannot influence the next one.
    form.Grid->FocusCell(1, 0, false);
    form.chkSearchRC->setChecked(c.searchRC);
    // Leaves only the sounds of this one search to compare.
    main.sounds.clear();
    form.SearchJump(c.text);
    EXPECT_EQ(main.sounds, c.sounds) << c.text;
    EXPECT_EQ(form.lblSearch->text().toStdString(), c.label) << c.text;
  }
}

} // namespace
} // namespace dnawelto
