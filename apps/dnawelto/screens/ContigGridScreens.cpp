// Screenshots of the contig grid: a real forward/reverse pair assembled into one contig, and a
// synthetic job of 96 reads (build/screens/*.png).
#include "apps/dnawelto/ui/ContigGrid.h"

#include "ScreenJobs.h"

#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

using dnawelto_screens::SetDefaultColours;
using dnawelto_screens::SyntheticReads;
using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;

void MoveMouse(TContigGrid& grid, int col, int row) {
  const QPoint at = grid.CellRect(col, row).center();
  QMouseEvent event(QEvent::MouseMove, QPointF(at), grid.viewport()->mapToGlobal(QPointF(at)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &event);
}

class ContigGridScreens : public ::testing::Test {
protected:
  foundation::TRamLog log;
  assembly::TAsmJob job{&log};

  void Assemble(std::vector<std::string>& files) {
    SetDefaultColours(job);
    job.InputSamples = &files;
    job.ProjName = (TestHome() / "project.WeltoProj").string();
    ASSERT_TRUE(job.StartAssembly(false));
  }
};

TEST_F(ContigGridScreens, ARealForwardReversePair) {
  std::vector<std::string> files = {
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_1_F.ab1").string(),
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_2_R.ab1").string()};
  Assemble(files);
  TContigGrid grid;
  grid.AsmJob = &job;
  grid.SetFirstCellSize(110); // the settings' header length
  grid.ShowJobLines();
  grid.resize(1000, grid.WantedHeight() + 60);
  grid.show();
  QApplication::processEvents();
  // The first mismatch, a selection on the first read and the hint of a read base.
  grid.SimulateClick();
  const int row = 0;
  const int col = std::max(grid.LineStart(row) + 2, grid.Col() - 4);
  grid.FocusCell(col, row, false);
  grid.Select(row, col, col + 3);
  grid.ReplaceBase(col + 10, grid.RowCount() - 1, u'N');
  MoveMouse(grid, grid.LeftCol() + 40, 1);
  EXPECT_TRUE(grid.HintLabel()->isVisible());
  EXPECT_FALSE(SaveScreen(grid, QStringLiteral("dnawelto_contig_grid_pair")).isEmpty());
}

TEST_F(ContigGridScreens, NinetySixSyntheticReads) {
  std::vector<std::string> files = SyntheticReads(96, 800, 2000);
  Assemble(files);
  TContigGrid grid;
  grid.AsmJob = &job;
  grid.SetFirstCellSize(110);
  grid.ShowJobLines();
  grid.resize(1200, 700);
  grid.show();
  QApplication::processEvents();
  // Reads over a short region, so that every row in view holds bases: the last reads where they
  // start, the ruler and the contig row.
  const int lastRead = grid.RulerLine - 1;
  grid.FocusCell(grid.LineStart(lastRead) + 30, lastRead, false);
  grid.SetTopRow(grid.RowCount());
  grid.SetLeftCol(grid.LineStart(lastRead) - 20);
  EXPECT_FALSE(SaveScreen(grid, QStringLiteral("dnawelto_contig_grid_96_reads")).isEmpty());
}

} // namespace
} // namespace dnawelto
