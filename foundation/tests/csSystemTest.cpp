/*
 * Checks number and size texts, facts about the machine and process, system names, and the report
 * that joins them. Functions that only turn input into text are compared with fixed results. Facts
 * that differ between machines are tested by bounds and by their relation to each other. The
 * report is built last from the same functions, so its expected lines are put together by calling
 * them again.
 */
#include "foundation/csSystem.h"
#include "foundation/ccAppData.h"
#include "foundation/ccWinVersion.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace foundation;

TEST(FloatToStrDot, CutsAfterTheDecimalsAndKeepsTheExponent) {
  // Digits are cut, not rounded: 1.999 with two decimals gives 1.99. Trailing zeros go, so 2.0 is
  // "2". With an exponent the cut applies to the digits before it: 1.234e-7 with one decimal is
  // 1.2e-07.
  const struct {
    uint8_t decimals;
    long double value;
    const char* text;
  } cases[] = {
      {2, 1.999L, "1.99"},       {2, 1.5L, "1.5"},     {2, 2.0L, "2"},
      {1, -3.14159L, "-3.1"},    {0, 7.9L, "7"},       {2, 1.5e20L, "1.5e+20"},
      {1, 1.234e-7L, "1.2e-07"}, {5, 0.125L, "0.125"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrDot(c.decimals, c.value), c.text) << c.text;
  try {
    // NaN must meet the assertion; ADD_FAILURE catches a call that returns a text instead.
    FloatToStrDot(2, std::nanl(""));
    ADD_FAILURE();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Float number is NAN!");
  }
}

TEST(FormatByteSize, ThresholdsAndTexts) {
  // Zero has a spelling of its own, and negative sizes stay in bytes however large. 1048575 / 1024
  // is 1023.999, cut to 1023.99; rounding would show 1024 KB just below the step to MB. From
  // 1024^4 on there is only the fixed text.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 Bytes"},
      {1, "1 bytes"},
      {1023, "1023 bytes"},
      {-5000, "-5000 bytes"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {1048575, "1023.99 KB"},
      {1048576, "1 MB"},
      {1073741824LL * 3 / 2, "1.5 GB"},
      {1099511627775LL, "1023.99 GB"},
      {1099511627776LL, " Huge size!"},
  };
  for (const auto& [size, text] : cases)
    EXPECT_EQ(FormatByteSize(2, size), text) << size;
}

TEST(SystemFacts, NamesRightsAndMemory) {
  EXPECT_FALSE(ComputerName().empty());
  const std::string user = CurrentUserName();
  EXPECT_FALSE(user.empty());
  for (const char c : user)
    EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
  EXPECT_EQ(AppBitnessText(), "64bit");
  EXPECT_GT(TotalRamBytes(), 0u);
  EXPECT_LE(AvailableRamBytes(), TotalRamBytes());
  EXPECT_GE(MemoryLoadPercent(), 0);
  EXPECT_LE(MemoryLoadPercent(), 100);
  EXPECT_GT(ProcessMemoryCounter(1), 0u);
  EXPECT_GE(ProcessMemoryCounter(3), ProcessMemoryCounter(1));
  EXPECT_GT(ProcessMemoryCounter(2), 0u);
  // 5 is a known number without a value here and gives 0, whereas 10 is outside the range and
  // throws.
  EXPECT_EQ(ProcessMemoryCounter(5), 0u);
  EXPECT_THROW(ProcessMemoryCounter(10), std::invalid_argument);
  EXPECT_GT(MemoryStatusValue(4), 0u);
  EXPECT_LE(MemoryStatusValue(7), MemoryStatusValue(6));
  EXPECT_EQ(MemoryStatusValue(3), 0u);
  EXPECT_NE(TotalRamText().find(" GB"), std::string::npos);
  EXPECT_NE(MemoryStatusText(4).find(" MB"), std::string::npos);
  // The "crash" is an exception, so a test can catch it.
  EXPECT_THROW(GenerateCrash(), std::runtime_error);
}

TEST(WinVersion, ArchitectureAndOsTexts) {
  EXPECT_EQ(ArchitectureTextOf("x86_64"), "AMD 64bit");
  EXPECT_EQ(ArchitectureTextOf("i686"), "Intel 32bit");
  EXPECT_EQ(ArchitectureTextOf("aarch64"), "ARM 64bit");
  EXPECT_EQ(ArchitectureTextOf("armv7l"), "ARM 32bit");
  EXPECT_EQ(ArchitectureTextOf("riscv64"), "Unknown architecture");
  // The quoted value is taken without its quotes, and the NAME line before it must not match.
  // Without such a line the answer is plain "Linux".
  EXPECT_EQ(PrettyNameOfOsRelease("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(PrettyNameOfOsRelease(""), "Linux");
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_NE(WindowsVersionText().find("Linux"), std::string::npos);
}

TEST(SystemReport, SectionsLabelsAndSeparators) {
  testing_hooks::ForgetAppDataConstructed();
  auto app = std::make_unique<TAppData>("Report Test", "Report.Class");
  // Monitor count and screen size are passed in, so the report can be built without a display.
  const std::string r = BuildSystemReport({2, 1920, 1080});
  const std::string head = "=< SYSTEM REPORT >=\r\n\r\n [APPLICATION]\r\n  Exe name: \t";
  EXPECT_EQ(r.rfind(head, 0), 0u) << r;
  // Several parts run over a section heading, which also pins the order of the sections and the
  // empty line between them. The std::string(...) wraps are needed because the elements of a
  // braced list must share one type.
  for (const std::string& part :
       {"\r\n  AppDataFolder: " + app->AppDataFolder() + "\r\n",
        "\r\n  AppData.CurFolder: \t" + TAppData::CurFolder() + "\r\n",
        "\r\n  AppData.IniFile: \t" + app->IniFile() + "\r\n",
        "\r\n  Version: \t" + TAppData::GetVersionInfo(false) +
            "\r\n\r\n [SYSTEM]\r\n  OS platform: \t\t",
        "\r\n  OS architecture: \t" + ArchitectureText() + "\r\n",
        std::string("\r\n  App has admin rights: ") + (HasAdminRights() ? "True" : "False") +
            "\r\n\r\n [HARDWARE]\r\n  Computer name: \t",
        "\r\n  User name: \t\t" + CurrentUserName() + "\r\n",
        std::string("\r\n  Total monitors: \t2. Screen res: 1920x1080\r\n  Free space: \t\t"),
        std::string("\r\n\r\n [PATHS]\r\n  Windows: \t\t/usr/\r\n  System: \t\t/usr/bin/\r\n"
                    "  Program Files: \t/opt/\r\n  Program Files cmn: \t/usr/share/\r\n"
                    "  APPDATA: \t\t"),
        std::string("\r\n  LOCAL APPDATA: \t"),
        std::string("\r\n  COMMON APPDATA: \t/var/lib/\r\n"),
        std::string("  COMMON DOCUMENTS: \t/usr/share/doc/\r\n  PERSONAL: \t\t")}) {
    EXPECT_NE(r.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(r.substr(r.size() - 2), "s/"); // PERSONAL: ~/Documents/ ends the report, no CR LF
  // The object has to live until here, as the expected texts above are read from it; it goes
  // before the hook is called again.
  app.reset();
  testing_hooks::ForgetAppDataConstructed();
}
