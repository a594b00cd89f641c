/*
 * Fills a sample from SCF, ABI, FASTA-like or GenBank data and writes it back out as SCF or as
 * plain sequence. Each Assign method clears the sample, sizes and fills its cells and points, then
 * ends in FinishImport, which settles peaks, quality values and end trimming. Exports never change
 * the sample itself: SCF output goes through a trimmed copy or a copy with synthetic traces where
 * needed, and text output through a separate FASTA object. Before writing, the target is compared
 * with the sample's source file, which must not be overwritten. Bases and points count from 1,
 * while several of the arrays read and written here count from 0.
 */
#include "sequence/CubeImporter.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmMath.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/ParseGenBankR.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFasta.h"
#include "sequence/ScfRead.h"
#include "sequence/ScfWrite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

using platform::Assert;

namespace sequence {

namespace {

constexpr std::string_view kCrLf = "\r\n";

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The peak height of the synthetic traces an SCF export gives a sample that has none.
constexpr int kSyntheticPeakHeight = 1000;

uint16_t ClampHeight(long v) { return static_cast<uint16_t>(std::clamp<long>(v, 0, 65535)); }

// Anything but A, C and G lands on the T member, so callers check the letter with IsAcgtUpper
// first.
uint8_t& ProbOf(RBaseProb& prob, char16_t Letter) {
  switch (Letter) {
  case u'A':
    return prob.A;
  case u'C':
    return prob.C;
  case u'G':
    return prob.G;
  default:
    return prob.T;
  }
}

bool IsAcgtUpper(char16_t c) { return c == u'A' || c == u'C' || c == u'G' || c == u'T'; }

// A file name with its extension replaced (or added).
std::string ChangeExt(const std::string& Name, const std::string& Ext) {
  // A dot before the last slash belongs to a folder: "runs.v2/sample" with ".scf" becomes
  // "runs.v2/sample.scf", not "runs.scf".
  const size_t slash = Name.find_last_of('/');
  const size_t dot = Name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Name + Ext;
  return Name.substr(0, dot) + Ext;
}

// Every line break (CR LF, CR or LF) as CR LF.
std::string NormalizeCrLf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += kCrLf;
      // Skips the LF of a CR LF pair, which would otherwise give two breaks. LF followed by CR
      // still counts as two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else
      out += text[i];
  }
  return out;
}

// Changes only the bytes of A to Z, so multi-byte UTF-8 characters in a file name pass through
// intact.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

} // namespace

TCubeImport::TCubeImport(foundation::TRamLog* aLog) : TCubeAbstractSnp(aLog) {}

void TCubeImport::Clear() {
  TCubeAbstractSnp::Clear();
  FVersion.clear();
  CommentOrig.clear();
  OrigLength = 0;
}

// ---------------------------------------------------------------- import

bool TCubeImport::Import(const std::string& FileName) {
  // The chromatogram readers take a missing file for a programming error; an import never raises.
  if (const std::string problem = foundation::InputFileProblem(FileName); !problem.empty()) {
    RamLog->AddError(problem + std::string(kCrLf) + FileName);
    return false;
  }
  // The kind of file is settled by the first test that accepts it. In each branch the Assign step
  // runs only after a successful load, so a failed read leaves the sample as it was.
  if (IsScfFile(FileName)) {
    TScfRead scf(RamLog);
    return scf.LoadFromFile(FileName) && AssignScf(scf);
  }
  if (IsAbiFile(FileName)) {
    TAbiObj abi(RamLog);
    return abi.LoadFromFile(FileName) && AssignAbi(abi, true);
  }
  if (IsPlainSequenceFile(FileName)) {
    TFastaObj fasta(RamLog);
    return fasta.LoadFromFile(FileName, false) && AssignSecv(fasta);
  }
  RamLog->AddError("Unsupported file: " + FileName);
  return false;
}

// Common last step of the imports, run once the cells and points are filled. Fewer than 10 bases
// give a warning and false, but the bases stay in the sample, without OrigLength being set or the
// ends trimmed.
bool TCubeImport::FinishImport() {
  if (FNoOfBases < 10) {
    RamLog->AddWarn("This sample has less than 10 bases!");
    return false;
  }
  if (!HasTraces())
    SetQVExist(false);
  else
    for (int i = 1; i <= FNoOfBases; ++i)
      if (CellAt(i).QV >= 2) {
        // One base with a QV of 2 or more is enough for the sample to count as having quality
        // values. Values of 0 and 1 alone do not, and CalculateQVs then runs below if there are
        // traces.
        SetQVExist(true);
        break;
      }
  OrigLength = FNoOfBases;
  DirtyBases = true;
  if (HasTraces()) {
    // All four heights of the first and the last point are replaced by 1 before the peaks are
    // reassigned, so what the file held at these two points is lost.
    for (int s : {1, FSamples}) {
      RSample& p = PointAt(s);
      p.HeightA = p.HeightC = p.HeightG = p.HeightT = 1;
    }
    ReasignPeaks();
    if (RecallNPeaks()) RecallNBases();
    // Quality values come last, after peaks and letters have settled. Values from the file survive
    // unless RecomputeQVs asks for new ones.
    if (!QVExist() || RecomputeQVs()) CalculateQVs();
  }
  Bases();
  TrimEnds();
  return true;
}

// EditedField picks Side1, otherwise Side2 supplies the bases, peaks and quality values. A list
// shorter than the base count makes at() throw; that ends in the log and a false result, with the
// sample possibly half filled.
bool TCubeImport::AssignAbi(const TAbiObj& ABI, bool EditedField) {
  try {
    Clear();
    SetFileName(ABI.FileName());
    SetComment("> " + ScreenName());
    CommentOrig = ABI.H.AbiTags;
    SetNoOfSamples(static_cast<int>(ABI.NoOfSamples));
    const TSide& side = EditedField ? ABI.Side1 : ABI.Side2;
    const int n = static_cast<int>(side.NrOfBases);
    SetNoOfBases(n);
    ResetAllCells();
    const bool hasQVs = !side.QvMX.empty();
    for (int i = 1; i <= n; ++i) {
      const char16_t letter = static_cast<unsigned char>(side.BaseArray.at(size_t(i - 1)));
      // A peak past the last point (or a missing one) is taken as the last point.
      int point = side.Ptr2Smpl.at(size_t(i));
      // Brings the point into 1..FSamples: with 5000 points, 5200 becomes 5000 and 0 becomes 1.
      // The inner max keeps the upper bound from dropping below the lower one when there are no
      // points, which std::clamp does not allow.
      point = std::clamp(point, 1, std::max(FSamples, 1));
      RCell5& cell = CellAt(i);
      cell.Base = letter;
      if (FSamples > 0) LinkBaseToSample(i, point);
      if (hasQVs) {
        // The value is cut twice: a 300 in the file is kept as 255 in the probabilities and as 100
        // in the cell's QV. An N gets it for all four letters, a plain base only for its own, and
        // other codes leave the probabilities as they were reset.
        const uint8_t qv = static_cast<uint8_t>(std::min<int>(side.QvMX.at(size_t(i - 1)), 255));
        cell.QV = std::min<uint8_t>(qv, 100);
        const char16_t up = UpCase(letter);
        if (up == u'N')
          cell.CellProb = RBaseProb{qv, qv, qv, qv};
        else if (IsAcgtUpper(up))
          ProbOf(cell.CellProb, up) = qv;
      }
    }
    for (const TAbiTrace* trace : {&ABI.Trace1, &ABI.Trace2, &ABI.Trace3, &ABI.Trace4}) {
      // The trace's own name decides which height it fills, so the order of the four traces does
      // not matter. A trace with another name is skipped.
      const char name = trace->Name;
      if (name != 'A' && name != 'C' && name != 'G' && name != 'T') continue;
      for (int s = 1; s <= FSamples; ++s) {
        // A trace shorter than the sample count is filled up with zeros instead of failing the
        // import.
        const uint16_t h = size_t(s - 1) < trace->Points.size() ? trace->Points[size_t(s - 1)] : 0;
        RSample& p = PointAt(s);
        (name == 'A'   ? p.HeightA
         : name == 'C' ? p.HeightC
         : name == 'G' ? p.HeightG
                       : p.HeightT) = h;
      }
    }
    return FinishImport();
  } catch (const std::exception& e) {
    RamLog->AddError(std::string(e.what()) + std::string(kCrLf) +
                     "Invalid ABI file. Please report this error to us.");
    return false;
  }
}

bool TCubeImport::AssignScf(const TScfObj& SCF) {
  try {
    Clear();
    SetNoOfSamples(static_cast<int>(SCF.NrOfSamples()));
    const int n = static_cast<int>(SCF.NoOfBases());
    SetNoOfBases(n);
    FVersion = SCF.Version();
    SetFileName(SCF.FileName());
    SetComment("> " + ScreenName());
    CommentOrig = SCF.Comments;
    ResetAllCells();
    for (int i = 1; i <= n; ++i) {
      const TBase_v30& b = SCF.BaseArray.at(size_t(i));
      RCell5& cell = CellAt(i);
      cell.Base = static_cast<unsigned char>(b.Base);
      // The file's value is unsigned and 32 bits wide; capping it first keeps a huge one from
      // turning negative in the cast. Here every point out of range becomes 1, whereas AssignAbi
      // takes one that is too large as the last point.
      int point = static_cast<int>(std::min<uint32_t>(b.Ptr2Smpl, INT32_MAX));
      if (point > FSamples || point < 1) point = 1;
      if (FSamples > 0) LinkBaseToSample(i, point);
      cell.CellProb = RBaseProb{b.prob_A, b.prob_C, b.prob_G, b.prob_T};
    }
    // Needs the probabilities of all cells, so it follows the loop, and it comes before
    // FinishImport, which looks at the QVs to decide whether the sample has any.
    QVsFromProbabilities();
    for (int s = 1; s <= FSamples; ++s) {
      const size_t k = size_t(s - 1);
      RSample& p = PointAt(s);
      p.HeightA = SCF.TraceA.at(k);
      p.HeightC = SCF.TraceC.at(k);
      p.HeightG = SCF.TraceG.at(k);
      p.HeightT = SCF.TraceT.at(k);
    }
    // Files of version 3.10 and later are taken as they are: their probability bytes already
    // are quality values.
    return FinishImport();
  } catch (const std::exception&) {
    RamLog->AddError("SCF file cannot be imported. Please report this error to us.");
    return false;
  }
}

std::string TCubeImport::TooLongText(size_t Bases) {
  return "This sequence is too long: " + std::to_string(Bases) + " bases. Sequences of more than " +
         std::to_string(MaxPlainBases) + " bases cannot be assembled.";
}

// Shared by the FASTA and GenBank imports. The sample is cleared before the length checks, so a
// refused sequence leaves it empty. Lengths of 2 to 9 pass here and are then turned down by
// FinishImport.
bool TCubeImport::AssignPlain(const TBasicSample& Source, const std::string& SourceBases) {
  Clear();
  // Characters are counted, not bytes, so multi-byte UTF-8 text is not taken for longer than it
  // is.
  const size_t length = platform::CharCount(SourceBases);
  if (length <= 1) {
    RamLog->AddError("Invalid file: the sample is empty.");
    return false;
  }
  if (length > size_t(MaxPlainBases)) {
    RamLog->AddError(TooLongText(length));
    return false;
  }
  const std::u16string letters = TextToChars(SourceBases);
  SetFileName(Source.FileName());
  SetComment(Source.Comment());
  IsPart = Source.IsPart;
  // The cells must exist and be reset before SetBases writes letters into them.
  SetNoOfBases(static_cast<int>(letters.size()));
  ResetAllCells();
  SetNoOfSamples(0);
  SetQVExist(false);
  SetBases(SourceBases);
  return FinishImport();
}

bool TCubeImport::AssignSecv(const TFastaObj& SECV) {
  try {
    return AssignPlain(SECV, const_cast<TFastaObj&>(SECV).Bases());
  } catch (const std::exception& e) {
    RamLog->AddError("Error while trying to read the sample. " + std::string(e.what()));
    return false;
  }
}

bool TCubeImport::AssignGBK(const TGbkObj& Gbk) {
  try {
    return AssignPlain(Gbk, Gbk.Records.ORIGIN);
  } catch (const std::exception&) {
    RamLog->AddError("Invalid GBK file. Please report this error to us.");
    return false;
  }
}

void TCubeImport::BuildFromScratch(const std::string& sBases, const std::string& sFullName,
                                   const std::string& sComments) {
  // Works only on a sample without bases, as nothing is cleared here. The result of FinishImport
  // is dropped: a sequence of fewer than 10 bases is kept with just the warning. MaxPlainBases is
  // not checked, and exceptions reach the caller.
  Assert(FNoOfBases == 0, "BuildFromScratch: the sample already has bases");
  SetComment(sComments);
  SetFileName(sFullName);
  SetQVExist(false);
  SetNoOfSamples(0);
  SetNoOfBases(static_cast<int>(TextToChars(sBases).size()));
  ResetAllCells();
  SetBases(sBases);
  FinishImport();
}

// ---------------------------------------------------------------- export

std::unique_ptr<TCubeImport> TCubeImport::TrimmedCopy() {
  int fromBase = 0, toBase = 0;
  CleanFromTo(fromBase, toBase);
  // If fewer than 10 clean bases are left, a stretch from the middle is taken instead: 100 bases
  // give 50..60, which is 11 bases, and 12 bases give 6..12.
  if (toBase - fromBase + 1 < 10) {
    fromBase = FNoOfBases / 2;
    toBase = std::min(fromBase + 10, FNoOfBases);
  }
  // The points around the peaks of the bases kept: those of the first and the last base, or
  // wider where (in a damaged file) a peak in between lies outside them.
  int lowPeak = getPtr2Smpl(fromBase), highPeak = getPtr2Smpl(toBase);
  for (int i = fromBase; i <= toBase; ++i)
    if (const int peak = getPtr2Smpl(i); peak > 0) {
      // A first base without a peak leaves lowPeak at 0, and the copy then starts at point 1.
      if (lowPeak > 0) lowPeak = std::min(lowPeak, peak);
      highPeak = std::max(highPeak, peak);
    }
  // Eight points of margin are kept on each side, within the trace: peaks from 100 to 220 give
  // points 92..228.
  const int firstPoint = std::max(1, lowPeak - 8);
  const int lastPoint = std::min(FSamples, highPeak + 8);

  auto copy = std::make_unique<TCubeImport>(RamLog);
  copy->SetComment(Comment());
  copy->CommentOrig = CommentOrig;
  copy->FReversed = FReversed;
  copy->SetQVExist(QVExist());
  copy->EngTrim1 = EngTrim1;
  copy->EngTrim2 = EngTrim2;
  copy->SetNoOfBases(toBase - fromBase + 1);
  copy->SetNoOfSamples(std::max(0, lastPoint - firstPoint + 1));
  for (int i = fromBase; i <= toBase; ++i) {
    RCell5 cell = CellAt(i);
    // Shifts peaks to the copy's numbering: with firstPoint 92, a peak at 100 moves to 9. A base
    // without a peak stays at 0.
    cell.Ptr2Smpl = std::max(0, cell.Ptr2Smpl - (firstPoint - 1));
    copy->CellAt(i - fromBase + 1) = cell;
  }
  for (int s = firstPoint; s <= lastPoint; ++s) {
    RSample point = PointAt(s);
    // The links back from points to bases are renumbered in the same way; a point whose base was
    // cut off is unlinked with 0, so it cannot refer to a wrong base in the copy.
    point.Ptr2Base =
        point.Ptr2Base >= fromBase && point.Ptr2Base <= toBase ? point.Ptr2Base - fromBase + 1 : 0;
    copy->PointAt(s - firstPoint + 1) = point;
  }
  copy->DirtyBases = true;
  if (copy->FNoOfBases >= 2) copy->SetGoodQVStart(1);
  copy->TrimEnds();
  return copy;
}

// Gives a copy without gaps whose traces are made up by FakeChroma. The old peak positions are
// zeroed because every base is linked anew there. FakeChroma also sets new quality values, so
// those of this sample do not reach the copy.
std::unique_ptr<TCubeImport> TCubeImport::SyntheticTraceCopy() const {
  auto copy = std::make_unique<TCubeImport>(RamLog);
  copy->SetComment(Comment());
  copy->CommentOrig = CommentOrig;
  std::vector<RCell5> cells;
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellAt(i).Base != u'-') cells.push_back(CellAt(i));
  copy->SetNoOfBases(static_cast<int>(cells.size()));
  for (size_t k = 0; k < cells.size(); ++k) {
    cells[k].Ptr2Smpl = 0;
    copy->CellAt(static_cast<int>(k) + 1) = cells[k];
  }
  copy->DirtyBases = true;
  copy->FakeChroma(kSyntheticPeakHeight, false);
  return copy;
}

// Asks the file system whether both names lead to the same file, so a link or another spelling of
// the path is recognised too. A target that does not exist yet, or a comparison that fails, counts
// as not the source.
bool TCubeImport::IsOwnSource(const std::string& Target) const {
  std::error_code ec;
  const std::string source = FileName();
  return !source.empty() && std::filesystem::exists(Target, ec) &&
         std::filesystem::equivalent(Target, source, ec);
}

std::string TCubeImport::SourceOverwriteText(const std::string& Target) {
  return "The sample is not written over the file it came from: " + Target;
}

void TCubeImport::RefuseOwnSource(const std::string& Target) const {
  if (IsOwnSource(Target)) throw foundation::EFileError(SourceOverwriteText(Target));
}

void TCubeImport::ExportToSCF(const std::string& aFileName, bool Clean) {
  RefuseOwnSource(aFileName);
  std::unique_ptr<TCubeImport> substitute;
  TCubeImport* source = this;
  // Trimming depends on quality values; without them Clean has no effect and all bases are
  // exported.
  if (Clean && QVExist()) {
    substitute = TrimmedCopy();
    source = substitute.get();
  }
  if (!source->HasTraces()) {
    // The new copy is complete before the assignment frees the trimmed one it may have been made
    // from. Until the next line source can still point to the freed copy, so nothing may be put
    // between the two.
    substitute = source->SyntheticTraceCopy();
    source = substitute.get();
  }
  TScfWriter writer(RamLog);
  writer.SetNrOfSamples(static_cast<uint32_t>(source->FSamples));
  std::memcpy(writer.H.Version, "3.00", 4);
  writer.Comments = source->CommentOrig;
  // Two bytes per height, matching the 16-bit heights of the points.
  writer.H.SampleSize = 2;
  writer.H.ClipLeft = 0;
  writer.H.ClipRight = 0;
  writer.H.Code_set = 0;

  std::vector<TBase_v30> bases;
  for (int i = 1; i <= source->FNoOfBases; ++i) {
    const RCell5& cell = source->CellAt(i);
    // Gaps are left out, so the number of bases is known only after this loop; they are collected
    // first and the writer is sized afterwards.
    if (cell.Base == u'-') continue;
    Assert(cell.Ptr2Smpl <= source->FSamples, " Ptr2Smpl= " + std::to_string(cell.Ptr2Smpl));
    TBase_v30 b{};
    b.Ptr2Smpl = static_cast<uint32_t>(std::max(cell.Ptr2Smpl, 0));
    b.Base = static_cast<char>(cell.Base);
    RBaseProb prob{};
    if (source->ParentType() == bfSCF) prob = cell.CellProb;
    // For a plain upper-case base only its own probability is replaced by the QV, and the other
    // three keep what an SCF source gave or 0. Any other letter, lower case included, gets the QV
    // in all four.
    if (IsAcgtUpper(cell.Base))
      ProbOf(prob, cell.Base) = cell.QV;
    else
      prob = RBaseProb{cell.QV, cell.QV, cell.QV, cell.QV};
    b.prob_A = prob.A;
    b.prob_C = prob.C;
    b.prob_G = prob.G;
    b.prob_T = prob.T;
    bases.push_back(b);
  }
  writer.SetNoOfBases(static_cast<uint32_t>(bases.size()));
  // The writer's bases start at index 1, hence the offset, while its traces below start at 0.
  std::copy(bases.begin(), bases.end(), writer.BaseArray.begin() + 1);
  for (int s = 1; s <= source->FSamples; ++s) {
    const RSample& p = source->PointAt(s);
    const size_t k = size_t(s - 1);
    writer.TraceA[k] = p.HeightA;
    writer.TraceC[k] = p.HeightC;
    writer.TraceG[k] = p.HeightG;
    writer.TraceT[k] = p.HeightT;
  }
  writer.SaveToFile(aFileName);
}

std::string TCubeImport::OwnNameWithExt(const std::string& Ext) const {
  return ChangeExt(FileName(), Ext);
}

std::string TCubeImport::ExportToSCF(bool Clean) {
  const std::string name = OwnNameWithExt(".scf");
  ExportToSCF(name, Clean);
  return name;
}

std::unique_ptr<TFastaObj> TCubeImport::AsFasta(const std::string& aFileName, bool Clean) {
  auto fasta = std::make_unique<TFastaObj>(RamLog);
  fasta->SetBases(Clean ? GoodBasesNoVector() : Bases());
  fasta->SetComment(Comment());
  fasta->SetFileName(aFileName);
  return fasta;
}

std::unique_ptr<TFastaObj> TCubeImport::AsFasta(bool Clean) {
  return AsFasta(OwnNameWithExt(".FASTA"), Clean);
}

void TCubeImport::ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft) {
  RefuseOwnSource(NewName);
  std::unique_ptr<TFastaObj> fasta = AsFasta(NewName, Clean);
  // BasesLeft is the length of the text to be written, so with Clean it tells how many bases
  // trimming and vector removal have left.
  BasesLeft = fasta->NoOfBases();
  fasta->Save_AutoDetect();
}

void TCubeImport::ExportAsFASTA(const std::string& FileName, bool Clean, int& BasesLeft) {
  const size_t dot = FileName.find_last_of('.');
  // The extension is compared in lower case, so ".FASTA" passes as well. The test for a missing
  // dot must come first, since substr would throw on npos.
  Assert(dot != std::string::npos && LowerAscii(FileName.substr(dot)) == ".fasta",
         "File ext MUST be Fasta");
  RefuseOwnSource(FileName);
  std::unique_ptr<TFastaObj> fasta = AsFasta(FileName, Clean);
  BasesLeft = fasta->NoOfBases();
  fasta->SaveAsFasta(FileName, true);
}

void TCubeImport::ExportAsFASTA(bool Clean, int& BasesLeft) {
  ExportAsFASTA(OwnNameWithExt(".FASTA"), Clean, BasesLeft);
}

// The source check comes first so that this refusal is logged; the export methods would throw.
// Errors while writing still reach the caller. BasesLeft is set for plain sequences only, and an
// unsupported extension returns false without a message.
bool TCubeImport::ExportAs(const std::string& aFileName, bool Clean, int& BasesLeft) {
  if (IsOwnSource(aFileName)) {
    RamLog->AddError(SourceOverwriteText(aFileName));
    return false;
  }
  if (IsScfFile(aFileName)) {
    ExportToSCF(aFileName, Clean);
    return true;
  }
  if (IsPlainSequenceFile(aFileName)) {
    ExportAsSecv(aFileName, Clean, BasesLeft);
    return true;
  }
  return false;
}

bool TCubeImport::ExportBack(bool Clean, int& BasesLeft) {
  std::string target;
  switch (ParentType()) {
  case bfTXT:
  case bfSEQ:
    // Here the target is the source's own name, so the check below lets it pass only when that
    // file no longer exists.
    target = FileName();
    break;
  case bfFAS:
    target = OwnNameWithExt(".FASTA");
    break;
  case bfSCF:
    target = OwnNameWithExt(".scf");
    break;
  default:
    return false;
  }
  // The name of the source itself (or the same file by another name) is refused, not replaced.
  if (IsOwnSource(target)) {
    RamLog->AddError(SourceOverwriteText(target));
    return false;
  }
  if (ParentType() == bfSCF)
    ExportToSCF(target, Clean);
  else if (ParentType() == bfFAS)
    ExportAsFASTA(target, Clean, BasesLeft);
  else
    ExportAsSecv(target, Clean, BasesLeft);
  return true;
}

// ---------------------------------------------------------------- texts

std::string TCubeImport::ShowBases() const {
  return "Number of bases: " + std::to_string(FNoOfBases);
}

std::string TCubeImport::ShowGoodBases() const {
  return "Number of good bases: " + std::to_string(NoOfGoodBases());
}

std::string TCubeImport::ShowQVExist() const {
  return QVExist() ? "Quality value info: present" : "Quality value info: missing!";
}

std::string TCubeImport::ShowBasesAfterTrim() const {
  if (!QVExist()) return "";
  const int good = NoOfGoodBases();
  // The percentage is a whole number; nearbyint in its default mode takes halves to the even side,
  // so 62.5 shows as 62.
  return "Bases left after end trimming: " + std::to_string(good) + " (" +
         std::to_string(
             static_cast<int>(std::nearbyint(foundation::PercentOfTotal(good, FNoOfBases)))) +
         "%)";
}

// Counts within the good range only and relates the count to that range, not to the whole read. A
// QV equal to the threshold is trusted.
double TCubeImport::TrustedBasesPercent() const {
  const int first = GoodQVStart();
  const int last = LastGoodBase();
  int trusted = 0;
  for (int i = first; i <= last; ++i)
    if (CellAt(i).QV >= EngTrim1.GoodQVTresh) ++trusted;
  return static_cast<double>(foundation::PercentOfTotal(trusted, last - first + 1));
}

// Each limit belongs to the next label: 24 is poor, 25 is good. The leading space is there because
// the label is appended directly to the number.
std::string TCubeImport::QualityLabel(int AverageQV) {
  if (AverageQV < 15) return " (very poor)";
  if (AverageQV < 25) return " (poor)";
  if (AverageQV < 40) return " (good)";
  if (AverageQV < 60) return " (very good)";
  if (AverageQV < 90) return " (excellent)";
  return " (incredibly good)";
}

std::string TCubeImport::ShowEstimatedQuality() const {
  if (!QVExist()) return "Sample quality cannot be estimated (base quality info is missing).";
  const int average = AverageQV();
  return "Average quality (after trimming): " + std::to_string(average) + QualityLabel(average);
}

std::string TCubeImport::Properties() {
  const std::string crlf(kCrLf);
  std::string text;
  if (HasTraces()) {
    const double gc = GCPercent(Bases());
    text += crlf + "GC: " + foundation::FormatRealDigits(2, true, gc) + "%";
    // AT is simply the rest up to 100, so whatever GCPercent does not count as GC shows up here.
    text += crlf + "AT: " + foundation::FormatRealDigits(2, true, 100.0L - gc) + "%";
    text += crlf + ShowBases();
    text += crlf + crlf + "QUALITY INFO:";
    if (QvComputedInternally())
      text += crlf + "  Base quality values (QV): computed by " + foundation::AppName;
    else
      text += crlf + "  Base quality values (QV): present.";
    text += crlf + "  " + ShowBasesAfterTrim();
    if (QVExist()) {
      text += crlf + "  Average quality (before trimming): " + std::to_string(AverageQVAll());
      text += crlf + "  " + ShowEstimatedQuality();
      text += crlf + "  Trusted bases (bases with QV over " + std::to_string(EngTrim1.GoodQVTresh) +
              "): " + foundation::FormatRealDigits(1, true, TrustedBasesPercent()) + "%";
    }
    text += crlf + "  Average peak height: " + std::to_string(AveragePeakHeight());
  } else {
    text += crlf + "No of bases: " + std::to_string(FNoOfBases);
  }

  const std::string& comment = Comment();
  const std::string commentPart =
      comment.empty() || comment == ">" || comment == "> " ? "" : "Comment:" + crlf + comment;
  const std::string tagsPart = CommentOrig.empty() ? "" : "Abi Tags: " + CommentOrig;
  if (!commentPart.empty() || !tagsPart.empty()) {
    text += crlf;
    // The shorter of the two texts goes first, so a long tag list does not push a brief comment
    // out of sight. If one is empty, only its blank lines precede the other.
    if (commentPart.size() < tagsPart.size())
      text += commentPart + crlf + crlf + tagsPart;
    else
      text += tagsPart + crlf + crlf + commentPart;
  }
  // Comments and tags can bring their own line breaks from the file; the CR LF pairs added above
  // pass through unchanged.
  return NormalizeCrLf(text);
}

std::string TCubeImport::PropertiesWithName() {
  return "FILE: " + std::string(kCrLf) + "  " + ShortName() + std::string(kCrLf) + "  " +
         Properties();
}

// ---------------------------------------------------------------- synthetic traces

void TCubeImport::FakeChroma(int PeakHeight, bool Randomiz) {
  // Five heights along a sine: a PeakHeight of 1000 gives 199, 389, 565, 717 and 841, so the
  // summit stays below the height asked for.
  int heights[5];
  for (int k = 0; k < 5; ++k)
    heights[k] = static_cast<int>(std::nearbyint(PeakHeight * std::sin(0.2 * (k + 1))));

  for (int i = 1; i <= FNoOfBases; ++i)
    CellAt(i).Trimmed = false;
  DirtyGoodBases = true;
  // With every base untrimmed the good range is the whole read (a single base has no inside).
  const int goodStart = 1;
  const int goodEnd = FNoOfBases;

  // Each peak reaches five points past its summit, so the trace runs to 12 x N + 5 and one
  // point more keeps the last summit off the end; base i peaks at point 12 x i.
  SetNoOfSamples(12 * FNoOfBases + 6);
  // Clears old heights and links first, because the loop below writes only ten of every twelve
  // points.
  for (int s = 1; s <= FSamples; ++s)
    PointAt(s) = RSample{};
  SetQVExist(true);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> spread(0, 199);
  static constexpr int kShape[10] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
  static constexpr int kFlat[10] = {10, 20, 30, 40, 50, 50, 40, 30, 20, 10};
  for (int i = 1; i <= FNoOfBases; ++i) {
    const bool inside = i > goodStart && i < goodEnd;
    setQV(i, inside ? 30 : 10);
    LinkBaseToSample(i, 12 * i);
    int r = 0;
    // One random shift applies to the whole peak, raising inner bases and lowering the first and
    // last by up to 199. With a small PeakHeight the sum can fall below zero, which ClampHeight
    // turns into 0 before it would wrap around in 16 bits.
    if (Randomiz) r = inside ? spread(random) : -spread(random);
    const char16_t letter = CellAt(i).Base;
    const bool flat = letter == u'N' || letter == u'-';
    for (int k = 0; k < 10; ++k) {
      // Base i covers points 12 x i - 4 to 12 x i + 5: base 1 has 8..17 and base 2 has 20..29,
      // with two empty points between them. The two summit values fall on 12 x i and the point
      // after it.
      RSample& p = PointAt(12 * i - 4 + k);
      const uint16_t h =
          flat ? static_cast<uint16_t>(kFlat[k]) : ClampHeight(heights[kShape[k]] + r);
      // N and gaps get a low dome of at most 50 in the T trace. Ambiguity codes and lower-case
      // letters match none of the tests and end up in G.
      if (flat || letter == u'T')
        p.HeightT = h;
      else if (letter == u'A')
        p.HeightA = h;
      else if (letter == u'C')
        p.HeightC = h;
      else
        p.HeightG = h;
    }
  }
}

// ---------------------------------------------------------------- diagnostics

void TCubeImport::DebugToTxt(const std::string& Path) {
  // Builds four tab-separated rows with one column per trace point, so that a point, its letter
  // and its base number line up. Points with no link, or with one outside the bases, show 0 and no
  // letter.
  std::string points = "Sample:   ", letters = "Bases :   ", links = "Base pos: ",
              cells = "CellMX  : ";
  for (int s = 1; s <= FSamples; ++s) {
    const int b = PointAt(s).Ptr2Base;
    const bool linked = b >= 1 && b <= FNoOfBases;
    points += std::to_string(s) + "\t";
    letters += (linked ? CharToText(CellAt(b).Base) : std::string()) + "\t";
    links += std::to_string(linked ? b : 0) + "\t";
    cells += (linked ? CharToText(CellAt(b).Base) : std::string(" ")) + "\t";
  }
  const std::string crlf(kCrLf);
  const std::string text = points + crlf + letters + crlf + links + crlf + cells + crlf + crlf +
                           "Details:" + crlf + "  NoOfBases " + std::to_string(FNoOfBases) + crlf +
                           "  NoOfSamples " + std::to_string(FSamples) + crlf + "  File " +
                           FileName() + crlf;
  foundation::StringToFile(Path, text, true);
}

} // namespace sequence
