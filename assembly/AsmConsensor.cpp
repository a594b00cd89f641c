/*
 * Turns the read cells of one alignment column into a contig cell by looking up a named case in a
 * rule table. A caller clears the object, adds cells and calls Consens, which counts the bases
 * into Compacted, moves the QVs of ambiguity codes in the mutation modes, chooses a label and lets
 * ApplyCase carry out its rule. The predicates and base choosers read InputStorage and Compacted,
 * so their answers fit the present inputs only after CountInputs has run. SelfTest drives the same
 * path with the lines of a matrix file.
 */
#include "assembly/AsmConsensor.h"

#include "platform/Assert.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace assembly {

using sequence::RCell5;
using sequence::TBucket;
using sequence::TCtgMutation;
using sequence::TMismStat;

namespace {

// Slots 0 to 3 of a bucket are A, C, G and T. The gap slot comes last, so a range that stops at
// kGap counts letters and codes without gaps.
constexpr int kOther = 4;
constexpr int kGap = 5;
constexpr char16_t kGapChar = u'-';

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Letters must be upper case. The range test comes before the narrowing to char: without it U+0142
// would be cut to 0x42 and pass as B.
bool IsOneOf(char16_t c, std::string_view Letters) {
  return c < 0x80 && Letters.find(static_cast<char>(UpCase(c))) != std::string_view::npos;
}

bool IsAmbiguityCode(char16_t c) { return IsOneOf(c, "BDHKMNRSVWY"); }
// The codes whose QV the mutation modes move; N is left alone.
bool IsAdjustedCode(char16_t c) { return IsOneOf(c, "BDHKMRSVWY"); }

// How a case picks its base.
enum class TPick { Gap, Dot, N, FirstNonGap, GoodIUPAC, SingleOrBest, BestQVOrGap, Majority };

struct RRule {
  TPick Pick;
  TMismStat Status;
  TCtgMutation Mark;
};

constexpr TMismStat N_ = sequence::msNormal;
constexpr TMismStat U_ = sequence::msMisUnsolved;
constexpr TCtgMutation None_ = sequence::cmNone;
constexpr TCtgMutation Dif_ = sequence::cmDifference;
constexpr TCtgMutation Ind_ = sequence::cmIndel;

constexpr RRule kGapU{TPick::Gap, U_, None_};
constexpr RRule kDotN{TPick::Dot, N_, None_};
constexpr RRule kFirstND{TPick::FirstNonGap, N_, Dif_};
constexpr RRule kFirstNI{TPick::FirstNonGap, N_, Ind_};
constexpr RRule kFirstN{TPick::FirstNonGap, N_, None_};
constexpr RRule kIupacND{TPick::GoodIUPAC, N_, Dif_};
constexpr RRule kBestU{TPick::SingleOrBest, U_, None_};
constexpr RRule kBestNI{TPick::SingleOrBest, N_, Ind_};
constexpr RRule kFirstU{TPick::FirstNonGap, U_, None_};
constexpr RRule kNU{TPick::N, U_, None_};

struct RAssemblyRow {
  const char* Label;
  RRule Rule;
};

constexpr RRule kBestQVOrGapU{TPick::BestQVOrGap, U_, None_};

const std::array<RAssemblyRow, 12> kAssemblyRules = {{
    {"GV1", {TPick::Majority, U_, None_}},
    {"GI1", kBestQVOrGapU},
    {"GI3", kBestQVOrGapU},
    {"G2", {TPick::BestQVOrGap, N_, None_}},
    {"G1", kBestU},
    {"G5", kGapU},
    {"NIB", kBestU},
    {"NI1", kFirstU},
    {"NI2", kBestU},
    {"NM0", kFirstN},
    {"NM1", kFirstN},
    {"NM2", kBestU},
}};

// Results of the mutation modes, by column: mtMutSame1, mtMutSame2, mtMutHaplo3 and mtMutDiff4,
// mtMutDiff5.
struct RMutationRow {
  const char* Label;
  std::array<RRule, 4> ByMode;
};

// Each label that ChooseCaseMutation can return needs a row here, or FindRule throws; the same
// holds for kAssemblyRules and ChooseCaseAssembly. Example: G2 gives the first letter with an
// indel mark in mtMutSame1, but the same letter as unsolved and unmarked in mtMutSame2.
const std::array<RMutationRow, 16> kMutationRules = {{
    {"GI1", {kGapU, kGapU, kDotN, kFirstND}},
    {"GI2", {kGapU, kFirstU, kDotN, kFirstND}},
    {"GI3", {kGapU, kNU, kDotN, kIupacND}},
    {"G2", {kFirstNI, kFirstU, kFirstNI, kFirstNI}},
    {"G1", {kIupacND, kBestU, kIupacND, kIupacND}},
    {"G5", {kGapU, kGapU, kDotN, kDotN}},
    {"G4", {kIupacND, kBestU, kIupacND, kIupacND}},
    {"G3", {kBestNI, kBestU, kBestNI, kBestNI}},
    {"NI1", {kFirstU, kFirstND, kDotN, kFirstND}},
    {"NI2", {kNU, kNU, kDotN, kIupacND}},
    {"NM0", {kFirstN, kFirstN, kDotN, kDotN}},
    {"NM1", {kFirstN, kFirstN, kDotN, kDotN}},
    {"NM2", {kIupacND, kBestU, kIupacND, kIupacND}},
    {"NM5", {kBestU, kBestU, kDotN, kDotN}},
    {"NM3", {kIupacND, kBestU, kIupacND, kIupacND}},
    {"NM4", {kBestU, kBestU, kDotN, kDotN}},
}};

int ModeColumn(TMutationType Mode) {
  switch (Mode) {
  case mtMutSame1:
    return 0;
  case mtMutSame2:
    return 1;
  case mtMutHaplo3:
  case mtMutDiff4:
    return 2;
  default:
    return 3;
  }
}

RRule FindRule(TMutationType Mode, const std::string& Label) {
  if (Mode == mtNone) {
    for (const RAssemblyRow& row : kAssemblyRules)
      if (Label == row.Label) return row.Rule;
  } else {
    for (const RMutationRow& row : kMutationRules)
      if (Label == row.Label) return row.ByMode[ModeColumn(Mode)];
  }
  throw platform::EAssertionFailed("Consensor: no rule for case " + Label);
}

} // namespace

TConsensor::TConsensor() { Clear(); }

void TConsensor::Clear() {
  InputStorage.clear();
  sequence::BucketClear(Compacted);
  InputsWithoutQV = false;
}

// Only stores the cell. Compacted keeps its former counts until Consens or Score calls
// CountInputs.
void TConsensor::AddBase(const RCell5& Cell) { InputStorage.push_back(Cell); }

void TConsensor::CountInputs() {
  sequence::BucketClear(Compacted);
  for (const RCell5& cell : InputStorage)
    sequence::BucketAddBase(cell.Base, Compacted);
}

int TConsensor::TotalDifBases() const {
  return static_cast<int>(std::count_if(Compacted.begin(), Compacted.begin() + kGap,
                                        [](uint16_t c) { return c != 0; }));
}

int TConsensor::TotalDifBasesG() const { return sequence::BucketKindCount(Compacted); }

char16_t TConsensor::GlobalBase() const {
  static constexpr char16_t kLetters[] = {u'A', u'C', u'G', u'T', u'+'};
  char16_t result = u'?';
  for (int i = 0; i <= kOther; ++i)
    if (Compacted[i] != 0) result = kLetters[i];
  return result;
}

// Adds 1 for each letter equal to the majority and 2 for each other letter; gaps add nothing. With
// majority A, the inputs A, A, G and a gap score 1 + 1 + 2 = 4. Without a majority base the result
// is 2 - 2n, so three inputs give -4.
int TConsensor::Score() {
  CountInputs();
  if (InputStorage.empty()) return 0;
  const char16_t majority = sequence::BucketMajorityACGT(Compacted);
  if (majority == 0) return 2 - 2 * InputCount();
  int score = 0;
  for (const RCell5& cell : InputStorage)
    if (cell.Base != kGapChar) score += UpCase(cell.Base) == majority ? 1 : 2;
  return score;
}

// ---- Predicates ----

bool TConsensor::HasGap() const { return Compacted[kGap] != 0; }
bool TConsensor::HasIUPAC() const { return Compacted[kOther] != 0; }
bool TConsensor::HasACGT() const {
  return Compacted[0] != 0 || Compacted[1] != 0 || Compacted[2] != 0 || Compacted[3] != 0;
}

int TConsensor::NonGapCount() const {
  return static_cast<int>(std::count_if(InputStorage.begin(), InputStorage.end(),
                                        [](const RCell5& c) { return c.Base != kGapChar; }));
}

// Gaps count here as well as letters, while LowQVBaseCount leaves them out, so the two need not
// add up to the input count when the column has a gap.
int TConsensor::GoodQVCount() const {
  return static_cast<int>(std::count_if(InputStorage.begin(), InputStorage.end(),
                                        [&](const RCell5& c) { return c.QV >= GapThreshold; }));
}

int TConsensor::LowQVBaseCount() const {
  return static_cast<int>(
      std::count_if(InputStorage.begin(), InputStorage.end(),
                    [&](const RCell5& c) { return c.Base != kGapChar && c.QV < GapThreshold; }));
}

bool TConsensor::GoodKindsDiffer() const {
  TBucket good{};
  for (const RCell5& cell : InputStorage)
    if (cell.QV >= GapThreshold) sequence::BucketAddBase(cell.Base, good);
  return sequence::BucketKindCount(good) > 1;
}

// Letters other than ambiguity codes are skipped, so a column with one code or none agrees.
bool TConsensor::IupacAgree() const {
  const RCell5* first = nullptr;
  for (const RCell5& cell : InputStorage) {
    if (!IsAmbiguityCode(cell.Base)) continue;
    if (first == nullptr)
      first = &cell;
    else if (cell.Base != first->Base)
      return false;
  }
  return true;
}

bool TConsensor::SameQV() const {
  return std::all_of(InputStorage.begin(), InputStorage.end(),
                     [&](const RCell5& c) { return c.QV == InputStorage.front().QV; });
}

// ---- Base choosers ----

int TConsensor::MaxQVIndex() const {
  // The strict comparison keeps the first of equal QVs: 30, 40, 40 gives index 1. An empty column
  // gives 0, which the at() in the callers turns into an exception.
  int best = 0;
  for (int i = 1; i < InputCount(); ++i)
    if (InputStorage[i].QV > InputStorage[best].QV) best = i;
  return best;
}

char16_t TConsensor::BestQVBaseOrGap() const {
  const RCell5& best = InputStorage.at(MaxQVIndex());
  return best.QV < GapThreshold ? kGapChar : best.Base;
}

char16_t TConsensor::FirstNonGapBase() const {
  for (const RCell5& cell : InputStorage)
    if (cell.Base != kGapChar) return cell.Base;
  return u'?';
}

// With equal QVs no input outranks another, so the counts decide. Otherwise the first input with
// the highest QV wins, even against a majority: A 30, A 30, G 40 gives G.
char16_t TConsensor::BestBase() const {
  if (SameQV()) return sequence::BucketMajorityBase(Compacted);
  return InputStorage.at(MaxQVIndex()).Base;
}

char16_t TConsensor::SingleOrBestBase() const {
  return InputCount() == 1 ? InputStorage.front().Base : BestBase();
}

// Codes share one slot of the bucket, so the counts cannot tell R from Y; agreeing codes are
// therefore taken from the inputs. The gap slot is zeroed in a copy, since Consens asks HasGap
// again after the rule.
char16_t TConsensor::MajorityLetter() const {
  if (IupacOnly() && IupacAgree()) return FirstNonGapBase();
  TBucket letters = Compacted;
  letters[kGap] = 0;
  return sequence::BucketMajorityBase(letters);
}

// Code is left unwritten on failure. A good code such as R is used only beside at least one good
// A, C, G or T.
bool TConsensor::GoodBasesIUPAC(char16_t& Code) const {
  TBucket good{};
  for (const RCell5& cell : InputStorage)
    if (cell.Base != kGapChar && cell.QV >= GapThreshold)
      sequence::BucketAddBase(UpCase(cell.Base), good);
  if (good[0] == 0 && good[1] == 0 && good[2] == 0 && good[3] == 0) return false;
  Code = sequence::BucketToIUPAC(good);
  return true;
}

// ---- Consens ----

void TConsensor::AdjustIUPACQVs() {
  if (MutationType == mtNone) return;
  if (!HasIUPAC() || (!HasGap() && !HasACGT())) return;
  // Codes become strong in mtMutDiff5 and weak in the other mutation modes; the stored cells
  // themselves change, so this must run before ChooseCase counts good and low inputs. With
  // threshold 22, take A at 30 and R at 10: mtMutDiff5 lifts R to 99, both are good and the case
  // is NM2. mtMutSame1 drops R to 1, one good kind is left and the case is NM4, which picks A.
  const uint8_t qv = MutationType == mtMutDiff5 ? 99 : 1;
  for (RCell5& cell : InputStorage)
    if (IsAdjustedCode(cell.Base)) cell.QV = qv;
}

std::string TConsensor::ChooseCase() const {
  return MutationType == mtNone ? ChooseCaseAssembly() : ChooseCaseMutation();
}

// The first test that holds wins, so their order matters. Without any qualities, 3 gaps among 5
// inputs give 6 > 5 and so G5, a gap; 2 among 4 give 4 > 4, which fails, and GV1 keeps the letter.
// In the later tests one good input, letter or gap, is enough for G1, where BestBase decides.
std::string TConsensor::ChooseCaseAssembly() const {
  // Letters and gaps of reads without qualities: the letter stays unless most inputs have a gap.
  if (InputsWithoutQV && HasGap() && NonGapCount() > 0)
    return 2 * (InputCount() - NonGapCount()) > InputCount() ? "G5" : "GV1";
  if (HasGap()) {
    if (IupacOnly()) return IupacAgree() ? "GI1" : "GI3";
    if (TotalDifBasesG() < 2) return "G2";
    if (GoodQVCount() > 0) return "G1";
    return "G5";
  }
  if (HasIUPAC() && HasACGT()) return "NIB";
  if (IupacOnly()) return IupacAgree() ? "NI1" : "NI2";
  if (NonGapCount() == 1) return "NM0";
  if (TotalDifBases() < 2) return "NM1";
  return "NM2";
}

std::string TConsensor::ChooseCaseMutation() const {
  const int good = GoodQVCount();
  const int low = LowQVBaseCount();
  if (HasGap()) {
    if (IupacOnly()) {
      if (Compacted[kOther] == 1) return "GI1";
      return IupacAgree() ? "GI2" : "GI3";
    }
    // Gaps are not counted here, so A, A and a gap fall into G2, as does a column of gaps only.
    if (TotalDifBases() < 2) return "G2";
    if (low == 0) return "G1";
    if (good == 0) return "G5";
    return GoodKindsDiffer() ? "G4" : "G3";
  }
  if (IupacOnly()) return IupacAgree() ? "NI1" : "NI2";
  if (NonGapCount() == 1) return "NM0";
  if (TotalDifBases() < 2) return "NM1";
  // No gaps and at least two inputs are left here, so good and low add up to the input count. The
  // last line is thus reached only with at least one input of each sort.
  if (low == 0 && good >= 2) return "NM2";
  if (low >= 2 && good == 0) return "NM5";
  return GoodKindsDiffer() ? "NM3" : "NM4";
}

void TConsensor::ApplyCase(const std::string& Label, RCell5& Result) const {
  const RRule rule = FindRule(MutationType, Label);
  Result.MismStatus = rule.Status;
  Result.CtgMutation = rule.Mark;
  switch (rule.Pick) {
  case TPick::Gap:
    Result.Base = kGapChar;
    break;
  case TPick::Dot:
    Result.Base = u'.';
    break;
  case TPick::N:
    Result.Base = u'N';
    break;
  case TPick::FirstNonGap:
    Result.Base = FirstNonGapBase();
    break;
  case TPick::SingleOrBest:
    Result.Base = SingleOrBestBase();
    break;
  case TPick::BestQVOrGap:
    Result.Base = BestQVBaseOrGap();
    break;
  case TPick::Majority:
    Result.Base = MajorityLetter();
    break;
  case TPick::GoodIUPAC:
    // Good bases that are only N or other codes have no IUPAC code: the column stays open
    // instead of ending the whole consensus.
    if (!GoodBasesIUPAC(Result.Base)) {
      Result.Base = u'N';
      Result.MismStatus = sequence::msMisUnsolved;
    }
    break;
  }
}

void TConsensor::Consens(RCell5& Result) {
  Result = RCell5{};
  Result.Clear();
  if (InputStorage.empty()) {
    Result.Base = u'.';
    return;
  }
  CountInputs();
  if (MutationType > mtMutDiff5) throw std::runtime_error("Consensor-X not implemented");
  AdjustIUPACQVs();
  const std::string label = ChooseCase();
  ApplyCase(label, Result);
  ResultCase = label;
  // In the mutation modes a column of gaps only lands in G2, whose rule finds no letter and yields
  // '?'. This line must stay ahead of the assertion, which would otherwise fail.
  if (HasGap() && NonGapCount() == 0) Result.Base = kGapChar;
  platform::Assert(Result.Base != u'?', "Invalid consens output!");
}

// ---- Self-test ----

namespace {

// QVs by the place of a character in the matrix line: a letter in the first place gets 1, one in
// the fourth gets 90. The size also sets how many leading characters are inputs.
constexpr std::array<uint8_t, 8> kSelfTestQVs = {1, 10, 30, 90, 31, 31, 60, 0};

// 1-based positions of the expected base and of the three-character label in a matrix line.
struct RExpectedAt {
  size_t Base;
  size_t Label;
};

RExpectedAt ExpectedPositions(TMutationType Mode) {
  switch (Mode) {
  case mtNone:
    return {28, 30};
  case mtMutSame1:
    return {10, 16};
  case mtMutSame2:
    return {12, 16};
  case mtMutHaplo3:
  case mtMutDiff4:
    return {14, 16};
  default:
    return {21, 23};
  }
}

std::string Trim(std::string_view Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = Text.find_last_not_of(' ');
  return std::string(Text.substr(first, last - first + 1));
}

// 1-based character of a line; a blank past its end.
std::string_view CharsAt(const std::string& Line, size_t Pos, size_t Count) {
  if (Pos > Line.size()) return {};
  return std::string_view(Line).substr(Pos - 1, Count);
}

} // namespace

void TConsensor::SelfTest() { SelfTest(std::filesystem::path("TestMatrix.txt")); }

// Each line is run as its own column under the caller's MutationType and GapThreshold, which Clear
// leaves alone. The mode also selects where in the line the expected base and label stand. Empty
// lines and lines that begin with # are skipped.
void TConsensor::SelfTest(const std::filesystem::path& MatrixFile) {
  std::ifstream in(MatrixFile, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file " + MatrixFile.string());
  const RExpectedAt at = ExpectedPositions(MutationType);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == " " || line.front() == '#') continue;
    Clear();
    for (size_t k = 0; k < kSelfTestQVs.size() && k < line.size(); ++k) {
      if (line[k] == ' ') continue;
      RCell5 cell;
      cell.Base = static_cast<unsigned char>(line[k]);
      cell.QV = kSelfTestQVs[k];
      AddBase(cell);
    }
    RCell5 result;
    Consens(result);
    const std::string computed = sequence::CharToText(result.Base);
    const std::string expected(CharsAt(line, at.Base, 1));
    if (computed != expected)
      throw std::runtime_error("Invalid conses base. Computed base: " + computed + " | " +
                               expected + "\r\nInput line: " + line);
    const std::string expectedCase = Trim(CharsAt(line, at.Label, 3));
    if (ResultCase != expectedCase)
      throw std::runtime_error("Invalid case. Computed case: " + ResultCase + " | " + expectedCase +
                               "\r\nInput line: " + line);
  }
}

} // namespace assembly
