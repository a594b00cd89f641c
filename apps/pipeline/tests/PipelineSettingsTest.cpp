/*
 * Checks how the pipeline settings move between an ini file, a TPipelineSettings object and the
 * state shared by all downloads. Load fills the object from the [Services] keys or from defaults,
 * Save writes it back, and ApplyLimits hands the time limit and the connection test page to the
 * foundation library. That last step changes process-wide state, so the tests that call it copy
 * the value they check beforehand and put it back at the end.
 */
#include "apps/pipeline/PipelineSettings.h"
#include "foundation/ciInternet.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using pipeline::TPipelineSettings;

TEST(PipelineSettings, PublicNcbiServicesDefaultToHttpsAndPhastToNothing) {
  platform::IniFile ini(testing_support::TestHome() / "empty.ini");
  TPipelineSettings settings;
  settings.Load(ini);
  EXPECT_EQ(settings.EUtilitiesUrl, "https://eutils.ncbi.nlm.nih.gov");
  EXPECT_EQ(settings.NcbiFtpUrl, "ftp://ftp.ncbi.nlm.nih.gov");
  EXPECT_EQ(settings.PhastUrl, "");
  EXPECT_EQ(settings.BlastBinFolder, "");
}

TEST(PipelineSettings, AddressesComeFromTheIniFile) {
  const auto file = testing_support::WriteTestFile(
      "TorvaneFlowrigline.ini",
      "[Services]\r\nEUtilities=http://127.0.0.1:8123/\r\n"
      "NcbiFtp=ftp://127.0.0.1:2121\r\nPhast=http://127.0.0.1:9000/cgi\r\n");
  TPipelineSettings settings;
  {
    platform::IniFile ini(file);
    settings.Load(ini);
  }
  // The file gives this address with a trailing slash and the loaded value has none, so paths can
  // be appended with their own slash.
  EXPECT_EQ(settings.EUtilitiesUrl, "http://127.0.0.1:8123");
  EXPECT_EQ(settings.NcbiFtpUrl, "ftp://127.0.0.1:2121");
  EXPECT_EQ(settings.PhastUrl, "http://127.0.0.1:9000/cgi");

  settings.BlastBinFolder = "/opt/blast/bin/";
  {
    // The inner block ends this ini object's life before the file is opened again, so the values
    // checked below are read back from the file.
    platform::IniFile ini(file);
    settings.Save(ini);
  }
  platform::IniFile again(file);
  TPipelineSettings loaded;
  loaded.Load(again);
  EXPECT_EQ(loaded.BlastBinFolder, "/opt/blast/bin/");
  EXPECT_EQ(loaded.PhastUrl, "http://127.0.0.1:9000/cgi");
}

TEST(PipelineSettings, TheDownloadTimeLimitIsASettingOfEveryDownload) {
  const foundation::THttpLimits saved = foundation::HttpLimits();
  platform::IniFile empty(testing_support::TestHome() / "empty.ini");
  TPipelineSettings settings;
  settings.Load(empty);
  EXPECT_EQ(settings.DownloadTimeLimitSec, 300);

  const auto file = testing_support::WriteTestFile("TorvaneFlowrigline.ini",
                                                   "[Services]\r\nDownloadTimeLimit=20\r\n");
  platform::IniFile ini(file);
  // The same object is loaded a second time: the 20 from the file must replace the 300 left by the
  // first Load.
  settings.Load(ini);
  EXPECT_EQ(settings.DownloadTimeLimitSec, 20);
  settings.ApplyLimits();
  EXPECT_EQ(foundation::HttpLimits().TotalTimeoutSec, 20);
  foundation::HttpLimits() = saved;
}

TEST(PipelineSettings, TheConnectionTestPageIsASetting) {
  pipeline::TPipelineSettings settings;
  // The default is present from construction, before any Load.
  EXPECT_EQ(settings.InternetTestUrl, foundation::kDefaultInternetTestPage);
  const auto file = testing_support::WriteTestFile(
      "inet.ini", "[Services]\r\nInternetTest=http://127.0.0.1:9/ping\r\n");
  settings.Load(platform::IniFile(file));
  const std::string saved = foundation::InternetTestPage();
  settings.ApplyLimits();
  EXPECT_EQ(foundation::InternetTestPage(), "http://127.0.0.1:9/ping");
  foundation::SetInternetTestPage(saved);
}
