#include "assembly/WordIndex.h"

#include "assembly/ParallelRun.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <atomic>

namespace assembly {

namespace {

// Targets are cut into pieces of at least this many word starts.
constexpr size_t kSearchPiece = 16384;

constexpr uint64_t kHashBase = 0x100000001B3ull;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
// The filter in front of the table: a bit per hash, set for the stored ones, with 16 bits per
// slot (so most words that are not stored are turned away without a probe), at most 128 KiB.
constexpr uint64_t kFilterMix = 0xC2B2AE3D27D4EB4Full;
constexpr int kFilterExtraBits = 4;
constexpr int kFilterMaxBits = 20;

// The table keeps 0 for an empty slot, so a hash of 0 is stored as 1.
uint64_t Stored(uint64_t Hash) { return Hash == 0 ? 1 : Hash; }

// True when Word occurs in Text at a start before Limit.
bool OccursBefore(std::string_view Text, std::string_view Word, size_t Limit) {
  const size_t at = Text.find(Word);
  return at != std::string_view::npos && at < Limit;
}

} // namespace

std::vector<uint64_t> WordHashes(std::string_view Text, int W) {
  std::vector<uint64_t> hashes;
  if (W < 1 || Text.size() < static_cast<size_t>(W)) return hashes;
  const size_t len = static_cast<size_t>(W);
  uint64_t top = 1; // kHashBase^(W-1)
  for (size_t k = 1; k < len; ++k)
    top *= kHashBase;
  uint64_t h = 0;
  for (size_t k = 0; k < len; ++k)
    h = h * kHashBase + static_cast<unsigned char>(Text[k]);
  hashes.reserve(Text.size() - len + 1);
  hashes.push_back(h);
  for (size_t p = len; p < Text.size(); ++p) {
    h -= top * static_cast<unsigned char>(Text[p - len]);
    h = h * kHashBase + static_cast<unsigned char>(Text[p]);
    hashes.push_back(h);
  }
  return hashes;
}

TWordSet::TWordSet(const std::vector<uint64_t>& Hashes) {
  size_t capacity = 16;
  int bits = 4;
  while (capacity < 2 * Hashes.size()) {
    capacity *= 2;
    ++bits;
  }
  FTable.assign(capacity, 0);
  FShift = 64 - bits;
  const int filterBits = std::min(bits + kFilterExtraBits, kFilterMaxBits);
  FFilter.assign((size_t(1) << filterBits) / 64, 0);
  FFilterShift = 64 - filterBits;
  for (uint64_t h : Hashes) {
    const uint64_t key = Stored(h);
    const uint64_t bit = (key * kFilterMix) >> FFilterShift;
    FFilter[bit >> 6] |= uint64_t(1) << (bit & 63);
    size_t slot = static_cast<size_t>((key * kMix) >> FShift);
    while (FTable[slot] != 0 && FTable[slot] != key)
      slot = (slot + 1) & (capacity - 1);
    FTable[slot] = key;
  }
}

bool TWordSet::Contains(uint64_t Hash) const {
  const uint64_t key = Stored(Hash);
  const uint64_t bit = (key * kFilterMix) >> FFilterShift;
  if (!(FFilter[bit >> 6] >> (bit & 63) & 1)) return false;
  const size_t mask = FTable.size() - 1;
  for (size_t slot = static_cast<size_t>((key * kMix) >> FShift);; slot = (slot + 1) & mask) {
    if (FTable[slot] == key) return true;
    if (FTable[slot] == 0) return false;
  }
}

int FindOnBothStrandsHashed(const std::string& TargetText, const std::string& ReadText, int WordLen,
                            unsigned Threads) {
  const auto ascii = [](const std::string& s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  };
  if (!ascii(TargetText) || !ascii(ReadText))
    return sequence::FindOnBothStrands(TargetText, ReadText, WordLen);
  const auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  // The target (the whole precontig) is normally upper case already: no copy then.
  const bool targetLower = std::any_of(TargetText.begin(), TargetText.end(),
                                       [](char c) { return c >= 'a' && c <= 'z'; });
  const std::string targetCopy = targetLower ? upper(TargetText) : std::string();
  const std::string& Target = targetLower ? targetCopy : TargetText;
  const std::string Text = upper(ReadText);
  if (WordLen < 1 || Text.size() <= static_cast<size_t>(WordLen) ||
      Target.size() < static_cast<size_t>(WordLen))
    return 0;
  const size_t len = static_cast<size_t>(WordLen);
  // Words of the text start before its last possible start.
  const size_t limit = Text.size() - len;
  const std::string reverse = sequence::ReverseComplement(Text);
  std::vector<uint64_t> forwardWords = WordHashes(Text, WordLen);
  std::vector<uint64_t> reverseWords = WordHashes(reverse, WordLen);
  forwardWords.pop_back();
  reverseWords.pop_back();
  const TWordSet forward(forwardWords), backward(reverseWords);
  const std::string_view target(Target);
  // The answer only asks whether a word occurs anywhere, so pieces of the target are searched
  // side by side (each with the letters of the words that start in it).
  // An alignment against the same target follows the search at once.
  const size_t starts = Target.size() - len + 1;
  const size_t pieces =
      Threads == 1 ? 1 : std::max<size_t>(1, std::min<size_t>(64, starts / kSearchPiece));
  std::atomic<bool> forwardFound{false}, reverseFound{false};
  ParallelFor(
      pieces, Threads,
      [&](size_t k) {
        const size_t from = starts * k / pieces, to = starts * (k + 1) / pieces;
        const std::vector<uint64_t> targetWords =
            WordHashes(target.substr(from, to - from + len - 1), WordLen);
        for (size_t q = 0; q < targetWords.size() && !forwardFound.load(std::memory_order_relaxed);
             ++q) {
          const uint64_t h = targetWords[q];
          const std::string_view word = target.substr(from + q, len);
          if (forward.Contains(h) && OccursBefore(Text, word, limit)) forwardFound = true;
          if (!reverseFound.load(std::memory_order_relaxed) && backward.Contains(h) &&
              OccursBefore(reverse, word, limit))
            reverseFound = true;
        }
      },
      true);
  return forwardFound ? 1 : reverseFound ? -1 : 0;
}

} // namespace assembly
