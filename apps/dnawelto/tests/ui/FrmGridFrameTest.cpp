// The assembly window's frame: lock states, view events, layout inside the main window, the
// settings it takes, the chromatogram editor, the log tabs and the screenshot driver.
#include "apps/dnawelto/ui/FrmGrid.h"

#include "ProjectFixture.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/MutationLogGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "assembly/AsmJobDefaults.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvCheckBox.h"
#include "platform/ConsoleRunner.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::MakeProject;
using testing_support::TestDataDir;
using testing_support::TestHome;

// What the windows hand to the main window, recorded.
struct RecordedHooks {
  // Each vector or counter fills as the window calls the matching hook, so a test can check both
  // what was sent and how often.
  std::vector<QString> tutorial;
  std::vector<int> sounds;
  int tasksShown = 0;
  // The hook reads this pointer at call time, so a test can set it after the fixture is built. It
  // has to be set before the TFrmGrid is made when the window's constructor is meant to see the
  // settings, and null stands for no settings window.
  TFrmSettings* settings = nullptr;
  // With no area a child window is simply shown on its own; with one, the child is wrapped in a
  // subwindow of that area.
  QMdiArea* area = nullptr;

  // The hooks capture this object's address, so it must stay where it is until the destructor has
  // replaced them.
  RecordedHooks() {
    TMainWindowHooks hooks;
    hooks.AddTutorialMessage = [this](const QString& text) { tutorial.push_back(text); };
    // A new message drops the earlier ones, while AddTutorialMessage appends, so the vector holds
    // the current text in order rather than the whole history.
    hooks.NewTutorialMessage = [this](const QString& text) {
      tutorial.clear();
      tutorial.push_back(text);
    };
    hooks.PlayEventSound = [this](int kind) { sounds.push_back(kind); };
    hooks.Settings = [this] { return settings; };
    hooks.ShowTasksIfAutoOpen = [this] { ++tasksShown; };
    hooks.AddMdiChild = [this](QWidget* child) {
      if (!area) return child->show();
      area->addSubWindow(child)->show();
    };
    InstallMainWindowHooks(hooks);
  }
  // Installing an empty set keeps later calls from reaching lambdas whose captured object is gone.
  ~RecordedHooks() { InstallMainWindowHooks({}); }
};

// The program object the settings window and the window positions need.
class ScopedAppData {
public:
  // The construction mark is cleared before the object is made and again after it is destroyed, so
  // several tests in one process can each have their own program object.
  ScopedAppData() {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>("DNA Welto Assembler", "Welto_v5.SingleInstance");
    foundation::AppInitializing = false;
  }
  // The object has to be gone before its mark is cleared. A plain member would be destroyed only
  // after this body had run, hence the unique_ptr and the explicit reset.
  ~ScopedAppData() {
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }

private:
  std::unique_ptr<foundation::TAppData> app;
};

// Windows are locals of the test body, so they are destroyed before these members and can still
// use the hooks and the recorded message boxes while closing. Tests that need more declare the
// program object first, then the settings, then the window, so that destruction runs the other way
// round.
class FrmGridFrameTest : public ::testing::Test {
protected:
  platform::ScopedRecordingUI ui;
  RecordedHooks hooks;
};

// Sends the event straight to the widget and returns when it has been handled, so the result can
// be checked at once. A release event carries no pressed buttons, as Qt reports the state after
// the button went up.
void Click(QWidget* target, QEvent::Type type) {
  QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST_F(FrmGridFrameTest, LockStatesShowTheirTabsMenusAndCaptions) {
  TFrmGrid form;
  auto* menu = new QMenu("&Project", &form);
  // The window shows and hides the menus in this list as its lock state changes; one entry is
  // enough to watch that.
  form.MainMenu.append(menu);
  // Running: only the log.
  EXPECT_EQ(form.VisibleTabs(), QStringList{"Log"});
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabLog);

  ASSERT_TRUE(form.LoadProject(MakeProject("locks", 0).string()));
  EXPECT_EQ(form.VisibleTabs(), (QStringList{"Assembly", "Log"}));
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabAssembly);
  EXPECT_TRUE(menu->menuAction()->isVisible());
  EXPECT_EQ(form.MergedMenus(), QList<QMenu*>{menu});
  // The window is not shown in this test, so isVisible would be false for every child. isVisibleTo
  // asks whether the panel would appear if the window did.
  EXPECT_FALSE(form.pnlMutations->isVisibleTo(&form));

  // Calling the job's callbacks by hand puts the window in the failed and aborted states without
  // running an assembly.
  form.AsmJob->OnAsmFailed(form.AsmJob.get(), "No overlap.");
  EXPECT_EQ(form.windowTitle(), "!Assembly failed  -  locks.  No overlap.");
  EXPECT_EQ(form.VisibleTabs(), QStringList{"Log"});
  EXPECT_FALSE(menu->menuAction()->isVisible());
  form.AsmJob->OnAbort(form.AsmJob.get());
  EXPECT_EQ(form.windowTitle(), "Job aborted");

  // A contig of a mutation task shows the mutation log and the SNP buttons.
  form.AsmJob->MutationType = assembly::mtMutSame2;
  // The job still holds the loaded contig after the simulated failure and abort, so ShowJob can
  // unlock the window again, now with the tab and panel that the mutation type adds.
  form.ShowJob();
  EXPECT_EQ(form.VisibleTabs(), (QStringList{"Assembly", "Log", "Mutation log"}));
  EXPECT_TRUE(form.pnlMutations->isVisibleTo(&form));
}

// Loading a project counts as the end of a run here: the same load that opens the assembly tab
// without settings stays on the log once the radio button asks for it.
TEST_F(FrmGridFrameTest, AfterARunTheSettingChoosesTheTab) {
  ScopedAppData app;
  TFrmSettings settings;
  hooks.settings = &settings;
  settings.radSwitchToLog->setChecked(true);
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("tabs", 0).string()));
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabLog);

  // "Switch to Assembly tab when Log is clicked".
  Click(form.Log->viewport(), QEvent::MouseButtonPress);
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabLog);
  // No Apply is needed for this box: the very next click on the log follows it, so the window
  // reads it when the click comes. The click before, with the box off, had to leave the log in
  // front.
  settings.chkCloseLog->setChecked(true);
  Click(form.Log->viewport(), QEvent::MouseButtonPress);
  EXPECT_EQ(form.PageControl->currentWidget(), form.tabAssembly);
}

TEST_F(FrmGridFrameTest, SettingsReachTheGridAndFollowApply) {
  ScopedAppData app;
  TFrmSettings settings;
  hooks.settings = &settings;
  // These values are set before the window exists, so the checks below show that it picks them up
  // while being built.
  settings.spnFrstCellSize->setValue(150);
  settings.spnCellSize->setValue(16);
  settings.spnDefChromaHeight->setValue(200);
  TFrmGrid form;
  EXPECT_EQ(form.Grid->FirstCellSize(), 150);
  EXPECT_EQ(form.Grid->DefaultRowHeight(), 16);
  // One cell size sets both directions, but not equally: 16 gives rows of 16 and columns of 15.
  EXPECT_EQ(form.Grid->DefaultColWidth(), 15);
  EXPECT_EQ(form.ChromatogramSup->DefViewerHeight(), 200);

  settings.spnFrstCellSize->setValue(90);
  // The window is already open, so the new width of 90 can reach it only if Apply passes the
  // settings on to existing windows.
  settings.btnApplyClick();
  EXPECT_EQ(form.Grid->FirstCellSize(), 90);
}

TEST_F(FrmGridFrameTest, ViewEventsKeepGridMapAndButtonsInStep) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("events", 0).string()));
  form.resize(400, 600); // narrower than the alignment: the grid scrolls
  form.show();
  // The layout has to be carried out before scrolling is tested, as the left column depends on the
  // real width of the grid.
  QApplication::processEvents();
  // The map counts one column fewer than the grid, because grid column 0 lies outside the
  // alignment and the bases start at column 1.
  EXPECT_EQ(form.CtgMap->GridCols(), form.Grid->ColCount() - 1);

  // Stands in for a drag on the map: column 5 must become the leftmost one in the grid.
  form.CtgMap->OnUserDrag(form.CtgMap, 5);
  EXPECT_EQ(form.Grid->LeftCol(), 5);

  // The two flags go to the two buttons separately, the first to "on" and the second to "off".
  form.Grid->OnTrustChanged(form.Grid, true, false);
  EXPECT_TRUE(form.btnTrustOn->isEnabled());
  EXPECT_FALSE(form.btnTrustOff->isEnabled());

  // Edit mode is switched on by hand so that the next line can show that moving to another cell
  // ends it.
  form.Grid->SetOptions(form.Grid->Options() | foundation::goEditing);
  form.Grid->FocusCell(3, 0, false);
  EXPECT_FALSE(form.Grid->Options() & foundation::goEditing);

  // The first grid click of the program run shows the editing hint once.
  TFrmGrid::FFirstGridClickSeen() = false;
  // Messages sent while loading would spoil the exact comparison below. The flag reset above is
  // needed because it is static and an earlier test may already have clicked a grid.
  hooks.tutorial.clear();
  Click(form.Grid->viewport(), QEvent::MouseButtonPress);
  Click(form.Grid->viewport(), QEvent::MouseButtonPress);
  EXPECT_EQ(hooks.tutorial, std::vector<QString>{"To edit a base, just double click it."});

  // A base edit marks the window modified and plays "Done".
  form.Grid->ReplaceBase(3, 0, form.Grid->getBase(3, 0) == u'A' ? u'C' : u'A');
  EXPECT_TRUE(form.Modified());
  // The whole list is compared, so the clicks, the drag and the focus change before the edit must
  // have been silent.
  EXPECT_EQ(hooks.sounds, std::vector<int>{3});
  // The project was made with no mismatches and the new base differs from the old one, so the
  // count in the caption goes from none to one.
  EXPECT_TRUE(form.windowTitle().endsWith("  [Only one mismatch] "))
      << form.windowTitle().toStdString();
}

TEST_F(FrmGridFrameTest, AnEditSavedClosedAndReopenedIsShown) {
  const fs::path file = MakeProject("reopen", 0);
  char16_t edited = 0;
  {
    TFrmGrid form;
    ASSERT_TRUE(form.LoadProject(file.string()));
    // The new base is chosen to differ from whatever is there; writing the same letter would leave
    // nothing to save.
    edited = form.Grid->getBase(7, 1) == u'G' ? u'T' : u'G';
    form.Grid->ReplaceBase(7, 1, edited);
    ASSERT_TRUE(form.Modified());
    // Saving clears the modified state, so the close that follows has no question to ask. The
    // empty box list checked further down covers this step too.
    form.actSaveProj->trigger();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(hooks.tasksShown, 1); // the task chooser, when it asks to be opened
  }
  TFrmGrid reopened;
  ASSERT_TRUE(reopened.LoadProject(file.string()));
  EXPECT_EQ(reopened.Grid->getBase(7, 1), edited);
  EXPECT_TRUE(reopened.windowTitle().endsWith("  [Only one mismatch] "));
  EXPECT_TRUE(ui.Boxes().empty());

  // "Finish" saves contig and project and closes without asking.
  reopened.AsmJob->ContigPrefix = "Contig - ";
  reopened.AsmJob->ContigExt = ".fasta";
  reopened.show();
  // A fresh edit gives the button something to save; without it, closing silently would prove
  // nothing.
  reopened.Grid->ReplaceBase(9, 1, u'N');
  reopened.btnFinish->click();
  EXPECT_FALSE(reopened.isVisible());
  EXPECT_FALSE(reopened.Modified());
  EXPECT_TRUE(fs::exists(TestHome() / "Contig - reopen.fasta"));
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FrmGridFrameTest, ViewSwitchesComeBackAsTheProjectWasSaved) {
  const fs::path file = MakeProject("switches", 0);
  {
    // The switches are written through a bare job, with no window involved, so the form below can
    // know them only from the file. The log is declared first because the job is given its address
    // and must be destroyed before it.
    foundation::TRamLog log;
    assembly::TAsmJob job(&log);
    ASSERT_TRUE(job.LoadFromFile(file.string()));
    job.getCub(0)->SetRainbowBkg(true);
    job.getCub(0)->HilightIUPACs = false;
    ASSERT_TRUE(job.SaveToFile(file.string()));
  }
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(file.string()));
  EXPECT_TRUE(form.chkRainbowBkg->isChecked());
  EXPECT_TRUE(form.Grid->RainbowBkg());
  EXPECT_FALSE(form.chkHighlightLowQv->isEnabled()); // no low-quality colours over rainbow ones
  EXPECT_FALSE(form.chkHilightMism->isEnabled());
  EXPECT_FALSE(form.HilightIUPACsOn());
  EXPECT_FALSE(form.Grid->HilightIUPACs());
  // Switching the box off by hand must undo both effects of the loaded state: the grid leaves
  // rainbow colours and the low-quality box can be used again.
  form.chkRainbowBkg->setChecked(false);
  EXPECT_TRUE(form.chkHighlightLowQv->isEnabled());
  EXPECT_FALSE(form.Grid->RainbowBkg());
}

TEST_F(FrmGridFrameTest, FloatingPanelsShowOnTheirActionsAndMoveByTheirCaption) {
  TFrmGrid form;
  ASSERT_TRUE(form.LoadProject(MakeProject("panels", 0).string()));
  form.resize(800, 600);
  // The panels are checked with isVisible, which needs the window itself to be on screen.
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.pnlOffset->isVisible());
  form.actOffset->trigger();
  EXPECT_TRUE(form.pnlOffset->isVisible());
  EXPECT_EQ(form.spnOffset->value(), 1);

  form.mmuShowSearch->trigger();
  ASSERT_TRUE(form.pnlSearch->isVisible());
  const QPoint before = form.pnlSearch->pos();
  // The local position stays at (2, 2) throughout, so the panel can follow only the global one.
  // Pressing at (100, 100) and moving to (130, 110) shifts it by (30, 10).
  auto send = [&](QEvent::Type type, QPoint global) {
    QMouseEvent event(type, QPointF(2, 2), QPointF(global), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // The events go to the caption label, yet it is the panel around it that has to move.
    QApplication::sendEvent(form.lblSearch, &event);
  };
  send(QEvent::MouseButtonPress, QPoint(100, 100));
  send(QEvent::MouseMove, QPoint(130, 110));
  send(QEvent::MouseButtonRelease, QPoint(130, 110));
  EXPECT_EQ(form.pnlSearch->pos(), before + QPoint(30, 10));
  send(QEvent::MouseMove, QPoint(200, 200)); // no longer dragging
  EXPECT_EQ(form.pnlSearch->pos(), before + QPoint(30, 10));
}

TEST_F(FrmGridFrameTest, InsideTheMainWindowTheWindowIsGluedToItsWidth) {
  QMdiArea area;
  area.resize(1000, 800);
  area.show();
  hooks.area = &area;
  // Made on the heap because the area takes ownership of the subwindow and the window in it; a
  // local would be destroyed twice.
  auto* form = new TFrmGrid;
  form->ShowAsChild();
  auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->x(), 2);
  EXPECT_EQ(frame->y(), 150);
  // The frame starts 2 pixels from the left, so taking 4 off the width leaves the same gap on the
  // right.
  EXPECT_EQ(frame->width(), area.viewport()->width() - 4);
  const int available = form->AvailableHeight();
  // The 150 pixels above the frame are lost, plus something under 50 for the frame itself. A
  // viewport 800 high therefore leaves between 600 and 650.
  EXPECT_LT(available, area.viewport()->height() - 150);
  EXPECT_GT(available, area.viewport()->height() - 200);
  // Panels get half of the available height, rounded to the nearest integer with ties going to the
  // even one: 620 gives 310, and 621 gives 310.5 and so 310 as well.
  EXPECT_EQ(form->MaxPanelHeight(), static_cast<int>(std::nearbyint(available * 0.5)));

  // Maximised it stays as it is.
  frame->showMaximized();
  const QRect maximised = frame->geometry();
  // The call must leave a maximised frame alone; applying the usual position and width would
  // shrink it again.
  form->AdjustFormWidth();
  EXPECT_EQ(frame->geometry(), maximised);
}

TEST_F(FrmGridFrameTest, ASingleChromatogramOpensInTheChromatogramEditor) {
  const fs::path abi = TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_1_F.ab1";
  struct Case {
    int task;
    const char* caption;
  };
  // The second field of the load call chooses the mode: 1 opens the plain editor and 10 the
  // mutation mode, with everything but the caption expected to be the same.
  for (const Case& c :
       {Case{1, "Chromatogram editor - Dmel_BBDCN941-10_1_F.ab1"},
        Case{10, "Chromatogram editor (Mutation mode) - Dmel_BBDCN941-10_1_F.ab1"}}) {
    TFrmGrid form;
    assembly::ApplyJobDefaults(assembly::RJobDefaults(), *form.AsmJob);
    form.LoadSingleSample(abi.string(), c.task);
    EXPECT_EQ(form.AsmJob->ViewerType, assembly::viSingleChroma);
    // The project name is the sample's full path with the extension added, not replaced, so it
    // ends in ".ab1.WeltoProj".
    EXPECT_EQ(form.AsmJob->ProjName, abi.string() + ".WeltoProj");
    EXPECT_EQ(form.Grid->RowCount(), 2); // the read and the ruler
    EXPECT_EQ(form.ChromatogramSup->Count(), 1);
    EXPECT_FALSE(form.CtgMap->isVisibleTo(&form));
    EXPECT_EQ(form.VisibleTabs(), (QStringList{"Assembly", "Log"}));
    EXPECT_EQ(form.PageControl->currentWidget(), form.tabAssembly);
    EXPECT_EQ(form.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(hooks.tutorial.front(), "You are viewing sample 'Dmel_BBDCN941-10_1_F.ab1'");
    // A base picked in the chromatogram moves the grid's cursor to its column.
    int base = 40;
    form.ChromatogramSup->OnSelectBase(form.ChromatogramSup, base);
    // The picked number counts within the read and the cursor within the alignment, so the read's
    // offset is added: an offset of 5 would put base 40 at column 45.
    EXPECT_EQ(form.Grid->CursorPos(), form.AsmJob->getCub(0)->AsmOffset() + 40);
  }
  TFrmGrid missing;
  // A file that isn't there must leave a usable window showing its log, where the reason can be
  // read.
  missing.LoadSingleSample((TestHome() / "none.ab1").string());
  EXPECT_EQ(missing.PageControl->currentWidget(), missing.tabLog);
}

TEST_F(FrmGridFrameTest, LogTabsSaveCopyAndClear) {
  TFrmGrid form;
  const fs::path file = MakeProject("logs", 2);
  ASSERT_TRUE(form.LoadProject(file.string()));
  // The suggested name is the project's path without its extension, followed by the suffix.
  EXPECT_EQ(form.DefaultLogName("-Log"), (TestHome() / "logs-Log").string());
  form.AsmJob->MutationType = assembly::mtMutSame2;
  form.AsmJob->ShowMutations2Log();
  EXPECT_EQ(form.LogMutations->Cells(0, 0), "No.");
  const fs::path csv = TestHome() / "logs-Mutations.csv";
  ASSERT_TRUE(form.SaveMutationLogAs(csv.string()));
  // rfind limited to position 0 tests whether the file starts with the header row.
  EXPECT_EQ(testing_support::ReadFileBytes(csv).rfind("No.,Position to ruler", 0), 0u);

  form.RamLog.AddInfo("a line to keep");
  const fs::path rtf = TestHome() / "logs-Log.rtf";
  ASSERT_TRUE(form.SaveLogAs(rtf.string()));
  EXPECT_NE(testing_support::ReadFileBytes(rtf).find("a line to keep"), std::string::npos);

  // One call has to empty both logs, the text log and the mutation table.
  form.LogClear();
  EXPECT_TRUE(form.RamLog.Lines().empty());
  EXPECT_EQ(form.LogMutations->Cells(0, 0), "");
}

TEST_F(FrmGridFrameTest, ScreenshotDriverRendersAProjectOrSaysWhyNot) {
  // The driver is a separate program run as its own process, so its exit code and output file are
  // all that can be checked.
  const std::string driver = std::string(QUARN_BIN_DIR) + "/dnawelto-shot";
  const fs::path png = TestHome() / "shot.png";
  // Starts at a value that none of the checks expect, so a driver that did not run can't pass for
  // a success.
  int exitCode = -1;
  platform::ConsoleRunner::RunAndCapture({driver, MakeProject("shot", 1).string(), png.string()},
                                         exitCode, 20000);
  EXPECT_EQ(exitCode, 0);
  // The size check guards against a file that was created but holds no real picture.
  EXPECT_GT(fs::file_size(png), 1000u);

  const fs::path corrupt = testing_support::WriteTestFile("bad.WeltoProj", "not a project");
  const fs::path none = TestHome() / "none.png";
  platform::ConsoleRunner::RunAndCapture({driver, corrupt.string(), none.string()}, exitCode,
                                         20000);
  // The exit codes tell the cases apart: 0 for a rendered picture, 1 for a project that can't be
  // loaded, in which case no picture is left behind, and 2 for a call without the output path.
  EXPECT_EQ(exitCode, 1);
  EXPECT_FALSE(fs::exists(none));
  platform::ConsoleRunner::RunAndCapture({driver, corrupt.string()}, exitCode, 20000);
  EXPECT_EQ(exitCode, 2);
}

} // namespace
} // namespace dnawelto
