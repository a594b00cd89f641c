/*
 * Checks the ini file class by writing typed values, colours, fonts and dates, then reading them
 * back and in places comparing the raw bytes on disk. The fixture keeps an application object
 * alive, because an ini object built without a path uses the file that object names. Tests that
 * reopen the file or look at its bytes first end the scope of the writing object.
 */
#include "foundation/ccINIFile.h"

#include "foundation/ccAppData.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace foundation;

namespace {

class QuarnIniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook runs before construction and again after app is destroyed, so one test's
    // application object does not affect the next one in the same process.
    testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<TAppData>("IniProgram", "IniProgram.Class");
  }
  void TearDown() override {
    app.reset();
    testing_hooks::ForgetAppDataConstructed();
  }
  std::unique_ptr<TAppData> app;
};

} // namespace

TEST_F(QuarnIniFileTest, TypedValuesGoToTheProgramsFileAndTheCurrentSection) {
  {
    TQuarnIniFile ini("Options");
    EXPECT_EQ(ini.FileName().string(), app->IniFile());
    ini.Write("Name", "sample");
    ini.Write("Count", 42);
    ini.Write("On", true);
    ini.Write("Ratio", 0.25);
  }
  TQuarnIniFile ini("Options");
  EXPECT_EQ(ini.Read("Name", "x"), "sample");
  EXPECT_EQ(ini.Read("Count", 0), 42);
  EXPECT_TRUE(ini.Read("On", false));
  EXPECT_EQ(ini.Read("Ratio", 0.0), 0.25);
  // The key was written as Count, so this lookup shows that case is ignored.
  EXPECT_TRUE(ini.ValueExists("count"));
  EXPECT_FALSE(ini.ValueExists("Missing"));
  EXPECT_EQ(testing_support::ReadFileBytes(app->IniFile()),
            "[Options]\r\nName=sample\r\nCount=42\r\nOn=1\r\nRatio=0.25\r\n");
}

TEST_F(QuarnIniFileTest, ForcedPathMakesItsFolder) {
  const auto path = testing_support::TestHome() / "deep" / "er" / "my.ini";
  {
    TQuarnIniFile ini("S", path.string());
    ini.Write("k", 1);
  }
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(QuarnIniFileTest, UncreatableFolderIsReportedAndConstructionGoesOn) {
  platform::ScopedRecordingUI ui;
  // A plain file stands where the folder would have to be, so creating it fails whatever rights
  // the user has.
  testing_support::WriteTestFile("blocker", "a file, not a folder");
  const auto path = testing_support::TestHome() / "blocker" / "x.ini";
  TQuarnIniFile ini("S", path.string());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Cannot create folder: "), std::string::npos);
  EXPECT_EQ(ini.Read("k", 7), 7);
}

TEST_F(QuarnIniFileTest, ColoursAsNamesOrHexAndBack) {
  struct Case {
    TColor color;
    const char* text;
  };
  // 0xC0DCC0 is given as a number yet comes out as a name, while 0x00804020 has no name and
  // becomes a dollar sign with eight hex digits.
  const Case cases[] = {{clRed, "clRed"},
                        {clWindow, "clWindow"},
                        {0xC0DCC0, "clMoneyGreen"},
                        {0x00804020, "$00804020"},
                        {clNone, "clNone"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    // Starts at a value none of the cases expects, so a conversion that reports success without
    // storing a colour fails the next check.
    TColor back = 1;
    EXPECT_TRUE(StringToColor(c.text, back));
    EXPECT_EQ(back, c.color) << c.text;
  }
  TColor untouched = 5;
  EXPECT_FALSE(StringToColor("reddish", untouched));
  EXPECT_EQ(untouched, 5u);

  TQuarnIniFile ini("Colours");
  ini.Write("Bad", "reddish");
  EXPECT_EQ(ini.ReadColor("Bad", clBlue), clBlue);
  ini.WriteColor("Good", clTeal);
  EXPECT_EQ(ini.ReadColor("Good", clBlue), clTeal);
}

TEST_F(QuarnIniFileTest, FontRecordRoundTripsAndMissingIsEmpty) {
  TQuarnIniFile ini("Fonts");
  const FontStruct font{"Courier New", 11, fsBold | fsItalic, clNavy};
  ini.Write("Grid", font);
  EXPECT_EQ(ini.Read("Grid"), font);
  EXPECT_TRUE(ini.ValueExists("Grid"));
  EXPECT_FALSE(ini.ValueExists("GridCharSet"));
  EXPECT_EQ(ini.Read("Other"), FontStruct{});
  // A font is spread over several keys that share a prefix. With PartName alone present, the name
  // is read, the size falls back to 8, and style and colour to 0.
  ini.Write("PartName", "Mono");
  EXPECT_EQ(ini.Read("Part"), (FontStruct{"Mono", 8, 0, 0}));
}

TEST_F(QuarnIniFileTest, DatesAsTextAndAsFloats) {
  TQuarnIniFile ini("Dates");
  ini.WriteDate_("Day", 45000.75); // 2023-03-15, time dropped
  EXPECT_EQ(ini.Read("Day", ""), "2023-03-15");
  EXPECT_EQ(ini.ReadDate_("Day", 0), 45000);
  // Day-first text is not the stored format, so the default comes back, its fraction intact.
  ini.Write("Broken", "15/03/2023");
  EXPECT_EQ(ini.ReadDate_("Broken", 1.5), 1.5);
  // Unlike WriteDate_, this keeps the time: .75 of a day is 18:00.
  ini.WriteDateEx("Stamp", 45000.75);
  EXPECT_EQ(ini.ReadDateEx("Stamp", 0), 45000.75);
}

TEST_F(QuarnIniFileTest, AsStringIsTheWholeFile) {
  {
    TQuarnIniFile ini("A");
    ini.Write("k", "v");
  }
  EXPECT_EQ(TQuarnIniFile::AsString(), "[A]\r\nk=v\r\n");
}
