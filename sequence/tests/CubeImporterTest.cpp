/*
 * Checks reading samples from ABI, SCF and plain sequence files and writing them out again, mostly
 * as round trips: import, export, import once more and compare the core values. Where no file
 * fits, a read is built from a string and FakeChroma draws its traces, or a file is put together
 * in memory with chosen contents. Errors and warnings go to the log shared through the fixture, so
 * tests that compare messages within a loop clear it first. Files are written under TestHome, and
 * the reference data is read from the test data folder.
 */
#include "sequence/CubeImporter.h"

#include "FormatTestSupport.h"
#include "SampleFixture.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFasta.h"
#include "sequence/ScfRead.h"
#include "sequence/ScfWrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using namespace sequence;
using format_test::LogTexts;
using sample_testing::MessageOf;
namespace fs = std::filesystem;

// The values that must be the same whichever format a read came through. The trace heights are
// left out, with just their count kept, so a test that cares about heights compares them itself.
struct CoreData {
  std::string bases;
  std::vector<int> qv, peaks;
  int goodStart = 0, goodEnd = 0, points = 0;
  bool operator==(const CoreData&) const = default;
};

// Bases count from 1 and the vectors from 0, so entry i belongs to base i + 1.
CoreData CoreOf(TCubeImport& cube) {
  CoreData d;
  d.bases = cube.Bases();
  for (int b = 1; b <= cube.NoOfBases(); ++b) {
    d.qv.push_back(cube.getQV(b));
    d.peaks.push_back(cube.getPtr2Smpl(b));
  }
  d.goodStart = cube.GoodQVStart();
  d.goodEnd = cube.LastGoodBase();
  d.points = cube.NoOfSamples();
  return d;
}

std::string Data(const std::string& name) {
  return (testing_support::TestDataDir() / name).string();
}

class CubeImport : public format_test::TLoggedTest {
protected:
  TCubeImport cube{&log};

  // A plain read of the given bases with synthetic traces (no file behind it).
  void MakeSynthetic(const std::string& bases, const std::string& name = "/data/syn.scf") {
    // The bases must be there first, because FakeChroma draws one peak for each of them, twelve
    // points apart.
    cube.BuildFromScratch(bases, name, "> syn");
    cube.FakeChroma(1000, false);
  }
};

// ---------------------------------------------------------------- import

TEST_F(CubeImport, AbiFileImportsWithTheReferenceCallsAndTraces) {
  // The checks below are meaningless without a loaded file, so a failed import stops the test here
  // and prints the logged errors.
  ASSERT_TRUE(cube.Import(Data("abi/3730.ab1"))) << ::testing::PrintToString(Errors());
  EXPECT_EQ(cube.ParentType(), bfABI);
  EXPECT_EQ(cube.Comment(), "> 3730");
  EXPECT_FALSE(cube.CommentOrig.empty());
  EXPECT_EQ(cube.NoOfBases(), 1165);
  EXPECT_EQ(cube.OrigLength, 1165);
  EXPECT_EQ(cube.NoOfSamples(), 16302); // DATA9..12 length of the reference
  EXPECT_EQ(cube.Bases().substr(0, 30), "GGGCGAGCKYYAYATTTTGGCAAGAATTGA"); // PBAS1
  EXPECT_TRUE(cube.QVExist());
  EXPECT_TRUE(cube.QvComputedInternally()); // RecomputeQVs is on by default
  EXPECT_EQ(cube.GoodQVStart(), 15);
  EXPECT_EQ(cube.LastGoodBase(), 1148);
  // The first and last trace points are flattened to 1.
  EXPECT_EQ(cube.getSample(1).HeightA, 1);
  EXPECT_EQ(cube.getSample(cube.NoOfSamples()).HeightT, 1);
  // Follows the link from the base to its point and back again, for every fiftieth base, to prove
  // that both directions agree.
  for (int b = 1; b <= cube.NoOfBases(); b += 50)
    EXPECT_EQ(cube.getSample(cube.getPtr2Smpl(b)).Ptr2Base, b) << b;
}

TEST_F(CubeImport, AbiAndTheScfMadeFromItGiveTheSameSample) {
  for (const char* name : {"3100", "3730", "310"}) {
    SCOPED_TRACE(name);
    // Each file gets a fresh importer, so nothing from one import can hide a difference in the
    // other.
    TCubeImport fromAbi(&log), fromScf(&log);
    ASSERT_TRUE(fromAbi.Import(Data(std::string("abi/") + name + ".ab1")));
    ASSERT_TRUE(fromScf.Import(Data(std::string("scf/") + name + ".scf")));
    EXPECT_EQ(CoreOf(fromScf), CoreOf(fromAbi));
    EXPECT_EQ(fromScf.ParentType(), bfSCF);
    EXPECT_EQ(fromScf.Version(), "3.00");
  }
}

TEST_F(CubeImport, ScfExportedByUsImportsBackToTheSameSample) {
  for (const char* name : {"abi/3100.ab1", "abi/3730.ab1"}) {
    SCOPED_TRACE(name);
    TCubeImport source(&log), back(&log);
    ASSERT_TRUE(source.Import(Data(name)));
    const fs::path out = testing_support::TestHome() / "back.scf";
    source.ExportToSCF(out.string(), false);
    ASSERT_TRUE(back.Import(out.string()));
    EXPECT_EQ(CoreOf(back), CoreOf(source));
    // Nothing of the traces is lost.
    for (int s = 2; s < source.NoOfSamples(); s += 97) {
      // Every 97th point is enough to notice a shift or a loss. The loop leaves out the first and
      // last points, which import flattens to 1, and the comparison covers just the first eight
      // bytes of each point.
      const RSample a = back.getSample(s), b = source.getSample(s);
      EXPECT_EQ(std::memcmp(&a, &b, 8), 0) << s;
    }
  }
}

// Import links every base to its summit before the N bases are re-called, so a re-called base
// keeps the link the file gave it; once written as a letter, the next import moves it to its
// summit. Without re-calling the round trip is exact; with it, only the bases that were N move.
TEST_F(CubeImport, ScfRoundTripOfAReadWithNCalls) {
  const std::string name = Data("abi/310.ab1");
  for (const bool recall : {false, true}) {
    SCOPED_TRACE(recall);
    // The third importer never re-calls the N bases, so it still knows which bases were N in the
    // file after the other two have replaced them.
    TCubeImport source(&log), back(&log), calls(&log);
    source.SetRecallNPeaks(recall);
    back.SetRecallNPeaks(recall);
    calls.SetRecallNPeaks(false); // the calls as the file has them
    ASSERT_TRUE(source.Import(name));
    ASSERT_TRUE(calls.Import(name));
    const fs::path out = testing_support::TestHome() / "n.scf";
    source.ExportToSCF(out.string(), false);
    ASSERT_TRUE(back.Import(out.string()));
    const CoreData a = CoreOf(source), b = CoreOf(back);
    // Without re-calling, the whole core must match and there is nothing further to explain; the
    // rest of the loop body is for the other case.
    if (!recall) {
      EXPECT_EQ(b, a);
      continue;
    }
    EXPECT_EQ(b.bases, a.bases);
    int moved = 0;
    for (size_t i = 0; i < a.peaks.size(); ++i)
      if (a.peaks[i] != b.peaks[i]) {
        ++moved;
        // A peak may differ just where the file itself had an N; a moved peak under any other
        // letter is an error.
        EXPECT_EQ(calls.getBase(int(i + 1)), u'N') << i + 1;
      }
    // Guards the loop above: if no peak had moved, its check would have passed without testing
    // anything.
    EXPECT_GT(moved, 0);
  }
}

TEST_F(CubeImport, AbiTraceShorterThanTheOthersEndsInZeros) {
  format_test::TAbifBuilder b;
  // The letters give the order of the four traces: DATA 9 is G, 10 is A, 11 is T and 12 is C.
  b.Add("FWO_", 1, 2, 1, 4, "GATC");
  const std::string bases = "ACGTACGTACGTACGTACGT";
  std::vector<uint16_t> peaks;
  for (int i = 1; i <= 20; ++i)
    peaks.push_back(uint16_t(10 * i));
  // DATA 10 gets 210 values and the others 220. Each trace holds one constant, 100 plus its
  // number, so a height tells which trace it came from: 110 for A, 109 for G.
  for (int n = 9; n <= 12; ++n)
    b.AddWords("DATA", n, std::vector<uint16_t>(n == 10 ? 210 : 220, uint16_t(100 + n)));
  // Both sets of calls are the same, so the result does not depend on which one the reader takes.
  for (int set = 1; set <= 2; ++set) {
    b.AddLetters("PBAS", set, bases);
    b.AddWords("PLOC", set, peaks);
  }
  const fs::path file = testing_support::WriteTestFile("short.ab1", b.Build());
  TAbiObj abi(&log);
  ASSERT_TRUE(abi.LoadFromFile(file.string()));
  // The length is that of the longest trace, which leaves ten points for which the A trace has no
  // values.
  ASSERT_EQ(abi.NoOfSamples, 220u);
  ASSERT_TRUE(cube.AssignAbi(abi, true)) << ::testing::PrintToString(Errors());
  EXPECT_EQ(cube.getSample(200).HeightA, 110); // DATA10 is the A trace (second of "GATC")
  EXPECT_EQ(cube.getSample(211).HeightA, 0);
  // Point 219 is checked and not 220, since import flattens the last point to 1 and would hide the
  // zero.
  EXPECT_EQ(cube.getSample(219).HeightA, 0);
  EXPECT_EQ(cube.getSample(219).HeightG, 109);
}

TEST_F(CubeImport, ScfWithoutProbabilitiesGetsQVsFromTheTraces) {
  MakeSynthetic("ACGTTGCAACGTTGCAACGTTGCA");
  const fs::path file = testing_support::TestHome() / "noqv.scf";
  cube.ExportToSCF(file.string(), false);
  // Zero every probability byte of the written file.
  TScfRead scf(&log);
  ASSERT_TRUE(scf.LoadFromFile(file.string()));
  // The bytes are cleared in the loaded copy, not on disk, which is why the copy is handed to
  // AssignScf and not imported by name.
  for (uint32_t i = 1; i <= scf.NoOfBases(); ++i)
    scf.BaseArray[i].prob_A = scf.BaseArray[i].prob_C = scf.BaseArray[i].prob_G =
        scf.BaseArray[i].prob_T = 0;
  TCubeImport back(&log);
  // Recomputing is switched off, so the qualities can only come from the fallback used when the
  // probabilities are all zero.
  back.SetRecomputeQVs(false);
  ASSERT_TRUE(back.AssignScf(scf));
  EXPECT_TRUE(back.QVExist());
  EXPECT_TRUE(back.QvComputedInternally());
}

TEST_F(CubeImport, ScfFromVersion310TakesItsValuesAsQualities) {
  MakeSynthetic("ACGTTGCAACGTTGCAACGTTGCA");
  TScfWriter writer(&log);
  // The counts are set before the arrays are filled, since the loops below write straight into
  // them by index.
  writer.SetNrOfSamples(uint32_t(cube.NoOfSamples()));
  // Copies exactly four characters; the version field is written without a closing zero.
  std::memcpy(writer.H.Version, "3.10", 4);
  writer.H.SampleSize = 2;
  writer.SetNoOfBases(uint32_t(cube.NoOfBases()));
  // Picked by i % 4, so base 1 gets 3, base 2 gets 20, base 3 gets 100 and base 4 gets 0. The
  // values must come back unscaled, both ends of the range included.
  const uint8_t stored[] = {0, 3, 20, 100};
  for (int i = 1; i <= cube.NoOfBases(); ++i) {
    TBase_v30& b = writer.BaseArray[size_t(i)];
    b.Ptr2Smpl = uint32_t(cube.getPtr2Smpl(i));
    b.Base = char(cube.getBase(i));
    b.prob_A = b.prob_C = b.prob_G = b.prob_T = stored[i % 4];
  }
  for (int s = 1; s <= cube.NoOfSamples(); ++s) {
    const RSample p = cube.getSample(s);
    // The trace arrays start at 0 and the points at 1, unlike BaseArray above, which is indexed by
    // the base number itself.
    writer.TraceA[size_t(s - 1)] = p.HeightA;
    writer.TraceC[size_t(s - 1)] = p.HeightC;
    writer.TraceG[size_t(s - 1)] = p.HeightG;
    writer.TraceT[size_t(s - 1)] = p.HeightT;
  }
  const fs::path file = testing_support::TestHome() / "v310.scf";
  writer.SaveToFile(file.string());
  TCubeImport back(&log);
  // With recomputing on, the stored qualities would be replaced by values worked out from the
  // traces and the test would not see them.
  back.SetRecomputeQVs(false);
  ASSERT_TRUE(back.Import(file.string())) << ::testing::PrintToString(Errors());
  EXPECT_EQ(back.Version(), "3.10");
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(back.getQV(i), stored[i % 4]) << i;
}

TEST_F(CubeImport, PlainSequencesNeedTenBases) {
  // Nine bases are one short of the minimum, and the next file has exactly ten, so the two pin the
  // limit from both sides.
  const fs::path nine = testing_support::WriteTestFile("nine.fasta", ">nine\r\nACGTACGTA\r\n");
  const fs::path ten = testing_support::WriteTestFile("ten.seq", "ACGTACGTAC");
  EXPECT_FALSE(cube.Import(nine.string()));
  EXPECT_EQ(Errors(), std::vector<std::string>{"The sequence is too short!"});
  ASSERT_TRUE(cube.Import(ten.string()));
  EXPECT_EQ(cube.Bases(), "ACGTACGTAC");
  EXPECT_EQ(cube.ParentType(), bfSEQ);
  EXPECT_FALSE(cube.QVExist());
  EXPECT_EQ(cube.NoOfSamples(), 0);
  // Without quality values there is nothing to trim by, so the good range covers the whole read.
  EXPECT_EQ(cube.GoodQVStart(), 1);
  EXPECT_EQ(cube.LastGoodBase(), 10);

  TCubeImport tooShort(&log);
  // Removes the messages of the imports above, so that the comparison sees just the warning of the
  // next call.
  log.Clear(false);
  // BuildFromScratch only warns about a short read, where Import refuses one of the same length.
  tooShort.BuildFromScratch("ACGTACGTA", "x.fasta", "> x");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"This sample has less than 10 bases!"});
}

TEST_F(CubeImport, GenBankAndUnknownNamesAreNotImportedDirectly) {
  const fs::path gbk = testing_support::WriteTestFile("a.gbk", "LOCUS x\n//\n");
  // The direct import takes no GenBank file; such files go through TUniversalImporter, as one of
  // the export tests below does.
  EXPECT_FALSE(cube.Import(gbk.string()));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Unsupported file: " + gbk.string()});
}

TEST_F(CubeImport, AssertionsOfTheProgrammingErrors) {
  MakeSynthetic("ACGTTGCAACGTTGCA");
  EXPECT_THROW(cube.BuildFromScratch("ACGTACGTACGT", "a.fasta", ""), platform::EAssertionFailed);
  int left = 0;
  // ExportAsFASTA raises on a wrong extension, even one as close as .fas, and does not report it
  // through a return value.
  EXPECT_EQ(MessageOf([&] { cube.ExportAsFASTA("/tmp/x.fas", false, left); }),
            "File ext MUST be Fasta");
}

// ---------------------------------------------------------------- export

TEST_F(CubeImport, ScfExportSkipsGapsAndWritesQVsIntoTheLetterByte) {
  MakeSynthetic("ACGTTGCAACGTTGCA");
  // Base 4 becomes a gap, which the export leaves out, and base 5 a lower-case n, which must keep
  // its case in the file.
  cube.setBase(4, u'-');
  cube.setBase(5, u'n');
  const fs::path file = testing_support::TestHome() / "gaps.scf";
  cube.ExportToSCF(file.string(), false);
  TScfRead scf(&log);
  ASSERT_TRUE(scf.LoadFromFile(file.string()));
  EXPECT_EQ(scf.NoOfBases(), 15u);
  EXPECT_EQ(scf.Bases(), "ACGnGCAACGTTGCA");
  EXPECT_EQ(scf.Version(), "3.00");
  const TBase_v30& a = scf.BaseArray[1]; // base 1, QV 10 (an end base)
  EXPECT_EQ(a.prob_A, 10);
  EXPECT_EQ(a.prob_C, 0);
  const TBase_v30& n = scf.BaseArray[4]; // the "n": all four bytes
  EXPECT_EQ(n.prob_A, 30);
  EXPECT_EQ(n.prob_T, 30);
  // The n is base 4 in the file but keeps the point of its old number 5: 12 * 5 = 60. Leaving out
  // a gap renumbers the bases and does not move the peaks.
  EXPECT_EQ(n.Ptr2Smpl, 60u);
}

TEST_F(CubeImport, CleanScfExportKeepsTheGoodRangeWithEightPointsAround) {
  // Eighty bases have peaks at 12, 24 and so on up to 960, so both ends of the chosen range have
  // room for the eight extra points.
  MakeSynthetic(std::string(40, 'A') + std::string(40, 'C'));
  cube.SetGoodQVStart(11);
  cube.SetLastGoodBase(70);
  const fs::path file = testing_support::TestHome() / "clean.scf";
  cube.ExportToSCF(file.string(), true);
  TScfRead scf(&log);
  ASSERT_TRUE(scf.LoadFromFile(file.string()));
  EXPECT_EQ(scf.NoOfBases(), 60u);
  // Points 12 x 11 - 8 .. 12 x 70 + 8.
  EXPECT_EQ(scf.NrOfSamples(), uint32_t(12 * 70 + 8 - (12 * 11 - 8) + 1));
  // The kept trace starts at point 12 * 11 - 8 = 124, so the first peak, at 132, becomes point 132
  // - 124 + 1 = 9.
  EXPECT_EQ(scf.BaseArray[1].Ptr2Smpl, 9u);
}

TEST_F(CubeImport, ExportBackByTheSourceFormat) {
  const fs::path home = testing_support::TestHome();
  int left = 0;
  ASSERT_TRUE(cube.Import(Data("abi/3100.ab1")));
  // A read that came from an ABI file is not written back; the call returns false.
  EXPECT_FALSE(cube.ExportBack(false, left));

  fs::copy_file(Data("scf/3100.scf"), home / "read.scf");
  TCubeImport scf(&log);
  ASSERT_TRUE(scf.Import((home / "read.scf").string()));
  // The source has to go first, because ExportBack refuses to write over the file a sample was
  // read from.
  fs::remove(home / "read.scf");
  EXPECT_TRUE(scf.ExportBack(false, left));
  EXPECT_TRUE(fs::exists(home / "read.scf"));

  const fs::path fasta = testing_support::WriteTestFile("plain.fa", ">p\nACGTACGTACGTNNACGT\n");
  TCubeImport plain(&log);
  ASSERT_TRUE(plain.Import(fasta.string()));
  // The result is called plain.FASTA, which differs from the source plain.fa, so here the source
  // can stay.
  EXPECT_TRUE(plain.ExportBack(true, left));
  EXPECT_EQ(left, 18);
  // Lines end in a carriage return and a line feed, and nothing follows the last base.
  EXPECT_EQ(testing_support::ReadFileBytes(home / "plain.FASTA"), ">p\r\nACGTACGTACGTNNACGT");

  EXPECT_TRUE(plain.ExportAs((home / "plain.seq").string(), false, left));
  // A .seq file holds the letters alone, without a comment line.
  EXPECT_EQ(testing_support::ReadFileBytes(home / "plain.seq"), "ACGTACGTACGTNNACGT");
  // An extension with no writer behind it is answered with false, not with an exception.
  EXPECT_FALSE(plain.ExportAs((home / "plain.doc").string(), false, left));
}

// Whatever the format and the way of naming it, the file a sample came from is never written
// over: ExportBack and ExportAs refuse with a message, the writers raise; the file stays.
TEST_F(CubeImport, ExportsNeverWriteOverTheSource) {
  const fs::path home = testing_support::TestHome();
  fs::copy_file(Data("scf/3100.scf"), home / "read.scf");
  const std::string plain = ">p\nACGTACGTACGTNNACGT\n";
  // The names are those that ExportBack would choose for its own output, so that each export runs
  // into its source; plain.fa would be written to another name.
  for (const char* name : {"read.scf", "plain.FASTA", "plain.seq", "plain.txt"}) {
    SCOPED_TRACE(name);
    const fs::path source = home / name;
    if (!fs::exists(source)) testing_support::WriteTestFile(name, plain);
    const std::string before = testing_support::ReadFileBytes(source);
    // The hard link is a second name for the same file. A comparison of paths would miss it, so
    // the check has to recognise the file itself.
    fs::create_hard_link(source, home / (std::string("link-") + name));
    TCubeImport sample(&log);
    ASSERT_TRUE(sample.Import(source.string()));
    int left = 0;
    for (const bool clean : {false, true}) {
      // Each pass expects exactly one error, so the messages of the pass before must be gone.
      log.Clear(false);
      EXPECT_FALSE(sample.ExportBack(clean, left));
      EXPECT_EQ(Errors(),
                std::vector<std::string>{TCubeImport::SourceOverwriteText(source.string())});
      EXPECT_FALSE(sample.ExportAs((home / (std::string("link-") + name)).string(), clean, left));
      EXPECT_THROW(sample.ExportToSCF(source.string(), clean), foundation::EFileError);
    }
    // Compares the bytes after the refusals of both passes: a writer that opened the file before
    // checking would already have emptied it.
    EXPECT_EQ(testing_support::ReadFileBytes(source), before);
  }
}

// The clean SCF export keeps the comment block of the file, as the full export does.
TEST_F(CubeImport, CleanScfExportKeepsTheComments) {
  ASSERT_TRUE(cube.Import(Data("scf/3730.scf")));
  ASSERT_FALSE(cube.CommentOrig.empty());
  const fs::path home = testing_support::TestHome();
  for (const bool clean : {false, true}) {
    const fs::path file = home / (clean ? "clean.scf" : "full.scf");
    cube.ExportToSCF(file.string(), clean);
    TScfRead scf(&log);
    ASSERT_TRUE(scf.LoadFromFile(file.string()));
    // The comment block reads back with one blank added at its end, in the clean export as well as
    // in the full one.
    EXPECT_EQ(scf.Comments, cube.CommentOrig + " ") << clean;
  }
}

// A sample without traces is written as an SCF file that reads back: its bases (gaps left out)
// over the traces FakeChroma makes.
TEST_F(CubeImport, SampleWithoutTracesExportsAsScfThatReadsBack) {
  const std::string bases = "ACGTACGTNNACGTRYACGT";
  struct Case {
    const char* source;
    std::string expected;
  };
  const Case cases[] = {
      {"plain.fasta", bases},
      {"genbank/pri1.gb", ""},
      {"gapped", "ACGTACGTACGTACGT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TCubeStream sample(&log);
    const std::string name = c.source;
    if (name == "plain.fasta") {
      ASSERT_TRUE(sample.Import(testing_support::WriteTestFile(name, ">p\n" + bases).string()));
    } else if (name == "gapped") {
      // Three gaps stand among sixteen letters, so sixteen bases are expected in the file.
      sample.BuildFromScratch("ACGT-ACGT--ACGTACGT", "/data/g.fasta", "> g");
    } else {
      TUniversalImporter importer(&log);
      ASSERT_EQ(importer.ImportSamples(Data(name), false), 1);
      sample.BuildFromScratch(importer.getCub(0).Bases(), "/data/p.gb", "> p");
    }
    // Makes sure that the case really has no traces; otherwise the export would not need to make
    // any.
    ASSERT_EQ(sample.NoOfSamples(), 0);
    const std::string expected = c.expected.empty() ? sample.Bases() : c.expected;
    const fs::path out = testing_support::TestHome() / "out.scf";
    int left = 0;
    ASSERT_TRUE(sample.ExportAs(out.string(), false, left));
    TScfRead scf(&log);
    ASSERT_TRUE(scf.LoadFromFile(out.string())) << ::testing::PrintToString(Errors());
    EXPECT_EQ(scf.Bases(), expected);
    // FakeChroma uses twelve points for a base and six more at the end: the sixteen bases of the
    // gapped case give 12 * 16 + 6 = 198.
    EXPECT_EQ(scf.NrOfSamples(), 12 * expected.size() + 6);
    TCubeImport back(&log);
    ASSERT_TRUE(back.Import(out.string()));
    EXPECT_EQ(back.Bases(), expected);
    EXPECT_EQ(sample.NoOfSamples(), 0); // the sample itself keeps no traces
  }
}

// ---------------------------------------------------------------- texts

TEST(CubeImportTexts, QualityLabels) {
  // Each label is tried at the lowest and the highest quality it covers, so a limit moved by one
  // shows up: 24 is still poor and 25 already good.
  const std::pair<int, const char*> cases[] = {{0, " (very poor)"},
                                               {14, " (very poor)"},
                                               {15, " (poor)"},
                                               {24, " (poor)"},
                                               {25, " (good)"},
                                               {39, " (good)"},
                                               {40, " (very good)"},
                                               {59, " (very good)"},
                                               {60, " (excellent)"},
                                               {89, " (excellent)"},
                                               {90, " (incredibly good)"},
                                               {100, " (incredibly good)"}};
  for (const auto& [qv, label] : cases)
    EXPECT_EQ(TCubeImport::QualityLabel(qv), label) << qv;
}

TEST_F(CubeImport, PropertiesOfAPlainSequence) {
  cube.BuildFromScratch("ACGTACGTACGT", "/d/plain.fasta", "> my read");
  cube.CommentOrig = "tag text that is long";
  EXPECT_EQ(cube.Properties(),
            "\r\nNo of bases: 12\r\nComment:\r\n> my read\r\n\r\nAbi Tags: tag text that is long");
  // The length 23 is that of the expected text with its two line breaks counted as two characters
  // each; the properties follow after it.
  EXPECT_EQ(cube.PropertiesWithName().substr(0, 23), "FILE: \r\n  plain.fasta\r\n");
  EXPECT_EQ(cube.ShowQVExist(), "Quality value info: missing!");
  EXPECT_EQ(cube.ShowBasesAfterTrim(), "");
  EXPECT_EQ(cube.ShowEstimatedQuality(),
            "Sample quality cannot be estimated (base quality info is missing).");
}

TEST_F(CubeImport, PropertiesOfAChromatogram) {
  MakeSynthetic("ACGTTGCAACGTTGCAACGT"); // QV 10 at the ends, 30 inside
  const std::string text = cube.Properties();
  EXPECT_EQ(text.substr(0, 43), "\r\nGC: 50%\r\nAT: 50%\r\nNumber of bases: 20\r\n\r\n");
  EXPECT_NE(text.find("\r\n  Base quality values (QV): present.\r\n"), std::string::npos);
  EXPECT_NE(text.find("Bases left after end trimming: 20 (100%)"), std::string::npos);
  // Eighteen of the twenty bases have quality 30 and the two end ones 10, which gives 90%. The
  // trimmed length is still 20, so the low end bases are not cut off.
  EXPECT_NE(text.find("Trusted bases (bases with QV over 20): 90%"), std::string::npos);
  EXPECT_NE(text.find("Average peak height: "), std::string::npos);
  EXPECT_EQ(cube.ShowBases(), "Number of bases: 20");
  EXPECT_EQ(cube.ShowGoodBases(), "Number of good bases: 20");
}

// ---------------------------------------------------------------- synthetic traces

TEST_F(CubeImport, FakeChromaStaysInsideItsTraceAndLinksEveryBase) {
  cube.BuildFromScratch("ACGTNacg-T", "/d/x.fasta", "> x");
  cube.FakeChroma(1000, false);
  // The six extra points leave room for the falling side of the last peak: its summit is at 120
  // and the trace ends at 126.
  ASSERT_EQ(cube.NoOfSamples(), 12 * 10 + 6);
  EXPECT_TRUE(cube.QVExist());
  for (int b = 1; b <= 10; ++b) {
    EXPECT_EQ(cube.getPtr2Smpl(b), 12 * b);
    EXPECT_EQ(cube.getSample(12 * b).Ptr2Base, b);
    EXPECT_EQ(cube.getQV(b), b == 1 || b == 10 ? 10 : 30) << b;
  }
  // A peak climbs in steps of 0.2 up to sin(1.0), so with a height of 1000 the summit is 841.
  const int h5 = int(std::nearbyint(1000 * std::sin(1.0)));
  EXPECT_EQ(cube.getSample(12).HeightA, h5);  // A at its summit
  EXPECT_EQ(cube.getSample(24).HeightC, h5);  // C
  EXPECT_EQ(cube.getSample(36).HeightG, h5);  // G
  EXPECT_EQ(cube.getSample(60).HeightT, 50);  // N: the fixed shape on T
  EXPECT_EQ(cube.getSample(72).HeightG, h5);  // a lower-case a goes to G
  EXPECT_EQ(cube.getSample(108).HeightT, 50); // the gap
  // The last base peaks at 120 and its outermost value, sin(0.2), stands five points later. On the
  // rising side the same value stands four points before the summit, at 8 for the summit at 12, so
  // the shape is not symmetric.
  EXPECT_EQ(cube.getSample(125).HeightT, int(std::nearbyint(1000 * std::sin(0.2)))); // last
  EXPECT_EQ(cube.getSample(8).HeightA, int(std::nearbyint(1000 * std::sin(0.2))));

  TCubeImport random(&log);
  random.BuildFromScratch("ACGTACGTACGT", "/d/y.fasta", "> y");
  // With the second argument true the heights are not compared; just the length of the trace is
  // checked.
  random.FakeChroma(500, true);
  EXPECT_EQ(random.NoOfSamples(), 12 * 12 + 6);
}

TEST_F(CubeImport, DebugTextListsThePointsAndTheirBases) {
  cube.BuildFromScratch("ACGTACGTACGT", "/d/x.fasta", "> x");
  cube.FakeChroma(100, false);
  const fs::path out = testing_support::TestHome() / "dbg.txt";
  cube.DebugToTxt(out.string());
  const std::string text = testing_support::ReadFileBytes(out);
  // The points are listed in one row with a tab after each number, and the first sixteen
  // characters cover the heading and three points.
  EXPECT_EQ(text.substr(0, 16), "Sample:   1\t2\t3\t");
  EXPECT_NE(
      text.find("\r\n\r\nDetails:\r\n  NoOfBases 12\r\n  NoOfSamples 150\r\n  File /d/x.fasta"),
      std::string::npos);
}

} // namespace
