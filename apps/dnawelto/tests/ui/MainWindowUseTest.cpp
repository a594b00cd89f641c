// The main window as a user meets it: closing it, bringing the Project Manager to the front,
// tiling, the sizes windows open at, the first run's placement and the Project Manager's
// preview.
#include "apps/dnawelto/ui/FormWelto.h"

#include "AskingUI.h"
#include "EventPump.h"
#include "WeltoWindows.h"
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/FrmUtil.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/WeltoMain.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvListBoxUi.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::Grids;
using dnawelto_testing::PumpUntil;

std::string SangerRead(const char* name) {
  return (testing_support::TestDataDir() / "sanger-pairs" / name).string();
}

QAction* MenuEntry(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

QMdiSubWindow* FrameOf(QWidget* child) {
  return qobject_cast<QMdiSubWindow*>(child->parentWidget());
}

class MainWindowUseTest : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(kWeltoAppName, kWeltoWindowClass);
  }
  // The window after its start, with the given size.
  void Start(TFrmWelto& main, int width = 1200, int height = 860) {
    main.resize(width, height);
    main.show();
    ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }));
    main.resize(width, height);
    QApplication::processEvents();
  }
  dnawelto_testing::TAskingUI ui;
  std::unique_ptr<foundation::TAppData> app;
};

// Closing asks the assembly windows about their changes first: Cancel keeps everything open;
// otherwise the window cleans up and reports that it closed, which ends the program.
TEST_F(MainWindowUseTest, ClosingAsksAboutUnsavedContigsAndThenEndsTheProgram) {
  TFrmWelto main;
  Start(main);
  int closed = 0;
  QObject::connect(&main, &TFrmWelto::Closed, [&] { ++closed; });
  main.OpenFileInViewerMode(SangerRead("Dmel_BBDCN941-10_1_F.ab1"));
  ASSERT_EQ(Grids(main).size(), 1u);
  Grids(main).front()->SetModified(true);
  ui.Clear();

  ui.QueueAnswer(platform::IDCANCEL);
  EXPECT_FALSE(main.close());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The project has unsaved changes. Save them before closing?");
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(Grids(main).size(), 1u);
  EXPECT_FALSE(main.AlreadyCleaned);
  EXPECT_EQ(closed, 0);

  ui.QueueAnswer(platform::IDNO);
  EXPECT_TRUE(main.close());
  EXPECT_TRUE(main.AlreadyCleaned);
  EXPECT_EQ(closed, 1);
}

// Every way to the Project Manager puts it above an assembly window that covers it and makes it
// the active window, also from minimised.
TEST_F(MainWindowUseTest, EveryEntryBringsTheProjectManagerToTheFront) {
  TFrmWelto main;
  Start(main);
  TFrmManager& manager = *main.ProjMan();
  QMdiSubWindow* managerFrame = FrameOf(&manager);
  main.OpenFileInViewerMode(SangerRead("Dmel_BBDCN941-10_1_F.ab1"));
  ASSERT_EQ(Grids(main).size(), 1u);
  QMdiSubWindow* gridFrame = FrameOf(Grids(main).front());

  const std::pair<const char*, std::function<void()>> entries[] = {
      {"F8", [&] { MenuEntry(main.mnuView, "Project Manager")->trigger(); }},
      {"tool bar", [&] { main.btnShowProjMan->click(); }},
      {"F10", [&] { MenuEntry(main.mnuTasks, "&Sequence assembly")->trigger(); }},
      {"F11",
       [&] {
         MenuEntry(main.mnuTasks, "Batch sequence assembly (by &filename pattern)")->trigger();
       }},
      {"F12",
       [&] { MenuEntry(main.mnuTasks, "Batch sequence assembly (by f&olders)")->trigger(); }},
      {"task chooser", [&] { main.Tasks()->TaskClick(1); }}};
  EXPECT_EQ(MenuEntry(main.mnuView, "Project Manager")->shortcut(), QKeySequence(Qt::Key_F8));
  for (const auto& [name, run] : entries) {
    for (bool minimised : {false, true}) {
      if (minimised) managerFrame->showMinimized();
      main.MdiArea->setActiveSubWindow(gridFrame);
      ASSERT_EQ(main.MdiArea->activeSubWindow(), gridFrame);
      run();
      QApplication::processEvents();
      EXPECT_EQ(main.MdiArea->activeSubWindow(), managerFrame) << name << minimised;
      EXPECT_EQ(main.MdiArea->subWindowList(QMdiArea::StackingOrder).last(), managerFrame)
          << name << minimised;
      EXPECT_FALSE(managerFrame->isMinimized()) << name;
    }
  }
}

// "Tile horizontally" puts the windows one above the other, "Tile vertically" side by side; a
// minimised or closed window stays as it is, and the glue of the assembly windows to the main
// window's width does not undo the tiling when scroll bars come.
TEST_F(MainWindowUseTest, TileHorizontallyAndVerticallyDiffer) {
  TFrmWelto main;
  Start(main);
  QMdiSubWindow* managerFrame = FrameOf(main.ProjMan());
  managerFrame->showMinimized();
  main.Tasks()->CloseTasks_Click();
  for (const char* read : {"Dmel_BBDCN941-10_1_F.ab1", "Dmel_BBDCN941-10_2_R.ab1"})
    main.OpenFileInViewerMode(SangerRead(read));
  ASSERT_EQ(Grids(main).size(), 2u);
  QApplication::processEvents();

  const auto frames = [&] {
    std::vector<QRect> rects;
    for (TFrmGrid* grid : Grids(main))
      rects.push_back(FrameOf(grid)->geometry());
    return rects;
  };
  const QSize area = main.MdiArea->viewport()->size();
  main.actTileHorz->trigger();
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents();
  std::vector<QRect> rows = frames();
  EXPECT_EQ(rows[0], QRect(0, 0, area.width(), area.height() / 2));
  EXPECT_EQ(rows[1], QRect(0, area.height() / 2, area.width(), area.height() / 2));

  main.actTileVert->trigger();
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents();
  std::vector<QRect> columns = frames();
  const int share = area.width() / 2;
  EXPECT_EQ(columns[0].topLeft(), QPoint(0, 0));
  EXPECT_EQ(columns[1].topLeft(), QPoint(share, 0));
  for (const QRect& column : columns) {
    EXPECT_EQ(column.height(), area.height());
    // Never narrower than the window's controls need.
    EXPECT_EQ(column.width(),
              std::max(share, FrameOf(Grids(main).front())->minimumSizeHint().width()));
  }
  EXPECT_TRUE(managerFrame->isMinimized());
  EXPECT_FALSE(main.Tasks()->Frame()->isVisible());

  // Resizing the main window glues the assembly windows to its width again.
  main.resize(main.width() + 40, main.height());
  QApplication::processEvents();
  EXPECT_EQ(FrameOf(Grids(main).back())->x(), 2);
}

// Windows open at the size they ask for and never below what their controls need, with the
// system report and the batch log whole.
TEST_F(MainWindowUseTest, WindowsOpenAtASizeTheirControlsNeed) {
  TFrmWelto main;
  Start(main);
  MenuEntry(main.mnuInfo, "System &information")->trigger();
  auto* info = qobject_cast<TFrmUtil*>(main.FindChildWindowByClass("TFrmUtil"));
  ASSERT_NE(info, nullptr);
  auto* batch = new TfrmBatchSeqProc;
  batch->setAttribute(Qt::WA_DeleteOnClose);
  ShowAsMdiChild(batch);
  QApplication::processEvents();
  const QSize area = main.MdiArea->viewport()->size();
  ASSERT_GE(area.width(), 640);
  ASSERT_GE(area.height(), 500);
  for (const auto& [window, wanted] :
       {std::pair<QWidget*, QSize>{info, QSize(520, 420)}, {batch, QSize(640, 480)}}) {
    EXPECT_EQ(window->size(), wanted) << window->objectName().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(FrameOf(window)->geometry()))
        << window->objectName().toStdString();
    const QSize needed = window->minimumSizeHint();
    EXPECT_GE(window->width(), needed.width()) << window->objectName().toStdString();
    EXPECT_GE(window->height(), needed.height()) << window->objectName().toStdString();
  }

  // A window larger than the area takes the area, but not less than its controls need.
  auto* large = new QWidget;
  large->setMinimumSize(300, 200);
  large->resize(area.width() + 400, area.height() + 300);
  main.AddMdiChild(large);
  EXPECT_LE(FrameOf(large)->width(), area.width());
  EXPECT_LE(FrameOf(large)->height(), area.height());
}

// First run: a window manager maximises the main window some time after it was asked to (here
// while the first run's question is open; the offscreen screen is too small to show it, so the
// window grows by hand); the chooser and the Project Manager are centred in the grown area, not
// in the smaller one. The desktop test sees a real window manager do it.
TEST_F(MainWindowUseTest, FirstRunCentresTheChooserAndTheProjectManagerInTheMaximisedWindow) {
  ASSERT_TRUE(app->RunningFirstTime());
  TFrmSettings settings;
  TFrmWelto main;
  main.Settings = &settings;
  ui.Question = "Do you want to associate the sequence files";
  ui.WhileAsked = [&] {
    main.showNormal();
    main.resize(1400, 1000);
  };
  main.resize(720, 520);
  main.show();
  ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }));
  QApplication::processEvents();
  const QSize area = main.MdiArea->viewport()->size();
  ASSERT_GT(area.width(), 1300);

  QWidget* chooser = main.Tasks()->Frame();
  EXPECT_FALSE(chooser->isMinimized());
  // Showing the chooser nudges it one pixel to the right (it repaints so).
  EXPECT_NEAR(chooser->x(), (area.width() - chooser->width()) / 2, 1);
  QMdiSubWindow* manager = FrameOf(main.ProjMan());
  EXPECT_TRUE(manager->isMinimized());
  main.ProjMan()->ShowProjManager();
  EXPECT_EQ(manager->pos(),
            QPoint((area.width() - manager->width()) / 2, (area.height() - manager->height()) / 2));
}

// Opening the preview makes the Project Manager taller instead of taking the Job List's room;
// closing it gives the height back.
TEST_F(MainWindowUseTest, PreviewDoesNotSqueezeTheJobList) {
  TFrmWelto main;
  Start(main, 1200, 1000);
  TFrmManager& manager = *main.ProjMan();
  QMdiSubWindow* frame = FrameOf(&manager);
  manager.pnlPreview->Collaps();
  manager.ShowProjManager();
  frame->setGeometry(10, 10, frame->minimumSizeHint().width(), frame->minimumSizeHint().height());
  QApplication::processEvents();
  const int jobList = manager.JobList->height();
  const int height = frame->height();
  ASSERT_GT(main.MdiArea->viewport()->height(), height + 200);

  main.actChromaPreview->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(manager.pnlPreview->isExpanded());
  EXPECT_GE(manager.JobList->height(), jobList);
  EXPECT_GT(frame->height(), height);
  EXPECT_LE(frame->geometry().bottom(), main.MdiArea->viewport()->height());

  main.actChromaPreview->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(manager.pnlPreview->isCollapsed());
  EXPECT_EQ(frame->height(), height);
  EXPECT_EQ(manager.JobList->height(), jobList);
}

} // namespace
} // namespace dnawelto
