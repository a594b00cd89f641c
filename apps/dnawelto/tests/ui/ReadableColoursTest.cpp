// Every text of DnaWelto's windows stands out from what it is drawn on by at least 4.5:1, in
// each skin, inside the main window as the user sees them; also after leaving the dark skin
// (where stored window settings could keep its colours).
#include "SkinnedWindows.h"

#include "apps/dnawelto/ui/FrmSettings.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TextContrast.h"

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

} // namespace
} // namespace dnawelto
