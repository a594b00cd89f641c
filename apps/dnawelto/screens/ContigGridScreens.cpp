// Screenshots of the contig grid: a real forward/reverse pair assembled into one contig, and a
// synthetic job of 96 reads (build/screens/*.png).
#include "apps/dnawelto/ui/ContigGrid.h"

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

using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;

// The letter colours the settings window gives a job by default.
void SetDefaultColours(assembly::TAsmJob& job) {
  job.BaseColorA = 0x00C000;
  job.BaseColorC = 0xFF0000;
  job.BaseColorG = 0x000000;
  job.BaseColorT = 0x0000FF;
  job.BaseColorN = 0x808080;
  job.BaseColorGap = 0x587694;
}

// Reads cut from a random region at evenly spread starts, every second one reverse-complemented,
// with one error in a hundred bases, written as FASTA files.
std::vector<std::string> SyntheticReads(int Reads, int Length, int Region) {
  std::mt19937 next(12345);
  std::string region;
  for (int i = 0; i < Region; ++i)
    region += "ACGT"[next() & 3];
  std::vector<std::string> files;
  const int step = (Region - Length) / (Reads - 1);
  for (int k = 0; k < Reads; ++k) {
    std::string read = region.substr(size_t(k * step), size_t(Length));
    for (char& base : read)
      if (next() % 100 == 0) base = "ACGT"[next() & 3];
    if (k % 2 == 1) {
      std::string reversed(read.rbegin(), read.rend());
      for (char& base : reversed)
        base = base == 'A' ? 'T' : base == 'C' ? 'G' : base == 'G' ? 'C' : 'A';
      read = reversed;
    }
    char name[32];
    std::snprintf(name, sizeof name, "read%04d.fasta", k);
    const std::string file = (TestHome() / name).string();
    std::ofstream(file, std::ios::binary) << ">" << name << "\r\n" << read << "\r\n";
    files.push_back(file);
  }
  return files;
}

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
