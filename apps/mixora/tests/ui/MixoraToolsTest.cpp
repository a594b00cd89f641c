/*
 * Drives the windows from code: startup checks, window placement, the design window's file
 * buttons, cancelling and taxonomy page, the extractor, and the calculator's chart and report. A
 * test writes its input under the test home, opens the window on it, calls handlers or clicks
 * buttons, then inspects files and widgets. The design and extraction jobs outlast the call that
 * starts them, so WaitForJob has to come before their results are read. Message boxes land in the
 * recording object, which is created before the windows.
 */
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/tests/ui/MixoraUiFixture.h"
#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/EnhancedStrGridView.h"
#include "apps/mixora/ui/FrmGTE.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmMain.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using namespace mixora::testing;
using testing_support::RandomBases;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

TEST(MixoraStart, BothStartupChecksRunAndReport) {
  platform::ScopedRecordingUI ui;
  // The tests run beside no "system" folder.
  ASSERT_FALSE(fs::exists(fs::path(QUARN_BIN_DIR).parent_path() / "tests/system"));
  EXPECT_FALSE(StartupChecks());
  // A failed ASSERT ends the test here, so the read of Boxes()[0] below cannot run past the end of
  // the list.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("The application was not installed correctly."),
            std::string::npos);
}

// A window whose layout needs more room than its stored bounds still opens whole on the screen,
// and the design window's layout fits a screen 1024 pixels wide.
TEST(DesignWindow, OpensWholeOnTheScreen) {
  platform::ScopedRecordingUI ui;
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  EXPECT_LE(ppd.minimumSizeHint().width(), 1024);
  // The table font size of the settings (8 by default) is the grids' font size from the start.
  EXPECT_EQ(ppd.MGridView->font().pointSize(), 8);
  EXPECT_EQ(ppd.TaxoGridView->font().pointSize(), 8);
  EXPECT_EQ(ppd.TaxoGridView->font().family(), "Arial");

  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* wide = new QWidget(&window);
  const QRect free = window.screen()->availableGeometry();
  // Half the screen is more than the 50 pixels stored, yet below the cap in KeepOnScreen. On a
  // free area 1920 wide the window starts at x 1819 and grows to at least 960, which would run off
  // the right edge, so it must also move left to 960 or less.
  wide->setMinimumWidth(free.width() / 2);
  layout->addWidget(wide);
  window.setGeometry(free.right() - 100, free.top() + 10, 50, 50);
  KeepOnScreen(window);
  EXPECT_GE(window.width(), free.width() / 2);
  EXPECT_TRUE(free.contains(window.geometry()))
      << window.geometry().x() << "," << window.geometry().width();
}

// "Load Mismatch Table" loads step 1's table: the hit matrix of step 2 alone does not enable it.
TEST(DesignWindow, LoadMismatchTableNeedsStepOnesTable) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  // The content is no valid matrix: the button states depend on the file being there, not on what
  // it holds.
  WriteTestFile(std::string("Proj/") + HitMatrixFile, "x");
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  EXPECT_FALSE(ppd.btnLoadMisTable1->isEnabled());
  EXPECT_TRUE(ppd.btnLoadMisTable2->isEnabled());
  WriteTestFile(std::string("Proj/") + FullTableFile, "x");
  // The table appeared after the project was loaded, so the button states have to be worked out
  // again.
  ppd.UpdateFileButtons();
  EXPECT_TRUE(ppd.btnLoadMisTable1->isEnabled());
}

TEST(DesignWindow, CancelStopsStepOneWithoutSaving) {
  platform::ScopedRecordingUI ui;
  // 200 probes against 200 targets make 40,000 pairs, enough work for the job to be still running
  // when the click comes. The seeds, 1 to 200 and 1000 to 1199, do not overlap.
  for (int i = 0; i < 200; ++i) {
    WriteTestFile("Big/Probes/P" + std::to_string(i) + ".fasta",
                  ">p\r\n" + RandomBases(600, uint32_t(i + 1)) + "\r\n");
    WriteTestFile("Big/Targets/T" + std::to_string(i) + ".fasta",
                  ">t\r\n" + RandomBases(1500, uint32_t(1000 + i)) + "\r\n");
  }
  const std::string project = (TestHome() / "Big").string() + "/";
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  ppd.ComputeMisTable();
  ASSERT_TRUE(ppd.btnCancelJob->isEnabled());
  // The answer has to be queued before the click, because click() runs its handler before it
  // returns.
  ui.QueueAnswer(platform::IDYES);
  ppd.btnCancelJob->click();
  ppd.WaitForJob();
  EXPECT_FALSE(fs::exists(project + FullTableFile));
  EXPECT_TRUE(ppd.Log->toPlainText().contains("COMPUTE MISMATCH TABLE aborted after"));
  EXPECT_FALSE(ppd.btnCancelJob->isEnabled());
  EXPECT_TRUE(ppd.btnCompMisTbl->isEnabled());
}

TEST(DesignWindow, TaxonomyPageEditsAndSavesWithABackup) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  ASSERT_TRUE(ppd.btnSaveTaxo->isEnabled());
  // The model index takes row then column, while Cells takes column then row: both name the genus
  // of P1, in the first row below the titles.
  ppd.TaxoGridView->setCurrentIndex(ppd.TaxoGridView->model()->index(1, 6));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(ppd.TaxoGridView, &del);
  EXPECT_EQ(ppd.TaxoGrid.Cells(6, 1), "");
  ppd.btnSelect->click();
  EXPECT_EQ(ppd.windowTitle(), "Multi selection mode");
  EXPECT_EQ(ppd.btnSelect->text(), "Select mode");
  ppd.btnSaveTaxoClick();
  // Counts the names that begin with the backup prefix; rfind with position 0 matches only at the
  // start of the name.
  int backups = 0;
  for (const auto& entry : fs::directory_iterator(project + "Taxonomy"))
    backups += entry.path().filename().string().rfind("TaxonomyDB = Backup", 0) == 0;
  EXPECT_EQ(backups, 1);
  // Reading the file into a fresh grid shows that the edit reached the disk and not just the
  // window's own grid.
  TEnhancedStrGrid saved;
  ASSERT_TRUE(saved.LoadFromFile(project + TaxonomyFile));
  EXPECT_EQ(saved.Cells(6, 1), "");
}

TEST(Extractor, StartThroughTheWindowWritesFastaFilesAndTheTable) {
  platform::ScopedRecordingUI ui;
  // copy_file does not create folders, so the sample's folder has to exist first.
  fs::create_directories(TestHome() / "G/GBK Samples");
  fs::copy_file(testing_support::TestDataDir() / "genbank/cor6_6.gb",
                TestHome() / "G/GBK Samples/cor6_6.gb");
  TfrmGTE gte((TestHome() / "G").string(), MixoraTestIni());
  gte.btnOKClick();
  gte.WaitForJob();
  EXPECT_TRUE(gte.btnOK->isEnabled());
  EXPECT_TRUE(gte.LogFile->toPlainText().contains(
      "Total FASTA file created (including overwritten files): 6"));
  int fasta = 0;
  for (const auto& entry : fs::directory_iterator(TestHome() / "G/Converted Fasta"))
    fasta += entry.path().extension() == ".FASTA";
  EXPECT_EQ(fasta, 6);
  TEnhancedStrGrid table;
  ASSERT_TRUE(table.LoadFromFile((TestHome() / "G/Taxonomy/Taxonomy.TAX").string()));
  // Six sequences and the row of column titles.
  EXPECT_EQ(table.RowCount(), 7);
  gte.chkCheckDupe->setChecked(true);
  gte.reject(); // closing saves the settings
  // Opened only after the window has saved. The default passed below is false, so a true can come
  // only from the file.
  platform::IniFile ini(MixoraTestIni());
  EXPECT_TRUE(ini.ReadBool("GTE", "chkCheckDupe", false));
}

TEST(CalculatorFiles, TmChartIsSavedAsA24BitBitmap) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteCalculatorProject();
  ROpenedCalculator calculator(project);
  TfrmHPC& hpc = calculator.hpc;
  hpc.resize(900, 600);
  hpc.show();
  hpc.btnStartClick();
  const std::string file = project + "HPC Reports/Chart_01.bmp";
  ASSERT_TRUE(hpc.SaveChart(file));
  const std::string bmp = ReadFileBytes(file);
  // A bitmap's two headers take 14 + 40 = 54 bytes, so a longer file has pixel data and byte 28,
  // the low byte of the bits per pixel, can be read.
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(uint8_t(bmp[28]), 24);
  hpc.SaveReport(project + "HPC Reports/report.txt");
  const std::string report = ReadFileBytes(project + "HPC Reports/report.txt");
  EXPECT_NE(report.find(" T1\t\t"), std::string::npos);
  EXPECT_NE(report.find("\r\n"), std::string::npos);
}
