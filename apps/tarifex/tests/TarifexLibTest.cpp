#include "apps/tarifex/TarifexLib.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/UserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarifex;
using testing_support::MessageOf;

TEST(TarifexLib, OrdinalText) {
  const std::pair<int, const char*> cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},  {12, "12th"},
      {13, "13th"}, {21, "21th"}, {22, "22th"}, {23, "23th"}, {101, "101th"}};
  for (const auto& [n, text] : cases)
    EXPECT_EQ(OrdinalText(n), text) << n;
}

TEST(TarifexLib, RoundingOfPrices) {
  EXPECT_EQ(RoundUp(20.0L), 20);
  EXPECT_EQ(RoundUp(20.01L), 21);
  EXPECT_EQ(RoundUp(-2.5L), -2);
  EXPECT_EQ(RoundUpToMultiple(5, 102.9L), 105);
  EXPECT_EQ(RoundUpToMultiple(5, 125.0L), 125);
  EXPECT_NEAR(BeautifyPrice(102.9L), 104.9L, 1e-12L);
  EXPECT_NEAR(BeautifyPrice(125.0L), 124.9L, 1e-12L);
  EXPECT_NEAR(BeautifyPrice(125.01L), 129.9L, 1e-12L);
  // The seat price stays in 32 bits: 10% off 67.650002 is 60.885002, not 60.885.
  EXPECT_EQ(SeatPrice(10.0f, 67.650002f), 60.885002f);
  EXPECT_EQ(SeatPrice(30.0f, 780.0f), 546.0f);
}

TEST(TarifexLib, ValidateEmail) {
  struct Case {
    const char* text;
    int code, pos;
  };
  const Case cases[] = {
      {"a.b@c.d", 0, 0},             // one-letter labels with dots on both sides of "@"
      {"  ana.pop@uni-x.ro ", 0, 0}, // trimmed first
      {"", 2, 0},
      {"   ", 2, 0},
      {"ana.uni.ro", 1, 0},
      {"an a@b.c", 5, 3},           // a character outside the set
      {"m\xC3\xBCller@b.de", 0, 0}, // u with umlaut is allowed
      {"caf\xC3\xA9@b.fr", 5, 4},   // e with acute is not
      {"@b.c", 6, 0},
      {"a@", 7, 0},
      {".a@b.c", 5, 1},
      {"a.@b.c", 5, 2},
      {"a..b@c.d", 5, 2}, // two dots in a row: position of the first
      {"a@.b.c", 5, 3},
      {"a@b.c.", 5, 6},
      {"a@b..c", 5, 4},
      {"a@-b.c", 5, 3},   // a label beginning with a hyphen
      {"a@b-.c", 5, 4},   // ... or ending with one
      {"a@b@c.d", 10, 4}, // a second "@"
      {"a@b", 8, 0},      // no dot in the domain
  };
  for (const Case& c : cases) {
    int code = -2, pos = -2;
    EXPECT_EQ(ValidateEmail(c.text, code, pos), c.code == 0) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
    EXPECT_EQ(IsValidEmail(c.text), c.code == 0) << c.text;
  }
  int code = 0, pos = 0;
  EXPECT_FALSE(ValidateEmail(std::string(65, 'a') + "@b.c", code, pos));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(ValidateEmail("a@" + std::string(255, 'b') + ".c", code, pos));
  EXPECT_EQ(code, 4);
}

TEST(TarifexLib, MesajYesNo) {
  platform::ScopedRecordingUI ui;
  platform::SetApplicationTitle("Tarifex");
  EXPECT_TRUE(MesajYesNo("Shortcut?")); // Yes is the default button
  ui.QueueAnswer(platform::IDNO);
  EXPECT_FALSE(MesajYesNo("Shortcut?", "Question"));
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Tarifex");
  EXPECT_EQ(ui.Boxes()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
  EXPECT_EQ(ui.Boxes()[1].caption, "Question");
  EXPECT_EQ(MessageOf([] { MesajYesNo(""); }), "No message provided for MesajYesNo() !");
}
