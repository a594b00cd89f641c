/*
 * Runs TTrelwickBatch on a small folder of real reads and one damaged file, and judges it by its
 * counts, the FASTA files it leaves and the text of the log it was given. Run takes a folder and
 * entry names and writes to the kConvertedFolder subfolder; ConvertTrelwick converts one file to a
 * path of the caller's choice. Settings and callbacks are set on the batch before either is
 * called.
 */
#include "apps/converters/TrelwickBatch.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace converters;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace fs = std::filesystem;

namespace {

// A folder with two reads of one name (a.ab1, a.scf), another read and a damaged one.
std::string FixtureFolder() {
  WriteTestFile("in/a.ab1", ReadFileBytes(TestDataDir() / "abi/3100.ab1"));
  WriteTestFile("in/a.scf", ReadFileBytes(TestDataDir() / "scf/310.scf"));
  WriteTestFile("in/b.ab1", ReadFileBytes(TestDataDir() / "abi/3730.ab1"));
  WriteTestFile("in/bad.ab1", "ABIF but nothing more");
  // Run writes its output to this subfolder, which is made beforehand.
  fs::create_directories(TestHome() / "in" / kConvertedFolder);
  return (TestHome() / "in").string();
}

// Joins the log into one text, each line reduced by TextOfRawLine, so that tests can search it.
std::string Lines(const foundation::TRamLog& log) {
  std::string text;
  for (const std::string& line : log.Lines())
    text += foundation::TRamLog::TextOfRawLine(line) + "\n";
  return text;
}

} // namespace

TEST(TrelwickBatch, ConvertsEveryFileAndCountsTheFailures) {
  const std::string folder = FixtureFolder();
  foundation::TRamLog log;
  TTrelwickBatch batch(log);
  std::vector<std::string> seen;
  batch.OnFile = [&](int, const std::string& entry) { seen.push_back(entry); };
  const TBatchResult result = batch.Run(folder, {"a.ab1", "a.scf", "b.ab1", "bad.ab1"});
  EXPECT_EQ(result.Converted, 3);
  EXPECT_EQ(result.Errors, 1);
  // OnFile is called for the damaged file as well, hence 4 calls for 3 conversions.
  EXPECT_EQ(seen.size(), 4u);
  const fs::path out = fs::path(folder) / kConvertedFolder;
  // Two reads of one name are both kept.
  const std::string a = ReadFileBytes(out / "a.FASTA");
  // a.ab1 and a.scf would both become a.FASTA; the second one gets " (2)" instead of replacing the
  // first.
  const std::string a2 = ReadFileBytes(out / "a (2).FASTA");
  EXPECT_FALSE(a.empty());
  EXPECT_FALSE(a2.empty());
  EXPECT_NE(a, a2);
  EXPECT_TRUE(fs::exists(out / "b.FASTA"));
  EXPECT_FALSE(fs::exists(out / "bad.FASTA"));
  const std::string text = Lines(log);
  EXPECT_NE(text.find("a.scf is saved as a (2).FASTA"), std::string::npos) << text;
  EXPECT_NE(text.find("Cannot import file: " + folder + "/bad.ab1"), std::string::npos);
  EXPECT_NE(text.find("Bases left after cleaning: "), std::string::npos);
  // The number of errors closes the log, after the messages of the single files.
  EXPECT_TRUE(text.ends_with("Done. 1 errors.\n")) << text;
}

TEST(TrelwickBatch, WithoutTrimmingTheWholeReadIsWritten) {
  const std::string folder = FixtureFolder();
  foundation::TRamLog log;
  TTrelwickBatch batch(log);
  batch.Settings.TrimEnabled = false;
  EXPECT_TRUE(batch.ConvertTrelwick(folder + "/b.ab1", folder + "/whole.FASTA"));
  // Checked before the second conversion, which adds to the same log.
  EXPECT_EQ(Lines(log).find("Bases left after cleaning"), std::string::npos);
  batch.Settings.TrimEnabled = true;
  EXPECT_TRUE(batch.ConvertTrelwick(folder + "/b.ab1", folder + "/trimmed.FASTA"));
  EXPECT_GT(ReadFileBytes(folder + "/whole.FASTA").size(),
            ReadFileBytes(folder + "/trimmed.FASTA").size());
}

TEST(TrelwickBatch, StopsWhenAsked) {
  const std::string folder = FixtureFolder();
  foundation::TRamLog log;
  TTrelwickBatch batch(log);
  // Asks for a stop from the start, yet one file is converted: the question is put after a file,
  // not before the first.
  batch.StopRequested = [] { return true; };
  const TBatchResult result = batch.Run(folder, {"a.ab1", "b.ab1"});
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Converted, 1);
  EXPECT_NE(Lines(log).find("Stopped after 1 of 2 files."), std::string::npos);
}
