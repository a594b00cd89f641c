/*
 * Checks the task table and the chooser window that starts tasks from it. Clicks, menu tags and a
 * restored last task all end in the chooser's callbacks, which the fixture records so that the
 * tests can compare what was handed on. Settings travel through the INI file: a chooser saves
 * itself when destroyed and the next one loads them. The later tests put the chooser into a real
 * MDI area and check where it is placed, and the last one covers the list of recent files.
 */
#include "apps/dnawelto/ui/FrmTaskChooser.h"

#include "AppDataFixture.h"
#include "apps/dnawelto/ui/TaskIDs.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dnawelto {
namespace {

using testing_support::MessageOf;

// Sends the event synchronously, so its effect can be checked as soon as this returns. Qt
// separates the button that caused an event from the buttons held during it: a move has no causing
// button, yet passes the left one as held while dragging.
void Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void Click(QWidget* target) {
  const QPointF at(5, 5);
  Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void PressKey(QWidget* target, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Ids start at 1 and follow the caption order, so id 9 belongs to captions[8]. The double
// ampersand is how Qt labels show a single one. Ids 0 and 16 lie just outside the table and must
// give null.
TEST(TaskIDs, EveryTaskWithItsCaptionAndKind) {
  const std::vector<std::string> captions = {"Single contig assembly",
                                             "Multiploid, with cloning",
                                             "Diploid, without cloning",
                                             "Haploids",
                                             "Multiploids, with cloning",
                                             "Diploids, without cloning",
                                             "Batch assembly (by filename pattern)",
                                             "Batch assembly (by folder)",
                                             "Single sequence editing && cleaning",
                                             "In single chromatogram",
                                             "Batch sequence cleaning",
                                             "Conversion/Batch conversion",
                                             "GBK to FASTA conversion",
                                             "Reverse complement",
                                             "File dereplicator"};
  ASSERT_EQ(TaskTable().size(), captions.size());
  for (int id = 1; id <= 15; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(FindTask(id), nullptr);
    EXPECT_EQ(FindTask(id)->ID, id);
    EXPECT_EQ(FindTask(id)->Caption, captions[static_cast<size_t>(id - 1)]);
  }
  EXPECT_EQ(FindTask(0), nullptr);
  EXPECT_EQ(FindTask(16), nullptr);
}

TEST(TaskIDs, PredicatesAndTheIdsWithoutAJob) {
  // id, mutation, assembly, tool, has a job to start
  const std::tuple<int, bool, bool, bool, bool> cases[] = {
      {0, false, false, false, false},  {1, false, true, false, true},
      {2, true, false, false, true},    {6, true, false, false, true},
      {7, false, true, false, true},    {8, false, true, false, true},
      {9, false, false, false, false},  {10, false, false, false, false},
      {11, false, false, false, true},  {12, false, false, false, true},
      {13, false, false, true, false},  {14, false, false, true, false},
      {15, false, false, true, false},  {16, false, false, false, false},
      {-1, false, false, false, false},
  };
  for (const auto& [id, mutation, assembly, tool, job] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(IsMutationTask(id), mutation);
    EXPECT_EQ(IsAssemblyTask(id), assembly);
    EXPECT_EQ(IsToolTask(id), tool);
    EXPECT_EQ(TaskHasJob(id), job);
  }
  // Tags 1 to 5 map to the task one higher, so tag 1 gives 2 and tag 5 gives 6. Anything else
  // gives 0, which means no task.
  EXPECT_EQ(MutationTaskOfTag(0), 0);
  EXPECT_EQ(MutationTaskOfTag(1), 2);
  EXPECT_EQ(MutationTaskOfTag(5), 6);
  EXPECT_EQ(MutationTaskOfTag(6), 0);
}

class FrmTaskChooserTest : public ::testing::Test {
protected:
  // Records what the chooser hands on.
  struct Calls {
    std::vector<int> tasks;
    std::vector<int> tools;
    int shownManager = 0;
  };
  // The callbacks keep a reference to calls, so it has to outlive their last use. Assigning an
  // empty Calls resets the record without connecting again.
  void Connect(TFrmTaskChooser& form, Calls& calls) {
    form.OnSetProjManTask = [&calls](int id) { calls.tasks.push_back(id); };
    form.OnRunTool = [&calls](int id) { calls.tools.push_back(id); };
    form.OnShowProjMan = [&calls] { ++calls.shownManager; };
  }
  dnawelto_testing::ScopedAppData app;
};

TEST_F(FrmTaskChooserTest, EveryLabelHandsItsTaskOn) {
  TFrmTaskChooser form;
  EXPECT_EQ(form.windowTitle(), "Projects");
  EXPECT_EQ(form.objectName(), "frmTasks");
  EXPECT_EQ(form.LastTask(), 1);
  Calls calls;
  Connect(form, calls);
  form.show();
  for (int id = 1; id <= 15; ++id) {
    QWidget* label = form.TaskLabel(id);
    ASSERT_NE(label, nullptr) << id;
    Click(label);
    EXPECT_EQ(form.LastTask(), id);
  }
  std::vector<int> all(15);
  for (int id = 1; id <= 15; ++id)
    all[static_cast<size_t>(id - 1)] = id;
  // Tools are handed on as tasks as well and also bring up the manager; OnRunTool is an extra call
  // for 13 to 15 only.
  EXPECT_EQ(calls.tasks, all);
  EXPECT_EQ(calls.shownManager, 15);
  EXPECT_EQ(calls.tools, (std::vector<int>{13, 14, 15}));

  // Menu entries reach the mutation tasks by their tags; other tags do nothing.
  calls = {};
  for (int tag : {0, 1, 3, 5, 6})
    form.MutationDetectionClick(tag);
  EXPECT_EQ(calls.tasks, (std::vector<int>{2, 4, 6}));
  // Id 0 is ignored: no callback is made and the last task stays 6 from tag 5.
  form.SetupProjManFor(0, true);
  EXPECT_EQ(calls.tasks.size(), 3u);
  EXPECT_EQ(form.LastTask(), 6);
}

TEST_F(FrmTaskChooserTest, LastTaskIdSurvivesARestartAndReopensItsWindow) {
  {
    TFrmTaskChooser form;
    form.chkAutoOpen->setChecked(false);
    form.TaskClick(14);
  } // saved when destroyed
  // The id lives in the section Tasks, the check boxes in frmTasks, the form's object name. Each
  // default passed to Read is the opposite of what is expected, or 0 for the id, so a missing key
  // cannot pass for a stored one.
  foundation::TQuarnIniFile ini("Tasks");
  EXPECT_EQ(ini.Read("LastTaskID", 0), 14);
  ini.SetSection("frmTasks");
  EXPECT_FALSE(ini.Read("chkAutoOpen", true));
  EXPECT_TRUE(ini.Read("chkLastTask", false));

  TFrmTaskChooser form;
  Calls calls;
  Connect(form, calls);
  // False means this is not the first run, so the stored id 14 is restored and, being a tool,
  // handed to OnRunTool too.
  form.LoadIniFile(false);
  EXPECT_EQ(form.LastTask(), 14);
  EXPECT_FALSE(form.chkAutoOpen->isChecked());
  EXPECT_EQ(calls.tasks, (std::vector<int>{14}));
  EXPECT_EQ(calls.tools, (std::vector<int>{14})); // the reverse-complement window opens
  EXPECT_FALSE(form.isHidden());                  // "Show this panel at start up"
}

// The blocks share one INI file and depend on their order: each chooser saves when its block ends,
// and the next block starts from that file.
TEST_F(FrmTaskChooserTest, StartSettings) {
  {
    // First run: task 1 set silently, the chooser hidden.
    TFrmTaskChooser form;
    Calls calls;
    Connect(form, calls);
    form.show();
    form.LoadIniFile(true);
    EXPECT_EQ(calls.tasks, (std::vector<int>{1}));
    EXPECT_EQ(calls.shownManager, 0);
    EXPECT_TRUE(form.isHidden());
  }
  {
    // "Remember last project" without a stored "LastTaskID": nothing is set.
    foundation::TQuarnIniFile("Tasks").DeleteKey("Tasks", "LastTaskID");
    TFrmTaskChooser form;
    Calls calls;
    Connect(form, calls);
    form.LoadIniFile(false);
    EXPECT_TRUE(calls.tasks.empty());
    EXPECT_EQ(form.LastTask(), 0);
  }
  {
    // Without "Remember last project": task 1 without the Project Manager; auto close hides.
    TFrmTaskChooser form;
    form.chkLastTask->setChecked(false);
    form.chkProjClose->setChecked(true);
    form.chkShowTasks->setChecked(false);
    form.SaveIniFile();
  }
  TFrmTaskChooser form;
  Calls calls;
  Connect(form, calls);
  form.show();
  form.LoadIniFile(false);
  EXPECT_EQ(calls.tasks, (std::vector<int>{1}));
  EXPECT_EQ(calls.shownManager, 0);
  // Hidden because chkShowTasks was stored as off, although show was called before loading.
  EXPECT_TRUE(form.isHidden());
  ShowTasksWindow();
  EXPECT_FALSE(form.isHidden());
  form.TaskClick(3);
  EXPECT_TRUE(form.isHidden());
}

TEST_F(FrmTaskChooserTest, ShowingWithoutAChooserRaises) {
  // Choosers from earlier tests are gone by now, so this also shows that a destroyed chooser no
  // longer counts as the current one.
  EXPECT_EQ(MessageOf([] { ShowTasksWindow(); }), "ShowTasksWindow-Tasks window not created!");
}

TEST_F(FrmTaskChooserTest, ADraggedAwayChooserComesBackToTheCentre) {
  QMdiArea area;
  area.resize(1200, 900);
  // Allocated with new because the sub-window becomes its parent and deletes it along with the
  // area.
  auto* form = new TFrmTaskChooser;
  QMdiSubWindow* sub = area.addSubWindow(form, Qt::FramelessWindowHint);
  area.show();
  sub->show();
  EXPECT_EQ(form->Frame(), sub);
  const QSize client = area.viewport()->size();
  sub->move(30, 40);
  form->FixCentration(); // inside: stays
  EXPECT_EQ(sub->pos(), QPoint(30, 40));
  // Each point pushes the frame past one edge: 11 pixels to the left, 11 above, or with only 9
  // columns left in view on the right.
  for (const QPoint away : {QPoint(-11, 40), QPoint(30, -11), QPoint(client.width() - 9, 40)}) {
    sub->move(away);
    form->FixCentration();
    // Across, the frame is centred; down, it gets a third of the spare height, at most 200. Spare
    // height 300 gives 100, while 750 would give 250 and is cut to 200.
    EXPECT_EQ(sub->pos(), QPoint((client.width() - sub->width()) / 2,
                                 std::min((client.height() - sub->height()) / 3, 200)))
        << away.x() << "," << away.y();
  }
  // Dragging by the logo moves the window; a double click hides it.
  const QPoint before = sub->pos();
  Mouse(form->imgRedLogo, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
  // From (10, 10) to (30, 25) is a step of 20 and 15, which the whole sub-window must follow.
  Mouse(form->imgRedLogo, QEvent::MouseMove, QPointF(30, 25), Qt::LeftButton);
  Mouse(form->imgRedLogo, QEvent::MouseButtonRelease, QPointF(30, 25), Qt::NoButton);
  EXPECT_EQ(sub->pos(), before + QPoint(20, 15));
  Mouse(form->imgRedLogo, QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton);
  EXPECT_TRUE(sub->isHidden());
}

TEST_F(FrmTaskChooserTest, InAnAreaShorterThanTheChooserItsTopStaysInSight) {
  QMdiArea area;
  area.resize(1200, 500);
  auto* form = new TFrmTaskChooser;
  QMdiSubWindow* sub = area.addSubWindow(form, Qt::FramelessWindowHint);
  area.show();
  sub->show();
  form->Center();
  // With a chooser taller than the area the spare height is negative: 150 too tall would give a
  // top of -50. It is held at 0.
  EXPECT_EQ(sub->pos(), QPoint((area.viewport()->width() - sub->width()) / 2, 0));
}

TEST_F(FrmTaskChooserTest, AChooserOverAMinimisedWindowStepsToItsRightWhenThereIsRoom) {
  QMdiArea area;
  area.resize(1100, 670);
  auto* form = new TFrmTaskChooser;
  QMdiSubWindow* sub = area.addSubWindow(form, Qt::FramelessWindowHint);
  QMdiSubWindow* manager = area.addSubWindow(new QWidget);
  area.show();
  sub->show();
  manager->showMinimized();
  sub->move(10, 0);
  sub->raise();
  QApplication::processEvents();
  // Guards the set-up: without an overlap there would be nothing to step aside from, and the
  // checks below would prove nothing.
  ASSERT_TRUE(manager->geometry().intersects(sub->geometry()));
  form->KeepMinimisedWindowsInSight();
  // QRect::right is the last column inside the rectangle, so adding 5 leaves four free columns. A
  // window over columns 0 to 159 puts the chooser at 164.
  EXPECT_EQ(sub->pos(), QPoint(manager->geometry().right() + 5, 0));
  EXPECT_FALSE(manager->geometry().intersects(sub->geometry()));

  // No room on the right: the chooser stays where it is.
  area.resize(sub->width() + 20, 670);
  QApplication::processEvents();
  sub->move(10, 0);
  form->KeepMinimisedWindowsInSight();
  EXPECT_EQ(sub->pos(), QPoint(10, 0));
}

TEST_F(FrmTaskChooserTest, RecentItemsOpenTheirFullPath) {
  TFrmTaskChooser form;
  std::vector<std::string> opened;
  int cleared = 0;
  form.OnOpenRecent = [&opened](const std::string& path) { opened.push_back(path); };
  form.OnClearRecent = [&cleared] { ++cleared; };
  form.SetRecentItems({"/data/run7/", "/data/run7/a1.ab1"});
  ASSERT_EQ(form.boxRecentFiles->count(), 2);
  EXPECT_EQ(form.boxRecentFiles->item(0)->text(), "/data/run7/");
  // A file is listed by its folder and name only, a folder by its whole path. Opening must
  // therefore use the stored path and not the text of the row.
  EXPECT_EQ(form.boxRecentFiles->item(1)->text(), "run7/a1.ab1");
  form.show();
  form.boxRecentFiles->setCurrentRow(-1);
  PressKey(form.boxRecentFiles, Qt::Key_Return); // nothing selected: nothing opens
  form.boxRecentFiles->setCurrentRow(1);
  PressKey(form.boxRecentFiles, Qt::Key_Return);
  EXPECT_EQ(opened, (std::vector<std::string>{"/data/run7/a1.ab1"}));
  form.btnClearMRU->click();
  EXPECT_EQ(form.boxRecentFiles->count(), 0);
  EXPECT_EQ(cleared, 1);
}

} // namespace
} // namespace dnawelto
