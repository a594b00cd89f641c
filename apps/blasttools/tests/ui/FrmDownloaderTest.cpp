/*
 * Drives the downloader window through its buttons and grid against a local FTP server. The usual
 * path is to write settings, open the window, fetch the list, mark a database and start the
 * download. Fetching and downloading go on after the click returns, so a test must call WaitForRun
 * before it reads results. Further tests cover what is kept between two starts: settings, window
 * placement and the resume file.
 */
#include "KelvaneWindowFixture.h"

#include "apps/blasttools/GridCells.h"
#include "apps/blasttools/ui/RichLogTrckbr.h"
#include "foundation-legacy/ui/RichLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

using namespace blasttools;
using namespace kelvane_test;
using testing_support::ReadFileBytes;

namespace {

// Looks at one log line at a time, so a text that runs over two lines is not found.
bool Logged(blasttools::TfrmDownloader& form, const std::string& text) {
  for (const std::string& line : form.Log->Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A part of the message is enough, and boxes recorded since the last Clear count, whichever action
// raised them.
bool BoxSaid(const platform::RecordingUserInteraction& ui, const std::string& text) {
  for (const auto& box : ui.Boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

} // namespace

TEST_F(KelvaneWindowFixture, MarksNtDownloadsItAndSaysDownloadComplete) {
  const fs::path volume = MakeVolume(server.Root() / "blast/db", "nt.00.tar.gz",
                                     {{"nt.00.nhr", "headers"}, {"nt.00.nsq", "ACGT"}});
  WriteChecksum(volume);
  // This volume gets no checksum file, unlike the first. The final 2/2 shows that a missing
  // checksum does not stop a download.
  MakeVolume(server.Root() / "blast/db", "nt.01.tar.gz", {{"nt.01.nhr", "more"}});
  WriteSettings();
  OpenWindow();
  EXPECT_EQ(form->Catalogue().Count(), 0);
  EXPECT_TRUE(form->btnGetFiles->isEnabled());
  EXPECT_FALSE(form->btnDownStart->isEnabled());

  form->btnGetFiles->click();
  form->WaitForRun();
  // One row more than there are databases, because row 0 holds the column titles. That is also why
  // a valid row must be greater than 0 below.
  ASSERT_EQ(form->Grid->RowCount(), kDatabaseCount + 1);
  const int row = RowOf("nt");
  ASSERT_GT(row, 0);
  // Volumes downloaded, then volumes found on the server.
  EXPECT_EQ(form->Grid->Cells(colVolumes, row), "0/2");
  EXPECT_EQ(form->Grid->Cells(colGetIt, row), "No");
  EXPECT_EQ(form->Grid->Cells(colStatus, row), "Not downloaded");
  // A database the server does not have keeps its row and says so in the volumes column.
  EXPECT_EQ(form->Grid->Cells(colVolumes, RowOf("wgs")), "File not found on server!");
  EXPECT_TRUE(form->btnDownStart->isEnabled());
  EXPECT_FALSE(form->btnDownStop->isEnabled());

  // A double click in this column switches the mark from No to Yes; without a mark the start
  // button just warns.
  form->GridDblClick(colGetIt, row);
  EXPECT_EQ(form->Grid->Cells(colGetIt, row), "Yes");
  form->btnDownStart->click();
  // Checked while the download is still going on: the two buttons trade places for its duration
  // and trade back afterwards.
  EXPECT_TRUE(form->btnDownStop->isEnabled());
  EXPECT_FALSE(form->btnDownStart->isEnabled());
  form->WaitForRun();

  EXPECT_EQ(form->Grid->Cells(colStatus, row), "Download complete");
  EXPECT_EQ(form->Grid->Cells(colVolumes, row), "2/2");
  EXPECT_NE(form->Grid->Cells(colDownloadDate, row), "Never");
  EXPECT_EQ(form->Status(), "Database download complete - nt");
  EXPECT_TRUE(Logged(*form, "Database download complete - nt"));
  // DbFolder here is the local target, not the server's folder. Finding the packed files there
  // with their contents proves that the volumes were unpacked as well as fetched.
  EXPECT_EQ(ReadFileBytes(DbFolder() / "nt.00.nhr"), "headers");
  EXPECT_EQ(ReadFileBytes(DbFolder() / "nt.01.nhr"), "more");
  EXPECT_TRUE(form->btnDownStart->isEnabled());
  EXPECT_FALSE(form->btnDownStop->isEnabled());
  EXPECT_FALSE(form->ProgressBar->isVisible());
  // The completed database was saved at once.
  EXPECT_TRUE(fs::exists(TfrmDownloader::GetResumeFileName()));
}

TEST_F(KelvaneWindowFixture, NothingMarkedWarnsAndTouchesNothing) {
  // Not a real archive, which is enough here because the file is listed but never unpacked.
  WriteFile(server.Root() / "blast/db/nt.00.tar.gz", "abc");
  WriteSettings();
  OpenWindow();
  form->btnGetFiles->click();
  form->WaitForRun();
  // Drops boxes left from opening and listing, so the warning found below comes from the start
  // button.
  ui.Clear();
  form->btnDownStart->click();
  // No wait is needed: the refusal comes before a run begins.
  EXPECT_FALSE(form->Running());
  EXPECT_TRUE(BoxSaid(ui, "There are no databases selected!"));
  EXPECT_TRUE(fs::is_empty(DbFolder()));
  EXPECT_TRUE(form->btnDownStart->isEnabled());
}

TEST_F(KelvaneWindowFixture, StopAsksAndEndsTheRun) {
  MakeVolume(server.Root() / "blast/db", "nt.00.tar.gz",
             {{"nt.00.nsq", testing_support::RandomBases(300000, 1)}});
  WriteSettings();
  OpenWindow();
  form->btnGetFiles->click();
  form->WaitForRun();
  // Stop does nothing while no download runs.
  ui.Clear();
  // Called directly, since the button is disabled now and Qt ignores a click on a disabled button.
  form->btnDownStopClick();
  EXPECT_TRUE(ui.Boxes().empty());

  // The server goes away: the download keeps trying to connect until it is stopped.
  form->Catalogue().ReconnectDelayMs = 100;
  form->GridDblClick(colGetIt, RowOf("nt"));
  // Changed after the listing on purpose: nt is already known and can be marked, but the
  // connection can no longer succeed.
  form->edtNcbiFtp->setText("ftp://127.0.0.1:1");
  form->btnDownStart->click();
  ASSERT_TRUE(form->Running());
  // The answer has to be queued before the click, because the question is asked and answered
  // within it. No lets the run go on, Yes ends it.
  ui.QueueAnswer(platform::IDNO);
  form->btnDownStop->click();
  EXPECT_TRUE(form->Running());
  ui.QueueAnswer(platform::IDYES);
  form->btnDownStop->click();
  EXPECT_TRUE(BoxSaid(ui, "Are you sure you want to abort?"));
  // Yes asks the run to stop; the buttons and the log are checked once it has really ended.
  form->WaitForRun();
  EXPECT_FALSE(form->Running());
  EXPECT_TRUE(form->btnDownStart->isEnabled());
  EXPECT_FALSE(form->btnDownStop->isEnabled());
  EXPECT_TRUE(Logged(*form, "Download stopped by the user."));
  EXPECT_EQ(form->Catalogue().Find("nt")->DownloadedVolumes(), 0);
}

TEST_F(KelvaneWindowFixture, FirstRunShowsTheNotesAndClosingWritesTheSettings) {
  // No settings were written before this, which is what makes it a first run.
  OpenWindow();
  EXPECT_EQ(form->pgCrtl->currentWidget(), form->tabAbout);
  EXPECT_TRUE(BoxSaid(ui, "A WORD OF WARNING"));
  // The sponsor note waits for the user to ask for the maker's pages.
  EXPECT_FALSE(form->pnlInfo->isVisible());
  EXPECT_FALSE(form->chkMakerPages->isChecked());
  EXPECT_EQ(form->edtNcbiFtp->text().toStdString(), kDefaultNcbiFtpAddress);
  EXPECT_EQ(form->trkVerbosity->TrackBar->value(), 3);

  // The values set from here on differ from those of a first start, so finding them again proves
  // that they were stored.
  form->pgCrtl->setCurrentIndex(1);
  form->chkAutoUpdate->setChecked(true);
  form->trkVerbosity->TrackBar->setValue(1);
  form->edtTempPath->setText("/somewhere/temp/");
  form->close();
  // Destroys the window before the INI file is read, so nothing is left that could still write to
  // it.
  form.reset();
  platform::IniFile ini(IniFile());
  EXPECT_EQ(ini.ReadInteger(kIniSection, "pgCrtl", -1), 1);
  // Check boxes are stored as numbers. The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(ini.ReadInteger(kIniSection, "chkAutoUpdate", -1), 1);
  EXPECT_EQ(ini.ReadInteger(kIniSection, "VerbosityTrackbar", -1), 1);
  EXPECT_EQ(ini.ReadString(kIniSection, "edtTempPath", ""), "/somewhere/temp/");
  EXPECT_TRUE(ini.ValueExists(kIniSection, "frmDownloader-ClWidth"));
  EXPECT_TRUE(ini.ValueExists(kIniSection, "frmDownloader-WindowState"));
  EXPECT_EQ(ini.ReadString(kWebSection, "Maker site", "x"), "");

  // The second start reads them back and shows no first-run notes.
  ui.Clear();
  // The first-run notes stay away because the INI file now exists from the first close.
  OpenWindow();
  EXPECT_FALSE(BoxSaid(ui, "A WORD OF WARNING"));
  EXPECT_EQ(form->pgCrtl->currentIndex(), 1);
  EXPECT_TRUE(form->chkAutoUpdate->isChecked());
  EXPECT_EQ(form->trkVerbosity->lblVerb->text().toStdString(), "Log verbosity: Verbose");
  EXPECT_EQ(form->edtTempPath->text().toStdString(), "/somewhere/temp/");
}

TEST_F(KelvaneWindowFixture, ADamagedResumeFileIsKeptAndTheWindowStarts) {
  WriteSettings();
  // Has to be in place before the window opens, since the resume file is read during the start.
  WriteFile(TfrmDownloader::GetResumeFileName(), "garbage, not a resume file");
  OpenWindow();
  EXPECT_EQ(form->Catalogue().Count(), 0);
  EXPECT_TRUE(Logged(*form, "Unsupported file!"));
  // The unreadable file survives byte for byte under a second name, so saving a new catalogue
  // later cannot destroy it.
  EXPECT_EQ(ReadFileBytes(TfrmDownloader::GetResumeFileName() + ".damaged"),
            "garbage, not a resume file");
}

TEST(RichLogTrckbr, PositionsGiveLevelsAndNames) {
  legacy::TRichLog log;
  TRichLogTrckbr bar;
  // Without a log there is nothing to set the level on, and the handler throws. Assign Log before
  // moving the slider, because setValue runs the same handler.
  EXPECT_THROW(bar.TrackBarChange(), std::logic_error);
  bar.Log = &log;
  bar.TrackBar->setValue(1);
  EXPECT_EQ(bar.lblVerb->text().toStdString(), "Log verbosity: Verbose");
  EXPECT_EQ(log.Verbosity(), legacy::lvlVerbose);
  // The label shows a valid name for position 6, although VerbosityAsString below calls 6 invalid.
  // Slider positions and level numbers are therefore not interchangeable at the upper end.
  bar.TrackBar->setValue(6);
  EXPECT_EQ(bar.lblVerb->text().toStdString(), "Log verbosity: Errors");
  EXPECT_EQ(VerbosityAsString(3), "Important");
  EXPECT_EQ(VerbosityAsString(6), "Invalid verbosity");
}

TEST_F(KelvaneWindowFixture, PlacementKeysApplyOnlyWhenPresent) {
  {
    platform::IniFile ini(IniFile());
    // The key for the left edge is left out deliberately; the other three are present.
    ini.WriteInteger(kIniSection, "frmDownloader-Top", 40);
    ini.WriteInteger(kIniSection, "frmDownloader-ClWidth", 800);
    ini.WriteInteger(kIniSection, "frmDownloader-ClHeight", 560);
    ini.Save();
  }
  // Built by hand and not through OpenWindow, so that the designed left edge can be read before
  // InitializeApp applies the stored placement.
  form = std::make_unique<TfrmDownloader>();
  const int designLeft = form->geometry().left();
  form->InitializeApp();
  EXPECT_EQ(form->geometry().top(), 40);
  // A missing key must leave the designed position alone and not move the window to 0.
  EXPECT_EQ(form->geometry().left(), designLeft);
  EXPECT_EQ(form->geometry().width(), 800);
  EXPECT_EQ(form->geometry().height(), 560);
}
