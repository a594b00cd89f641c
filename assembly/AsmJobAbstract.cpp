/*
 * Keeps the alignment matrix of an assembly job: a list of owned lines with the reference first
 * and the contig last, and cells addressed by column and line. Cell access goes through
 * Cell2CubBasePos, which turns a matrix column into a 1-based position in a line. For the
 * consensus, the non-blank read cells of a column are fed to a TConsensor, which fills the result
 * cell. Contig edits are kept in EditMx and their numbers in the reads, so RestoreEdits can put
 * them back into the contig later.
 */
#include "assembly/AsmJobAbstract.h"

#include "platform/Assert.h"

#include <algorithm>
#include <string_view>

namespace assembly {

using platform::Assert;
using sequence::RCell5;
using sequence::TCubeObj;
using sequence::TMismStat;

namespace {

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool IsBaseLetter(char16_t c) {
  constexpr std::string_view kLetters = "ABCDGHKMNRSTVWY";
  const char16_t up = UpCase(c);
  return up < 0x80 && kLetters.find(static_cast<char>(up)) != std::string_view::npos;
}

// Clamping comes before the narrowing: a threshold of 0 asks for -1, which would wrap to 255 as a
// uint8_t and look like a very high quality.
uint8_t ClampQV(int QV) { return static_cast<uint8_t>(std::clamp(QV, 0, 100)); }

} // namespace

TAsmJobAbst::TAsmJobAbst(foundation::TRamLog* aLog) : Log(aLog) {
  sequence::SetDefaultEngTrim(EngTrim);
  sequence::SetDefaultEngAsm(EngAsm);
  sequence::SetDefaultEngSNP(EngSNP);
  EngScor.SetDefaultValues();
}

TAsmJobAbst::~TAsmJobAbst() = default;

void TAsmJobAbst::Reset_() {
  SmplUnAssem.clear();
  SmplInvalid.clear();
}

// ---------------------------------------------------------------- lines

int TAsmJobAbst::Add(std::unique_ptr<TLine> Line) {
  Assert(Line != nullptr, "TAsmJobAbst.getCub is NIL");
  // Ownership passes to FLines. A line added behind the contig hides it, since ContigExists looks
  // only at the last line.
  FLines.push_back(std::move(Line));
  return Count() - 1;
}

void TAsmJobAbst::Insert(int Index, std::unique_ptr<TLine> Line) {
  Assert(Line != nullptr, "TAsmJobAbst.getCub is NIL");
  Assert(Index >= 0 && Index <= Count(), "Invalid matix line no: " + std::to_string(Index));
  FLines.insert(FLines.begin() + Index, std::move(Line));
}

// Hands ownership to the caller. The lines behind it move up by one, so indices kept from before
// no longer fit.
std::unique_ptr<TAsmJobAbst::TLine> TAsmJobAbst::Extract(int Index) {
  CheckLine(Index);
  std::unique_ptr<TLine> line = std::move(FLines[Index]);
  FLines.erase(FLines.begin() + Index);
  return line;
}

// ToIndex is the place after the removal: with lines a, b, c, d, Move(0, 2) gives b, c, a, d.
void TAsmJobAbst::Move(int FromIndex, int ToIndex) {
  CheckLine(FromIndex);
  CheckLine(ToIndex);
  std::unique_ptr<TLine> line = std::move(FLines[FromIndex]);
  FLines.erase(FLines.begin() + FromIndex);
  FLines.insert(FLines.begin() + ToIndex, std::move(line));
}

void TAsmJobAbst::ClearLines() { FLines.clear(); }

void TAsmJobAbst::CheckLine(int line) const {
  Assert(line >= 0, [line] { return "Invalid matix line: " + std::to_string(line); });
  Assert(line < Count(), [line] { return "Invalid matix line no: " + std::to_string(line); });
}

TAsmJobAbst::TLine* TAsmJobAbst::getCub(int MatrixLine) const {
  CheckLine(MatrixLine);
  TLine* line = FLines[MatrixLine].get();
  Assert(line != nullptr, "TAsmJobAbst.getCub is NIL");
  return line;
}

bool TAsmJobAbst::RefExists() const { return !FLines.empty() && FLines.front()->IsReference; }

bool TAsmJobAbst::ContigExists() const { return !FLines.empty() && FLines.back()->IsContig; }

int TAsmJobAbst::ContigLine() const {
  Assert(ContigExists(), "Contig does not exist!");
  return Count() - 1;
}

int TAsmJobAbst::InputLines() const { return ContigExists() ? Count() - 1 : Count(); }

int TAsmJobAbst::InputLinesNoRef() const { return InputLines() - (RefExists() ? 1 : 0); }

int TAsmJobAbst::CellCount() const {
  // Recomputed over all lines, contig included, on each call, so a loop over columns should take
  // it once. AsmEnd values of 9 and 14 give a width of 15; no lines give 0.
  int width = 0;
  for (const auto& line : FLines)
    width = std::max(width, line->AsmEnd() + 1);
  return width;
}

TAsmJobAbst::TLine* TAsmJobAbst::GetReferenceCub() const {
  const int inputs = InputLines();
  for (int i = 0; i < inputs; ++i)
    if (FLines[i]->IsReference) {
      Assert(i == 0, "TAsmJobAbst.getReference-Internal error: The reference must be always on "
                     "the first position!");
      return FLines[i].get();
    }
  return nullptr;
}

TAsmJobAbst::TLine* TAsmJobAbst::Contig() const {
  Assert(!FLines.empty() && ContigExists(), "Contig does not exist!");
  TLine* contig = FLines.back().get();
  Assert(contig->IsContig, "[TAsmJobAbst.Contig] The object at this line is not a contig!");
  return contig;
}

void TAsmJobAbst::RemoveLine(int MatrixLine) { Extract(MatrixLine); }

// Compares addresses and frees the line, so Item dangles afterwards. A pointer that is not in
// FLines is ignored.
void TAsmJobAbst::RemoveCub(const TLine* Item) {
  const auto it = std::find_if(FLines.begin(), FLines.end(),
                               [&](const std::unique_ptr<TLine>& l) { return l.get() == Item; });
  if (it != FLines.end()) FLines.erase(it);
}

void TAsmJobAbst::RemoveContigLine() {
  if (ContigExists()) FLines.pop_back();
}

// Sorts only from startLine() up to the contig, which must stay last. Lines with equal offsets
// keep their order.
void TAsmJobAbst::SortByOffset() {
  const int first = startLine();
  const int end = InputLines();
  if (end - first < 2) return;
  std::stable_sort(FLines.begin() + first, FLines.begin() + end,
                   [](const std::unique_ptr<TLine>& a, const std::unique_ptr<TLine>& b) {
                     return a->AsmOffset() < b->AsmOffset();
                   });
}

// Shifts the input lines by the same amount so that the smallest offset becomes 0: -3, 0 and 5
// become 0, 3 and 8. A reference takes part; the contig keeps its offset.
void TAsmJobAbst::NormalizeOffsets() {
  const int inputs = InputLines();
  if (inputs == 0) return;
  int smallest = FLines.front()->AsmOffset();
  for (int i = 1; i < inputs; ++i)
    smallest = std::min(smallest, FLines[i]->AsmOffset());
  for (int i = 0; i < inputs; ++i)
    FLines[i]->SetAsmOffset(FLines[i]->AsmOffset() - smallest);
}

void TAsmJobAbst::MarkContigClass(TCubeObj* Cube) {
  Assert(Cube != nullptr, "MarkContigClass: no read");
  // Depth first, neighbours from the last to the first; an explicit stack keeps long chains of
  // reads off the call stack.
  std::vector<TCubeObj*> pending{Cube};
  while (!pending.empty()) {
    TCubeObj* read = pending.back();
    pending.pop_back();
    // The flag doubles as the visited mark: a read pushed by several neighbours is handled once,
    // and rings of reads come to an end. Reads flagged before the call are not entered.
    if (read->VeciniDepleated) continue;
    read->ContigClass = u'A';
    read->VeciniDepleated = true;
    pending.insert(pending.end(), read->VeciniList.begin(), read->VeciniList.end());
  }
}

void TAsmJobAbst::ApplyColors(TCubeObj& Sample) const {
  Sample.BaseColorA = BaseColorA;
  Sample.BaseColorC = BaseColorC;
  Sample.BaseColorG = BaseColorG;
  Sample.BaseColorT = BaseColorT;
  Sample.BaseColorN = BaseColorN;
  Sample.BaseColorGap = BaseColorGap;
  Sample.SetColorBookmarkT(ColorBookmarkT);
  Sample.ColorBookmarkB = ColorBookmarkB;
  Sample.SetColorSolvedBkg(ColorSolvedBkg);
  Sample.ColorEErrorB = ColorEErrorB;
  Sample.SetColorBkg(ColorBkg);
  Sample.FontColor = FontColor;
  Sample.SetRainbowTextClr(RainbowTextClr);
  Sample.Vectors.Detector = VectorDetector;
  Sample.VectorColor = ColorVector;
  Sample.VectorShow = ShowVectors;
}

// ---------------------------------------------------------------- cells

void TAsmJobAbst::CheckCol(int col, int Width) {
  Assert(col >= 0, [col] { return "Matrix col: " + std::to_string(col); });
  Assert(col < Width, [col, Width] {
    return "Matrix col: " + std::to_string(col) + ".  CellCount: " + std::to_string(Width);
  });
}

bool TAsmJobAbst::GrayAt(const TCubeObj& Sample, int col) {
  return Sample.getBaseGr(BasePosOf(Sample, col));
}

bool TAsmJobAbst::CellHasBase(int col, int line) const {
  const TLine* sample = getCub(line);
  CheckCol(col, CellCount());
  return HasBaseAt(*sample, col);
}

bool TAsmJobAbst::CellHasBase(const TCubeObj& Sample, int col) const {
  CheckCol(col, CellCount());
  return HasBaseAt(Sample, col);
}

int TAsmJobAbst::Cell2CubBasePos(int col, int line) const {
  Assert(line >= 0 && line < Count(),
         [line] { return "TAsmJobAbst.Cell2CubBasePos. Line: " + std::to_string(line); });
  return Cell2CubBasePos(col, *FLines[line]);
}

// Only the column is checked. The result can fall outside 1 to NoOfBases() where the line does not
// cover the column, so callers have to test it or ask CellHasBase first.
int TAsmJobAbst::Cell2CubBasePos(int col, const TCubeObj& Sample) const {
  Assert(col >= 0 && col < CellCount(),
         [col] { return "TAsmJobAbst.Cell2CubBasePos. Col: " + std::to_string(col); });
  return BasePosOf(Sample, col);
}

RCell5 TAsmJobAbst::Cell(int col, int line) const {
  const TLine* sample = getCub(line);
  const int pos = Cell2CubBasePos(col, *sample);
  if (pos < 1 || pos > sample->NoOfBases()) {
    RCell5 empty;
    empty.Clear();
    return empty;
  }
  return sample->Cell(pos);
}

void TAsmJobAbst::CellSet(int col, const RCell5& Value) { CellSet(col, ContigLine(), Value); }

void TAsmJobAbst::CellSet(int col, int line, const RCell5& Value) {
  TLine* sample = getCub(line);
  const int bases = sample->NoOfBases();
  // The contig line is built column by column: a column past its end appends.
  if (col >= bases) {
    // With 10 bases, column 9 is still looked up and column 10 appends. AppendCellAtEnd is not
    // told the column, so new columns must come one by one in ascending order.
    sample->AppendCellAtEnd(Value);
    return;
  }
  const int pos = BasePosOf(*sample, col);
  Assert(pos >= 1 && pos <= bases, [pos, bases] {
    return "CubBasePos: " + std::to_string(pos) + ". Total bases:" + std::to_string(bases);
  });
  sample->CellSet(pos, Value);
}

char16_t TAsmJobAbst::getBase(int col, int line) const {
  const TLine* sample = getCub(line);
  const int pos = Cell2CubBasePos(col, *sample);
  // 0 means that the line has no base at this column, unlike a gap, which is '-'.
  if (pos < 1 || pos > sample->NoOfBases()) return 0;
  return sample->getBase(pos);
}

void TAsmJobAbst::setBase(int col, int line, char16_t Base) {
  TLine* sample = getCub(line);
  sample->setBase(Cell2CubBasePos(col, *sample), Base);
}

char16_t TAsmJobAbst::getCntgBase(int col) const { return getBase(col, ContigLine()); }

void TAsmJobAbst::setCntgBase(int col, char16_t Base) { setBase(col, ContigLine(), Base); }

char16_t TAsmJobAbst::getSnpOrig(int col, int line) const {
  const TLine* sample = getCub(line);
  return sample->Cell(Cell2CubBasePos(col, *sample)).BaseOrig();
}

int TAsmJobAbst::CellQV(int col, int line) const {
  const TLine* sample = getCub(line);
  return sample->getQV(Cell2CubBasePos(col, *sample));
}

bool TAsmJobAbst::CellGray(int col, int line) const {
  const TLine* sample = getCub(line);
  const int pos = Cell2CubBasePos(col, *sample);
  Assert(pos >= 1 && pos <= sample->NoOfBases(),
         "CubBasePos: " + std::to_string(pos) +
             ".   NrOfBases: " + std::to_string(sample->NoOfBases()));
  return sample->getBaseGr(pos);
}

// Exact opposite of CellIsNotBlank: a column the line does not cover counts as gray here, while
// CellGray asserts on it.
bool TAsmJobAbst::CellGrayEx(int col, int line) const {
  return !CellHasBase(col, line) || GrayAt(*FLines[line], col);
}

bool TAsmJobAbst::CellIsNotBlank(int col, int line) const {
  return CellHasBase(col, line) && !GrayAt(*FLines[line], col);
}

bool TAsmJobAbst::CellIsMutant(int col, int line) const {
  if (!CellHasBase(col, line)) return false;
  const TLine& sample = *FLines[line];
  return sample.CellIsMutant(BasePosOf(sample, col));
}

// Gray bases count as content here, while ColumnIsAllGray looks past them. Both include the
// reference.
bool TAsmJobAbst::ColumnIsEmpty(int col) const {
  CheckCol(col, CellCount());
  const int inputs = InputLines();
  for (int i = 0; i < inputs; ++i)
    if (HasBaseAt(*FLines[i], col)) return false;
  return true;
}

bool TAsmJobAbst::ColumnIsAllGray(int col) const {
  CheckCol(col, CellCount());
  const int inputs = InputLines();
  for (int i = 0; i < inputs; ++i)
    if (NotBlankAt(*FLines[i], col)) return false;
  return true;
}

bool TAsmJobAbst::ColumnHasQv(int col) const {
  CheckCol(col, CellCount());
  const int inputs = InputLines();
  for (int i = startLine(); i < inputs; ++i)
    if (HasBaseAt(*FLines[i], col) && !FLines[i]->QVExist()) return false;
  return true;
}

// Returns the line of the first gap and not a yes or no, so compare the result with -1. Gray gaps
// are found too.
int TAsmJobAbst::ColumnHasGap(int col) const {
  CheckCol(col, CellCount());
  const int inputs = InputLines();
  for (int i = startLine(); i < inputs; ++i) {
    const TLine& read = *FLines[i];
    if (HasBaseAt(read, col) && read.getBase(BasePosOf(read, col)) == u'-') return i;
  }
  return -1;
}

bool TAsmJobAbst::AllLinesHaveQV() const {
  const int inputs = InputLines();
  for (int i = startLine(); i < inputs; ++i)
    if (!FLines[i]->QVExist()) return false;
  return true;
}

// ---------------------------------------------------------------- mismatch marks

TMismStat TAsmJobAbst::getCellMism(int col, int line) const {
  const TLine* sample = getCub(line);
  return sample->getMismatch(Cell2CubBasePos(col, *sample));
}

void TAsmJobAbst::setCellMism(int col, int line, TMismStat Status) {
  TLine* sample = getCub(line);
  sample->setMismatch(Cell2CubBasePos(col, *sample), Status);
}

void TAsmJobAbst::SetMismatch(int col, TMismStat Status) {
  TLine* contig = Contig();
  const int pos = Cell2CubBasePos(col, *contig);
  if (contig->getMismatch(pos) == Status) return;
  contig->setMismatch(pos, Status);
  contig->ComputeColorB(pos);
}

void TAsmJobAbst::SetMismatchRef(int col, TMismStat Status) {
  TLine* reference = getCub(0);
  const int pos = Cell2CubBasePos(col, *reference);
  if (reference->getMismatch(pos) == Status) return;
  reference->setMismatch(pos, Status);
  reference->ComputeColorB(pos);
}

bool TAsmJobAbst::MarkRefMismatch(int col) {
  // Called for its checks alone, as MarkRefMismatchAt reads FLines[0] without any.
  getCub(0);
  CheckCol(col, CellCount());
  return MarkRefMismatchAt(col);
}

void TAsmJobAbst::MarkRefMismatches(int FromCol, int ToCol) {
  if (!RefExists() || FromCol > ToCol) return;
  const int width = CellCount();
  CheckCol(FromCol, width);
  CheckCol(ToCol, width);
  for (int col = FromCol; col <= ToCol; ++col)
    MarkRefMismatchAt(col);
}

// One differing read is enough, and case is ignored: a against A is no mismatch, a gap against A
// is. Blank reads take no part. A blank reference column returns false with its mark untouched,
// while agreement resets the mark to msNormal.
bool TAsmJobAbst::MarkRefMismatchAt(int col) {
  const TLine& reference = *FLines[0];
  if (!NotBlankAt(reference, col)) return false;
  const char16_t refBase = UpCase(reference.getBase(BasePosOf(reference, col)));
  const int inputs = InputLines();
  for (int i = 1; i < inputs; ++i) {
    const TLine& read = *FLines[i];
    if (!NotBlankAt(read, col)) continue;
    if (UpCase(read.getBase(BasePosOf(read, col))) != refBase) {
      SetMismatchRef(col, sequence::msMisUnsolved);
      return true;
    }
  }
  SetMismatchRef(col, sequence::msNormal);
  return false;
}

// ---------------------------------------------------------------- edits

void TAsmJobAbst::SetEditCount(int n) {
  Assert(n >= 0, "SetEditCount: " + std::to_string(n));
  // Shrinking can leave edit points in the reads that are higher than the count; RestoreEditAt
  // skips those.
  EditMx.resize(static_cast<size_t>(n));
}

void TAsmJobAbst::EditContigBase(int col, char16_t NewBase, TMismStat Mismatch) {
  EditBase(col, ContigLine(), Mismatch, NewBase);
}

void TAsmJobAbst::EditBase(int col, int line, TMismStat Mismatch, char16_t NewBase) {
  Assert(col >= 0, [col] { return "Matrix col: " + std::to_string(col); });
  TLine* sample = getCub(line);
  const int pos = Cell2CubBasePos(col, *sample);
  if (!ContigExists() || line != ContigLine()) {
    // Outside the contig no entry is kept in EditMx; the 0 stands for no edit number.
    sample->EditBase(pos, NewBase, 0);
    return;
  }
  // The old base is read before sample->EditBase below overwrites it. The edit number is the size
  // after the push, so edits count from 1 and edit 1 lies at EditMx[0].
  EditMx.push_back(REdit{NewBase, sample->getBase(pos), Mismatch});
  const int edit = EditCount();
  // Each read with a base here gets the number, which replaces that of an earlier edit.
  // RestoreEditAt finds the edit again through these reads and not through the contig.
  for (int i = startLine(); i < line; ++i) {
    TLine& read = *FLines[i];
    if (HasBaseAt(read, col)) read.setEditPoint(BasePosOf(read, col), edit);
  }
  sample->EditBase(pos, NewBase, edit, Mismatch);
}

// Needs a contig as soon as EditMx holds an entry, because RestoreEditAt asks for ContigLine().
void TAsmJobAbst::RestoreEdits(int FromColumn) {
  const int width = CellCount();
  CheckCol(FromColumn, width);
  if (EditMx.empty()) return;
  for (int col = FromColumn; col < width; ++col)
    RestoreEditAt(col);
}

// An edit is restored only where the reads that cover the column all carry the same number. Reads
// with 3 and 3 restore EditMx[2]; 3 and 0, or 3 and 4, restore nothing, and neither does a first
// number of 0.
void TAsmJobAbst::RestoreEditAt(int col) {
  const int contigLine = ContigLine();
  int edit = 0;
  int line = startLine();
  for (; line < contigLine; ++line)
    if (HasBaseAt(*FLines[line], col)) {
      edit = FLines[line]->getEditPoint(BasePosOf(*FLines[line], col));
      break;
    }
  if (edit <= 0) return;
  for (++line; line < contigLine; ++line) {
    const TLine& read = *FLines[line];
    if (HasBaseAt(read, col) && read.getEditPoint(BasePosOf(read, col)) != edit) return;
  }
  // An edit number past the matrix (a damaged project) is left alone like a cancelled one.
  if (edit > EditCount()) return;
  const REdit& entry = EditMx[edit - 1];
  if (entry.EdtBase == 0) return;
  TLine& contig = *FLines[contigLine];
  const int pos = BasePosOf(contig, col);
  // Plain setters and not EditBase, which would add a new entry to EditMx for each restored edit.
  contig.setBase(pos, entry.EdtBase);
  contig.setEdtOrig(pos, entry.OrigBase);
  contig.setMismatch(pos, entry.Mismatch);
}

// ---------------------------------------------------------------- consensus input

void TAsmJobAbst::ConsensColumn(int col, RCell5& Result) {
  std::vector<int> lines;
  const int inputs = InputLines();
  for (int i = 0; i < inputs; ++i)
    lines.push_back(i);
  ConsensColumn(col, lines, Result);
}

void TAsmJobAbst::ConsensColumn(int col, std::span<const int> Lines, RCell5& Result) {
  // Only the column is checked. The numbers in Lines must be valid, and the contig must not be
  // among them, or it would be counted as a read.
  Assert(col >= 0 && col < CellCount(), [col] { return "  Column: " + std::to_string(col); });
  ConsensCheckedColumn(col, Lines, Result);
}

void TAsmJobAbst::ConsensCheckedColumn(int col, std::span<const int> Lines, RCell5& Result,
                                       TConsensor& With) const {
  if (RefExists() && !NotBlankAt(*FLines[0], col)) {
    Result = RCell5{};
    Result.Clear();
    Result.Base = u'.';
    return;
  }
  With.Clear();
  const int first = startLine();
  bool anyQV = false;
  for (int i : Lines) {
    const TLine& read = *FLines[size_t(i)];
    if (i < first || !NotBlankAt(read, col)) continue;
    AddConsensInput(read, col, With);
    anyQV = anyQV || read.QVExist();
  }
  // Has to come after With.Clear(), which resets it, and after the loop that finds the inputs. One
  // input from a read with qualities is enough to make it false.
  With.InputsWithoutQV = !anyQV;
  With.Column = col;
  With.Consens(Result);
}

void TAsmJobAbst::AddConsensInput(const TLine& Read, int col, TConsensor& With) const {
  // A copy is changed; the read keeps its QV. In assembly mode with a threshold of 22, a trusted
  // letter gets 22 and a trusted gap 90, while untrusted ones both get 21. A trusted gap thus wins
  // over an A of QV 40 from a read with qualities. The values fit only if With uses the same
  // GapThreshold as the job.
  RCell5 cell = Read.Cell(BasePosOf(Read, col));
  if (!Read.QVExist()) {
    // Reads without qualities: trusted letters count as just good enough and trusted gaps as
    // strong; untrusted ones stay just below the threshold.
    if (With.MutationType == mtNone) {
      if (TrusFastaFiles)
        cell.QV = IsBaseLetter(cell.Base) ? ClampQV(GapThreshold) : 90;
      else
        cell.QV = ClampQV(GapThreshold - 1);
    } else if (cell.Base != u'-') {
      // The mutation modes make these letters strong, whatever TrusFastaFiles says; gaps keep the
      // QV they came with.
      cell.QV = 90;
    }
  }
  With.AddBase(cell);
}

} // namespace assembly
