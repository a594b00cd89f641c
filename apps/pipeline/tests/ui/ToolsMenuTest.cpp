// The Tools menu: merge windows and the suite's other programs.
#include "MainWindowFixture.h"

#include "apps/pipeline/ui/FormMerge.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "platform/qt/SignalColour.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace pipeline_test;

namespace {

class ToolsMenu : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
  QAction* Action(const char* name) const { return form->findChild<QAction*>(name); }
};

TEST_F(ToolsMenu, EveryClickOpensItsOwnMergeWindow) {
  ASSERT_NE(Action("mnuMergefiles"), nullptr);
  Action("mnuMergefiles")->trigger();
  Action("mnuMergefiles")->trigger();
  EXPECT_EQ(form->findChildren<pipeline::TfrmMerge*>().size(), 2);
}

TEST_F(ToolsMenu, AMissingSiblingProgramIsNamedAndNothingStarts) {
  // The test binary's folder holds no "Kelvane".
  Action("mnuKelvane")->trigger();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Kelvane"), std::string::npos);
  for (const char* name : {"actQuillon", "mnuDereplicator", "mnuInstallBlast1", "mnuInstallBlast2"})
    EXPECT_NE(Action(name), nullptr) << name;
}

} // namespace

namespace {

TEST_F(ToolsMenu, MinimisingWithoutTrayChoiceKeepsTheWindowOnTheTaskBar) {
  form->show();
  form->chkTrayMinim->setChecked(false);
  form->setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->TrayIcon->isVisible());
}

} // namespace

namespace {

TEST_F(ToolsMenu, BlastFolderIsEditedAndMarkedWhileItNamesNoFolder) {
  QLineEdit* edit = form->edtBlastPath;
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_NE(form->findChild<QPushButton*>("btnBlastBin"), nullptr);
  edit->setText(QString::fromStdString((testing_support::TestHome() / "no-such").string()));
  EXPECT_TRUE(platform::HasSignalColour(edit));
  edit->setText(QString::fromStdString(testing_support::TestHome().string() + "/"));
  EXPECT_FALSE(platform::HasSignalColour(edit));
  EXPECT_NE(Action("actQuillon")->toolTip().indexOf("Quillon"), -1);
}

} // namespace
