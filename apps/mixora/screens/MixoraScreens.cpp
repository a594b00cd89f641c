// Mixora's windows with fixture projects, for people to look at.
#include "apps/mixora/GteExtractor.h"
#include "apps/mixora/tests/ui/MixoraUiFixture.h"
#include "apps/mixora/ui/FrmGTE.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmMain.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "oldlib/ui/SelectDirDlg.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace mixora;
using namespace mixora::testing;
using testing_support::SaveScreen;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Like the other tests here, this checks only that a picture was saved, since SaveScreen's result
// must not be empty. What the picture shows is left to the person looking at it.
TEST(MixoraScreens, MainWindow) {
  platform::ScopedRecordingUI ui;
  TfrmMain main;
  main.FormCreate();
  EXPECT_FALSE(SaveScreen(main, "mixora_main").isEmpty());
}

TEST(MixoraScreens, DesignWindowAfterStepThree) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  // An assertion rather than an expectation, because the later steps need the mismatch table from
  // step one.
  ASSERT_TRUE(design.RunStepOne(project, 25));
  EXPECT_FALSE(SaveScreen(ppd, "mixora_design_mismatch", 1100, 820).isEmpty());
  ppd.ApplyDiezClick();
  ppd.WaitForJob();
  // The two fields form one tolerance: "10" and "1" give 10 + 0.1 = 10.1. They are set before the
  // start click so that the search runs with them.
  ppd.edtTolerance1->setText("10");
  ppd.edtTolerance2->setText("1");
  ppd.btn3StartCombClick();
  ppd.WaitForJob();
  EXPECT_FALSE(SaveScreen(ppd, "mixora_design_log", 1100, 820).isEmpty());
  // The log picture shows the page that was in front when the job ended; the hits picture needs
  // the mismatch tab brought forward first.
  ppd.PageCtrl->setCurrentWidget(ppd.tabMismatch);
  EXPECT_FALSE(SaveScreen(ppd, "mixora_design_hits", 1100, 820).isEmpty());
}

TEST(MixoraScreens, HitMapsAndTaxonomy) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteHitMapProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  ppd.ComputeMisTable();
  // The taxonomy run builds on the mismatch table, so that job has to end before the next one is
  // started.
  ppd.WaitForJob();
  ppd.radTaxonomy->setChecked(true);
  ppd.spnGraphHeight->setValue(500);
  ppd.spnBottDistance->setValue(60);
  ppd.btnComputeTaxoClick();
  ppd.WaitForJob();
  EXPECT_FALSE(SaveScreen(ppd, "mixora_hitmap_chart", 1100, 820).isEmpty());
  ppd.PageCtrl->setCurrentWidget(ppd.tabTaxonomy);
  EXPECT_FALSE(SaveScreen(ppd, "mixora_taxonomy", 1100, 820).isEmpty());
}

TEST(MixoraScreens, CalculatorAndFileManager) {
  platform::ScopedRecordingUI ui;
  // T1 equals the probe, T2 differs from it in 2 of 25 bases and T3 in 4, which gives mismatches
  // of 0, 8 and 16 percent and so three distinct cases to draw.
  WriteTestFile("H/Probes/P1.FASTA", ">P1\r\nACGTACGTACGTACGTACGTACGGT\r\n");
  WriteTestFile("H/Targets/T1.FASTA", ">T1\r\nACGTACGTACGTACGTACGTACGGT\r\n");
  WriteTestFile("H/Targets/T2.FASTA", ">T2\r\nACGTACGTACCTACGTACGTACGGA\r\n");
  WriteTestFile("H/Targets/T3.FASTA", ">T3\r\nACGAACGTACCTACGTTCGTACGGA\r\n");
  const std::string project = (TestHome() / "H").string() + "/";
  ROpenedCalculator calculator(project);
  TfrmHpcMan& manager = calculator.manager;
  TfrmHPC& hpc = calculator.hpc;
  hpc.spnF1->setValue(0);
  hpc.spnF2->setValue(50);
  hpc.spnNa1->setValue(390);
  hpc.btnStartClick();
  EXPECT_FALSE(SaveScreen(hpc, "mixora_hpc_chart", 1000, 700).isEmpty());
  // The same window is run a second time in another mode, so the chart has to be saved before this
  // click.
  hpc.ModeButtons[size_t(THpcMode::Na)]->click();
  hpc.spnT->setValue(60);
  hpc.btnStartClick();
  EXPECT_FALSE(SaveScreen(hpc, "mixora_hpc_report", 1000, 700).isEmpty());
  EXPECT_FALSE(SaveScreen(manager, "mixora_hpc_files", 760, 560).isEmpty());
}

TEST(MixoraScreens, ExtractorAfterARun) {
  platform::ScopedRecordingUI ui;
  const auto gb = testing_support::TestDataDir() / "genbank/cor6_6.gb";
  // copy_file does not create missing folders, so the sample folder must exist first. A failed
  // copy throws and ends the test before the extractor starts.
  std::filesystem::create_directories(TestHome() / "G/GBK Samples");
  std::filesystem::copy_file(gb, TestHome() / "G/GBK Samples/cor6_6.gb");
  TfrmGTE gte((TestHome() / "G").string(), MixoraTestIni());
  gte.btnOKClick();
  gte.WaitForJob();
  EXPECT_FALSE(SaveScreen(gte, "mixora_gte").isEmpty());
}

TEST(MixoraScreens, FolderPicker) {
  platform::ScopedRecordingUI ui;
  // Gives the dialog one subfolder and one plain file side by side in the directory it opens.
  WriteTestFile("Projects/One/readme.txt", "x");
  WriteTestFile("Projects/notes.txt", "x");
  oldlib::TSelectDirDlg dialog;
  dialog.setWindowTitle("Choose a folder for your new project");
  dialog.SetDirectory((TestHome() / "Projects").string());
  dialog.show();
  // The folder tree fills in the background.
  QElapsedTimer wait;
  wait.start();
  // Events are processed during the wait because a plain sleep would block this thread, and the
  // tree could not take in the entries found in the background. Each pass handles events for at
  // most about 50 ms.
  while (wait.elapsed() < 700)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(SaveScreen(dialog, "mixora_select_folder").isEmpty());
}
