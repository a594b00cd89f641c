/*
 * Repairs the table that assigns each base of a trace file to a sample, and writes two text
 * reports on the file's directory and offsets. RepairPointers runs the passes in a fixed order on
 * both sides: range, shared positions, first base, order, last base. Each pass changes Ptr2Smpl in
 * place, and the next builds on its result. Positions are reached through Pos and written through
 * ToWord where they are calculated, so an impossible value raises an exception instead of wrapping
 * round.
 */
#include "foundation-legacy/ReadABI.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace legacy {

namespace {

const char* const CrLf = "\r\n";

// Cascading repairs of shared positions on a damaged file are bounded; beyond this the file is
// refused rather than keeping the reader busy for hours.
constexpr uint64_t MaxSamePointerRepairs = 100000;

// Raised where a position would leave 0..65535 or the array; the reader's catch-all turns it
// into the refusal of a damaged file.
std::range_error RangeError() { return std::range_error("Range check error"); }

// Checked before narrowing; a plain cast would turn 65536 into 0.
uint16_t ToWord(int64_t value) {
  if (value < 0 || value > 0xFFFF) throw RangeError();
  return static_cast<uint16_t>(value);
}

// The number of positions present (the count may exceed the bases or the array).
int64_t PointerCount(const sequence::TSide& side) {
  // Bases count from 1, so slot 0 is not a base and the array holds one position fewer than its
  // size. An empty array gives -1, and the loops over it do not run.
  return std::min<int64_t>(side.NrOfPtrs, int64_t(side.Ptr2Smpl.size()) - 1);
}

// Returns a reference, so it serves reading and writing. Index 0 is allowed, since the range pass
// reads it as the predecessor of base 1.
uint16_t& Pos(sequence::TSide& side, int64_t i) {
  if (i < 0 || i >= int64_t(side.Ptr2Smpl.size())) throw RangeError();
  return side.Ptr2Smpl[size_t(i)];
}

char Letter(const sequence::TSide& side, int64_t i) {
  // Base numbers start at 1, the array at 0; a number without a base gives '?' so that messages
  // can still be written.
  return i >= 1 && i <= int64_t(side.BaseArray.size()) ? side.BaseArray[size_t(i - 1)] : '?';
}

std::string Num(int64_t v) { return std::to_string(v); }

} // namespace

TAbiObj::TAbiObj() : sequence::TAbiObj(&OwnLog) {}

void TAbiObj::RepairPointers() {
  for (sequence::TSide* side : {&Side1, &Side2})
    FixPointerRange(*side);
  // Both calls are made before the results are combined; inside the || a change on side 1 would
  // skip side 2.
  const bool same1 = FixSamePointers(Side1);
  const bool same2 = FixSamePointers(Side2);
  if (same1 || same2) Log->AddVerb("Bases pointing to the same sample found. Fixed.");
  for (sequence::TSide* side : {&Side1, &Side2}) {
    // The first base comes before the order pass, which measures from its predecessors and never
    // changes base 1; the last base comes after it, as that pass leaves base n alone.
    FixFirstPointer(*side);
    FixPointerOrder(*side);
    FixLastPointer(*side);
  }
}

void TAbiObj::FixPointerRange(sequence::TSide& Side) {
  const int64_t n = PointerCount(Side);
  for (int64_t i = 1; i <= n; ++i) {
    const uint16_t old = Pos(Side, i);
    if (old > NoOfSamples) {
      Log->AddInfo("The base " + Num(i) + " points to sample " + Num(old) +
                   " which is out of range. Current number of samples " + Num(NoOfSamples));
      const int64_t previous = Pos(Side, i - 1);
      // Halfway to the next position (also when that lies before the previous one).
      const int64_t distance = (i > 1 && i < n) ? int64_t(Pos(Side, i + 1)) - previous : 12;
      // Between 100 and 124 the base gets 112; with 80 as the next position it gets 90. The first
      // and the last base have no usable pair of neighbours and get the previous slot plus 6.
      Pos(Side, i) = ToWord(previous + distance / 2);
    } else if (old == 0) {
      Log->AddInfo("Warning in " + std::filesystem::path(FileName()).filename().string() +
                   " file! The base " + std::string(1, Letter(Side, i)) + " on position " + Num(i) +
                   " points to sample 0");
      Pos(Side, i) = 1;
    }
  }
}

// Moves each repeat one sample on: 50, 50, 50 becomes 50, 51, 51 at base 1 and 50, 51, 52 at base
// 2. Passes repeat until one changes nothing.
bool TAbiObj::FixSamePointers(sequence::TSide& Side) {
  const int64_t n = PointerCount(Side);
  uint64_t budget = MaxSamePointerRepairs;
  bool changedAny = false;
  for (bool changed = true; changed;) {
    changed = false;
    for (int64_t i = 1; i < n; ++i) {
      const uint16_t shared = Pos(Side, i);
      for (int64_t j = i + 1; j <= n && Pos(Side, j) != 0 && Pos(Side, j) == shared; ++j) {
        // The budget counts single moves and is separate for each side.
        if (budget-- == 0) throw RangeError();
        const uint32_t next = uint32_t(shared) + 1;
        // A move past the last sample stores 0, which the loop condition leaves out of further
        // moves; the later passes work on these zeros.
        Pos(Side, j) = next > NoOfSamples ? 0 : ToWord(next);
        changed = true;
      }
    }
    changedAny = changedAny || changed;
  }
  return changedAny;
}

void TAbiObj::FixFirstPointer(sequence::TSide& Side) {
  if (PointerCount(Side) < 2) return;
  const int64_t p1 = Pos(Side, 1);
  const int64_t p2 = Pos(Side, 2);
  // A gap above 36 samples or a first base behind the second counts as wrong: 10 before 100
  // becomes 88. The test p2 > 11 keeps p2 - 12 from going below 0.
  if ((p2 - p1 > 36 || p2 < p1) && p2 > 11) {
    Pos(Side, 1) = ToWord(p2 - 12);
    Log->AddVerb("The sample assigned to the last base is wrong. Fixed.");
  }
}

bool TAbiObj::FixPointerOrder(sequence::TSide& Side) {
  const int64_t n = PointerCount(Side);
  bool changed = false;
  // Stops at n - 1 because the next position is read as well.
  for (int64_t i = 2; i <= n - 1; ++i) {
    if (Pos(Side, i + 1) < Pos(Side, i)) {
      // A base that lies beyond its successor is set from its predecessor: 100, 500, 130 becomes
      // 100, 112, 130. The cap keeps ToWord from throwing.
      Pos(Side, i) = ToWord(std::min<int64_t>(int64_t(Pos(Side, i - 1)) + 12, 0xFFFF));
      changed = true;
    } else if (Pos(Side, i) < Pos(Side, i - 1)) {
      // Spread the stretch evenly from the last sound position to the next one at least as far.
      const int64_t c = i - 1;
      const double from = Pos(Side, c);
      int64_t j = i;
      while (j <= n && Pos(Side, j) < from)
        ++j;
      // For 100, 90, 95, 130, 142 the stretch starts at base 1 and ends at base 4, so the step is
      // 30 / 3 = 10 and the result is 100, 110, 120, 130, 142. Without a later position as high,
      // the step is 0 and the stretch gets the starting value.
      const double step = j <= n ? (Pos(Side, j) - from) / double(j - c) : 0.0;
      double o = from + step;
      int64_t k = i;
      for (; k < n && Pos(Side, k) < o; ++k, o += step)
        Pos(Side, k) = ToWord(int64_t(std::nearbyint(o)));
      changed = true;
      // The loop above moves k at least once, so the scan always advances and continues at base k.
      i = k - 1;
    }
  }
  return changed;
}

void TAbiObj::FixLastPointer(sequence::TSide& Side) {
  const int64_t n = PointerCount(Side);
  if (n < 2 || Pos(Side, n) > Pos(Side, n - 1)) return;
  // The last base goes 12 samples behind its predecessor, but not past the end: 5000 with 5005
  // samples gives 5005.
  Pos(Side, n) = ToWord(std::min<int64_t>(int64_t(Pos(Side, n - 1)) + 12, NoOfSamples));
  Log->AddVerb("The sample assigned to the last base is wrong. Fixed.");
}

std::string TAbiObj::ReturnAddresses() const {
  const int64_t entries = H.MainDirectory.NrOfElems;
  std::string s = "Header size: 28 Bytes x " + Num(entries) + " = " + Num(entries * 28) +
                  ". Header count: " + Num(entries) + " records" + CrLf +
                  ". Header address: " + Num(H.MainDirectory.DataOffset) + CrLf;
  s += "Bases array ofset1: " + Num(Side1.BaseArrayOfset) + CrLf;
  s += "Bases array ofset2: " + Num(Side2.BaseArrayOfset) + CrLf;
  s += "Ptrs array offset1: " + Num(Side1.PtrsMXOffset) + CrLf;
  s += "Ptrs array offset2: " + Num(Side2.PtrsMXOffset) + CrLf;
  const sequence::TAbiTrace* traces[] = {&Trace1, &Trace2, &Trace3, &Trace4};
  s += "Trace order: ";
  // Comparing with the last pointer leaves out the blank after the final name.
  for (const sequence::TAbiTrace* t : traces)
    s += std::string(1, t->Name) + (t == traces[3] ? "" : " ");
  s += std::string(CrLf) + CrLf;
  for (const sequence::TAbiTrace* t : traces)
    s += "Trace " + std::string(1, t->Name) + " = " + Num(t->NumberOf) +
         "samples. Address: " + Num(t->Offset) + CrLf;
  return s;
}

std::string TAbiObj::PrivateData() const {
  std::string s = std::string("Tags: ") + CrLf;
  // The tag name is taken as exactly four characters, so it needs no terminator.
  for (const sequence::RDirEntry& e : Directories)
    s += std::string(e.Name, 4) + ":  " + Num(e.ElemType) + "  " + Num(e.ElemSize) + "  " +
         Num(e.NrOfElems) + "  " + Num(e.DataSize) + "  " + Num(e.DataOffset) + CrLf;
  // Zero bytes from tag names become visible, as they would end the text for a reader of C
  // strings. The conversion to UTF-8 comes last, over the whole report.
  std::replace(s.begin(), s.end(), '\0', '?');
  return platform::AnsiToUtf8(s);
}

} // namespace legacy
