// Every text of Quillon's window stands out from what it is drawn on by at least 4.5:1, on every
// page, with a file loaded.
#include "apps/quillon/workbench/tests/ui/WorkbenchFixture.h"
#include "platform/qt/UiFont.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing_support::LowContrastReport;
using testing_support::MeasureTexts;
using testing_support::RTextContrast;

void Settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

TEST(QuillonReadableColours, EveryPageOfTheMainWindow) {
  platform::ScopedRecordingUI ui;
  platform::InstallUiFont();
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  window->resize(1300, 900);
  window->show();
  Settle();
  std::vector<RTextContrast> texts;
  for (QTabWidget* pages : {window->pgCntrl, window->pgCntrl2}) {
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      if (pages == window->pgCntrl2) window->pgCntrl->setCurrentWidget(window->tabMain);
      Settle();
      const auto page = MeasureTexts(*pages->widget(i), *window, window->grab().toImage());
      texts.insert(texts.end(), page.begin(), page.end());
    }
  }
  EXPECT_GT(texts.size(), 40u);
  EXPECT_EQ(LowContrastReport(texts).toStdString(), "");
}

} // namespace
} // namespace quillon
