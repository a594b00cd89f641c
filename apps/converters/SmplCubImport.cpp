/*
 * Builds a sample from an ABI, SCF, plain sequence or GenBank object and saves it as SCF or text.
 * The Assign methods clear the sample, size its arrays, fill cells and points, and end in
 * FinishImport, which trims the ends. Links run both ways: a cell holds the number of its peak
 * point, and that point's BaseNo names the base. With TrimOnSave, SCF output is written from a
 * shortened copy and text output from FGoodBases.
 */
#include "apps/converters/SmplCubImport.h"

#include "apps/converters/AbiObj.h"
#include "apps/converters/ScfObj.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/SimpleSeqObj.h"
#include "platform/Assert.h"
#include "sequence/ParseGenBankR.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

using platform::Assert;

namespace converters {

namespace {

// The result keeps its dot, and is empty for a name without an extension.
std::string LowerExtension(const std::string& FileName) {
  std::string ext = std::filesystem::path(FileName).extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The probability byte that stands for a base's own letter.
uint8_t OwnProbability(const sequence::TBase_v30& b) {
  switch (b.Base) {
  case 'A':
    return b.prob_A;
  case 'C':
    return b.prob_C;
  case 'G':
    return b.prob_G;
  case 'T':
    return b.prob_T;
  // Letters such as N have no probability byte of their own, so their quality is 0.
  default:
    return 0;
  }
}

// The two casts keep the 16-bit pattern: 65535 becomes -1 here, and Sample turns it back into
// 65535.
int16_t Amplitude(uint16_t v) { return static_cast<int16_t>(v); }
uint16_t Sample(int16_t v) { return static_cast<uint16_t>(v); }

} // namespace

void TCubImport::ClearImport() {
  Version.clear();
  Kind = skNone;
  ImportedBases = 0;
  IsMultiPart = false;
  Log.Clear();
}

void TCubImport::Clear() {
  // Clear is virtual, so an Assign method called on a derived object also empties what that class
  // adds.
  TCubAbstract::Clear();
  ClearImport();
}

// ---------------------------------------------------------------- building

void TCubImport::AssignAbi(const TAbiObj& Abi, int BaseSet) {
  Clear();
  // Values other than 2 select the first set.
  const TAbiBaseSet& set = BaseSet == 2 ? Abi.Set2 : Abi.Set1;
  Kind = skABI;
  FileName = Abi.FileName;
  Log.Assign(Abi.Log);
  const uint32_t n = set.UsableCount();
  // Both arrays get their size before the loop, which holds references into them. A count of 0
  // ends in an internal error.
  SetNrBases(int(n));
  SetNrSamples(int(Abi.TraceLength));
  for (int i = 1; i <= int(n); ++i) {
    RCell& cell = FCells[size_t(i)];
    cell.Base = set.Letter(i);
    cell.QV = std::min<uint8_t>(set.Qv[size_t(i)], 100);
    cell.Ptr2Smpl = set.Ptr[size_t(i)];
    // A peak outside the trace has no point to link back from, but the cell keeps its number. If
    // two bases share a peak, BaseNo names the later one.
    if (cell.Ptr2Smpl >= 1 && cell.Ptr2Smpl <= FNrOfSamples)
      FPoints[size_t(cell.Ptr2Smpl)].BaseNo = i;
    // One base of quality 2 or more is enough; a read with only 0 and 1 counts as having no
    // quality values and is not trimmed.
    HasQV = HasQV || cell.QV >= 2;
  }
  for (const TAbiChannel& channel : Abi.Channels) {
    // A pointer to the channel's member lets one copy loop serve all four letters.
    int16_t RTracePoint::*amplitude = nullptr;
    switch (channel.Letter) {
    case 'A':
      amplitude = &RTracePoint::A;
      break;
    case 'C':
      amplitude = &RTracePoint::C;
      break;
    case 'G':
      amplitude = &RTracePoint::G;
      break;
    case 'T':
      amplitude = &RTracePoint::T;
      break;
    default:
      // Goes on to the next channel, so one with another letter is left out.
      continue;
    }
    // A channel shorter than the trace leaves the rest at 0.
    const size_t points = std::min<size_t>(channel.Points.size(), size_t(FNrOfSamples));
    for (size_t k = 1; k <= points; ++k)
      FPoints[k].*amplitude = Amplitude(channel.Points[k - 1]);
  }
  FinishImport();
}

void TCubImport::AssignScf(const TScfObj& Scf) {
  Clear();
  Kind = skSCF;
  SetNrSamples(int(Scf.NrOfSamples()));
  SetNrBases(int(Scf.NrOfBases()));
  Version = Scf.Version();
  FileName = Scf.FileName;
  SetComment(Scf.Comments);
  Log.Assign(Scf.Log);
  for (int i = 1; i <= FNrOfBases; ++i) {
    const sequence::TBase_v30& b = Scf.BaseArray[size_t(i)];
    RCell& cell = FCells[size_t(i)];
    cell.Base = b.Base;
    // Limited before the cast, since a larger value would not fit int32_t. Such a peak still fails
    // the range test below and gets no link.
    cell.Ptr2Smpl = int32_t(std::min<uint32_t>(b.Ptr2Smpl, INT32_MAX));
    if (cell.Ptr2Smpl >= 1 && cell.Ptr2Smpl <= FNrOfSamples)
      FPoints[size_t(cell.Ptr2Smpl)].BaseNo = i;
    // Files of version 3.10 and later store the same quality scale; taken as they are.
    cell.QV = std::min<uint8_t>(OwnProbability(b), 100);
    HasQV = HasQV || cell.QV >= 2;
  }
  for (int k = 1; k <= FNrOfSamples; ++k) {
    RTracePoint& p = FPoints[size_t(k)];
    // Points count from 1 and the SCF traces from 0, hence k - 1.
    p.A = Amplitude(Scf.TraceA[size_t(k - 1)]);
    p.C = Amplitude(Scf.TraceC[size_t(k - 1)]);
    p.G = Amplitude(Scf.TraceG[size_t(k - 1)]);
    p.T = Amplitude(Scf.TraceT[size_t(k - 1)]);
  }
  FinishImport();
}

void TCubImport::AssignSeq(const oldlib::TSimpleSeqObj& Seq) {
  Clear();
  // Relies on both enumerations giving the same numbers to the same kinds.
  Kind = static_cast<TSampleKind>(Seq.FileType);
  FileName = Seq.FileName;
  SetComment(Seq.Comment());
  Log.Assign(Seq.Log);
  const int n = Seq.NoOfBases();
  SetNrBases(n);
  // Plain text has no trace, so a flat one is made with ten points per base: base 3 peaks at point
  // 30, and the last base at the last point. The limit on samples thus allows at most 1,000,000
  // bases.
  SetNrSamples(10 * n);
  for (int k = 1; k <= FNrOfSamples; ++k)
    FPoints[size_t(k)] = RTracePoint{1, 1, 1, 1, 0};
  for (int j = 1; j <= n; ++j) {
    RCell& cell = FCells[size_t(j)];
    cell.Base = Seq.Bases()[size_t(j - 1)];
    cell.Ptr2Smpl = 10 * j;
    FPoints[size_t(10 * j)].BaseNo = j;
  }
  FinishImport();
}

void TCubImport::AssignGbk(sequence::TGbkObj& Gbk) {
  Clear();
  Kind = skGBK;
  FileName = Gbk.FileName();
  SetComment(Gbk.Comment());
  const std::string bases = Gbk.Bases();
  const int n = int(bases.size());
  SetNrBases(n);
  // Here a single point per base is enough, so base and point numbers are equal.
  SetNrSamples(n);
  for (int i = 1; i <= n; ++i) {
    RCell& cell = FCells[size_t(i)];
    cell.Base = bases[size_t(i - 1)];
    cell.Ptr2Smpl = i;
    FPoints[size_t(i)] = RTracePoint{1, 1, 1, 1, i};
  }
  FinishImport();
}

void TCubImport::FinishImport() {
  if (FNrOfSamples >= 1) {
    // The outermost points are set to 1 in all four channels, replacing amplitudes read from the
    // source.
    FPoints[1].A = FPoints[1].C = FPoints[1].G = FPoints[1].T = 1;
    RTracePoint& last = FPoints[size_t(FNrOfSamples)];
    last.A = last.C = last.G = last.T = 1;
  }
  RebuildBases();
  ImportedBases = FNrOfBases;
  // Trimming comes last because it needs the letters, the quality values and HasQV in place.
  TrimEnds();
}

// ---------------------------------------------------------------- saving

bool TCubImport::SaveByExtension(const std::string& aFileName) {
  const std::string ext = LowerExtension(aFileName);
  if (ext == ".scf") return SaveAsScf(aFileName);
  if (oldlib::SeqFileTypeOf(aFileName) != oldlib::sfNone) return SaveAsText(aFileName);
  return false;
}

bool TCubImport::SaveAsScf(const std::string& aFileName) {
  // TrimmedCopy gives null for a read without quality values, and the whole sample is then saved.
  // The pointer must outlive the reference taken from it.
  std::unique_ptr<TCubImport> trimmed;
  if (TrimOnSave) trimmed = TrimmedCopy();
  const TCubImport& sample = trimmed ? *trimmed : *this;

  TScfObj scf;
  scf.SetNrOfSamples(uint32_t(sample.NrOfSamples()));
  scf.SetNrOfBases(uint32_t(sample.NrOfBases()));
  scf.SetVersion("3.00");
  // Two bytes per point, so the 16-bit amplitudes are not cut to their low byte.
  scf.H.SampleSize = 2;
  scf.Comments = sample.Comment();
  for (int i = 1; i <= sample.NrOfBases(); ++i) {
    const RCell& cell = sample.FCells[size_t(i)];
    // A peak past the trace stops the save before anything is written.
    Assert(cell.Ptr2Smpl <= sample.NrOfSamples(), " Ptr2Smpl= " + std::to_string(cell.Ptr2Smpl));
    sequence::TBase_v30& b = scf.BaseArray[size_t(i)];
    b.Ptr2Smpl = uint32_t(std::max(cell.Ptr2Smpl, 0));
    b.Base = cell.Base;
    // Quality goes into the byte of the base's own letter, where OwnProbability finds it on
    // loading.
    switch (cell.Base) {
    case 'A':
      b.prob_A = cell.QV;
      break;
    case 'C':
      b.prob_C = cell.QV;
      break;
    case 'G':
      b.prob_G = cell.QV;
      break;
    case 'T':
      b.prob_T = cell.QV;
      break;
    default:
      break;
    }
  }
  for (int k = 1; k <= sample.NrOfSamples(); ++k) {
    const RTracePoint& p = sample.FPoints[size_t(k)];
    scf.TraceA[size_t(k - 1)] = Sample(p.A);
    scf.TraceC[size_t(k - 1)] = Sample(p.C);
    scf.TraceG[size_t(k - 1)] = Sample(p.G);
    scf.TraceT[size_t(k - 1)] = Sample(p.T);
  }
  return scf.SaveToFile(aFileName);
}

bool TCubImport::SaveAsText(const std::string& aFileName) {
  oldlib::TSimpleSeqObj seq;
  seq.SetBases(TrimOnSave ? FGoodBases : Bases());
  seq.FileName = FileName;
  seq.SetComment(FComment);
  return seq.Save_AutoDetect(aFileName);
}

std::unique_ptr<TCubImport> TCubImport::TrimmedCopy() {
  if (!HasQV) return nullptr;
  const int start = getGoodQVStart();
  const int end = getGoodQVEnd();
  const int firstPeak = Base2Smpl(start);
  const int lastPeak = Base2Smpl(end);
  // The trace is cut at these two peaks, so they must be in order and lie inside it.
  Assert(lastPeak >= firstPeak && firstPeak >= 1 && lastPeak <= FNrOfSamples,
         "TrimmedCopy - invalid peaks of the good region: " + std::to_string(firstPeak) + ".." +
             std::to_string(lastPeak));

  auto copy = std::make_unique<TCubImport>();
  const std::filesystem::path source(FileName);
  copy->FileName =
      (source.parent_path() / (oldlib::ExtractOnlyName(FileName) + "_Trimmed.scf")).string();
  // For bases 11..60 with peaks at 120 and 700 the copy gets 50 bases and 581 points.
  copy->SetNrBases(end - start + 1);
  copy->SetNrSamples(lastPeak - firstPeak + 1);
  copy->HasQV = HasQV;
  copy->FComment = FComment;
  copy->EngTrim = EngTrim;
  copy->EngTrim2 = EngTrim2;
  copy->Log.Assign(Log);
  copy->Kind = Kind;
  copy->Version = Version;
  for (int i = start; i <= end; ++i) {
    RCell cell = FCells[size_t(i)];
    // Renumbered so that the first peak is point 1: with a first peak of 120, peak 130 becomes 11.
    cell.Ptr2Smpl = cell.Ptr2Smpl - firstPeak + 1;
    copy->FCells[size_t(i - start + 1)] = cell;
  }
  for (int k = firstPeak; k <= lastPeak; ++k) {
    RTracePoint point = FPoints[size_t(k)];
    // A point may belong to a base outside the region, which the copy does not have; its link
    // becomes 0. With start 11, base 15 becomes 5.
    point.BaseNo = point.BaseNo >= start && point.BaseNo <= end ? point.BaseNo - start + 1 : 0;
    copy->FPoints[size_t(k - firstPeak + 1)] = point;
  }
  copy->RebuildBases();
  // Runs after EngTrim and HasQV are copied, since it depends on both. It sets the flags afresh
  // for the shorter read.
  copy->TrimEnds();
  return copy;
}

} // namespace converters
