/*
 * Holds a sequenced DNA sample as two cross-linked arrays, one of base cells and one of trace
 * points, both counted from 1 with slot 0 as filler. A cell names its peak in Ptr2Smpl and a point
 * names its base in Ptr2Base, so the editing routines have to renumber both sides when bases or
 * points move. The letters are also served as text from two caches, which changes to the cells
 * mark dirty and the next read rebuilds. Trimmed flags on the cells define the good range, and
 * detected vectors can narrow it further.
 */
#include "sequence/CubeBase.h"

#include "platform/Assert.h"

#include <algorithm>
#include <string_view>

using platform::Assert;
using platform::EAssertionFailed;

namespace sequence {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// N is not in this list, so CellIsIUPAC is false for it and HasAmbiguousBases has to test for it
// separately.
constexpr std::u16string_view kIupacLetters = u"BDHKMRSVWYbdhkmrsvwy";

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Letters other than A, C, G and T, such as N or the gap "-", have no trace of their own and give
// height 0.
uint16_t HeightOf(const RSample& Point, char16_t Letter) {
  switch (UpCase(Letter)) {
  case u'A':
    return Point.HeightA;
  case u'C':
    return Point.HeightC;
  case u'G':
    return Point.HeightG;
  case u'T':
    return Point.HeightT;
  default:
    return 0;
  }
}

// Ptr2Base is copied unchanged here; Reverse renumbers it afterwards, because the new base number
// depends on the whole sequence.
RSample ComplementPoint(const RSample& Point) {
  RSample out = Point;
  std::swap(out.HeightA, out.HeightT);
  std::swap(out.HeightC, out.HeightG);
  return out;
}

// The probabilities swap together with the letter, so that BaseOrig gives the complementary call
// after a reversal.
void ComplementCell(RCell5& Cell) {
  Cell.Base = ComplementBase(Cell.Base);
  std::swap(Cell.CellProb.A, Cell.CellProb.T);
  std::swap(Cell.CellProb.C, Cell.CellProb.G);
}

} // namespace

// ---------------------------------------------------------------- RCell5

void RCell5::Clear() {
  // The mutation mark outlives the reset. The insert routines rely on this: they clear a slot that
  // still holds a copy of the displaced cell, and the new base thereby takes over that cell's
  // mark.
  const TCtgMutation mutation = CtgMutation;
  *this = RCell5{};
  Base = u'?';
  CtgMutation = mutation;
}

// Picks the letter with the highest probability. Four equal values carry no call and give N;
// otherwise a tie goes to the earlier letter in A, C, G, T order, so 10, 40, 40, 5 gives C.
char16_t RCell5::BaseOrig() const {
  const uint8_t p[4] = {CellProb.A, CellProb.C, CellProb.G, CellProb.T};
  if (p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) return u'N';
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (p[i] > p[best]) best = i;
  return u"ACGT"[best];
}

// ---------------------------------------------------------------- counts and caches

TCubeAbstract::TCubeAbstract(foundation::TRamLog* aLog) : TBasicSample(aLog) {}

// Resizes the cell array without marking the caches dirty, so callers do that themselves. Zero
// bases is refused here; Clear empties the sample by writing the count directly.
void TCubeAbstract::SetNoOfBases(int Value) {
  Assert(Value >= 1, "(setNoBases) Invalid number of bases: " + std::to_string(Value));
  if (Value == FNoOfBases) return;
  // One slot more than the count, because cells are addressed from 1.
  CellsMX.resize(static_cast<size_t>(Value) + 1);
  FNoOfBases = Value;
}

// Growing adds points at the end and shrinking cuts them from the end. Links are not touched, so a
// caller that removes or shifts points must correct Ptr2Base and Ptr2Smpl itself.
void TCubeAbstract::SetNoOfSamples(int Value) {
  Assert(Value >= 0, "setNrSamples.Value: " + std::to_string(Value));
  Assert(Value <= MaxSamples, "The length of this sample exceeds the capacity of this program.");
  if (Value == FSamples) return;
  Chroma.resize(static_cast<size_t>(Value) + 1);
  FSamples = Value;
}

void TCubeAbstract::Clear() {
  TBasicSample::Clear();
  MarkDirty();
  FGoodBases.clear();
  // Written directly because SetNoOfBases rejects 0. Until bases are added again, Bases() fails
  // its assertion.
  FNoOfBases = 0;
  CellsMX.clear();
  CellsMX.shrink_to_fit();
  if (FSamples != 0) SetNoOfSamples(0);
  FReversed = false;
}

// To be called after a change of letters or of their order. A change that affects just the
// trimming needs no more than DirtyGoodBases.
void TCubeAbstract::MarkDirty() {
  DirtyBases = true;
  DirtyGoodBases = true;
}

// Rebuilds the text when a cell has changed since the last read. The reference points at the cache
// itself, so its content changes with a later rebuild.
const std::string& TCubeAbstract::Bases() {
  if (DirtyBases) {
    Assert(FNoOfBases >= 1, "TCubeAbstract.NoOfBases < 0 ");
    std::u16string letters;
    letters.reserve(static_cast<size_t>(FNoOfBases));
    for (int i = 1; i <= FNoOfBases; ++i)
      letters.push_back(CellAt(i).Base);
    FBases = CharsToText(letters);
    // Cleared before OnChange runs, so a handler that reads Bases() gets the finished text and
    // does not start another rebuild.
    DirtyBases = false;
    // The good bases follow from the new cells; they are rebuilt when next read, so that a
    // sample whose good range cannot be read still shows its bases.
    DirtyGoodBases = true;
    if (OnChange) OnChange(this);
  }
  return FBases;
}

// Replaces letters in place and cannot change the length: the text must have exactly FNoOfBases
// characters. Quality values, links and trim flags stay as they were.
void TCubeAbstract::SetBases(std::string_view Value) {
  const std::u16string letters = TextToChars(Value);
  Assert(!letters.empty() && static_cast<int>(letters.size()) == FNoOfBases,
         "TCubeAbstract.SetBases");
  for (int i = 1; i <= FNoOfBases; ++i)
    CellAt(i).Base = letters[static_cast<size_t>(i - 1)];
  MarkDirty();
}

const std::string& TCubeAbstract::GoodBases() {
  // Goes first because a rebuild of the bases sets DirtyGoodBases, which the next line then acts
  // on. This also means that reading the good bases can fire OnChange.
  if (DirtyBases) Bases();
  if (DirtyGoodBases) BuildGoodBases();
  return FGoodBases;
}

// Collects the letters from the first to the last untrimmed base. Trimmed bases may lie at the two
// ends but not between good ones; such a hole throws and leaves the cache dirty, so the next read
// tries again. With every base trimmed, LastGoodBase is -1, the loop does not run and the text is
// empty.
void TCubeAbstract::BuildGoodBases() {
  std::u16string letters;
  const int last = LastGoodBase();
  for (int i = GoodQVStart(); i <= last; ++i) {
    const RCell5& cell = CellAt(i);
    if (cell.Trimmed)
      throw EAssertionFailed("[Error in TCubeAbstract.buildGoodBases]" + std::string(kCrLf) +
                             "Bad QV found instead of a good QV. CRLF Place: CubObj.GoodBases");
    letters.push_back(cell.Base);
  }
  FGoodBases = CharsToText(letters);
  DirtyGoodBases = false;
}

std::string TCubeAbstract::GoodBasesRC() { return ReverseComplement(GoodBases()); }

// Offset and result count from 1, and 0 means not found or an unusable argument. For bases "acgt",
// searching "GT" from 1 returns 3. Only the bases are put in upper case, so SearchStr must already
// be in upper case to match.
int TCubeAbstract::Search(std::string_view SearchStr, int Offset) {
  std::string upper = Bases();
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (SearchStr.empty() || Offset < 1 || static_cast<size_t>(Offset) > upper.size()) return 0;
  const size_t at = upper.find(SearchStr, static_cast<size_t>(Offset - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at + 1);
}

// Turns RNA letters into DNA letters. A lower case u becomes an upper case T as well, so the case
// of that letter is lost.
void TCubeAbstract::Ulimination() {
  std::string bases = Bases();
  for (char& c : bases)
    if (c == 'U' || c == 'u') c = 'T';
  SetBases(bases);
}

// ---------------------------------------------------------------- index checks

void TCubeAbstract::CheckBaseIndex(int i, const char* Name) const {
  if (i < 1 || i > FNoOfBases) throw EAssertionFailed(Name + std::to_string(i));
}

void TCubeAbstract::CheckBaseIndexOf(int i, const char* Name) const {
  if (i < 1 || i > FNoOfBases)
    throw EAssertionFailed(Name + std::to_string(i) + "  NoOfBas:" + std::to_string(FNoOfBases));
}

void TCubeAbstract::CheckRange(int i, int Bound, const char* LowName, const char* HighName) const {
  if (i < 1) throw EAssertionFailed(LowName + std::to_string(i) + "/1");
  if (i > Bound) throw EAssertionFailed(HighName + std::to_string(i) + "/" + std::to_string(Bound));
}

// ---------------------------------------------------------------- cell accessors

char16_t TCubeAbstract::getBase(int i) const {
  CheckBaseIndexOf(i, "TCubeAbstract.getBase - Index:");
  return CellAt(i).Base;
}

// Writing the same letter again leaves the caches valid, which spares a rebuild and the OnChange
// call that comes with it.
void TCubeAbstract::setBase(int i, char16_t Value) {
  CheckBaseIndexOf(i, "TCubeAbstract.setBase - Index:");
  RCell5& cell = CellAt(i);
  if (cell.Base == Value) return;
  cell.Base = Value;
  MarkDirty();
}

int TCubeAbstract::getQV(int i) const {
  CheckBaseIndex(i, "TCubeAbstract.getBaseQV: ");
  return CellAt(i).QV;
}

void TCubeAbstract::setQV(int i, int Value) {
  CheckBaseIndex(i, "TCubeAbstract.setBaseQV: ");
  // Values outside 0 to 100 are clamped rather than refused, so 130 is stored as 100. The caches
  // hold letters, not qualities, and need no refresh.
  CellAt(i).QV = static_cast<uint8_t>(std::clamp(Value, 0, 100));
}

RBaseProb TCubeAbstract::getCellProb(int i) const {
  CheckBaseIndex(i, "TCubeAbstract.getCellProb: ");
  return CellAt(i).CellProb;
}

bool TCubeAbstract::getBaseGr(int i) const {
  CheckBaseIndex(i, "TCubeAbstract.getBaseGr: ");
  return CellAt(i).Trimmed;
}

void TCubeAbstract::setBaseGr(int i, bool Value) {
  Assert(i >= 1 && i <= FNoOfBases);
  CellAt(i).Trimmed = Value;
  // Trimming changes which letters are good but not the letters themselves, so the full text stays
  // valid.
  DirtyGoodBases = true;
}

char16_t TCubeAbstract::getEdtOrig(int i) const {
  CheckBaseIndexOf(i, "TCubeAbstract.getEdtOrig - Index:");
  return CellAt(i).EdtOrig;
}

void TCubeAbstract::setEdtOrig(int i, char16_t Value) {
  CheckBaseIndexOf(i, "TCubeAbstract.setEdtOrig - Index:");
  CellAt(i).EdtOrig = Value;
}

int TCubeAbstract::getEditPoint(int i) const {
  CheckRange(i, FNoOfBases, "getEditPoint: ", "getEditPoint_: ");
  return CellAt(i).EditPtr;
}

void TCubeAbstract::setEditPoint(int i, int Value) {
  CheckRange(i, FNoOfBases, "setEditPoint: ", "setEditPoint_: ");
  CellAt(i).EditPtr = Value;
}

TMismStat TCubeAbstract::getMismatch(int i) const {
  CheckBaseIndex(i, "TCubeAbstract.getMismatch: ");
  return CellAt(i).MismStatus;
}

void TCubeAbstract::setMismatch(int i, TMismStat Value) {
  CheckBaseIndex(i, "TCubeAbstract.setMismatch: ");
  CellAt(i).MismStatus = Value;
}

uint32_t TCubeAbstract::getColorB(int i) const {
  CheckRange(i, FNoOfBases, "getColorB: ", "getColorB : ");
  return CellAt(i).ColorB;
}

void TCubeAbstract::setColorB(int i, uint32_t Value) {
  CheckRange(i, FNoOfBases, "xxxxxx: ", "xxxxxx: ");
  CellAt(i).ColorB = Value;
}

uint32_t TCubeAbstract::getColorT(int i) const {
  CheckRange(i, FNoOfBases, "xxxxxx: ", "xxxxxx: ");
  return CellAt(i).ColorT;
}

void TCubeAbstract::setColorT(int i, uint32_t Value) {
  CheckRange(i, FNoOfBases, "xxxxxx: ", "xxxxxx: ");
  CellAt(i).ColorT = Value;
}

bool TCubeAbstract::getHasVect(int i) const {
  Assert(i >= 1 && i <= FNoOfBases);
  return CellAt(i).Vector;
}

void TCubeAbstract::setHasVect(int i, bool Value) {
  Assert(i >= 1 && i <= FNoOfBases);
  CellAt(i).Vector = Value;
}

bool TCubeAbstract::getBookmark(int i) const {
  CheckBaseIndex(i, "TCubeAbstract.getBookmark: ");
  return CellAt(i).Bookmark;
}

void TCubeAbstract::setBookmark(int i, bool Value) {
  CheckBaseIndex(i, "TCubeAbstract.setBookmark: ");
  CellAt(i).Bookmark = Value;
}

// Checks the stored link as well as the index, so a link left behind by a bad edit is reported
// here instead of reading outside the trace. A link of 0 passes and means that the base has no
// point; getSample then rejects that 0.
int TCubeAbstract::getPtr2Smpl(int i) const {
  if (i > FNoOfBases)
    throw EAssertionFailed("GetPtr2Smpl: " + std::to_string(i) + "/NoOfBases\"" +
                           std::to_string(FNoOfBases));
  if (i < 1) throw EAssertionFailed("GetPtr2Smpl: " + std::to_string(i) + "/CellsIndex:1");
  const int link = CellAt(i).Ptr2Smpl;
  if (link < 0 || link > FSamples)
    throw EAssertionFailed("GetPtr2Smpl: " + std::to_string(link) +
                           "/NoOfSamples: " + std::to_string(FSamples));
  return link;
}

void TCubeAbstract::setPtr2Smpl(int i, int Value) {
  CheckRange(i, FNoOfBases, "xxxxxx: ", "xxxxxx: ");
  CellAt(i).Ptr2Smpl = Value;
}

RCell5 TCubeAbstract::Cell(int i) const {
  CheckRange(i, FNoOfBases, "Cell : ", "Cell_: ");
  return CellAt(i);
}

// Overwrites the whole cell, including its link and trim flag. The point that refers to this base
// is not adjusted, so the caller has to supply a matching Ptr2Smpl.
void TCubeAbstract::CellSet(int i, const RCell5& Value) {
  CheckRange(i, FNoOfBases, "Cellset : ", "Cellset_: ");
  CellAt(i) = Value;
  MarkDirty();
}

void TCubeAbstract::CellReset(int i) {
  CheckBaseIndex(i, "TCubeAbstract.CellReset: ");
  CellAt(i).Clear();
  MarkDirty(); // the letter became "?"
}

void TCubeAbstract::ResetAllCells() {
  for (int i = 1; i <= FNoOfBases; ++i)
    CellAt(i).Clear();
  MarkDirty();
}

std::string TCubeAbstract::CellProperties(int i) const {
  return "Base: " + CharToText(getBase(i)) + ".  Pos: " + std::to_string(i) +
         ".  QV: " + std::to_string(getQV(i));
}

bool TCubeAbstract::CellIsIUPAC(int i) const {
  return kIupacLetters.find(getBase(i)) != std::u16string_view::npos;
}

bool TCubeAbstract::CellIsIUPACDetected(int i) const {
  return CellIsIUPAC(i) && getBase(i) != CellAt(i).BaseOrig();
}

bool TCubeAbstract::CellIsMutDiff(int i) const { return Cell(i).CtgMutation == cmDifference; }

bool TCubeAbstract::CellIsMutIndel(int i) const { return Cell(i).CtgMutation == cmIndel; }

bool TCubeAbstract::CellIsMutant(int i) const { return CellIsMutDiff(i) || CellIsMutIndel(i); }

int TCubeAbstract::CellSnpArea(int i) const { return Cell(i).SnpAreaRatio; }

int TCubeAbstract::CellSnpOverlap(int i) const { return Cell(i).SnpOverlap; }

// True at the first N or other IUPAC ambiguity code, in either case. Gaps and "?" do not count as
// ambiguous.
bool TCubeAbstract::HasAmbiguousBases() const {
  for (int i = 1; i <= FNoOfBases; ++i) {
    const char16_t base = CellAt(i).Base;
    if (base == u'N' || base == u'n' || kIupacLetters.find(base) != std::u16string_view::npos)
      return true;
  }
  return false;
}

void TCubeAbstract::EditBase(int BasePos, char16_t NewBase, int EditMxIndex) {
  // Zero in EdtOrig means not edited yet, so just the first edit saves the letter. Changing A to G
  // and then G to T still leaves A as the original. The save must come before setBase overwrites
  // the letter.
  if (getEdtOrig(BasePos) == 0) setEdtOrig(BasePos, getBase(BasePos));
  setBase(BasePos, NewBase);
  setEditPoint(BasePos, EditMxIndex);
  // A changed letter can create or destroy a vector match, so detection runs again after the edit.
  DetectVectors();
}

void TCubeAbstract::EditBase(int BasePos, char16_t NewBase, int EditMxIndex, TMismStat Mismatch) {
  if (getEdtOrig(BasePos) == 0) setEdtOrig(BasePos, getBase(BasePos));
  setBase(BasePos, NewBase);
  setEditPoint(BasePos, EditMxIndex);
  setMismatch(BasePos, Mismatch);
  DetectVectors();
}

// ---------------------------------------------------------------- traces

RSample TCubeAbstract::getSample(int s) const {
  CheckRange(s, FSamples, "getSample.Index:  ", "getSample.Index_: ");
  return PointAt(s);
}

void TCubeAbstract::setSample(int s, const RSample& Value) {
  CheckRange(s, FSamples, "setSample: ", "setSample.Index: ");
  PointAt(s) = Value;
}

char16_t TCubeAbstract::Sample2Base(int s) const {
  Assert(HasChroma(), "Sample2Base.HasChroma: false");
  Assert(s >= 1, "Sample2Base.Sample: " + std::to_string(s));
  Assert(s <= FSamples,
         "Sample2Base.Sample: " + std::to_string(s) + "/" + std::to_string(FSamples));
  const int base = PointAt(s).Ptr2Base;
  // Character 0 stands for a point that no base is linked to, which is the normal case between
  // peaks.
  return base > 0 ? getBase(base) : char16_t(0);
}

int TCubeAbstract::Sample2BaseI(int s) const {
  Assert(HasChroma());
  Assert(s >= 1, "TCubeAbstract.Sample2BaseI: " + std::to_string(s));
  Assert(s <= FSamples,
         "TCubeAbstract.Sample2BaseI: " + std::to_string(s) + "/" + std::to_string(FSamples));
  return std::max(PointAt(s).Ptr2Base, 0);
}

// Returns 0 for a point without a base, which cannot be told apart from a base whose quality is 0.
int TCubeAbstract::Sample2QV(int s) const {
  Assert(HasChroma(), "Sample2QV.HasChroma: FALSE");
  Assert(s >= 1, "Sample2QV.Sample: " + std::to_string(s));
  Assert(s <= FSamples, "Sample2QV.Sample: " + std::to_string(s) + "/" + std::to_string(FSamples));
  const int base = PointAt(s).Ptr2Base;
  return base > 0 ? getQV(base) : 0;
}

// Finds the base nearest to a point by stepping outwards one point at a time. With bases linked at
// points 10 and 20, point 13 gives the base at 10. At equal distance the left one wins, and a
// point past the end gives the last base.
int TCubeAbstract::Sample2BaseApprox(int s) const {
  Assert(s >= 1);
  if (s > FSamples) return FNoOfBases;
  if (PointAt(s).Ptr2Base > 0) return PointAt(s).Ptr2Base;
  for (int d = 1;; ++d) {
    // The search ends as soon as either side leaves the trace, even if the other side still has
    // points. This also bounds the loop when no point carries a link.
    if (s - d < 1 || s + d > FSamples) return -1;
    if (PointAt(s - d).Ptr2Base > 0) return PointAt(s - d).Ptr2Base;
    if (PointAt(s + d).Ptr2Base > 0) return PointAt(s + d).Ptr2Base;
  }
}

bool TCubeAbstract::SampleHasBaseAssigned(int s) const { return getSample(s).Ptr2Base > 0; }

bool TCubeAbstract::SampleHasBaseAssigned(int s, char16_t Letter) const {
  const int base = getSample(s).Ptr2Base;
  return base > 0 && getBase(base) == Letter;
}

bool TCubeAbstract::SampleHasBaseAssignedEx(int s, char16_t Letter) const {
  const int base = getSample(s).Ptr2Base;
  if (base <= 0) return false;
  const char16_t letter = getBase(base);
  // An N is accepted for whatever letter is asked, unlike in SampleHasBaseAssigned, which wants an
  // exact match.
  return letter == Letter || letter == u'N';
}

int TCubeAbstract::HighestTrace(int s) const {
  const RSample p = getSample(s);
  return std::max({p.HeightA, p.HeightC, p.HeightG, p.HeightT});
}

int TCubeAbstract::SampleDistance(int b1, int b2) const {
  Assert(1 <= b1 && b1 < b2 && b2 <= FNoOfBases);
  return getPtr2Smpl(b2) - getPtr2Smpl(b1);
}

// The three overloads resolve step by step: a base gives its point, then its letter, then the
// height of that letter's trace. A base without a point fails in getSample.
int TCubeAbstract::Base2SampleHeight(int BasePos) const {
  return Base2SampleHeight(BasePos, getPtr2Smpl(BasePos));
}

int TCubeAbstract::Base2SampleHeight(int BasePos, int SamplePos) const {
  return Base2SampleHeight(getBase(BasePos), SamplePos);
}

int TCubeAbstract::Base2SampleHeight(char16_t Letter, int SamplePos) const {
  return HeightOf(getSample(SamplePos), Letter);
}

void TCubeAbstract::ExtractTrace(char16_t Letter, RTrace& Trace) const {
  const char16_t up = UpCase(Letter);
  Assert(up == u'A' || up == u'C' || up == u'G' || up == u'T');
  Trace.Color = up;
  Trace.Height.resize(static_cast<size_t>(FSamples) + 1);
  // A pointer to member picks the channel once, so the copy loop needs no test per point.
  uint16_t RSample::*const field = up == u'A'   ? &RSample::HeightA
                                   : up == u'C' ? &RSample::HeightC
                                   : up == u'G' ? &RSample::HeightG
                                                : &RSample::HeightT;
  // Slot 0 is copied too, which keeps Trace.Height on the same numbering as the points. The
  // minimum keeps the loop inside Chroma if that is shorter than FSamples + 1.
  const size_t count = std::min(static_cast<size_t>(FSamples) + 1, Chroma.size());
  for (size_t i = 0; i < count; ++i)
    Trace.Height[i] = Chroma[i].*field;
}

// Averages the highest of the four traces at the bases' peaks. Gaps add nothing to the sum but
// still count in the divisor: peaks of 300 and 600 with one gap between them give 900 / 3 = 300.
int TCubeAbstract::AveragePeakHeight() const {
  Assert(HasChroma() && FSamples > 0 && FNoOfBases > 0);
  int64_t sum = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const RCell5& cell = CellAt(i);
    if (cell.Base == u'-') continue;
    // The clamp lets a cell with no link or one past the end read the nearest existing point
    // instead of failing.
    const RSample& p = PointAt(std::clamp(cell.Ptr2Smpl, 1, FSamples));
    sum += std::max({p.HeightA, p.HeightC, p.HeightG, p.HeightT});
  }
  return static_cast<int>(sum / FNoOfBases);
}

// ---------------------------------------------------------------- good range

namespace {
std::string NullLengthMessage(const std::string& Name) {
  return "Cannot mark all bases as 'low quality' (sample " + Name + ")" + std::string(kCrLf) +
         "This will result in a null length sample!";
}
} // namespace

int TCubeAbstract::GoodQVStart() const {
  for (int i = 1; i <= FNoOfBases; ++i) {
    if (CellAt(i).Trimmed) continue;
    if (i == FNoOfBases)
      throw EAssertionFailed("All bases have been marked as 'low quality' for sample " +
                             ScreenName() + std::string(kCrLf) +
                             "This will result in a null length sample!" + std::string(kCrLf) +
                             "getGoodQVStart");
    return i;
  }
  return FNoOfBases / 2;
}

// Moves the left edge of the good range and keeps the right edge. With bases 3 to 8 good out of
// 10, a Value of 5 trims 1 to 4 and leaves 5 to 8 good.
void TCubeAbstract::SetGoodQVStart(int Value) {
  if (Value < 1 || Value >= FNoOfBases) throw EAssertionFailed(NullLengthMessage(ScreenName()));
  // Read before the flags change, because the result depends on those same flags.
  const int last = LastGoodBase();
  for (int i = 1; i < Value; ++i)
    CellAt(i).Trimmed = true;
  for (int i = Value; i <= last; ++i)
    CellAt(i).Trimmed = false;
  DirtyGoodBases = true;
}

// Returns -1 when every base is trimmed, so loops that run up to this value do nothing.
int TCubeAbstract::LastGoodBase() const {
  for (int i = FNoOfBases; i >= 1; --i)
    if (!CellAt(i).Trimmed) return i;
  return -1;
}

// Mirrors SetGoodQVStart for the right edge: bases from the present start up to Value become good
// and those after it are trimmed. The start is read first, while the old flags still stand.
void TCubeAbstract::SetLastGoodBase(int Value) {
  if (Value < 1 || Value > FNoOfBases) throw EAssertionFailed(NullLengthMessage(ScreenName()));
  const int first = GoodQVStart();
  for (int i = first; i <= Value; ++i)
    CellAt(i).Trimmed = false;
  for (int i = Value + 1; i <= FNoOfBases; ++i)
    CellAt(i).Trimmed = true;
  DirtyGoodBases = true;
}

int TCubeAbstract::GoodQVStartS() const { return getPtr2Smpl(GoodQVStart()); }

int TCubeAbstract::GoodQVEndS() const { return getPtr2Smpl(LastGoodBase()); }

// Both ends belong to the range, hence the + 1: bases 12 to 300 are 289 good bases.
int TCubeAbstract::NoOfGoodBases() const {
  const int count = LastGoodBase() - GoodQVStart() + 1;
  Assert(count >= 0, "TCubeAbstract.NoOfGoodBases <= 0");
  return count;
}

double TCubeAbstract::GoodBasesPercent() const {
  const int good = NoOfGoodBases();
  Assert(good >= 1, "GoodBasesPercent: " + std::to_string(good));
  Assert(FNoOfBases >= 1, "GoodBasesPercent.NoOfBases" + std::to_string(FNoOfBases));
  // The cast comes first so that the division keeps its fraction: 400 good bases out of 500 give
  // 80.0, and 1 out of 3 gives 33.33.
  return static_cast<double>(good) * 100 / FNoOfBases;
}

// ---------------------------------------------------------------- vectors

void TCubeAbstract::DetectVectors() {
  // The base class runs first, since the loop below reads the positions in Vectors and copies them
  // onto the cells as flags.
  TBasicSample::DetectVectors();
  for (const RDetectedVector* v : {&Vectors.Left, &Vectors.Right}) {
    // A start of 0 or less means that no vector was found on that side. The end is cut to the
    // sequence length so the loop stays within the cells.
    if (v->Starts <= 0) continue;
    const int last = std::min(v->Ends, FNoOfBases);
    for (int i = v->Starts; i <= last; ++i)
      CellAt(i).Vector = true;
  }
}

void TCubeAbstract::VectorsClearColor() {
  TBasicSample::VectorsClearColor();
  for (RCell5& cell : CellsMX)
    cell.Vector = false;
}

std::string TCubeAbstract::VectorAtBase(int i) const {
  const auto within = [i](const RDetectedVector& v) {
    return v.Starts > 0 && i >= v.Starts && i <= v.Ends;
  };
  if (within(Vectors.Left)) return Vectors.Left.Name;
  if (within(Vectors.Right)) return Vectors.Right.Name;
  return {};
}

// Tells whether a base falls to the vector cut. For a left vector at 20 to 25, bases 1 to 19 are
// struck when the recognition sequence is kept, and 1 to 25 when it is not. The bounds must agree
// with CleanFromTo, which would start at 20 or 26.
bool TCubeAbstract::BaseIsStriked(int i) const {
  // Without a detector the cut keeps the recognition sequence, as in CleanFromTo.
  const bool keep = Vectors.Detector ? Vectors.Detector->Keep() : true;
  if (keep)
    return (LeftVectorExists() && i < Vectors.Left.Starts) ||
           (RightVectorExists() && i > Vectors.Right.Ends);
  return (LeftVectorExists() && i <= Vectors.Left.Ends) ||
         (RightVectorExists() && i >= Vectors.Right.Starts);
}

// Starts from the good range and lets a vector move an end inwards, not outwards: a left vector
// that begins in the trimmed part has no effect when the sequence is kept. The result may have
// FromBase above ToBase, which callers must take as an empty range.
void TCubeAbstract::CleanFromTo(int& FromBase, int& ToBase) const {
  const bool keep = Vectors.Detector ? Vectors.Detector->Keep() : true;
  const int goodStart = GoodQVStart();
  const int goodEnd = LastGoodBase();
  FromBase = goodStart;
  ToBase = goodEnd;
  if (keep) {
    if (LeftVectorExists() && Vectors.Left.Starts >= goodStart) FromBase = Vectors.Left.Starts;
    if (RightVectorExists() && Vectors.Right.Ends <= goodEnd) ToBase = Vectors.Right.Ends;
  } else {
    if (LeftVectorExists() && Vectors.Left.Ends >= goodStart) FromBase = Vectors.Left.Ends + 1;
    if (RightVectorExists() && Vectors.Right.Starts <= goodEnd) ToBase = Vectors.Right.Starts - 1;
  }
}

std::string TCubeAbstract::GoodBasesNoVector() {
  int from = 0, to = 0;
  CleanFromTo(from, to);
  std::u16string letters;
  for (int i = std::max(from, 1); i <= std::min(to, FNoOfBases); ++i)
    letters.push_back(CellAt(i).Base);
  return CharsToText(letters);
}

// ---------------------------------------------------------------- editing

void TCubeAbstract::LinkBaseToSample(int b, int s) {
  PointAt(s).Ptr2Base = b;
  CellAt(b).Ptr2Smpl = s;
}

// Finds where the trace point of a base inserted after b belongs, halfway to the next peak or to
// the end of the trace. Peaks at 10 and 21 give 15. At 10 and 11 there is no point between them,
// so Exact is set and InsertBase has to make one.
int TCubeAbstract::MidSampleAfter(int b, bool& Exact) const {
  Assert(HasChroma() && FSamples > 0, "MidSampleAfter: the sample has no traces");
  Assert(b >= 1 && b <= FNoOfBases, "MidSampleAfter: " + std::to_string(b));
  const int p = CellAt(b).Ptr2Smpl;
  const int q = b < FNoOfBases ? CellAt(b + 1).Ptr2Smpl : FSamples;
  const int half = (q - p) / 2;
  Exact = half == 0;
  return p + half;
}

bool TCubeAbstract::TrimmedBefore(int i) const { return i > 1 && CellAt(i - 1).Trimmed; }

void TCubeAbstract::InsertBase(char16_t NewBase, int QV, int BeforeBase) {
  // The two ends have their own routines, because there is no neighbour on one side to place a
  // point between. This test stands before the assertion, so an insert at 1 also works when there
  // are no bases yet.
  if (BeforeBase == 1) return AppendBaseAtBeg(NewBase, QV);
  Assert(BeforeBase >= 1 && BeforeBase <= FNoOfBases + 1,
         "InsertBase: " + std::to_string(BeforeBase) + "/" + std::to_string(FNoOfBases));
  // After the last base: appending is what every caller means.
  if (BeforeBase == FNoOfBases + 1) return AppendBaseAtEnd2(NewBase, QV);

  const int oldN = FNoOfBases;
  SetNoOfBases(oldN + 1);
  const bool traces = HasChroma() && FSamples > 0;
  int newPoint = 0;
  bool pointInserted = false;
  if (traces) {
    bool exact = false;
    const int m = MidSampleAfter(BeforeBase - 1, exact);
    // With peaks at 10 and 11 the new point becomes 11 and the old point 11 moves to 12.
    newPoint = exact ? m + 1 : m;
    if (exact) {
      const int oldS = FSamples;
      SetNoOfSamples(oldS + 1);
      // Copies from the back because source and target overlap. The slot at newPoint keeps the
      // heights of the point that moved on, so the trace has no drop to zero there.
      std::copy_backward(Chroma.begin() + newPoint, Chroma.begin() + oldS + 1, Chroma.end());
      pointInserted = true;
    }
    // Bases from BeforeBase on go up by one, so the points that refer to them follow. This has to
    // happen before the new link is made, or the new base's own number would be raised too.
    for (int s = newPoint; s <= FSamples; ++s)
      if (PointAt(s).Ptr2Base > 0) ++PointAt(s).Ptr2Base;
  }
  std::copy_backward(CellsMX.begin() + BeforeBase, CellsMX.begin() + oldN + 1, CellsMX.end());
  // Needed just when a point was added: the points behind it moved up by one, and the cells that
  // refer to them must follow. The loop starts after BeforeBase because that slot is about to be
  // reset.
  if (pointInserted)
    for (int i = BeforeBase + 1; i <= FNoOfBases; ++i)
      if (CellAt(i).Ptr2Smpl > 0) ++CellAt(i).Ptr2Smpl;

  RCell5& cell = CellAt(BeforeBase);
  cell.Clear();
  cell.Base = NewBase;
  cell.QV = static_cast<uint8_t>(std::clamp(QV, 0, 100));
  // The new base takes the flag of its left neighbour. That avoids a trimmed base inside the good
  // range, which BuildGoodBases would reject.
  cell.Trimmed = TrimmedBefore(BeforeBase);
  if (traces) LinkBaseToSample(BeforeBase, newPoint);
  MarkDirty();
}

void TCubeAbstract::AppendBaseAtBeg(char16_t NewBase, int QV) {
  const bool traces = HasChroma();
  if (traces) {
    // The 12 extra points go on the end of the trace, so the existing points keep their positions
    // and the cells' Ptr2Smpl values need no change.
    SetNoOfSamples(FSamples + 12);
    for (int s = 1; s <= FSamples; ++s)
      if (PointAt(s).Ptr2Base > 0) ++PointAt(s).Ptr2Base;
  }
  const int oldN = FNoOfBases;
  SetNoOfBases(oldN + 1);
  std::copy_backward(CellsMX.begin() + 1, CellsMX.begin() + oldN + 1, CellsMX.end());
  RCell5& cell = CellAt(1);
  cell.Clear();
  cell.Base = NewBase;
  cell.QV = static_cast<uint8_t>(std::clamp(QV, 0, 100));
  // There is no left neighbour here, so the flag comes from the former first base, now at 2.
  cell.Trimmed = FNoOfBases >= 2 && CellAt(2).Trimmed;
  if (traces) LinkBaseToSample(1, 1);
  MarkDirty();
  // All later bases have moved up by one, so the vectors are looked for again.
  DetectVectors();
}

void TCubeAbstract::AppendBaseAtEnd2(char16_t NewBase, int QV) {
  RCell5 cell;
  cell.Clear();
  cell.Base = NewBase;
  cell.QV = static_cast<uint8_t>(std::clamp(QV, 0, 100));
  AppendCellAtEnd(cell);
}

void TCubeAbstract::AppendCellAtEnd(const RCell5& NewCell) {
  const int n = FNoOfBases + 1;
  SetNoOfBases(n);
  RCell5& cell = CellAt(n);
  cell = NewCell;
  // The flag in NewCell is ignored in favour of the left neighbour's, which keeps the trimmed tail
  // in one piece.
  cell.Trimmed = TrimmedBefore(n);
  if (HasChroma()) {
    // The new base gets a stretch of 24 points of its own with its peak near the middle: 1000
    // points become 1024 and the base is linked to 1012.
    SetNoOfSamples(FSamples + 24);
    LinkBaseToSample(n, FSamples - 12);
  }
  MarkDirty();
}

void TCubeAbstract::ReplaceBase(int BasePos, char16_t NewBase, int QV) {
  if (getQV(BasePos) != std::clamp(QV, 0, 100)) setQV(BasePos, QV);
  if (getBase(BasePos) != NewBase) setBase(BasePos, NewBase);
}

void TCubeAbstract::ReplaceBase2Gap(int BasePos) {
  setQV(BasePos, 0);
  setBase(BasePos, u'-');
}

// Transfers the gaps of an edited good range back into the sample. Only the "^" marks in the text
// count; its other characters serve to advance the position and are not written to the cells. With
// two bases before the good range, "AC^GT" gives a gap at position 5.
void TCubeAbstract::ReinsertGoodBases(std::string_view NewMiddle) {
  const int first = GoodQVStart();
  const int last = LastGoodBase();
  const std::u16string middle = TextToChars(NewMiddle);
  // Positions of the "^" in T = (bases before the good range) + NewMiddle + (bases after it).
  std::vector<int> gaps;
  int position = 0;
  const auto take = [&](char16_t c) {
    ++position;
    if (c == u'^') gaps.push_back(position);
  };
  for (int i = 1; i < first; ++i)
    take(CellAt(i).Base);
  for (char16_t c : middle)
    take(c);
  for (int i = std::max(last + 1, 1); i <= FNoOfBases; ++i)
    take(CellAt(i).Base);
  InsertGaps(gaps);
}

// Positions are those in the finished sequence, in strictly rising order, so each one already
// counts the gaps before it. For 5 bases, 3 and 7 are valid: the second goes after the sixth base
// that the first insertion created.
void TCubeAbstract::InsertGaps(const std::vector<int>& Positions) {
  // The whole list is checked before the first insertion, so a bad position leaves the sample
  // unchanged.
  for (size_t k = 0; k < Positions.size(); ++k) {
    Assert(Positions[k] >= 1 && Positions[k] <= FNoOfBases + static_cast<int>(k) + 1 &&
               (k == 0 || Positions[k] > Positions[k - 1]),
           "InsertGaps: " + std::to_string(Positions[k]));
  }
  if (Positions.empty()) return;
  if (HasChroma()) {
    // Each insertion places its trace point from the links the previous one left.
    for (int p : Positions)
      InsertBase(u'-', 0, p);
    return;
  }
  InsertGapsOnePass(Positions);
}

// Merges the old cells and the gaps into a new array, which avoids shifting the tail once per gap.
// ACGT with gaps at 3 and 5 becomes AC-G-T. It moves no trace links, so it is for samples without
// traces, and Positions must not be empty.
void TCubeAbstract::InsertGapsOnePass(const std::vector<int>& Positions) {
  auto next = Positions.begin();
  if (*next == 1) { // the first base goes through its own path (it detects vectors again)
    AppendBaseAtBeg(u'-', 0);
    ++next;
  }
  if (next == Positions.end()) return;
  // Read after the possible gap at the front, so that this gap counts as an existing cell and the
  // remaining positions still fit.
  const int oldN = FNoOfBases;
  const int newN = oldN + static_cast<int>(Positions.end() - next);
  std::vector<RCell5> cells(static_cast<size_t>(newN) + 1);
  int source = 1;
  for (int target = 1; target <= newN; ++target) {
    RCell5& cell = cells[static_cast<size_t>(target)];
    if (next != Positions.end() && *next == target) {
      // A reset cell keeps the mutation mark of the cell it displaced (the next original one).
      cell.CtgMutation = source <= oldN ? CellAt(source).CtgMutation : cmNone;
      cell.Clear();
      cell.Base = u'-';
      cell.Trimmed = target > 1 && cells[static_cast<size_t>(target - 1)].Trimmed;
      ++next;
    } else {
      cell = CellAt(source++);
    }
  }
  CellsMX.swap(cells);
  // The swapped-in array already has newN + 1 slots, so the count is set directly without a
  // resize.
  FNoOfBases = newN;
  MarkDirty();
}

void TCubeAbstract::SwapCells(int Cell1, int Cell2) {
  Assert(Cell1 >= 1 && Cell1 <= FNoOfBases && Cell2 >= 1 && Cell2 <= FNoOfBases,
         "SwapCells: " + std::to_string(Cell1) + "/" + std::to_string(Cell2));
  std::swap(CellAt(Cell1), CellAt(Cell2));
  MarkDirty();
}

// Takes out the cell but keeps the trace points, so the other cells' Ptr2Smpl stay correct. After
// removing base 3, the point that referred to base 4 refers to base 3.
void TCubeAbstract::RemoveBase(int BasePos) {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases, "RemoveBase: " + std::to_string(BasePos));
  // Checked in advance, so that links and cells are not half changed when SetNoOfBases would
  // refuse the new count.
  Assert(FNoOfBases - 1 >= 1,
         "(setNoBases) Invalid number of bases: " + std::to_string(FNoOfBases - 1));
  if (HasChroma()) {
    const int point = CellAt(BasePos).Ptr2Smpl;
    // The base's own point is released first; the loop below lowers just the higher numbers and
    // would leave this link pointing at the next base.
    if (point >= 1 && point <= FSamples) PointAt(point).Ptr2Base = 0;
    for (int s = 1; s <= FSamples; ++s)
      if (PointAt(s).Ptr2Base > BasePos) --PointAt(s).Ptr2Base;
  }
  std::copy(CellsMX.begin() + BasePos + 1, CellsMX.end(), CellsMX.begin() + BasePos);
  SetNoOfBases(FNoOfBases - 1);
  MarkDirty();
}

// Stricter than RemoveBase itself, which works down to two bases: here the sample must have at
// least 10.
bool TCubeAbstract::RemoveBasePossible(int BasePos) const {
  return FNoOfBases >= 10 && BasePos >= 1 && BasePos <= FNoOfBases;
}

void TCubeAbstract::RemoveAllGaps() {
  // One pass with the result of RemoveBase on every gap from the last to the first: a removed
  // base's point is unlinked, the other links drop by the number of removed bases before them.
  std::vector<int> removedBefore(static_cast<size_t>(FNoOfBases) + 2, 0);
  int removed = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    // Stored before the count goes up, so a gap does not count itself. For A-C-G the entries are
    // 0, 0, 1, 1, 2, and the link to G drops from 5 to 3.
    removedBefore[static_cast<size_t>(i)] = removed;
    if (CellAt(i).Base == u'-') ++removed;
  }
  if (removed == 0) return;
  Assert(FNoOfBases - removed >= 1,
         "(setNoBases) Invalid number of bases: " + std::to_string(FNoOfBases - removed));
  if (HasChroma()) {
    for (int s = 1; s <= FSamples; ++s) {
      int32_t& link = PointAt(s).Ptr2Base;
      if (link > 0) link -= link <= FNoOfBases ? removedBefore[static_cast<size_t>(link)] : removed;
    }
    for (int i = 1; i <= FNoOfBases; ++i) {
      const RCell5& cell = CellAt(i);
      if (cell.Base == u'-' && cell.Ptr2Smpl >= 1 && cell.Ptr2Smpl <= FSamples)
        PointAt(cell.Ptr2Smpl).Ptr2Base = 0;
    }
  }
  // Starts at slot 1 so the filler stays in place. It comes after the link updates, which still
  // need the gap cells and their old numbers.
  auto kept = std::remove_if(CellsMX.begin() + 1, CellsMX.end(),
                             [](const RCell5& cell) { return cell.Base == u'-'; });
  CellsMX.erase(kept, CellsMX.end());
  FNoOfBases -= removed;
  MarkDirty();
}

// Cuts away the front, bases 1 to BasePos inclusive, and renumbers the rest from 1.
void TCubeAbstract::TruncateTo(int BasePos) {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases, "TruncateTo: " + std::to_string(BasePos));
  const int newN = FNoOfBases - BasePos;
  Assert(newN >= 1, "(setNoBases) Invalid number of bases: " + std::to_string(newN));
  int c = 0;
  if (HasChroma()) {
    // The points up to and including c go, one more than the cut base's peak. If that peak is at
    // 60, c is 61 and old point 62 becomes point 1, so a base with its peak at 72 ends up at 11.
    c = getPtr2Smpl(BasePos) + 1;
    for (int s = c; s <= FSamples; ++s)
      if (PointAt(s).Ptr2Base > 0) PointAt(s).Ptr2Base -= BasePos;
    const int newS = std::max(FSamples - c, 0);
    if (c + 1 <= FSamples)
      std::copy(Chroma.begin() + c + 1, Chroma.begin() + FSamples + 1, Chroma.begin() + 1);
    // Comes after the copy, because shrinking drops the tail, which until then holds points that
    // are still needed.
    SetNoOfSamples(newS);
  }
  std::copy(CellsMX.begin() + BasePos + 1, CellsMX.end(), CellsMX.begin() + 1);
  // A kept base whose peak shared the cut base's point (or the one after it) keeps the first
  // kept point, not a position before the trace.
  if (HasChroma())
    for (int i = 1; i <= newN; ++i)
      if (CellAt(i).Ptr2Smpl > 0) CellAt(i).Ptr2Smpl = std::max(CellAt(i).Ptr2Smpl - c, 1);
  SetNoOfBases(newN);
  MarkDirty();
}

// Keeps bases 1 to BasePos - 1 and the trace up to just before the peak of BasePos: a peak at 60
// leaves 59 points. The two checks then throw if a kept point refers to a removed base or a kept
// cell to a removed point.
void TCubeAbstract::TruncateFrom(int BasePos) {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases, "TruncateFrom: " + std::to_string(BasePos));
  if (HasChroma()) {
    SetNoOfSamples(getPtr2Smpl(BasePos) - 1);
    for (int s = 1; s <= FSamples; ++s)
      if (PointAt(s).Ptr2Base >= BasePos) throw EAssertionFailed("Bad chroma end!");
  }
  SetNoOfBases(BasePos - 1);
  if (HasChroma())
    for (int i = 1; i <= FNoOfBases; ++i)
      if (CellAt(i).Ptr2Smpl > FSamples) throw EAssertionFailed("Bad CellsMX end!");
  MarkDirty();
}

// Turns the sample into its reverse complement, with trace, cells and links together. Trim flags
// travel with their cells, so the good range is mirrored as well. Calling it twice returns
// FReversed to its former value.
void TCubeAbstract::Reverse() {
  FReversed = !FReversed;
  const int n = FNoOfBases;
  const int s = FSamples;
  if (HasChroma()) {
    std::vector<RSample> points(Chroma.size());
    int nextBase = n;
    for (int i = 1; i <= s; ++i) {
      RSample point = ComplementPoint(PointAt(i));
      // Linked points are numbered downwards in the order they occur, which relies on one linked
      // point per base in ascending order. With 3 bases, the first linked point belongs to base 3
      // after the turn.
      if (point.Ptr2Base > 0) point.Ptr2Base = nextBase--;
      points[static_cast<size_t>(s - i + 1)] = point;
    }
    Chroma.swap(points);
  }
  std::vector<RCell5> cells(CellsMX.size());
  for (int i = 1; i <= n; ++i) {
    RCell5 cell = CellAt(n - i + 1);
    ComplementCell(cell);
    // Uses the same mirror as the points above: with 100 points, a peak at 10 moves to 91.
    if (HasChroma() && cell.Ptr2Smpl > 0) cell.Ptr2Smpl = s + 1 - cell.Ptr2Smpl;
    cells[static_cast<size_t>(i)] = cell;
  }
  CellsMX.swap(cells);
  MarkDirty();
  // Rebuilds the text at once, which also fires OnChange, before the vectors are detected on the
  // turned sequence.
  Bases();
  DetectVectors();
}

} // namespace sequence
