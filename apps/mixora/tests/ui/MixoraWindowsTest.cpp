/*
 * Takes the windows through whole working sessions on small projects: the first start and a lost
 * project folder, the design steps one to three, the hit maps, and the calculator's file manager.
 * The design steps build on each other, so a test loads the project, starts a step, waits for its
 * job and only then checks the log, the grid and the files or starts the next step. Settings pass
 * from one window to a later reader through the INI file in the test home. The last test calls the
 * hit map computation directly, on a grid filled by hand.
 */
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/MixoraProject.h"
#include "apps/mixora/tests/ui/MixoraUiFixture.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmMain.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "apps/mixora/ui/HitMaps.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using namespace mixora::testing;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

TEST(MixoraStart, FreshHomeCreatesTheDemoProjectItsFoldersAndTheSettingsFile) {
  platform::ScopedRecordingUI ui;
  {
    // The block destroys the first window before its settings are read back and before a second
    // window opens on the same file.
    TfrmMain main;
    main.FormCreate();
    EXPECT_TRUE(main.FirstRun());
    const std::string demo = (TestHome() / ".config/Mixora/Demo project/").string();
    EXPECT_EQ(main.GetProjectFolder(), demo);
    for (const char* sub : ProjectSubfolders)
      EXPECT_TRUE(fs::is_directory(demo + sub)) << sub;
    EXPECT_TRUE(fs::exists(MixoraIniFile()));
    EXPECT_EQ(main.lblCurProj->text().toStdString(), "Current project: " + demo);
    EXPECT_TRUE(main.btnPPD->isEnabled());
    // The only box is the shortcut question, and its default answer makes no shortcut.
    EXPECT_TRUE(ui.Boxes().empty());
    main.OfferShortcut();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "Create a shortcut to Mixora on your desktop?");
    EXPECT_TRUE(!fs::exists(TestHome() / "Desktop") || fs::is_empty(TestHome() / "Desktop"));
    main.close();
  }
  platform::IniFile ini(MixoraIniFile());
  EXPECT_EQ(ini.ReadString("Global", "CurrentProject", ""),
            (TestHome() / ".config/Mixora/Demo project/").string());

  // A project deleted between runs: the demo project takes its place, and the user is told.
  fs::create_directories(TestHome() / "Gone");
  {
    // The folder exists while its path is stored and is removed afterwards, so the next start
    // finds a setting that names a missing folder. The block ends the writer's life before the
    // window reads the file.
    platform::IniFile write(MixoraIniFile());
    write.WriteString("Global", "CurrentProject", (TestHome() / "Gone").string());
  }
  fs::remove(TestHome() / "Gone");
  // Drops the shortcut question, so that the one box counted below is the message about the lost
  // folder.
  ui.Clear();
  TfrmMain again;
  again.FormCreate();
  EXPECT_FALSE(again.FirstRun());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Previous project folder cannot be found"), std::string::npos);
}

TEST(MixoraStart, NoProjectRefusesTheToolsEvenWhenAFolderIsChosen) {
  platform::ScopedRecordingUI ui;
  TfrmMain main;
  main.FormCreate();
  // Stands for a dialog the user cancels, so that no real one can open while the project is being
  // set.
  main.PickFolder = [](const std::string&, std::string&) { return false; };
  fs::create_directories(TestHome() / "P");
  main.SetProjectFolder((TestHome() / "P").string());
  // The folder is deleted after it was accepted, which leaves the window with a current project
  // that no longer exists.
  fs::remove_all(TestHome() / "P");
  ui.Clear();
  bool asked = false;
  main.PickFolder = [&](const std::string&, std::string& Folder) {
    asked = true;
    Folder = (TestHome() / "New").string();
    fs::create_directories(Folder);
    return true;
  };
  // The call that had to ask still answers false, although the folder picked is valid and becomes
  // the current project, with a slash added to its path. The flag shows that the picker was really
  // reached.
  EXPECT_FALSE(main.CheckProjectReady());
  EXPECT_TRUE(asked);
  EXPECT_EQ(main.GetProjectFolder(), (TestHome() / "New/").string());
}

TEST(DesignWindow, StepsOneToThreeOnTheFixtureProject) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  // First run: combinations of 2 and every tolerance "0", so step 4 is off.
  EXPECT_TRUE(ppd.chkBy2->isChecked());
  EXPECT_FALSE(ppd.grpStep4->isEnabled());
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  // Four probe columns and five target rows, plus one column and one row of names.
  EXPECT_EQ(ppd.MGrid.ColCount(), 5);
  EXPECT_EQ(ppd.MGrid.RowCount(), 6);
  EXPECT_EQ(ppd.lblCurProj->text().toStdString(), "  Current project: " + project + " ");
  // Nine sequences and the row of column titles.
  EXPECT_EQ(ppd.TaxoGrid.RowCount(), 10);

  ppd.spnMismThres1->setValue(25);
  ppd.ComputeMisTable();
  // The call returns while the job still counts as running; grid and files are checked only after
  // WaitForJob.
  EXPECT_TRUE(ppd.Busy());
  ppd.WaitForJob();
  ASSERT_TRUE(fs::exists(project + FullTableFile));
  EXPECT_EQ(ppd.MGrid.Cells(1, 1), "15");
  EXPECT_EQ(ppd.MGrid.Cells(2, 3), "5");
  EXPECT_TRUE(ppd.btnApplyDiez->isEnabled());
  EXPECT_TRUE(ppd.grpClade->isEnabled()); // the taxonomy file exists
  EXPECT_TRUE(ppd.Log->toPlainText().contains("JOB STARTED: COMPUTE MISMATCH TABLE"));

  ppd.ApplyDiezClick();
  ppd.WaitForJob();
  ASSERT_TRUE(fs::exists(project + HitMatrixFile));
  // The grid has shrunk from four probes by five targets to three by four, so a cell position used
  // after step 1 may now belong to another pair.
  EXPECT_EQ(ppd.MGrid.ProbeCount(), 3);
  EXPECT_EQ(ppd.MGrid.TargetCount(), 4);
  EXPECT_TRUE(ppd.btn3StartComb->isEnabled());
  EXPECT_TRUE(ppd.Log->toPlainText().contains("1 replicate sequences found."));

  ppd.edtTolerance1->setText("10");
  ppd.edtTolerance2->setText("1");
  EXPECT_TRUE(ppd.grpStep4->isEnabled());
  ppd.btn3StartCombClick();
  ppd.WaitForJob();
  EXPECT_TRUE(fs::exists(project + FinalListFile));
  // The 4 of the total is the number of targets left after step 2, not the five loaded.
  EXPECT_TRUE(ppd.Log->toPlainText().contains(" Maximum hit: 4 of 4"));
  EXPECT_TRUE(ppd.btn4OptimizeTm->isEnabled());
  EXPECT_TRUE(fs::exists(project + "Log - Proj.LOG.RTF"));

  // The Help menu's tools on the final list.
  ppd.PickCombinationFile = [&](const QString&) {
    // Answers the window's request for a file with the list that step 3 wrote, so no dialog has to
    // open.
    return QString::fromStdString(project + FinalListFile);
  };
  ppd.mnuShowStatsClick();
  EXPECT_TRUE(ppd.Log->toPlainText().contains("Lowest  Tm difference among all probe mixes: 0"));
  EXPECT_TRUE(ppd.Log->toPlainText().contains("Highest Tm difference among all probe mixes: 8"));
  ppd.mnuConvComb2TxtClick();
  EXPECT_TRUE(fs::exists(project + "Combinations-Crosshybrid removed.TXT"));
  // Closing writes the settings, so the INI file is opened only afterwards. The default of 0
  // passed for the threshold differs from the 25 expected, so a value that was not saved would
  // show.
  ppd.close();
  platform::IniFile ini(MixoraTestIni());
  EXPECT_EQ(ini.ReadInteger("PPD_Trshld", "MismatchTrshld1", 0), 25);
  EXPECT_EQ(ini.ReadString("PPD_Tm", "edtTolerance1", ""), "10");
}

// With a threshold every probe passes, one probe hits every target and step 3 ends at once.
TEST(DesignWindow, OneProbeHittingEveryTargetEndsTheJob) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteDesignProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  ASSERT_TRUE(design.RunStepOne(project, ppd.spnMismThres1->maximum()));
  ppd.ApplyDiezClick();
  ppd.WaitForJob();
  ppd.btn3StartCombClick();
  ppd.WaitForJob();
  EXPECT_TRUE(ppd.Log->toPlainText().contains(" hits all targets!"));
  // Guards back(), which is undefined on an empty list. Only the last box is compared, so earlier
  // ones do not matter.
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_EQ(ui.Boxes().back().text, "Job successfully ended!");
  ppd.close();
}

TEST(DesignWindow, ProjectWithoutProbesIsRefused) {
  platform::ScopedRecordingUI ui;
  // Writing a target alone gives a project folder that exists but has no probe in it.
  WriteTestFile("Empty/Targets/T1.fasta", ">T\r\nACGT\r\n");
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  EXPECT_FALSE(ppd.LoadProjectFiles((TestHome() / "Empty").string()));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Please load at least one FASTA sequence"), std::string::npos);
}

TEST(HitMaps, EightChartsAndAHitTablePerProbe) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteHitMapProject();
  ROpenedDesignWindow design;
  TfrmPPD& ppd = design.ppd;
  ASSERT_TRUE(ppd.LoadProjectFiles(project));
  ppd.ComputeMisTable();
  ppd.WaitForJob();
  ppd.radTaxonomy->setChecked(true);
  // The window has not been shown, so isVisible() would be false for its children; isVisibleTo
  // asks whether the button would appear along with the window.
  EXPECT_TRUE(ppd.btnComputeTaxo->isVisibleTo(&ppd));
  for (int round = 0; round < 2; ++round) { // twice: the "Pm" column is added once
    ppd.btnComputeTaxoClick();
    ppd.WaitForJob();
  }
  const std::string folder = project + "Taxonomy/";
  for (const char* rank :
       {"Gene", "Domain", "Phylum", "Class", "Order", "Family", "Genus", "Species"}) {
    const std::string bmp = ReadFileBytes(folder + "Chart " + rank + ".BMP");
    ASSERT_GT(bmp.size(), 54u) << rank;
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The field is two bytes, low byte first: 24 | 0 << 8 = 24. The casts keep a byte above 127
    // from turning negative where char is signed.
    EXPECT_EQ(uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8, 24) << rank; // bits per pixel
  }
  // The nine columns of the taxonomy table and the one "Pm" column, even after two runs.
  EXPECT_EQ(ppd.TaxoGrid.ColCount(), 10);
  for (const char* probe : {"Q1", "Q2", "Q3"}) {
    mixora::TEnhancedStrGrid hit;
    ASSERT_TRUE(hit.LoadFromFile(folder + "_" + probe + ".HIT")) << probe;
    EXPECT_EQ(hit.ColCount(), 10);
    EXPECT_EQ(hit.Cells(9, 0), "Pm");
  }
  mixora::TEnhancedStrGrid q1;
  q1.LoadFromFile(folder + "_Q1.HIT");
  const int s1 = q1.FindInCol(8, "S1", false);
  // Row 0 holds the titles, so a sequence that was found has a row above 0.
  ASSERT_GT(s1, 0);
  // Q1 and S1 differ at 3 of their 20 bases: 3 / 20 = 15 percent.
  EXPECT_EQ(q1.Cells(9, s1), "15");
  EXPECT_FALSE(ppd.imgChart->pixmap().isNull());

  // The whole part is padded to two digits and the tie at 7.25 goes down to 07.2, not up to 07.3;
  // a whole number is printed without decimals.
  EXPECT_EQ(PmText(7.25L), "07.2");
  EXPECT_EQ(PmText(12.0L), "12");
}

TEST(CalculatorFiles, AutoLoadTakesTheProbeFromTheProbeList) {
  platform::ScopedRecordingUI ui;
  const std::string project = WriteCalculatorProject();
  // Has to be written before the calculator is opened, because the files are loaded during its
  // Prepare call.
  WriteTestFile("H/Targets/T2.FASTA", ">T2\r\nACGTACGTACGTACGTAAAA\r\n");
  ROpenedCalculator calculator(project);
  TfrmHpcMan& manager = calculator.manager;
  TfrmHPC& hpc = calculator.hpc;
  ASSERT_EQ(manager.SetCount(), 1);
  EXPECT_EQ(manager.GetProbe(), project + "Probes/P1.FASTA");
  ASSERT_EQ(manager.TargetCount(), 2);
  // Targets count from 0, so 1 is the second file.
  EXPECT_EQ(manager.GetTarget(1), project + "Targets/T2.FASTA");
  EXPECT_TRUE(manager.IsReady());

  // Three files dropped on the probe box: the last stays.
  manager.DropFiles(manager.Sets()[0].Probe, {"/a.fasta", "/b.fasta", "/c.fasta"});
  EXPECT_EQ(manager.GetProbe(), "/c.fasta");
  // Brings back the project's own files in place of the dropped paths, as the calculations below
  // need real sequences.
  manager.AutoLoad();

  // The lowest concentrations the boxes accept, and unreachable values printed as such.
  EXPECT_EQ(hpc.spnNa1->minimum(), 1);
  EXPECT_EQ(hpc.spnF1->minimum(), 0);
  // The buttons are indexed by the value of THpcMode, so their order has to follow that enum.
  hpc.ModeButtons[size_t(THpcMode::Na)]->click();
  EXPECT_FALSE(hpc.spnNa1->isEnabled());
  hpc.spnT->setValue(99);
  hpc.btnStartClick();
  EXPECT_TRUE(hpc.mmoReport->toPlainText().contains(" T1\t\tnot reachable\t\t100"));
  hpc.ModeButtons[size_t(THpcMode::Tm_F)]->click();
  // 20 to 100 is a valid range, so the upper box stays as it is. An upper end of 10 would then
  // turn the range round to 20-10, so the lower box is pulled down and the report covers the
  // single point 10-10.
  hpc.spnF1->setValue(20);
  EXPECT_EQ(hpc.spnF2->value(), 100);
  hpc.spnF2->setValue(10);
  EXPECT_EQ(hpc.spnF1->value(), 10); // the lower bound follows
  hpc.btnStartClick();
  EXPECT_TRUE(hpc.mmoReport->toPlainText().contains(" Formamide concentration: 10-10 %"));
}

TEST(CalculatorFiles, DraggingOverASetRemovesTheTargetPlaceholder) {
  platform::ScopedRecordingUI ui;
  fs::create_directories(TestHome() / "E");
  TfrmHpcMan manager((TestHome() / "E").string(), MixoraTestIni());
  manager.AddSet();
  EXPECT_EQ(manager.Sets()[0].Targets->item(0)->text(), TargetPlaceholder);
  EXPECT_FALSE(manager.btnAddAll->isEnabled()); // no targets in the project
  // The drag is reported on the probe box, yet it is the target list of the same set that loses
  // its placeholder. The set is then empty and so not ready.
  manager.DragEntered(manager.Sets()[0].Probe);
  EXPECT_EQ(manager.TargetCount(), 0);
  EXPECT_FALSE(manager.IsReady());
}

namespace {
// Discards the log lines, so that the computation can run without a window to show them.
class TQuietSink : public TDesignSink {
public:
  void Log(const std::string&, TLogColour) override {}
};
} // namespace

TEST(HitMaps, TmCorrectionsRaiseEveryProbeToTheLargestTmTerm) {
  const std::string project = WriteHitMapProject();
  TMismatchGrid grid;
  // Column first: two probe columns and one target row, each with one more for the names.
  grid.SetSize(3, 2);
  grid.SetCell(1, 0, "Q1.fasta");
  grid.SetCell(2, 0, "Q2.fasta");
  // The names here end in .fasta while the taxonomy table says S1; the value looked up under S1
  // below shows that the two are still matched.
  grid.SetCell(0, 1, "S1.fasta");
  grid.ResizeMarks();
  grid.GcConstant = 0.8L;
  grid.SetProbeGc(1, 50); // Tm term 40
  grid.SetProbeGc(2, 40); // Tm term 32
  grid.SetValue(1, 1, 10);
  grid.SetValue(2, 1, 10);
  TEnhancedStrGrid taxonomy;
  ASSERT_TRUE(taxonomy.LoadFromFile(project + "Taxonomy/Taxonomy.TAX"));
  THitMapSettings settings;
  settings.TmCorrections = true;
  TQuietSink sink;
  const THitMapResult result = ComputeHitMaps(grid, taxonomy, project, settings, sink);
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(result.Charts, 8);
  EXPECT_EQ(result.HitTables, 2);
  EXPECT_NEAR(double(grid.GetValue(1, 1)), 10.0, 1e-12);
  // The larger term is 0.8 * 50 = 40. The second probe has 0.8 * 40 = 32 and is raised by the 8
  // missing, 10 + 8 = 18, while the first gains 0. The grid itself is changed, so the second call
  // below starts from these values.
  EXPECT_NEAR(double(grid.GetValue(2, 1)), 18.0, 1e-12);
  const int s1 = taxonomy.FindInCol(8, "S1", false);
  EXPECT_EQ(taxonomy.Cells(9, s1), "18"); // the last probe's value stays in the table

  // A table whose "strain" column is not the ninth is reported, and the maps are still drawn.
  platform::ScopedRecordingUI ui;
  // Column 8 counted from 0 is the ninth; only its title changes, the names in it stay.
  taxonomy.SetCell(8, 0, "Isolate");
  EXPECT_EQ(ComputeHitMaps(grid, taxonomy, project, settings, sink).Charts, 8);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The \"strain\" was not found on column 9-1");
}
