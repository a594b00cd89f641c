/*
 * Holds a read's cells and trace points in arrays numbered from 1 and finds the good region
 * between its low-quality ends. The arrays are sized first, then filled, then TrimEnds flags the
 * cells outside the region in BaseGr. The region's bounds are not stored: they are found again by
 * scanning the flags from both ends. FBases and FGoodBases are texts derived from the cells, so
 * GoodBases does not show a quiet change until it is worked out again.
 */
#include "apps/converters/SmplCubAbstract.h"

#include "oldlib/OldRoutines.h"
#include "platform/Assert.h"
#include "sequence/TrimWindow.h"

#include <filesystem>
#include <string_view>

using platform::Assert;

namespace converters {

namespace {
const char* const CrLf = "\r\n";
}

// Lower-case letters and gaps are not in the list and so become N; N is missing too, but comes out
// unchanged.
bool IsTrimmableBase(char Base) {
  return std::string_view("ABCDGHKMRSTUVWY").find(Base) != std::string_view::npos;
}

// During construction the call reaches this class's own Clear, since a derived part does not exist
// yet.
TCubAbstract::TCubAbstract() { Clear(); }

// Element 0 stays in both arrays, so their size is the count plus one. The trimming settings and
// OnChange survive.
void TCubAbstract::Clear() {
  FCells.assign(1, RCell{});
  FPoints.assign(1, RTracePoint{});
  FNrOfBases = 0;
  FNrOfSamples = 0;
  FBases.clear();
  FGoodBases.clear();
  FComment.clear();
  FileName = VirtualObjectName;
  HasQV = false;
}

void TCubAbstract::SetNrBases(int Value) {
  Assert(Value > 0, "TCubAbstract.setNrBases - Invalid number of bases: " + std::to_string(Value));
  FNrOfBases = Value;
  // Cells that still fit keep their contents and new ones start with the defaults. References from
  // CellAt may dangle after this.
  FCells.resize(size_t(Value) + 1);
}

void TCubAbstract::SetNrSamples(int Value) {
  Assert(Value >= 0 && Value <= MaxNrOfSamples,
         "TCubAbstract.SetNrSamples - Invalid number of samples: " + std::to_string(Value));
  FNrOfSamples = Value;
  FPoints.resize(size_t(Value) + 1);
}

// ---------------------------------------------------------------- accessors

RCell& TCubAbstract::CellAt(int i, const char* Accessor) {
  // The test is against the count, not the array's size, which keeps the unused element 0 out of
  // reach.
  if (i < 1 || i > FNrOfBases)
    throw platform::EAssertionFailed(std::string("TCubAbstract.") + Accessor + " - Index:" +
                                     std::to_string(i) + "  NrOfBas:" + std::to_string(FNrOfBases));
  return FCells[size_t(i)];
}

const RCell& TCubAbstract::CellAt(int i, const char* Accessor) const {
  return const_cast<TCubAbstract*>(this)->CellAt(i, Accessor);
}

char TCubAbstract::getBase(int i) const { return CellAt(i, "getBase").Base; }

void TCubAbstract::setBase(int i, char Value) {
  CellAt(i, "setBase").Base = Value;
  // Both texts are rebuilt for each letter, so a loop over many bases is better served by
  // setBaseQuiet or SetBases.
  RebuildBases();
  FGoodBases = GetGoodBases();
  Changed();
}

// Leaves FGoodBases as it was and does not call OnChange.
void TCubAbstract::setBaseQuiet(int i, char Value) { CellAt(i, "setBase").Base = Value; }

uint8_t TCubAbstract::getBaseQV(int i) const { return CellAt(i, "getBaseQV").QV; }

void TCubAbstract::setBaseQV(int i, int Value) {
  // Clamped as an int before narrowing: 130 becomes 100 and -5 becomes 0, where a bare cast would
  // wrap.
  CellAt(i, "setBaseQV").QV = static_cast<uint8_t>(std::clamp(Value, 0, 100));
}

int32_t TCubAbstract::Base2Smpl(int i) const { return CellAt(i, "Base2Smpl").Ptr2Smpl; }

void TCubAbstract::setPtr2Smpl(int i, int32_t Value) { CellAt(i, "setPtr2Smpl").Ptr2Smpl = Value; }

bool TCubAbstract::getBaseGr(int i) const { return CellAt(i, "getBaseGr").BaseGr; }

bool TCubAbstract::getBookmark(int i) const { return CellAt(i, "getBookmark").Bookmark; }

void TCubAbstract::setBookmark(int i, bool Value) { CellAt(i, "setBookmark").Bookmark = Value; }

uint8_t TCubAbstract::getMismatch(int i) const { return CellAt(i, "getMismatch").Mismatch; }

void TCubAbstract::setMismatch(int i, uint8_t Value) { CellAt(i, "setMismatch").Mismatch = Value; }

RCell TCubAbstract::CellGet(int i) const { return CellAt(i, "CellGet"); }

// Replaces the whole cell, BaseGr included, so it can move the bounds of the good region.
void TCubAbstract::CellSet(int i, const RCell& Value) { CellAt(i, "CellSet") = Value; }

RTracePoint& TCubAbstract::Point(int k) {
  if (k < 1 || k > FNrOfSamples)
    throw platform::EAssertionFailed("TCubAbstract.Point - Index:" + std::to_string(k) +
                                     "  NrOfSamples:" + std::to_string(FNrOfSamples));
  return FPoints[size_t(k)];
}

const RTracePoint& TCubAbstract::Point(int k) const {
  return const_cast<TCubAbstract*>(this)->Point(k);
}

// ---------------------------------------------------------------- texts

void TCubAbstract::RebuildBases() {
  FBases.resize(size_t(FNrOfBases));
  for (int i = 1; i <= FNrOfBases; ++i)
    FBases[size_t(i - 1)] = FCells[size_t(i)].Base;
}

const std::string& TCubAbstract::Bases() {
  RebuildBases();
  return FBases;
}

void TCubAbstract::SetBases(const std::string& Value) {
  Assert(int64_t(Value.size()) == FNrOfBases, "TCubAbstract.SetBases");
  for (int i = 1; i <= FNrOfBases; ++i)
    FCells[size_t(i)].Base = Value[size_t(i - 1)];
  // The texts are rebuilt and OnChange runs once, after all letters are in place.
  RebuildBases();
  FGoodBases = GetGoodBases();
  Changed();
}

void TCubAbstract::SetComment(const std::string& Value) {
  std::string text;
  // Line feeds turn into blanks before control characters are dropped, or the words on either side
  // would run together.
  for (char c : Value)
    text += c == '\n' ? ' ' : c;
  text = oldlib::RemoveControlChars(text);
  std::erase(text, '\r');
  std::erase(text, '\t');
  // Text of blanks only gives npos here and ends up empty, without a ">". Otherwise " my read "
  // becomes ">my read".
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (!text.empty() && !text.starts_with('>')) text = ">" + text;
  FComment = text;
}

// ---------------------------------------------------------------- good region

std::string TCubAbstract::NullRegionText(const char* Lead) const {
  return std::string(Lead) + std::filesystem::path(FileName).filename().string() + CrLf +
         "This will result in a null length sample!";
}

// Scans for the first cell not flagged low. With the flags low, low, good, good, low the start is
// 3 and getGoodQVEnd gives 4.
int TCubAbstract::getGoodQVStart() const {
  int first = 0;
  for (int i = 1; i <= FNrOfBases && first == 0; ++i)
    if (!FCells[size_t(i)].BaseGr) first = i;
  Assert(first != 0,
         NullRegionText("All bases have been found marked as 'low quality' for sample "));
  // A region that starts at the last base is refused, unless the read has only one base.
  Assert(first != FNrOfBases || FNrOfBases == 1,
         NullRegionText("All bases will be marked as 'low quality' for sample "));
  return first;
}

int TCubAbstract::getGoodQVEnd() const {
  int last = 0;
  for (int i = FNrOfBases; i >= 1 && last == 0; --i)
    if (!FCells[size_t(i)].BaseGr) last = i;
  Assert(last != 0, NullRegionText("All bases have been marked as 'low quality' for sample "));
  Assert(last != 1 || FNrOfBases == 1,
         NullRegionText("All bases will be marked as 'low quality' for sample "));
  return last;
}

void TCubAbstract::SetGoodQVStart(int n) {
  Assert(n >= 1 && n < FNrOfBases, "Cannot mark all bases as 'low quality' (sample " + FileName +
                                       ")" + CrLf + "This will result in a null length sample!");
  // The end must be read before the loop, which rewrites the flags it is found from. With ten good
  // bases and n = 3 the end is 10, so only bases 1 and 2 become low.
  const int end = getGoodQVEnd();
  for (int i = 1; i <= FNrOfBases; ++i)
    FCells[size_t(i)].BaseGr = i < n || i > end;
}

void TCubAbstract::SetGoodQVEnd(int n) {
  Assert(n >= 1 && n <= FNrOfBases, "Cannot mark all bases as 'low quality' (sample " + FileName +
                                        ")" + CrLf + "This will result in a null length sample!");
  // Read before the loop for the same reason as the end in SetGoodQVStart: the flags are about to
  // change.
  const int start = getGoodQVStart();
  for (int i = 1; i <= FNrOfBases; ++i)
    FCells[size_t(i)].BaseGr = i < start || i > n;
}

std::string TCubAbstract::GetGoodBases() const {
  // Built from the cells, so the result does not depend on FBases being up to date.
  std::string all(size_t(FNrOfBases), ' ');
  for (int i = 1; i <= FNrOfBases; ++i)
    all[size_t(i - 1)] = FCells[size_t(i)].Base;
  if (!HasQV || FNrOfBases == 0) return all;
  const int start = getGoodQVStart();
  const int end = getGoodQVEnd();
  // The bounds come from the outermost good cells only, so a low cell between them has to be
  // looked for separately.
  for (int i = start; i <= end; ++i)
    Assert(!FCells[size_t(i)].BaseGr,
           std::string("[Error in TCubAbstract.GetGoodBases]") + CrLf +
               "Bad QV found instead of a good QV. CRLF Place: CubObj.GoodBases");
  // Positions turn from 1-based to 0-based: a region 3..8 takes six letters from offset 2.
  return all.substr(size_t(start - 1), size_t(end - start + 1));
}

void TCubAbstract::TrimEnds() {
  const int n = FNrOfBases;
  RebuildBases();
  // Only the text is changed; the cells keep their letters.
  for (char& c : FBases)
    if (!IsTrimmableBase(c)) c = 'N';
  if (!HasQV) {
    // Without quality values there is nothing to trim by, so the whole read counts as good.
    for (int i = 1; i <= n; ++i)
      FCells[size_t(i)].BaseGr = false;
    FGoodBases = FBases;
    return;
  }
  // Flags from an earlier trim must go first, because SetGoodQVStart takes the end from them. Once
  // cleared, that end is n.
  for (int i = 1; i <= n; ++i)
    FCells[size_t(i)].BaseGr = false;
  // A sample of one or two bases is kept whole: the setters refuse a start at the last base.
  if (n > 2) {
    const int threshold = EngTrim.GoodQVTresh;
    const sequence::TTrimRange range =
        sequence::FindTrimWindow(n, EngTrim.WindLength, EngTrim.GoodBasesNr,
                                 [&](int i) { return FCells[size_t(i)].QV >= threshold; });
    // For 100 bases and a range of 12..80, the first call leaves 12..100 good. The second finds
    // the start 12 in the flags and narrows the region to 12..80.
    SetGoodQVStart(range.Start);
    SetGoodQVEnd(range.End);
  }
  RebuildBases();
  FGoodBases = GetGoodBases();
  Changed();
}

} // namespace converters
