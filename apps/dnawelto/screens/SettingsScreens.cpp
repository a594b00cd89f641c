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
  ASSERT_TRUE(LoadSkin("Welto Dark.qss", kSkins.string()));
  SavePages("settings-dark");
}

TEST_F(SettingsScreens, PagesInTheLightSkin) {
  ASSERT_TRUE(LoadSkin("Welto Light.qss", kSkins.string()));
  SavePages("settings-light");
}

TEST_F(SettingsScreens, SkinSelector) {
  ASSERT_TRUE(LoadSkin("Welto Dark.qss", kSkins.string()));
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
