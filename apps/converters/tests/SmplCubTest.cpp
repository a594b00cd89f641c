/*
 * Checks TCubObj and TSmplImporter on samples built in memory and on files written to the test
 * folder or taken from the test data. The in-memory tests turn a list of qualities into a trimmed
 * sample and compare the region left by trimming as one string. The importer tests call Load, then
 * read the results through Count, Sample and Log. Another Load on the same importer replaces its
 * samples, so a value needed later is copied out first. The last tests save a sample and read the
 * file back.
 */
#include "apps/converters/SmplCub.h"
#include "apps/converters/ScfObj.h"
#include "apps/converters/SmplImporter.h"

#include "ConvertersTestSupport.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace converters;
using namespace converters_test;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// A sample of the given qualities (bases all A), trimmed with EngTrim.
std::unique_ptr<TCubObj> SampleOfQualities(const std::vector<int>& qv, int goodBases = 75,
                                           int window = 18, int threshold = 25) {
  auto s = std::make_unique<TCubObj>();
  s->EngTrim = sequence::REngTrim{goodBases, window, threshold};
  // The sizes come before the setters below, which address bases by index.
  s->SetNrBases(int(qv.size()));
  s->SetNrSamples(int(qv.size()) * 10);
  // Bases count from 1 and qv from 0, so base 1 takes qv[0].
  for (int i = 1; i <= int(qv.size()); ++i) {
    s->setBaseQuiet(i, 'A');
    s->setBaseQV(i, qv[size_t(i - 1)]);
    // Peaks lie ten points apart: base 7 sits at point 70, and the last base at the last point, as
    // the sample has ten points per base.
    s->setPtr2Smpl(i, 10 * i);
  }
  s->HasQV = true;
  // Trimming comes last because it works from the qualities and the EngTrim values set above.
  s->TrimEnds();
  return s;
}

// Both ends count from 1 and belong to the region, so "11..90" means 80 bases.
std::string Region(const TCubAbstract& s) {
  return std::to_string(s.getGoodQVStart()) + ".." + std::to_string(s.getGoodQVEnd());
}

} // namespace

TEST(SmplCub, TrimmingWindowOf19BasesNeeds14GoodOnes) {
  // 19 bases: the only window is the whole sample; 75 % of 18 is 13.5.
  std::vector<int> qv(19, 10);
  // Bases 1 to 14 get 30, above the threshold of 25; the other five stay at 10.
  for (int i = 0; i < 14; ++i)
    qv[size_t(i)] = 30;
  // 14 good bases exceed 13.5, so the window passes. The region then stops at the last good base,
  // 14, and not at the window's end, 19.
  EXPECT_EQ(Region(*SampleOfQualities(qv)), "1..14");
  // qv[13] is base 14. The 13 good bases left are fewer than 13.5, no window passes, and the
  // region falls back to the last two bases although their quality is 10.
  qv[13] = 10; // 13 good bases
  EXPECT_EQ(Region(*SampleOfQualities(qv)), "18..19");
}

TEST(SmplCub, TrimmingFindsTheGoodRegionFromBothEnds) {
  std::vector<int> qv(100, 40);
  // Sets bases 1 to 10 and, through 99 - i, bases 91 to 100 to a bad quality.
  for (int i = 0; i < 10; ++i)
    qv[size_t(i)] = qv[size_t(99 - i)] = 5;
  // Index 30 is base 31, well inside the good region.
  qv[30] = 5;
  const auto s = SampleOfQualities(qv);
  EXPECT_EQ(Region(*s), "11..90");
  EXPECT_EQ(s->GoodBases(), std::string(80, 'A'));
  // Base 10 is the last one before the region, so it is marked as trimmed off.
  EXPECT_TRUE(s->getBaseGr(10));
  EXPECT_FALSE(s->getBaseGr(31)); // a bad base inside stays in the region
  // All below the threshold: only the last two bases are good.
  EXPECT_EQ(Region(*SampleOfQualities(std::vector<int>(50, 20))), "49..50");
}

TEST(SmplCub, AccessorsCheckTheirIndex) {
  TCubObj s;
  s.SetNrBases(3);
  // One past the end is refused, and the message gives both the index and the number of bases.
  EXPECT_EQ(MessageOf([&] { s.getBase(4); }), "TCubAbstract.getBase - Index:4  NrOfBas:3");
  EXPECT_THROW(s.SetNrBases(0), platform::EAssertionFailed);
  // Two letters do not fit a sample of three bases.
  EXPECT_THROW(s.SetBases("AC"), platform::EAssertionFailed);
  // A quality above 100 is stored as 100 and raises nothing.
  s.setBaseQV(1, 250);
  EXPECT_EQ(s.getBaseQV(1), 100);
  // The line feed becomes a blank, nothing is left of the control character and the outer blanks,
  // and ">" is put in front.
  s.SetComment("  read\none\x01  ");
  EXPECT_EQ(s.Comment(), ">read one");
  // A sample that was not loaded from a file carries this placeholder as its name.
  EXPECT_EQ(s.FileName, "*Virtual Object*");
}

TEST(SmplCub, MismatchMarksRecolourTheCell) {
  auto s = SampleOfQualities(std::vector<int>(40, 40));
  // The second argument selects the colour: marks 1 and 2 give different ones.
  s->setMismatch(5, 1);
  EXPECT_EQ(s->CellGet(5).Color, 0xAAAAF2u);
  s->setMismatch(6, 2);
  EXPECT_EQ(s->CellGet(6).Color, 0x3EE5E5u);
  // With Highlighted set, mark 1 gives another colour on base 7 than it gave on base 5. Base 8 has
  // no mark and gets a colour of its own.
  s->Highlighted = true;
  s->setMismatch(7, 1);
  EXPECT_EQ(s->CellGet(7).Color, 0xAA22CCu);
  EXPECT_EQ(s->ComputeCellColor(8), 0xE9A0E9u);
}

TEST(SmplImporter, AFastaOf100BasesGetsTenPointsPerBase) {
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load(WriteTestFile("a.fasta", ">a\n" + std::string(100, 'C')).string()));
  ASSERT_EQ(importer.Count(), 1);
  TCubObj& s = importer.Sample(0);
  // FASTA holds no trace, so the points are made up: 100 bases times 10.
  EXPECT_EQ(s.NrOfSamples(), 1000);
  EXPECT_EQ(s.Base2Smpl(7), 70);
  EXPECT_EQ(s.Point(70).BaseNo, 7);
  // A point between two peaks belongs to no base, which BaseNo tells with 0.
  EXPECT_EQ(s.Point(71).BaseNo, 0);
  EXPECT_EQ(s.getBaseQV(50), 0);
  EXPECT_FALSE(s.HasQV);
  // Without qualities nothing is trimmed, and the region is the whole sequence.
  EXPECT_EQ(Region(s), "1..100");
  EXPECT_EQ(s.Kind, skFASTA);
  EXPECT_EQ(s.Comment(), ">a");
}

TEST(SmplImporter, MultiRecordFilesNameEachRecord) {
  std::string gbk;
  for (const char* f : {"genbank/iro.gb", "genbank/pBAD30.gb", "genbank/pri1.gb"})
    gbk += ReadFileBytes(TestDataDir() / f);
  const std::string file = WriteTestFile("three.gbk", gbk).string();
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load(file));
  ASSERT_EQ(importer.Count(), 3);
  EXPECT_TRUE(importer.Multi);
  for (int i = 0; i < 3; ++i) {
    // The name is the file's stem, "_Multi_", the record's index from 0 and the file's own
    // extension.
    EXPECT_EQ(importer.Sample(i).FileName,
              (TestHome() / ("three_Multi_" + std::to_string(i) + ".gbk")).string());
    EXPECT_TRUE(importer.Sample(i).IsMultiPart);
    EXPECT_EQ(importer.Sample(i).Kind, skGBK);
  }
  // A GenBank record has as many points as bases, unlike the ten per base of a FASTA.
  EXPECT_EQ(importer.Sample(0).NrOfSamples(), importer.Sample(0).NrOfBases());

  // Loading again drops the three GenBank samples: Sample(1) is now the record y.
  ASSERT_TRUE(importer.Load(WriteTestFile("m.fa", ">x\nAAAA\n>y\nCCCC\n").string()));
  EXPECT_EQ(importer.Sample(1).FileName, (TestHome() / "m_Multi_1.fa").string());
  EXPECT_EQ(importer.Sample(1).Bases(), "CCCC");
}

// A GenBank record without bases is no sample and raises nothing: the file's other records are
// the samples, and a file of such records alone is empty.
TEST(SmplImporter, GenBankRecordsWithoutBasesAreLeftOut) {
  const std::string blank = "LOCUS       X\nDEFINITION  no bases.\nORIGIN\n//\n";
  const std::string file =
      WriteTestFile("mixed.gb", blank + ReadFileBytes(TestDataDir() / "genbank/iro.gb")).string();
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load(file));
  ASSERT_EQ(importer.Count(), 1);
  EXPECT_GT(importer.Sample(0).NrOfBases(), 0);
  // Records are numbered from 1 in the log, and Lines gives the raw line with its prefix.
  EXPECT_EQ(importer.Log.Lines(), std::vector<std::string>{"#W#Record 1 holds no bases: " + file});

  const std::string empty = WriteTestFile("blank.gb", blank).string();
  // Starts as true so that the check below fails if Load gives no result.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = importer.Load(empty));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(importer.Log.ErrorText(), "File is empty! " + empty);
}

// An ABI file whose peak positions cannot be read (their offset points past the file) gives no
// bases to a sample: it is refused with a message instead of raising.
TEST(SmplImporter, AbiFileWithoutUsableBasesIsRefused) {
  format_test::TAbifBuilder abif;
  abif.AddRead("ACGTACGT", {10, 20, 30, 40, 50, 60, 70, 80}, 100, std::vector<uint8_t>(8, 30));
  std::string bytes = abif.Build();
  TSmplImporter importer;
  // The unchanged file must load first; otherwise the refusal below could have another cause than
  // the changed offset.
  ASSERT_TRUE(importer.Load(WriteTestFile("good.ab1", bytes).string()));
  EXPECT_EQ(importer.Sample(0).Bases(), "ACGTACGT");

  // The tag name is followed by its number, 1, as four big-endian bytes. The length 8 is given
  // because the literal contains zero bytes, at which the string would otherwise end.
  const size_t entry = bytes.find(std::string("PLOC\0\0\0\x01", 8));
  ASSERT_NE(entry, std::string::npos);
  // In an ABIF directory entry the data offset follows name (4), number (4), element type (2),
  // element size (2), count (4) and data size (4), which makes 20 bytes.
  bytes.replace(entry + 20, 4, "\x7F\xFF\xFF\xF0");
  const std::string file = WriteTestFile("nopeaks.ab1", bytes).string();
  bool loaded = true;
  EXPECT_NO_THROW(loaded = importer.Load(file));
  EXPECT_FALSE(loaded);
  // The sample of the good file is gone too: a refused file leaves the importer empty.
  EXPECT_EQ(importer.Count(), 0);
  EXPECT_EQ(importer.Log.ErrorText(), "This ABI file holds no bases: " + file);
}

TEST(SmplImporter, UnsupportedAndMissingFiles) {
  TSmplImporter importer;
  const std::string doc = WriteTestFile("a.doc", "x").string();
  EXPECT_FALSE(importer.Load(doc));
  EXPECT_EQ(importer.Log.ErrorText(), "Unsupported file!\r\n" + doc);
  EXPECT_FALSE(importer.Load((TestHome() / "none.scf").string()));
  // ErrorText gives the message of the latest Load, without the one about the .doc file.
  EXPECT_EQ(importer.Log.ErrorText(), "File does not exist: " + (TestHome() / "none.scf").string());
}

TEST(SmplImporter, RealChromatogramsCarryQualitiesAndTraces) {
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load((TestDataDir() / "abi/3730.ab1").string()));
  TCubObj& s = importer.Sample(0);
  EXPECT_TRUE(s.HasQV);
  EXPECT_EQ(s.Kind, skABI);
  EXPECT_LT(s.getGoodQVStart(), 60);
  EXPECT_GT(s.getGoodQVEnd(), 500);
  // Base2Smpl and BaseNo undo each other at a peak.
  EXPECT_EQ(s.Point(s.Base2Smpl(100)).BaseNo, 100);
  // Copied because the next Load replaces the sample that s refers to.
  const std::string abiBases = s.Bases();

  // The same read as another converter wrote it in SCF.
  ASSERT_TRUE(importer.Load((TestDataDir() / "scf/3730.scf").string()));
  EXPECT_TRUE(importer.Sample(0).HasQV);
  EXPECT_EQ(importer.Sample(0).Bases(), abiBases);
}

TEST(SmplImporter, TrimmedScfHoldsOnlyTheGoodRegion) {
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load((TestDataDir() / "abi/3730.ab1").string()));
  TCubObj& s = importer.Sample(0);
  s.TrimOnSave = true;
  const std::string out = (TestHome() / "t.scf").string();
  ASSERT_TRUE(s.SaveByExtension(out));
  TScfObj scf;
  ASSERT_TRUE(scf.LoadFromFile(out));
  const int start = s.getGoodQVStart();
  const int end = s.getGoodQVEnd();
  // Both ends of the region are saved, hence the + 1.
  EXPECT_EQ(int(scf.NrOfBases()), end - start + 1);
  // Peak positions are shifted so that the first kept base lies at point 1.
  EXPECT_EQ(scf.BaseArray[1].Ptr2Smpl, 1u);
  // The trace runs from the first kept peak to the last one. With peaks at 110 and 900 that would
  // be 791 points.
  EXPECT_EQ(int(scf.NrOfSamples()), s.Base2Smpl(end) - s.Base2Smpl(start) + 1);
  // Trace element 0 is the first kept peak, so element 5 is five points after it, while BaseArray
  // counts its bases from 1.
  EXPECT_EQ(scf.TraceA[5], uint16_t(s.Point(s.Base2Smpl(start) + 5).A));
  std::string letters;
  for (uint32_t i = 1; i <= scf.NrOfBases(); ++i)
    letters += scf.BaseArray[i].Base;
  EXPECT_EQ(letters, s.GoodBases());
}

TEST(SmplImporter, SavesByExtensionOnly) {
  TSmplImporter importer;
  ASSERT_TRUE(importer.Load((TestDataDir() / "scf/310.scf").string()));
  TCubObj& s = importer.Sample(0);
  EXPECT_FALSE(s.SaveByExtension((TestHome() / "x.gbk").string()));
  // The refusal must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(TestHome() / "x.gbk"));
  ASSERT_TRUE(s.SaveByExtension((TestHome() / "x.seq").string()));
  // A .seq file starts directly with the bases, without a header line.
  EXPECT_EQ(ReadFileBytes(TestHome() / "x.seq").substr(0, 10), s.Bases().substr(0, 10));
}
