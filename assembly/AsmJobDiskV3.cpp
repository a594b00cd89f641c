#include "assembly/AsmJobDiskV3.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace assembly {

using foundation::TQuarnMemStream;

namespace {

// Third-generation layout.
constexpr int64_t kV3HeaderStart = 4;
constexpr size_t kV3HeaderSize = 1062;
constexpr size_t kV3BlockSize = 1179;
constexpr size_t kV3ShortStringSize = 17; // a length byte and 16 characters
constexpr std::string_view kV3Version = "3.00.21         ";
constexpr int kV3IgnoredStringsBeforeCheckpoint = 3;

// Sample records are copied between the streams in pieces of this size.
constexpr size_t kCopyChunk = 1 << 20;

// The text of a short string (a length byte, then the characters) stored at Offset.
std::string ShortStringAt(const std::string& Bytes, size_t Offset) {
  const size_t length =
      std::min<size_t>(static_cast<uint8_t>(Bytes[Offset]), kV3ShortStringSize - 1);
  return Bytes.substr(Offset + 1, length);
}

int32_t Int32At(const std::string& Bytes, size_t Offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(Bytes[Offset + i])) << (8 * i);
  return static_cast<int32_t>(value);
}

uint8_t ByteAt(const std::string& Bytes, size_t Offset) {
  return static_cast<uint8_t>(Bytes[Offset]);
}

void ReadTriple(TQuarnMemStream& Stream, int32_t& A, int32_t& B, int32_t& C) {
  A = Stream.ReadInteger();
  B = Stream.ReadInteger();
  C = Stream.ReadInteger();
}

void WriteTriple(TQuarnMemStream& Stream, int32_t A, int32_t B, int32_t C) {
  Stream.WriteInteger(A);
  Stream.WriteInteger(B);
  Stream.WriteInteger(C);
}

} // namespace

// ---------------------------------------------------------------- shared pieces

std::array<uint32_t*, 14> TAsmJobPersistV3::ColorFields() {
  return {&RainbowTextClr, &BaseColorC,   &BaseColorG,     &BaseColorA,    &BaseColorT,
          &BaseColorN,     &BaseColorGap, &FontColor,      &ColorBkg,      &ColorVector,
          &ColorSolvedBkg, &ColorEErrorB, &ColorBookmarkT, &ColorBookmarkB};
}

std::string TAsmJobPersistV3::ProjShortName() const {
  return std::filesystem::path(ProjName).filename().string();
}

bool TAsmJobPersistV3::ReadGuarded(const std::function<bool()>& Body,
                                   const std::string& CorruptedText) {
  try {
    return Body();
  } catch (const std::exception&) {
    // Wrong markers, impossible counts, reads past the end and refusals of the stream or the
    // log all mean the same to the user: the file is damaged.
    Log->AddError(CorruptedText);
    return false;
  }
}

void TAsmJobPersistV3::ExpectMarker(TQuarnMemStream& Stream, std::string_view Marker) {
  if (Stream.ReadStringA() != Marker)
    throw EProjectCorrupted("Section marker missing: " + std::string(Marker.substr(2)));
}

void TAsmJobPersistV3::SetEditCountFrom(const TQuarnMemStream& Stream, int32_t Count,
                                        int RecordSize) {
  if (Count < 0 || static_cast<int64_t>(Count) * RecordSize > Stream.Remaining())
    throw EProjectCorrupted("Edit count: " + std::to_string(Count));
  SetEditCount(Count);
}

void TAsmJobPersistV3::ReadAnsiEdits(TQuarnMemStream& Stream, int Count) {
  if (Count <= 0) return;
  if (Count > EditCount() || static_cast<int64_t>(Count + 1) * kAnsiEditSize > Stream.Remaining())
    throw EProjectCorrupted("Edit records: " + std::to_string(Count));
  auto readInto = [&Stream](REdit& Edit) {
    Edit.EdtBase = Stream.ReadByte();
    Edit.OrigBase = Stream.ReadByte();
    Edit.Mismatch = static_cast<sequence::TMismStat>(Stream.ReadByte());
  };
  for (int e = 1; e <= Count; ++e)
    readInto(EditMx[static_cast<size_t>(e - 1)]);
  // The files carry one record more than their count, and it is the one that holds edit 1.
  readInto(EditMx[0]);
}

void TAsmJobPersistV3::ReadEngines(TQuarnMemStream& Stream) {
  ReadTriple(Stream, EngTrim.GoodBasesNr, EngTrim.WindLength, EngTrim.GoodQVTresh);
  ReadTriple(Stream, EngScor.Match, EngScor.NonMatch, EngScor.GapOpen);
  ReadTriple(Stream, EngAsm.WordSize, EngAsm.IdentProc, EngAsm.MinOverlap);
  ReadTriple(Stream, EngSNP.ScanDistance, EngSNP.AreaRatio, EngSNP.OverlapArea);
}

void TAsmJobPersistV3::WriteEngines(TQuarnMemStream& Stream) const {
  WriteTriple(Stream, EngTrim.GoodBasesNr, EngTrim.WindLength, EngTrim.GoodQVTresh);
  WriteTriple(Stream, EngScor.Match, EngScor.NonMatch, EngScor.GapOpen);
  WriteTriple(Stream, EngAsm.WordSize, EngAsm.IdentProc, EngAsm.MinOverlap);
  WriteTriple(Stream, EngSNP.ScanDistance, EngSNP.AreaRatio, EngSNP.OverlapArea);
}

namespace {
// Far beyond any real alignment (reads and references are below 100 Mb), far below INT_MAX.
constexpr int64_t kMaxAsmOffset = 500'000'000;
// Far beyond the settings' own limits (a score of 10 or 20), far below an overflow of a score.
constexpr int32_t kMaxScore = 1000;

bool IsTraceLetter(char16_t c) {
  return c == u'A' || c == u'C' || c == u'G' || c == u'T' || c == u'a' || c == u'c' || c == u'g' ||
         c == u't';
}

bool IsGapOrBaseLetter(char16_t c) {
  constexpr std::string_view kBases = "-ABCDGHKMNRSTVWYabcdghkmnrstvwy";
  return c < 0x80 && kBases.find(static_cast<char>(c)) != std::string_view::npos;
}

// What a contig edit can put in: nothing (a cancelled edit), a gap or a base letter.
bool IsEditBase(char16_t c) { return c == 0 || IsGapOrBaseLetter(c); }

// The cells as the job works with them: bases the consensus takes (the contig also holds '.'
// where a column has none), states within their names, peaks and trace points that point into
// the line's own trace and bases, and in the good range no trimmed base and a peak for every
// called base of a trace.
bool CellsAreUsable(const sequence::TCubeObj& Line) {
  const int bases = Line.NoOfBases();
  const int points = Line.HasChroma() ? Line.NoOfSamples() : 0;
  for (int p = 1; p <= bases; ++p) {
    const sequence::RCell5 cell = Line.Cell(p);
    if (!IsGapOrBaseLetter(cell.Base) && !(Line.IsContig && cell.Base == u'.')) return false;
    if (cell.MismStatus > sequence::msMisSolved || cell.CtgMutation > sequence::cmIndel)
      return false;
    if (cell.Ptr2Smpl < 0 || cell.Ptr2Smpl > points) return false;
    // The good range holds no trimmed base, and there a called base of a trace has its peak.
    if (p >= Line.GoodQVStart() && p <= Line.LastGoodBase()) {
      if (cell.Trimmed) return false;
      if (points > 0 && cell.Ptr2Smpl == 0 && IsTraceLetter(cell.Base)) return false;
    }
  }
  for (int s = 1; s <= points; ++s) {
    const int base = Line.getSample(s).Ptr2Base;
    if (base < 0 || base > bases) return false;
  }
  return true;
}
} // namespace

bool TAsmJobPersistV3::ReadLineRecords(TQuarnMemStream& Stream, int32_t Count,
                                       const TLineRecordRules& Rules) {
  for (int32_t i = 0; i < Count; ++i)
    if (!ReadLineRecord(Stream, Rules)) return false;
  // The roles kept in the records must give back the job's order: the reference only on the
  // first line, the contig only on the last; anything else would trip the job's own checks later.
  for (int line = 0; line < this->Count(); ++line) {
    const TLine& sample = *getCub(line);
    if ((sample.IsReference && line != 0) || (sample.IsContig && line != this->Count() - 1) ||
        (sample.IsReference && sample.IsContig))
      throw EProjectCorrupted("Line " + std::to_string(line) + " out of its place");
    // Columns of the matrix are ints: an offset that no alignment can reach is damage, and would
    // overflow the column count.
    if (std::abs(static_cast<int64_t>(sample.AsmOffset())) > kMaxAsmOffset)
      throw EProjectCorrupted("Line " + std::to_string(line) + " offset out of range");
    if (!CellsAreUsable(sample))
      throw EProjectCorrupted("Line " + std::to_string(line) + " holds damaged cells");
  }
  CheckSettings();
  return true;
}

void TAsmJobPersistV3::CheckSettings() const {
  // Values stored as one byte each: anything past the last name is damage, and would make the
  // consensus or the file operations fail later.
  if (MutationType > mtMutDiff5 || BatchType > baBatchPtrn || InvalidFileOp > opMove)
    throw EProjectCorrupted("Job type out of range");
  for (const REdit& edit : EditMx)
    if (edit.Mismatch > sequence::msMisSolved || !IsEditBase(edit.EdtBase) || edit.OrigBase > 0x7E)
      throw EProjectCorrupted("Edit out of range");
  // The ruler's origin is a column like any other.
  if (std::abs(static_cast<int64_t>(FRulerOffset)) > kMaxAsmOffset)
    throw EProjectCorrupted("Ruler out of range");
  // Scores far beyond what the settings allow would overflow the alignments of a new run.
  for (int32_t score : {EngScor.Match, EngScor.NonMatch, EngScor.GapOpen})
    if (score < -kMaxScore || score > kMaxScore) throw EProjectCorrupted("Score out of range");
}

bool TAsmJobPersistV3::ReadLineRecord(TQuarnMemStream& Stream, const TLineRecordRules& Rules) {
  const int32_t length = Stream.ReadInteger();
  if (length < Rules.MinLength) {
    Log->AddError(std::string(Rules.TooSmallText) + std::to_string(length) +
                  (Rules.NameProject ? ProjName : std::string()));
    return false;
  }
  if (length > Stream.Remaining())
    throw EProjectCorrupted("Line record beyond the end: " + std::to_string(length));

  TQuarnMemStream record;
  std::vector<uint8_t> chunk(std::min<size_t>(kCopyChunk, static_cast<size_t>(length)));
  for (int64_t left = length; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(kCopyChunk)));
    Stream.ReadBuffer(chunk.data(), n);
    record.WriteBuffer(chunk.data(), n);
    left -= static_cast<int64_t>(n);
  }
  record.SetPosition(0);

  auto line = std::make_unique<TLine>(Log);
  bool accepted = false;
  if (Rules.ReportRecordErrors) {
    try {
      accepted = line->ReadFromStream(record);
    } catch (const std::exception&) {
      Log->AddError("Cannot load chromatogram data from file! " + ProjName);
      return false;
    }
  } else {
    accepted = line->ReadFromStream(record);
  }
  if (!accepted) return false;

  line->Vectors.Detector = VectorDetector;
  line->DetectVectors();
  Add(std::move(line));
  return true;
}

// ---------------------------------------------------------------- third generation

bool TAsmJobPersistV3::LoadProjectV3(TQuarnMemStream& Stream) {
  if (Stream.Size() < kV3HeaderStart + static_cast<int64_t>(kV3HeaderSize)) return false;
  std::string header(kV3HeaderSize, '\0');
  Stream.SetPosition(kV3HeaderStart);
  Stream.ReadBuffer(header.data(), header.size());
  if (ShortStringAt(header, 0) != kProjMagic ||
      ShortStringAt(header, kV3ShortStringSize) != kV3Version)
    return false;

  const int32_t ansiEdits = Int32At(header, 2 * kV3ShortStringSize);
  return ReadGuarded(
      [&] {
        std::string block(kV3BlockSize, '\0');
        Stream.ReadBuffer(block.data(), block.size());
        ApplyV3Settings(block);
        SetEditCountFrom(Stream, Int32At(block, 56), kAnsiEditSize);
        ReadAnsiEdits(Stream, ansiEdits);
        return ReadV3Body(Stream, block);
      },
      "  This project file is corrupted!");
}

void TAsmJobPersistV3::ApplyV3Settings(const std::string& Block) {
  InitialFiles = Int32At(Block, 4);
  GapThreshold = Int32At(Block, 12);
  BatchType = ByteAt(Block, 17) != 0 ? baBatchPtrn : baManual;
  InvalidFileOp = ByteAt(Block, 18) != 0 ? opCopy : opNothing;
  AutoSaveContig = ByteAt(Block, 19) != 0;
  EngTrim = {Int32At(Block, 20), Int32At(Block, 24), Int32At(Block, 28)};
  EngScor.Match = Int32At(Block, 32);
  EngScor.NonMatch = Int32At(Block, 36);
  EngScor.GapOpen = Int32At(Block, 40);
  EngAsm = {Int32At(Block, 44), Int32At(Block, 48), Int32At(Block, 52)};
  ShowVectors = ByteAt(Block, 61) != 0;
  size_t offset = 64;
  for (uint32_t* color : ColorFields()) {
    *color = static_cast<uint32_t>(Int32At(Block, offset));
    offset += 4;
  }
  FRulerOffset = Int32At(Block, 123);
}

bool TAsmJobPersistV3::ReadV3Body(TQuarnMemStream& Stream, const std::string& Block) {
  Stream.ReadStringList(SmplUnAssem);
  Stream.ReadStringList(SmplInvalid);
  Stream.ReadStringA();
  Stream.ReadStringA();
  ContigPrefix = Stream.ReadStringAnsi();
  ContigExt = Stream.ReadStringAnsi();
  Reference = Stream.ReadStringAnsi();
  for (int i = 0; i < kV3IgnoredStringsBeforeCheckpoint; ++i)
    Stream.ReadStringA();
  if (!Stream.ReadCheckPoint()) {
    Log->AddError("  This project file is corrupted!");
    return false;
  }
  static constexpr TLineRecordRules kRules{"CubeV3 is too small: ", 101, false, false};
  if (!ReadLineRecords(Stream, Int32At(Block, 0), kRules)) return false;
  SetV3Defaults();
  return true;
}

void TAsmJobPersistV3::SetV3Defaults() {
  LowQualityInput = false;
  MutationType = mtNone;
  FixHomopolymers = true;
  MaximImport = kDefaultMaximImport;
  TrusFastaFiles = false;
  RecomputeQVs = false;
  sequence::SetDefaultEngSNP(EngSNP);
}

} // namespace assembly
