// Every text of DnaWelto's windows stands out from what it is drawn on by at least 4.5:1, in
// each skin, inside the main window as the user sees them; also after leaving the dark skin
// (where stored window settings could keep its colours).
#include "SkinnedWindows.h"

#include "apps/dnawelto/ui/FrmSettings.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "foundation/ui/cvPathEdit.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TextContrast.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace dnawelto {
namespace {

using namespace dnawelto_testing;
using testing_support::LowContrastReport;
using testing_support::MeasureArea;
using testing_support::MeasureTexts;
using testing_support::RTextContrast;

class ReadableColoursTest : public ::testing::Test {
protected:
  void TearDown() override { SwitchToDefaultSkin(); }
  platform::ScopedRecordingUI ui;
  LaterStartApp app;
};

// The texts of Window and of every page of its page controls, as Shoot pictures Root.
std::vector<RTextContrast> MeasureWithPages(QWidget& Window, const QWidget& Root,
                                            const std::function<QImage()>& Shoot) {
  std::vector<RTextContrast> texts = MeasureTexts(Window, Root, Shoot());
  for (QTabWidget* pages : Window.findChildren<QTabWidget*>()) {
    if (!pages->isVisible()) continue;
    const int shown = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      if (i == shown || !pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      Settle();
      const auto page = MeasureTexts(*pages->widget(i), Root, Shoot());
      texts.insert(texts.end(), page.begin(), page.end());
    }
    pages->setCurrentIndex(shown);
  }
  return texts;
}

// The texts of the main window's own parts and of every window it opens, below 4.5:1.
QString LowContrastTexts(const std::string& Skin, int& Measured) {
  QString report;
  const auto add = [&](const std::vector<RTextContrast>& texts) {
    Measured += static_cast<int>(texts.size());
    const QString low = LowContrastReport(texts);
    if (!low.isEmpty()) report += "[" + SkinTitle(Skin) + "] " + low;
  };
  std::unique_ptr<TFrmWelto> main = StartedMainWindow();
  main->Tutorial->AddMessage("HI! THIS IS THE TUTORIAL PANEL");
  Settle();
  const QImage shot = main->grab().toImage();
  const QRect status(main->stsBar->mapTo(main.get(), QPoint(0, 0)),
                     QSize(std::min(200, main->stsBar->width()), main->stsBar->height()));
  add({MeasureArea(shot, status.adjusted(2, 2, 0, -2), "FrmWelto/stsBar")});
  add(MeasureTexts(*main->pnlToolBar, *main, shot));
  for (const RSkinnedWindow& entry : SkinnedWindows()) {
    QWidget* window = entry.Open(*main);
    if (!window) {
      report += entry.Name + " did not open\n";
      continue;
    }
    ShotAlone(*main, window);
    add(MeasureWithPages(*window, *main, [&main] { return main->grab().toImage(); }));
    Dismiss(*main, window);
  }
  // The settings window is a window of its own.
  {
    TFrmSettings settings;
    settings.resize(640, 520);
    settings.show();
    Settle();
    add(MeasureWithPages(settings, settings, [&settings] { return settings.grab().toImage(); }));
  }
  {
    TfrmSkinDisk selector(nullptr, ShippedSkins().string());
    selector.show();
    Settle();
    add(MeasureTexts(selector, selector, selector.grab().toImage()));
  }
  return report;
}

TEST_F(ReadableColoursTest, EveryTextReadsInEverySkinAndAfterLeavingTheDarkOne) {
  QString report;
  std::vector<std::string> passes = SkinChoices();
  // Back to the program's own look at the end: nothing of the dark skin stays behind.
  passes.push_back("");
  for (const std::string& skin : passes) {
    ApplySkin(skin);
    int measured = 0;
    report += LowContrastTexts(skin, measured);
    // The windows' texts were found and measured.
    EXPECT_GT(measured, 250) << SkinTitle(skin).toStdString();
  }
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

TEST_F(ReadableColoursTest, OpenWindowsFollowASkinChosenWhileTheyAreOpen) {
  std::unique_ptr<TFrmWelto> main = StartedMainWindow();
  std::vector<std::pair<QString, QPointer<QWidget>>> open;
  for (const RSkinnedWindow& entry : SkinnedWindows())
    open.emplace_back(entry.Name, entry.Open(*main));
  QString report;
  // Into the dark skin and out of it again, the windows staying open.
  for (const std::string& skin : {std::string("Welto Dark.qss"), std::string()}) {
    ApplySkin(skin);
    Settle();
    for (const auto& [name, window] : open) {
      ASSERT_TRUE(window) << name.toStdString();
      ShotAlone(*main, window);
      const QString low = LowContrastReport(
          MeasureWithPages(*window, *main, [&main] { return main->grab().toImage(); }));
      if (!low.isEmpty()) report += "[" + SkinTitle(skin) + "] " + low;
    }
  }
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

// The boxes whose colour tells something (the reference file found or not, a path too long, the
// dereplicator's folders) keep it in every skin, with their text readable on it, also when the
// skin changes while they show it.
TEST_F(ReadableColoursTest, SignalBoxesKeepTheirColoursInEverySkin) {
  std::unique_ptr<TFrmWelto> main = StartedMainWindow();
  TFrmManager* manager = main->ProjMan();
  QWidget* dereplicator = nullptr;
  for (const RSkinnedWindow& entry : SkinnedWindows())
    if (entry.Name == "dereplicator") dereplicator = entry.Open(*main);
  ASSERT_NE(dereplicator, nullptr);
  auto* output = dereplicator->findChild<foundation::TQuarnPathEdit*>("edtPathOut");
  ASSERT_NE(output, nullptr);
  output->SetPath((testing_support::TestHome() / "no such folder").string());
  manager->chkRefer->setChecked(true);
  manager->edtReference->setText("/no/such/reference.fasta");
  const QColor lightRed(0xFF, 0xD0, 0xD0), lightGreen(0xCC, 0xFF, 0xCC);
  const auto colourOf = [](QWidget* box) {
    const QImage shot = box->grab().toImage();
    return shot.pixelColor(shot.width() - 6, shot.height() / 2);
  };
  const auto textOf = [](QWidget* box) {
    const QImage shot = box->grab().toImage();
    return MeasureArea(shot, QRect(4, 3, 60, shot.height() - 6), box->objectName()).Ratio;
  };
  for (const std::string& skin :
       {std::string("Welto Dark.qss"), std::string("Welto Light.qss"), std::string()}) {
    SCOPED_TRACE(SkinTitle(skin).toStdString());
    ApplySkin(skin);
    Settle();
    EXPECT_EQ(colourOf(manager->edtReference), lightRed);
    EXPECT_GE(textOf(manager->edtReference), 4.5);
    EXPECT_EQ(colourOf(output->edtPath), lightRed);
    EXPECT_GE(textOf(output->edtPath), 4.5);
  }
  ApplySkin("Welto Dark.qss");
  output->SetPath(testing_support::TestHome().string());
  Settle();
  EXPECT_EQ(colourOf(output->edtPath), lightGreen);
  EXPECT_GE(textOf(output->edtPath), 4.5);
  // Unticked, the reference box has the skin's colours again.
  manager->chkRefer->setChecked(false);
  Settle();
  EXPECT_EQ(colourOf(manager->edtReference), QColor("#1e1f22"));
}

} // namespace
} // namespace dnawelto
