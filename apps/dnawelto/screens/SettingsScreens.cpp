// Screenshots of the settings window, page by page, in the default look and in every skin we
// ship, and of the skin selector (build/screens/*.png).
#include "apps/dnawelto/ui/FrmSettings.h"

#include "apps/dnawelto/tests/ui/AppDataFixture.h"
#include "apps/dnawelto/ui/FrmUtil.h"
#include "apps/dnawelto/ui/Skins.h"

#include "foundation/ccAppData.h"
#include "platform/testing/Screens.h"

#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::SaveScreen;

const fs::path kSkins = fs::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system/skins";

// The skin is active afterwards; LoadSkin says true only the first time a run reads its file, so
// its answer depends on the tests run before in the same process.
void UseSkin(const char* Name) {
  LoadSkin(Name, kSkins.string());
  ASSERT_EQ(ActiveSkinName(), Name);
}

class SettingsScreens : public ::testing::Test {
protected:
  void TearDown() override { SwitchToDefaultSkin(); }

  // Every page of the window under the given prefix.
  void SavePages(const QString& prefix) {
    TFrmSettings form;
    form.FileTypes->setCurrentRow(2);
    for (int page = 0; page < form.Master->count(); ++page) {
      form.Master->setCurrentIndex(page);
      SaveScreen(form, QString("%1-%2").arg(prefix).arg(page), 680, 460);
    }
  }
  dnawelto_testing::ScopedAppData app;
};

TEST_F(SettingsScreens, PagesInTheDefaultLook) { SavePages("settings-default"); }

TEST_F(SettingsScreens, PagesInTheDarkSkin) {
  UseSkin("Welto Dark.qss");
  SavePages("settings-dark");
}

TEST_F(SettingsScreens, PagesInTheLightSkin) {
  UseSkin("Welto Light.qss");
  SavePages("settings-light");
}

TEST_F(SettingsScreens, SkinSelector) {
  UseSkin("Welto Dark.qss");
  {
    TfrmSkinDisk selector(nullptr, kSkins.string());
    SaveScreen(selector, "skin-selector-dark");
  }
  SwitchToDefaultSkin();
  TfrmSkinDisk missing(nullptr, "/nonexistent/skins");
  SaveScreen(missing, "skin-selector-missing-folder");
}

TEST_F(SettingsScreens, SystemInformation) {
  QWidget host;
  TFrmUtil* info = TFrmUtil::ShowSystemInfo(&host);
  SaveScreen(*info, "info-system-details", 560, 440);
  info->ShowMemoryDetails();
  SaveScreen(*info, "info-memory-details", 560, 440);
}

} // namespace
} // namespace dnawelto
