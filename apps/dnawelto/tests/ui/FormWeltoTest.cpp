/*
 * Tests the main window together with its child windows, menus and tools, the start of other
 * programs, file drops, sounds, and what is kept from one run to the next. A recording user
 * interface stands in for message boxes, sounds and beeps, so a test reads back what the user
 * would have met; ui.Clear() drops what earlier steps recorded. A main window finishes its start
 * in a late initialisation, which creates the task chooser and the Project Manager. A test calls
 * it directly or pumps events until it has run, and must do so before it uses either window.
 */
#include "apps/dnawelto/ui/FormWelto.h"

#include "EventPump.h"
#include "WeltoWindows.h"
#include "apps/dnawelto/ui/FileDrop.h"
#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/FrmAbout.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/MdiMenuOwner.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/TaskIDs.h"
#include "apps/dnawelto/ui/WeltoCommands.h"
#include "apps/dnawelto/ui/WeltoMain.h"
#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "platform/ProcessSpawn.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::Grids;
using dnawelto_testing::PumpUntil;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

fs::path SangerRead(const char* name) { return TestDataDir() / "sanger-pairs" / name; }

// Takes just the visible entries, in bar order, so that tests can compare positions as well as
// presence.
QStringList MenuBarTitles(QMainWindow& window) {
  QStringList titles;
  for (QAction* action : window.menuBar()->actions())
    if (action->isVisible()) titles << action->text();
  return titles;
}

// Every window test runs with the program's application object (its INI file, its name).
class FormWeltoTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test builds another TAppData in the same process, so the mark left by the previous one
    // is cleared first.
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(kWeltoAppName, kWeltoWindowClass);
  }
  // Declared before app and so destroyed after it: messages are still recorded while the
  // application object goes away.
  platform::ScopedRecordingUI ui;
  std::unique_ptr<foundation::TAppData> app;
};

TEST_F(FormWeltoTest, StartWithoutSystemFolderEndsWithBothMessages) {
  const fs::path missing = TestHome() / "bin" / "system";
  // The path is passed with its closing slash, and the message repeats it in that form.
  EXPECT_FALSE(CheckInstallation(missing.string() + "/"));
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text, "Folder does not exist:\r\n" + missing.string() + "/");
  EXPECT_EQ(ui.Boxes()[1].text, "The Program was not properly installed!");
  ui.Clear();
  // The same call on the same path now succeeds without a box, so the folder alone made the
  // difference.
  fs::create_directories(missing);
  EXPECT_TRUE(CheckInstallation(missing.string() + "/"));
  EXPECT_TRUE(ui.Boxes().empty());
}

// This process is the first instance; the real program started with a file hands it over and
// ends with 0, and the file opens here in an assembly window.
TEST_F(FormWeltoTest, SecondInstanceHandsItsFileToTheFirstAndExits) {
  ASSERT_FALSE(app->InstanceRunning());
  foundation::TSingleInstanceListener listener(*app);
  std::string error;
  // Listening has to begin before the second process is spawned, or that process would find no
  // first instance to hand its file to.
  ASSERT_TRUE(listener.Listen(error)) << error;
  TFrmWelto main;
  QObject::connect(&listener, &foundation::TSingleInstanceListener::FileReceived, &main,
                   &TFrmWelto::FileHandedOver);

  const fs::path read = SangerRead("Dmel_BBDCN941-10_1_F.ab1");
  pid_t pid = -1;
  ASSERT_TRUE(platform::SpawnProcess({QUARN_BIN_DIR "/DnaWelto", read.string()}, {}, pid, error))
      << error;
  int exitCode = -1;
  // The callback keeps this process's event loop running during the wait. The listener lives in
  // this process, so a plain blocking wait would leave the handed-over file unserved. Returning
  // false lets the wait go on, up to 20 seconds.
  const auto waited = platform::WaitForProcess(pid, exitCode, 20000, [] {
    QApplication::processEvents();
    return false;
  });
  ASSERT_EQ(waited, platform::WaitResult::Exited);
  EXPECT_EQ(exitCode, 0);
  // The other process may end before the file has been opened here, so the window is awaited
  // separately.
  ASSERT_TRUE(PumpUntil([&] { return !Grids(main).empty(); }));
  TFrmGrid* grid = Grids(main).front();
  EXPECT_EQ(grid->AsmJob->ViewerType, assembly::viSingleChroma);
  EXPECT_EQ(grid->AsmJob->Count(), 1);

  // A start without a file only brings the first instance to the front.
  ASSERT_TRUE(platform::SpawnProcess({QUARN_BIN_DIR "/DnaWelto"}, {}, pid, error)) << error;
  ASSERT_EQ(platform::WaitForProcess(pid, exitCode, 20000,
                                     [] {
                                       QApplication::processEvents();
                                       return false;
                                     }),
            platform::WaitResult::Exited);
  EXPECT_EQ(exitCode, 0);
  // Nothing is expected to happen, so there is no condition to wait for; ten rounds of events give
  // an unwanted window the chance to appear before the count is checked.
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents();
  EXPECT_EQ(Grids(main).size(), 1u);
}

// A child window whose "&Edit" menu joins the main menu bar while it is active.
class TStubChild : public QWidget, public TMdiMenuOwner {
public:
  // The menu is a child of this widget and is deleted with it, so the main window must have let go
  // of it by then.
  TStubChild() : FMenu(new QMenu("&Edit", this)) { FMenu->addAction("Undo"); }
  QList<QMenu*> MergedMenus() const override { return {FMenu}; }

private:
  QMenu* FMenu;
};

TEST_F(FormWeltoTest, ActiveChildsMenusJoinTheMenuBarBeforeWindow) {
  TFrmWelto main;
  main.show();
  auto* owner = new TStubChild;
  QMdiSubWindow* ownerWindow = main.AddMdiChild(owner);
  QStringList titles = MenuBarTitles(main);
  ASSERT_TRUE(titles.contains("&Edit"));
  // The position matters, not just the presence: the merged menu stands directly before "&Window".
  EXPECT_EQ(titles.indexOf("&Edit") + 1, titles.indexOf("&Window"));

  // A plain QWidget is no TMdiMenuOwner, so while it is active the bar holds the main window's own
  // menus alone.
  QMdiSubWindow* plainWindow = main.AddMdiChild(new QWidget);
  main.MdiArea->setActiveSubWindow(plainWindow);
  EXPECT_FALSE(MenuBarTitles(main).contains("&Edit"));
  main.MdiArea->setActiveSubWindow(ownerWindow);
  // A count of 1 shows that coming back to the child does not add its menu a second time.
  EXPECT_EQ(MenuBarTitles(main).count("&Edit"), 1);

  // QPointer becomes null when the window is destroyed, which gives the wait below a condition
  // that is valid to test after the deletion.
  QPointer<QMdiSubWindow> closing = ownerWindow;
  // With this attribute close() deletes the window, but through a deferred delete; PumpUntil
  // delivers those, so the check has to wait for it.
  ownerWindow->setAttribute(Qt::WA_DeleteOnClose);
  ownerWindow->close();
  ASSERT_TRUE(PumpUntil([&] { return closing.isNull(); }));
  EXPECT_FALSE(MenuBarTitles(main).contains("&Edit"));
  // The list of merged menus must be empty too, or it would keep pointers to menus that died with
  // their child.
  EXPECT_TRUE(main.MergedMenus().isEmpty());
}

TEST_F(FormWeltoTest, TaskIdsWithoutAJobHaveNoStartAction) {
  for (int id = 0; id <= 16; ++id) {
    // Tasks 1 to 8, 11 and 12 have a job; 0, 9, 10 and 13 to 16 do not. The loop covers both
    // borders of each range.
    const bool hasJob = (id >= 1 && id <= 8) || id == 11 || id == 12;
    EXPECT_EQ(TaskHasJob(id), hasJob) << id;
  }
  TFrmWelto main;
  main.LateInitialize();
  // In a Qt action text a single ampersand marks the shortcut letter, and a doubled one shows as
  // one ampersand.
  EXPECT_EQ(main.actTask9->text(), "S&ingle sequence editing && cleaning");
  EXPECT_EQ(main.actTask10->text(), "Mutation detection in single chromatogram");
  // The viewer tasks set the Project Manager up without a job to start (F9 does nothing).
  TFrmManager& manager = *main.ProjMan();
  // Task 1 stands between the two viewer tasks, so the start button has to switch off, on and off
  // again; a state left over from the previous row would fail.
  const struct {
    QAction* Entry;
    int Task;
    bool Start;
  } rows[] = {{main.actTask9, 9, false},
              {main.mnuTasks->actions().constFirst(), 1, true},
              {main.actTask10, 10, false}};
  for (const auto& row : rows) {
    row.Entry->trigger();
    EXPECT_EQ(manager.TaskID(), row.Task);
    EXPECT_EQ(manager.btnTaskStart->defaultAction()->isEnabled(), row.Start) << row.Task;
    // The chooser remembers the task as well, although it was started from the menu.
    EXPECT_EQ(main.Tasks()->LastTask(), row.Task);
  }
  // A locked run keeps them disabled; unlocking restores the rule of the task.
  manager.LockWindows();
  EXPECT_FALSE(main.mnuTasks->menuAction()->isEnabled());
  manager.UnlockWindows();
  EXPECT_TRUE(main.mnuTasks->menuAction()->isEnabled());
  // Task 10 was triggered last and has no job, so unlocking gives the menu back but must not
  // enable the start.
  EXPECT_FALSE(manager.actStartContig->isEnabled());
}

TEST_F(FormWeltoTest, WindowCommandsFollowTheChildrenAndCloseAllGoesFromLastToFirst) {
  TFrmWelto main;
  main.show();
  // Without a child window there is nothing to close, and the command is disabled.
  EXPECT_FALSE(main.actCloseAll->isEnabled());
  std::vector<int> closed;
  for (int i = 1; i <= 3; ++i) {
    auto* child = new QWidget;
    // Without this attribute close() would only hide the child, and the destroyed signal that
    // records the order would not come.
    child->setAttribute(Qt::WA_DeleteOnClose);
    // The number is captured by value, so each child reports its own, while the list is shared by
    // reference.
    QObject::connect(child, &QObject::destroyed, [&closed, i] { closed.push_back(i); });
    main.AddMdiChild(child);
  }
  EXPECT_TRUE(main.actCloseAll->isEnabled());
  EXPECT_TRUE(main.actCascade->isEnabled());
  main.actCloseAll->trigger();
  // The children are deleted from the event loop, not inside trigger(), hence the wait for all
  // three.
  ASSERT_TRUE(PumpUntil([&] { return closed.size() == 3; }));
  EXPECT_EQ(closed, (std::vector<int>{3, 2, 1}));
  // The task chooser and the Project Manager only hide or minimise: they stay for later.
  ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }));
  // Late initialisation has added the chooser and the Project Manager by now, so this second run
  // meets the windows that must survive it.
  main.actCloseAll->trigger();
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
  ASSERT_NE(main.Tasks(), nullptr);
  ASSERT_NE(main.ProjMan(), nullptr);
  // The three test children are gone, which leaves exactly the chooser and the Project Manager.
  EXPECT_EQ(main.MdiChildren().size(), 2);
}

TEST_F(FormWeltoTest, FindChildWindowByClassSearchesFromTheLastChildIgnoringCase) {
  TFrmWelto main;
  main.show();
  // No match gives a null pointer, so callers have to check the result.
  EXPECT_EQ(main.FindChildWindowByClass("TFrmGrid"), nullptr);
  auto* first = new TFrmGrid;
  auto* second = new TFrmGrid;
  main.AddMdiChild(first);
  main.AddMdiChild(new QWidget);
  main.AddMdiChild(second);
  // Two grids match; the one added last is returned, and the lower-case name finds it too.
  EXPECT_EQ(main.FindChildWindowByClass("tfrmgrid"), second);
  // The name is compared with the class of the child itself, not with its base classes: the grids
  // are QWidgets as well, and one of them is the last child, yet the plain widget in the middle is
  // found.
  EXPECT_EQ(main.FindChildWindowByClass("QWidget"), main.MdiChildren()[1]);
}

TEST_F(FormWeltoTest, AboutBoxIsReusedAndShowsTheVersion) {
  TFrmWelto main;
  main.show();
  QWidget* about = ShowAboutBox();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "About");
  auto* version = about->findChild<QLabel*>("lblVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->text().startsWith("Version 5."));
  // A second call returns the same box, and the child count stays at 1.
  EXPECT_EQ(ShowAboutBox(), about);
  EXPECT_EQ(main.MdiChildren().size(), 1);
}

TEST_F(FormWeltoTest, CreditsShipInTheSystemFolderAndAMissingFileIsCalledMissing) {
  // The program's system folder is built beside it from the shipped one.
  for (const fs::path& folder :
       {fs::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system", fs::path(QUARN_BIN_DIR) / "system"}) {
    // Both the shipped folder and the one beside the built program are read, so a file left out of
    // the copying is noticed as well.
    const std::string credits = ReadFileBytes(folder / "Credits.txt");
    EXPECT_NE(credits.find("Credits"), std::string::npos) << folder;
  }
  // The tests' own program folder has no system folder.
  ASSERT_FALSE(fs::exists(TfrmAbout::CreditsFile()));
  std::vector<std::string> started;
  // Records the command line and reports success without starting a process, so an unwanted launch
  // would show up in the list.
  foundation::SetProgramLauncher([&](const std::vector<std::string>& argv, const fs::path&, int&) {
    started = argv;
    return true;
  });
  TfrmAbout::btnCreditsClick();
  // The launcher is set for the whole process. It is put back before the next ASSERT, which could
  // leave the test early and hand the recorder on to later tests.
  foundation::SetProgramLauncher(nullptr);
  // The missing file is noticed before a launch is tried; the user gets just the message with its
  // path.
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File does not exist!\r\n" + TfrmAbout::CreditsFile());
}

// ---- Other programs ----

// A stub program that writes its arguments to a file beside itself.
fs::path WriteStubProgram(const fs::path& folder, const std::string& name) {
  // The script writes its own path and its arguments to a file named after itself: bin/Varnex
  // writes bin/Varnex.argv. Both the path used for the start and the arguments can be read from
  // there.
  fs::create_directories(folder);
  const fs::path program = folder / name;
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before it gets the right to run.
  std::ofstream(program) << "#!/bin/sh\necho \"$0\" \"$@\" > \"$0.argv\"\n";
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

TEST_F(FormWeltoTest, OtherProgramsStartByAbsolutePathFromTheOneProgramFolder) {
  const fs::path folder = TestHome() / "bin";
  EXPECT_EQ(SiblingSuiteFolder(folder), folder);
  // The ending ".exe" is dropped: "Varnex.exe" becomes "Varnex" in the given folder.
  EXPECT_EQ(SuiteProgramPath("Varnex.exe", folder), folder / "Varnex");
  for (const char* name : {"Varnex", "Quillon"}) {
    const fs::path program = WriteStubProgram(folder, name);
    ASSERT_TRUE(StartSuiteProgram(std::string(name) + ".exe", SiblingSuiteFolder(folder)));
    const fs::path argv = program.string() + ".argv";
    // The program runs on its own after the start, so the test polls for its output, up to 200
    // times 10 ms, or about two seconds.
    for (int i = 0; i < 200 && ReadFileBytes(argv).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The script was started by its full path and without arguments, so the line holds the path
    // and nothing else.
    EXPECT_EQ(ReadFileBytes(argv), program.string() + "\n") << name;
  }
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FormWeltoTest, ProgramsOutsideTheSuiteGiveCannotExecuteFile) {
  const fs::path folder = TestHome() / "bin";
  fs::create_directories(folder);
  for (const char* name : {"Ferrand.exe", "Pellamy.exe"}) {
    // Each round expects exactly one box, so those of the round before are dropped.
    ui.Clear();
    EXPECT_FALSE(StartSuiteProgram(name, folder));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    // The message names the path that was tried, already without ".exe".
    EXPECT_EQ(ui.Boxes()[0].text,
              "Cannot execute file \r\n" + SuiteProgramPath(name, folder).string());
  }
  // A file without the right to run is no program either.
  std::ofstream(folder / "Pellamy") << "text";
  ui.Clear();
  EXPECT_FALSE(StartSuiteProgram("Pellamy.exe", folder));
  EXPECT_EQ(ui.Boxes().size(), 1u);

  ui.Clear();
  // The explanation comes first, and then the start fails because the folder has no such program.
  // The first box names the tool with ".exe", the second gives the path without it.
  ShowCommandLineTool(folder);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "This tool is the command line version of DNA Sequence Assembler. Use it to perform "
            "DNA sequence assembly from your own (Windows/Linux) console scripts.\r\n\r\nTool "
            "location: " +
                folder.string() + "/DNAWeltoConsole.exe");
  EXPECT_EQ(ui.Boxes()[1].text, "Cannot execute file \r\n" + (folder / "DNAWeltoConsole").string());

  ui.Clear();
  // Two steps fail in turn: the tool is not in the folder, and then the order page cannot be
  // opened.
  EXPECT_FALSE(StartTarifex(folder));
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "'Tarifex.exe' tool was not found. Please download it from our web site.");
  // The order page has no address until one is set.
  EXPECT_NE(ui.Boxes()[1].text.find("\"Order\""), std::string::npos);
}

// ---- Open dialogs ----

TEST_F(FormWeltoTest, OpenDialogTitlesAndFilters) {
  // The pattern lists are built up as the filters use them: the plain list begins with the FASTA
  // patterns, and the chromatogram list puts SCF before the ABI ones.
  const std::string fasta = "*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta";
  const std::string plain = fasta + ";*.seq;*.txt;*.gb;*.gen;*.GbWithParts";
  const std::string abi = "*.ABI;*.Ab;*.Ab1;*.ab!";
  const std::string chroma = "*.SCF;" + abi;
  // A filter is a chain of caption and patterns, separated by bars. Each kind puts its own type
  // first and wider groups after it; okSample starts with everything that is supported.
  struct Case {
    TOpenKind kind;
    std::string title, filter;
  };
  for (const Case& c : std::vector<Case>{
           {okProject, "Open project", "DNA Welto projects|*.WeltoProj"},
           {okAbi, "Open ABI file",
            "ABI chromatograms|" + abi + "|Chromatograms (ABI, SCF)|" + chroma},
           {okScf, "Open SCF file", "SCF chromatograms|*.SCF|Chromatograms (ABI, SCF)|" + chroma},
           {okFasta, "Open FASTA file",
            "FASTA files|" + fasta + "|SEQ files|*.seq|Plain sequences (FASTA, SEQ, TXT, GBK)|" +
                plain},
           {okSeq, "Open SEQ file",
            "SEQ files|*.seq|FASTA files|" + fasta + "|Plain sequences (FASTA, SEQ, TXT, GBK)|" +
                plain},
           {okSample, "Open sample files",
            "All supported files|" + chroma + ";" + plain +
                ";*.WeltoProj|DNA Welto projects|*.WeltoProj|Chromatograms (ABI, SCF)|" + chroma +
                "|ABI chromatograms|" + abi +
                "|SCF chromatograms|*.SCF|Plain sequences (FASTA, "
                "SEQ, TXT, GBK)|" +
                plain + "|FASTA files|" + fasta +
                "|SEQ files|*.seq|GenBank files|*.gb;*.gen;*.GbWithParts"}}) {
    EXPECT_EQ(OpenCommandOf(c.kind).Title, c.title);
    // The whole string is compared, so a changed order of patterns or groups fails as well as a
    // missing one.
    EXPECT_EQ(OpenCommandOf(c.kind).Filter, c.filter);
  }
}

TEST_F(FormWeltoTest, OpenHintIsShownAfterTheFirstThreeOpensOnly) {
  TFrmWelto main;
  // An empty list of files counts as an open too. Five calls give three boxes, so the last two are
  // silent.
  for (int i = 0; i < 5; ++i)
    main.OpenChosenFiles({});
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[0].text, kOpenHintText);
  EXPECT_EQ(ui.Boxes()[0].caption, "Hint:");
}

TEST_F(FormWeltoTest, OpenHintCounterSurvivesARestart) {
  {
    // The inner scope ends the first window completely before the second one is made, as a restart
    // would.
    TFrmWelto first;
    first.LateInitialize();
    // Boxes shown by the start itself must not be counted as hints.
    ui.Clear();
    // Two of the three hints are used up here. The second window has one left, so of its two calls
    // only the first shows a box.
    first.OpenChosenFiles({});
    first.OpenChosenFiles({});
    first.close();
  }
  TFrmWelto second;
  second.LateInitialize();
  ui.Clear();
  second.OpenChosenFiles({});
  second.OpenChosenFiles({});
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

// ---- Drops ----

struct RDropLog {
  // Collects what a drop asks for, one list for each kind of request, so that the drop functions
  // can be tested without a window.
  std::vector<std::string> appended, opened, recent, folders;
  int checks = 0;
  // The actions keep a pointer to this log, so it has to stay alive and in place for as long as
  // they are used.
  RDropActions Actions() {
    RDropActions actions;
    actions.AppendToJobList = [this](const std::string& f) { appended.push_back(f); };
    actions.OpenInViewerMode = [this](const std::string& f) { opened.push_back(f); };
    actions.AddToRecent = [this](const std::string& f) { recent.push_back(f); };
    actions.MoveFolderList = [this](const std::string& f) { folders.push_back(f); };
    actions.CheckJobList = [this] { ++checks; };
    return actions;
  }
};

TEST_F(FormWeltoTest, DropOnJobListAddsFilesAndRefusesFolders) {
  const std::string folder = (TestHome() / "reads").string();
  fs::create_directories(folder);
  const std::string f1 = SangerRead("Dmel_BBDCN941-10_1_F.ab1").string();
  const std::string f2 = SangerRead("Dmel_BBDCN941-10_2_R.ab1").string();
  RDropLog log;
  // The folder comes first on purpose: refusing it must not stop the two files behind it from
  // being added.
  DropOnJobList({folder, f1, f2}, log.Actions());
  EXPECT_EQ(log.appended, (std::vector<std::string>{f1, f2}));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "You can only drop files here, not also folders.");
  EXPECT_EQ(ui.Boxes()[0].caption, "Invalid drop operation");
  // The list is checked once for the whole drop, not once per file.
  EXPECT_EQ(log.checks, 1);
  // Here both files enter the recent list, while a drop on the main window enters just the first.
  EXPECT_EQ(log.recent.size(), 2u);

  ui.Clear();
  const std::string project = WriteTestFile("p.WeltoProj", "x").string();
  const std::string other = WriteTestFile("notes.doc", "x").string();
  // Neither entry is taken into the list: the project gets a hint and the unknown type an
  // explanation, one box each, so the appended count stays at 2.
  DropOnJobList({project, other}, log.Actions());
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text, "This is a DNA Welto Assembler project. Double click to open it.");
  EXPECT_EQ(ui.Boxes()[0].caption, "Hint");
  EXPECT_EQ(ui.Boxes()[1].text,
            "Unsupported file type: \"notes.doc\".\r\nDNA Welto Assembler supports the following "
            "file formats: SCF, ABI (ABI, AB, AB1, AB!), FASTA, SEQ, TXT, CSV (metadata)\r\n\r\n"
            "Current file will be ignored.");
  EXPECT_EQ(log.appended.size(), 2u);

  // An empty drop counts as a caller's mistake and throws, instead of being passed over in
  // silence.
  EXPECT_THROW(DropOnJobList({}, log.Actions()), std::logic_error);
}

TEST_F(FormWeltoTest, DropOnMainWindowOpensFilesOrNavigatesToAFolder) {
  const std::string folder = TestHome().string();
  const std::string f1 = SangerRead("Dmel_BBDCN941-10_1_F.ab1").string();
  const std::string f2 = SangerRead("Dmel_BBDCN941-10_2_R.ab1").string();
  RDropLog files;
  DropOnMainWindow({f1, f2}, files.Actions());
  EXPECT_EQ(files.opened, (std::vector<std::string>{f1, f2}));
  // Both files are opened, but only the first is remembered as recent.
  EXPECT_EQ(files.recent, (std::vector<std::string>{f1}));
  RDropLog navigate;
  // With a folder in front the drop becomes navigation: the folder is shown, and the file behind
  // it is not opened.
  DropOnMainWindow({folder, f1}, navigate.Actions());
  EXPECT_TRUE(navigate.opened.empty());
  EXPECT_EQ(navigate.folders, (std::vector<std::string>{folder}));
}

TEST_F(FormWeltoTest, DroppedFilesArriveAsACopyAndOpenInTheMainWindow) {
  TFrmWelto main;
  main.show();
  main.LateInitialize();
  ui.Clear();
  const fs::path read = SangerRead("Dmel_BBDCN941-10_1_F.ab1");
  QMimeData data;
  // A file manager passes dropped files as URLs, so the test data takes the same form.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(read.string()))});
  QWidget* target = main.MdiArea->viewport();
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  // The drop arrives as a move, and the target must turn it into a copy: after a move the source
  // may delete its files.
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(Grids(main).size(), 1u);

  // The Project Manager's Job List takes drops through the same target: folders are refused.
  TFrmManager& manager = *main.ProjMan();
  // Clears the boxes of the first drop, so that the folder message is the first one recorded.
  ui.Clear();
  QMimeData mixed;
  mixed.setUrls({QUrl::fromLocalFile(QString::fromStdString(TestDataDir().string())),
                 QUrl::fromLocalFile(QString::fromStdString(read.string()))});
  QWidget* jobList = manager.JobList->viewport();
  QDragEnterEvent overJobList(QPoint(5, 5), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(jobList, &overJobList);
  QDropEvent onJobList(QPointF(5, 5), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(jobList, &onJobList);
  // Of the folder and the read, just the read reaches the list, with its full path.
  EXPECT_EQ(manager.JobListEntries(), (std::vector<std::string>{read.string()}));
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_EQ(ui.Boxes()[0].text, "You can only drop files here, not also folders.");

  // An edit turns light green while files are over it.
  QLineEdit edit;
  // Declared after the edit it registers, so it is destroyed first, while the edit still exists.
  TDropFileTarget drops;
  std::vector<std::string> got;
  drops.Register(&edit, true, [&](QWidget*, const std::vector<std::string>& f) { got = f; });
  QDragEnterEvent over(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &over);
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0x9D, 0xFF, 0x9D));
  QDropEvent onEdit(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &onEdit);
  // The drop takes the highlight away again as well as delivering the files.
  EXPECT_NE(edit.palette().color(QPalette::Base), QColor(0x9D, 0xFF, 0x9D));
  EXPECT_EQ(got, (std::vector<std::string>{read.string()}));
}

// ---- Sounds, start and end ----

TEST_F(FormWeltoTest, EventSoundsByKind) {
  const fs::path sounds = TestHome() / "Sounds";
  // The sound files only have to exist; the recording interface notes their paths, so the content
  // need not be playable.
  for (const char* name : {"Notify.wav", "NewMessage.wav", "Error.wav", "Done.wav", "NotFound.wav"})
    WriteTestFile(std::string("Sounds/") + name, "RIFF");
  // Seven kinds give five sounds and five beeps, so not every kind has both. The lists below are
  // in the order of the kinds.
  for (int kind = 0; kind <= 6; ++kind)
    PlayEventSoundFrom(kind, sounds);
  EXPECT_EQ(ui.Sounds(), (std::vector<fs::path>{sounds / "Notify.wav", sounds / "NewMessage.wav",
                                                sounds / "Error.wav", sounds / "Done.wav",
                                                sounds / "NotFound.wav"}));
  EXPECT_EQ(ui.Beeps(), (std::vector<platform::RecordedBeep>{
                            {800, 40}, {0, 5}, {800, 50}, {880, 90}, {600, 100}}));
  // Without the settings' "Use sounds" nothing plays.
  ui.Clear();
  TFrmWelto main;
  // This window was given no settings, so its own method stays silent for kinds tried here, unlike
  // the direct calls above.
  main.PlayEventSound(0);
  main.PlayEventSound(4);
  EXPECT_TRUE(ui.Sounds().empty());
  EXPECT_TRUE(ui.Beeps().empty());
}

TEST_F(FormWeltoTest, LateInitialisationOpensTheCommandLineFileAndCleanUpRunsOnce) {
  TFrmWelto main;
  // Set before events are processed, because the late initialisation reads it when it runs from
  // the event loop.
  main.CommandLineFile = SangerRead("Dmel_BBDCN941-10_2_R.ab1").string();
  // The window is not shown here; processing events is enough to bring the late initialisation
  // about.
  ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }));
  EXPECT_EQ(Grids(main).size(), 1u);
  EXPECT_TRUE(main.windowTitle().startsWith("DNA Welto Assembler v"));
  EXPECT_FALSE(main.Tutorial->Messages().empty());
  const auto& queue = main.Tutorial->Messages();
  // Looks for the message anywhere in the queue, since its place depends on the messages before
  // it.
  EXPECT_NE(std::find(queue.begin(), queue.end(), "Lets build our first contig:"), queue.end());

  main.close();
  // Closing has already run the clean-up, and this flag records it, so that the destruction at the
  // end of the test need not do it again.
  EXPECT_TRUE(main.AlreadyCleaned);
  // The INI object is made just to learn the file's name. The setting must be in the file right
  // after close(), while the window object still exists.
  const std::string ini = ReadFileBytes(foundation::TQuarnIniFile("x").FileName());
  EXPECT_NE(ini.find("MuteTutorial="), std::string::npos);

  // A missing file on the command line is ignored.
  TFrmWelto second;
  second.CommandLineFile = (TestHome() / "missing.ab1").string();
  ASSERT_TRUE(PumpUntil([&] { return second.LateInitialized(); }));
  EXPECT_TRUE(Grids(second).empty());
}

// A second start of the program: the chooser comes up, task 1 in the Project Manager runs a
// Sanger pair into an assembly window; the project and a plain sequence open from file names.
TEST_F(FormWeltoTest, StartShowsTheChooserAndTaskOneAssemblesASangerPair) {
  const std::string ini = foundation::TQuarnIniFile("x").FileName();
  fs::create_directories(fs::path(ini).parent_path());
  // An INI file that exists makes this count as a later start; the fixture's application object
  // was made without one. Its folder must be created first, or the file could not be written.
  std::ofstream(ini) << "[frmTasks]\n";
  foundation::testing_hooks::ForgetAppDataConstructed();
  // The old object is destroyed before the new one is built. Assigning directly would construct
  // the second while the first was still alive.
  app.reset();
  app = std::make_unique<foundation::TAppData>(kWeltoAppName, kWeltoWindowClass);
  ASSERT_FALSE(app->RunningFirstTime());

  TFrmWelto main;
  main.resize(1200, 860);
  main.show();
  ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }));
  TFrmTaskChooser& tasks = *main.Tasks();
  QWidget* frame = tasks.Frame();
  // The chooser sits inside a separate frame, and that frame is what has to be shown, hidden or
  // placed.
  ASSERT_NE(frame, &tasks);
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(tasks.lblPrice->text(), "Price starts at $69");

  // The pair is copied to a folder of its own: AddAllFiles() then finds exactly these two reads,
  // and the project file is written there and not among the shared test data.
  const fs::path folder = TestHome() / "pair";
  fs::create_directories(folder);
  for (const char* name : {"Dmel_PHDIP946-11_1_F.ab1", "Dmel_PHDIP946-11_2_R.ab1"})
    fs::copy_file(SangerRead(name), folder / name);
  TFrmManager& manager = *main.ProjMan();
  // The Project Manager was made by the late initialisation with its recognition sequences.
  EXPECT_TRUE(fs::is_regular_file(manager.VectorDatabaseFile()));
  EXPECT_EQ(manager.windowTitle(), "Project Manager");
  // The hint's line-break marker shows as a line break.
  EXPECT_TRUE(manager.lblPathTooLong->toolTip().startsWith(
      "Your contig name is too long.\r\nMicrosoft Windows does not allow"));
  // The task must be chosen first; it shows the Project Manager and decides whether its start
  // button is enabled.
  tasks.TaskClick(1);
  EXPECT_EQ(manager.TaskID(), 1);
  EXPECT_TRUE(manager.isVisible());
  manager.ExplorerGoTo(folder.string() + "/");
  // Browsing and output use separate settings, so both are pointed at the folder before the files
  // are added.
  manager.SetOutputFolder(folder.string() + "/");
  manager.AddAllFiles();
  ASSERT_EQ(manager.JobList->Count(), 2);
  manager.btnTaskStart->click();
  // No events are pumped after the click, so the assembly has to be finished, with its window
  // open, when click() returns.
  ASSERT_EQ(Grids(main).size(), 1u);
  EXPECT_EQ(Grids(main).front()->AsmJob->InputLinesNoRef(), 2);
  const fs::path project = folder / "pair.WeltoProj";
  ASSERT_TRUE(fs::is_regular_file(project));
  // The recent list reaches the chooser and the "File" menu.
  ASSERT_GT(tasks.boxRecentFiles->count(), 0);
  EXPECT_FALSE(main.mnuRecent->actions().isEmpty());

  main.OpenFileInViewerMode(project.string());
  // Opening the saved project adds a second assembly window and leaves the first one open.
  EXPECT_EQ(Grids(main).size(), 2u);
  const fs::path fasta = WriteTestFile("one.fasta", ">one\nACGTACGTAC\n");
  main.OpenFileInViewerMode(fasta.string());
  // A plain sequence opens in a sequence view, not in an assembly grid, so it is looked up by that
  // class name.
  EXPECT_NE(main.FindChildWindowByClass("TfrmSeqViewS"), nullptr);
}

TEST_F(FormWeltoTest, ToolAndInfoEntriesOpenTheirWindows) {
  TFrmWelto main;
  main.resize(1200, 860);
  main.show();
  main.LateInitialize();
  ASSERT_NE(main.UpdateChecker(), nullptr);
  TFrmManager& manager = *main.ProjMan();
  const struct {
    QAction* Entry;
    const char* Window;
  } tools[] = {{main.actReverseComplement, "TFrmRC"},
               {main.actGbkConverter, "TfrmGbkConv"},
               {main.actDereplicator, "TFrmDereplic"}};
  for (const auto& tool : tools) {
    // The Project Manager is brought up again for each tool; otherwise the check that the tool
    // minimises it would pass on the state left by the one before.
    manager.ShowProjManager();
    tool.Entry->trigger();
    EXPECT_NE(main.FindChildWindowByClass(tool.Window), nullptr) << tool.Window;
    EXPECT_TRUE(manager.isMinimized()) << tool.Window;
  }
  // Each of the three tools was started once and raised the usage counter by one.
  EXPECT_EQ(main.Usage.AllTools, 3);

  // The chooser's tool labels run the same commands.
  main.Tasks()->TaskClick(14);
  // The counter goes from 3 to 4, which shows that the label takes the same counted path as the
  // menu entries.
  EXPECT_EQ(main.Usage.AllTools, 4);

  // Both the chooser and its info center are put away first, so the action below has to bring back
  // the two of them.
  main.Tasks()->CloseTasks_Click();
  main.Tasks()->ShowInfoCenter(false);
  main.actInfoCenter->trigger();
  EXPECT_TRUE(main.Tasks()->Frame()->isVisible());
  EXPECT_TRUE(main.Tasks()->InfoCenterVisible());

  // The entry is found by its text, in which the doubled ampersand stands for a single visible
  // one.
  for (QAction* action : main.mnuInfo->actions())
    if (action->text() == "&Online news && updates") action->trigger();
  QWidget* news = nullptr;
  // The news window is a top-level window and not a child in the main window's area, so it is
  // searched among the application's windows.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == "News & Updates") news = window;
  ASSERT_NE(news, nullptr);
  // Closed here so that it does not stay on screen for later tests.
  news->close();
}

TEST_F(FormWeltoTest, ToolBarAndTutorialFollowTheirViewEntries) {
  TFrmWelto main;
  main.show();
  EXPECT_TRUE(main.pnlToolBar->isVisible());
  EXPECT_TRUE(main.Tutorial->isVisible());
  // The button must also untick the menu entry, or the entry and the bar would disagree.
  main.btnCloseToolBar->click();
  EXPECT_FALSE(main.actMainToolbar->isChecked());
  EXPECT_FALSE(main.pnlToolBar->isVisible());
  // Ticking "Tutorials" brings the tool bar back with the panel.
  main.actTutorials->setChecked(false);
  // trigger() flips a checkable action, so it has to be unticked beforehand for this to tick it.
  main.actTutorials->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(main.actMainToolbar->isChecked());
  EXPECT_TRUE(main.pnlToolBar->isVisible());
  EXPECT_TRUE(main.Tutorial->isVisible());
}

TEST_F(FormWeltoTest, TheIupacTableOpensFixedAndCentredWithoutMaximiseButton) {
  TFrmWelto main;
  main.resize(1000, 700);
  main.show();
  // Lets the layout settle, since the table is centred in the area as it is when the table opens.
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
  // Used only in the failure message, to tell whether the area changed size after the table was
  // placed.
  const QSize before = main.MdiArea->viewport()->size();
  TFrmIUPAC* table = TFrmIUPAC::ShowIupacTable();
  QApplication::processEvents();
  // The window flags, fixed size and position belong to the frame around the table, so the frame
  // is what gets checked.
  auto* frame = qobject_cast<QMdiSubWindow*>(table->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  // Equal minimum and maximum sizes are what keeps the user from resizing the frame.
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  EXPECT_TRUE(table->img->isVisible());
  EXPECT_GE(table->img->height(), kIupacImageHeight); // the whole table shows
  const QPoint centre = main.MdiArea->viewport()->rect().center();
  // The horizontal and vertical distances are added, so 2 pixels off in both directions still
  // passes; this leaves room for rounding.
  EXPECT_LE((frame->geometry().center() - centre).manhattanLength(), 4)
      << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x"
      << frame->height() << " in " << main.MdiArea->viewport()->width() << "x"
      << main.MdiArea->viewport()->height() << " was " << before.width() << "x" << before.height();
}

TEST_F(FormWeltoTest, ViewSkinsOpensTheSkinSelector) {
  TFrmWelto main;
  main.show();
  ASSERT_TRUE(main.mnuView->actions().contains(main.actSkins));
  EXPECT_EQ(main.actSkins->text(), "&Skins...");
  QString shown;
  // Queued before the trigger, because the modal dialog keeps trigger() from returning until it is
  // closed. The timer fires inside the dialog's own event loop, notes the title and closes it.
  // Without a dialog the title stays empty and the comparison fails.
  QTimer::singleShot(0, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = modal->windowTitle();
      modal->close();
    }
  });
  main.actSkins->trigger();
  EXPECT_EQ(shown, "Skin selector");
}

} // namespace
} // namespace dnawelto
