// Every text of Quillon's window stands out from what it is drawn on by at least 4.5:1, on every
// page, with a file loaded.
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/workbench/ExplorerPanel.h"
#include "apps/quillon/workbench/tests/ui/WorkbenchFixture.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/qt/UiFont.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QTabWidget>
#include <algorithm>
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

// The window at a size where it reads whole, with sample reads loaded, in the program's font.
std::unique_ptr<TfrmBrevik> ShownWindow() {
  platform::InstallUiFont();
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  window->resize(1300, 900);
  window->show();
  return window;
}

TEST(QuillonReadableColours, EveryPageOfTheMainWindow) {
  platform::ScopedRecordingUI ui;
  auto window = ShownWindow();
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

// What the page measure does not see as texts of their own: the log's lines of every level
// (hints in light grey among them) and the read list's quality digits on their quality colours.
TEST(QuillonReadableColours, LogLinesAndReadListCells) {
  platform::ScopedRecordingUI ui;
  auto window = ShownWindow();
  legacy::TRichLog& log = *window->Explorer->MainLog;
  log.Clear();
  log.SetVerbosity(legacy::lvlVerbose);
  log.AddVerb("Reading the header.");
  log.AddHint("Done filtering.");
  log.AddHint("The file is indexed");
  log.AddPath("/data/reads.fastq");
  log.AddWarn("Some reads have no qualities.");
  log.AddError("Cannot write the output.");
  log.FlushPending();
  window->pgCntrl->setCurrentWidget(window->tabMain);
  window->pgCntrl2->setCurrentWidget(window->tabSeqViewer);
  Settle();
  const QImage shot = window->grab().toImage();
  auto texts = MeasureTexts(log, *window, shot);
  std::vector<QString> lines;
  for (const RTextContrast& text : texts)
    lines.push_back(text.Text);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Done filtering."), lines.end());

  const TNGLister& list = *window->Lister;
  ASSERT_GT(list.RowCount(), 1);
  for (int row = 1; row < list.RowCount(); ++row)
    for (const int col : {TNGLister::colAvQuality, TNGLister::colTrimAvQuality}) {
      if (list.CellText(col, row).empty()) continue;
      const QRect cell = list.CellRect(col, row) & list.viewport()->rect();
      if (cell.isEmpty()) continue;
      const QRect inWindow(list.viewport()->mapTo(window.get(), cell.topLeft()), cell.size());
      texts.push_back(
          testing_support::MeasureArea(shot, inWindow,
                                       QString("Lister %1:%2 '%3'")
                                           .arg(col)
                                           .arg(row)
                                           .arg(QString::fromStdString(list.CellText(col, row)))));
    }
  EXPECT_GT(texts.size(), 10u);
  EXPECT_EQ(LowContrastReport(texts).toStdString(), "");
}

} // namespace
} // namespace quillon
