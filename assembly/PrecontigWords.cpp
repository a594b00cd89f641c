#include "assembly/PrecontigWords.h"

#include "assembly/WordIndex.h"
#include "platform/Utf8.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace assembly {

namespace {

std::uint64_t Stored(std::uint64_t Hash) { return Hash == 0 ? 1 : Hash; }

// Lookups ask for the slot this many words ahead, so that the table's misses overlap.
constexpr std::size_t kAhead = 8;
constexpr std::size_t kDiagonalStep = 8;
// Changes kept before all known starts are brought up to date.
constexpr std::size_t kSettleAfter = 256;

// Letters both texts share at their start, compared eight at a time.
std::size_t CommonPrefix(std::string_view A, std::string_view B) {
  const std::size_t n = std::min(A.size(), B.size());
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, A.data() + k, 8);
    std::memcpy(&b, B.data() + k, 8);
    if (a != b) return k + std::size_t(__builtin_ctzll(a ^ b) / 8);
  }
  while (k < n && A[k] == B[k])
    ++k;
  return k;
}

// Letters both texts share at their end, at most Limit.
std::size_t CommonSuffix(std::string_view A, std::string_view B, std::size_t Limit) {
  std::size_t k = 0;
  const char* a = A.data() + A.size();
  const char* b = B.data() + B.size();
  for (; k + 8 <= Limit; k += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a - k - 8, 8);
    std::memcpy(&y, b - k - 8, 8);
    if (x != y) return k + std::size_t(__builtin_clzll(x ^ y) / 8);
  }
  while (k < Limit && a[-std::ptrdiff_t(k) - 1] == b[-std::ptrdiff_t(k) - 1])
    ++k;
  return k;
}

bool UsableText(std::string_view Text) {
  return platform::IsAscii(Text) &&
         std::none_of(Text.begin(), Text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return Text;
}

} // namespace

TPrecontigWords::TPrecontigWords(int WordLen) : FLen(WordLen) {}

void TPrecontigWords::Update(const std::string& Text) {
  if (FSlots.empty() || FLen < 1) {
    FText = Text;
    Rebuild();
    return;
  }
  const std::size_t oldLen = FText.size(), newLen = Text.size();
  const std::size_t prefix = CommonPrefix(FText, Text);
  if (prefix == oldLen && prefix == newLen) return;
  const std::size_t suffix = CommonSuffix(FText, Text, std::min(oldLen, newLen) - prefix);
  const std::size_t len = std::size_t(FLen);
  // Words lying wholly in the shared start or the shared end stay; the others are counted out of
  // the old text and into the new one.
  const std::size_t from = prefix >= len ? prefix - len + 1 : 0;
  const std::size_t changed = std::max(oldLen, newLen) - prefix - suffix;
  if (changed > std::max(oldLen, newLen) / 2) {
    FText = Text;
    Rebuild();
    return;
  }
  // Starts in [from, to) of a text of length n whose last Suffix letters stay.
  const auto changedTo = [&](std::size_t n) {
    const std::size_t to = std::min(n >= len ? n - len + 1 : 0, n - suffix);
    return std::max(from, to);
  };
  const std::size_t oldFrom = from, oldTo = changedTo(oldLen);
  const std::size_t newFrom = from, newTo = changedTo(newLen);
  if (oldTo > oldFrom) {
    const std::vector<std::uint64_t> gone =
        WordHashes(std::string_view(FText).substr(oldFrom, oldTo - oldFrom + len - 1), FLen);
    for (std::size_t k = 0; k < gone.size(); ++k) {
      if (k + kAhead < gone.size()) Prefetch(gone[k + kAhead]);
      Remove(gone[k]);
    }
  }
  // Starts in the shared end move with the change of length; the known ones follow lazily.
  AddSplice(std::int64_t(oldLen - suffix), std::int64_t(newLen) - std::int64_t(oldLen));
  FText = Text;
  FUsable = FUsable ? UsableText(std::string_view(FText).substr(prefix, newLen - prefix - suffix))
                    : UsableText(FText);
  if (newTo > newFrom) {
    const std::vector<std::uint64_t> come =
        WordHashes(std::string_view(FText).substr(newFrom, newTo - newFrom + len - 1), FLen);
    for (std::size_t k = 0; k < come.size(); ++k) {
      if (k + kAhead < come.size()) Prefetch(come[k + kAhead]);
      Add(come[k], std::int64_t(newFrom + k));
    }
  }
  if (FSplices.size() >= kSettleAfter) SettleStarts();
}

void TPrecontigWords::Allocate(std::size_t AtLeast) {
  std::size_t capacity = 64;
  while (capacity < AtLeast)
    capacity *= 2;
  FSlots.assign(capacity, RSlot{});
  FShift = 64 - __builtin_ctzll(capacity);
  ClearFilter();
  FUsed = 0;
}

void TPrecontigWords::Rebuild() {
  FSplices.clear();
  FBaseShifts.clear();
  FSpliceBase = FEpoch;
  FUsable = UsableText(FText);
  const std::size_t words =
      FLen >= 1 && FText.size() >= std::size_t(FLen) ? FText.size() - std::size_t(FLen) + 1 : 0;
  Allocate(2 * words + 64);
  const std::vector<std::uint64_t> hashes = WordHashes(FText, FLen);
  for (std::size_t k = 0; k < hashes.size(); ++k)
    Add(hashes[k], std::int64_t(k));
}

TPrecontigWords::RSlot& TPrecontigWords::SlotOf(std::uint64_t Hash) {
  if (2 * (FUsed + 1) > FSlots.size()) Grow();
  const std::uint64_t key = Stored(Hash);
  const std::size_t mask = FSlots.size() - 1;
  std::size_t at = Home(key);
  while (FSlots[at].Key != 0 && FSlots[at].Key != key)
    at = (at + 1) & mask;
  if (FSlots[at].Key == 0) {
    FSlots[at].Key = key;
    Mark(key);
    ++FUsed;
  }
  return FSlots[at];
}

void TPrecontigWords::ClearFilter() {
  // Eight bits per slot: a word that is not stored finds its bit set about one time in eight
  // (at most half the slots hold keys).
  const int bits = std::min(64 - FShift + 3, 26);
  FFilter.assign((std::size_t(1) << bits) / 64, 0);
  FFilterShift = 64 - bits;
}

void TPrecontigWords::Mark(std::uint64_t Key) {
  const std::uint64_t bit = (Key * 0xC2B2AE3D27D4EB4Full) >> FFilterShift;
  FFilter[bit >> 6] |= std::uint64_t(1) << (bit & 63);
}

void TPrecontigWords::Prefetch(std::uint64_t Hash) const {
  if (!FSlots.empty()) __builtin_prefetch(&FSlots[Home(Stored(Hash))]);
}

const TPrecontigWords::RSlot* TPrecontigWords::Find(std::uint64_t Hash) const {
  if (FSlots.empty()) return nullptr;
  const std::uint64_t key = Stored(Hash);
  if (!MayHold(key)) return nullptr;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t at = Home(key);; at = (at + 1) & mask) {
    if (FSlots[at].Key == key) return &FSlots[at];
    if (FSlots[at].Key == 0) return nullptr;
  }
}

void TPrecontigWords::Grow() {
  std::vector<RSlot> old;
  old.swap(FSlots);
  std::size_t live = 0;
  for (const RSlot& s : old)
    live += s.Count > 0;
  Allocate(4 * live + 64);
  const std::size_t mask = FSlots.size() - 1;
  for (const RSlot& s : old) {
    if (s.Count <= 0) continue;
    Mark(s.Key);
    std::size_t at = Home(s.Key);
    while (FSlots[at].Key != 0)
      at = (at + 1) & mask;
    FSlots[at] = s;
    ++FUsed;
  }
}

void TPrecontigWords::Add(std::uint64_t Hash, std::int64_t Pos) {
  RSlot& slot = SlotOf(Hash);
  ++slot.Count;
  slot.Pos = slot.Count == 1 ? std::int32_t(Pos) : -1;
  slot.Epoch = FEpoch;
}

void TPrecontigWords::AddSplice(std::int64_t From, std::int64_t Shift) {
  FSplices.push_back({From, Shift});
  ++FEpoch;
  // The first start of FSpliceBase that now lies at From or later: starts of the changed
  // stretch are gone, so the known ones map in order.
  // Pieces map onto increasing stretches: the last piece that starts mapped before From holds
  // the threshold, else the piece after it starts there.
  std::int64_t threshold = From; // the stretch before the first piece is not shifted
  for (std::size_t k = FBaseShifts.size(); k-- > 0;) {
    const RSplice& piece = FBaseShifts[k];
    if (piece.From + piece.Shift < From) {
      threshold = std::max(piece.From, From - piece.Shift);
      if (k + 1 < FBaseShifts.size()) threshold = std::min(threshold, FBaseShifts[k + 1].From);
      break;
    }
    threshold = k == 0 ? std::min(piece.From, From) : piece.From;
  }
  auto at = std::lower_bound(FBaseShifts.begin(), FBaseShifts.end(), threshold,
                             [](const RSplice& piece, std::int64_t p) { return piece.From < p; });
  if (at == FBaseShifts.end() || at->From != threshold) {
    const std::int64_t before = at == FBaseShifts.begin() ? 0 : std::prev(at)->Shift;
    at = FBaseShifts.insert(at, {threshold, before});
  }
  for (; at != FBaseShifts.end(); ++at)
    at->Shift += Shift;
}

std::int64_t TPrecontigWords::Start(const RSlot& Slot) const {
  if (Slot.Count != 1 || Slot.Pos < 0) return -1;
  std::int64_t pos = Slot.Pos;
  if (Slot.Epoch == FSpliceBase) {
    auto after =
        std::upper_bound(FBaseShifts.begin(), FBaseShifts.end(), pos,
                         [](std::int64_t p, const RSplice& piece) { return p < piece.From; });
    return after == FBaseShifts.begin() ? pos : pos + std::prev(after)->Shift;
  }
  for (std::uint32_t e = Slot.Epoch; e < FEpoch; ++e) {
    const RSplice& splice = FSplices[e - FSpliceBase];
    if (pos >= splice.From) pos += splice.Shift;
  }
  return pos;
}

void TPrecontigWords::SettleStarts() {
  for (RSlot& slot : FSlots) {
    if (slot.Key == 0 || slot.Count != 1 || slot.Pos < 0) continue;
    slot.Pos = std::int32_t(Start(slot));
    slot.Epoch = FEpoch;
  }
  FSplices.clear();
  FBaseShifts.clear();
  FSpliceBase = FEpoch;
}

void TPrecontigWords::Remove(std::uint64_t Hash) {
  RSlot* slot = const_cast<RSlot*>(Find(Hash));
  if (slot == nullptr || slot->Count <= 0) return;
  --slot->Count;
  // The occurrence left over is somewhere else: its start is not known.
  slot->Pos = -1;
}

bool TPrecontigWords::Confirmed(const RSlot& Slot, const char* Word) const {
  const std::size_t len = std::size_t(FLen);
  const std::int64_t start = Start(Slot);
  if (start >= 0 && std::size_t(start) + len <= FText.size() &&
      std::memcmp(FText.data() + start, Word, len) == 0)
    return true;
  return memmem(FText.data(), FText.size(), Word, len) != nullptr;
}

int TPrecontigWords::Strand(const std::string& Read) const {
  const std::string text = UpperAscii(Read);
  const std::size_t len = std::size_t(FLen);
  if (FLen < 1 || text.size() <= len || FText.size() < len) return 0;
  // Words start before the last possible start.
  const std::size_t limit = text.size() - len;
  const auto shares = [&](const std::string& t) {
    const std::vector<std::uint64_t> hashes = WordHashes(t, FLen);
    for (std::size_t p = 0; p < limit; ++p) {
      if (p + kAhead < limit) Prefetch(hashes[p + kAhead]);
      const RSlot* slot = Find(hashes[p]);
      if (slot && slot->Count > 0 && Confirmed(*slot, t.data() + p)) return true;
    }
    return false;
  };
  if (shares(text)) return 1;
  if (shares(sequence::ReverseComplement(text))) return -1;
  return 0;
}

std::int64_t TPrecontigWords::KnownStart(const std::string& Word) const {
  if (FLen < 1 || Word.size() != std::size_t(FLen)) return -1;
  const RSlot* slot = Find(WordHashes(Word, FLen).front());
  return slot ? Start(*slot) : -1;
}

std::vector<std::pair<std::int64_t, std::int64_t>>
TPrecontigWords::SharedWords(const std::string& Read) const {
  std::vector<std::pair<std::int64_t, std::int64_t>> hits;
  const std::size_t len = std::size_t(FLen);
  if (FLen < 1 || Read.size() < len) return hits;
  const std::vector<std::uint64_t> hashes = WordHashes(Read, FLen);
  // Every few words are enough for a vote and for the line through them.
  for (std::size_t p = 0; p < hashes.size(); p += kDiagonalStep) {
    if (p + kAhead * kDiagonalStep < hashes.size()) Prefetch(hashes[p + kAhead * kDiagonalStep]);
    const RSlot* slot = Find(hashes[p]);
    const std::int64_t start = slot ? Start(*slot) : -1;
    if (start < 0 || std::size_t(start) + len > FText.size() ||
        std::memcmp(FText.data() + start, Read.data() + p, len) != 0)
      continue;
    hits.emplace_back(start - std::int64_t(p), std::int64_t(p));
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

} // namespace assembly
