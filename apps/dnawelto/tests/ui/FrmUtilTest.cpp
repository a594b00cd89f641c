/*
 * Checks the system information window: a repeated request returns the same window, and the memory
 * page with its refresh timer stays off until it is asked for. Showing that page starts the timer
 * and fills the report at once.
 */
#include "apps/dnawelto/ui/FrmUtil.h"

#include "foundation/ccAppData.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace dnawelto {
namespace {

class FrmUtilTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The mark that application data was constructed outlasts the object, so it is cleared before
    // building a new one and again after destroying it.
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>("DNA Welto Assembler", "Welto_v5.SingleInstance");
  }
  void TearDown() override {
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }
  std::unique_ptr<foundation::TAppData> app;
};

TEST_F(FrmUtilTest, OneWindowDetailsFirstMemoryOnlyWhenAsked) {
  QWidget host;
  TFrmUtil* info = TFrmUtil::ShowSystemInfo(&host);
  EXPECT_EQ(TFrmUtil::ShowSystemInfo(&host), info);
  EXPECT_EQ(info->windowTitle(), "Info");
  EXPECT_EQ(info->Pages->currentWidget(), info->tabDetails);
  EXPECT_TRUE(info->lblAdmin->text().startsWith("Administrator privileges: "));
  EXPECT_TRUE(info->lblProfile->text().contains("DNA Welto Assembler/"));
  EXPECT_FALSE(info->mmoReport->toPlainText().isEmpty());
  // Memory is page 1; neither its tab nor its timer may be active yet.
  EXPECT_FALSE(info->Pages->isTabVisible(1));
  EXPECT_FALSE(info->tmrMemory->isActive());

  info->ShowMemoryDetails();
  EXPECT_TRUE(info->Pages->isTabVisible(1));
  EXPECT_TRUE(info->tmrMemory->isActive());
  EXPECT_EQ(info->tmrMemory->interval(), 800);
  const QString memory = info->mmoMemory->toPlainText();
  EXPECT_TRUE(memory.startsWith("Installed RAM mem: "));
  EXPECT_TRUE(memory.contains("\nNonpaged pool usage: n/a\nPaged pool usage: n/a\nPage faults: "));
  EXPECT_TRUE(memory.contains(QRegularExpression("Total page file: \\d+MB")));
  // Thirteen line breaks pin the layout, so adding or dropping a report line means changing this
  // number.
  EXPECT_EQ(memory.count('\n'), 13);
}

} // namespace
} // namespace dnawelto
