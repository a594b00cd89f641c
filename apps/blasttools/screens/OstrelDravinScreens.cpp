// Ostrel after a check and an installation against a local server, and Dravin with its fields
// filled, its command line and the log of a real makeblastdb run.
#include "apps/blasttools/tests/KelvaneTestSupport.h"
#include "apps/blasttools/ui/DravinFormMain.h"
#include "apps/blasttools/ui/OstrelFormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/Folders.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace kelvane_test;

// Runs Ostrel's two buttons in the order a user would: the check chooses the archive that the
// installation then fetches, so the clicks cannot change places.
TEST(OstrelScreens, Screens) {
  // Declared before the form, so it is still there when the form is destroyed at the end of the
  // test.
  platform::ScopedRecordingUI ui;
  download_test::FakeFtpServer server;
  const fs::path folder = server.Root() / "blast/executables/blast+/LATEST";
  // The name carries the tag of the machine that runs the test, because archives for other
  // machines are filtered out of the listing.
  const std::string archive = "ncbi-blast-2.16.0+-" + blasttools::PlatformTag() + ".tar.gz";
  WriteFile(folder / "ChangeLog", "changes\n");
  // The installer refuses an archive without a published checksum, so the .md5 has to lie beside
  // it.
  WriteChecksum(MakeVolume(folder, archive, {{"ncbi-blast-2.16.0+/bin/blastn", "never run"}}));
  legacy::AppName = blasttools::ostrel::kProgramName;
  blasttools::ostrel::TfrmMain form;
  form.InitializeApp();
  form.edtNcbiFtp->setText(QString::fromStdString(server.Address()));
  // Keeps the installation inside the test's home folder. The edit field is given the same path,
  // so that the form and its installer agree on it.
  form.Installer().InstallRoot = (testing_support::TestHome() / "data/ncbi-blast").string() + "/";
  form.edtInstallFolder->setText(QString::fromStdString(form.Installer().InstallRoot));
  form.btnCheckVers->click();
  testing_support::SaveScreen(form, "ostrel-checked", 760, 480);
  form.btnInstall->click();
  testing_support::SaveScreen(form, "ostrel-installed", 760, 480);
  form.pgCtrl->setCurrentWidget(form.tabSettings);
  testing_support::SaveScreen(form, "ostrel-settings", 760, 480);
  form.pgCtrl->setCurrentWidget(form.tabAbout);
  testing_support::SaveScreen(form, "ostrel-about", 600, 350);
}

// Takes the form through its tabs with the fields filled. The pictures do not depend on
// makeblastdb being installed; only the run behind the last log does.
TEST(DravinScreens, Screens) {
  platform::ScopedRecordingUI ui;
  legacy::AppName = blasttools::dravin::kProgramName;
  blasttools::dravin::TfrmMain form;
  const fs::path seqs = testing_support::TestHome() / "seqs";
  fs::create_directories(seqs);
  // The stream is a temporary that closes at the end of this statement, so both sequences are on
  // disk before the form is given the path.
  std::ofstream(seqs / "targets.fasta") << ">s1\nACGTACGGCTAGCTAGCATCGATCGACTAGCTAGCATGCA\n>s2\n"
                                           "TTGACCGATCGATCGGCTAGCTAGCTACGATCGATCGATCGGC\n";
  const fs::path makeblastdb = platform::FindProgramOnPath("makeblastdb");
  // The parent path comes without a closing slash, so one is added. Without makeblastdb on the
  // path the field shows a plain example folder.
  form.edtBlastFolder->setText(QString::fromStdString(
      makeblastdb.empty() ? "/usr/bin/" : makeblastdb.parent_path().string() + "/"));
  form.edtInputName->setText(QString::fromStdString((seqs / "targets.fasta").string()));
  form.edtConfigTitle->setText("Targets of the test set");
  form.spnTaxID->setValue(9606);
  form.PageControl->setCurrentWidget(form.tabMain);
  testing_support::SaveScreen(form, "dravin-main", 720, 640);
  form.lblCmdLine->setVisible(true);
  form.btnShow->setVisible(true);
  form.btnShowClick();
  testing_support::SaveScreen(form, "dravin-main-tester", 720, 640);
  form.resize(560, 420);
  testing_support::SaveScreen(form, "dravin-main-small", 560, 420);
  form.PageControl->setCurrentWidget(form.tabSettings);
  testing_support::SaveScreen(form, "dravin-settings", 720, 640);
  // Where the program was not found no run is started, and the next picture shows the form as it
  // stands.
  if (!makeblastdb.empty()) form.btnStartClick();
  testing_support::SaveScreen(form, "dravin-log", 720, 640);
  form.PageControl->setCurrentWidget(form.tabAbout);
  testing_support::SaveScreen(form, "dravin-about", 720, 640);
}
