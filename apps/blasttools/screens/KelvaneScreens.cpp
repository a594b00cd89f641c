// Kelvane's window with a catalogue in every state of the colour code, its settings and its
// About page.
#include "apps/blasttools/tests/ui/KelvaneWindowFixture.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/Clock.h"
#include "platform/testing/Screens.h"

#include <QTabWidget>

using namespace blasttools;
using namespace kelvane_test;

namespace {

// The first "done" volumes count as downloaded yesterday. The server's date is three days back, so
// a finished database is newer than the server's copy and not old. The volume name puts one digit
// after ".0", so index 3 of "nt" gives "nt.03.tar.gz"; the two-digit pattern holds for up to ten
// volumes.
void AddDatabase(TBlastKelvane& catalogue, const char* name, int volumes, int done,
                 int64_t volumeSize, bool marked) {
  TBlastFile& file = catalogue.Add();
  file.Name = name;
  file.GetIt = marked;
  const double today = platform::NowAsDateTime();
  file.DateOnFTP = today - 3;
  for (int i = 0; i < volumes; ++i) {
    TVolume& v = file.AddVolume();
    v.Name = std::string(name) + ".0" + std::to_string(i) + ".tar.gz";
    v.Size = volumeSize;
    v.DownComplete = i < done;
    v.DateDownloaded = i < done ? today - 1 : 0;
  }
  // The second condition matters for a database without volumes: 0 of 0 would otherwise count as
  // finished and get a download date, as "wgs" below would.
  if (done == volumes && volumes > 0) file.DateDownloaded = today - 1;
}

} // namespace

TEST_F(KelvaneWindowFixture, Screens) {
  WriteSettings();
  OpenWindow();
  TBlastKelvane& catalogue = form->Catalogue();
  AddDatabase(catalogue, "16SMicrobial", 1, 1, 96'000'000, false);
  AddDatabase(catalogue, "nt", 8, 3, 3'900'000'000LL, true);
  AddDatabase(catalogue, "nr", 6, 0, 3'500'000'000LL, true);
  AddDatabase(catalogue, "swissprot", 1, 1, 180'000'000, false);
  // Index 3 is "swissprot", by the order of the calls above; a database added before it would
  // shift the update to another row.
  catalogue.File(3).DateOnFTP = platform::NowAsDateTime(); // a newer copy on the server
  catalogue.File(3).UpdateAvailable = true;
  AddDatabase(catalogue, "taxdb", 1, 0, 50'000, false);
  AddDatabase(catalogue, "wgs", 0, 0, 0, false);
  AddDatabase(catalogue, "pdbaa", 1, 0, 900, false);
  // The rows were written straight into the catalogue, so the grid and the buttons are brought up
  // to date by hand before the first picture.
  form->RefreshGrid();
  form->PrepareButtons();
  form->Log->AddInfo("Downloading nt.03.tar.gz (3.6 GB-This may take a while).");
  form->Log->AddWarn("The server has no checksum (.md5) for taxdb.tar.gz; the volume is not "
                     "verified.");
  form->Log->AddError("nr.00.tar.gz download failed: Timeout was reached");
  form->Log->AddPath("Database saved to /home/user/blastdb/");
  form->pgCrtl->setCurrentIndex(0);
  testing_support::SaveScreen(*form, "kelvane-main", 920, 640);
  form->pgCrtl->setCurrentIndex(1);
  testing_support::SaveScreen(*form, "kelvane-settings", 920, 640);
  form->pgCrtl->setCurrentIndex(2);
  testing_support::SaveScreen(*form, "kelvane-about", 920, 640);
  form->pgCrtl->setCurrentIndex(0);
  form->resize(760, 520);
  testing_support::SaveScreen(*form, "kelvane-main-small", 760, 520);
}
