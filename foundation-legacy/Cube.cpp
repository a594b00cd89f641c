/*
 * Adds editing, import and copying on top of the sequence library's sample, whose bases and trace
 * points are both counted from 1. A cell points to its trace point through Ptr2Smpl and the point
 * back to its base through Ptr2Base, so code that cuts or renumbers a sample must shift both. An
 * SNP original of 0 means that the cell is unmarked. Methods that change bases raise DirtyBases
 * and DirtyGoodBases. Import loads into a separate reader object first and hands it to the sample
 * only after success.
 */
#include "foundation-legacy/Cube.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ReadABI.h"
#include "foundation-legacy/ReadSCF.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>

using platform::Assert;

namespace legacy {

namespace {

// The reader's messages in the sample's log, each at its own level.
void AppendReaderLog(const foundation::TRamLog& Reader, foundation::TRamLog& Target) {
  // Lines of fewer than two characters are dropped; for the others both the text and the level are
  // taken from the raw line itself.
  for (const std::string& line : Reader.Lines())
    if (line.size() >= 2)
      Target.AddMsgLvl(foundation::TRamLog::TextOfRawLine(line),
                       foundation::TRamLog::LevelOfRawLine(line));
}

uint8_t AtMost100(uint8_t value) { return std::min<uint8_t>(value, 100); }

} // namespace

// ---------------------------------------------------------------- SNP originals

void TCubeObj::setSnpOrig(int Index, char16_t Value) {
  Assert(Index >= 1 && Index <= FNoOfBases,
         "TCubeAbstract.setSnpOrig - Index:" + std::to_string(Index) +
             "  NoOfBas:" + std::to_string(FNoOfBases));
  Assert(CellAt(Index).SnpOrig_ == 0,
         "TCubeAbstract.setSnpOrig - The base is already an SNP: " + std::to_string(Index));
  // The displayed base is not touched. A Value of 0 leaves the cell unmarked, so a later call is
  // still accepted.
  CellAt(Index).SnpOrig_ = Value;
}

char16_t TCubeObj::getSnpOrig(int Index) const {
  Assert(Index >= 1 && Index <= FNoOfBases,
         "TCubeAbstract.getSnpOrig - Index:" + std::to_string(Index) +
             "  NoOfBas:" + std::to_string(FNoOfBases));
  return CellAt(Index).SnpOrig_;
}

bool TCubeObj::getCellIsSNP(int Index) const { return getSnpOrig(Index) != 0; }

void TCubeObj::setCellIsSNP(int Index, bool Value) {
  getSnpOrig(Index); // the index check
  sequence::RCell5& cell = CellAt(Index);
  if (Value) {
    // Only marking refuses a gap; clearing works on any cell. Marking an already marked cell
    // replaces its stored original with the current base.
    Assert(cell.Base != u'-',
           "TCubeAbstract.setCellIsSNP - A gap cannot be an SNP: " + std::to_string(Index));
    cell.SnpOrig_ = cell.Base;
  } else {
    cell.SnpOrig_ = 0;
  }
}

void TCubeObj::RestoreSnpBases() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    sequence::RCell5& cell = CellAt(i);
    if (cell.SnpOrig_ == 0) continue;
    cell.Base = cell.SnpOrig_;
    cell.SnpOrig_ = 0;
    // Raised only once a cell has really changed, so a sample without SNP marks keeps its flags.
    DirtyBases = true;
    DirtyGoodBases = true;
  }
}

// ---------------------------------------------------------------- cells

void TCubeObj::CellSetP(int Index, const sequence::RCell5& NewValue) {
  Assert(Index >= 1, "TCubeAbstract.CellSetP: " + std::to_string(Index));
  Assert(Index <= FNoOfBases, "TCubeAbstract.CellSetP_: " + std::to_string(Index));
  sequence::RCell5& cell = CellAt(Index);
  // Copied field by field because assigning the whole struct would also overwrite the edit fields
  // that must stay with this cell.
  cell.Base = NewValue.Base;
  cell.QV = NewValue.QV;
  cell.MismStatus = NewValue.MismStatus;
  cell.Trimmed = NewValue.Trimmed;
  cell.Bookmark = NewValue.Bookmark;
  cell.Vector = NewValue.Vector;
  cell.ColorB = NewValue.ColorB;
  cell.ColorT = NewValue.ColorT;
  cell.Ptr2Smpl = NewValue.Ptr2Smpl;
  cell.SnpOrig_ = NewValue.SnpOrig_;
  cell.CellProb = NewValue.CellProb;
  cell.SnpAreaRatio = NewValue.SnpAreaRatio;
  cell.SnpOverlap = NewValue.SnpOverlap;
  DirtyBases = true;
  DirtyGoodBases = true;
}

void TCubeObj::SetProbility(int BasePos, sequence::RBaseProb ProbRec) {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases,
         "TCubeAbstract.SetProbility: " + std::to_string(BasePos));
  // Each value is capped separately, without rescaling the others: 120, 30, 0, 0 becomes 100, 30,
  // 0, 0.
  CellAt(BasePos).CellProb = {AtMost100(ProbRec.A), AtMost100(ProbRec.C), AtMost100(ProbRec.G),
                              AtMost100(ProbRec.T)};
}

char16_t TCubeObj::RecallNBase(int BasePos) {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases,
         "TCubeAbstractQV.RecallNBase: " + std::to_string(BasePos));
  char16_t letter = u'N';
  {
    // The inner block ends the trace scope before the cell is written; the letter is declared
    // outside it to survive.
    TTraceScope scope(*this);
    AverageDomeArea();
    letter = RecallBase(CellAt(BasePos).Ptr2Smpl);
  }
  if (letter == u'N' || letter == u'n') return letter;
  sequence::RBaseProb prob{};
  switch (letter) {
  case u'C':
    prob.C = 1;
    break;
  case u'G':
    prob.G = 1;
    break;
  case u'T':
    prob.T = 1;
    break;
  default:
    prob.A = 1;
  }
  // The cell's Base is left alone, so a caller that wants the new letter in the sequence must
  // store it.
  CellAt(BasePos).CellProb = prob;
  return letter;
}

// ---------------------------------------------------------------- import and copies

bool TCubeObj::ImportChromatogram(const std::string& FileName) {
  RamLog->Clear(false);
  if (!sequence::IsChromatogramFile(FileName)) {
    RamLog->AddError("Unsupported file!\r\n" + FileName);
    return false;
  }
  // SCF is tested first; whatever else passed the chromatogram check is read as ABI.
  if (sequence::IsScfFile(FileName)) {
    TScfObj scf;
    if (!scf.LoadFromFile(FileName)) {
      AppendReaderLog(scf.ReaderLog(), *RamLog);
      return false;
    }
    return AssignScf(scf);
  }
  TAbiObj abi;
  if (!abi.LoadFromFile(FileName, false)) {
    AppendReaderLog(abi.ReaderLog(), *RamLog);
    return false;
  }
  return AssignAbi(abi, true);
}

std::unique_ptr<TFastaObj> TCubeObj::MakeSecv(const std::string& FileName, bool Clean) {
  auto fasta = std::make_unique<TFastaObj>(RamLog);
  fasta->SetFileName(FileName);
  // Gaps are removed after the bases are chosen, so positions in the result can differ from those
  // in the sample.
  fasta->SetBases(sequence::RemoveGaps(Clean ? GoodBasesNoVector() : Bases()));
  fasta->SetComment(Comment());
  fasta->IsPart = IsPart;
  return fasta;
}

std::unique_ptr<TFastaObj> TCubeObj::MakeSecv(bool Clean) { return MakeSecv(FileName(), Clean); }

std::unique_ptr<TCubeObj> TCubeObj::CloneAndTrim() {
  Assert(QVExist(), "CloneAndTrim: the sample has no quality values.");
  int iFrom = 0, iTo = 0;
  CleanFromTo(iFrom, iTo);
  Assert(iFrom >= 1 && iTo >= iFrom && iTo <= FNoOfBases, "CloneAndTrim: no good bases (" +
                                                              std::to_string(iFrom) + ".." +
                                                              std::to_string(iTo) + ")");

  auto copy = std::make_unique<TCubeObj>(RamLog);
  copy->Clear();
  copy->SetFileName(ExtractFolder(FileName()) + ExtractOnlyName(FileName()) + "_Trimmed.scf");
  copy->SetComment(Comment());
  copy->SetQVExist(QVExist());
  copy->FReversed = FReversed;
  copy->EngTrim1 = EngTrim1;
  copy->EngTrim2 = EngTrim2;

  // The differing lower bounds make a sample without traces work: with FSamples 0, firstPoint is 1
  // and lastPoint 0, giving a count of 0 and no pass through the point loop.
  const int firstPoint = std::clamp(getPtr2Smpl(iFrom), 1, std::max(FSamples, 1));
  const int lastPoint = std::clamp(getPtr2Smpl(iTo), 0, FSamples);
  copy->SetNoOfBases(iTo - iFrom + 1);
  copy->SetNoOfSamples(std::max(0, lastPoint - firstPoint + 1));
  for (int i = iFrom; i <= iTo; ++i) {
    sequence::RCell5 cell = CellAt(i);
    // With iFrom 11 and firstPoint 101, base 15 at point 140 becomes base 5 at point 40. A link
    // before the first copied point becomes 0.
    cell.Ptr2Smpl = std::max(0, cell.Ptr2Smpl - (firstPoint - 1));
    copy->CellAt(i - iFrom + 1) = cell;
  }
  for (int s = firstPoint; s <= lastPoint; ++s) {
    sequence::RSample point = PointAt(s);
    // A point linked to no base (or to one outside the range) stays unlinked.
    point.Ptr2Base =
        point.Ptr2Base >= iFrom && point.Ptr2Base <= iTo ? point.Ptr2Base - iFrom + 1 : 0;
    copy->PointAt(s - firstPoint + 1) = point;
  }
  // The cells were written directly through CellAt, which bypasses the setters that raise these
  // flags.
  copy->DirtyBases = true;
  copy->DirtyGoodBases = true;

  // From here to DetectVectors the source sample is worked on, not the copy, so cloning is not a
  // read-only operation.
  DirtyBases = true;
  DirtyGoodBases = true;
  DetectVectors();

  // Trimming comes last because the copy's cells, points and trim settings must be in place first.
  copy->TrimEnds();
  return copy;
}

void TCubeObj::Assign(const TCubeObj& /*Source*/) { Assert(false, "Assign not fully implemented"); }

// ---------------------------------------------------------------- colours

void TCubeObj::ComputeColor() {
  // The setters derive the solved-error grey (80 %) and a contig's tinted background.
  SetColorSolvedBkg(ColorSolvedBkg());
  if (IsContig) SetColorBkg(ColorBkg());
  // Runs after the setters so that the bases are coloured with the freshly derived values.
  ComputeColors();
}

} // namespace legacy
