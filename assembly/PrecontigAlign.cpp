#include "assembly/PrecontigAlign.h"

#include "assembly/ParallelRun.h"
#include "assembly/PrecontigWords.h"
#include "assembly/WordIndex.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "sequence/AlignKernelScore.h"
#include "sequence/AlignmentSubStr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace assembly {

using sequence::REngScor;

namespace {

// Precontigs shorter than twice the read plus this are aligned whole.
constexpr std::int64_t kMinPiece = 2048;
// Shortest piece of a split local alignment, in overlaps.
constexpr std::int64_t kPieceOverlaps = 4;

// The bounds below hold for scores that reward a match and punish a mismatch and a gap.
bool BoundsApply(const REngScor& s) { return s.Match > 0 && s.NonMatch <= 0 && s.GapOpen < 0; }

// Word length of the placement index.
constexpr int kWord = 16;
// Half-width of the band that gives a read's floor.
constexpr int kBandHalfWidth = 24;
// Half-width of the band that gives a merge's floor: narrow, since it follows the line through
// the read's words and only has to give a floor near the best.
constexpr int kMergeBandHalfWidth = 12;
// Largest drift of either band, in columns per row.
constexpr double kMaxDrift = 0.25;
// Words a read may share with the precontig before the floor is not worth looking for.
constexpr std::size_t kHitLimit = 20000;
// Word length of the merge's floor search: short, since marks break the precontig's words.
constexpr int kFloorWord = 12;
// Bits of the filter of the read's words (as a power of two), and precontig starts per piece of
// the floor search.
constexpr int kFilterBits = 16;
constexpr std::int64_t kFloorPiece = 16384;

// The band through a read's shared words (diagonal, read position; sorted by diagonal): gaps on
// one side of the precontig (marks where a merged read had a letter more) make the alignment
// drift off its diagonal along the read, so the band follows the line fitted through the words
// near the best diagonal. Start is the line's diagonal at read position 0.
struct RBand {
  std::int64_t Best = 0; // the diagonal most words lie on
  double Start = 0, Drift = 0;
};
template <class THit> RBand FitBand(const std::vector<THit>& Hits, std::size_t ReadLength) {
  RBand band;
  band.Best = MostSharedDiagonal(Hits, [](const THit& h) { return std::int64_t(h.first); });
  const std::int64_t near = std::int64_t(ReadLength) / 8 + kWord;
  double sp = 0, sd = 0, spp = 0, spd = 0, count = 0;
  for (const auto& [d, p] : Hits) {
    if (std::abs(std::int64_t(d) - band.Best) > near) continue;
    sp += double(p);
    sd += double(d);
    spp += double(p) * double(p);
    spd += double(p) * double(d);
    ++count;
  }
  const double spread = count * spp - sp * sp;
  band.Drift = std::clamp(spread > 0 ? (count * spd - sp * sd) / spread : 0, -kMaxDrift, kMaxDrift);
  band.Start = count > 0 && spread > 0 ? (sd - band.Drift * sp) / count : double(band.Best);
  return band;
}

// Best score of the read-against-precontig alignments that keep within HalfWidth columns of the
// band's line (columns i over the precontig, rows j over the read, 1-based: row j holds read
// position j - 1; the line's column rounded), of the whole read or, when Local, of any part of
// it: each is one of the whole matrix's, so the best alignment scores at least this.
std::int64_t BandScore(const std::string& P, const std::string& R, const RBand& Band,
                       const REngScor& Scores, bool Local = false, int HalfWidth = kBandHalfWidth) {
  const std::int64_t m = std::int64_t(P.size()), n = std::int64_t(R.size());
  // Cells outside the band or the matrix; what is added to it stays far below any score.
  constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min() / 4;
  const int w = HalfWidth, width = 2 * w + 1;
  // The band's first column in row j; it moves by 0, 1 or 2 columns from row to row (the drift
  // is at most a quarter column per row), so two cells on either side of a row stay outside.
  const double diagonal = Band.Start - Band.Drift, drift = Band.Drift;
  const auto low = [&](std::int64_t j) {
    return j + std::llround(diagonal + drift * double(j)) - w;
  };
  constexpr int pad = 2;
  std::vector<std::int32_t> prevRow(width + 2 * pad, none), curRow(width + 2 * pad, none);
  std::int32_t* prev = prevRow.data() + pad;
  std::int32_t* cur = curRow.data() + pad;
  std::int64_t lowPrev = low(0);
  for (int t = 0; t < width; ++t) {
    const std::int64_t i = lowPrev + t;
    prev[t] = (i >= 0 && i <= m) ? 0 : none;
  }
  const std::int32_t match = Scores.Match, nonMatch = Scores.NonMatch, gap = Scores.GapOpen;
  std::int32_t best = none;
  for (std::int64_t j = 1; j <= n; ++j) {
    const char rj = R[std::size_t(j - 1)];
    const std::int64_t lowHere = low(j);
    const std::int64_t shift = lowHere - lowPrev;
    // The cells over columns 1..m.
    const std::int64_t tLo = std::max<std::int64_t>(0, 1 - lowHere);
    const std::int64_t tHi = std::min<std::int64_t>(width - 1, m - lowHere);
    std::fill(cur, cur + width, none);
    if (lowHere <= 0 && -lowHere < width) cur[-lowHere] = Local ? 0 : std::int32_t(j) * gap;
    // A row whose band lies wholly left of the matrix has no cell to start from.
    std::int32_t left = tLo > 0 && tLo <= width ? cur[tLo - 1] : none;
    const std::int32_t* above = prev + shift;
    // A local alignment may start in any cell of the band.
    const std::int32_t start = Local ? 0 : none;
    for (std::int64_t t = tLo; t <= tHi; ++t) {
      const std::int32_t diag =
          above[t - 1] + (P[std::size_t(lowHere + t - 1)] == rj ? match : nonMatch);
      const std::int32_t v = std::max({diag, above[t] + gap, left + gap, start});
      cur[t] = v;
      left = v;
    }
    if (Local || j == n)
      for (std::int64_t t = tLo; t <= tHi; ++t)
        best = std::max(best, cur[t]);
    std::swap(prev, cur);
    lowPrev = lowHere;
  }
  return best < none / 2 || (Local && best <= 0) ? sequence::kernel::kNoFloor : best;
}

// Reads too short for a vote of words, and precontigs shorter than the read, get no floor.
bool FloorApplies(const std::string& P, const std::string& R) {
  return R.size() >= 2 * std::size_t(kFloorWord) && P.size() >= R.size();
}

// The best local score of the read in the stretch of the precontig around Diagonal (precontig
// position - read position), with room for the gaps the alignment may hold on either side.
std::int64_t FloorAt(const std::string& P, const std::string& R, std::int64_t Diagonal,
                     const REngScor& Scores) {
  const std::int64_t m = std::int64_t(P.size()), n = std::int64_t(R.size());
  const std::int64_t slack = n / 8 + kFloorWord;
  const std::int64_t from = std::clamp<std::int64_t>(Diagonal - slack, 0, m);
  const std::int64_t to = std::clamp<std::int64_t>(Diagonal + n + slack, 0, m);
  sequence::kernel::TLocalEnd end;
  if (to - from < 1 ||
      !sequence::kernel::LocalEnd(P.substr(std::size_t(from), std::size_t(to - from)), R, Scores,
                                  end) ||
      end.Score <= 0)
    return sequence::kernel::kNoFloor;
  return end.Score;
}

// A score the read's best local alignment against the precontig reaches at least (kNoFloor when
// none is found): the best local score in the stretch around the diagonal (precontig position -
// read position) where most of the read's words lie. Marks break words, but a read shares enough
// of them with its place to outvote chance hits; a wrong guess only gives a lower floor.
std::int64_t LocalFloor(const std::string& P, const std::string& R, const REngScor& Scores,
                        unsigned Threads) {
  const std::int64_t m = std::int64_t(P.size());
  if (!FloorApplies(P, R)) return sequence::kernel::kNoFloor;
  const std::vector<std::uint64_t> readWords = WordHashes(R, kFloorWord);
  std::vector<std::pair<std::uint64_t, int>> sorted;
  sorted.reserve(readWords.size());
  // Most precontig words are not the read's: a bit per top hash bits turns them away cheaply.
  std::vector<std::uint64_t> filter(std::size_t(1) << (kFilterBits - 6), 0);
  for (std::size_t p = 0; p < readWords.size(); ++p) {
    sorted.emplace_back(readWords[p], int(p));
    const std::uint64_t top = readWords[p] >> (64 - kFilterBits);
    filter[top >> 6] |= std::uint64_t(1) << (top & 63);
  }
  std::sort(sorted.begin(), sorted.end());
  // The precontig's words in pieces side by side.
  const std::int64_t starts = m - kFloorWord + 1;
  const std::size_t pieces = std::size_t(
      std::clamp<std::int64_t>(starts / kFloorPiece, 1, std::int64_t(std::max(1u, Threads)) * 2));
  std::vector<std::vector<std::int64_t>> found(pieces);
  // The pieces of the score pass follow at once.
  ParallelFor(
      pieces, Threads,
      [&](std::size_t k) {
        const std::int64_t from = starts * std::int64_t(k) / std::int64_t(pieces);
        const std::int64_t to = starts * std::int64_t(k + 1) / std::int64_t(pieces);
        const std::vector<std::uint64_t> words = WordHashes(
            std::string_view(P).substr(std::size_t(from), std::size_t(to - from + kFloorWord - 1)),
            kFloorWord);
        std::vector<std::int64_t>& out = found[k];
        for (std::size_t q = 0; q < words.size(); ++q) {
          const std::uint64_t top = words[q] >> (64 - kFilterBits);
          if (!(filter[top >> 6] >> (top & 63) & 1)) continue;
          auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(words[q], 0));
          for (; it != sorted.end() && it->first == words[q]; ++it)
            out.push_back(from + std::int64_t(q) - it->second);
          if (out.size() > kHitLimit) break;
        }
      },
      true);
  std::vector<std::int64_t> diagonals;
  for (const std::vector<std::int64_t>& part : found)
    diagonals.insert(diagonals.end(), part.begin(), part.end());
  if (diagonals.empty()) return sequence::kernel::kNoFloor;
  std::sort(diagonals.begin(), diagonals.end());
  return FloorAt(P, R, MostSharedDiagonal(diagonals, [](std::int64_t d) { return d; }), Scores);
}

// The best end of the local alignment with a floor (kNoFloor: none) found in pieces of columns
// side by side, each with enough columns before it that every alignment ending in it with a score
// of at least the floor (else: a positive score) lies inside; the pieces skip the cells that
// cannot reach the floor. False when a piece could not be scored.
bool EndInPieces(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
                 std::int64_t Floor, unsigned Threads, sequence::kernel::TLocalEnd& Best) {
  const std::int64_t m = std::int64_t(Seq1.size()), n = std::int64_t(Seq2.size());
  const std::int64_t gap = -std::int64_t(Scores.GapOpen), M = Scores.Match;
  // An alignment scoring at least the floor (or above 0) spans fewer columns than this.
  const std::int64_t overlap =
      n + (M * n - (Floor == sequence::kernel::kNoFloor ? 0 : Floor)) / gap + 2;
  // Every piece scores the overlap again: pieces at least four overlaps long keep that waste
  // under a quarter; up to two pieces per thread, so that a thread held up elsewhere delays little.
  const std::int64_t pieces = std::max<std::int64_t>(
      1, std::min<std::int64_t>(2 * std::int64_t(Threads), m / (kPieceOverlaps * overlap)));
  std::vector<sequence::kernel::TLocalEnd> ends(static_cast<std::size_t>(pieces));
  std::vector<char> ok(ends.size(), 0);
  ParallelFor(ends.size(), Threads, [&](std::size_t k) {
    const std::int64_t owned = 1 + m * std::int64_t(k) / pieces;
    const std::int64_t from = std::max<std::int64_t>(1, owned - overlap);
    const std::int64_t to = m * std::int64_t(k + 1) / pieces;
    ok[k] =
        sequence::kernel::LocalEnd(Seq1.substr(std::size_t(from - 1), std::size_t(to - from + 1)),
                                   Seq2, Scores, ends[k], Floor);
    if (ends[k].Score > 0) ends[k].End1 += from - 1;
  });
  // Each piece's ends are no better than the cells' true scores, and the piece that owns a
  // column sees every alignment ending there: the later end of all is the whole pass's.
  Best = {};
  for (std::size_t k = 0; k < ends.size(); ++k) {
    if (!ok[k]) return false;
    sequence::kernel::KeepLaterEnd(Best, ends[k]);
  }
  return true;
}

// Where the band through the read's words crosses the strip's last row, the rows below the strip
// will be alive: a window around it is scored with the strip's pieces at once; other alive places
// are scored after them.
constexpr std::int64_t kExpectedWindowSlack = 256;
// A strip piece is at least this many times the columns it looks back.
constexpr std::int64_t kStripPieceReaches = 8;

// The best end of the local alignment with a floor whose first rows form a strip: the strip in
// pieces of columns side by side (with the window where the read is expected), then the rows
// below in windows around the strip's alive cells. False when a part could not be scored.
bool EndByStrip(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
                const sequence::kernel::TLocalPlan& Plan, const RBand* Band, unsigned Threads,
                sequence::kernel::TLocalEnd& Best) {
  const std::int64_t m = std::int64_t(Seq1.size());
  std::pair<std::int64_t, std::int64_t> expected{1, 0}; // empty
  if (Band) {
    // Row S holds read position S - 1, at column (read position + diagonal) + 1.
    const std::int64_t S = Plan.StripRows;
    const std::int64_t crossing = S + std::llround(Band->Start + Band->Drift * double(S - 1));
    expected = {std::max<std::int64_t>(1, crossing - kExpectedWindowSlack - Plan.StripReach),
                std::min(m, crossing + kExpectedWindowSlack + Plan.StripAhead)};
  }
  const bool haveExpected = expected.first <= expected.second;
  const std::int64_t pieces =
      std::max<std::int64_t>(1, std::min<std::int64_t>(2 * std::int64_t(Threads),
                                                       m / (kStripPieceReaches * Plan.StripReach)));
  const std::size_t first = haveExpected ? 1 : 0; // task 0: the expected window
  std::vector<sequence::kernel::TLocalEnd> ends(first + std::size_t(pieces));
  std::vector<std::vector<std::int64_t>> alive(ends.size());
  std::vector<char> ok(ends.size(), 0);
  ParallelFor(
      ends.size(), Threads,
      [&](std::size_t k) {
        if (k < first) {
          ok[k] = sequence::kernel::LocalWindowEnd(Seq1, expected.first, expected.second, Seq2,
                                                   Scores, Plan, ends[k]);
          return;
        }
        const std::int64_t piece = std::int64_t(k - first);
        const std::int64_t owned = 1 + m * piece / pieces;
        const std::int64_t from = std::max<std::int64_t>(1, owned - Plan.StripReach);
        const std::int64_t to = m * (piece + 1) / pieces;
        ok[k] =
            sequence::kernel::LocalStripEnd(Seq1, from, to, Seq2, Scores, Plan, ends[k], alive[k]);
      },
      true);
  Best = {};
  std::vector<std::int64_t> columns;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    if (!ok[k]) return false;
    sequence::kernel::KeepLaterEnd(Best, ends[k]);
    columns.insert(columns.end(), alive[k].begin(), alive[k].end());
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> windows;
  for (const auto& w : sequence::kernel::LocalWindows(columns, m, Plan))
    if (!haveExpected || w.first < expected.first || w.second > expected.second)
      windows.push_back(w);
  if (windows.empty()) return true;
  std::vector<sequence::kernel::TLocalEnd> below(windows.size());
  std::vector<char> belowOk(windows.size(), 0);
  ParallelFor(windows.size(), Threads, [&](std::size_t k) {
    belowOk[k] = sequence::kernel::LocalWindowEnd(Seq1, windows[k].first, windows[k].second, Seq2,
                                                  Scores, Plan, below[k]);
  });
  for (std::size_t k = 0; k < below.size(); ++k) {
    if (!belowOk[k]) return false;
    sequence::kernel::KeepLaterEnd(Best, below[k]);
  }
  return true;
}

// The local alignment's best end found with a floor on many threads (as a strip when the floor
// allows, else in pieces), then traced back by the plain kernel in the columns it can span.
bool AlignLocalInPieces(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                        int& End2, const REngScor& Scores, foundation::TRamLog* Log,
                        unsigned Threads, const TPrecontigWords* Words) {
  const std::int64_t m = std::int64_t(Seq1.size());
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const std::int64_t gap = -std::int64_t(Scores.GapOpen), M = Scores.Match;
  // The floor below is worked out on this thread: the pieces' threads wake meanwhile.
  if (Words) ParallelWakeAhead(Threads);
  // The read's words in the index give the band where the floor is taken; else they are
  // looked for.
  RBand band;
  bool banded = false;
  std::int64_t floor = sequence::kernel::kNoFloor;
  // Scores beyond the 16-bit pass's range could also overflow the band's 32-bit cells.
  if (Words && FloorApplies(Seq1, Seq2) &&
      sequence::kernel::SubStringEndsFit(Seq2.size(), Scores)) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> hits = Words->SharedWords(Seq2);
    if (!hits.empty()) {
      band = FitBand(hits, Seq2.size());
      floor = BandScore(Seq1, Seq2, band, Scores, true, kMergeBandHalfWidth);
      banded = floor != sequence::kernel::kNoFloor;
    }
  }
  if (!banded) floor = LocalFloor(Seq1, Seq2, Scores, Threads);
  if (floor != sequence::kernel::kNoFloor) PrunedCounters().Floored++;
  sequence::kernel::TLocalEnd best;
  const sequence::kernel::TLocalPlan plan = sequence::kernel::PlanLocal(m, Seq2, Scores, floor);
  const bool found = plan.Blocks > 0 ? EndByStrip(Seq1, Seq2, Scores, plan,
                                                  banded ? &band : nullptr, Threads, best)
                                     : EndInPieces(Seq1, Seq2, Scores, floor, Threads, best);
  if (!found || best.Score <= 0) {
    PrunedCounters().Whole++;
    return sequence::AlignLocal(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log);
  }
  PrunedCounters().Pieces++;
  const std::int64_t last = best.End1;
  // Rows past the end cell play no part in the alignment, and it uses at most the rows up to it.
  const std::int64_t rows = best.End2;
  const std::int64_t span = rows + (M * rows - best.Score) / gap;
  const std::int64_t first = std::max<std::int64_t>(1, last - span + 1);
  std::string part = Seq1.substr(std::size_t(first - 1), std::size_t(last - first + 1));
  std::string read = Seq2.substr(0, std::size_t(rows));
  int s1 = 0, s2 = 0, e1 = 0, e2 = 0;
  if (!sequence::AlignLocal(part, read, s1, s2, e1, e2, Scores, Log)) return false;
  platform::Assert(e1 + first - 1 == last && e2 == best.End2,
                   "Local alignment: the scored end cell was not traced.");
  Start1 = int(first - 1) + s1;
  End1 = int(last);
  Start2 = s2;
  End2 = e2;
  Seq1 = std::move(part);
  Seq2 = std::move(read);
  return true;
}

} // namespace

RPrunedCounters& PrunedCounters() {
  static RPrunedCounters counters;
  return counters;
}

bool AlignLocalPruned(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                      int& End2, const REngScor& Scores, foundation::TRamLog* Log, unsigned Threads,
                      const TPrecontigWords* Words) {
  sequence::detail::CheckAlignInput(Seq1, "Seq1");
  sequence::detail::CheckAlignInput(Seq2, "Seq2");
  // Short precontigs, and scores the bounds do not cover, take the plain way.
  if (!BoundsApply(Scores) || Seq1.size() < 2 * Seq2.size() + kMinPiece) {
    PrunedCounters().Whole++;
    return sequence::AlignLocal(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log);
  }
  if (Words && (!Words->Usable() || Words->Text().size() != Seq1.size())) Words = nullptr;
  return AlignLocalInPieces(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log, Threads, Words);
}

TPlacementIndex::TPlacementIndex(std::string_view Precontig) {
  const std::vector<std::uint64_t> hashes = WordHashes(Precontig, kWord);
  // About one word per bucket of the top bits; the words go to their buckets in two passes.
  while (FBucketBits < 30 && (std::size_t(1) << FBucketBits) < hashes.size())
    ++FBucketBits;
  FBuckets.assign((std::size_t(1) << FBucketBits) + 1, 0);
  for (std::uint64_t h : hashes)
    ++FBuckets[Bucket(h) + 1];
  for (std::size_t b = 1; b < FBuckets.size(); ++b)
    FBuckets[b] += FBuckets[b - 1];
  std::vector<std::uint32_t> next(FBuckets.begin(), FBuckets.end() - 1);
  FWords.resize(hashes.size());
  for (std::size_t q = 0; q < hashes.size(); ++q)
    FWords[next[Bucket(hashes[q])]++] = {hashes[q], int(q)};
}

std::size_t TPlacementIndex::Bucket(std::uint64_t Hash) const {
  return FBucketBits == 0 ? 0 : std::size_t(Hash >> (64 - FBucketBits));
}

std::int64_t TPlacementIndex::Floor(const std::string& Precontig, const std::string& Read,
                                    const REngScor& Scores, int* Diagonal) const {
  if (Diagonal) *Diagonal = std::numeric_limits<int>::max();
  // Only the 16-bit pass uses a floor; scores beyond its range could also overflow the band's
  // 32-bit cells.
  if (!sequence::kernel::SubStringEndsFit(Read.size(), Scores)) return sequence::kernel::kNoFloor;
  // The diagonal (precontig position - read position) holding most shared words.
  const std::vector<std::uint64_t> hashes = WordHashes(Read, kWord);
  std::vector<std::pair<int, int>> hits; // diagonal, read position
  for (std::size_t p = 0; p < hashes.size(); ++p) {
    const std::size_t b = Bucket(hashes[p]);
    for (std::size_t k = FBuckets[b]; k < FBuckets[b + 1]; ++k) {
      if (FWords[k].first != hashes[p]) continue;
      hits.emplace_back(FWords[k].second - int(p), int(p));
      if (hits.size() > kHitLimit) return sequence::kernel::kNoFloor;
    }
  }
  if (hits.empty()) return sequence::kernel::kNoFloor;
  std::sort(hits.begin(), hits.end());
  const RBand band = FitBand(hits, Read.size());
  const std::int64_t floor = BandScore(Precontig, Read, band, Scores);
  if (Diagonal && floor != sequence::kernel::kNoFloor) *Diagonal = int(band.Best);
  return floor;
}

namespace {

// PlaceReads of the reads at Reads, with their floors (kNoFloor: none) worked out.
void PlaceGroup(const std::string& Precontig, RPlacement* const* Reads, const std::int64_t* Floors,
                std::size_t Count, const REngScor& Scores, const foundation::TRamLog* Log) {
  std::vector<const std::string*> reads;
  bool fits = BoundsApply(Scores);
  for (std::size_t k = 0; k < Count; ++k) {
    const std::string& read = Reads[k]->Aligned;
    // The plain alignment reports bad input.
    fits = fits && !read.empty() && read.size() <= Precontig.size() && !Precontig.empty();
    reads.push_back(&read);
  }
  const std::vector<std::int64_t> floors(Floors, Floors + Count);
  std::vector<sequence::kernel::TSubStringEnd> ends;
  fits = fits && sequence::kernel::SubStringEnds(Precontig, reads, floors, Scores, ends);
  const std::int64_t m = std::int64_t(Precontig.size());
  for (std::size_t k = 0; k < Count; ++k) {
    RPlacement& p = *Reads[k];
    foundation::TRamLog local;
    if (Log) local.SetVerbosity(Log->Verbosity());
    foundation::TRamLog* log = Log ? &local : nullptr;
    if (!fits) {
      PrunedCounters().Whole++;
      p.Placed = sequence::AlignSubString(Precontig, p.Aligned, p.Offset, Scores, log);
    } else {
      PrunedCounters().Scored++;
      // The best alignment scores Score; one that spans more columns than this would lose more
      // to its gaps than the read can gain.
      const std::int64_t n = std::int64_t(p.Aligned.size());
      const std::int64_t span =
          n + (std::int64_t(Scores.Match) * n - ends[k].Score) / -std::int64_t(Scores.GapOpen);
      std::int64_t last = ends[k].Column;
      std::int64_t first = std::max<std::int64_t>(1, last - span + 1);
      // The read must fit: widen to the left, then to the right (no column there scores as
      // well before the end column, so the best column stays the same).
      if (last - first + 1 < n) first = std::max<std::int64_t>(1, last - n + 1);
      if (last - first + 1 < n) last = std::min(m, first + n - 1);
      const std::string part =
          Precontig.substr(std::size_t(first - 1), std::size_t(last - first + 1));
      int offset = 0;
      p.Placed = sequence::AlignSubString(part, p.Aligned, offset, Scores, log);
      if (p.Placed) p.Offset = offset + int(first - 1);
    }
    if (!p.Placed) p.Failure = local.Lines();
  }
}

// Reads whose floors are looked for in one piece of work.
constexpr std::size_t kFloorChunk = 64;

} // namespace

void PlaceReads(const std::string& Precontig, const TPlacementIndex* Index, RPlacement* First,
                std::size_t Count, const REngScor& Scores, const foundation::TRamLog* Log) {
  std::vector<RPlacement*> reads;
  std::vector<std::int64_t> floors(Count, sequence::kernel::kNoFloor);
  const bool floored = Index && BoundsApply(Scores);
  for (std::size_t k = 0; k < Count; ++k) {
    reads.push_back(First + k);
    const std::string& read = First[k].Aligned;
    if (!floored || read.empty() || read.size() > Precontig.size()) continue;
    floors[k] = Index->Floor(Precontig, read, Scores);
    if (floors[k] != sequence::kernel::kNoFloor) PrunedCounters().Floored++;
  }
  PlaceGroup(Precontig, reads.data(), floors.data(), Count, Scores, Log);
}

void PlaceAllReads(const std::string& Precontig, const TPlacementIndex& Index, RPlacement* First,
                   std::size_t Count, const REngScor& Scores, const foundation::TRamLog* Log,
                   unsigned Threads) {
  std::vector<std::int64_t> floors(Count, sequence::kernel::kNoFloor);
  std::vector<int> diagonals(Count, std::numeric_limits<int>::max());
  if (BoundsApply(Scores))
    ParallelFor((Count + kFloorChunk - 1) / kFloorChunk, Threads, [&](std::size_t c) {
      for (std::size_t k = c * kFloorChunk; k < std::min(Count, (c + 1) * kFloorChunk); ++k) {
        const std::string& read = First[k].Aligned;
        if (read.empty() || read.size() > Precontig.size()) continue;
        floors[k] = Index.Floor(Precontig, read, Scores, &diagonals[k]);
        if (floors[k] != sequence::kernel::kNoFloor) PrunedCounters().Floored++;
      }
    });
  // Reads placed near one another share a group, so that the group's cells alive along their
  // alignments lie in one stretch of columns; reads without a floor (never skipped) come last.
  std::vector<std::size_t> order(Count);
  for (std::size_t k = 0; k < Count; ++k)
    order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return diagonals[a] < diagonals[b]; });
  std::vector<RPlacement*> reads;
  std::vector<std::int64_t> sortedFloors;
  for (std::size_t k : order) {
    reads.push_back(First + k);
    sortedFloors.push_back(floors[k]);
  }
  const std::size_t lanes = std::size_t(sequence::kernel::ScoreLanes());
  const std::size_t groups = (Count + lanes - 1) / lanes;
  // The groups without floors take longest: they are handed out first.
  ParallelFor(groups, Threads, [&](std::size_t g) {
    const std::size_t from = (groups - 1 - g) * lanes;
    PlaceGroup(Precontig, reads.data() + from, sortedFloors.data() + from,
               std::min(lanes, Count - from), Scores, Log);
  });
}

} // namespace assembly
