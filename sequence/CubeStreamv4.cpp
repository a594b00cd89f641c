/*
 * Decodes the older sample records into the current sample and holds the checks that the reading
 * of every version shares. An older body is read as raw bytes: the fixed part goes into a buffer,
 * the strings, cells and traces follow from the stream, and the settings are then picked from the
 * buffer by their offsets. Each block is compared with its count before memory is sized by it.
 * CheckSample runs on the finished sample, because its rules tie cells, traces and settings
 * together.
 */
#include "sequence/CubeStreamv4.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/CodePage.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace sequence {

namespace {

// Puts the number together from its lowest byte up, so it depends on neither the alignment nor the
// byte order of the machine: the bytes 44, 1, 0, 0 give 44 + 256 = 300. The shifts are unsigned so
// that a set top bit does not overflow an int.
int32_t Int32At(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                              (uint32_t(p[3]) << 24));
}

uint32_t ColorAt(const uint8_t* p) { return static_cast<uint32_t>(Int32At(p)); }

// Must know each version that IsOldVersion accepts, since the header check lets those through to
// here. A new one also needs its layout in ConvertCell.
int CellSizeOf(const std::string& Version) {
  if (Version == "3.00.21") return kCellSizeV3;
  if (Version == "4.00.00" || Version == "4.00.01") return kCellSizeV4;
  throw std::runtime_error("Unknown file version!");
}

// One cell of an older layout as the current cell.
RCell5 ConvertCell(const uint8_t* c, const std::string& Version) {
  // The offsets follow the stored layout, in which byte 5 is skipped. Fields that a version does
  // not have keep the defaults of RCell5.
  RCell5 cell;
  cell.Base = c[0];
  cell.QV = c[1];
  cell.MismStatus = static_cast<TMismStat>(c[2]);
  cell.Trimmed = c[3] != 0;
  cell.EdtOrig = c[4];
  cell.EditPtr = Int32At(c + 6);
  cell.Bookmark = c[10] != 0;
  cell.Vector = c[11] != 0;
  cell.ColorB = ColorAt(c + 12);
  cell.ColorT = ColorAt(c + 16);
  cell.Ptr2Smpl = Int32At(c + 20);
  // A cell of this version ends after 24 bytes, so reading on would take bytes of the next cell or
  // run past the block.
  if (Version == "3.00.21") return cell;
  cell.SnpOrig_ = c[24];
  // Version 4.00.01 put the mutation state in byte 25, which moved the probabilities and the two
  // SNP values up by one. The last byte read is therefore 30 in 4.00.00 and 31 in 4.00.01, both
  // inside the 32-byte cell.
  const int prob = Version == "4.00.00" ? 25 : 26;
  cell.CellProb = RBaseProb{c[prob], c[prob + 1], c[prob + 2], c[prob + 3]};
  cell.SnpAreaRatio = c[prob + 4];
  cell.SnpOverlap = c[prob + 5];
  // Version 4.00.00 has no mutation state of its own, so one is derived: a cell with an original
  // SNP value counts as a difference.
  if (Version == "4.00.00")
    cell.CtgMutation = cell.SnpOrig_ != 0 ? cmDifference : cmNone;
  else
    cell.CtgMutation = static_cast<TCtgMutation>(c[25]);
  return cell;
}

} // namespace

std::string RCubeRecordHeader::VersionText() const {
  // A version made only of blanks finds no last character and gives an empty text, which no
  // version matches.
  const size_t end = Version.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : Version.substr(0, end + 1);
}

bool TCubeObjEx4::IsOldVersion(const std::string& VersionText) {
  return VersionText == "3.00.21" || VersionText == "4.00.00" || VersionText == "4.00.01";
}

bool TCubeObjEx4::CheckBlock(foundation::TQuarnMemStream& aStream, int32_t Bytes, int32_t Count,
                             int EntrySize, const char* What) {
  // Calculated in 64 bits because a damaged count can overflow 32: 100000000 cells of 36 bytes are
  // 3600000000. The negative count needs its own test, since -1 expects 0 bytes and would match an
  // empty block.
  const int64_t expected = (int64_t(Count) + 1) * EntrySize;
  if (Count < 0 || Bytes != expected || Bytes > aStream.Remaining()) {
    RamLog->AddError(std::string("Invalid sample record: the ") + What +
                     " block does not match its count.");
    return false;
  }
  return true;
}

bool TCubeObjEx4::ReadTraceBlock(foundation::TQuarnMemStream& aStream, int32_t TraceBytes,
                                 int32_t S) {
  // Traceless samples are handled apart from CheckBlock, which would expect the entry at index 0
  // even for a count of 0. Zero bytes with a count above 0 are refused, as the sample would claim
  // points it does not have.
  if (TraceBytes == 0) {
    if (S == 0) {
      // A sample read over one with traces keeps none of them.
      SetNoOfSamples(0);
      Chroma.clear();
      return true;
    }
    RamLog->AddError("Invalid sample record: the trace block does not match its count.");
    return false;
  }
  if (!CheckBlock(aStream, TraceBytes, S, sizeof(RSample), "trace")) return false;
  SetNoOfSamples(S);
  Chroma.resize(size_t(S) + 1);
  aStream.ReadBuffer(Chroma.data(), size_t(TraceBytes));
  return true;
}

bool TCubeObjEx4::CheckSample() {
  auto refuse = [this](const std::string& What) {
    RamLog->AddError("Invalid sample record: " + What + ".");
    return false;
  };
  // Bounds of the untrimmed bases met so far; 0 means none yet, as bases count from 1.
  int firstGood = 0, lastGood = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const RCell5& cell = CellAt(i);
    const char16_t base = cell.Base;
    // The limit comes before the cast because char keeps only the low byte: the character 0x0141
    // would otherwise pass as 0x41, the letter A.
    const bool letter = base < 0x80 && IsIupacLetter(static_cast<char>(base));
    if (!letter && base != u'-' && !(base == u'.' && IsContig))
      return refuse("base " + std::to_string(i) + " is not a letter of a DNA sequence");
    if (cell.Ptr2Smpl < 0 || cell.Ptr2Smpl > FSamples)
      return refuse("base " + std::to_string(i) + " points outside the trace");
    if (cell.MismStatus > msMisSolved || cell.CtgMutation > cmIndel)
      return refuse("base " + std::to_string(i) + " has a state that does not exist");
    // Trimmed bases need no peak and take no part in the good range, but they have already passed
    // the checks above.
    if (cell.Trimmed) continue;
    // In the good range every called base of a trace has its peak.
    const char16_t upper = base >= u'a' && base <= u'z' ? char16_t(base - 32) : base;
    // N, the other ambiguity letters and gaps may stand without a peak, which is stored as 0.
    const bool called = upper == u'A' || upper == u'C' || upper == u'G' || upper == u'T';
    if (called && FSamples > 0 && cell.Ptr2Smpl == 0)
      return refuse("base " + std::to_string(i) + " has no peak");
    if (firstGood == 0) firstGood = i;
    // The untrimmed bases must form one run. With bases 3, 4 and 6 untrimmed, base 6 finds
    // lastGood at 4 instead of 5 and the record is refused.
    if (lastGood != 0 && lastGood != i - 1) return refuse("the good range is broken");
    lastGood = i;
  }
  // A range that begins at the last base is refused along with a missing one, so base 10 alone out
  // of 10 is not enough. A sample without bases passes.
  if (FNoOfBases > 0 && (firstGood == 0 || firstGood == FNoOfBases))
    return refuse("the good range is empty");
  for (int s = 1; s <= FSamples; ++s) {
    // 0 is allowed and stands for a point that belongs to no base.
    const int32_t base = PointAt(s).Ptr2Base;
    if (base < 0 || base > FNoOfBases)
      return refuse("trace point " + std::to_string(s) + " points outside the bases");
  }
  if (EngTrim1.GoodBasesNr <= 0 || EngTrim1.WindLength <= 0 || EngTrim1.GoodQVTresh <= 0)
    return refuse("the trimming settings are out of range");
  return true;
}

bool TCubeObjEx4::ReadOldRecord(foundation::TQuarnMemStream& aStream,
                                const RCubeRecordHeader& Header) {
  // The offsets below hold only for this size. The mismatch is thrown, not logged, so a caller of
  // ReadFromStream has to catch it; LoadFromFile does.
  if (Header.RecordSize != RCubeRecordHeader::kOldFixedSize)
    throw std::runtime_error("Cube stream size does not match record size!");
  const std::string version = Header.VersionText();

  uint8_t fixed[RCubeRecordHeader::kOldFixedSize];
  aStream.ReadBuffer(fixed, sizeof fixed);
  // All eight strings are read although only three are used, because the cell block begins right
  // after the last one.
  std::string strings[8];
  for (std::string& s : strings)
    s = aStream.ReadStringA();
  SetFileName(platform::AnsiToUtf8(strings[0]));
  SetComment(platform::AnsiToUtf8(strings[1]));
  if (!strings[5].empty()) RamLog->importRawData(platform::AnsiToUtf8(strings[5]));

  const int cellSize = CellSizeOf(version);
  const int32_t n = Int32At(fixed + 41);
  if (!CheckBlock(aStream, Header.CellBytes, n, cellSize, "cell")) return false;
  SetNoOfBases(n);
  std::vector<uint8_t> cells(size_t(Header.CellBytes));
  aStream.ReadBuffer(cells.data(), cells.size());
  // Starts at 1, so the stored cell 0 is skipped and the sample's own cell 0 stays as it was.
  for (int i = 1; i <= n; ++i)
    CellAt(i) = ConvertCell(cells.data() + size_t(i) * size_t(cellSize), version);

  if (!ReadTraceBlock(aStream, Header.TraceBytes, Int32At(fixed + 69))) return false;

  SetParentType(fixed[0] <= bfNone ? static_cast<TBioFileType>(fixed[0]) : bfNone);
  OrigLength = Int32At(fixed + 34);
  FReversed = fixed[38] != 0;
  IsReference = fixed[39] != 0;
  IsPart = fixed[40] != 0;
  REngTrim* trims[2] = {&EngTrim1, &EngTrim2};
  for (int k = 0; k < 2; ++k) {
    // The two trim settings lie 12 bytes apart, three integers each: the first starts at 45 and
    // the second at 57.
    trims[k]->GoodBasesNr = Int32At(fixed + 45 + 12 * k);
    trims[k]->WindLength = Int32At(fixed + 49 + 12 * k);
    trims[k]->GoodQVTresh = Int32At(fixed + 53 + 12 * k);
  }
  SetQVExist(fixed[73] != 0);
  ContigClass = fixed[82];
  Assembled = fixed[83] != 0;
  FAsmOffset = Int32At(fixed + 85);
  IsContig = fixed[89] != 0;
  VectorShow = fixed[114] != 0;
  VectorColor = ColorAt(fixed + 115);
  HighlightLowQV = fixed[120] != 0;
  FRainbowBkg = fixed[121] != 0;
  HilightMismat = fixed[122] != 0;
  FRainbowText = ColorAt(fixed + 123);
  uint32_t* baseColors[6] = {&BaseColorC, &BaseColorG, &BaseColorA,
                             &BaseColorT, &BaseColorN, &BaseColorGap};
  for (int k = 0; k < 6; ++k)
    *baseColors[k] = ColorAt(fixed + 127 + 4 * k);
  ColorEErrorB = ColorAt(fixed + 151);
  SetColorSolvedBkg(ColorAt(fixed + 155));
  ColorSelectedB = ColorAt(fixed + 159);
  ColorBookmarkB = ColorAt(fixed + 163);
  FBookmarkT = ColorAt(fixed + 167);
  SetColorBkg(ColorAt(fixed + 171));
  FontColor = ColorAt(fixed + 175);

  // The sample leaves this read without a vector detector, even if the object had one before.
  Vectors.Detector = nullptr;
  SetGoodQVStart(Int32At(fixed + 74));
  SetLastGoodBase(Int32At(fixed + 78));
  DirtyBases = true;
  Bases();
  return true;
}

} // namespace sequence
