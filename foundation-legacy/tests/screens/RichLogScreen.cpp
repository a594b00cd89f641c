/*
 * Sends one line of each kind through a RAM log into a rich log and saves a picture of the result.
 */
#include "foundation-legacy/RamLog.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/testing/Screens.h"

#include <gtest/gtest.h>

TEST(Screens, LegacyRichLog) {
  legacy::TRichLog log;
  log.SetVerbosity(1);
  legacy::TRamLog ramLog;
  // The link is a plain pointer; the rich log is declared first and so outlives the RAM log.
  ramLog.RichLog = &log;
  ramLog.AddBold("NCBI Search");
  ramLog.AddVerb("Request: esearch.fcgi?db=assembly&term=Escherichia");
  ramLog.AddHint("The program will not download a file if it already exists locally.");
  ramLog.AddInfo("Found 25 IDs.");
  ramLog.AddPath("/home/user/Projects/run1/EFetch_nuccore/NC_000913.3.xml");
  ramLog.AddWarn("Row 7: the input cell is empty.");
  ramLog.AddError("Error in task NCBI Fetch Nucleotide. Job aborted.");
  ramLog.AddMsg("Done.");
  // Lines still pending have to be flushed before the picture is taken.
  log.FlushPending();
  EXPECT_FALSE(testing_support::SaveScreen(log, "legacy_rich_log", 640, 220).isEmpty());
}
