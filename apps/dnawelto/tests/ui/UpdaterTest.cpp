/*
 * Checks the news updater from the binary record up to its windows: version comparison, file
 * format, download and failures, check schedule, settings page and the editor that writes news
 * files. The fixture saves a record into the fake server's folder, the updater fetches it over
 * HTTP, and the tests look at its fields, the window's labels and the requests the server saw. App
 * data, HTTP limits and the clock are shared by the whole process, so the fixture sets them before
 * each of its tests and undoes them afterwards. Only one updater may exist at a time, so a test
 * ends the first before it creates another.
 */
#include "apps/dnawelto/ui/FrmRecEditor.h"
#include "apps/dnawelto/ui/FrmUpdater.h"
#include "apps/dnawelto/ui/FrmUpdaterEditor.h"
#include "apps/dnawelto/ui/ciUpdater.h"
#include "apps/dnawelto/ui/ciUpdaterRec.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "foundation/ciInternet.h"
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/Clock.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testing_support::FakeHttpServer;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(CompareVersionTexts, ByNumbersFieldByField) {
  // Fields compare as numbers, so 14.10.0 beats 14.9.0 although "1" sorts before "9" as text. A
  // missing field counts as 0 (14.4 equals 14.4.0, and the empty text equals 0), outer spaces are
  // ignored, and a letter after the number ranks above the bare number.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"14.10.0", "14.9.0", 1},  {"14.9.0", "14.10.0", -1},
      {"14.4.0", "14.4.0", 0},   {"14.4", "14.4.0", 0},
      {"14.4.1", "14.4", 1},     {"2.0", "10.0", -1},
      {"15.0.0", "14.99.99", 1}, {" 14.5.0 ", "14.5.0", 0},
      {"14.5.0b", "14.5.0", 1},  {"", "0", 0},
  };
  for (const auto& [a, b, expected] : cases)
    EXPECT_EQ(CompareVersionTexts(a, b), expected) << a << " vs " << b;
}

TEST(RNews, ClearedRecordRoundTripsIn170Bytes) {
  RNews news;
  news.Clear();
  const fs::path file = TestHome() / "OnlineNews.bin";
  news.SaveTo(file);
  const std::string bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 170u);
  // The file starts with twelve magic bytes and a version whose low byte is 1. The explicit length
  // 14 keeps the final zero byte, at which a plain C string would end.
  EXPECT_EQ(bytes.substr(0, 14), std::string("QuarnUpdater\x01\x00", 14));

  news.Comment = "c";
  news.AppVersion = "14.10.0";
  news.NewsID = 7;
  news.NewsHeadline = "Head";
  news.NewsBody = "Body\r\nline";
  news.CriticalUpd = true;
  news.ShowCounter = 3;
  news.IsBetaVers = true;
  news.SaveTo(file);
  RNews read;
  ASSERT_TRUE(read.LoadFrom(file));
  EXPECT_EQ(read.AppVersion, "14.10.0");
  EXPECT_EQ(read.NewsID, 7);
  EXPECT_EQ(read.NewsBody, "Body\r\nline");
  EXPECT_TRUE(read.CriticalUpd);
  EXPECT_EQ(read.ShowCounter, 3);
  EXPECT_TRUE(read.IsBetaVers);

  // Another magic, another version, a file cut short, a count past the end: false and cleared.
  const std::string good = ReadFileBytes(file);
  std::string otherVersion = good;
  otherVersion[12] = 2;
  std::string hugeCount = good;
  // Bytes 14 to 17 hold a count with its low byte first. These two writes raise it to at least
  // 0x7F0000FF: above two billion, yet still positive as a signed number.
  hugeCount[14] = '\xFF';
  hugeCount[17] = '\x7F';
  for (const std::string& bad :
       {std::string("QuarnUpdatex") + good.substr(12), otherVersion, good.substr(0, 60),
        good.substr(0, good.size() - 1), hugeCount, std::string()}) {
    WriteTestFile("bad.bin", bad);
    RNews broken;
    // The nonzero ID shows that a failed load clears the record and does not just leave it alone:
    // 9 must turn into 0, and the version into "?".
    broken.NewsID = 9;
    EXPECT_FALSE(broken.LoadFrom(TestHome() / "bad.bin"));
    EXPECT_EQ(broken.NewsID, 0);
    EXPECT_EQ(broken.AppVersion, "?");
  }
  EXPECT_FALSE(read.LoadFrom(TestHome() / "missing.bin"));
}

// The server is a member, so it is there before SetUp() and outlives TearDown(). Message boxes are
// recorded in ui, where a test can count them and read their texts.
class UpdaterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // HttpLimits() returns a reference to shared state, so the old values are kept for TearDown().
    // The stall limit of 3 seconds bounds the wait for an answer that stops midway.
    saved = foundation::HttpLimits();
    foundation::HttpLimits().StallTimeoutSec = 3;
    // Called before the app data is constructed and again after it is destroyed, so that each test
    // can construct its own in the same process.
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>("DNA Welto Assembler", "Welto_v5.SingleInstance");
    foundation::AppInitializing = false;
    // With the clock standing still, a time stored during a test can be compared with
    // NowAsDateTime() read later.
    platform::PinClock(platform::TimePoint(seconds(1'700'000'000)));
  }
  void TearDown() override {
    platform::UnpinClock();
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
    foundation::HttpLimits() = saved;
  }

  // A news file with this ID on the fake server as /news.bin.
  void Publish(int32_t id, const std::string& headline = "Version 14.10 is out",
               const std::string& body = "Faster assembly.") {
    RNews news;
    // Gives the fields that are not set below their cleared values.
    news.Clear();
    news.NewsID = id;
    news.AppVersion = "14.10.0";
    news.NewsHeadline = headline;
    news.NewsBody = body;
    news.SaveTo(TestHome() / "www/news.bin");
  }
  std::string NewsFile() const { return TUpdater::NewsFilePath(); }

  foundation::THttpLimits saved;
  std::unique_ptr<foundation::TAppData> app;
  platform::ScopedRecordingUI ui;
  FakeHttpServer server{TestHome() / "www"};
};

TEST_F(UpdaterTest, WithoutAnAddressNothingIsAskedAndTheWindowSaysSo) {
  EXPECT_EQ(TUpdater::NewsAddressSetting(), "");
  TUpdater updater(TUpdater::NewsAddressSetting());
  int events = 0;
  updater.OnUpdateStart = [&events] { ++events; };
  updater.OnConnectError = [&events] { ++events; };
  // The schedule asks for a check without delay, so the idle timer below comes from the missing
  // address and not from the settings.
  updater.When = cwNow;
  updater.Delay = 0;
  updater.CheckForNews();
  EXPECT_FALSE(updater.TimerActive());
  EXPECT_FALSE(updater.GetNews());
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(updater.ConnectionError);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(fs::exists(NewsFile()));

  TFrmUpdater window(updater, false);
  EXPECT_EQ(window.windowTitle(), "News & Updates");
  EXPECT_EQ(window.lblStatus->text(), TFrmUpdater::kNoAddressText);
  window.btnCheckClick();
  EXPECT_TRUE(server.Requests().empty());
  // The first updater is still alive here, so constructing a second one fails, and MessageOf()
  // returns the text of that failure.
  EXPECT_EQ(MessageOf([] { TUpdater second(""); }), "Updater already created!");
}

// The news window still open when the program ends: it goes with the updater, which it would
// otherwise read and write after it was freed.
TEST_F(UpdaterTest, NewsWindowOpenAtTheEndGoesWithTheUpdater) {
  auto updater = std::make_unique<TUpdater>(server.Url("/news.bin"));
  ShowUpdater(false);
  // A QPointer turns null when its object is destroyed, so the checks after reset() prove that the
  // window was deleted and not merely hidden.
  QPointer<TFrmUpdater> news = NewsWindow();
  ASSERT_TRUE(news);
  ASSERT_TRUE(news->isVisible());
  updater.reset();
  EXPECT_FALSE(news);
  EXPECT_EQ(NewsWindow(), nullptr);

  // Closed by the user first, the window leaves nothing behind for the updater's end.
  updater = std::make_unique<TUpdater>(server.Url("/news.bin"));
  ShowUpdater(false);
  news = NewsWindow();
  ASSERT_TRUE(news);
  news->close();
  // Closing only schedules the deletion. No event loop runs in the test, so the deferred delete
  // has to be delivered by hand before the pointer can turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(news);
  // With OnFree empty, the reset() below has no call to make into the deleted window.
  EXPECT_FALSE(updater->OnFree);
  updater.reset();
}

TEST_F(UpdaterTest, NewsThenNoNewsWithTheListedHeaders) {
  Publish(5);
  {
    // The inner scope ends the first updater, which stores its counter and makes room for the
    // second.
    TUpdater updater(server.Url("/news.bin"));
    updater.ProgramVersion = "14.9.0";
    TFrmUpdater window(updater, false);
    window.show();
    EXPECT_TRUE(updater.GetNews());
    EXPECT_TRUE(updater.HasNews);
    EXPECT_EQ(updater.LocalNewsID, 5);
    EXPECT_EQ(window.lblStatus->text(), "We have news for you!");
    EXPECT_TRUE(updater.NewVersionFound()); // 14.10.0 is newer than 14.9.0
    EXPECT_EQ(window.lblVersion->text(),
              "You are running version 14.9.0\nOnline version is 14.10.0");
    EXPECT_EQ(window.LogText(), "We have news for you!\nVersion 14.10 is out\nFaster assembly.");
    EXPECT_DOUBLE_EQ(updater.LastUpdate, platform::NowAsDateTime());
  } // saved when destroyed
  EXPECT_NE(foundation::TQuarnIniFile::AsString().find("LocalCounter=5"), std::string::npos);

  TUpdater updater(server.Url("/news.bin"));
  // The second updater starts from the stored 5 while the server still offers ID 5, so the same
  // record no longer counts as news.
  EXPECT_EQ(updater.LocalNewsID, 5);
  TFrmUpdater window(updater, false);
  window.show();
  window.btnCheckClick();
  EXPECT_FALSE(updater.HasNews);
  EXPECT_EQ(window.lblStatus->text(), "No news today.");
  EXPECT_TRUE(window.btnCheck->isEnabled());

  const auto requests = server.Requests();
  // One request came from GetNews() and one from the button; building and showing the windows sent
  // none.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/news.bin");
  EXPECT_EQ(requests[0].Header("Referer"), "");
  EXPECT_EQ(requests[0].Header("User-Agent"),
            "Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:47.0) Gecko/20100101 Firefox/47.0");
  EXPECT_EQ(requests[0].Header("Accept"), "*.*");
  EXPECT_EQ(requests[0].Header("Accept-Language"), "en-us,en;q=0.5");
  EXPECT_EQ(requests[0].Header("Accept-Charset"), "ISO-8859-1,utf-8;q=0.7,*;q=0.7");
  EXPECT_EQ(requests[0].Header("Keep-Alive"), "70");
  EXPECT_EQ(requests[0].Header("Connection"), "keep-alive");
}

TEST_F(UpdaterTest, FailedAnswersLeaveTheNewsFileUntouched) {
  // One byte above the limit, the smallest body that has to be refused.
  WriteTestFile("www/big.bin", std::string(TUpdater::kMaxNewsBytes + 1, 'x'));
  WriteTestFile("www/junk.bin", "<html>not news</html>");
  for (const std::string path : {"/_status/404", "/_status/500", "/big.bin", "/_short/400"}) {
    SCOPED_TRACE(path);
    // Each pass puts the old content back, so every failure is checked against a known file.
    // WriteTestFile() takes a path under the test home while NewsFile() is a full path, hence the
    // detour over a copy; overwriting is needed from the second pass on.
    fs::create_directories(fs::path(NewsFile()).parent_path());
    WriteTestFile(".config/keep.bin", "previous news");
    fs::copy_file(TestHome() / ".config/keep.bin", NewsFile(),
                  fs::copy_options::overwrite_existing);
    TUpdater updater(server.Url(path));
    TFrmUpdater window(updater, false);
    window.show();
    int errors = 0;
    // This handler replaces whatever OnConnectError held, so it calls ConnectError() itself to let
    // the window react as well.
    updater.OnConnectError = [&errors, &window] {
      ++errors;
      window.ConnectError();
    };
    EXPECT_FALSE(updater.GetNews());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(updater.ConnectionError);
    EXPECT_EQ(ReadFileBytes(NewsFile()), "previous news");
    EXPECT_FALSE(window.lblFirewall->isHidden());
    // LastUpdate stays at 0 after a failed check, so the failure does not put off the next one.
    EXPECT_EQ(updater.LastUpdate, 0);
  }
  // A complete answer that is no news file: the box names the file.
  TUpdater updater(server.Url("/junk.bin"));
  EXPECT_FALSE(updater.GetNews());
  // The transfer itself succeeded, so this is not a connection error although GetNews() returns
  // false.
  EXPECT_FALSE(updater.ConnectionError);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The updater file seems to be invalid.\r\nFile: " + NewsFile());
  // The switch silences this box too: the second failure leaves the count at 1.
  updater.ShowConnectFail = false;
  EXPECT_FALSE(updater.GetNews());
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST_F(UpdaterTest, ServerTextsAreShownAsPlainText) {
  Publish(1, "<b>Bold?</b> <img src=x>", "<script>alert(1)</script>\r\n<a href='x'>link</a>");
  TUpdater updater(server.Url("/news.bin"));
  ASSERT_TRUE(updater.GetNews());
  // Changed before the window is built, because its constructor fills the labels and the log from
  // NewsRec; show() is not needed for that.
  updater.NewsRec.AppVersion = "<i>15</i>";
  updater.NewsRec.CriticalUpd = true;
  TFrmUpdater window(updater, false);
  EXPECT_EQ(window.lblVersion->textFormat(), Qt::PlainText);
  // Only the end of the label is looked for, since its first line holds the program's own version,
  // which this test does not set.
  EXPECT_NE(window.lblVersion->text().indexOf("Online version is <i>15</i>\nCRITICAL UPDATE!"), -1);
  EXPECT_EQ(window.LogText(), "<b>Bold?</b> <img src=x>\n<script>alert(1)</script>\n<a "
                              "href='x'>link</a>");
}

TEST_F(UpdaterTest, CheckPolicy) {
  // The address only has to be non-empty: GetNews() is not called, and the timer gets no event
  // loop in which to fire.
  TUpdater updater("http://127.0.0.1:1/news.bin");
  updater.SetDefaults();
  EXPECT_EQ(updater.When, cwPerDay);
  EXPECT_EQ(updater.CheckEvery, 12);
  EXPECT_TRUE(updater.IsTimeToCheckAgain()); // never checked
  const double now = platform::NowAsDateTime();
  const double hour = 1.0 / 24;
  struct Case {
    double lastUpdate;
    int checkEvery;
    bool due;
  };
  // Times are in days, so an hour is 1/24. The limit itself is due: 11.5 of 12 hours is too early,
  // exactly 12 is enough. An interval of 0 stands for 180 days, so 100 and 179.5 days are too
  // early and 180 is due.
  const Case cases[] = {{now - 11.5 * hour, 12, false},
                        {now - 12 * hour, 12, true},
                        {now - 100, 0, false},
                        {now - 180, 0, true},
                        {now - 179.5, 0, false}};
  for (const Case& c : cases) {
    updater.LastUpdate = c.lastUpdate;
    updater.CheckEvery = c.checkEvery;
    EXPECT_EQ(updater.IsTimeToCheckAgain(), c.due) << (now - c.lastUpdate) << " days";
  }
  // The last case above was not due, so the true result comes from this flag alone. It is switched
  // off again to keep it out of the timer checks.
  updater.ForceNewsFound = true;
  EXPECT_TRUE(updater.IsTimeToCheckAgain());
  updater.ForceNewsFound = false;

  // A due check starts the timer with the delay; cwNever waits 180 days.
  updater.LastUpdate = now - 1;
  updater.CheckEvery = 12;
  updater.Delay = 40;
  updater.When = cwNever;
  updater.CheckForNews();
  EXPECT_FALSE(updater.TimerActive());
  updater.When = cwPerDay;
  updater.CheckForNews();
  EXPECT_TRUE(updater.TimerActive());
  // Delay is in seconds and the timer in milliseconds: 40 becomes 40000.
  EXPECT_EQ(updater.TimerInterval(), 40000);
  // "?" is the version of a cleared record and does not count as a newer one.
  updater.NewsRec.AppVersion = "?";
  EXPECT_FALSE(updater.NewVersionFound());
}

TEST_F(UpdaterTest, SettingsPageStoresTheAddressAndTheChoices) {
  TUpdater updater("");
  {
    TFrmUpdater window(updater, false);
    TfrmUpdaterEditor* editor = window.Editor;
    ASSERT_EQ(editor->cmbWhen->count(), 3);
    EXPECT_EQ(editor->cmbWhen->itemText(1), "Every time the program starts");
    EXPECT_TRUE(editor->btnOK->isHidden());
    editor->edtNewsURL->setText(QString::fromStdString(server.Url("/news.bin")));
    // The list positions double as the values of When, so the constant serves as an index.
    editor->cmbWhen->setCurrentIndex(cwNever);
    editor->spnInterval->setValue(48);
    editor->btnApply->click();
    EXPECT_EQ(updater.When, cwNever);
    EXPECT_EQ(updater.CheckEvery, 24);         // capped with "Never"
    EXPECT_TRUE(window.lblStatus->isHidden()); // the "no address" notice is gone
  }
  EXPECT_EQ(TUpdater::NewsAddressSetting(), server.Url("/news.bin"));
  // The fallback 2 differs from the expected 0, so this passes only if the page really wrote the
  // key.
  EXPECT_EQ(foundation::TQuarnIniFile("Updater").Read("When", 2), 0);
}

TEST_F(UpdaterTest, StartUpChecksAfterItsDelayOnlyWithAnAddress) {
  // This updater is a temporary that ends with the statement, before the next one is created.
  EXPECT_FALSE(TUpdater::CreateAtStartUp()->TimerActive());
  {
    // The scope ends the settings object before CreateAtStartUp() reads the same section.
    foundation::TQuarnIniFile ini("Updater");
    ini.Write("URLNewsFile", server.Url("/news.bin"));
    ini.Write("URLDownload", "https://example.org/get");
  }
  const auto updater = TUpdater::CreateAtStartUp();
  EXPECT_EQ(updater->URLDownload, "https://example.org/get");
  EXPECT_TRUE(updater->TimerActive());
  EXPECT_EQ(updater->TimerInterval(), 40000);
  // Start-up only arms the timer; no request goes out before the 40 seconds are over.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdaterTest, NewsFileEditorWritesWhatTheUpdaterReads) {
  // The editor saves straight into the server's folder, so the updater later downloads this very
  // file.
  const fs::path file = TestHome() / "www/news.bin";
  {
    TfrmRecEditor editor(nullptr, file);
    EXPECT_EQ(editor.windowTitle(), "News & Updates Editor");
    EXPECT_EQ(editor.cmbTarget->itemText(0), "All users");
    editor.spnNewsID->setValue(12);
    editor.edtVersion->setText("14.11.0");
    editor.chkCritical->setChecked(true);
    editor.edtHeadline->setText("Headline");
    editor.mmoBody->setPlainText("one\ntwo");
    editor.Save();
  }
  TfrmRecEditor reopened(nullptr, file);
  ASSERT_TRUE(reopened.Load());
  EXPECT_EQ(reopened.spnNewsID->value(), 12);
  EXPECT_TRUE(reopened.chkCritical->isChecked());

  TUpdater updater(server.Url("/news.bin"));
  ASSERT_TRUE(updater.GetNews());
  EXPECT_EQ(updater.NewsRec.NewsID, 12);
  EXPECT_EQ(updater.NewsRec.AppVersion, "14.11.0");
  // The text box separates lines with a line feed alone, while the record holds a carriage return
  // as well.
  EXPECT_EQ(updater.NewsRec.NewsBody, "one\r\ntwo");
  EXPECT_TRUE(updater.NewsRec.CriticalUpd);
}

} // namespace
} // namespace dnawelto
