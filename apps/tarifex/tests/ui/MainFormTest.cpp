/*
 * Drives the real calculator windows against a recording message-box layer, a test home folder and
 * a local HTTP server, then checks the quote text, the control states, the messages and the saved
 * files. The fixture builds the application data and both windows, but leaves the late start-up
 * step to the test, because that step reads the settings a test may want to write first. A restart
 * saves, tears everything down and builds it again over the same files, which is how persistence
 * is checked.
 */
#include "apps/tarifex/ui/MainForm.h"

#include "apps/tarifex/ui/FrmWire.h"
#include "apps/tarifex/ui/cvLabelEdit.h"
#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"
#include "foundation/ccIO.h"
#include "foundation/ciInternet.h"
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/clRichLog.h"
#include "platform/ProcessSpawn.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/RtfReader.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace tarifex;
using testing_support::FakeHttpServer;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Holds one running program per test. SetUp() stops short of Late(); a test writes its settings,
// installs its probe and then calls Late() itself.
class TarifexWindowTest : public ::testing::Test {
protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // The windows go first, then the probe and the test page are put back, because both are set
    // outside the fixture and would carry over into the next test.
    Stop();
    foundation::SetConnectedStateProbe(nullptr);
    foundation::SetInternetTestPage(foundation::kDefaultInternetTestPage);
  }

  // The application data comes first, since the INI file and the windows' start-up work depend on
  // it. The wire window is handed over before Late(), which fills it with the bank details.
  void Start() {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(kAppName, "TTarifexTest");
    form = std::make_unique<TMainForm>();
    foundation::SetMainForm(form.get());
    wire = std::make_unique<TfrmWire>();
    form->SetWireForm(wire.get());
  }
  // Order matters here. The form saves while the application data still exists, and it lets go of
  // the wire window before that is deleted, so it never holds a dangling pointer. The wire window
  // saves its place in its destructor, so the application data goes after it. A second call finds
  // no form and returns.
  void Stop() {
    if (!form) return;
    form->SaveBeforeExit();
    form->SetWireForm(nullptr);
    wire.reset();
    form.reset();
    foundation::SetMainForm(nullptr);
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }
  void Restart() {
    Stop();
    Start();
    Late();
  }
  void Late() {
    form->LateInitialize();
    QCoreApplication::processEvents();
  }
  // LateInitialize() reads the settings, so a value must be written after Start() and before
  // Late() to count in the same run.
  void SetSetting(const std::string& key, const std::string& value) {
    foundation::TQuarnIniFile ini(kSettingsSection);
    ini.Write(key, value);
  }

  std::vector<std::string> Lines() { return form->Log->Lines(); }
  // Index of the first log line equal to text, -1 when none.
  int LineIndex(const std::string& text) {
    const auto lines = Lines();
    const auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
  // Needs both the "TOTAL: " prefix and bold type. It returns an empty string if no such line
  // exists, so a total that lost its bold type fails the comparison.
  std::string BoldTotal() {
    const auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("TOTAL: ", 0) == 0 && form->Log->LineBold(static_cast<int>(i)))
        return lines[i];
    return {};
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.Boxes())
      texts.push_back(box.text);
    return texts;
  }

  // Declared first, so it is destroyed last and outlives the windows. It also stays in place
  // across Restart(), so the boxes of both runs add up in one list.
  platform::ScopedRecordingUI ui;
  std::unique_ptr<foundation::TAppData> app;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TfrmWire> wire;
};

// The standard output of a program, run to its end.
std::string RunForOutput(const std::vector<std::string>& argv) {
  const fs::path out = TestHome() / "program-output.txt";
  platform::SpawnOptions options;
  options.stdoutFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = -1;
  std::string error;
  const bool started = platform::SpawnProcess(argv, options, pid, error);
  ::close(options.stdoutFd);
  // The failure comes back as text, so the caller's search fails and prints the reason.
  if (!started) return "cannot start: " + error;
  int exitCode = -1;
  platform::WaitForProcess(pid, exitCode, 20000);
  return ReadFileBytes(out);
}

} // namespace

TEST_F(TarifexWindowTest, FirstStartShowsTheDefaultQuoteAndAsksForAShortcut) {
  Late();
  EXPECT_EQ(form->windowTitle().toStdString(),
            std::string(kAppName) + foundation::TAppData::GetVersionInfoV());
  // 45% of 123 is 55.35, shown as 55.3, which leaves 67.65, shown as 68 for the first licence.
  // With $19.9 for Ferrand and $15 for the documents the sum is 102.9; raised to 105 and lowered
  // by 0.1 it gives the 104.9 below.
  EXPECT_GE(LineIndex("Price per license: $123 - $55.3 (academic discount)"), 0);
  EXPECT_GE(LineIndex("  Price for 1st license: 68 (0% discount)"), 0);
  EXPECT_EQ(BoldTotal(), "TOTAL: $104.9");
  EXPECT_EQ(Lines().back(), "Email this at: orders@example.com");
  EXPECT_EQ(form->lblTotalPrice->text().toStdString(), "Total: $104.9");
  EXPECT_EQ(form->PageControl->currentWidget(), form->tabMain);
  EXPECT_FALSE(form->PageControl->isTabVisible(form->PageControl->indexOf(form->tabUpgrade)));

  // No answer is queued, so the question gets its default button, Yes, and the shortcut file must
  // exist afterwards.
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Do you want a desktop shortcut for this program?",
                            "This program is fully documented. Just hold your mouse cursor over "
                            "a control for a second and an explanatory tool-tip will pop-up."}));
  EXPECT_TRUE(fs::exists(foundation::GetDesktopFolder() / (std::string(kAppName) + ".desktop")));

  // No rate address: nothing is fetched, the window says so and euro falls back to dollars.
  EXPECT_EQ(form->Rate(), 0);
  // These tests ask for isHidden() because the main window is never shown: isVisible() would be
  // false for a label in it whatever its own state.
  EXPECT_FALSE(form->lblRateNotice->isHidden());
  EXPECT_EQ(form->lblRateNotice->text().toStdString(),
            "The exchange rate cannot be fetched: no address is set.");
  EXPECT_TRUE(form->lblNotOnline->isHidden());
  form->radEuro->click();
  EXPECT_FALSE(form->lblNotOnline->isHidden());
  EXPECT_EQ(BoldTotal(), "TOTAL: $104.9");

  // The bank details are in their window.
  const auto wireLines = wire->LogWire->Lines();
  EXPECT_NE(std::find(wireLines.begin(), wireLines.end(), "Reason for transfer: software"),
            wireLines.end());

  Restart(); // not the first run any more
  // Still the two boxes of the first run: the second start asked nothing.
  EXPECT_EQ(ui.Boxes().size(), 2u);
}

TEST_F(TarifexWindowTest, ExchangeRateFromTheSellersServer) {
  // The file gives the rate in hundredths, so "92" is read as 0.92.
  WriteTestFile("www/rate.txt", "92");
  FakeHttpServer server(TestHome() / "www");
  SetSetting("ExchangeRateURL", server.Url("/rate.txt"));
  SetSetting("InternetTestURL", server.Url("/rate.txt"));
  foundation::SetConnectedStateProbe([] { return true; });
  Late();
  EXPECT_EQ(form->Rate(), 0.92L);
  EXPECT_TRUE(form->lblRateNotice->isHidden());
  form->radEuro->click();
  // The sum is converted before it is rounded: 102.9 * 0.92 is 94.668, which goes up to 95 and is
  // shown as 94.9. Converting the finished 104.9 would give about 96.5 instead.
  EXPECT_EQ(BoldTotal(), "TOTAL: \u20AC94.9");
  EXPECT_TRUE(form->lblNotOnline->isHidden());
  // The test page has the same address as the rate, so a connection check at start-up would show
  // up here as a second request.
  EXPECT_EQ(server.Requests().size(), 1u);

  // A malformed rate or a missing file leaves the last rate in place, with a notice.
  WriteTestFile("www/rate.txt", "<b>ninety-two</b>");
  // The button first checks the connection and then fetches. The malformed file still answers the
  // connection check, so the fetch is reached.
  form->btnCheckInternetClick();
  EXPECT_EQ(form->Rate(), 0.92L);
  EXPECT_EQ(form->lblRateNotice->text().toStdString(),
            "The exchange rate from the server is not valid. The last rate is kept.");
  fs::remove(TestHome() / "www/rate.txt");
  WriteTestFile("www/probe.txt", "up");
  // The removed file was also the test page. Without another page the connection check would fail
  // and the fetch would not run, leaving the earlier notice in place.
  foundation::SetInternetTestPage(server.Url("/probe.txt"));
  form->btnCheckInternetClick();
  EXPECT_EQ(form->Rate(), 0.92L);
  EXPECT_EQ(form->lblRateNotice->text().toStdString(),
            "The exchange rate cannot be fetched. The last rate is kept.");
  EXPECT_EQ(BoldTotal(), "TOTAL: \u20AC94.9");
}

TEST_F(TarifexWindowTest, RateFetchedLaterSwitchesTheShownTotalToEuro) {
  FakeHttpServer server(TestHome() / "www");
  WriteTestFile("www/probe.txt", "up");
  SetSetting("ExchangeRateURL", server.Url("/rate.txt")); // not there yet
  SetSetting("InternetTestURL", server.Url("/probe.txt"));
  foundation::SetConnectedStateProbe([] { return true; });
  Late();
  // Euro is chosen while the rate is still 0, so the total stays in dollars and the hint appears.
  form->radEuro->click();
  EXPECT_EQ(form->Rate(), 0);
  EXPECT_EQ(BoldTotal(), "TOTAL: $104.9");
  EXPECT_FALSE(form->lblNotOnline->isHidden());

  WriteTestFile("www/rate.txt", "92");
  form->btnCheckInternetClick();
  EXPECT_EQ(form->Rate(), 0.92L);
  // No control was touched: the fetch itself recomputes because Euro is selected.
  EXPECT_EQ(BoldTotal(), "TOTAL: \u20AC94.9");
  EXPECT_TRUE(form->lblNotOnline->isHidden());
}

TEST_F(TarifexWindowTest, QuoteIsSavedAsRichTextOnTheDesktop) {
  Late();
  // Setting the text recomputes the quote at once, so the name is in the log before the order
  // button saves it.
  form->edtFirstName->setText("Ana Pop");
  form->btnPlaceOrderClick();
  const fs::path file = TMainForm::QuoteFile();
  EXPECT_EQ(file, foundation::GetDesktopFolder() / "DNA Welto Assembler Quote.RTF");
  const std::string rtf = ReadFileBytes(file);
  ASSERT_TRUE(platform::LooksLikeRtf(rtf));

  // Our reader: the price lines, the total in bold.
  std::vector<platform::RtfLine> lines;
  ASSERT_TRUE(platform::ReadRtf(rtf, lines));
  // Matches lines that consist of a single run, so a line broken up into several formats is not
  // found.
  auto find = [&lines](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(), [&](const platform::RtfLine& line) {
      return line.size() == 1 && line[0].text == text;
    });
  };
  ASSERT_NE(find("Price per license: $123 - $55.3 (academic discount)"), lines.end());
  ASSERT_NE(find("        Name: Ana Pop"), lines.end());
  const auto total = find("TOTAL: $104.9");
  ASSERT_NE(total, lines.end());
  EXPECT_TRUE((*total)[0].bold);

  // An independent reader (it prints runs of blanks as one).
  const std::string text = RunForOutput({"unrtf", "--text", file.string()});
  EXPECT_NE(text.find("PROFORMA INVOICE"), std::string::npos) << text;
  EXPECT_NE(text.find("Price per license: $123 - $55.3 (academic discount)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n Price for 1st license: 68 (0% discount)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("TOTAL: $104.9"), std::string::npos) << text;

  // Wire payment shows the bank details; the user is told where the quote went.
  EXPECT_TRUE(wire->isVisible());
  EXPECT_EQ(ui.Boxes().back().text.rfind("The proforma was saved on your desktop as \"DNA Welto "
                                         "Assembler Quote.RTF\"\r\n",
                                         0),
            0u);
}

TEST_F(TarifexWindowTest, ChoicesAndOrganisationComeBackAtTheNextStart) {
  Late();
  form->radTypeBus->click();
  form->radLicSingle->click();
  form->spnNoOfLic->setValue(4);
  // setChecked() raises the same signal as a click, so the question about the main module is asked
  // here too.
  form->chkModSeqAsm->setChecked(false); // answered Yes: the module goes
  EXPECT_FALSE(form->chkModSeqAsm->isChecked());
  form->edtCompanyName->setPlainText("Babes-Bolyai University");
  Restart();
  EXPECT_TRUE(form->radTypeBus->isChecked());
  EXPECT_TRUE(form->radLicSingle->isChecked());
  EXPECT_EQ(form->spnNoOfLic->value(), 4);
  EXPECT_TRUE(form->chkModSeqAsm->isChecked()); // always restored checked
  EXPECT_EQ(form->edtCompanyName->toPlainText().toStdString(), "Babes-Bolyai University");
  // The seat price is 780 and the fourth licence has 30% off: 780 * 0.7 = 546. That is the highest
  // volume discount, so no line announces a better one for a fifth.
  EXPECT_GE(LineIndex("  Price for 4th license: 546 (30% discount)"), 0);
  EXPECT_EQ(LineIndex("  Volume discount for the next license: 30%"), -1);

  // Cleared in this run, so the next start has no organisation.
  form->btnClearClick();
  Restart();
  EXPECT_EQ(form->edtCompanyName->toPlainText().toStdString(), "");
}

TEST_F(TarifexWindowTest, PriceErrorKeepsThePreviousQuote) {
  Late();
  ui.Clear();
  // The reason is set first, so that the box below can only be the price error and not the warning
  // about a missing reason.
  form->edtDiscReason->setText("test");
  const auto before = Lines();
  form->spnDiscPercent->setValue(100);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot compute price. Please email us!");
  EXPECT_EQ(ui.Boxes()[0].caption, std::string(kAppName) + " - Error");
  // The log is cleared after a successful computation, so a failed one leaves the old lines
  // untouched.
  EXPECT_EQ(Lines(), before);

  // A discount without a reason warns on every recomputation.
  form->spnDiscPercent->setValue(10);
  ui.Clear();
  form->edtDiscReason->setText("");
  form->chkFerrand->click();
  // One warning comes from emptying the reason and one from the click on Ferrand, as both
  // recompute.
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].text, "Reason for discount not specified!");
  EXPECT_FALSE(form->lblCustomDisc->isHidden());
}

TEST_F(TarifexWindowTest, ControlsFollowTheCouplingRules) {
  Late();
  ui.Clear();
  // Replaces the default Yes for the next box, so the module has to be ticked again.
  ui.QueueAnswer(platform::IDNO);
  form->chkModSeqAsm->setChecked(false);
  EXPECT_TRUE(form->chkModSeqAsm->isChecked());
  EXPECT_EQ(ui.Boxes().at(0).text, "\"Standard Sequence Assembly\" is the main module. Are you "
                                   "sure you want to disable it?");

  // Mutation detection needs the base caller, so the coupling rules tick that box as well.
  form->chkModMutations->click();
  EXPECT_TRUE(form->chkModBaseCaller->isChecked());
  form->chkModBasics->click();
  EXPECT_TRUE(form->chkModBasics->isChecked());

  form->spnNoOfLic->setValue(5);
  form->radLicSite->click();
  // A site licence has no seat count: the 5 entered above is set back to 1 in the control itself
  // and the whole group is disabled.
  EXPECT_EQ(form->spnNoOfLic->value(), 1);
  EXPECT_FALSE(form->grpNoOfLic->isEnabled());
  EXPECT_FALSE(form->spnNoOfLic->isEnabled());
  EXPECT_TRUE(form->lblDiscount->isHidden());
  EXPECT_TRUE(form->chkUpgrades->isEnabled());
  EXPECT_GE(LineIndex("Quantity: unlimited no. of licenses per site"), 0);

  form->radEuro->click();
  form->radPayCC->click();
  // Paying by card forces dollars, even though Euro was chosen just before.
  EXPECT_TRUE(form->radUSD->isChecked());
  EXPECT_TRUE(form->btnBankDetails->isHidden());
  EXPECT_TRUE(form->chkCalif->isEnabled());
  form->chkCalif->click();
  EXPECT_EQ(form->lblTotalPrice->text().toStdString().find(" + California tax") !=
                std::string::npos,
            true);

  form->radLicRnt->click();
  EXPECT_FALSE(form->chkUpgrades->isEnabled());
}

TEST_F(TarifexWindowTest, EmailFieldShowsWhetherTheAddressIsValid) {
  Late();
  form->edtUserEmail->setText("ana@ubb.ro");
  EXPECT_EQ(form->edtUserEmail->Valid(), vaValid);
  form->edtUserEmail->setText("ana@ubb");
  EXPECT_EQ(form->edtUserEmail->Valid(), vaInvalid);
  // An empty field is neither valid nor invalid, so it goes back to no mark.
  form->edtUserEmail->setText("");
  EXPECT_EQ(form->edtUserEmail->Valid(), vaNone);
}
