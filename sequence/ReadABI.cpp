/*
 * Loads an ABI chromatogram into two sides (letters, sample positions, QVs) and four traces.
 * LoadFromFile clears the object and holds the file in a memory stream for the length of the call,
 * while ReadFile does the work: the header leads to the directory, whose entries give the offsets
 * and counts by which the blocks are then read. Positions are repaired only after the letters and
 * the sample count are known, because the repairs use both. Offsets and counts come from the file,
 * so they are checked before use; one that does not fit raises EAbiRange, which ends as a logged
 * refusal.
 */
#include "sequence/ReadABI.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace sequence {

namespace {

const char* const CrLf = "\r\n";
constexpr uint64_t MinFileSize = 512;
constexpr uint32_t MinBases = 10;
constexpr uint32_t TagsOffset = 129;
constexpr uint32_t TagsLength = 94;
// Repairs of shared positions cascade; a file that would need more than this many is refused
// rather than keeping the reader busy for hours.
constexpr uint64_t MaxSharedPointerRepairs = 100000;

// Raised where a damaged file would otherwise make the reader go out of bounds; the catch-all of
// LoadFromFile turns it into the refusal of a damaged file.
class EAbiRange : public std::runtime_error {
public:
  EAbiRange() : std::runtime_error("Range check error") {}
};

// Repairs compute in 64 bits and come through here, so a result below 0 or above 65535 refuses the
// file and does not wrap around: 5 - 12 raises, where a plain cast would store 65529.
uint16_t ToWord(int64_t value) {
  if (value < 0 || value > 0xFFFF) throw EAbiRange();
  return static_cast<uint16_t>(value);
}

// Index 0 is valid: ReadPointers puts a slot holding 0 before the first base, so a repair may look
// at i - 1 for base 1. The size checked is that of the table as read, which may exceed NrOfPtrs
// once that has been cut.
uint16_t& Pos(TSide& side, int64_t i) {
  if (i < 0 || i >= static_cast<int64_t>(side.Ptr2Smpl.size())) throw EAbiRange();
  return side.Ptr2Smpl[static_cast<size_t>(i)];
}

char Letter(const TSide& side, int64_t i) { // 1-based
  if (i < 1 || i > static_cast<int64_t>(side.BaseArray.size())) throw EAbiRange();
  return side.BaseArray[static_cast<size_t>(i - 1)];
}

// Name holds four characters without a terminator, so tag needs at least four characters and
// exactly four are compared.
bool IsTag(const RDirEntry& e, const char* tag) { return std::memcmp(e.Name, tag, 4) == 0; }

std::string ShortFileName(const std::string& name) {
  return std::filesystem::path(name).filename().string();
}

std::string Num(int64_t v) { return std::to_string(v); }

} // namespace

// The fields must be read in file order, as each read moves the stream on; one entry takes 28
// bytes. RevRead calls turn the file's big-endian numbers around.
void ReadAbiDirEntry(foundation::TQuarnMemStream& Stream, RDirEntry& Entry) {
  std::memcpy(Entry.Name, Stream.ReadStringA(4).data(), 4);
  Entry.Number = Stream.RevReadLongInt();
  Entry.ElemType = Stream.RevReadSmallInt();
  Entry.ElemSize = Stream.RevReadSmallInt();
  Entry.NrOfElems = Stream.RevReadLongInt();
  Entry.DataSize = Stream.RevReadLongInt();
  Entry.DataOffset = Stream.RevReadLongInt();
  Entry.DataHandle = Stream.RevReadLongInt();
}

// Leaves the stream after the last entry. A negative count or a table reaching past the end of the
// file raises EAbiRange. The offset is taken as unsigned, so a negative one becomes a huge value
// and fails the range test.
std::vector<RDirEntry> ReadAbiDirectory(foundation::TQuarnMemStream& Stream,
                                        const RDirEntry& Main) {
  const auto size = static_cast<uint64_t>(Stream.Size());
  const auto offset = static_cast<uint32_t>(Main.DataOffset);
  if (Main.NrOfElems < 0) throw EAbiRange();
  const auto count = static_cast<uint64_t>(Main.NrOfElems);
  // The count is checked against the bytes there before anything is allocated.
  if (offset > size || count * AbiDirEntrySize > size - offset) throw EAbiRange();
  Stream.SetPosition(offset);
  std::vector<RDirEntry> entries(count);
  for (RDirEntry& e : entries)
    ReadAbiDirEntry(Stream, e);
  return entries;
}

TAbiObj::TAbiObj(foundation::TRamLog* aLog) : Log(aLog) {
  platform::Assert(aLog != nullptr, "TAbiObj.Log is NIL!");
  Clear();
}

TAbiObj::~TAbiObj() = default;

void TAbiObj::Clear() {
  FFileName.clear();
  NoOfSamples = 0;
  H = TAbiHeader{};
  Directories.clear();
  for (TAbiTrace* t : {&Trace1, &Trace2, &Trace3, &Trace4})
    *t = TAbiTrace{};
  Side1 = TSide{};
  Side2 = TSide{};
}

// Must precede block reads whose place or size comes from the file. Comparing Bytes with size -
// Offset, after Offset has been checked, avoids the overflow that Offset + Bytes could have.
void TAbiObj::SeekChecked(uint64_t Offset, uint64_t Bytes) {
  const auto size = static_cast<uint64_t>(FStream->Size());
  if (Offset > size || Bytes > size - Offset) throw EAbiRange();
  FStream->SetPosition(static_cast<int64_t>(Offset));
}

// False may leave the object partly filled, since only the next load or Clear empties it; callers
// must go by the result.
bool TAbiObj::LoadFromFile(const std::string& FName, bool /*WriteLog*/) {
  Clear();
  FFileName = FName;
  platform::Assert(std::filesystem::exists(FName), "ABI file does not exist: " + FName);
  // A folder or a pipe is never opened: a pipe would block the reader for good.
  if (const std::string problem = foundation::InputFileProblem(FName); !problem.empty()) {
    Log->AddError(problem + CrLf + FName);
    return false;
  }
  FStream = std::make_unique<foundation::TQuarnMemStream>();
  bool result = false;
  try {
    result = ReadFile();
  } catch (const std::exception&) {
    Log->AddError("Invalid ABI file. Please send this file to us and we will try to recover the "
                  "information from it.");
    result = false;
  }
  // Frees the copy of the file on success and failure alike. The reading methods use FStream, so
  // they work only during this call.
  FStream.reset();
  return result;
}

bool TAbiObj::ReadFile() {
  // Size and signature come from the file itself, so that nothing else is loaded whole.
  const int64_t fileSize = foundation::FileSizeOf(FFileName);
  // Besides refusing stubs, this minimum covers the fixed header fields read below, the last of
  // which ends at byte 129 + 94 = 223.
  if (fileSize < int64_t(MinFileSize)) {
    Log->AddError("The size of this ABI file is invalid!");
    return false;
  }
  std::string magic;
  if (!foundation::ReadFileHead(FFileName, 4, magic) || magic.size() < 4) throw EAbiRange();
  // The signature is compared without regard to case, while H.MagicNumber later receives the bytes
  // as they stand in the file.
  std::string lower = magic;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != "abif") {
    if (magic == ".scf")
      Log->AddError(std::string("This is a SCF file with a wrong extension.") + CrLf +
                    "Please correct file's extension and try again.");
    else
      Log->AddError("This ABI file is corrupt! Please send it to us and we will try to recover "
                    "the information.");
    return false;
  }
  // Checked before the file is loaded, so its size bounds the memory used. It also keeps block
  // lengths far below the limit of the 32-bit casts further down.
  if (fileSize > kMaxChromatogramFileSize) {
    Log->AddError("This ABI file is too big to be a chromatogram (" + Num(fileSize) + " bytes).");
    return false;
  }
  FStream->LoadFromFile(FFileName);
  const auto size = static_cast<uint64_t>(FStream->Size());
  if (size < MinFileSize) throw EAbiRange(); // cut while being read
  FStream->SetPosition(4);
  std::memcpy(H.MagicNumber, magic.data(), 4);

  // Version and main directory entry
  H.Version = FStream->RevReadWord();
  RDirEntry& m = H.MainDirectory;
  ReadAbiDirEntry(*FStream, m);
  // A negative offset read as unsigned is at least 2^31, beyond any file let through by the size
  // limit, so it ends here with its own message.
  if (static_cast<uint32_t>(m.DataOffset) >= size) {
    Log->AddError("Premature end of file. This ABI file is corrupt! Please send it to us and we "
                  "will try to recover the information.");
    return false;
  }
  SeekChecked(TagsOffset, TagsLength);
  H.AbiTags =
      platform::AnsiToUtf8(foundation::RemoveControlChars(FStream->ReadStringA(TagsLength)));

  ReadDirectory();

  // Common trace length
  NoOfSamples = std::max({Trace1.NumberOf, Trace2.NumberOf, Trace3.NumberOf, Trace4.NumberOf});
  if (Trace1.NumberOf != NoOfSamples || Trace2.NumberOf != NoOfSamples ||
      Trace3.NumberOf != NoOfSamples || Trace4.NumberOf != NoOfSamples)
    Log->AddVerb("Mismatch between the number of samples in the 4 traces! Expanding all other 3 "
                 "traces to the length of the longest trace.");
  if (NoOfSamples <= 5) {
    Log->AddError("This ABI file has no chromatogram!");
    return false;
  }

  // Too few bases on either side make the result false, but reading goes on, so the rest of the
  // data is still loaded if no later step fails.
  bool result = Side1.NrOfBases >= MinBases && Side2.NrOfBases >= MinBases;
  if (!result) Log->AddError("This ABI file has less less than " + Num(MinBases) + " bases!");

  // Letters come before the positions because FixPointers and FixLastPointer name the base in
  // their log lines.
  ReadLetters(Side1);
  ReadLetters(Side2);
  // A damaged letter would stop the assembly later; it is read as N, as SCF files are.
  const bool fixed1 = ReplaceInvalidBases(Side1.BaseArray);
  const bool fixed2 = ReplaceInvalidBases(Side2.BaseArray);
  if (fixed1 || fixed2) Log->AddWarn(kInvalidBasesFixed);

  if (!ReadPointers(Side1) || !ReadPointers(Side2)) return false;

  // Has to run before RepairPointers, which relies on NrOfPtrs not exceeding NrOfBases.
  CheckPointerCount(Side1);
  CheckPointerCount(Side2);
  RepairPointers();

  for (TSide* side : {&Side1, &Side2})
    if (side->QvOffset != 0 && side->QvCount != 0) ReadQVs(*side);

  for (TAbiTrace* t : {&Trace1, &Trace2, &Trace3, &Trace4})
    ReadTrace(*t);

  Log->AddHint("We strongly recommend you to use the SCF format instead of ABI!");
  return result;
}

// Only notes where the blocks are; nothing but the directory is read here. When a tag with the
// same number occurs twice, the later entry wins. Tags not listed are kept in Directories but
// otherwise ignored.
void TAbiObj::ReadDirectory() {
  Directories = ReadAbiDirectory(*FStream, H.MainDirectory);
  for (const RDirEntry& e : Directories) {
    const auto offset = static_cast<uint32_t>(e.DataOffset);
    const auto elems = static_cast<uint32_t>(e.NrOfElems);
    // Number 1 belongs to Side1 and every other number to Side2.
    TSide& side = e.Number == 1 ? Side1 : Side2;
    if (IsTag(e, "FWO_")) {
      // Four letters in the data field itself, in file order.
      Trace1.Name = static_cast<char>(offset >> 24);
      Trace2.Name = static_cast<char>(offset >> 16);
      Trace3.Name = static_cast<char>(offset >> 8);
      Trace4.Name = static_cast<char>(offset);
    } else if (IsTag(e, "PBAS")) {
      side.BaseArrayOfset = offset;
      side.NrOfBases = elems;
    } else if (IsTag(e, "PLOC")) {
      side.PtrsMXOffset = offset;
      side.NrOfPtrs = elems;
    } else if (IsTag(e, "PCON")) {
      side.QvOffset = offset;
      // Numbers 9 to 12 go to traces 1 to 4 in that order, matching the letters from FWO_.
      side.QvCount = elems;
    } else if (IsTag(e, "DATA") && e.Number >= 9 && e.Number <= 12) {
      TAbiTrace* traces[] = {&Trace1, &Trace2, &Trace3, &Trace4};
      TAbiTrace& t = *traces[e.Number - 9];
      t.Offset = offset;
      t.NumberOf = elems;
    }
  }
}

void TAbiObj::ReadLetters(TSide& Side) {
  SeekChecked(Side.BaseArrayOfset, Side.NrOfBases);
  Side.BaseArray = FStream->ReadStringA(static_cast<int32_t>(Side.NrOfBases));
}

void TAbiObj::ReadTrace(TAbiTrace& Trace) {
  // The count is widened before doubling, since in 32 bits a large one could wrap to a small
  // length and pass the check.
  SeekChecked(Trace.Offset, uint64_t(Trace.NumberOf) * 2);
  Trace.Points.resize(Trace.NumberOf);
  // One read of the whole block, then the big-endian values turned around in place.
  FStream->ReadBuffer(Trace.Points.data(), Trace.Points.size() * 2);
  // The bytes 01 2C load as 0x2C01 on a little-endian machine and become 0x012C, which is 300.
  for (uint16_t& p : Trace.Points)
    p = uint16_t(p >> 8 | p << 8);
}

// Fills Ptr2Smpl from index 1. False means that the directory gave no positions at all; a block
// running past the end of the file is shortened instead.
bool TAbiObj::ReadPointers(TSide& Side) {
  if (Side.NrOfPtrs == 0) {
    Log->AddError("Number of pointers to samples is: zero!");
    return false;
  }
  const auto size = static_cast<uint64_t>(FStream->Size());
  const uint64_t offset = Side.PtrsMXOffset;
  if (offset + 2 * uint64_t(Side.NrOfPtrs) >= size) {
    Log->AddVerb("PtrsMXOffset beyond end of file! The program will attempt to recover data from "
                 "file.");
    // Drop positions from the end until the block ends before the end of the file.
    const uint64_t fits = offset < size ? (size - offset - 1) / 2 : 0;
    Side.NrOfPtrs = static_cast<uint32_t>(std::min<uint64_t>(Side.NrOfPtrs, fits));
  }
  Side.Ptr2Smpl.assign(size_t(Side.NrOfPtrs) + 1, 0);
  SeekChecked(offset, 2 * uint64_t(Side.NrOfPtrs));
  for (uint32_t i = 1; i <= Side.NrOfPtrs; ++i)
    Side.Ptr2Smpl[i] = FStream->RevReadWord();
  return true;
}

// Surplus positions are dropped by lowering the count only; Ptr2Smpl keeps its size. A shortage is
// just logged here.
void TAbiObj::CheckPointerCount(TSide& Side) {
  const std::string counts =
      "No of bases (" + Num(Side.NrOfBases) + ") <> No of pointers  (" + Num(Side.NrOfPtrs) + ") !";
  if (Side.NrOfPtrs > Side.NrOfBases) {
    Log->AddVerb(counts);
    Side.NrOfPtrs = Side.NrOfBases;
  } else if (Side.NrOfPtrs < Side.NrOfBases) {
    Log->AddVerb("!" + counts + " (Side)");
  }
}

// The order matters. Zero and out-of-range positions go first, so that the later steps compare
// usable values. Spreading shared positions can write a 0 near the end of the chromatogram, which
// the order repair then deals with. The repair budget is set once and shared by both sides.
void TAbiObj::RepairPointers() {
  FixPointers(Side1);
  FixPointers(Side2);
  FRepairBudget = MaxSharedPointerRepairs;
  const bool shared1 = FixSharedPointers(Side1);
  const bool shared2 = FixSharedPointers(Side2);
  if (shared1 || shared2) Log->AddVerb("Bases pointing to the same sample found. Fixed.");
  FixFirstSpacing(Side1);
  FixFirstSpacing(Side2);
  FixPointerOrder(Side1);
  FixPointerOrder(Side2);
  FixLastPointer(Side1);
  FixLastPointer(Side2);
}

// A position of 0 becomes 1. One past the last sample is placed halfway between its neighbours:
// with 100 before and 124 after it becomes 112. The first and last base use a gap of 12, so they
// land 6 samples after the position before, which for base 1 is the 0 in slot 0.
void TAbiObj::FixPointers(TSide& Side) {
  const int64_t n = Side.NrOfPtrs;
  for (int64_t i = 1; i <= n; ++i) {
    if (Pos(Side, i) != 0) continue;
    Pos(Side, i) = 1;
    Log->AddVerb("Warning in " + ShortFileName(FFileName) + " file! The base " +
                 std::string(1, Letter(Side, i)) + " on position " + Num(i) +
                 " points to sample 0");
  }
  for (int64_t i = 1; i <= n; ++i) {
    const uint16_t old = Pos(Side, i);
    if (old <= NoOfSamples) continue;
    const int64_t prev = Pos(Side, i - 1);
    const int64_t gap = (i == 1 || i == n) ? 12 : std::abs(int64_t(Pos(Side, i + 1)) - prev);
    Pos(Side, i) = ToWord(prev + gap / 2);
    Log->AddVerb("The base " + Num(i) + " points to sample " + Num(old) +
                 " which is out of range. Current number of samples " + Num(NoOfSamples) +
                 ". Fixed.");
  }
}

// Moves bases that share a sample one sample on, and repeats until a whole pass changes nothing.
// 10, 10, 10, 11 becomes 10, 11, 11, 11, then 10, 11, 12, 12 and 10, 11, 12, 13, all in the first
// pass; the second finds nothing. The loops run to NrOfBases, so a table with fewer positions
// raises EAbiRange in Pos.
bool TAbiObj::FixSharedPointers(TSide& Side) {
  const int64_t n = Side.NrOfBases;
  bool changedAny = false;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int64_t i = 1; i <= n - 1; ++i) {
      const uint16_t shared = Pos(Side, i);
      for (int64_t j = i + 1; j <= n; ++j) {
        const uint16_t p = Pos(Side, j);
        // Zeros are not treated as shared, otherwise those written below for lack of samples would
        // be moved again.
        if (p != shared || p == 0) break;
        if (FRepairBudget-- == 0) throw EAbiRange();
        const uint32_t next = uint32_t(shared) + 1;
        Pos(Side, j) = next > NoOfSamples ? 0 : ToWord(next);
        Log->AddVerb("Invalid pointer to sample: " + Num(Pos(Side, j)) + ". Fixed.");
        changed = true;
      }
    }
    changedAny = changedAny || changed;
  }
  return changedAny;
}

// The first base must not lie after the second nor more than 36 samples before it. With 5 and 50
// the distance is 45, so the first moves to 50 - 12 = 38. A second position below 12 leaves no
// room and refuses the file.
void TAbiObj::FixFirstSpacing(TSide& Side) {
  const int64_t p1 = Pos(Side, 1);
  const int64_t p2 = Pos(Side, 2);
  if (p2 - p1 > 36 || p1 > p2) {
    Pos(Side, 1) = ToWord(p2 - 12);
    Log->AddVerb("Invalid sample spaceation. Fixed._");
  }
}

void TAbiObj::FixPointerOrder(TSide& Side) {
  bool changed = false;
  // Goes backwards so that each correction is seen by the base before it: 10, 22, 40, 35, 30
  // becomes 10, 22, 28, 29, 30. It needs at least five positions; with fewer, Pos raises
  // EAbiRange.
  for (int64_t i = 4; i >= 1; --i) {
    if (Pos(Side, i + 1) < Pos(Side, i)) {
      Pos(Side, i) = ToWord(int64_t(Pos(Side, i + 1)) - 1);
      Log->AddVerb("Invalid pointer position at the beginning of the chromatogram (base no:" +
                   Num(i) + "). Fixed.");
      changed = true;
    }
  }
  const int64_t n = Side.NrOfBases;
  // Here the earlier of the two bases is moved, to 12 samples after its predecessor: 100, 150, 120
  // becomes 100, 112, 120.
  for (int64_t i = 1; i <= n - 1; ++i) {
    if (Pos(Side, i + 1) < Pos(Side, i)) {
      Pos(Side, i) = ToWord(int64_t(Pos(Side, i - 1)) + 12);
      changed = true;
    }
  }
  // With 1000 samples and 980, 1000, 0 at the end, the loop above turns the 1000 into 992, and the
  // last base gets the smaller of 1004 and 1000.
  if (Pos(Side, n) < Pos(Side, n - 1)) {
    Pos(Side, n) = ToWord(std::min<int64_t>(int64_t(Pos(Side, n - 1)) + 12, NoOfSamples));
    changed = true;
  }
  if (changed) Log->AddVerb("Invalid pointers position. Fixed.");
}

// The order repair lets equal positions pass; this step also moves a last base that shares the
// sample before it. After 995 with 1000 samples it goes to 1000, not 1007.
void TAbiObj::FixLastPointer(TSide& Side) {
  const int64_t n = Side.NrOfPtrs;
  const uint16_t old = Pos(Side, n);
  if (old > Pos(Side, n - 1)) return;
  const uint16_t fixed = ToWord(std::min<int64_t>(int64_t(Pos(Side, n - 1)) + 12, NoOfSamples));
  Pos(Side, n) = fixed;
  Log->AddVerb("Last base (" + Num(n) + "/" + std::string(1, Letter(Side, n)) +
               ") was pointing to sample " + Num(old) + " instead of " + Num(fixed) + ". Fixed.");
}

// QvMX gets one value per base whatever the file holds: for 500 bases and 480 QVs the last 20 stay
// 0, and surplus QVs are not read.
void TAbiObj::ReadQVs(TSide& Side) {
  const auto size = static_cast<int64_t>(FStream->Size());
  platform::Assert(int64_t(Side.QvOffset) < size - int64_t(Side.NrOfBases),
                   "QV matrix out of range!");
  if (Side.NrOfBases != Side.QvCount)
    Log->AddVerb("QV matrix <> number of bases: " + Num(Side.NrOfBases) +
                 ". QVs: " + Num(Side.QvCount));
  Side.QvMX.assign(Side.NrOfBases, 0);
  const uint32_t count = std::min(Side.QvCount, Side.NrOfBases);
  SeekChecked(Side.QvOffset, count);
  for (uint32_t i = 0; i < count; ++i)
    Side.QvMX[i] = FStream->ReadByte();
}

// One line per property, with a tab between caption and value. The pointer counts are those left
// after loading, possibly cut, while the QV counts are as the directory gave them.
std::string TAbiObj::AbiProperties() const {
  std::string s;
  auto line = [&s](const std::string& caption, const std::string& value) {
    s += caption + "\t" + value + CrLf;
  };
  line("  File version: ", Num(H.Version));
  line("  No of bases1: ", Num(Side1.NrOfBases));
  line("  No of bases2: ", Num(Side2.NrOfBases));
  line("  No of QVs 1: ", Num(Side1.QvCount));
  line("  No of QVs 2: ", Num(Side2.QvCount));
  line("  No of pointers1: ", Num(Side1.NrOfPtrs));
  line("  No of pointers2: ", Num(Side2.NrOfPtrs));
  line("  Tags: ", H.AbiTags);
  return s;
}

} // namespace sequence
