// Dereplicator's main window and cluster viewer: first start, settings, the run with CD-HIT
// itself, and the viewer on cluster files.
#include "apps/dereplicator/tests/DereplicatorFixtures.h"
#include "apps/dereplicator/ui/ClusterChartView.h"
#include "apps/dereplicator/ui/FrmDereplicator.h"
#include "apps/dereplicator/ui/FrmViewer.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/ui/cvMemoUi.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TextContrast.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace dereplicator;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Gives a test the application name that the settings path needs and a recorder in place of real
// message boxes and beeps. Tests declare it before the form, so the recorder outlives the window
// that reports to it.
struct DereplicatorWindow {
  DereplicatorWindow() { legacy::AppName = kAppName; }
  fs::path IniFile() const { return legacy::GetAppIniFileName(false); }
  // The constructor only queues LateStartup for the event loop, which these tests do not run, so
  // it is called directly. Should the queued call arrive later, FStarted makes it do nothing.
  std::unique_ptr<TfrmDereplicator> Open() {
    auto form = std::make_unique<TfrmDereplicator>();
    form->LateStartup();
    return form;
  }
  platform::ScopedRecordingUI ui;
};

// Cells takes the column first and the row second, the reverse of this function's own view of the
// grid.
std::vector<std::string> GridRow(const foundation::TEnhStrGrid* grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid->ColCount(); ++c)
    cells.push_back(grid->Cells(c, row));
  return cells;
}

} // namespace

TEST(DereplicatorWindow, FirstStartSettingsAndTheirFile) {
  DereplicatorWindow w;
  EXPECT_EQ(w.IniFile().filename(), "Murrel Sequence Dereplicator.ini");
  {
    // The inner scope destroys the first window before its file is read and a second window opens
    // on it.
    auto form = w.Open();
    EXPECT_EQ(form->windowTitle().toStdString(),
              std::string("Murrel Sequence Dereplicator") + " v" + std::to_string(5) + ".21.0");
    EXPECT_EQ(form->pgControl->currentWidget(), form->tabDereplicate);
    // Compares command lines rather than fields: with no stored settings, a trip through the
    // controls must give back the default options.
    EXPECT_EQ(CommandLineParams(form->Options()), CommandLineParams(TDereplicateOptions{}));
    EXPECT_FALSE(form->TesterMode());
    EXPECT_TRUE(form->lblCommandLine->isHidden());
    EXPECT_FALSE(form->spnD->isEnabled());
    EXPECT_FALSE(form->bntClusterStart->isEnabled()); // "Input.fasta" does not exist
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    // Checking the button emits toggled, which leads to radG0Click; that enables the group and
    // each spin box in it.
    form->radG0->setChecked(true);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    EXPECT_TRUE(form->spnS1->isEnabled());

    // The file must exist before its name is entered, since an output name is proposed and the
    // start button enabled just for an existing file.
    const fs::path reads = WriteTestFile("data/reads.fa", ">r\nACGT\n");
    form->edtClusterInp->setText(QString::fromStdString(reads.string()));
    EXPECT_EQ(form->edtClusterOut->text().toStdString(),
              (TestHome() / "data/reads-Dereplicated.fa").string());
    EXPECT_TRUE(form->bntClusterStart->isEnabled());
    form->spnC->setValue(95);
    // Page 2 is the log. It is saved as 2 below, yet the next window opens on page 0.
    form->pgControl->setCurrentWidget(form->tabOut);
    form->close();
  }
  platform::IniFile ini(w.IniFile());
  EXPECT_EQ(ini.ReadInteger("Dereplicate", "spnC", 0), 95);
  EXPECT_TRUE(ini.ReadBool("Dereplicate", "radG0", false));
  EXPECT_TRUE(ini.ValueExists("Form", "Top"));
  EXPECT_EQ(ini.ReadInteger("Form", "pgControl", -1), 2);
  // The viewer's place is saved too, though it was never shown.
  EXPECT_TRUE(ini.ValueExists("frmViewer", "Top"));

  // All the state of this second window comes from the file that the first one wrote on closing.
  auto again = w.Open();
  EXPECT_EQ(again->spnC->value(), 95);
  EXPECT_TRUE(again->radG0->isChecked());
  EXPECT_TRUE(again->GroupBox1->isEnabled());
  // The log page is not where the window reopens.
  EXPECT_EQ(again->pgControl->currentWidget(), again->tabDereplicate);
}

// CD-HIT itself, started from the window: its output in the log, the slow-run note on the first
// three runs only, and the clusters in the viewer.
TEST(DereplicatorWindow, ARunShowsItsClustersInTheViewer) {
  DereplicatorWindow w;
  {
    // A stored count of 2 makes this the third run, the last one to show the note. It has to be in
    // the file before Open, which loads the settings.
    platform::IniFile ini(w.IniFile());
    ini.WriteInteger("Others", "WarningShown", 2);
    ASSERT_TRUE(ini.Save());
  }
  auto form = w.Open();
  const std::string program = FindCdHitProgram(legacy::GetAppSystemFolder().string());
  if (program.empty()) GTEST_SKIP() << "cd-hit-est is not installed";
  const fs::path input = fixtures::WriteOneOneThreeFasta("run/reads.fa");
  form->edtClusterInp->setText(QString::fromStdString(input.string()));
  form->bntClusterStartClick();
  const std::string log = form->mmo->toPlainText().toStdString();
  EXPECT_NE(log.find(" - Process started."), std::string::npos) << log;
  EXPECT_NE(log.find("total seq: 5"), std::string::npos) << log;
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_NE(w.ui.Boxes()[0].text.find("may seem frozen"), std::string::npos);
  // The count went from 2 to 3 with the note, so the second run at the end of this test finds the
  // limit reached.
  EXPECT_EQ(form->WarningShown(), 3);
  // "Done" replaces the titles set during the run, because each status is built anew from the
  // program name.
  EXPECT_TRUE(form->windowTitle().endsWith(" - Done"));
  EXPECT_TRUE(form->bntClusterStart->isEnabled());
  // A short run ends with the two-tone signal only, never the system sound.
  EXPECT_EQ(w.ui.Beeps(), (std::vector<platform::RecordedBeep>{{1100, 120}, {16000, 70}}));

  TfrmViewer* viewer = form->Viewer();
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Cluster Viewer - reads-Dereplicated.fa");
  // One header row and one row per cluster size from 1 to 3.
  ASSERT_EQ(viewer->Grid->RowCount(), 4);
  // Size 1: two sequences in two clusters. Both lengths, 300 and 320 bases, are counted in column
  // 5, the third of the length columns that start at column 3.
  EXPECT_EQ(GridRow(viewer->Grid, 1),
            (std::vector<std::string>{"1", "2", "2", "0", "0", "2", "0", "0", ""}));
  // Size 3: three sequences in one cluster, so columns 1 and 2 now differ. The three 450-base
  // copies are counted together in column 6.
  EXPECT_EQ(GridRow(viewer->Grid, 3),
            (std::vector<std::string>{"3", "3", "1", "0", "0", "0", "3", "0", ""}));
  EXPECT_EQ(ClusterChartCurves(viewer->crt1), 1);
  EXPECT_EQ(ClusterChartCurves(viewer->crt6), 4);

  form->bntClusterStartClick(); // the note is not shown again
  EXPECT_EQ(w.ui.Boxes().size(), 1u);
}

TEST(DereplicatorWindow, AMissingProgramIsNamedAndNothingRuns) {
  DereplicatorWindow w;
  auto form = w.Open();
  // PATH belongs to the whole process. It is put back right after the click and before the first
  // ASSERT, which would leave the test early on a failure.
  qputenv("PATH", "/nonexistent");
  form->edtClusterInp->setText(
      QString::fromStdString(WriteTestFile("x/reads.fa", ">r\nACGT\n").string()));
  form->bntClusterStartClick();
  qputenv("PATH", "/usr/local/bin:/usr/bin:/bin");
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_NE(w.ui.Boxes()[0].text.find("che"), std::string::npos);
  // The click returns before Run, so not even the "Process started" line is written.
  EXPECT_TRUE(form->mmo->toPlainText().isEmpty());
}

TEST(ClusterViewer, LoadsReplacesAndReportsWhatItCannotRead) {
  DereplicatorWindow w;
  auto form = w.Open();
  TfrmViewer* viewer = form->Viewer();
  // LoadFile is called directly, so the viewer tests need no CD-HIT. The title drops just the last
  // extension: first.clstr gives "first", while a run's reads-Dereplicated.fa.clstr keeps its
  // ".fa".
  viewer->LoadFile(WriteTestFile("v/first.clstr", fixtures::kOneOneThreeClusters).string());
  EXPECT_EQ(viewer->windowTitle(), "Cluster Viewer - first");
  EXPECT_EQ(viewer->Grid->RowCount(), 4);
  EXPECT_EQ(viewer->Grid->Cells(3, 0), "Sq of len: 1-59");
  EXPECT_FALSE(viewer->lblProblems->isVisible());

  // All clusters of one sequence, one line unreadable: one-row report, the problem named.
  viewer->LoadFile(WriteTestFile("v/second.clstr", ">Cluster 0\n0\t80nt, >a... *\n1\tbroken\n"
                                                   ">Cluster 1\n0\t90nt, >b... *\n")
                       .string());
  EXPECT_EQ(viewer->windowTitle(), "Cluster Viewer - second");
  // Both clusters count as size 1: the broken line adds no second member to the first one. That
  // leaves the header and one row, whose column 2 holds the 2 clusters.
  EXPECT_EQ(viewer->Grid->RowCount(), 2);
  EXPECT_EQ(viewer->Grid->Cells(2, 1), "2");
  // A child widget is visible only while its window is, so this also shows that LoadFile opens the
  // viewer.
  EXPECT_TRUE(viewer->lblProblems->isVisible());
  EXPECT_NE(viewer->lblProblems->text().indexOf("1 line(s)"), -1);
  EXPECT_NE(viewer->lblProblems->toolTip().indexOf("Line 3"), -1);
  EXPECT_EQ(ClusterChartCurves(viewer->crt3), 4);

  // No cluster at all: the header row, cleared charts, a note.
  viewer->LoadFile(WriteTestFile("v/empty.clstr", "").string());
  EXPECT_EQ(viewer->Grid->RowCount(), 1);
  EXPECT_EQ(ClusterChartCurves(viewer->crt1), 0);
  EXPECT_EQ(viewer->lblProblems->text(), "The file holds no clusters.");
  // Unreadable lines and an empty file are reported in the label; up to here no message box has
  // appeared. The single box expected below therefore belongs to the missing file.
  EXPECT_TRUE(w.ui.Boxes().empty());

  // A missing file: its error, the charts cleared, the grid as it was.
  viewer->LoadFile(WriteTestFile("v/first2.clstr", fixtures::kOneOneThreeClusters).string());
  viewer->LoadFile((TestHome() / "v/missing.clstr").string());
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_EQ(ClusterChartCurves(viewer->crt1), 0);
  EXPECT_EQ(viewer->Grid->RowCount(), 4);
}

// Measures the contrast of the texts as they are painted, in the viewer and on each page of the
// main window. The extra broken line makes the problem label appear, so that its text is measured
// too.
TEST(ClusterViewer, EveryTextReads) {
  DereplicatorWindow w;
  auto form = w.Open();
  TfrmViewer* viewer = form->Viewer();
  viewer->LoadFile(
      WriteTestFile("v/c.clstr", std::string(fixtures::kOneOneThreeClusters) + "1\tbroken line\n")
          .string());
  // A grab covers the widget at its present size, so the window is enlarged first.
  viewer->resize(1000, 1900);
  const QImage shot = viewer->grab().toImage();
  EXPECT_EQ(
      testing_support::LowContrastReport(testing_support::MeasureTexts(*viewer, *viewer, shot)),
      "");
  for (QWidget* page :
       {form->tabDereplicate, form->tabHardware, form->tabOut, form->tabOther, form->tabAbout}) {
    // A tab widget shows one page at a time, so a page must be made current before its picture is
    // taken.
    form->pgControl->setCurrentWidget(page);
    const QImage pageShot = form->grab().toImage();
    EXPECT_EQ(
        testing_support::LowContrastReport(testing_support::MeasureTexts(*form, *form, pageShot)),
        "");
  }
}

// CD-HIT refuses to run: its message is in the log, and the cluster file of an earlier
// run with the same output name is not shown as this run's result.
TEST(DereplicatorWindow, AFailedRunShowsNoOldClusters) {
  DereplicatorWindow w;
  auto form = w.Open();
  if (FindCdHitProgram(legacy::GetAppSystemFolder().string()).empty())
    GTEST_SKIP() << "cd-hit-est is not installed";
  // Entering this input proposes the output reads-Dereplicated.fa, whose cluster file is the old
  // one planted below.
  const fs::path input = fixtures::WriteOneOneThreeFasta("fail/reads.fa");
  form->edtClusterInp->setText(QString::fromStdString(input.string()));
  WriteTestFile("fail/reads-Dereplicated.fa.clstr", fixtures::kOneOneThreeClusters);
  form->spnM->setValue(10); // too little memory for CD-HIT's tables
  form->bntClusterStartClick();
  const std::string log = form->mmo->toPlainText().toStdString();
  EXPECT_NE(log.find("CD-HIT ended with exit code"), std::string::npos) << log;
  // Loading results is on by default and the old cluster file exists, so the exit code alone keeps
  // the viewer closed.
  EXPECT_FALSE(form->Viewer()->isVisible());
}
