#include "assembly/NeighborSearch.h"

#include "assembly/ParallelRun.h"
#include "foundation/clRamLog.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace assembly {

using sequence::TCubeObj;

namespace {

constexpr uint64_t kHashBase = 0x100000001B3ull;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
// Pairs tested in one go: enough to keep every core busy, few enough that Escape stays prompt.
constexpr size_t kPairsPerBlock = 8192;

std::string UpperCase(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return Text;
}

// Hashes of every word of length W; entry p is the word that starts at p (0-based).
std::vector<uint64_t> WordHashes(const std::string& Text, int W) {
  std::vector<uint64_t> hashes;
  if (W < 1 || static_cast<int>(Text.size()) < W) return hashes;
  uint64_t top = 1; // kHashBase^(W-1)
  for (int k = 1; k < W; ++k)
    top *= kHashBase;
  uint64_t h = 0;
  for (int k = 0; k < W; ++k)
    h = h * kHashBase + static_cast<unsigned char>(Text[size_t(k)]);
  hashes.reserve(Text.size() - size_t(W) + 1);
  hashes.push_back(h);
  for (size_t p = size_t(W); p < Text.size(); ++p) {
    h -= top * static_cast<unsigned char>(Text[p - size_t(W)]);
    h = h * kHashBase + static_cast<unsigned char>(Text[p]);
    hashes.push_back(h);
  }
  return hashes;
}

// The table keeps 0 for an empty slot, so a hash of 0 is stored as 1 (matches are verified).
uint64_t Stored(uint64_t Hash) { return Hash == 0 ? 1 : Hash; }

// True at the first word of SB, from position 1 to length(SB) - W, found in SA.
bool FirstWordFound(const std::string& SA, const std::string& SB, int W) {
  const std::string_view b(SB);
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
  // Good bases are cached inside the samples: read them here, on one thread.
  for (size_t i = 0; i < Lines.size(); ++i) {
    FWords[i].Text[0] = UpperCase(Lines[i]->GoodBases());
    FWords[i].Text[1] = UpperCase(Lines[i]->GoodBasesRC());
  }
  ParallelFor(FWords.size(), FThreads, [this](size_t i) { BuildWords(FWords[i]); });
}

void TNeighborSearch::BuildWords(RLineWords& Words) const {
  const int W = FAsm.WordSize;
  for (int strand = 0; strand < 2; ++strand) {
    Words.Starts[strand] = WordHashes(Words.Text[strand], W);
    // The last possible start is never tried.
    if (!Words.Starts[strand].empty()) Words.Starts[strand].pop_back();
  }
  const std::vector<uint64_t> all = WordHashes(Words.Text[0], W);
  size_t capacity = 16;
  int bits = 4;
  while (capacity < 2 * all.size()) {
    capacity *= 2;
    ++bits;
  }
  Words.Table.assign(capacity, 0);
  Words.Shift = 64 - bits;
  for (uint64_t h : all) {
    const uint64_t key = Stored(h);
    size_t slot = static_cast<size_t>((key * kMix) >> Words.Shift);
    while (Words.Table[slot] != 0 && Words.Table[slot] != key)
      slot = (slot + 1) & (capacity - 1);
    Words.Table[slot] = key;
  }
}

bool TNeighborSearch::HasWordHash(const RLineWords& Words, uint64_t Hash) const {
  const uint64_t key = Stored(Hash);
  const size_t mask = Words.Table.size() - 1;
  for (size_t slot = static_cast<size_t>((key * kMix) >> Words.Shift);; slot = (slot + 1) & mask) {
    const uint64_t stored = Words.Table[slot];
    if (stored == key) return true;
    if (stored == 0) return false;
  }
}

bool TNeighborSearch::SharesWord(const RLineWords& A, const RLineWords& B, int Strand) const {
  const std::string& SA = A.Text[0];
  const std::string_view SB(B.Text[Strand]);
  const size_t W = static_cast<size_t>(FAsm.WordSize);
  const std::vector<uint64_t>& starts = B.Starts[Strand];
  for (size_t p = 0; p < starts.size(); ++p)
    if (HasWordHash(A, starts[p]) && SA.find(SB.substr(p, W)) != std::string::npos) return true;
  return false;
}

TNeighborSearch::ROutcome TNeighborSearch::TestPair(int i, int j) const {
  ROutcome outcome;
  const RLineWords& A = FWords[size_t(i)];
  const RLineWords& B = FWords[size_t(j)];
  for (int strand = 0; strand < 2 && !outcome.Linked; ++strand) {
    const bool shared = FAsm.WordSize >= 1
                            ? SharesWord(A, B, strand)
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

int TNeighborSearch::NextBlockEnd(int Row) const {
  const int n = static_cast<int>(FWords.size());
  size_t pairs = 0;
  int end = Row;
  while (end + 1 < n && pairs < kPairsPerBlock) {
    pairs += size_t(n - end - 1);
    ++end;
  }
  return std::max(end, Row + 1);
}

std::vector<TNeighborSearch::ROutcome> TNeighborSearch::TestRows(int First, int End) const {
  const int n = static_cast<int>(FWords.size());
  std::vector<std::pair<int, int>> pairs;
  for (int i = First; i < End; ++i)
    for (int j = i + 1; j < n; ++j)
      pairs.emplace_back(i, j);
  std::vector<ROutcome> outcomes(pairs.size());
  ParallelFor(pairs.size(), FThreads,
              [&](size_t k) { outcomes[k] = TestPair(pairs[k].first, pairs[k].second); });
  return outcomes;
}

void TNeighborSearch::Apply(const ROutcome& Outcome, TCubeObj& A, TCubeObj& B) const {
  if (FLog)
    for (const std::string& raw : Outcome.LogLines)
      FLog->AddMsgLvl(foundation::TRamLog::TextOfRawLine(raw),
                      foundation::TRamLog::LevelOfRawLine(raw));
  if (!Outcome.Linked) return;
  A.vAddVecin(&B);
  B.vAddVecin(&A);
}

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
