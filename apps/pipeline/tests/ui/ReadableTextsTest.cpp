// Every text of the main window's pages stands out from its background (at least 4.5:1).
#include "MainWindowFixture.h"

#include "platform/testing/TextContrast.h"

#include <QApplication>

using namespace pipeline_test;

namespace {

class ReadableTexts : public MainWindowFixture {};

TEST_F(ReadableTexts, EveryPageOfTheMainWindow) {
  OpenWindow();
  AddPrimary("NCBI Summary");
  form->resize(1200, 560);
  form->show();
  std::vector<testing_support::RTextContrast> texts;
  for (int page = 0; page < form->pgMain->count(); ++page) {
    form->pgMain->setCurrentIndex(page);
    QApplication::processEvents();
    const auto measured =
        testing_support::MeasureTexts(*form->pgMain->widget(page), *form, form->grab().toImage());
    texts.insert(texts.end(), measured.begin(), measured.end());
  }
  EXPECT_GT(texts.size(), 20u);
  EXPECT_EQ(testing_support::LowContrastReport(texts).toStdString(), "");
}

} // namespace
