#include "sequence/AlignKernelScore.h"

#include "sequence/AlignKernel.h"
#include "sequence/AlignKernelScorePass.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

namespace sequence::kernel {

namespace detail {

// The baseline of every x86-64 processor.
void SubStringEndsSse2(const RSubStringTask& Task, const REngScor& Scores, std::int16_t* Work,
                       std::int32_t* Score, std::int32_t* Column) {
  SubStringEndsPass<TScoreV8, 8>(Task, Scores, Work, Score, Column);
}

void LocalBestSse2(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb, std::int64_t L2,
                   const REngScor& Scores, std::int64_t Deficit, std::int16_t* Work,
                   std::int64_t& Best, std::int64_t& BestJ, std::int64_t& BestI) {
  LocalBestPass<TScoreV8, 8>(A, L1, Rb, L2, Scores, Deficit, Work, Best, BestJ, BestI);
}

void LocalStripSse2(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R, int Blocks,
                    const REngScor& Scores, int Threshold, std::int64_t& Best, std::int64_t& BestJ,
                    std::int64_t& BestI, std::vector<std::int64_t>& Alive) {
  LocalStripPass<TScoreV8, 8>(Q, L1, R, Blocks, Scores, Threshold, Best, BestJ, BestI, Alive);
}

} // namespace detail

namespace {

using TPassFn = void (*)(const detail::RSubStringTask&, const REngScor&, std::int16_t*,
                         std::int32_t*, std::int32_t*);

struct TChoice {
  TPassFn Pass;
  int Lanes;
};

TChoice Choose() {
  switch (ActiveIsa()) {
  case TIsa::Avx512:
    return {detail::SubStringEndsAvx512, 32};
  case TIsa::Avx2:
    return {detail::SubStringEndsAvx2, 16};
  default:
    return {detail::SubStringEndsSse2, 8};
  }
}

// Work arrays aligned for the widest vector.
struct TAlignedFree {
  void operator()(std::int16_t* p) const { std::free(p); }
};
using TAligned = std::unique_ptr<std::int16_t[], TAlignedFree>;

TAligned Allocate(std::size_t Values) {
  const std::size_t bytes = (Values * sizeof(std::int16_t) + 63) / 64 * 64;
  return TAligned(static_cast<std::int16_t*>(std::aligned_alloc(64, bytes)));
}

// The largest change of a score in one step: scores of n steps stay within n times it.
long long LargestStep(const REngScor& Scores) {
  return std::max(
      {std::llabs(Scores.Match), std::llabs(Scores.NonMatch), std::llabs(Scores.GapOpen)});
}

} // namespace

int ScoreLanes() { return Choose().Lanes; }

namespace {

// Rows the strip holds beyond the last row where a fresh start can be alive: a cell of its last
// row must then score this many matches net to be alive, which chance alone hardly gives.
constexpr std::int64_t kStripMargin = 24;
// Widest strip, in vectors.
constexpr std::int64_t kStripBlocks = 16;

// Padded 16-bit letters: Text's letter k at [k], Fill after them (letters are 0..255).
TAligned Letters(const std::string& Text, std::size_t Size, std::int16_t Fill) {
  TAligned out = Allocate(Size);
  if (!out) return out;
  std::fill(out.get(), out.get() + Size, Fill);
  for (std::size_t k = 0; k < Text.size(); ++k)
    out[k] = std::int16_t(static_cast<unsigned char>(Text[k]));
  return out;
}

struct RIsaPasses {
  detail::TLocalPassFn Pass;
  detail::TLocalStripFn Strip;
  std::int64_t Lanes;
};

RIsaPasses LocalPasses() {
  switch (ActiveIsa()) {
  case TIsa::Avx512:
    return {detail::LocalBestAvx512, detail::LocalStripAvx512, 32};
  case TIsa::Avx2:
    return {detail::LocalBestAvx2, detail::LocalStripAvx2, 16};
  default:
    return {detail::LocalBestSse2, detail::LocalStripSse2, 8};
  }
}

// The whole-matrix pass (with Deficit, or kNoDeficit) of Seq1's columns First..Last (1-based)
// against Seq2; End1 counts from Seq1's start.
bool LocalWindow(const std::string& Seq1, std::int64_t First, std::int64_t Last,
                 const std::string& Seq2, const REngScor& Scores, std::int64_t Deficit,
                 TLocalEnd& End) {
  const RIsaPasses isa = LocalPasses();
  const std::int64_t l1 = Last - First + 1, l2 = std::int64_t(Seq2.size()), lanes = isa.Lanes;
  TAligned a = Allocate(std::size_t(l1 + 2 * lanes + 2));
  TAligned rb = Allocate(std::size_t(l2 + 2 * lanes + 2));
  TAligned work = Allocate(std::size_t(3 * (l1 + 2 * lanes + 2)));
  if (!a || !rb || !work) return false;
  // Padding letters never equal a letter (those are 0..255).
  std::fill(a.get(), a.get() + l1 + 2 * lanes + 2, std::int16_t(-1));
  std::fill(rb.get(), rb.get() + l2 + 2 * lanes + 2, std::int16_t(-2));
  for (std::int64_t i = 1; i <= l1; ++i)
    a[std::size_t(i)] = std::int16_t(static_cast<unsigned char>(Seq1[std::size_t(First + i - 2)]));
  for (std::int64_t r = 1; r <= l2; ++r)
    rb[std::size_t(r)] = std::int16_t(static_cast<unsigned char>(Seq2[std::size_t(l2 - r)]));
  isa.Pass(a.get(), l1, rb.get(), l2, Scores, Deficit, work.get(), End.Score, End.End2, End.End1);
  if (End.Score > 0) End.End1 += First - 1;
  return true;
}

} // namespace

void KeepLaterEnd(TLocalEnd& Kept, const TLocalEnd& Other) {
  if (Other.Score <= 0) return;
  if (Other.Score > Kept.Score ||
      (Other.Score == Kept.Score &&
       (Other.End2 > Kept.End2 || (Other.End2 == Kept.End2 && Other.End1 > Kept.End1))))
    Kept = Other;
}

TLocalPlan PlanLocal(std::int64_t L1, const std::string& Seq2, const REngScor& Scores,
                     std::int64_t Floor) {
  TLocalPlan plan;
  const std::int64_t l2 = std::int64_t(Seq2.size()), lanes = LocalPasses().Lanes;
  const long long step = LargestStep(Scores);
  // The thresholds Match * row - Deficit of every lane must stay within 16 bits, and a floor
  // above Match * l2 is no score at all.
  if (Floor == kNoFloor || Scores.Match <= 0 || Scores.NonMatch > 0 || Scores.GapOpen >= 0 ||
      (l2 + 2 * lanes + 2) * step >= 32767 || L1 < 1)
    return plan;
  plan.Deficit = std::max<std::int64_t>(0, std::int64_t(Scores.Match) * l2 - Floor);
  const std::int64_t gap = -std::int64_t(Scores.GapOpen);
  const std::int64_t startRows = plan.Deficit / Scores.Match + 1;
  const std::int64_t blocks = (startRows + kStripMargin + lanes - 1) / lanes;
  if (blocks <= kStripBlocks && blocks * lanes < l2) {
    plan.Blocks = int(blocks);
    plan.StripRows = blocks * lanes;
    // An alignment ending in the strip's last row that scores its alive threshold.
    plan.StripReach = plan.StripRows + plan.Deficit / gap + 2;
    // Below that row it holds the read's other rows and the gaps it can still afford.
    plan.StripAhead = (l2 - plan.StripRows) + plan.Deficit / gap + 2;
  }
  return plan;
}

bool LocalStripEnd(const std::string& Seq1, std::int64_t First, std::int64_t Last,
                   const std::string& Seq2, const REngScor& Scores, const TLocalPlan& Plan,
                   TLocalEnd& End, std::vector<std::int64_t>& Alive) {
  End = {};
  if (Plan.Blocks < 1 || First < 1 || Last > std::int64_t(Seq1.size()) || Last < First)
    return false;
  const RIsaPasses isa = LocalPasses();
  const std::int64_t l1 = Last - First + 1, S = Plan.StripRows;
  TAligned q = Allocate(std::size_t(l1 + 2 * S + isa.Lanes));
  TAligned r = Letters(Seq2.substr(0, std::size_t(S)), std::size_t(S), -2);
  if (!q || !r) return false;
  std::fill(q.get(), q.get() + l1 + 2 * S + isa.Lanes, std::int16_t(-1));
  for (std::int64_t i = 1; i <= l1; ++i)
    q[std::size_t(l1 + S - i)] =
        std::int16_t(static_cast<unsigned char>(Seq1[std::size_t(First + i - 2)]));
  const std::size_t before = Alive.size();
  isa.Strip(q.get(), l1, r.get(), Plan.Blocks, Scores, int(Scores.Match * S - Plan.Deficit),
            End.Score, End.End2, End.End1, Alive);
  if (End.Score > 0) End.End1 += First - 1;
  for (std::size_t k = before; k < Alive.size(); ++k)
    Alive[k] += First - 1;
  return true;
}

bool LocalWindowEnd(const std::string& Seq1, std::int64_t First, std::int64_t Last,
                    const std::string& Seq2, const REngScor& Scores, const TLocalPlan& Plan,
                    TLocalEnd& End) {
  End = {};
  const long long step = LargestStep(Scores);
  const std::int64_t l2 = std::int64_t(Seq2.size());
  if (First < 1 || Last > std::int64_t(Seq1.size()) || Last < First || l2 < 1 ||
      (std::min(Last - First + 1, l2) + 2) * step >= 32767)
    return false;
  return LocalWindow(Seq1, First, Last, Seq2, Scores, Plan.Deficit, End);
}

std::vector<std::pair<std::int64_t, std::int64_t>>
LocalWindows(const std::vector<std::int64_t>& Alive, std::int64_t L1, const TLocalPlan& Plan) {
  std::vector<std::pair<std::int64_t, std::int64_t>> windows;
  for (std::int64_t c : Alive) {
    const std::int64_t first = std::max<std::int64_t>(1, c - Plan.StripReach);
    const std::int64_t last = std::min(L1, c + Plan.StripAhead);
    if (!windows.empty() && first <= windows.back().second + 1)
      windows.back().second = std::max(windows.back().second, last);
    else
      windows.emplace_back(first, last);
  }
  return windows;
}

bool LocalEnd(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
              TLocalEnd& End, std::int64_t Floor) {
  const std::int64_t l1 = std::int64_t(Seq1.size()), l2 = std::int64_t(Seq2.size());
  const long long step = LargestStep(Scores);
  if ((std::min(l1, l2) + 2) * step >= 32767 || l1 < 1 || l2 < 1) return false;
  const TLocalPlan plan = PlanLocal(l1, Seq2, Scores, Floor);
  End = {};
  if (plan.Blocks < 1) return LocalWindow(Seq1, 1, l1, Seq2, Scores, plan.Deficit, End);
  // The first rows as a strip over every column, the rows below only where a cell of the strip's
  // last row can still lead to the floor.
  std::vector<std::int64_t> alive;
  if (!LocalStripEnd(Seq1, 1, l1, Seq2, Scores, plan, End, alive)) return false;
  for (const auto& [first, last] : LocalWindows(alive, l1, plan)) {
    TLocalEnd window;
    if (!LocalWindow(Seq1, first, last, Seq2, Scores, plan.Deficit, window)) return false;
    KeepLaterEnd(End, window);
  }
  return true;
}

bool SubStringEndsFit(std::size_t Rows, const REngScor& Scores) {
  // Every score and candidate stays within Rows times the largest step, plus one step, above the
  // value that marks cells not computed.
  const long long step =
      std::max({std::llabs(Scores.Match), std::llabs(Scores.NonMatch), std::llabs(Scores.GapOpen)});
  return (static_cast<long long>(Rows) + 2) * step < -detail::kDeadScore;
}

bool SubStringEnds(const std::string& Precontig, const std::vector<const std::string*>& Reads,
                   const std::vector<std::int64_t>& Floors, const REngScor& Scores,
                   std::vector<TSubStringEnd>& Ends) {
  const TChoice choice = Choose();
  const std::size_t lanes = std::size_t(choice.Lanes);
  if (Reads.empty() || Reads.size() > lanes) return false;
  std::size_t rows = 0, shortest = SIZE_MAX;
  for (const std::string* read : Reads) {
    rows = std::max(rows, read->size());
    shortest = std::min(shortest, read->size());
  }
  if (!SubStringEndsFit(rows, Scores)) return false;

  TAligned profile = Allocate((rows + 1) * lanes);
  TAligned work = Allocate((rows + 1) * lanes);
  if (!profile || !work) return false;
  std::fill(profile.get(), profile.get() + (rows + 1) * lanes, std::int16_t(-1));
  std::vector<int> last(lanes, 0);
  // Deficit: how far below Match * its length a read's best may fall. A read without a floor is
  // never skipped; empty lanes, whose cells never rise above 0, are never alive.
  // The largest deficit keeps every cell alive: a cell in row j holds at least j * GapOpen, and
  // j * (Match - GapOpen) stays below this cap in the range the pass holds. A larger deficit (a
  // very low floor) cut to the cap still leaves a floor: the read's best loses at most one step
  // per letter.
  constexpr long long kAllAlive = INT16_MAX;
  // The bounds below hold only for scores that reward a match and punish a mismatch and a gap.
  const bool boundsHold = Scores.Match > 0 && Scores.NonMatch <= 0 && Scores.GapOpen < 0;
  std::vector<std::int16_t> deficit(lanes, std::int16_t(std::max(0, Scores.Match - 1)));
  bool allFloored = true;
  std::array<bool, 256> inReads{};
  for (std::size_t k = 0; k < Reads.size(); ++k) {
    const std::string& read = *Reads[k];
    last[k] = int(read.size());
    long long d = kAllAlive;
    if (boundsHold && k < Floors.size() && Floors[k] != kNoFloor)
      d = static_cast<long long>(Scores.Match) * static_cast<long long>(read.size()) - Floors[k];
    else
      allFloored = false;
    deficit[k] = std::int16_t(std::clamp<long long>(d, 0, kAllAlive));
    for (std::size_t j = 1; j <= read.size(); ++j) {
      const unsigned char c = static_cast<unsigned char>(read[j - 1]);
      profile[j * lanes + k] = std::int16_t(c);
      inReads[c] = true;
    }
  }
  // A column whose letter no read holds costs every alignment that crosses it a mismatch or a
  // gap: at least Cost less than a match. A cell in row j can reach at most Match for each row
  // left, less that for each such column among the next (shortest read) - j; the pass skips
  // more cells with that bound. It needs a floor for every read (a read without one is never
  // skipped).
  const bool bounded = allFloored && boundsHold;
  const std::int32_t cost = bounded ? std::min(Scores.Match - Scores.NonMatch, -Scores.GapOpen) : 0;
  const int reach = bounded ? int(shortest) : 0;
  const std::int64_t m = std::int64_t(Precontig.size());
  std::vector<std::int32_t> foreign(rows + 2 + std::size_t(m) + std::size_t(reach), 0);
  std::int32_t* foreignAt0 = foreign.data() + rows + 1;
  if (cost > 0) {
    for (std::int64_t t = 1; t <= m; ++t)
      foreignAt0[t] =
          foreignAt0[t - 1] +
          (inReads[static_cast<unsigned char>(Precontig[std::size_t(t - 1)])] ? 0 : cost);
    std::fill(foreignAt0 + m + 1, foreignAt0 + m + 1 + reach, foreignAt0[m]);
  }
  detail::RSubStringTask task;
  task.P = reinterpret_cast<const std::uint8_t*>(Precontig.data());
  task.M = m;
  task.Profile = profile.get();
  task.Rows = int(rows);
  task.Last = last.data();
  task.Deficit = deficit.data();
  task.Foreign = foreignAt0;
  task.Reach = reach;
  std::vector<std::int32_t> score(lanes), column(lanes);
  choice.Pass(task, Scores, work.get(), score.data(), column.data());
  Ends.assign(Reads.size(), {});
  for (std::size_t k = 0; k < Reads.size(); ++k)
    Ends[k] = {score[k], column[k]};
  return true;
}

} // namespace sequence::kernel
