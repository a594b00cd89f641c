// Every text of the four tool tabs stands out from its background (at least 4.5:1), in the
// program's own look and in every shipped skin.
#include "ToolsFixture.h"

#include "foundation/ui/Skins.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QTabWidget>

using namespace tools_test;

namespace {

// Measures the contrast of the texts on the tool tabs under one look after another and expects an
// empty report for each. MeasureTabs brings a page to the front and lets pending events run before
// it grabs the widget, so the picture shows the page being measured. The test loads a skin,
// measures, and goes back to the default skin at the end.
std::vector<testing_support::RTextContrast> MeasureTabs(quillon::TWorkbenchTools& tools) {
  std::vector<testing_support::RTextContrast> texts;
  for (int page = 0; page < tools.pgTools->count(); ++page) {
    tools.pgTools->setCurrentIndex(page);
    QApplication::processEvents();
    const auto measured =
        testing_support::MeasureTexts(*tools.pgTools->widget(page), tools, tools.grab().toImage());
    texts.insert(texts.end(), measured.begin(), measured.end());
  }
  return texts;
}

} // namespace

TEST_F(ToolsFixture, EveryTextOfTheTabsIsReadableInEverySkin) {
  selected = WriteReads("run.fastq", 2);
  tools->btnImportFile1Click();
  tools->btnImportFile2Click();
  tools->btnImportFile3Click();
  tools->btnImportOverClick();
  tools->resize(900, 560);
  tools->show();
  const std::string skins = (fs::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system/skins").string();
  std::vector<std::string> looks = {""};
  for (const std::string& skin : foundation::ListSkinFiles(skins))
    looks.push_back(skin);
  for (const std::string& look : looks) {
    if (!look.empty()) foundation::LoadSkin(look, skins);
    const auto texts = MeasureTabs(*tools);
    // With no texts found the report would be empty too, so the count shows that there was
    // something to measure.
    EXPECT_GT(texts.size(), 40u) << look;
    EXPECT_EQ(testing_support::LowContrastReport(texts).toStdString(), "") << look;
  }
  foundation::SwitchToDefaultSkin();
}
