// Screenshots of DnaWelto's windows and controls with real reads (build/screens/*.png).
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/ContigMap.h"

#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/Cube.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;

std::vector<std::string> SangerReads() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(TestDataDir() / "sanger-pairs"))
    if (entry.path().extension() == ".ab1") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The shared cursor and quality-bar bitmaps, as the main window sets them up.
class Screens : public ::testing::Test {
protected:
  void SetUp() override {
    TChromaDisplay::SetCursor(&cursor);
    TChromaDisplay::SetQvBitmap(&qv);
    TChromaDisplay::CreateCursorBitmap();
    TChromaDisplay::CreateQvBitmap();
  }
  void TearDown() override {
    TChromaDisplay::SetCursor(nullptr);
    TChromaDisplay::SetQvBitmap(nullptr);
  }
  QImage cursor, qv;
  foundation::TRamLog log;
};

TEST_F(Screens, ChromatogramDisplayOfARealRead) {
  sequence::TCubeObj read(&log);
  ASSERT_TRUE(read.Import(SangerReads().front()));

  // Two displays: one in the middle of the read with a highlighted base, one with the grid
  // cursor two columns before the read (the trace pushed right, the margin hatched).
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* middle = new TChromaDisplay(&form);
  auto* start = new TChromaDisplay(&form);
  for (TChromaDisplay* display : {middle, start}) {
    display->setFixedHeight(200);
    layout->addWidget(display);
  }
  form.resize(1000, 404);
  form.show();
  QApplication::processEvents();
  for (TChromaDisplay* display : {middle, start}) {
    display->SetShowCursor(true);
    ASSERT_TRUE(display->AssignCube(&read, false));
  }
  middle->SetIsActive(true);
  middle->SetCursPos(120);
  middle->SetHighlightBase(124);
  middle->DrawSampleNameInChroma();
  start->SetInfoLineType(ltBase);
  start->SetCursPos(-2);
  EXPECT_FALSE(SaveScreen(form, QStringLiteral("dnawelto_chroma_display")).isEmpty());
}

TEST_F(Screens, ChromatogramHostOfAnAssembly) {
  std::vector<std::string> files = SangerReads();
  files.resize(4);
  assembly::TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (TestHome() / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));

  TChromaSupport host;
  host.resize(1000, 400);
  host.show();
  QApplication::processEvents();
  host.SetDefViewerHeight(130);
  for (int i = 0; i < job.Count(); ++i)
    if (job.getCub(i)->NoOfSamples() > 0) host.CreateNewViewer(job.getCub(i), false);
  host.resize(1000, 400);
  host.UpdateCursor(60);
  // The scroll bar comes with the last display: let the widths settle before the name is
  // written on the active display.
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
  host.SetActiveChroma(host.GetChroma(1));
  EXPECT_FALSE(SaveScreen(host, QStringLiteral("dnawelto_chroma_host")).isEmpty());
}

TEST_F(Screens, ContigMapOfTenReads) {
  std::vector<std::string> files = SangerReads();
  ASSERT_EQ(files.size(), 10u);
  assembly::TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (TestHome() / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));

  TContigMap map;
  for (int i = 0; i < job.Count(); ++i) {
    auto* arrow = new TArrowShape(map.Content);
    arrow->Cube = job.getCub(i);
    arrow->Generate();
    map.AddArrow(arrow);
  }
  map.resize(700, 200);
  map.Initializing = false;
  map.SetGridCols(job.CellCount() - 1);
  map.RescaleArrows();
  map.AdjustHeight();
  map.SetViewer(150, 90);
  map.SetActive(job.getCub(2));
  EXPECT_FALSE(SaveScreen(map, QStringLiteral("dnawelto_contig_map")).isEmpty());
}

} // namespace
} // namespace dnawelto
