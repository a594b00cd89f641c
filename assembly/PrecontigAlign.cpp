#include "assembly/PrecontigAlign.h"

#include "assembly/ParallelRun.h"
#include "assembly/WordIndex.h"
#include "foundation/clRamLog.h"
#include "sequence/AlignKernelScore.h"
#include "sequence/AlignmentSubStr.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace assembly {

using sequence::REngScor;

namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 4;
// Half-width of the band that gives the score the best alignment reaches at least.
constexpr int kBandHalfWidth = 24;
// Shared words beyond which a read is taken for a repeat.
constexpr std::size_t kHitLimit = 200000;
// Texts shorter than this are scanned on one thread.
constexpr std::size_t kScanPiece = 32768;
// Pieces of a local alignment are at least this many columns wide (before their overlap).
constexpr std::int64_t kMinPiece = 2048;

// The bounds below hold for scores that reward a match and punish a mismatch and a gap.
bool BoundsApply(const REngScor& s) { return s.Match > 0 && s.NonMatch <= 0 && s.GapOpen < 0; }

void CountHits(std::vector<int>& Diagonals, TDiagonalHits& Hits) {
  std::sort(Diagonals.begin(), Diagonals.end());
  Hits.clear();
  for (std::size_t k = 0; k < Diagonals.size();) {
    std::size_t e = k;
    while (e < Diagonals.size() && Diagonals[e] == Diagonals[k])
      ++e;
    Hits.emplace_back(Diagonals[k], int(e - k));
    k = e;
  }
}

// The read's words, sorted by hash, for looking up where a text word occurs in the read.
struct RReadWords {
  std::vector<std::pair<std::uint64_t, int>> Sorted;
  TWordSet Set{{}};
  RReadWords(std::string_view Read, int K) {
    const std::vector<std::uint64_t> hashes = WordHashes(Read, K);
    Sorted.reserve(hashes.size());
    for (std::size_t p = 0; p < hashes.size(); ++p)
      Sorted.emplace_back(hashes[p], int(p));
    std::sort(Sorted.begin(), Sorted.end());
    Set = TWordSet(hashes);
  }
};

// Best score of the alignments that keep to the band |i - j - Diagonal| <= kBandHalfWidth
// (columns i over Seq1, rows j over Seq2, 1-based): every such alignment is one of the whole
// matrix's, so the best alignment scores at least this. kNone when the band holds no end.
std::int64_t BandScore(const std::string& Seq1, const std::string& Seq2, int Diagonal,
                       bool SubString, const REngScor& Scores) {
  const std::int64_t m = std::int64_t(Seq1.size()), n = std::int64_t(Seq2.size());
  constexpr int w = kBandHalfWidth, width = 2 * w + 1;
  std::vector<std::int64_t> prev(width + 1, kNone), cur(width + 1, kNone);
  for (int t = 0; t < width; ++t) {
    const std::int64_t i = Diagonal - w + t;
    prev[t] = (i >= 0 && i <= m) ? 0 : kNone;
  }
  std::int64_t best = kNone;
  for (std::int64_t j = 1; j <= n; ++j) {
    const char rj = Seq2[std::size_t(j - 1)];
    for (int t = 0; t < width; ++t) {
      const std::int64_t i = j + Diagonal - w + t;
      std::int64_t v = kNone;
      if (i == 0) {
        v = SubString ? j * Scores.GapOpen : 0;
      } else if (i >= 1 && i <= m) {
        if (prev[t] != kNone)
          v = prev[t] + (Seq1[std::size_t(i - 1)] == rj ? Scores.Match : Scores.NonMatch);
        if (prev[t + 1] != kNone) v = std::max(v, prev[t + 1] + Scores.GapOpen);
        if (t > 0 && cur[t - 1] != kNone) v = std::max(v, cur[t - 1] + Scores.GapOpen);
        if (!SubString) {
          v = std::max<std::int64_t>(v, 0);
          best = std::max(best, v);
        } else if (j == n && v != kNone) {
          best = std::max(best, v);
        }
      }
      cur[t] = v;
    }
    std::swap(prev, cur);
  }
  return best;
}

int BestDiagonal(const TDiagonalHits& Hits) {
  auto best = Hits.begin();
  for (auto it = Hits.begin(); it != Hits.end(); ++it)
    if (it->second > best->second) best = it;
  return best->first;
}

// Columns [First, Last] (1-based) of the precontig that hold every alignment scoring at least
// Floor, given that each of them has a run of Word equal letters. False when the floor proves
// nothing.
struct RWindow {
  std::int64_t First = 0, Last = 0;
};

bool WindowFor(const TDiagonalHits& Hits, std::int64_t m, std::int64_t n, std::int64_t Floor,
               bool SubString, int Word, const REngScor& s, RWindow& Window) {
  if (Floor == kNone || Floor <= 0) return false;
  const std::int64_t M = s.Match, mismatch = std::int64_t(s.Match) - s.NonMatch,
                     gap = -std::int64_t(s.GapOpen);
  // An alignment scoring at least Floor loses at most Match * n - Floor against all matches,
  // and each mismatch or gap costs at least cheapest.
  const std::int64_t deficit = M * n - Floor;
  if (deficit < 0) return false;
  const std::int64_t cheapest = std::min(mismatch, gap);
  const std::int64_t edits = deficit / cheapest;
  // Its matches fall into at most edits + 1 runs; the longest must reach a shared word.
  std::int64_t longestRun = 0;
  if (SubString) {
    // The read is aligned end to end: all its letters but the edits match.
    longestRun = (n - edits) / (edits + 1);
  } else {
    // At least Floor plus what the edits cost must come from matches.
    const std::int64_t least = std::min(-std::int64_t(s.NonMatch), gap);
    // The bound below falls with the edits only from this floor on.
    if (Floor <= least) return false;
    longestRun = (Floor + least * edits) / (M * (edits + 1));
  }
  if (longestRun < Word) return false;
  // Along an alignment column - row moves by one per gap; it touches a shared diagonal.
  const std::int64_t first = std::max<std::int64_t>(1, Hits.front().first - edits + 1);
  const std::int64_t last = std::min<std::int64_t>(m, Hits.back().first + n + edits);
  if (last < first) return false;
  Window.First = first;
  Window.Last = last;
  return true;
}

// Score of a local alignment from its aligned strings (neither input holds a '-').
std::int64_t AlignedScore(const std::string& A1, const std::string& A2, const REngScor& s) {
  std::int64_t score = 0;
  for (std::size_t k = 0; k < A1.size(); ++k) {
    if (A1[k] == '-' || A2[k] == '-')
      score += s.GapOpen;
    else
      score += A1[k] == A2[k] ? s.Match : s.NonMatch;
  }
  return score;
}

// The local alignment cut into pieces of columns, each with enough columns before it that every
// alignment ending in it that could win lies inside; the pieces are aligned side by side.
bool AlignLocalInPieces(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                        int& End2, const REngScor& Scores, foundation::TRamLog* Log,
                        unsigned Threads, std::int64_t Floor) {
  const std::int64_t m = std::int64_t(Seq1.size()), n = std::int64_t(Seq2.size());
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const bool dashes = Seq1.find('-') != std::string::npos || Seq2.find('-') != std::string::npos;
  std::int64_t pieces = 1, overlap = 0;
  if (BoundsApply(Scores) && !dashes) {
    // An alignment scoring at least Floor (0 when unknown) spans at most this many columns.
    const std::int64_t gap = -std::int64_t(Scores.GapOpen);
    overlap = n + (std::int64_t(Scores.Match) * n - std::max<std::int64_t>(Floor, 0)) / gap + 2;
    pieces = std::min<std::int64_t>(Threads, m / std::max(kMinPiece, overlap));
  }
  if (pieces <= 1) {
    PrunedCounters().Whole++;
    return sequence::AlignLocal(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log);
  }
  PrunedCounters().Pieces++;
  struct RPiece {
    std::int64_t Owned = 0, From = 0; // first owned column, first aligned column (1-based)
    std::string A1, A2;
    int S1 = 0, S2 = 0, E1 = 0, E2 = 0;
    bool Ok = false;
    std::int64_t Score = 0;
    std::vector<std::string> LogLines;
  };
  std::vector<RPiece> parts(static_cast<std::size_t>(pieces));
  for (std::int64_t k = 0; k < pieces; ++k) {
    parts[std::size_t(k)].Owned = 1 + m * k / pieces;
    parts[std::size_t(k)].From = std::max<std::int64_t>(1, parts[std::size_t(k)].Owned - overlap);
  }
  ParallelFor(parts.size(), Threads, [&](std::size_t k) {
    RPiece& p = parts[k];
    const std::int64_t to = k + 1 < parts.size() ? parts[k + 1].Owned - 1 : m;
    p.A1 = Seq1.substr(std::size_t(p.From - 1), std::size_t(to - p.From + 1));
    p.A2 = Seq2;
    foundation::TRamLog local;
    if (Log) local.SetVerbosity(Log->Verbosity());
    p.Ok = sequence::AlignLocal(p.A1, p.A2, p.S1, p.S2, p.E1, p.E2, Scores, Log ? &local : nullptr);
    p.LogLines = local.Lines();
    if (p.Ok) p.Score = AlignedScore(p.A1, p.A2, Scores);
  });
  for (const RPiece& p : parts)
    if (!p.Ok) {
      if (Log) ReplayLog(*Log, p.LogLines);
      return false;
    }
  // The best score; among equals the end cell last in row order; for one cell, the piece that
  // owns its column (its alignment is the whole matrix's).
  const RPiece* win = nullptr;
  auto column = [](const RPiece& p) { return p.From - 1 + p.E1; };
  for (const RPiece& p : parts) {
    if (win == nullptr || p.Score > win->Score) {
      win = &p;
      continue;
    }
    if (p.Score < win->Score) continue;
    if (p.E2 > win->E2 || (p.E2 == win->E2 && column(p) > column(*win))) win = &p;
    // Same cell: pieces come in column order, and the later piece owns it only when it begins
    // at or before the cell.
    else if (p.E2 == win->E2 && column(p) == column(*win) && p.Owned <= column(p))
      win = &p;
  }
  Start1 = int(win->From - 1 + win->S1);
  End1 = int(column(*win));
  Start2 = win->S2;
  End2 = win->E2;
  Seq1 = win->A1;
  Seq2 = win->A2;
  return true;
}

} // namespace

RPrunedCounters& PrunedCounters() {
  static RPrunedCounters counters;
  return counters;
}

bool ScanDiagonals(std::string_view Text, std::string_view Read, int K, unsigned Threads,
                   std::size_t Limit, TDiagonalHits& Hits) {
  Hits.clear();
  if (K < 1 || Read.size() < std::size_t(K) || Text.size() < std::size_t(K)) return true;
  const RReadWords words(Read, K);
  const std::size_t starts = Text.size() - std::size_t(K) + 1;
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t pieces =
      std::max<std::size_t>(1, std::min<std::size_t>(Threads, starts / kScanPiece));
  std::vector<std::vector<int>> found(pieces);
  std::vector<char> overflow(pieces, 0);
  ParallelFor(pieces, Threads, [&](std::size_t k) {
    const std::size_t from = starts * k / pieces, to = starts * (k + 1) / pieces;
    const std::vector<std::uint64_t> hashes =
        WordHashes(Text.substr(from, to - from + std::size_t(K) - 1), K);
    std::vector<int>& out = found[k];
    for (std::size_t q = 0; q < hashes.size(); ++q) {
      if (!words.Set.Contains(hashes[q])) continue;
      auto it =
          std::lower_bound(words.Sorted.begin(), words.Sorted.end(), std::make_pair(hashes[q], 0));
      for (; it != words.Sorted.end() && it->first == hashes[q]; ++it)
        out.push_back(int(from + q) - it->second);
      if (out.size() > Limit) {
        overflow[k] = 1;
        return;
      }
    }
  });
  std::vector<int> diagonals;
  for (std::size_t k = 0; k < pieces; ++k) {
    if (overflow[k]) return false;
    diagonals.insert(diagonals.end(), found[k].begin(), found[k].end());
  }
  if (diagonals.size() > Limit) return false;
  CountHits(diagonals, Hits);
  return true;
}

bool AlignLocalPruned(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                      int& End2, const REngScor& Scores, foundation::TRamLog* Log,
                      unsigned Threads) {
  sequence::detail::CheckAlignInput(Seq1, "Seq1");
  sequence::detail::CheckAlignInput(Seq2, "Seq2");
  const std::int64_t m = std::int64_t(Seq1.size()), n = std::int64_t(Seq2.size());
  std::int64_t floor = kNone;
  TDiagonalHits hits;
  if (BoundsApply(Scores) &&
      ScanDiagonals(Seq1, Seq2, kPrunedWordLength, Threads, kHitLimit, hits) && !hits.empty()) {
    floor = BandScore(Seq1, Seq2, BestDiagonal(hits), false, Scores);
    RWindow window;
    if (WindowFor(hits, m, n, floor, false, kPrunedWordLength, Scores, window) &&
        (window.Last - window.First + 1) * 2 <= m) {
      PrunedCounters().Windows++;
      std::string part =
          Seq1.substr(std::size_t(window.First - 1), std::size_t(window.Last - window.First + 1));
      std::string read = Seq2;
      int s1 = 0, s2 = 0, e1 = 0, e2 = 0;
      if (!sequence::AlignLocal(part, read, s1, s2, e1, e2, Scores, Log)) return false;
      Start1 = int(window.First - 1) + s1;
      End1 = int(window.First - 1) + e1;
      Start2 = s2;
      End2 = e2;
      Seq1 = std::move(part);
      Seq2 = std::move(read);
      return true;
    }
  }
  return AlignLocalInPieces(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log, Threads, floor);
}

void PlaceReads(const std::string& Precontig, RPlacement* First, std::size_t Count,
                const REngScor& Scores, const foundation::TRamLog* Log) {
  std::vector<const std::string*> reads;
  bool fits = BoundsApply(Scores);
  for (std::size_t k = 0; k < Count; ++k) {
    const std::string& read = First[k].Aligned;
    // The plain alignment reports bad input.
    fits = fits && !read.empty() && read.size() <= Precontig.size() && !Precontig.empty();
    reads.push_back(&read);
  }
  std::vector<sequence::kernel::TSubStringEnd> ends;
  fits = fits && sequence::kernel::SubStringEnds(Precontig, reads, Scores, ends);
  const std::int64_t m = std::int64_t(Precontig.size());
  for (std::size_t k = 0; k < Count; ++k) {
    RPlacement& p = First[k];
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

} // namespace assembly
