// The read list over a FASTQ file with trimmed reads and over a real SFF file, for people to
// look at.
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/widgets/tests/ListerFixture.h"
#include "platform/testing/Screens.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Shows a read list beside its scroll bar, fills it from an engine and saves the window as a
// picture. The tests process a generated FASTQ file or a stored SFF file first, then pass the
// engine here. The list is given a pointer to the engine, which outlives the window because the
// caller owns it.
void Shoot(legacy::TNgCube& engine, const char* name) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* lister = new TNGLister;
  auto* scrollBar = new QScrollBar(Qt::Vertical);
  layout->addWidget(lister);
  layout->addWidget(scrollBar);
  // Set before the window is sized and shown, because the list reports an error when it must refit
  // its rows without a scroll bar.
  lister->SetScrollBar(scrollBar);
  lister->SetShowNumbers(true);
  window.resize(960, 420);
  window.show();
  lister->AssignContainer(&engine);
  lister->SetRow(3);
  EXPECT_FALSE(testing_support::SaveScreen(window, name, 960, 420).isEmpty());
}

} // namespace

TEST(ListerScreens, FastqReads) {
  auto engine = quillon_test::ProcessedEngine("reads.fastq", quillon_test::NumberedFastq(500));
  Shoot(*engine, "quillon_read_list_fastq");
}

TEST(ListerScreens, SffReads) {
  quillon::TCubeProces engine;
  ASSERT_TRUE(engine.OpenFileR(
      (testing_support::TestDataDir() / "sff/E3MFGYR02_random_10_reads.sff").string()));
  ASSERT_TRUE(engine.Process(""));
  Shoot(engine, "quillon_read_list_sff");
}
