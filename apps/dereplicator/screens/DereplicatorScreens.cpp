// Dereplicator's pages, and the cluster viewer on a real CD-HIT run over a set of sequence
// families of different sizes, lengths and identities.
#include "apps/dereplicator/ui/FrmDereplicator.h"
#include "apps/dereplicator/ui/FrmViewer.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

using namespace dereplicator;

namespace {

// Families of 1 to 12 members: a random sequence of 150 to 1,900 bases and copies of it with
// up to 6 % of their bases changed and a few bases cut from the end.
std::string FamilyFasta() {
  // The fixed seed makes the file, and so the pictures, the same on each run.
  std::string fasta;
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t range) {
    // A linear congruential step that wraps at 32 bits. The low bits of such a generator repeat
    // after short periods, so the lowest 8 are dropped before the remainder is taken.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  int read = 0;
  for (int family = 0; family < 160; ++family) {
    // Every ninth family gets 6 to 12 members, the others 1 to 4, so that large clusters are
    // present but few.
    const int members =
        family % 9 == 0 ? 6 + static_cast<int>(next(7)) : 1 + static_cast<int>(next(4));
    const int length = 150 + static_cast<int>(next(family % 5 == 0 ? 1750 : 500));
    const std::string base = testing_support::RandomBases(length, 1000u + family);
    for (int m = 0; m < members; ++m) {
      std::string copy = base;
      // The first member is the unchanged base. For a length of 150 the others get 0 to 9 changes,
      // and fewer bases may differ, since a position can be drawn twice.
      const int changes = m == 0 ? 0 : static_cast<int>(next(length * 6 / 100 + 1));
      for (int c = 0; c < changes; ++c) {
        const size_t at = next(static_cast<uint32_t>(copy.size()));
        // Steps 1 to 3 places on in "ACGT", so the base always changes: C is at 1, and with a draw
        // of 2 the index is (1 + 1 + 2) % 4 = 0, an A.
        copy[at] = "ACGT"[(std::string("ACGT").find(copy[at]) + 1 + next(3)) % 4];
      }
      // Cuts 0 to 11 bases, so the first member is never shorter than its copies.
      if (m > 0) copy.resize(copy.size() - next(12));
      fasta += ">read" + std::to_string(++read) + " family " + std::to_string(family) + "\r\n" +
               copy + "\r\n";
    }
  }
  return fasta;
}

} // namespace

TEST(DereplicatorScreens, Screens) {
  platform::ScopedRecordingUI ui;
  legacy::AppName = kAppName;
  TfrmDereplicator form;
  form.LateStartup();
  const auto input = testing_support::WriteTestFile("samples/amplicons.fasta", FamilyFasta());
  form.edtClusterInp->setText(QString::fromStdString(input.string()));
  testing_support::SaveScreen(form, "dereplicator-main", 760, 560);
  form.radG0->setChecked(true);
  testing_support::SaveScreen(form, "dereplicator-local-identity", 760, 560);
  // Back to global identity before the run below, which would otherwise be set to local identity.
  form.radG1->setChecked(true);
  form.pgControl->setCurrentWidget(form.tabHardware);
  testing_support::SaveScreen(form, "dereplicator-hardware", 760, 560);
  form.pgControl->setCurrentWidget(form.tabOther);
  testing_support::SaveScreen(form, "dereplicator-other", 760, 560);
  form.pgControl->setCurrentWidget(form.tabAbout);
  testing_support::SaveScreen(form, "dereplicator-about", 760, 560);

  // The input name is already in its field. The run comes before the viewer, which then opens the
  // folder holding the sample.
  form.bntClusterStartClick();
  testing_support::SaveScreen(form, "dereplicator-log", 760, 560);
  TfrmViewer* viewer = form.Viewer();
  viewer->ShowExplorer(true);
  viewer->SetFolder(input.parent_path().string());
  testing_support::SaveScreen(*viewer, "dereplicator-viewer", 1000, 760);
  viewer->ShowExplorer(false);
  testing_support::SaveScreen(*viewer, "dereplicator-viewer-whole", 1000, 2000);
}
