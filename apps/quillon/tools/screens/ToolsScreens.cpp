// The four tool tabs with fixture files, and the progress strip of a running tool.
#include "apps/quillon/tools/WorkbenchTools.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/qt/UiFont.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

using quillon::TWorkbenchTools;

// Fills one tools widget stage by stage and saves a picture after each: the empty start, the four
// tabs with input, and the progress strip. The host's SelectedFile callback gives the import
// clicks their path, so it is set before them. No tool is run; the lists are filled by hand, and
// the strip is made visible and given its text and value directly.
TEST(QuillonToolsScreens, EveryTab) {
  platform::InstallUiFont();
  const std::string run =
      testing_support::WriteTestFile("Illumina run 12/run.fastq", "@r1\nACGT\n+\n#5?I\n").string();
  TWorkbenchTools tools;
  tools.Host.SelectedFile = [&] { return run; };
  // As a first start shows it: no input yet.
  EXPECT_FALSE(testing_support::SaveScreen(tools, "quillon-tools-no-input", 900, 560).isEmpty());
  tools.btnImportFile1Click();
  tools.mmoBarcodes->SetText("ACGTACGTAC\r\nTTGGCCAATT\r\nGATCGATCGA\r\nCCAATTGGAA");
  tools.btnImportFile2Click();
  tools.btnImportFile3Click();
  tools.radCutFromTo->setChecked(true);
  tools.btnImportOverClick();
  // A line is a sequence, a comma and its figure, the same form that btnOverImportClick builds
  // from the table.
  tools.mmoOverList->SetText("GATCGGAAGAGCACACGTCTGAACTCCAGTCACATCACGATCTCGTATGCC,2.41\r\n"
                             "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,1.07");
  tools.mmoContamin->SetText("AGATCGGAAGAGCGGTTCAGCAGGAATGCCGAG\r\nGTTCAGAGTTCTACAGTCCGACGATC");
  const char* names[] = {"quillon-tools-demux", "quillon-tools-split-convert",
                         "quillon-tools-overrep", "quillon-tools-dereplicator"};
  for (int i = 0; i < 4; ++i) {
    tools.pgTools->setCurrentIndex(i);
    EXPECT_FALSE(testing_support::SaveScreen(tools, names[i], 900, 560).isEmpty());
  }
  // A tool at work.
  tools.pgTools->setCurrentIndex(1);
  // The strip belongs to a running tool, so without a run it has to be shown by hand.
  tools.pnlToolProgress->setVisible(true);
  tools.lblToolProgress->setText("Processing 40% (Processed reads: 1200000)");
  tools.prgTool->setValue(40);
  EXPECT_FALSE(testing_support::SaveScreen(tools, "quillon-tools-running", 900, 560).isEmpty());
}
