/*
 * Checks the table of log levels, from their texts and colours to the comparison that decides
 * whether a message passes a log's verbosity.
 */
#include "foundation/clLogUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace foundation {
namespace {

TEST(LogUtils, VerbosityTextsAndColoursFollowTheLevelTable) {
  struct Row {
    TLogVerb level;
    const char* text;
    std::uint32_t color;
  };
  const Row rows[] = {{lvVerbose, "Verbose", 0x808080},   {lvHints, "Hints", 0x808080},
                      {lvInfos, "Info", 0x000000},        {lvImportant, "Important", 0x5E005E},
                      {lvWarnings, "Warnings", 0x0058DF}, {lvErrors, "Errors", 0x0000FF}};
  for (const Row& row : rows) {
    EXPECT_EQ(VerbosityToText(row.level), row.text);
    EXPECT_EQ(LevelColor(row.level), row.color) << row.text;
  }
  // The levels run from 0 to 5, so the 6 and -1 used in the next test are the nearest values
  // outside on either side.
  EXPECT_EQ(static_cast<int>(lvErrors), 5);
}

TEST(LogUtils, OutOfRangeVerbosityIsRefused) {
  try {
    VerbosityToText(static_cast<TLogVerb>(6));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid verbosity");
  }
  EXPECT_THROW(VerbosityToText(static_cast<TLogVerb>(-1)), std::invalid_argument);
}

// A message passes when its level equals the verbosity or lies above it: warnings (4) fail against
// errors (5).
TEST(LogUtils, LevelPassesVerbosityWhenNotBelowIt) {
  EXPECT_TRUE(PassesVerbosity(lvErrors, lvErrors));
  EXPECT_TRUE(PassesVerbosity(lvVerbose, lvVerbose));
  EXPECT_FALSE(PassesVerbosity(lvVerbose, lvHints));
  EXPECT_FALSE(PassesVerbosity(lvWarnings, lvErrors));
}

} // namespace
} // namespace foundation
