// Screenshots of the assembly window right after a run: a real forward/reverse pair with its
// chromatograms, and a synthetic job of 96 reads (build/screens/*.png).
#include "apps/dnawelto/ui/FrmGrid.h"

#include "ScreenJobs.h"

#include "apps/dnawelto/ui/ContigGrid.h"
#include "assembly/AsmJobDefaults.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;

class FrmGridScreens : public ::testing::Test {
protected:
  TFrmGrid form;

  // Runs the assembly in the shown window, as the Project Manager does for a new task.
  void Assemble(std::vector<std::string>& files) {
    form.resize(1280, 900);
    form.show();
    dnawelto_screens::SetDefaultColours(*form.AsmJob);
    form.AsmJob->InputSamples = &files;
    form.AsmJob->ProjName = (TestHome() / "project.WeltoProj").string();
    form.AsmJob->ViewerType = assembly::viContigAsm;
    ASSERT_TRUE(form.RunAssembly([this] { return form.AsmJob->StartAssembly(false); }));
  }

  void Save(const char* name, int width, int maxHeight) {
    form.resize(width, maxHeight);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(SaveScreen(form, name, width, std::min(maxHeight, form.WantedHeight())).isEmpty());
  }
};

TEST_F(FrmGridScreens, ARealForwardReversePair) {
  std::vector<std::string> files = {
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_1_F.ab1").string(),
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_2_R.ab1").string()};
  Assemble(files);
  Save("dnawelto_assembly_window_pair", 1280, 900);
}

TEST_F(FrmGridScreens, NinetySixSyntheticReads) {
  std::vector<std::string> files = dnawelto_screens::SyntheticReads(96, 800, 2000);
  Assemble(files);
  EXPECT_EQ(form.Grid->RowCount(), 98);
  // The user has scrolled to where the last reads start: every row in view holds bases.
  TContigGrid& grid = *form.Grid;
  const int lastRead = grid.RulerLine - 1;
  grid.FocusCell(grid.LineStart(lastRead) + 30, grid.RowCount() - 1, false);
  grid.SetTopRow(grid.RowCount());
  grid.SetLeftCol(grid.LineStart(lastRead) - 20);
  Save("dnawelto_assembly_window_96_reads", 1280, 900);
}

TEST_F(FrmGridScreens, OneChromatogramAndTheLogTab) {
  assembly::ApplyJobDefaults(assembly::RJobDefaults(), *form.AsmJob);
  form.resize(1100, 500);
  form.show();
  form.LoadSingleSample((TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_2_R.ab1").string());
  QApplication::processEvents();
  EXPECT_FALSE(
      SaveScreen(form, "dnawelto_chromatogram_editor", 1100, std::min(500, form.WantedHeight()))
          .isEmpty());
  form.PageControl->setCurrentWidget(form.tabLog);
  EXPECT_FALSE(SaveScreen(form, "dnawelto_assembly_window_log", 1100, 500).isEmpty());
}

} // namespace
} // namespace dnawelto
