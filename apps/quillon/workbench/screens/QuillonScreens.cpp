// Screenshots of Quillon's window on a real FASTQ file: the charts and the table, the sequence
// viewer, the settings and the about page.
#include "apps/quillon/workbench/tests/ui/WorkbenchFixture.h"
#include "platform/qt/UiFont.h"
#include "platform/testing/Screens.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(QuillonScreens, MainWindowOnAFastqFile) {
  platform::ScopedRecordingUI ui;
  platform::InstallUiFont();
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  window->pgCntrl->setCurrentWidget(window->tabMain);
  window->pgCntrl2->setCurrentWidget(window->tabGraphs);
  testing_support::SaveScreen(*window, "quillon-main", 1300, 900);
  // The busy state as a pass shows it.
  window->EnableGui(false);
  window->lblLoading->setText("Processing 40% (Processed reads: 1200000)");
  window->lblTakeSurvey->show();
  testing_support::SaveScreen(*window, "quillon-busy", 1300, 900);
  window->lblTakeSurvey->hide();
  window->EnableGui(true);
  window->pgCntrl2->setCurrentWidget(window->tabSeqViewer);
  testing_support::SaveScreen(*window, "quillon-reads", 1300, 900);
  window->pgCntrl2->setCurrentWidget(window->tabConvertors);
  testing_support::SaveScreen(*window, "quillon-tools", 1300, 900);
  window->pgCntrl->setCurrentWidget(window->tabSettings);
  testing_support::SaveScreen(*window, "quillon-settings", 1300, 900);
  window->pgCntrl->setCurrentWidget(window->tabInfo);
  testing_support::SaveScreen(*window, "quillon-info", 1300, 900);
}

TEST(QuillonScreens, SffFile) {
  platform::ScopedRecordingUI ui;
  platform::InstallUiFont();
  auto window = testing::StartedWindow(testing::SampleCopy("sff/E3MFGYR02_random_10_reads.sff"));
  window->pgCntrl->setCurrentWidget(window->tabMain);
  testing_support::SaveScreen(*window, "quillon-sff", 1300, 900);
}

} // namespace
} // namespace quillon
