/*
 * Exercises the vector detector from its database file to its effect on reads. Entries are added
 * or loaded, their active sequences are expanded from ambiguity codes into search lists, and those
 * lists then drive detection in a sample or the cleaning of a plain string. The file tests pin the
 * exact byte layout and what happens to damaged, empty and missing files and to the backup. Tests
 * that add entries by hand and then look at the lists or search with them call BuildActiveLists
 * first, while loading from a file leaves the lists ready.
 */
#include "sequence/VectorProcessing.h"

#include "SampleFixture.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sequence;
using platform::EAssertionFailed;
using sample_testing::MessageOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

const std::string kVector = "GATTACAGGCT";
// This is kVector read backwards with each base complemented: GATTACAGGCT reversed is TCGGACATTAG,
// whose complement is AGCCTGTAATC.
const std::string kVectorRC = "AGCCTGTAATC";

class VectorTest : public ::testing::Test {
protected:
  foundation::TRamLog log;
  TVectorDetector detector;

  void SetUp() override { detector.Log = &log; }

  // Picks the warnings out of the raw log lines by level, so that messages of other levels do not
  // disturb the counts in the tests.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
      if (foundation::TRamLog::LevelOfRawLine(line) == foundation::lvWarnings)
        out.push_back(foundation::TRamLog::TextOfRawLine(line));
    return out;
  }

  // Active entries with the given values, named V1, V2, ...
  void Use(const std::vector<std::string>& values) {
    // Earlier entries are removed first, so one test can call this several times and the names
    // start again at V1.
    detector.Clear();
    for (size_t i = 0; i < values.size(); ++i)
      detector.Add("V" + std::to_string(i + 1), values[i], true);
    detector.BuildActiveLists();
  }
};

// ---------------------------------------------------------------- database file

TEST_F(VectorTest, FirstRunDatabase) {
  const auto file = TestHome() / VectorDatabaseName;
  detector.BuildSampleVectors(file);
  const std::string bytes = ReadFileBytes(file);
  // Three records of 513 bytes each: one byte for the active flag, then 256 for the name and 256
  // for the sequence, each text led by its length byte.
  ASSERT_EQ(bytes.size(), 1539u);
  // The inactive degenerated entry first; zero bytes after each text.
  EXPECT_EQ(bytes[0], 0);
  // The length byte 0x1b is 27, the number of letters in the name. The literal is split because
  // the D that follows would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(bytes.substr(1, 28), "\x1b"
                                 "Degenerated recognition seq");
  EXPECT_EQ(bytes.substr(257, 12), "\x0bTCAGAATTACW");
  // The first record's sequence ends at offset 269, so nothing but zeros may follow until the
  // second record's flag at 513.
  EXPECT_EQ(bytes.find_first_not_of('\0', 269), 513u);
  EXPECT_EQ(bytes[513], 1);

  TVectorDetector loaded;
  EXPECT_TRUE(loaded.LoadFromFile(file));
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_FALSE(loaded.ItemIsActive(0));
  EXPECT_EQ(loaded.GetName(2), "Sample recognition seq (reverse)");
  EXPECT_EQ(loaded.GetValue(1), "AGACGAAGTAA");
  // Only the two active sequences are searched.
  EXPECT_THAT(loaded.VectorSequences, ElementsAre("AGACGAAGTAA", "CAGCGATGACGTGGGCAGAGA"));
  // An index outside the list raises an error whose text is just the index; with three entries, 3
  // is the first invalid one.
  EXPECT_EQ(MessageOf([&] { loaded.GetName(3); }), "3");
  EXPECT_EQ(MessageOf([&] { loaded.ItemIsActive(-1); }), "-1");
}

TEST_F(VectorTest, RecordsKeepTheirTextThroughASave) {
  detector.Add("Caf\xc3\xa9 primer", "ACGT", true); // fits Windows-1252
  // Both texts exceed what a single length byte can express, so each comes back cut to 255
  // characters.
  detector.Add(std::string(300, 'x'), std::string(256, 'A'), false);
  std::string omegas;
  for (int i = 0; i < 200; ++i)
    omegas += "\xce\xa9"; // outside Windows-1252: stored as UTF-8, two bytes each
  detector.Add(omegas, "T", true);
  const auto file = TestHome() / "db.pDB";
  detector.SaveToFile(file);
  const std::string bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 3 * VectorRecordSize);
  // The é takes two bytes in memory but one in the file, which gives 11 characters and the length
  // byte 0x0b.
  EXPECT_EQ(bytes.substr(1, 12), "\x0b"
                                 "Caf\xe9 primer");

  TVectorDetector loaded;
  loaded.LoadFromFile(file);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.GetName(0), "Caf\xc3\xa9 primer");
  EXPECT_EQ(loaded.GetName(1), std::string(255, 'x'));
  EXPECT_EQ(loaded.GetValue(1), std::string(255, 'A'));
  EXPECT_FALSE(loaded.ItemIsActive(1));
  // The text has 400 bytes, and a cut at 255 would split a two-byte character, so the cut falls
  // back to 254.
  EXPECT_EQ(loaded.GetName(2), omegas.substr(0, 254)); // 127 whole characters
}

TEST_F(VectorTest, DamagedDatabaseKeepsItsCompleteRecords) {
  TVectorDetector source;
  source.Add("One", "ACGTACGT", true);
  source.Add("Two", "GGGCCC", true);
  const auto file = TestHome() / VectorDatabaseName;
  source.SaveToFile(file);
  // Only the first 100 bytes of a third record are appended, so the file ends in the middle of it.
  const std::string damaged =
      ReadFileBytes(file) + VectorToRecord({true, "Three", "TT"}).substr(0, 100);
  WriteTestFile(VectorDatabaseName, damaged);
  const auto backup = WriteTestFile(std::string(VectorDatabaseName) + ".backup", "old backup");

  // Starts as true so that the check below passes only if the load really returns false.
  bool complete = true;
  EXPECT_NO_THROW(complete = detector.LoadFromFile(file));
  EXPECT_FALSE(complete);
  EXPECT_EQ(detector.Count(), 2);
  EXPECT_THAT(detector.VectorSequences, ElementsAre("ACGTACGT", "GGGCCC"));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], HasSubstr("incomplete record"));
  // Loading must not repair the file on disk or touch its backup; both stay as they were, byte for
  // byte.
  EXPECT_EQ(ReadFileBytes(file), damaged);
  EXPECT_EQ(ReadFileBytes(backup), "old backup");

  // Saving the loaded records later keeps the backup of the last good file.
  detector.SaveWithBackup(file);
  // The damaged file is not copied over the older backup here, unlike in an ordinary save, and a
  // second warning is logged.
  EXPECT_EQ(ReadFileBytes(backup), "old backup");
  EXPECT_EQ(ReadFileBytes(file).size(), 2 * VectorRecordSize);
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(VectorTest, EmptyAndMissingDatabases) {
  // A file of zero bytes counts as a complete database without entries, so it gives neither a
  // failure nor a warning.
  EXPECT_TRUE(detector.LoadFromFile(WriteTestFile("empty.pDB", "")));
  EXPECT_EQ(detector.Count(), 0);
  EXPECT_TRUE(Warnings().empty());

  // The recorder has to be in place before the load, as it captures the message box raised for the
  // missing file.
  platform::ScopedRecordingUI ui;
  EXPECT_THROW(detector.LoadFromFile(TestHome() / "missing.pDB"), EAssertionFailed);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_THAT(ui.Boxes()[0].text, HasSubstr("File does not exist!"));
}

TEST_F(VectorTest, SaveWithBackupCopiesTheCurrentFileFirst) {
  const auto file = TestHome() / VectorDatabaseName;
  detector.Add("Old", "AAAA", true);
  detector.SaveWithBackup(file); // no file yet: nothing to back up
  EXPECT_FALSE(std::filesystem::exists(TestHome() / "Primers.pDB.backup"));
  const std::string first = ReadFileBytes(file);
  detector.Add("New", "CCCC", true);
  detector.SaveWithBackup(file);
  // The backup holds the file as it was before this save, with one record, while the new file has
  // two.
  EXPECT_EQ(ReadFileBytes(TestHome() / "Primers.pDB.backup"), first);
  EXPECT_EQ(ReadFileBytes(file).size(), 2 * VectorRecordSize);
}

// ---------------------------------------------------------------- expansion

TEST_F(VectorTest, AmbiguityCodesExpandInListOrder) {
  // N expands in the order G, A, T, C, and the other tests of expansion rely on that order.
  Use({"ACGN"});
  EXPECT_THAT(detector.VectorSequences, ElementsAre("ACGG", "ACGA", "ACGT", "ACGC"));
  // U is read as T during expansion, so no U is left in the search list.
  Use({"UUN"});
  EXPECT_THAT(detector.VectorSequences, ElementsAre("TTG", "TTA", "TTT", "TTC"));
  Use({"TCAGAATTACW"});
  EXPECT_THAT(detector.VectorSequences, ElementsAre("TCAGAATTACA", "TCAGAATTACT"));
  // Plain sequences stay in place; variants follow, those of one code before those of two.
  Use({"MK", "CCC", "AY", "acgn"});
  EXPECT_THAT(detector.VectorSequences,
              ElementsAre("CCC", "acgn", "AC", "AT", "AG", "AT", "CG", "CT"));
  EXPECT_THAT(detector.VectorNames, ElementsAre("V2", "V4", "V3", "V3", "V1", "V1", "V1", "V1"));

  detector.AutoExtrapolate = false;
  Use({"ACGN"});
  EXPECT_THAT(detector.VectorSequences, ElementsAre("ACGN"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(VectorTest, ExpansionIsCappedPerEntry) {
  // Six N give 4 to the power of 6, or 4096 variants, which just fits; seven give four times as
  // many, so only V2 is cut and warned about.
  Use({"NNNNNN", "ACNNNNNNNT"}); // 4096 and 16384 variants
  EXPECT_EQ(detector.VectorSequences.size(), 2 * MaxVariantsPerVector);
  // The leftmost N changes slowest. The first 4096 variants therefore all have G there, and the
  // last of them has C in the six other places.
  EXPECT_EQ(detector.VectorSequences.back(), "ACGCCCCCCT");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], HasSubstr("\"V2\""));
}

// ---------------------------------------------------------------- detection and cleaning

class VectorSampleTest : public sample_testing::Sample {
protected:
  TVectorDetector detector;
};

TEST_F(VectorSampleTest, VectorAndItsReverseComplementMarkBothEnds) {
  detector.Add("Vec", kVector, true);
  detector.Add("Other", "CCCCCCCC", true); // also present, but the scan has stopped
  detector.BuildActiveLists();
  // The parts occupy bases 1-3, 4-14, 15-44, 45-52, 53-82, 83-93 and 94-95. The read has 95 bases,
  // so its middle is at 47, and the vector lies in the left half and its reverse complement in the
  // right.
  const std::string bases =
      "AAA" + kVector + std::string(30, 'T') + "CCCCCCCC" + std::string(30, 'T') + kVectorRC + "AA";
  auto cube = Make(bases);
  cube->Vectors.Detector = &detector;
  cube->DetectVectors();
  EXPECT_EQ(cube->Vectors.Left.Starts, 4);
  EXPECT_EQ(cube->Vectors.Left.Ends, 14);
  EXPECT_EQ(cube->Vectors.Left.Value, kVector);
  EXPECT_EQ(cube->Vectors.Right.Starts, 83);
  EXPECT_EQ(cube->Vectors.Right.Name, "Vec");
  EXPECT_EQ(cube->Vectors.Right.Value, kVectorRC);
  // The vector mark covers the hit up to and including its last base, 14, and stops there.
  EXPECT_TRUE(cube->getHasVect(14));
  EXPECT_FALSE(cube->getHasVect(15));
  EXPECT_EQ(cube->DetectedVectors(), "Vec, Vec");

  // A later hit on the same side replaces the earlier one; an earlier mark is cleared.
  detector.Clear();
  detector.Add("Poly-T", "TTTTTTTTTT", true);
  detector.BuildActiveLists();
  cube->DetectVectors();
  // The T run at bases 15-44 holds ten T for the last time from base 35; the run at 53-82 does so
  // from base 73.
  EXPECT_EQ(cube->Vectors.Left.Starts, 35);  // the last hit before base 47
  EXPECT_EQ(cube->Vectors.Right.Starts, 73); // the last hit of all
  EXPECT_FALSE(cube->getHasVect(4));
}

TEST_F(VectorTest, CleaningCutsAtTheVectorOrItsReverseComplement) {
  Use({kVector});
  std::string names;
  struct Case {
    std::string bases;
    bool keep;
    std::string expected;
  } cases[] = {
      {"AAAA" + kVector + "CCCC", false, "CCCC"},
      {"AAAA" + kVector + "CCCC", true, kVector + "CCCC"},
      {"GGGG" + kVectorRC + "TTTT", false, "GGGG"},
      {"GGGG" + kVectorRC + "TTTT", true, "GGGG" + kVectorRC},
  };
  for (const Case& c : cases) {
    // A forward hit removes what lies before it and a reverse complement removes what lies after
    // it; the keep flag decides whether the vector itself stays.
    EXPECT_EQ(detector.CleanVectors(c.bases, c.keep, names), c.expected) << c.bases;
    EXPECT_EQ(names, "V1");
  }
  EXPECT_EQ(detector.CleanVectors("ACGTACGT", false, names), "ACGTACGT");
  // A read without a hit comes back unchanged and clears the name left over from the previous
  // call.
  EXPECT_EQ(names, "");
  // The exact letters decide that the vector is there; its place is found ignoring case.
  EXPECT_EQ(detector.CleanVectors("gattacaggctAA" + kVector + "CC", false, names),
            "AA" + kVector + "CC");
  // The overload without a keep argument uses this setting.
  detector.SetKeep(true);
  EXPECT_EQ(detector.CleanVectors("AAAA" + kVector), kVector);
}

TEST_F(VectorTest, BarcodeIsFoundAtTheClipPosition) {
  detector.Add("Off", "TTTTTTTTTT", false);
  detector.Add("MID1", "ACGAGTGCGT", true);
  detector.Add("MID2", "ACGCTCGACA", true);
  const std::string read = "tcag" + std::string("ACGCTCGACA") + "GGATCCATTGCAAGT";
  // The four key letters put the barcode at base 5, and the result is its length, ten letters.
  EXPECT_EQ(detector.SequenceDetectMID(read, 5), 10);
  EXPECT_EQ(detector.SequenceDetectMID("tcagACGCTCGTCAGGATCCATTG", 5), 10); // one mismatch
  EXPECT_EQ(detector.SequenceDetectMID("tcagTTTTTTTTTTGGATCCATTG", 5), 0);  // inactive entry
  // The read has 29 bases, so position 40 lies past its end and the answer is zero, as for no
  // match.
  EXPECT_EQ(detector.SequenceDetectMID(read, 40), 0);
}

TEST(VectorSequenceCheck, LettersOfTheIupacAlphabetOnly) {
  std::string seq = "ACGTU", message;
  // U is refused here, even though the expansion would take it as T. The position in the message
  // counts from 1.
  EXPECT_FALSE(CheckVectorSequence(seq, message));
  EXPECT_EQ(message, "The sequence contains the invalid character 'U' at position 5");
  seq = "acgtn";
  EXPECT_TRUE(CheckVectorSequence(seq, message));
  // The sequence is passed by reference and comes back in upper case when it is accepted.
  EXPECT_EQ(seq, "ACGTN");
  seq.clear();
  EXPECT_FALSE(CheckVectorSequence(seq, message));
}

} // namespace
