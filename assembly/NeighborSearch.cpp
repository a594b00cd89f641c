/*
 * Narrows the all-against-all comparison in three stages: a hash lookup, a check on the text
 * itself, then an alignment. The constructor does the first: it hashes each line's words, gathers
 * them in one bucket table and turns the hits into partner lists per row, each step reading the
 * result of the one before. NextBlockEnd and TestRows then work through the rows in blocks and
 * only read that state, so pairs can be spread over threads. In this block search, links and the
 * shared log change in Apply, outside the parallel part; SharedWordOverlap is the separate
 * single-pair route and uses none of the tables.
 */
#include "assembly/NeighborSearch.h"

#include "assembly/ParallelRun.h"
#include "foundation/clRamLog.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace assembly {

using sequence::TCubeObj;

namespace {

// Pairs that may overlap, tested in one go: enough to keep every core busy, few enough that
// Escape stays prompt.
constexpr size_t kPairsPerBlock = 2048;
// Spreads the hashes over the buckets of the word owners.
constexpr uint64_t kOwnerMix = 0x9E3779B97F4A7C15ull;

std::string UpperCase(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return Text;
}

// True at the first word of SB, from position 1 to length(SB) - W, found in SA.
bool FirstWordFound(const std::string& SA, const std::string& SB, int W) {
  const std::string_view b(SB);
  // Also keeps the subtraction below from wrapping. A text of exactly W letters has no start to
  // try. With W = 4 and 10 letters, last is 6: starts 0 to 5 are tried, the word at 6 is not.
  if (static_cast<int>(SB.size()) <= W) return false;
  const size_t last = SB.size() - size_t(W); // starts 0 .. last - 1
  for (size_t p = 0; p < last; ++p)
    if (SA.find(b.substr(p, size_t(W))) != std::string::npos) return true;
  return false;
}

} // namespace

TNeighborSearch::TNeighborSearch(const std::vector<TCubeObj*>& Lines, const sequence::REngAsm& Asm,
                                 const sequence::REngScor& Scores, foundation::TRamLog* Log,
                                 unsigned Threads)
    : FWords(Lines.size()), FAsm(Asm), FScores(Scores), FLog(Log), FThreads(Threads) {
  if (FThreads == 0) FThreads = std::max(1u, std::thread::hardware_concurrency());
  // Good bases are cached inside the samples: each line is read by one thread only.
  ParallelFor(FWords.size(), FThreads, [&](size_t i) {
    FWords[i].Text[0] = UpperCase(Lines[i]->GoodBases());
    FWords[i].Text[1] = UpperCase(Lines[i]->GoodBasesRC());
    BuildWords(FWords[i]);
  });
  // The owner table needs the Distinct list of each line, and the partner search needs the
  // finished table, so this order is fixed.
  BuildOwners();
  FindPartners();
}

// Starts[strand][p] stays the hash of the word at position p, which SharesWord relies on to find
// the text again. The forward words are hashed anew for All and Distinct because these keep the
// last word: it is not tried as a start, but another line's word may still match it.
void TNeighborSearch::BuildWords(RLineWords& Words) const {
  const int W = FAsm.WordSize;
  for (int strand = 0; strand < 2; ++strand) {
    Words.Starts[strand] = WordHashes(Words.Text[strand], W);
    // The last possible start is never tried.
    if (!Words.Starts[strand].empty()) Words.Starts[strand].pop_back();
  }
  std::vector<uint64_t> all = WordHashes(Words.Text[0], W);
  Words.All = TWordSet(all);
  // Mixed as the owner table does it: sorted, they come in the order of its buckets.
  for (uint64_t& h : all)
    h *= kOwnerMix;
  // The multiplier is odd, so mixing maps different hashes to different values and removing
  // duplicates afterwards loses no word.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  Words.Distinct = std::move(all);
}

void TNeighborSearch::BuildOwners() {
  size_t total = 0;
  for (const RLineWords& words : FWords)
    total += words.Distinct.size();
  // About two entries per bucket.
  int bits = 1;
  // With 16 entries in total this stops at 3 bits: 8 buckets, two entries each on average.
  while (bits < 30 && (size_t(1) << bits) < total / 2)
    ++bits;
  // bits lies between 1 and 30, so the bucket number comes from the top 30 bits at most and never
  // overlaps the low 32 bits kept as Tag.
  FBucketShift = 64 - bits;
  const size_t buckets = size_t(1) << bits;
  FBucketStart.assign(buckets + 1, 0);
  FOwners.resize(total);
  // Pieces of the bucket range are counted and filled side by side: each line's words are
  // sorted by bucket, so a piece finds its own words in every line.
  const size_t pieces = std::min<size_t>(buckets, 64);
  const auto wordsIn = [&](const RLineWords& Words, size_t Piece) {
    const size_t low = Piece * buckets / pieces, high = (Piece + 1) * buckets / pieces;
    const auto from =
        std::lower_bound(Words.Distinct.begin(), Words.Distinct.end(), low,
                         [this](uint64_t m, size_t b) { return (m >> FBucketShift) < b; });
    const auto to =
        std::lower_bound(from, Words.Distinct.end(), high,
                         [this](uint64_t m, size_t b) { return (m >> FBucketShift) < b; });
    return std::make_pair(from, to);
  };
  // Counts go one slot up, so that the running sum below turns them into start positions. Pieces
  // cover disjoint bucket ranges and so write disjoint slots, which is why no lock is needed.
  ParallelFor(pieces, FThreads, [&](size_t piece) {
    for (const RLineWords& words : FWords) {
      const auto [from, to] = wordsIn(words, piece);
      for (auto m = from; m != to; ++m)
        ++FBucketStart[(*m >> FBucketShift) + 1];
    }
  });
  for (size_t b = 1; b < FBucketStart.size(); ++b)
    FBucketStart[b] += FBucketStart[b - 1];
  ParallelFor(pieces, FThreads, [&](size_t piece) {
    const size_t low = piece * buckets / pieces, high = (piece + 1) * buckets / pieces;
    std::vector<uint32_t> next(FBucketStart.begin() + long(low), FBucketStart.begin() + long(high));
    // Going through the lines in ascending order leaves each bucket sorted by line;
    // EarlierPartners stops early on the strength of that.
    for (size_t i = 0; i < FWords.size(); ++i) {
      const auto [from, to] = wordsIn(FWords[i], piece);
      for (auto m = from; m != to; ++m)
        FOwners[next[(*m >> FBucketShift) - low]++] = {static_cast<uint32_t>(*m),
                                                       static_cast<int32_t>(i)};
    }
  });
}

std::vector<TNeighborSearch::RPartner> TNeighborSearch::EarlierPartners(int j) const {
  // Strands per earlier line, cleared after each use; one set per thread.
  thread_local std::vector<uint8_t> marks;
  thread_local std::vector<int> touched;
  // Entries are zeroed again before each return, so marks left from another search on this thread
  // are clean and growing the list loses nothing.
  if (marks.size() < FWords.size()) marks.assign(FWords.size(), 0);
  touched.clear();
  for (int strand = 0; strand < 2; ++strand)
    for (uint64_t h : FWords[size_t(j)].Starts[strand]) {
      const uint64_t mixed = h * kOwnerMix;
      const size_t bucket = mixed >> FBucketShift;
      const uint32_t tag = static_cast<uint32_t>(mixed);
      for (uint32_t e = FBucketStart[bucket]; e < FBucketStart[bucket + 1]; ++e) {
        const RWordOwner& owner = FOwners[e];
        // Later entries of the bucket have the same or a higher line number, so none of them can
        // be an earlier partner.
        if (owner.Line >= j) break;
        if (owner.Tag != tag) continue;
        uint8_t& mark = marks[size_t(owner.Line)];
        if (mark == 0) touched.push_back(owner.Line);
        mark |= static_cast<uint8_t>(1 << strand);
      }
    }
  std::sort(touched.begin(), touched.end());
  std::vector<RPartner> partners;
  partners.reserve(touched.size());
  for (int i : touched) {
    partners.push_back({i, marks[size_t(i)]});
    marks[size_t(i)] = 0;
  }
  return partners;
}

void TNeighborSearch::FindPartners() {
  const int n = static_cast<int>(FWords.size());
  FPartners.assign(size_t(n), {});
  if (FAsm.WordSize < 1) {
    // Without words every pair is tried.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        FPartners[size_t(i)].push_back({j, 3});
    return;
  }
  // Each task fills only its own slot. The lists are turned round afterwards on one thread, with j
  // rising, which leaves every row's partners in ascending order.
  std::vector<std::vector<RPartner>> earlier(static_cast<size_t>(n));
  ParallelFor(size_t(n), FThreads, [&](size_t j) { earlier[j] = EarlierPartners(int(j)); });
  for (int j = 0; j < n; ++j)
    for (const RPartner& p : earlier[size_t(j)])
      FPartners[size_t(p.Line)].push_back({j, p.Strands});
}

// Equal hashes only suggest a shared word, so the text decides; a collision costs one substring
// search and cannot lead to an alignment.
bool TNeighborSearch::SharesWord(const RLineWords& A, const RLineWords& B, int Strand) const {
  const std::string& SA = A.Text[0];
  const std::string_view SB(B.Text[Strand]);
  const size_t W = static_cast<size_t>(FAsm.WordSize);
  const std::vector<uint64_t>& starts = B.Starts[Strand];
  for (size_t p = 0; p < starts.size(); ++p)
    if (A.All.Contains(starts[p]) && SA.find(SB.substr(p, W)) != std::string::npos) return true;
  return false;
}

// The forward strand goes first and a link there skips the reverse complement. Log lines go to a
// local log because pairs run side by side; those of a failed forward alignment are kept ahead of
// the reverse ones.
TNeighborSearch::ROutcome TNeighborSearch::TestPair(int i, const RPartner& Partner) const {
  ROutcome outcome;
  const RLineWords& A = FWords[size_t(i)];
  const RLineWords& B = FWords[size_t(Partner.Line)];
  for (int strand = 0; strand < 2 && !outcome.Linked; ++strand) {
    const bool shared = FAsm.WordSize >= 1
                            ? (Partner.Strands & (1 << strand)) != 0 && SharesWord(A, B, strand)
                            : FirstWordFound(A.Text[0], B.Text[strand], FAsm.WordSize);
    if (!shared) continue;
    foundation::TRamLog local;
    if (FLog) local.SetVerbosity(FLog->Verbosity());
    outcome.Linked = sequence::SequencesOverlap(A.Text[0], B.Text[strand], FScores, FAsm.IdentProc,
                                                FAsm.MinOverlap, FLog ? &local : nullptr);
    outcome.LogLines.insert(outcome.LogLines.end(), local.Lines().begin(), local.Lines().end());
  }
  return outcome;
}

// Rows are never split, so a block may exceed the limit: rows with 1500 and 1000 partners form one
// block of 2500 pairs. The last row has no later partners and is not counted in; the final max
// still moves at least one row on, so a loop over blocks ends.
int TNeighborSearch::NextBlockEnd(int Row) const {
  const int n = static_cast<int>(FWords.size());
  size_t pairs = 0;
  int end = Row;
  while (end + 1 < n && pairs < kPairsPerBlock) {
    pairs += FPartners[size_t(end)].size();
    ++end;
  }
  return std::max(end, Row + 1);
}

// Outcomes carry no line numbers: the caller matches them by walking Partners in the same order.
// The stored pointers hold because the partner lists do not change after construction.
std::vector<TNeighborSearch::ROutcome> TNeighborSearch::TestRows(int First, int End) const {
  std::vector<std::pair<int, const RPartner*>> pairs;
  for (int i = First; i < End; ++i)
    for (const RPartner& partner : FPartners[size_t(i)])
      pairs.emplace_back(i, &partner);
  std::vector<ROutcome> outcomes(pairs.size());
  ParallelFor(pairs.size(), FThreads,
              [&](size_t k) { outcomes[k] = TestPair(pairs[k].first, *pairs[k].second); });
  return outcomes;
}

void TNeighborSearch::Apply(const ROutcome& Outcome, TCubeObj& A, TCubeObj& B) const {
  // Replayed before the link test, so that pairs which failed to overlap also leave their lines in
  // the log.
  if (FLog) ReplayLog(*FLog, Outcome.LogLines);
  if (!Outcome.Linked) return;
  // Both directions are stored, since the precontig walk follows a link from either read and
  // removes it from both.
  A.vAddVecin(&B);
  B.vAddVecin(&A);
}

// Only reports the overlap; linking the pair is left to the caller. The reverse complement of B is
// fetched only when the forward strand gave no overlap.
bool TNeighborSearch::SharedWordOverlap(TCubeObj& A, TCubeObj& B, const sequence::REngAsm& Asm,
                                        const sequence::REngScor& Scores, foundation::TRamLog* Log,
                                        sequence::TAlignKernel Kernel) {
  const std::string SA = UpperCase(A.GoodBases());
  for (int strand = 0; strand < 2; ++strand) {
    const std::string SB = UpperCase(strand == 0 ? B.GoodBases() : B.GoodBasesRC());
    if (!FirstWordFound(SA, SB, Asm.WordSize)) continue;
    if (sequence::SequencesOverlap(SA, SB, Scores, Asm.IdentProc, Asm.MinOverlap, Log, Kernel))
      return true;
  }
  return false;
}

} // namespace assembly
