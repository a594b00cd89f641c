/*
 * Runs TUniversalImporter over written and stored FASTA, GenBank and chromatogram files and checks
 * the result code, the log and what is held afterwards. ImportSamples gives 1 for an import, 0 for
 * a file dropped by the record limit and -1 for one it cannot read. BuildCubes, set before the
 * import, decides whether records land in the sample list (Cubes, getCub) or the text list
 * (Records, GetRecord). Another ImportSamples call replaces what the last one left, so one
 * importer serves several files within a test.
 */
#include "sequence/ImporterUnivRec.h"

#include "FormatTestSupport.h"
#include "SampleFixture.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ReadFastaM.h"
#include "sequence/VectorProcessing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace {

using namespace sequence;
using format_test::LogTexts;
namespace fs = std::filesystem;

std::string Data(const std::string& name) {
  return (testing_support::TestDataDir() / name).string();
}

// A multi-FASTA text of Count records of 12 bases each.
std::string MultiFasta(int Count) {
  std::string text;
  // The base before the last alternates, so neighbours can be told apart: record 0 is ACGTACGTACGA
  // and record 1 is ACGTACGTACTA.
  for (int i = 0; i < Count; ++i)
    text += ">rec" + std::to_string(i) + "\r\nACGTACGTAC" + "GT"[i % 2] + "A\r\n";
  return text;
}

class UniversalImporter : public format_test::TLoggedTest {
protected:
  // The log belongs to the base class, so it exists before the importer takes its address and
  // outlives it. Each test gets a new fixture, so changed settings do not carry over.
  TUniversalImporter importer{&log};
};

TEST_F(UniversalImporter, RecordLimitDropsLargerFiles) {
  // The limit is inclusive: 400 records still pass, 401 do not.
  const fs::path big = testing_support::WriteTestFile("big.fasta", MultiFasta(401));
  const fs::path fits = testing_support::WriteTestFile("fits.fasta", MultiFasta(400));
  // The result is 0 and not -1 because the file could be read; it is dropped whole, not cut to the
  // first 400 records.
  EXPECT_EQ(importer.ImportSamples(big.string(), false), 0);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"    This file contains more than 400 samples. Dropped. "
                                     "Note: You can change this threshold in the Settings window"});
  EXPECT_EQ(importer.Count(), 0);

  EXPECT_EQ(importer.ImportSamples(fits.string(), false), 1);
  EXPECT_EQ(importer.Cubes(), 400);
  EXPECT_TRUE(importer.IsMulti());

  // In text mode the limit does not apply.
  importer.Clear();
  importer.BuildCubes = btNone;
  EXPECT_EQ(importer.ImportSamples(big.string(), false), 1);
  EXPECT_EQ(importer.Records(), 401);
  EXPECT_EQ(importer.Cubes(), 0);

  // A limit of 0 does not mean "no limit": it is refused as invalid, even in text mode where the
  // limit is otherwise not applied.
  importer.MaximImport = 0;
  EXPECT_EQ(sample_testing::MessageOf([&] { importer.AppendSamples(big.string(), false); }),
            "Invalid 'MaximImport' value.");
}

TEST_F(UniversalImporter, MultiFastaBecomesSamplesOrTextRecordsByMode) {
  const fs::path file = testing_support::WriteTestFile("three.fasta", MultiFasta(3));
  ASSERT_EQ(importer.ImportSamples(file.string(), false), 1);
  ASSERT_EQ(importer.Cubes(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(importer.getCub(i).ShortName(), "[" + std::to_string(i) + "] three.fasta");
    EXPECT_EQ(importer.getCub(i).Comment(), ">rec" + std::to_string(i));
    // A sample made from plain text must not claim a chromatogram with trace points.
    EXPECT_FALSE(importer.getCub(i).HasChroma() && importer.getCub(i).NoOfSamples() > 0);
  }
  // In the default mode the text list stays empty, so index 0 is already out of range and asserts.
  EXPECT_THROW(importer.GetRecord(0), platform::EAssertionFailed);

  // FASTA records have no chromatogram, so this mode keeps them as text.
  importer.BuildCubes = btOnlyChroma;
  ASSERT_EQ(importer.ImportSamples(file.string(), true), 1);
  EXPECT_EQ(importer.Cubes(), 0);
  ASSERT_EQ(importer.Records(), 3);
  const TFastaRec rec = importer.GetRecord(1);
  EXPECT_EQ(rec.Bases, "ACGTACGTACTA");
  EXPECT_EQ(rec.Comment, ">rec1");
  EXPECT_EQ(rec.ParentName, file.string());
  // LastItem equals the number of records, 3 here, not the last valid index, 2.
  EXPECT_EQ(importer.LastItem, 3);
}

TEST_F(UniversalImporter, ChromatogramInTextModeGivesOneRecord) {
  importer.BuildCubes = btNone;
  ASSERT_EQ(importer.ImportSamples(Data("scf/3730.scf"), false), 1);
  EXPECT_EQ(importer.Cubes(), 0);
  ASSERT_EQ(importer.Records(), 1);
  // A chromatogram has no FASTA header, so the record's comment is made from the file name without
  // its extension.
  EXPECT_EQ(importer.GetRecord(0).Comment, "> 3730");
  EXPECT_EQ(importer.GetRecord(0).Bases.size(), 1165u);
  EXPECT_EQ(importer.Properties().substr(0, 23), "Number of bases: 1165\r\n");

  // The caller owns the sample built from the record.
  std::unique_ptr<TCubeObj> cube = importer.GetRecordAsCube(0);
  EXPECT_EQ(cube->FileName(), "3730");
  EXPECT_EQ(cube->Comment(), "> 3730");
  EXPECT_EQ(cube->NoOfBases(), 1165);
}

TEST_F(UniversalImporter, ChromatogramSamplesGetTheImporterSettings) {
  // These settings are applied while the samples are built, so they must be set before the import.
  // The third number, 30, is the one expected in GoodQVTresh below.
  importer.TrimEng = REngTrim{50, 10, 30};
  importer.UseNameAsComment = true;
  importer.RecallNPeaks = false;
  ASSERT_EQ(importer.ImportSamples(Data("abi/3100.ab1"), false), 1);
  ASSERT_EQ(importer.Cubes(), 1);
  TCubeStream& cube = importer.getCub(0);
  EXPECT_EQ(cube.EngTrim1.GoodQVTresh, 30);
  EXPECT_FALSE(cube.RecallNPeaks());
  EXPECT_EQ(cube.Comment(), ">3100");
}

TEST_F(UniversalImporter, SamplesAreHandedOverOrFreed) {
  const fs::path file = testing_support::WriteTestFile("three.fasta", MultiFasta(3));
  // Declared outside the block so that the sample outlives the importer it came from.
  std::unique_ptr<TCubeStream> kept;
  {
    TUniversalImporter local(&log);
    ASSERT_EQ(local.ImportSamples(file.string(), false), 1);
    kept = local.TakeCub(1);
    EXPECT_EQ(local.Cubes(), 2);
    // Taking out sample 1 closes the gap, so the former sample 2 now has index 1. The number in
    // its name was given at import and does not change.
    EXPECT_EQ(local.getCub(1).ShortName(), "[2] three.fasta");
  }
  // The importer is gone; the sample taken out lives on.
  EXPECT_EQ(kept->ShortName(), "[1] three.fasta");
  EXPECT_EQ(kept->Bases(), "ACGTACGTACTA");

  ASSERT_EQ(importer.ImportSamples(file.string(), false), 1);
  importer.FreeCub(0);
  ASSERT_EQ(importer.Cubes(), 2);
  EXPECT_EQ(importer.getCub(0).ShortName(), "[1] three.fasta");
  importer.Clear();
  EXPECT_EQ(importer.Cubes(), 0);
  // Clear also forgets the name of the imported file, not just the samples.
  EXPECT_EQ(importer.FileName, "");
}

// Three different failures give the same -1: no such file, an unsupported extension, and content
// that does not match the extension.
TEST_F(UniversalImporter, UnreadableFilesGiveMinusOne) {
  const std::string missing = (testing_support::TestHome() / "none.fasta").string();
  EXPECT_EQ(importer.ImportSamples(missing, false), -1);
  const fs::path doc = testing_support::WriteTestFile("x.doc", "text");
  EXPECT_EQ(importer.ImportSamples(doc.string(), false), -1);
  const fs::path bad = testing_support::WriteTestFile("bad.ab1", "not an abi file at all....");
  EXPECT_EQ(importer.ImportSamples(bad.string(), false), -1);
  const std::vector<std::string> errors = Errors();
  ASSERT_GE(errors.size(), 3u);
  EXPECT_EQ(errors[0], "    File does not exist: " + missing);
  // This message spans two lines, the second being the file name, so it is looked up in the whole
  // log text.
  EXPECT_NE(log.Text_().find("    Unsupported file!\r\n" + doc.string()), std::string::npos);
  EXPECT_EQ(importer.Count(), 0);
}

TEST_F(UniversalImporter, LockedSequenceFileCountsAsUnreadable) {
  const fs::path file = testing_support::WriteTestFile("locked.fasta", MultiFasta(2));
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so it also conflicts with a second open of
  // the file in this same process. Closing fd releases it, and the import that follows shows that
  // the lock alone caused the refusal.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(importer.ImportSamples(file.string(), false), -1);
  ::close(fd);
  EXPECT_EQ(importer.ImportSamples(file.string(), false), 1);
}

TEST_F(UniversalImporter, GenBankRecords) {
  ASSERT_EQ(importer.ImportSamples(Data("genbank/cor6_6.gb"), false), 1);
  EXPECT_EQ(importer.Cubes(), 6);
  importer.MaximImport = 5;
  // The limit counts GenBank records too: 6 is more than 5, so the file is dropped.
  EXPECT_EQ(importer.ImportSamples(Data("genbank/cor6_6.gb"), false), 0);
  importer.BuildCubes = btOnlyChroma;
  importer.MaximImport = 400;
  ASSERT_EQ(importer.ImportSamples(Data("genbank/cor6_6.gb"), false), 1);
  EXPECT_EQ(importer.Records(), 6);
  EXPECT_FALSE(importer.GetRecord(0).Bases.empty());
  EXPECT_EQ(importer.GetRecord(0).Comment.substr(0, 1), ">");
}

TEST_F(UniversalImporter, RemoveRecordMovesTheLastOneIn) {
  importer.BuildCubes = btNone;
  const fs::path file = testing_support::WriteTestFile("three.fasta", MultiFasta(3));
  ASSERT_EQ(importer.ImportSamples(file.string(), false), 1);
  // The last record fills the hole, so rec0, rec1, rec2 becomes rec2, rec1. Order is not kept,
  // unlike with FreeCub, and a loop that removes records must look at the same index again.
  importer.RemoveRecord(0);
  ASSERT_EQ(importer.Records(), 2);
  EXPECT_EQ(importer.GetRecord(0).Comment, ">rec2");
  EXPECT_EQ(importer.GetRecord(1).Comment, ">rec1");
  EXPECT_EQ(importer.LastItem, 2);
}

TEST_F(UniversalImporter, MultiFastaOutput) {
  importer.BuildCubes = btNone;
  const fs::path file = testing_support::WriteTestFile("two.fasta", MultiFasta(2));
  ASSERT_EQ(importer.ImportSamples(file.string(), false), 1);
  EXPECT_EQ(importer.GetAsMultiFasta(),
            ">rec0\r\nACGTACGTACGA\r\n\r\n>rec1\r\nACGTACGTACTA\r\n\r\n");
  // With 12 bases per record, wrapping after 6 gives two rows of 6; without comments the header
  // rows go away.
  importer.WrapAfter = 6;
  importer.AddComments = false;
  importer.ExtraSeparator = false;
  EXPECT_EQ(importer.GetAsMultiFasta(), "ACGTAC\r\nGTACGA\r\n\r\nACGTAC\r\nGTACTA\r\n\r\n");
  std::unique_ptr<TMultiFasta> multi = importer.GetAsMultiFastaObj();
  ASSERT_EQ(multi->Count(), 2);
  // The object gets the bases unwrapped, although WrapAfter is still 6.
  EXPECT_EQ(multi->getFasta(1).Bases(), "ACGTACGTACTA");
  // The 32 characters compared end inside the second line, so the rest of the text is not fixed by
  // this test.
  EXPECT_EQ(importer.Properties().substr(0, 32), "File contains 2 samples\r\nFile si");
}

TEST_F(UniversalImporter, RemoveVectorsNeedsADetector) {
  importer.BuildCubes = btNone;
  // The sequence has 46 bases and starts with the 16 of the vector added below.
  const fs::path file = testing_support::WriteTestFile(
      "v.fasta", ">v\r\nTTTTTTTTTTGAATTCAAAAAAAAAACCCCCCCCCCGGGGGGGGGG\r\n");
  ASSERT_EQ(importer.ImportSamples(file.string(), false), 1);
  importer.RemoveVectors();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Vector processor is NIL!"});

  TVectorDetector detector;
  detector.Add("Eco", "TTTTTTTTTTGAATTC", true);
  // The active lists are built after the vector is added, before the detector is used.
  detector.BuildActiveLists();
  // The importer is given only the address, so the detector must stay alive during RemoveVectors.
  importer.Vectors.Detector = &detector;
  importer.RemoveVectors();
  const TFastaRec rec = importer.GetRecord(0);
  // Only some shortening is required, not an exact cut position.
  EXPECT_LT(rec.Bases.size(), 46u);
  EXPECT_EQ(rec.DetectedVectors, "Eco");
}

} // namespace
