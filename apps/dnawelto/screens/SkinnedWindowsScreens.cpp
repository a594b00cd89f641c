// Screenshots of DnaWelto's windows inside the main window, in the program's own look and in
// each shipped skin (build/screens/skin-<skin>-<window>.png), and the main window itself with
// its status bar and tutorial strip (skin-<skin>-main.png).
#include "apps/dnawelto/tests/ui/SkinnedWindows.h"

#include "foundation/ui/cvMsgDispatcherUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace dnawelto {
namespace {

using namespace dnawelto_testing;

TEST(SkinnedWindowsScreens, EveryWindowInEverySkin) {
  platform::ScopedRecordingUI ui;
  LaterStartApp app;
  for (const std::string& skin : SkinChoices()) {
    ApplySkin(skin);
    const QString prefix = testing_support::ScreensDir() + "/skin-" +
                           SkinTitle(skin).toLower().replace(' ', '-') + "-";
    std::unique_ptr<TFrmWelto> main = StartedMainWindow();
    main->Tutorial->AddMessage("HI! THIS IS THE TUTORIAL PANEL");
    main->stsBar->showMessage("Total: 12 files");
    Settle();
    EXPECT_TRUE(main->grab().save(prefix + "main.png"));
    for (const RSkinnedWindow& entry : SkinnedWindows()) {
      QWidget* window = entry.Open(*main);
      ASSERT_NE(window, nullptr) << entry.Name.toStdString();
      const QImage shot = ShotAlone(*main, window);
      const QRect frame(FrameOf(window)->mapTo(main.get(), QPoint(0, 0)), FrameOf(window)->size());
      EXPECT_TRUE(shot.copy(frame.adjusted(-4, -4, 4, 4)).save(prefix + entry.Name + ".png"));
      Dismiss(*main, window);
    }
    // The Project Manager on its "Batch options" page, and the skin selector.
    main->ProjMan()->ShowProjManager();
    main->ProjMan()->PageControl->setCurrentWidget(main->ProjMan()->tabBatch);
    const QImage batch = ShotAlone(*main, main->ProjMan());
    QWidget* frame = FrameOf(main->ProjMan());
    EXPECT_TRUE(batch.copy(QRect(frame->mapTo(main.get(), QPoint(0, 0)), frame->size()))
                    .save(prefix + "batch-options.png"));
    TfrmSkinDisk selector(nullptr, ShippedSkins().string());
    selector.show();
    Settle();
    EXPECT_TRUE(selector.grab().save(prefix + "skin-selector.png"));
  }
  SwitchToDefaultSkin();
}

} // namespace
} // namespace dnawelto
