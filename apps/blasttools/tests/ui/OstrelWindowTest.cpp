// Ostrel's window against a local FTP server: the check finds the archive for this machine, the
// install downloads, verifies, asks and records it; a refused question installs nothing.
#include "apps/blasttools/tests/KelvaneTestSupport.h"
#include "apps/blasttools/ui/OstrelFormMain.h"
#include "apps/pipeline/TorvaneCommon.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/RecordingUserInteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kelvane_test;
using blasttools::ostrel::TfrmMain;

namespace {

// Runs Ostrel's main form against a fake FTP server, with message boxes recorded and answered from
// a queue. A test that needs server files writes them first, clicks the check button, queues an
// answer where a question is due and then clicks install. Results are read from the log text, the
// button states, the boxes and the recorded key. The form is declared last, so it is destroyed
// first, while the server and the recording UI still exist.
struct OstrelWindow {
  OstrelWindow() {
    legacy::AppName = blasttools::ostrel::kProgramName;
    form = std::make_unique<TfrmMain>();
    form->InitializeApp();
    // Set after InitializeApp, so these values replace whatever the start-up put there and both
    // clicks work on the test's server and folders.
    form->edtNcbiFtp->setText(QString::fromStdString(server.Address()));
    form->Installer().InstallRoot = (testing_support::TestHome() / "data").string() + "/";
  }
  fs::path Folder() const { return server.Root() / "blast/executables/blast+/LATEST"; }
  std::string Archive() const {
    return "ncbi-blast-2.16.0+-" + blasttools::PlatformTag() + ".tar.gz";
  }
  void Publish() {
    WriteFile(Folder() / "ChangeLog", "changes\n");
    const fs::path archive = MakeVolume(Folder(), Archive(),
                                        {{"ncbi-blast-2.16.0+/bin/blastn", "never run"},
                                         {"ncbi-blast-2.16.0+/doc/README", "read me"}});
    WriteChecksum(archive);
  }
  std::string LogText() const {
    std::string text;
    for (const std::string& line : form->Log->Lines())
      text += line + "\n";
    return text;
  }

  platform::ScopedRecordingUI ui;
  download_test::FakeFtpServer server;
  std::unique_ptr<TfrmMain> form;
};

} // namespace

TEST(OstrelWindow, StartsWithTheReportAndADisabledInstallButton) {
  OstrelWindow w;
  EXPECT_EQ(w.form->windowTitle(), "Ostrel");
  EXPECT_FALSE(w.form->btnInstall->isEnabled());
  // Qt reads a single ampersand in a button text as a shortcut marker, so the doubled one shows as
  // one.
  EXPECT_EQ(w.form->btnInstall->text(), "Download && install Blast");
  const std::string log = w.LogText();
  EXPECT_TRUE(log.find("was detected in your computer.") != std::string::npos) << log;
  EXPECT_NE(log.find("Location: "), std::string::npos);
}

TEST(OstrelWindow, CheckThenInstallRecordsTheNewBlast) {
  if (blasttools::PlatformTag().empty()) GTEST_SKIP() << "NCBI builds no BLAST+ for this machine";
  OstrelWindow w;
  w.Publish();
  w.form->btnCheckVers->click();
  ASSERT_TRUE(w.form->btnInstall->isEnabled()) << w.LogText();
  EXPECT_EQ(w.form->windowTitle(), "Ostrel");
  EXPECT_NE(w.LogText().find("Press \"Download & install\" to retrieve: " + w.Archive()),
            std::string::npos);

  // The question is answered "No" first: the download stays, nothing is installed.
  w.ui.QueueAnswer(platform::IDNO);
  w.form->btnInstall->click();
  // A fatal check, because the next line indexes the first box.
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_NE(w.ui.Boxes()[0].text.find("Install " + w.Archive()), std::string::npos);
  EXPECT_EQ(pipeline::GetLatestBlastKey(), "");
  EXPECT_NE(w.LogText().find("Not installed."), std::string::npos);

  w.ui.QueueAnswer(platform::IDYES);
  w.form->btnInstall->click();
  // The key is the archive name without its leading "ncbi-" and without the platform tag and
  // extension: "ncbi-blast-2.16.0+-<tag>.tar.gz" gives "blast-2.16.0+".
  EXPECT_EQ(pipeline::GetLatestBlastKey(), "blast-2.16.0+") << w.LogText();
  EXPECT_TRUE(
      fs::is_regular_file(w.form->Installer().InstallRoot + "ncbi-blast-2.16.0+/bin/blastn"));
  EXPECT_NE(w.LogText().find("blast-2.16.0+ was detected in your computer."), std::string::npos);
  EXPECT_TRUE(w.form->btnCheckVers->isEnabled());
  EXPECT_FALSE(w.form->btnStop->isEnabled());
}

TEST(OstrelWindow, AListingWithoutArchivesShowsTheError) {
  OstrelWindow w;
  // Two files make the listing non-empty, so the error comes from the filter that drops both and
  // not from an empty folder.
  WriteFile(w.Folder() / "ChangeLog", "changes\n");
  WriteFile(w.Folder() / "README", "read me\n");
  w.form->btnCheckVers->click();
  ASSERT_EQ(w.ui.Boxes().size(), 1u);
  EXPECT_EQ(w.ui.Boxes()[0].text, "No installers left after filtering!");
  EXPECT_FALSE(w.form->btnInstall->isEnabled());
  EXPECT_TRUE(w.form->btnCheckVers->isEnabled());
}
