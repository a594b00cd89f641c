#pragma once
// The words of the growing precontig, kept up to date merge by merge: a merge changes one
// stretch of the precontig, so only the words around it are counted out and in again. The strand
// test and the merge's floor then look a read's words up instead of walking the whole precontig.
// A hash hit is always confirmed on the letters, so collisions never change an answer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assembly {

class TPrecontigWords {
public:
  explicit TPrecontigWords(int WordLen);

  // Brings the index to Text (the precontig after a merge).
  void Update(const std::string& Text);
  // False when Text holds lower case or bytes beyond ASCII: callers then take the plain way.
  bool Usable() const { return FUsable; }
  const std::string& Text() const { return FText; }

  // FindOnBothStrandsHashed(Text(), Read, WordLen): 1 when a word of Read (all starts but the
  // last) occurs in the text, else -1 when one of its reverse complement does, else 0. Read is
  // taken as upper case; callers check that it is ASCII.
  int Strand(const std::string& Read) const;

  // Where the word (WordLen letters) starts when it occurs once in the text and its start is
  // known (kept as the text changes); -1 otherwise.
  std::int64_t KnownStart(const std::string& Word) const;

  // Every few of Read's words that are found once in the text: the diagonal (text position -
  // read position, 0-based) and the read position of each, sorted.
  std::vector<std::pair<std::int64_t, std::int64_t>> SharedWords(const std::string& Read) const;

private:
  struct RSlot {
    std::uint64_t Key = 0;   // hash (0 is stored as 1); 0: empty
    std::int32_t Count = 0;  // occurrences in the text; 0 once all have gone
    std::int32_t Pos = -1;   // start of the one occurrence when Count is 1 and it is known,
    std::uint32_t Epoch = 0; // as it was after this many changes
  };
  // A change of the text: starts from From on moved by Shift.
  struct RSplice {
    std::int64_t From = 0, Shift = 0;
  };

  int FLen;
  std::string FText;
  bool FUsable = false;
  std::vector<RSlot> FSlots;     // open addressing, power-of-two size
  std::uint32_t FEpoch = 0;      // changes so far
  std::vector<RSplice> FSplices; // the changes since FSpliceBase
  std::uint32_t FSpliceBase = 0;
  // Those changes put together for starts as they were at FSpliceBase: from each sorted start
  // on (up to the next), the shift to add.
  std::vector<RSplice> FBaseShifts;
  std::size_t FUsed = 0; // slots with a key
  int FShift = 58;       // 64 - log2 of the table size
  // A bit per hash value range, set for every key ever stored: a clear bit turns most absent
  // words away without touching the table (rebuilt with it).
  std::vector<std::uint64_t> FFilter;
  int FFilterShift = 58;

  bool MayHold(std::uint64_t Key) const {
    const std::uint64_t bit = (Key * 0xC2B2AE3D27D4EB4Full) >> FFilterShift;
    return FFilter[bit >> 6] >> (bit & 63) & 1;
  }

  std::size_t Home(std::uint64_t Key) const {
    return std::size_t((Key * 0x9E3779B97F4A7C15ull) >> FShift);
  }

  void Rebuild();
  // An empty table of at least AtLeast slots (a power of two).
  void Allocate(std::size_t AtLeast);
  RSlot& SlotOf(std::uint64_t Hash);
  const RSlot* Find(std::uint64_t Hash) const;
  void Prefetch(std::uint64_t Hash) const;
  void ClearFilter();
  void Mark(std::uint64_t Key);
  void Grow();
  void Add(std::uint64_t Hash, std::int64_t Pos);
  void Remove(std::uint64_t Hash);
  // The occurrence's start in the text as it is now; -1 when not known.
  std::int64_t Start(const RSlot& Slot) const;
  // Brings every known start up to date, so that the list of changes stays short.
  void SettleStarts();
  // Records a change in FSplices and FBaseShifts.
  void AddSplice(std::int64_t From, std::int64_t Shift);
  // True when Word (FLen letters) occurs in the text: at the slot's known start, else anywhere.
  bool Confirmed(const RSlot& Slot, const char* Word) const;
};

} // namespace assembly
