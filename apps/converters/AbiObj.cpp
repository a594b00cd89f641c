/*
 * Loads a big-endian ABIF file into memory and turns it into base letters, peak positions,
 * qualities and trace points. LoadFromFile clears the object, checks the file and passes the bytes
 * to ReadFile, which first collects counts and offsets from the directory and then copies the
 * blocks they describe. The trace length must be known before the peak positions are repaired,
 * because the repairs measure against it. Positions are 1-based throughout, with element 0 as a
 * zero that the repairs use as the first base's predecessor. A false result can leave the object
 * partly filled, with the reason in Log.
 */
#include "apps/converters/AbiObj.h"

#include "foundation/cmStreamMem.h"
#include "oldlib/OldRoutines.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>
#include <stdexcept>

namespace converters {

namespace {

const char* const CrLf = "\r\n";
constexpr size_t MinFileSize = 512;
constexpr int MaxOrderPasses = 31;
const char* const Corrupt =
    "This ABI file is corrupt! Please send it to us and we will try to recover the information.";

class EAbiRange : public std::runtime_error {
public:
  EAbiRange() : std::runtime_error("ABI block outside the file") {}
};

// Checks a block before it is read. Comparing count with the bytes left after offset, instead of
// adding the two, cannot wrap around; an empty block right at the end of the file passes.
void Require(std::string_view bytes, uint64_t offset, uint64_t count) {
  if (offset > bytes.size() || count > bytes.size() - offset) throw EAbiRange();
}

// High byte first: the bytes 0x01 0x2C give 300. Nothing is checked here, so the caller must have
// made sure that both bytes exist.
uint16_t U16(std::string_view bytes, uint64_t offset) {
  return uint16_t(uint8_t(bytes[offset]) << 8 | uint8_t(bytes[offset + 1]));
}

std::string Lower4(std::string_view bytes, size_t offset) {
  std::string text(bytes.substr(offset, 4));
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Num(int64_t v) { return std::to_string(v); }

// Clamps instead of truncating: 70000 becomes 65535 and -3 becomes 0, where a plain cast would
// wrap to an unrelated sample.
uint16_t ToWord(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF)); }

} // namespace

// Qv carries an unused element 0, so its size is one more than the number of qualities. With 700
// bases, 690 positions and 701 elements in Qv, 690 bases are usable.
uint32_t TAbiBaseSet::UsableCount() const {
  const uint32_t qualities = uint32_t(Qv.empty() ? 0 : Qv.size() - 1);
  return std::min({Count, PtrCount, qualities});
}

char TAbiBaseSet::Letter(int64_t i) const {
  return i >= 1 && i <= int64_t(Letters.size()) ? Letters[size_t(i - 1)] : '?';
}

void TAbiObj::Clear() {
  FileName.clear();
  NrOfEntries = 0;
  Directory.clear();
  Set1 = TAbiBaseSet{};
  Set2 = TAbiBaseSet{};
  for (TAbiChannel& c : Channels)
    c = TAbiChannel{};
  TraceLength = 0;
  Log.Clear();
}

bool TAbiObj::LoadFromFile(const std::string& aFileName, bool LogCorrupted) {
  Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aFileName, ec)) {
    Log.AddError("File does not exist!");
    return false;
  }
  FileName = aFileName;
  foundation::TQuarnMemStream stream;
  try {
    stream.LoadFromFile(aFileName);
  } catch (const std::exception&) {
    Log.AddWarn("Invalid ABI file. Please send this file to us and we will try to fix it.");
    return false;
  }
  // The minimum size also lets ReadFile look at the fixed offsets 0, 6 and 128 without checks of
  // its own.
  if (stream.Size() < int64_t(MinFileSize)) {
    Log.AddError("The size of this ABI file is invalid!");
    return false;
  }
  // Blocks that lie outside the file raise EAbiRange deep inside ReadFile; here this becomes a
  // warning and a false result, so the caller sees no exception for it.
  try {
    return ReadFile(stream, LogCorrupted);
  } catch (const std::exception&) {
    Log.AddWarn("Invalid ABI file. Please send this file to us and we will try to fix it.");
    return false;
  }
}

bool TAbiObj::ReadFile(foundation::TQuarnMemStream& Stream, bool LogCorrupted) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Stream.Memory()),
                               size_t(Stream.Size()));
  const std::string magic = Lower4(Bytes, 0);
  if (magic != "abif") {
    Log.AddError(Corrupt);
    if (magic == ".scf")
      Log.AddError(std::string("This is a SCF file with a wrong extension.") + CrLf +
                   "Please correct your file extension and try again.");
    else if (Lower4(Bytes, 128) == "abif")
      Log.AddError("This is a Mac file. DNA Welto does not support Mac files yet.");
    return false;
  }

  // The directory: entry count at offset 18, its offset at 26 (the main entry at 6).
  Stream.SetPosition(6);
  sequence::RDirEntry main{};
  sequence::ReadAbiDirEntry(Stream, main);
  NrOfEntries = static_cast<uint32_t>(main.NrOfElems);
  // The offset is compared as unsigned, so a negative one counts as huge and is refused before the
  // directory is read.
  if (static_cast<uint32_t>(main.DataOffset) >= Bytes.size()) {
    Log.AddError(Corrupt);
    return false;
  }
  Directory = sequence::ReadAbiDirectory(Stream, main);
  for (const sequence::RDirEntry& e : Directory) {
    const auto count = static_cast<uint32_t>(e.NrOfElems);
    const auto offset = static_cast<uint32_t>(e.DataOffset);
    // Entry number 1 fills the first set and any other number the second; if a tag comes again for
    // the same set, the later entry replaces the earlier one.
    TAbiBaseSet& set = e.Number == 1 ? Set1 : Set2;
    const std::string_view tag(e.Name, 4);
    if (tag == "PBAS") {
      set.Count = count;
      set.Offset = offset;
    } else if (tag == "PLOC") {
      set.PtrCount = count;
      set.PtrOffset = offset;
    } else if (tag == "PCON") {
      set.HasQv = true;
      set.QvCount = count;
      set.QvOffset = offset;
    } else if (tag == "FWO_") {
      // The four letters are packed into the offset field itself, first letter in the highest
      // byte: 0x47415443 gives G, A, T, C for channels 0 to 3.
      for (int k = 0; k < 4; ++k)
        Channels[k].Letter = static_cast<char>(offset >> (24 - 8 * k));
    } else if (tag == "DATA" && e.Number >= 9 && e.Number <= 12) {
      Channels[e.Number - 9].Count = count;
      Channels[e.Number - 9].Offset = offset;
    }
  }

  TraceLength = Channels[0].Count;
  for (int k = 1; k < 4; ++k)
    if (Channels[k].Count > TraceLength) {
      TraceLength = Channels[k].Count;
      break;
    }

  for (TAbiBaseSet* set : {&Set1, &Set2}) {
    Require(Bytes, set->Offset, set->Count);
    set->Letters = std::string(Bytes.substr(set->Offset, set->Count));
  }

  // Both sets are required: one without a PLOC entry keeps a PtrCount of 0 and the file is
  // refused.
  if (Set1.PtrCount == 0 || Set2.PtrCount == 0) {
    Log.AddError("This ABI file contains errors! {Number of pointers= 0}");
    return false;
  }
  ReadPointers(Bytes, Set1, "The program will attempt to fix this problem.");
  ReadPointers(Bytes, Set2, "DNA Welto will attempt to fix this problem.");

  // Positions that belong to a base are cut to the trace length here, so the range repair below
  // can only meet those beyond Count. With 500 bases and 502 positions, that leaves 501 and 502.
  for (TAbiBaseSet* set : {&Set1, &Set2}) {
    const uint32_t withPointer = std::min(set->Count, set->PtrCount);
    for (uint32_t i = 1; i <= withPointer; ++i)
      if (set->Ptr[i] > TraceLength) set->Ptr[i] = ToWord(TraceLength);
  }

  FixZeroAndRange(Set1);
  FixZeroAndRange(Set2);
  FixFirstPointer(Set1);
  FixFirstPointer(Set2);
  FixLastPointer(Set1);
  bool orderRepaired = FixOrderAndDuplicates(Set1);
  if (!orderRepaired) orderRepaired = FixOrderAndDuplicates(Set2);

  if (Log.HasWarnings()) Log.AddWarn("We strongly recommend you to use SCF format instead of ABI!");
  if (LogCorrupted && orderRepaired) {
    Log.AddWarn(platform::LocalTimeText(platform::Now()) + CrLf + FileName);
    std::string text;
    for (const std::string& line : Log.Lines())
      text += line.substr(3) + CrLf;
    oldlib::StringToFile("Corrupted Abi detected.log", text, false, false);
  }

  for (TAbiBaseSet* set : {&Set1, &Set2}) {
    // Without a quality block, Qv gets one zero per base, so that UsableCount is not held down to
    // 0 by the missing qualities.
    const uint32_t count = set->HasQv ? set->QvCount : set->Count;
    set->Qv.assign(size_t(count) + 1, 0);
    if (!set->HasQv) continue;
    Require(Bytes, set->QvOffset, count);
    for (uint32_t i = 1; i <= count; ++i)
      set->Qv[i] = static_cast<uint8_t>(Bytes[set->QvOffset + i - 1]);
  }

  for (TAbiChannel& c : Channels) {
    // Two bytes per point, computed in 64 bits so that a large count cannot wrap. The check comes
    // before the resize, which keeps a false count from asking for more memory than the file
    // justifies.
    Require(Bytes, c.Offset, 2 * uint64_t(c.Count));
    c.Points.resize(c.Count);
    for (uint32_t k = 0; k < c.Count; ++k)
      c.Points[k] = U16(Bytes, c.Offset + 2 * uint64_t(k));
  }

  // Tested last, so a file refused here has its sets and channels already filled.
  if (Set1.Count <= 2 || Set2.Count <= 2) {
    Log.AddError("Sample file is empty!");
    return false;
  }
  Log.AddInfo("File info:    " + std::string(CrLf) + "  No of bases1:     " + Num(Set1.Count) +
              CrLf + "  No of bases2:     " + Num(Set2.Count) + CrLf + "  No of QVs 1:      " +
              Num(Set1.QvCount) + CrLf + "  No of QVs 2:      " + Num(Set2.QvCount) + CrLf +
              "  No of pointers1:  " + Num(Set1.PtrCount) + CrLf +
              "  No of pointers2:  " + Num(Set2.PtrCount));
  return true;
}

void TAbiObj::ReadPointers(std::string_view Bytes, TAbiBaseSet& Set, const char* WarnEnd) {
  // A block that runs past the end of the file loses its last positions (one warning, however
  // many are dropped).
  const uint64_t size = Bytes.size();
  // Cuts the count to the whole two-byte values left in the file: with 1000 bytes, offset 990 and
  // count 8, the block would end at 1006, so 5 positions remain. An offset at or past the end
  // leaves none.
  if (uint64_t(Set.PtrOffset) + 2 * uint64_t(Set.PtrCount) > size) {
    Set.PtrCount = Set.PtrOffset >= size ? 0 : uint32_t((size - Set.PtrOffset) / 2);
    Log.AddWarn(std::string("This ABI file contains errors! Error: Read beyond end of file. ") +
                WarnEnd);
  }
  Set.Ptr.assign(size_t(Set.PtrCount) + 1, 0);
  for (uint32_t i = 1; i <= Set.PtrCount; ++i)
    Set.Ptr[i] = U16(Bytes, Set.PtrOffset + 2 * uint64_t(i - 1));
}

// ---------------------------------------------------------------- repairs

void TAbiObj::FixZeroAndRange(TAbiBaseSet& Set) {
  const int64_t n = Set.PtrCount;
  auto& p = Set.Ptr;
  // An inner position beyond the trace moves halfway between its neighbours, so 100 and 120 give
  // 110; the first and the last have no pair to use and take the previous position plus 6. Going
  // upwards, the previous one is already repaired but the next is not. A zero is only reported.
  for (int64_t i = 1; i <= n; ++i) {
    if (p[i] > TraceLength) {
      Log.AddWarn("The base " + Num(i) + " points to sample " + Num(p[i]) +
                  " which is out of range. Current number of samples " + Num(TraceLength));
      const int64_t previous = p[i - 1];
      p[i] = i >= 2 && i < n ? ToWord(previous + (int64_t(p[i + 1]) - previous) / 2)
                             : ToWord(previous + 6);
    } else if (p[i] == 0) {
      Log.AddWarn("Warning in " + std::filesystem::path(FileName).filename().string() +
                  " file! The base " + std::string(1, Set.Letter(i)) + " on position " + Num(i) +
                  " points to sample 0");
    }
  }
}

void TAbiObj::FixFirstPointer(TAbiBaseSet& Set) {
  if (Set.PtrCount < 2) return;
  auto& p = Set.Ptr;
  // A first peak more than 36 samples before the second, or after it, is moved to 12 before the
  // second: 5 and 60 become 48 and 60. Requiring p[2] to be at least 12 keeps the subtraction from
  // going below zero.
  if ((int64_t(p[2]) - p[1] > 36 || p[2] < p[1]) && p[2] >= 12) {
    Log.AddWarn("The first pointer is wrong. It points to sample " + Num(p[1]) +
                ". Fixed by forcing it to point to " + Num(p[2] - 12));
    p[1] = uint16_t(p[2] - 12);
  }
}

void TAbiObj::FixLastPointer(TAbiBaseSet& Set) {
  const int64_t n = Set.PtrCount;
  if (n < 2) return;
  auto& p = Set.Ptr;
  // The last peak must lie after the one before it; otherwise it goes 12 samples further on, but
  // not past the trace. With 990 before it and a trace of 1000, it becomes 1000.
  if (p[n - 1] >= p[n]) {
    Log.AddWarn("Wrong pointer for the last base. It points to sample " + Num(p[n]) + ".");
    p[n] = ToWord(std::min<int64_t>(int64_t(p[n - 1]) + 12, TraceLength));
  }
}

bool TAbiObj::FixOrderAndDuplicates(TAbiBaseSet& Set) {
  const int64_t n = Set.PtrCount;
  auto& p = Set.Ptr;
  bool changedAny = false;
  // Lowering one position can put it below its predecessor, so passes repeat until one changes
  // nothing. From 40, 50, 20 the first pass gives 40, 30, 20, the second 15, 17, 20, and the third
  // finds nothing to do. The pass limit ends the loop with an error if the order has not settled.
  for (int pass = 1;; ++pass) {
    Log.AddWarn("------");
    bool changed = false;
    for (int64_t i = 1; i <= n - 1; ++i) {
      if (p[i + 1] >= p[i]) continue;
      Log.AddWarn("Pos " + Num(i) + "= " + Num(p[i]) + " " + std::string(1, Set.Letter(i)) +
                  " > pos " + Num(i + 1) + "= " + Num(p[i + 1]) + " " +
                  std::string(1, Set.Letter(i + 1)));
      p[i] = ToWord(int64_t(p[i - 1]) + (int64_t(p[i + 1]) - p[i - 1]) / 2);
      changed = true;
    }
    changedAny = changedAny || changed;
    if (!changed) break;
    if (pass == MaxOrderPasses) {
      Log.AddError(Corrupt);
      break;
    }
  }
  // Runs after the order passes, whose halving can itself produce equal neighbours. Its changes do
  // not count in the result.
  FixDuplicates(Set);
  return changedAny;
}

void TAbiObj::FixDuplicates(TAbiBaseSet& Set) {
  // Every later position equal to an earlier non-zero one moves on to the next free sample
  // (0 beyond the trace). "Next free" is kept as a forest of skips, so a run of equal
  // positions costs no more than its length.
  const uint32_t limit = std::min<uint32_t>(TraceLength, 0xFFFF);
  // next[v] is v while sample v is free and points onwards once it is taken. The extra slot limit
  // + 1 is never taken, so a search that ends there means no sample is left. The positions 5, 5,
  // 5, 6 become 5, 6, 7, 8.
  std::vector<uint32_t> next(size_t(limit) + 2);
  std::iota(next.begin(), next.end(), 0u);
  auto freeFrom = [&](uint32_t v) {
    uint32_t root = v;
    while (next[root] != root)
      root = next[root];
    // Points every sample passed on the way straight at the free one found, which keeps later
    // searches short.
    while (next[v] != root) {
      const uint32_t up = next[v];
      next[v] = root;
      v = up;
    }
    return root;
  };
  std::set<uint16_t> seenBeyond;
  for (uint32_t i = 1; i <= Set.PtrCount; ++i) {
    uint16_t& v = Set.Ptr[i];
    if (v == 0) continue;
    if (v > limit) { // beyond the trace: a repeat has no room left
      if (!seenBeyond.insert(v).second) v = 0;
      continue;
    }
    const uint32_t free = freeFrom(v);
    v = free > limit ? 0 : uint16_t(free);
    if (v != 0) next[v] = v + 1;
  }
}

} // namespace converters
