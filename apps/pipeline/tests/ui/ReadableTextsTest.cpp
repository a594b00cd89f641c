// Every text of the main window's pages and of the skin selector stands out from its background
// (at least 4.5:1), in the program's own look and in every shipped skin.
#include "MainWindowFixture.h"

#include "apps/pipeline/ui/FormSkins.h"
#include "foundation/ui/Skins.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

using namespace pipeline_test;

namespace {

class ReadableTexts : public MainWindowFixture {
protected:
  ~ReadableTexts() override { foundation::SwitchToDefaultSkin(); }

  void ShowWindow() {
    OpenWindow();
    AddPrimary("NCBI Summary");
    form->resize(1200, 560);
    form->show();
  }
  std::vector<testing_support::RTextContrast> MeasurePages() {
    std::vector<testing_support::RTextContrast> texts;
    for (int page = 0; page < form->pgMain->count(); ++page) {
      form->pgMain->setCurrentIndex(page);
      QApplication::processEvents();
      const auto measured =
          testing_support::MeasureTexts(*form->pgMain->widget(page), *form, form->grab().toImage());
      texts.insert(texts.end(), measured.begin(), measured.end());
    }
    return texts;
  }
};

TEST_F(ReadableTexts, EveryPageOfTheMainWindow) {
  ShowWindow();
  const auto texts = MeasurePages();
  EXPECT_GT(texts.size(), 20u);
  EXPECT_EQ(testing_support::LowContrastReport(texts).toStdString(), "");
}

TEST_F(ReadableTexts, TheMainWindowAndTheSkinSelectorInEverySkin) {
  const std::string skins =
      (std::filesystem::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system/skins").string();
  ShowWindow();
  for (const std::string& skin : foundation::ListSkinFiles(skins)) {
    foundation::LoadSkin(skin, skins);
    auto texts = MeasurePages();
    // Listing the skins, and naming a folder that is missing on its red label.
    for (const std::string& folder : {skins, std::string("/nonexistent skins")}) {
      pipeline::TfrmSkins selector(form.get(), folder);
      selector.show();
      QApplication::processEvents();
      const auto measured =
          testing_support::MeasureTexts(selector, selector, selector.grab().toImage());
      texts.insert(texts.end(), measured.begin(), measured.end());
    }
    EXPECT_GT(texts.size(), 20u) << skin;
    EXPECT_EQ(testing_support::LowContrastReport(texts).toStdString(), "") << skin;
  }
  EXPECT_EQ(foundation::ListSkinFiles(skins).size(), 2u);
}

} // namespace
