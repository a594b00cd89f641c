/*
 * Checks the older read object and the older local alignment. The fixture builds one read of 20
 * bases with its chromatogram, and the tests change single cells, trim or copy the read and
 * compare bases, sample links and colours. Cell indices start at 1 while the returned strings
 * start at 0, so cell 7 is character 6. Import tests follow the messages into the log, and the
 * alignment tests use repeatable random bases.
 */
#include "foundation-legacy/Cube.h"
#include "foundation-legacy/AlignmentLocal.h"
#include "foundation/cGraphUtil.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/FormatTestSupport.h"
#include "sequence/tests/TraceFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using namespace legacy;
using format_test::LogTexts;
using testing::ElementsAre;
using testing_support::MessageOf;
using testing_support::TestDataDir;
using trace_testing::kMixed;
using trace_testing::PointOf;

namespace {

class OlderCube : public testing::Test {
protected:
  // Declared before the read that is built with it, so it is destroyed after the read.
  foundation::TRamLog log;
  std::unique_ptr<TCubeObj> read = trace_testing::MakeRead<TCubeObj>(log, kMixed);
};

std::string RandomBases(size_t length, unsigned seed) {
  // The engine's output for a given seed is fixed by the standard, and using it directly, without
  // a library distribution, gives the same bases everywhere.
  std::mt19937 random(seed);
  std::string bases;
  for (size_t i = 0; i < length; ++i)
    bases += "ACGT"[random() % 4];
  return bases;
}

} // namespace

TEST_F(OlderCube, SnpOriginalsAreKeptAndPutBack) {
  EXPECT_FALSE(read->getCellIsSNP(3));
  // Marking a cell keeps its present base as the original, here G, which RestoreSnpBases can put
  // back after the edit to R.
  read->setCellIsSNP(3, true);
  EXPECT_TRUE(read->getCellIsSNP(3));
  EXPECT_EQ(read->getSnpOrig(3), u'G');
  read->EditBase(3, u'R', 1);
  // An original that is already kept cannot be overwritten. rfind from position 0 tests only the
  // start of the message.
  EXPECT_EQ(MessageOf([&] { read->setSnpOrig(3, u'A'); }).rfind("TCubeAbstract.setSnpOrig", 0), 0u);
  // Cell 4 was not marked before, so its original can be set; the restore then writes this T and
  // clears the mark.
  read->setSnpOrig(4, u'T');
  read->RestoreSnpBases();
  EXPECT_EQ(read->Bases(), kMixed);
  EXPECT_FALSE(read->getCellIsSNP(3));
  EXPECT_FALSE(read->getCellIsSNP(4));
  // Nothing marked: nothing changes.
  read->RestoreSnpBases();
  EXPECT_EQ(read->Bases(), kMixed);

  read->setCellIsSNP(5, true);
  read->setCellIsSNP(5, false);
  EXPECT_FALSE(read->getCellIsSNP(5));
  // A gap cannot be marked as a SNP.
  read->ReplaceBase2Gap(6);
  EXPECT_THROW(read->setCellIsSNP(6, true), platform::EAssertionFailed);
  // Both ends of the valid range 1 to 20 are tried, 0 here and 21 below.
  EXPECT_EQ(MessageOf([&] { read->setSnpOrig(0, u'A'); }),
            "TCubeAbstract.setSnpOrig - Index:0  NoOfBas:20");
  EXPECT_EQ(MessageOf([&] { read->getSnpOrig(21); }),
            "TCubeAbstract.getSnpOrig - Index:21  NoOfBas:20");
}

TEST_F(OlderCube, CellSettersKeepWhatTheyShould) {
  // Probabilities are limited to 100, so 150 is stored as 100.
  read->SetProbility(2, {150, 0, 0, 0});
  const sequence::RBaseProb p = read->CellProbab(2);
  EXPECT_EQ(std::vector<int>({p.A, p.C, p.G, p.T}), std::vector<int>({100, 0, 0, 0}));
  EXPECT_EQ(MessageOf([&] { read->SetProbility(21, {}); }), "TCubeAbstract.SetProbility: 21");

  sequence::RCell5 before = read->Cell(7);
  before.EdtOrig = u'C';
  before.EditPtr = 9;
  before.CtgMutation = sequence::cmIndel;
  // CellSet stores the whole cell, including the three edit fields that CellSetP must later leave
  // alone.
  read->CellSet(7, before);
  sequence::RCell5 next;
  next.Base = u'T';
  next.QV = 33;
  next.Bookmark = true;
  next.Ptr2Smpl = 71;
  next.SnpOrig_ = u'A';
  next.SnpOverlap = 5;
  next.EdtOrig = u'G';
  next.EditPtr = 1;
  next.CtgMutation = sequence::cmNone;
  // Copies base, quality, bookmark, sample link and SNP fields from next, but EdtOrig, EditPtr and
  // CtgMutation keep their values from before.
  read->CellSetP(7, next);
  const sequence::RCell5 after = read->Cell(7);
  EXPECT_EQ(after.Base, u'T');
  EXPECT_EQ(after.QV, 33);
  EXPECT_TRUE(after.Bookmark);
  EXPECT_EQ(after.Ptr2Smpl, 71);
  EXPECT_EQ(after.SnpOrig_, u'A');
  EXPECT_EQ(after.SnpOverlap, 5);
  EXPECT_EQ(after.EdtOrig, u'C');
  EXPECT_EQ(after.EditPtr, 9);
  EXPECT_EQ(after.CtgMutation, sequence::cmIndel);
  EXPECT_EQ(read->Bases()[6], 'T');
  EXPECT_THROW(read->CellSetP(0, next), platform::EAssertionFailed);
}

TEST_F(OlderCube, RecallOfOneN) {
  auto cube = trace_testing::MakeRead<TCubeObj>(log, "ACGTNACGTA");
  // A single G peak at the sample point of the N decides the letter, and the probability of G
  // becomes 1.
  trace_testing::AddPeak(*cube, 'G', PointOf(5), trace_testing::kAmplitude);
  EXPECT_EQ(cube->RecallNBase(5), u'G');
  const sequence::RBaseProb p = cube->CellProbab(5);
  EXPECT_EQ(std::vector<int>({p.A, p.C, p.G, p.T}), std::vector<int>({0, 0, 1, 0}));
  // The letter is only told; the base stays.
  EXPECT_EQ(cube->Base(5), u'N');

  auto flat = trace_testing::MakeRead<TCubeObj>(log, "ACGTNACGTA");
  // Four equal probabilities give no winner, so the answer stays N and the values are not changed.
  flat->SetProbility(5, {7, 7, 7, 7});
  EXPECT_EQ(flat->RecallNBase(5), u'N');
  EXPECT_EQ(flat->CellProbab(5).A, 7);
}

TEST_F(OlderCube, TrimmedCopyStartsAtTheGoodRange) {
  const std::string bases = RandomBases(120, 7);
  auto cube = trace_testing::MakeRead<TCubeObj>(log, bases);
  cube->SetFileName("/data/reads/A01_F.ab1");
  cube->SetComment("> A01_F");
  for (int i = 1; i <= 120; ++i)
    cube->SetCellQV(i, 40);
  cube->SetQVExist(true);
  // Cells 11 to 110 are good, so the copy has 110 - 11 + 1 = 100 bases, taken from string offset
  // 10.
  cube->SetGoodQVStart(11);
  cube->SetLastGoodBase(110);

  const std::unique_ptr<TCubeObj> copy = cube->CloneAndTrim();
  ASSERT_EQ(copy->NoOfBases(), 100);
  EXPECT_EQ(copy->Bases(), bases.substr(10, 100));
  EXPECT_EQ(copy->Base2Smpl(1), 1);
  // Sample points are renumbered so that the point of old base 11 becomes 1; the same shift
  // applies to each later base.
  EXPECT_EQ(copy->Base2Smpl(100), PointOf(110) - PointOf(11) + 1);
  EXPECT_EQ(copy->NoOfSamples(), PointOf(110) - PointOf(11) + 1);
  EXPECT_EQ(copy->Sample2BaseI(1), 1);
  EXPECT_EQ(copy->Sample2BaseI(2), 0); // unlinked points stay unlinked
  EXPECT_EQ(copy->getSample(1).HeightA, cube->getSample(PointOf(11)).HeightA);
  EXPECT_EQ(copy->FileName(), "/data/reads/A01_F_Trimmed.scf");
  EXPECT_EQ(copy->Comment(), "> A01_F");
  EXPECT_TRUE(copy->QVExist());
  // The whole copy is good, so its range is counted anew from 1 to 100.
  EXPECT_EQ(copy->GoodQVStart(), 1);
  EXPECT_EQ(copy->LastGoodBase(), 100);

  // This read has no quality values set, and trimming requires them.
  auto noQv = trace_testing::MakeRead<TCubeObj>(log, kMixed);
  EXPECT_THROW(noQv->CloneAndTrim(), platform::EAssertionFailed);
  EXPECT_EQ(MessageOf([&] { cube->Assign(*noQv); }), "Assign not fully implemented");
}

TEST_F(OlderCube, PlainCopyAndColours) {
  read->SetComment("> read one");
  read->SetGoodQVStart(3);
  read->SetLastGoodBase(18);
  read->ReplaceBase2Gap(10);
  const auto all = read->MakeSecv(false);
  // The gap at cell 10 is left out, leaving cells 1 to 9 and 11 to 20.
  EXPECT_EQ(all->Bases(), kMixed.substr(0, 9) + kMixed.substr(10));
  EXPECT_EQ(all->FileName(), "/data/read.ab1");
  EXPECT_EQ(all->Comment(), "> read one");
  const auto clean = read->MakeSecv("/out/read.fasta", true);
  // The clean copy takes only the good range: cells 3 to 9 and, after the gap, 11 to 18.
  EXPECT_EQ(clean->Bases(), kMixed.substr(2, 7) + kMixed.substr(10, 8));
  EXPECT_EQ(clean->ParentType(), sequence::bfFAS);
  clean->Clear();
  EXPECT_EQ(clean->ParentType(), sequence::bfNone);

  read->IsContig = true;
  read->SetColorBkg(0xFFFFFF);
  read->ComputeColor();
  // The highest of the three colour bytes is blue and the lowest is red.
  EXPECT_EQ(read->AutoContigColor(), 0xFFF3F3u); // red and green 243, blue 255
  EXPECT_EQ(read->CellColorB(12), 0xFFF3F3u);
  EXPECT_EQ(read->ColorESolvedGray(), foundation::DarkenColor(read->ColorSolvedBkg(), 80));
}

TEST_F(OlderCube, ChromatogramImport) {
  platform::ScopedRecordingUI ui;
  TCubeObj cube(&log);
  log.AddInfo("left from before");
  // The same object is imported into repeatedly, so each import must replace what the last one
  // left.
  EXPECT_TRUE(cube.ImportChromatogram((TestDataDir() / "scf/310.scf").string()));
  EXPECT_GT(cube.NoOfBases(), 100);
  EXPECT_EQ(cube.ParentType(), sequence::bfSCF);
  EXPECT_TRUE(cube.ImportChromatogram((TestDataDir() / "abi/3100.ab1").string()));
  EXPECT_EQ(cube.ParentType(), sequence::bfABI);

  EXPECT_FALSE(cube.ImportChromatogram((TestDataDir() / "genbank/iro.gb").string()));
  EXPECT_THAT(LogTexts(log, foundation::lvErrors),
              ElementsAre("Unsupported file!", (TestDataDir() / "genbank/iro.gb").string()));

  // A damaged file: the reader's messages reach the sample's log.
  EXPECT_FALSE(cube.ImportChromatogram((TestDataDir() / "abi/fake.ab1").string()));
  // The two errors of the previous import are gone, so an import starts with a cleared log.
  EXPECT_THAT(LogTexts(log, foundation::lvErrors),
              ElementsAre("The size of this ABI file is invalid!"));
  // Failures are reported through the log alone, without a message box.
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST(OlderAlignment, LocalAlignmentOfShortAndLongReads) {
  std::string a = "GGGACGTACGT", b = "ACGTACGTCC";
  int start1 = 0, end1 = 0, start2 = 0, end2 = 0;
  const sequence::REngScor scores{10, -9, -11};
  ASSERT_TRUE(LocalAlignment(a, b, scores, start1, end1, start2, end2));
  // Both strings are replaced by their aligned parts. The positions count from 1 and include both
  // ends: GGG is skipped in the first text and CC in the second.
  EXPECT_EQ(a, "ACGTACGT");
  EXPECT_EQ(b, "ACGTACGT");
  EXPECT_EQ(std::vector<int>({start1, end1, start2, end2}), std::vector<int>({4, 11, 1, 8}));

  // 4,000 matching bases score 40,000: more than 16-bit cells hold.
  const std::string longRead = RandomBases(4000, 11);
  a = "TT" + longRead;
  b = longRead + "GG";
  ASSERT_TRUE(LocalAlignment(a, b, scores, start1, end1, start2, end2));
  // Compared inside EXPECT_TRUE so that a failure does not print 4,000 bases.
  EXPECT_TRUE(a == longRead);
  EXPECT_TRUE(b == longRead);
  EXPECT_EQ(std::vector<int>({start1, end1, start2, end2}), std::vector<int>({3, 4002, 1, 4000}));

  std::string empty;
  EXPECT_THROW(LocalAlignment(empty, b, scores, start1, end1, start2, end2),
               platform::EAssertionFailed);
}

TEST(OlderAlignment, OverlapTestOnRecords) {
  const std::string read = RandomBases(300, 3);
  const sequence::REngScor scores{10, -9, -11};
  const sequence::REngAsm asmParams{0, 80, 100};
  // The pieces share bases 100 to 249, an overlap of 150. In the next check they share only 50,
  // which is too short, and the last pair comes from different seeds.
  EXPECT_TRUE(SequencesOverlapRec(read.substr(0, 250), read.substr(100), scores, asmParams));
  EXPECT_FALSE(SequencesOverlapRec(read.substr(0, 250), read.substr(200), scores, asmParams));
  EXPECT_FALSE(SequencesOverlapRec(read, RandomBases(300, 4), scores, asmParams));
}
