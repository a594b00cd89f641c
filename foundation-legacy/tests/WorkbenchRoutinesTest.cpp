// The read workbench's number, text, file-name and time routines.
#include "foundation-legacy/WorkbenchRoutines.h"
#include "foundation-legacy/FileRoutines.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace legacy;

TEST(WorkbenchRoutines, Rounding) {
  // The rounding threshold sits at a fraction of .51 rather than .5: 2.5 and 2.509 go down to 2,
  // while 2.51 goes up to 3. The negative sample drops its fraction, so -2.9 gives -2 and not -3.
  const std::vector<std::pair<double, int>> round = {
      {0.505, 0}, {0.6, 1}, {-2.9, -2}, {2.5, 2},   {2.75, 3},
      {0.51, 1},  {7, 7},   {2.51, 3},  {2.509, 2}, {100.51, 101}};
  for (const auto& [x, expected] : round)
    EXPECT_EQ(round51(x), expected) << x;
  EXPECT_EQ(RoundUpFraction(2.01), 3);
  EXPECT_EQ(RoundUpFraction(2.0), 2);
  EXPECT_DOUBLE_EQ(PercentOf(200, 50), 25.0);
}

TEST(WorkbenchRoutines, CutDecimals) {
  // Digits are cut, not rounded, and none are padded on: 7.9 with no decimals is "7", and 5 with
  // two decimals stays "5".
  EXPECT_EQ(FloatToTextCut(2, 3.14159), "3.14");
  EXPECT_EQ(FloatToTextCut(2, 5), "5");
  EXPECT_EQ(FloatToTextCut(0, 7.9), "7");
  EXPECT_EQ(FloatToTextCut(3, 0.1234), "0.123");
  EXPECT_EQ(FloatToTextCutKeepPoint(0, 12.7), "12.");
}

TEST(WorkbenchRoutines, NumberedNames) {
  // The width is kept as long as the number fits: "0099" becomes "0100", but "99" has to grow to
  // "100". A lone "00" keeps its leading zero.
  const std::vector<std::pair<std::string, std::string>> increments = {
      {"0009", "0010"}, {"007", "008"}, {"99", "100"}, {"0099", "0100"}, {"0", "1"}, {"00", "01"}};
  for (const auto& [digits, expected] : increments)
    EXPECT_EQ(IncrementNumberText(digits), expected) << digits;
  EXPECT_EQ(testing_support::MessageOf([] { IncrementNumberText(""); }), " is not a valid number!");
  EXPECT_EQ(NextNumberedName(""), "0");
  EXPECT_EQ(NextNumberedName("run"), "run0");
  // The counter is the run of digits just before the extension. A name without one gets 0 appended
  // there.
  EXPECT_EQ(IncrementFileName("/x/sample99.sff"), "/x/sample100.sff");
  EXPECT_EQ(IncrementFileName("/x/sample.sff"), "/x/sample0.sff");
  EXPECT_EQ(IncrementFileName("/x/run009.sff"), "/x/run010.sff");
  // The last argument is a minimum width: 3 padded to four digits is 0003, while 1000 is not
  // shortened to three.
  EXPECT_EQ(NumberedFileName("/d/part .fastq", 3, 4), "/d/part 0003.fastq");
  EXPECT_EQ(NumberedFileName("/d/reads.fastq", 1000, 3), "/d/reads1000.fastq");
  std::string name, number;
  SplitTrailingNumber("12345", name, number);
  EXPECT_EQ(name + "|" + number, "|12345");
}

TEST(WorkbenchRoutines, HexAndTimes) {
  EXPECT_EQ(HexToInt("ff"), 255);
  EXPECT_EQ(HexToInt("$ff"), 255);
  EXPECT_EQ(testing_support::MessageOf([] { HexToInt(""); }), "HexToInt - Empty hex string!");
  // Here it matters just that bad digits throw; the wording is left open.
  EXPECT_NE(testing_support::MessageOf([] { HexToInt("xyz"); }), "(no exception)");
  EXPECT_EQ(FormatMilliseconds(999), "999ms");
  EXPECT_EQ(FormatMilliseconds(1000), "1sec");
  EXPECT_EQ(FormatMilliseconds(1500), "1.5sec");
  EXPECT_EQ(FormatMilliseconds(59999), "59.999sec");
  EXPECT_EQ(FormatMilliseconds(60000), FormatDuration(60));
  int64_t d, h, m, s;
  // 90061 = 86400 + 3600 + 60 + 1, so each of the four parts comes out as 1.
  SplitSeconds(90061, d, h, m, s);
  EXPECT_EQ(std::vector<int64_t>({d, h, m, s}), std::vector<int64_t>({1, 1, 1, 1}));
}
