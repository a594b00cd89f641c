#include "assembly/ObjectPrecontig.h"

#include "assembly/tests/JobFixture.h"
#include "sequence/QuarnDNA.h"

#include <string>

using namespace assembly;
using namespace asm_testing;

namespace {

class Precontig : public ::testing::Test {
protected:
  foundation::TRamLog log;
  TPrecObj prec{&log};

  void SetUp() override {
    prec.Scores.SetDefaultValues();
    prec.AsmblParam.WordSize = 12;
    prec.AsmblParam.IdentProc = 75;
    prec.AsmblParam.MinOverlap = 20;
  }

  std::unique_ptr<sequence::TCubeStream> Read(const std::string& bases,
                                              const std::string& name = "read") {
    return MakeLine(log, bases, 0, 30, name);
  }

  bool LogHas(const std::string& text) const {
    for (const std::string& line : log.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Bases with `Mismatches` letters changed, spread evenly over the length.
std::string WithMismatches(const std::string& bases, int Mismatches) {
  std::string result = bases;
  const int n = static_cast<int>(bases.size());
  for (int k = 0; k < Mismatches; ++k) {
    const int pos = static_cast<int>((k + 0.5) * n / Mismatches);
    result[pos] = result[pos] == 'A' ? 'C' : 'A';
  }
  return result;
}

} // namespace

TEST(MergePrecontigBase, RulesInOrder) {
  struct Case {
    char c1, c2, expected;
  } cases[] = {
      {'A', 'a', 'A'}, {'A', 'C', '$'}, {'A', '-', '_'}, {'-', '-', '-'}, {'$', '-', 'N'},
      {'-', '$', 'N'}, {'$', 'G', '$'}, {'$', '$', '$'}, {'_', 'T', '_'}, {'-', '_', '_'},
      {'$', '_', '_'}, {'R', 'Y', '$'}, {'n', 'N', 'n'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPrecObj::MergePrecontigBase(c.c1, c.c2), c.expected) << c.c1 << " " << c.c2;
  EXPECT_EQ(MessageOf([] { TPrecObj::MergePrecontigBase('U', 'A'); }), "Base1 is not valid: U");
  EXPECT_EQ(MessageOf([] { TPrecObj::MergePrecontigBase('A', 'U'); }), "Base2 is not valid: U");
}

TEST_F(Precontig, DefineTakesTheSeedsGoodBasesInUpperCase) {
  auto seed = Read("ttACGTacgtGG", "seed_F");
  seed->SetGoodQVStart(3);
  seed->SetLastGoodBase(10);
  prec.Define(*seed);
  EXPECT_EQ(prec.Bases, "ACGTACGT");
  EXPECT_EQ(prec.ParentName, "seed_F");
  EXPECT_TRUE(seed->Assembled);
  EXPECT_EQ(prec.PrecontigLength(), 8);
}

TEST_F(Precontig, MergeIdenticalExtendingAndReversedReads) {
  const std::string genome = RandomBases(400, 7);
  auto seed = Read(genome.substr(100, 200));
  prec.Define(*seed);

  auto same = Read(genome.substr(100, 200));
  EXPECT_TRUE(prec.MergeRead(*same, false));
  EXPECT_EQ(prec.Bases, genome.substr(100, 200));
  EXPECT_TRUE(same->Assembled);

  auto right = Read(genome.substr(250, 150));
  EXPECT_TRUE(prec.MergeRead(*right, false));
  EXPECT_EQ(prec.Bases, genome.substr(100, 300));

  // Its reverse complement overlaps the left end: it is merged and turned round.
  auto left = Read(sequence::ReverseComplement(genome.substr(0, 150)));
  EXPECT_TRUE(prec.MergeRead(*left, true));
  EXPECT_EQ(prec.Bases, genome);
  EXPECT_EQ(left->GoodBases(), genome.substr(0, 150));
}

TEST_F(Precontig, MergeMarksDifferencesAndGaps) {
  const std::string genome = RandomBases(120, 11);
  auto seed = Read(genome);
  prec.Define(*seed);
  std::string variant = genome;
  variant[30] = variant[30] == 'A' ? 'C' : 'A';
  variant.erase(80, 1);
  auto read = Read(variant);
  ASSERT_TRUE(prec.MergeRead(*read, false));
  EXPECT_EQ(prec.Bases.size(), genome.size());
  EXPECT_EQ(prec.Bases[30], '$');
  EXPECT_EQ(std::count(prec.Bases.begin(), prec.Bases.end(), '_'), 1);
  EXPECT_EQ(std::count(prec.Bases.begin(), prec.Bases.end(), '$'), 1);
}

TEST_F(Precontig, MarginalFailureHint) {
  const std::string genome = RandomBases(150, 3);
  struct Case {
    int Length, Mismatches;
    bool Hint;
    const char* Identity;
  } cases[] = {
      {150, 48, true, "68"},  // 68 % + 8 reaches 75
      {150, 51, false, "66"}, // 66 % + 8 does not
      {100, 32, false, "68"}, // overlaps of 100 bases never hint
  };
  for (const Case& c : cases) {
    log.Clear(false);
    prec.Bases = genome.substr(0, c.Length);
    auto read = Read(WithMismatches(genome.substr(0, c.Length), c.Mismatches), "dir/weak_R");
    read->SetFileName("/data/dir/weak_R.ab1");
    EXPECT_FALSE(prec.MergeRead(*read, false));
    EXPECT_EQ(prec.Bases, genome.substr(0, c.Length));
    EXPECT_FALSE(read->Assembled);
    EXPECT_EQ(LogHas("   Sequence weak_R.ab1 marginally failed to be incorporated into contig with "
                     "an identity percent of " +
                     std::string(c.Identity) +
                     " (cutoff threshold is: 75). If you want to incorporate this sequence please "
                     "relax the assembly parameters."),
              c.Hint)
        << c.Length << " " << c.Mismatches;
  }
}

TEST_F(Precontig, BuildContigWalksAndRemovesLinks) {
  const std::string genome = RandomBases(500, 5);
  auto seed = Read(genome.substr(150, 200), "seed");
  auto a = Read(genome.substr(300, 200), "a");
  auto b = Read(sequence::ReverseComplement(genome.substr(0, 200)), "b");
  auto stray = Read(RandomBases(200, 99), "stray");
  seed->vAddVecin(a.get());
  a->vAddVecin(seed.get());
  a->vAddVecin(b.get());
  b->vAddVecin(a.get());
  seed->vAddVecin(b.get());
  b->vAddVecin(seed.get());
  b->vAddVecin(stray.get());
  stray->vAddVecin(b.get());

  prec.Define(*seed);
  // The seed is already assembled: nothing happens, its links stay.
  prec.BuildContig(seed.get());
  EXPECT_EQ(seed->VeciniList.size(), 2u);

  std::vector<std::string> progress;
  prec.AsmblProgress = [&](TPrecObj*, const std::string& text) { progress.push_back(text); };
  prec.BuildContig(a.get());
  EXPECT_EQ(prec.Bases, genome);
  EXPECT_TRUE(a->Assembled);
  EXPECT_TRUE(b->Assembled);
  EXPECT_FALSE(stray->Assembled);
  EXPECT_TRUE(a->VeciniList.empty());
  EXPECT_TRUE(b->VeciniList.empty());
  EXPECT_TRUE(stray->VeciniList.empty());
  EXPECT_TRUE(seed->VeciniList.empty()); // followed (and removed) from the other side
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0], "Current task: Overlapping sequences. Progress: a");
}

TEST_F(Precontig, FindOffsetPlacesTheFirstGoodBase) {
  const std::string genome = RandomBases(300, 21);
  prec.Bases = genome;
  // Trimmed start of 5 bases, good bases from genome position 100, one base missing.
  std::string good = genome.substr(100, 80);
  good.erase(40, 1);
  auto read = Read("ttttt" + good + "gg");
  read->SetGoodQVStart(6);
  read->SetLastGoodBase(5 + static_cast<int>(good.size()));
  ASSERT_TRUE(prec.FindOffset(*read));
  EXPECT_EQ(read->AsmOffset(), 100 - 5);
  EXPECT_EQ(read->NoOfBases(), 5 + 80 + 2);
  EXPECT_EQ(read->GoodBases(), genome.substr(100, 40) + "-" + genome.substr(141, 39));
}

namespace {

// Every Step-th letter of Bases (from Start) replaced by Mark.
std::string WithMarks(std::string Bases, int Start, int Step, char Mark = '$') {
  for (size_t k = size_t(Start); k < Bases.size(); k += size_t(Step))
    Bases[k] = Mark;
  return Bases;
}

} // namespace

// Marks left by reads merged before are no differences of the next read; its own ones are.
TEST_F(Precontig, MarksAlreadyInThePrecontigAreNoDifferencesOfTheRead) {
  const std::string genome = RandomBases(300, 31);
  const struct {
    int OwnMismatches, IdentProc;
    bool Merged;
    bool Hint;
  } cases[] = {
      {0, 80, true, false}, // a quarter of the columns are marks: counted, only 75 %
      {30, 80, true, false},
      {30, 95, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.OwnMismatches);
    log.Clear(false);
    prec.AsmblParam.IdentProc = c.IdentProc;
    prec.Bases = WithMarks(genome, 1, 4);
    // The read's own mismatches fall on letters of the precontig.
    std::string bases = genome;
    for (int k = 0; k < c.OwnMismatches; ++k) {
      const size_t pos = size_t(k) * 10;
      bases[pos] = bases[pos] == 'A' ? 'C' : 'A';
    }
    auto read = Read(bases);
    EXPECT_EQ(prec.MergeRead(*read, false), c.Merged);
    EXPECT_EQ(LogHas("marginally failed"), c.Hint);
  }
}

// Where the local alignment stops short of a read's end (here at a long stretch of marks), the
// rest of the read is aligned with the rest of the precontig: a base the read lacks there becomes
// one gap mark instead of shifting every later column into a difference.
TEST_F(Precontig, FlanksBeyondTheLocalAlignmentAreAligned) {
  const std::string genome = RandomBases(500, 41);
  std::string marked = genome;
  for (size_t k = 300; k < 390; ++k)
    if (k % 3 != 0) marked[k] = '$';
  prec.Bases = marked;
  std::string bases = genome.substr(100, 310);
  bases.erase(400 - 100, 1); // a letter after the marks
  auto read = Read(bases);
  ASSERT_TRUE(prec.MergeRead(*read, false));
  std::string expected = marked;
  expected[400] = '_';
  EXPECT_EQ(prec.Bases, expected);
}

// A word that is its own reverse complement lies on both strands: a read of the other strand
// that holds it is tried both ways and merged turned round.
TEST_F(Precontig, AReadWhoseWordLiesOnBothStrandsIsTriedTurnedRound) {
  const std::string palindrome = "CCAAATATATATATATTTGG";
  ASSERT_EQ(sequence::ReverseComplement(palindrome), palindrome);
  const std::string genome = RandomBases(290, 51) + palindrome + RandomBases(290, 53);
  auto seed = Read(genome.substr(0, 400), "seed");
  auto read = Read(sequence::ReverseComplement(genome.substr(250, 350)), "read");
  seed->vAddVecin(read.get());
  read->vAddVecin(seed.get());
  prec.Define(*seed);
  prec.BuildContig(read.get());
  EXPECT_TRUE(read->Assembled);
  EXPECT_EQ(prec.Bases, genome);
  EXPECT_EQ(read->GoodBases(), genome.substr(250, 350));
}

// A precontig whose letters are broken up by marks holds no word of the read; the strand then
// comes from the merged neighbour that the walk came from.
TEST_F(Precontig, AReadWithoutWordsInThePrecontigTakesItsStrandFromItsNeighbour) {
  const std::string genome = RandomBases(600, 61);
  auto seed = Read(genome.substr(0, 400), "seed");
  auto read = Read(sequence::ReverseComplement(genome.substr(200, 400)), "read");
  seed->vAddVecin(read.get());
  read->vAddVecin(seed.get());
  prec.Define(*seed);
  prec.Bases = WithMarks(prec.Bases, 5, 8); // no run of 12 letters is left
  prec.BuildContig(read.get());
  EXPECT_TRUE(read->Assembled);
  EXPECT_EQ(prec.Bases.size(), genome.size());
  EXPECT_EQ(prec.Bases.substr(400), genome.substr(400));
}

// The passes after the walk have no link left to follow, but the links the read had before the
// walk still tell its strand where the precontig has lost the read's words among marks.
TEST_F(Precontig, APassTakesTheStrandFromALinkTheReadHadBeforeTheWalk) {
  const std::string genome = RandomBases(600, 61);
  for (const bool withLinks : {false, true}) {
    SCOPED_TRACE(withLinks);
    auto seed = Read(genome.substr(0, 400), "seed");
    auto read = Read(sequence::ReverseComplement(genome.substr(200, 400)), "read");
    prec.Define(*seed);
    prec.Bases = WithMarks(prec.Bases, 5, 8); // no run of 12 letters is left
    std::vector<std::vector<sequence::TCubeObj*>> links;
    if (withLinks) links.push_back({seed.get()});
    EXPECT_EQ(prec.RetryUnmerged({read.get()}, links), withLinks ? 1 : 0);
    EXPECT_EQ(read->Assembled, withLinks);
  }
}

// Where many of the precontig's columns are marks, a read's differences are also weighed against
// the letters left: a read that agrees with fewer than 75 % of them is not merged, although its
// differences are under a fifth of all columns, and the hint names the identity over the letters.
// A read refused only for a short overlap is hinted with the identity over all columns.
TEST_F(Precontig, WhereMostColumnsAreMarksTheLettersDecide) {
  const std::string genome = RandomBases(300, 37);
  const struct {
    int OwnMismatches, MinOverlap;
    bool Merged;
    const char* Hint;
  } cases[] = {
      {20, 20, true, nullptr},
      {60, 20, false, "identity percent of 72.5 (cutoff threshold is: 75)"},
      {20, 400, false, "identity percent of 93.5 (cutoff threshold is: 75)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.OwnMismatches) + " mismatches, overlap " +
                 std::to_string(c.MinOverlap));
    log.Clear(false);
    prec.AsmblParam.MinOverlap = c.MinOverlap;
    prec.Bases = WithMarks(genome, 1, 3);
    // The read's own mismatches fall on letters of the precontig, every third of them.
    std::string bases = genome;
    int placed = 0;
    for (size_t p = 0, letter = 0; p < bases.size() && placed < c.OwnMismatches; ++p) {
      if (p % 3 == 1 || letter++ % 3 != 0) continue;
      bases[p] = bases[p] == 'A' ? 'C' : 'A';
      ++placed;
    }
    ASSERT_EQ(placed, c.OwnMismatches);
    auto read = Read(bases);
    EXPECT_EQ(prec.MergeRead(*read, false), c.Merged);
    EXPECT_EQ(LogHas("marginally failed"), c.Hint != nullptr);
    if (c.Hint) {
      EXPECT_TRUE(LogHas(c.Hint));
    }
  }
}

// The fast kernels keep an index of the precontig's words from read to read: a word size changed
// between reads, and a precontig replaced from outside (in lower case), must give the strand
// test the plain search's answers.
TEST_F(Precontig, TheWordIndexFollowsTheWordSizeAndAPrecontigSetFromOutside) {
  const std::string genome = RandomBases(1200, 71);
  std::vector<std::string> results;
  for (sequence::TAlignKernel kernel :
       {sequence::TAlignKernel::Fast, sequence::TAlignKernel::Exact}) {
    TPrecObj precontig(&log);
    precontig.Scores.SetDefaultValues();
    precontig.AsmblParam = prec.AsmblParam;
    precontig.AsmblParam.WordSize = 30;
    precontig.Kernel = kernel;
    auto seed = Read(genome.substr(0, 400), "seed");
    precontig.Define(*seed);
    auto copy = Read(genome.substr(300, 400), "copy");
    precontig.BuildContig(copy.get());
    // A letter changed every 20: words of 12 are shared, words of 30 are not.
    precontig.AsmblParam.WordSize = 12;
    auto changed = Read(WithMismatches(genome.substr(600, 300), 15), "changed");
    precontig.BuildContig(changed.get());
    std::string lower = precontig.Bases;
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    precontig.Bases = lower;
    auto turned = Read(sequence::ReverseComplement(genome.substr(700)), "turned");
    precontig.BuildContig(turned.get());
    EXPECT_TRUE(copy->Assembled);
    EXPECT_TRUE(changed->Assembled);
    EXPECT_TRUE(turned->Assembled);
    results.push_back(precontig.Bases);
  }
  EXPECT_EQ(results[0], results[1]);
}

// Reads the walk left out are tried again, pass after pass, every second pass in reverse order:
// a read beyond the precontig's end joins once its neighbour has, whichever side it lies on. A
// read that comes close but fails in every pass is hinted at once, at the end. Both kernels merge
// alike.
TEST_F(Precontig, ReadsLeftOutAreTriedAgainInAlternatingOrder) {
  const std::string genome = RandomBases(1200, 81);
  std::vector<std::string> results;
  for (sequence::TAlignKernel kernel :
       {sequence::TAlignKernel::Fast, sequence::TAlignKernel::Exact}) {
    SCOPED_TRACE(static_cast<int>(kernel));
    foundation::TRamLog runLog;
    TPrecObj precontig(&runLog);
    precontig.Scores.SetDefaultValues();
    precontig.AsmblParam = prec.AsmblParam;
    precontig.Kernel = kernel;
    std::vector<std::string> progress;
    precontig.AsmblProgress = [&](TPrecObj*, const std::string& text) { progress.push_back(text); };
    auto seed = Read(genome.substr(400, 400), "seed");
    auto farLeft = Read(genome.substr(0, 300), "farLeft");
    auto left = Read(sequence::ReverseComplement(genome.substr(250, 250)), "left");
    auto farRight = Read(sequence::ReverseComplement(genome.substr(900)), "farRight");
    auto right = Read(genome.substr(700, 300), "right");
    auto stray = Read(RandomBases(300, 83), "stray");
    auto close =
        Read(genome.substr(400, 40) + WithMismatches(genome.substr(440, 150), 56), "close");
    precontig.Define(*seed);
    EXPECT_EQ(precontig.RetryUnmerged({farLeft.get(), left.get(), farRight.get(), right.get(),
                                       stray.get(), seed.get(), close.get()}),
              4);
    EXPECT_EQ(precontig.Bases, genome);
    for (const auto* read : {farLeft.get(), left.get(), farRight.get(), right.get()})
      EXPECT_TRUE(read->Assembled) << read->ShortName();
    EXPECT_FALSE(stray->Assembled);
    const std::string tried = "Current task: Overlapping sequences. Progress: ";
    // Pass one in input order, pass two backwards, pass three merges none.
    EXPECT_EQ(progress, (std::vector<std::string>{tried + "left", tried + "right", tried + "close",
                                                  tried + "close", tried + "farRight",
                                                  tried + "farLeft", tried + "close"}));
    EXPECT_FALSE(close->Assembled);
    const auto hints =
        std::count_if(runLog.Lines().begin(), runLog.Lines().end(), [](const auto& line) {
          return line.find("Sequence close.ab1 marginally failed") != std::string::npos;
        });
    EXPECT_EQ(hints, 1);
    results.push_back(precontig.Bases);
  }
  EXPECT_EQ(results[0], results[1]);
}
