/*
 * Keeps a sample's assembly state, answers questions about the contig line and its mismatches, and
 * works out the colours of each base. Cells are addressed from 1 to FNoOfBases, neighbours from 0.
 * The colour methods combine cell flags, view options and the sample's role, and store the result
 * in the cell, so they have to run again after any of these change.
 */
#include "sequence/Cube.h"

#include "foundation/cGraphUtil.h"
#include "foundation/cmMath.h"
#include "platform/Assert.h"
#include "sequence/VectorProcessing.h"

#include <algorithm>

using platform::Assert;

namespace sequence {

namespace {

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Red and green lowered by 12, blue raised by 18, each kept within a byte.
uint32_t ContigTint(uint32_t Color) {
  // Red is the lowest byte and blue the third. The default background 0xF7F7F7 (247 each) gives
  // 235, 235 and 265 cut to 255, that is 0xFFEBEB.
  const int r = std::max(0, int(Color & 0xFF) - 12);
  const int g = std::max(0, int((Color >> 8) & 0xFF) - 12);
  const int b = std::min(255, int((Color >> 16) & 0xFF) + 18);
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

} // namespace

// Goes through the setters so that the contig tint and the colour for trimmed solved cells are
// derived along with the two base colours.
TCubeObj::TCubeObj(foundation::TRamLog* aLog) : TCubeImport(aLog) {
  SetColorSolvedBkg(0x3EE5E5);
  SetColorBkg(0xF7F7F7);
}

void TCubeObj::SetColorBkg(uint32_t Value) {
  FColorBkg = Value;
  FAutoContigColor = ContigTint(Value);
}

void TCubeObj::SetColorSolvedBkg(uint32_t Value) {
  FSolvedBkg = Value;
  FColorESolvedGray = foundation::DarkenColor(Value, 80);
}

std::string TCubeObj::GetFileName() const { return TCubeImport::GetFileName(); }

void TCubeObj::Clear() {
  TCubeImport::Clear();
  FAsmOffset = 0;
  IsReference = false;
  Assembled = false;
  VeciniList.clear();
  VeciniDepleated = false;
  ContigClass = u'?';
}

// Unlike Clear, this leaves IsReference alone and does not reset the base class, so the sample
// keeps its role and its bases while the gaps are taken out.
void TCubeObj::ClearSampleForReasembly() {
  FAsmOffset = 0;
  VeciniDepleated = false;
  VeciniList.clear();
  ContigClass = u'?';
  Assembled = false;
  RemoveAllGaps();
}

// The name is converted to 16-bit characters first, so the position counts those and not bytes. A
// position past the end gives "?", but one below 1 is refused; either letter case is accepted.
std::string TCubeObj::GetDirection(int DirectionChrPos) const {
  Assert(DirectionChrPos >= 1, "Invalid orientation parameters!");
  const std::u16string name = TextToChars(ScreenName());
  if (static_cast<size_t>(DirectionChrPos) > name.size()) return "?";
  const char16_t c = UpCase(name[size_t(DirectionChrPos - 1)]);
  return c == u'F' ? "F" : c == u'R' ? "R" : "?";
}

// ---------------------------------------------------------------- neighbours

void TCubeObj::vDeleteVecin(int Index) {
  Assert(Index >= 0 && Index < int(VeciniList.size()), "vDeleteVecin: " + std::to_string(Index));
  VeciniList.erase(VeciniList.begin() + Index);
}

// at() throws std::out_of_range on a bad index; a negative one becomes a huge size_t and is caught
// too.
TCubeObj* TCubeObj::vGetPtr2Vecin(int Index) const { return VeciniList.at(size_t(Index)); }

std::string TCubeObj::vGetShortNameOf(int Index) const {
  return vGetPtr2Vecin(Index)->ScreenName();
}

std::string TCubeObj::vGetAllNeighbors() const {
  std::string names;
  for (const TCubeObj* read : VeciniList) {
    if (!names.empty()) names += ", ";
    names += read->ScreenName();
  }
  return names;
}

// ---------------------------------------------------------------- contig line

void TCubeObj::CheckContig(const char* Where) const {
  Assert(IsContig, std::string(Where) + ": this sample is not a contig");
}

// Gives a 1-based column. A line made up wholly of dots has no start, so it throws instead of
// returning 0.
int TCubeObj::ContigStarts() const {
  CheckContig("ContigStarts");
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellAt(i).Base != u'.') return i;
  throw platform::EAssertionFailed("ContigStarts: the contig has no bases");
}

int TCubeObj::ContigEnds() const {
  CheckContig("ContigEnds");
  for (int i = FNoOfBases; i >= 1; --i)
    if (CellAt(i).Base != u'.') return i;
  throw platform::EAssertionFailed("ContigEnds: the contig has no bases");
}

int TCubeObj::ContigNrOfBases() const {
  CheckContig("ContigNrOfBases");
  int count = 0;
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellAt(i).Base != u'.') ++count;
  return count;
}

std::string TCubeObj::ContigBases() {
  CheckContig("ContigBases");
  const int first = ContigStarts();
  const int last = ContigEnds();
  std::u16string letters;
  // Dots between two pieces are copied along with the letters; just those outside the first and
  // last base are left out.
  for (int i = first; i <= last; ++i)
    letters.push_back(CellAt(i).Base);
  std::string text = CharsToText(letters);
  // The cast gives null when there is no detector or it is of another type, and the text then
  // skips vector cleaning. Cleaning sees the text with its gaps, which are removed afterwards.
  if (const auto* detector = dynamic_cast<const TVectorDetector*>(Vectors.Detector))
    text = detector->CleanVectors(text);
  return RemoveGaps(text);
}

// Counts the places where a covered column follows a dot or the start of the line: "..ACG..TT."
// gives 2. A "-" counts as covered and does not split a piece.
int TCubeObj::ContigCount() {
  int pieces = 0;
  bool inPiece = false;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const bool dot = CellAt(i).Base == u'.';
    if (!dot && !inPiece) ++pieces;
    inPiece = !dot;
  }
  return pieces;
}

// ---------------------------------------------------------------- mismatches and QVs

int TCubeObj::MismatchesTotal() const {
  int count = 0;
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellAt(i).MismStatus == msMisUnsolved) ++count;
  return count;
}

// Leaves out mismatches in trimmed cells, which MismatchesTotal includes.
int TCubeObj::Mismatches() const {
  int count = 0;
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellAt(i).MismStatus == msMisUnsolved && !CellAt(i).Trimmed) ++count;
  return count;
}

double TCubeObj::MismatchesPercent() const {
  return static_cast<double>(foundation::PercentOfTotal(Mismatches(), FNoOfBases));
}

// A trimmed cell is not reported, whatever its quality. An untrimmed N counts as low even without
// quality values, and a QV equal to the threshold is still good.
bool TCubeObj::CellHasLowQV(int BasePos) const {
  const RCell5& cell = CellAt(BasePos);
  if (cell.Trimmed) return false;
  if (UpCase(cell.Base) == u'N') return true;
  return QVExist() && cell.QV < EngTrim1.GoodQVTresh;
}

// ---------------------------------------------------------------- colours

uint32_t TCubeObj::BaseColor(char16_t Letter) const {
  switch (UpCase(Letter)) {
  case u'A':
    return BaseColorA;
  case u'C':
    return BaseColorC;
  case u'G':
    return BaseColorG;
  case u'T':
    return BaseColorT;
  case u'N':
    return BaseColorN;
  case u'-':
    return BaseColorGap;
  default:
    // Reached by the dot of uncovered columns and by ambiguity codes other than N.
    return 0x808080;
  }
}

// The first matching rule wins, so the order of the tests is the priority. Trimming is tested
// before the IUPAC, mutation and low-quality rules, so their colours do not appear on trimmed
// cells, whereas bookmarks, shown vectors and highlighted mismatches do.
void TCubeObj::ComputeColorB(int BasePos) {
  RCell5& cell = CellAt(BasePos);
  const bool trimmed = cell.Trimmed;
  uint32_t color;
  if (FRainbowBkg)
    color = BaseColor(cell.Base);
  else if (cell.Bookmark)
    color = ColorBookmarkB;
  else if (cell.Vector && VectorShow)
    color = trimmed ? foundation::MixColors(VectorColor, 0xC0C0C0, 90) : VectorColor;
  else if (HilightMismat && cell.MismStatus == msMisSolved)
    color = trimmed ? FColorESolvedGray : FSolvedBkg;
  else if (HilightMismat && cell.MismStatus == msMisUnsolved)
    color = IsReference ? 0xE970E9 : ColorEErrorB;
  else if (trimmed)
    color = IsReference ? 0xD6D0D6 : 0xC0C0C0;
  else if (HilightIUPACs && CellIsIUPAC(BasePos))
    color = 0xF793FF;
  else if (HilightIUPACs && CellIsMutIndel(BasePos))
    color = 0xE265F0;
  else if (HilightIUPACs && CellIsMutDiff(BasePos))
    color = 0xE960F6;
  else if (HighlightLowQV && CellHasLowQV(BasePos))
    color = 0xC0D8E8;
  else if (IsReference)
    color = 0xF9C0F9;
  else if (IsContig)
    color = FAutoContigColor;
  else
    color = FColorBkg;
  cell.ColorB = color;
}

void TCubeObj::ComputeColorT(int BasePos) {
  RCell5& cell = CellAt(BasePos);
  // Here the bookmark goes before the rainbow, the reverse of the background: a bookmarked cell in
  // rainbow mode keeps its letter's background but takes the bookmark text colour.
  if (cell.Bookmark)
    cell.ColorT = FBookmarkT;
  else if (FRainbowBkg)
    cell.ColorT = FRainbowText;
  else if (HilightIUPACs && CellIsMutant(BasePos))
    cell.ColorT = 0x000000;
  else
    cell.ColorT = BaseColor(cell.Base);
}

// The colour setters and view options change fields without repainting, so cells show new settings
// after this has run.
void TCubeObj::ComputeColors() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    ComputeColorB(i);
    ComputeColorT(i);
  }
}

} // namespace sequence
