#include "assembly/NeighborSearch.h"

#include "assembly/ParallelRun.h"
#include "foundation/clRamLog.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace assembly {

using sequence::TCubeObj;

namespace {

// Pairs tested in one go: enough to keep every core busy, few enough that Escape stays prompt.
constexpr size_t kPairsPerBlock = 8192;

std::string UpperCase(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return Text;
}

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
  FindCandidates();
}

void TNeighborSearch::FindCandidates() {
  // Every word of every line with its line, sorted by hash: the lines that may share a word with
  // a given one are found without looking at the other pairs.
  std::vector<std::pair<uint64_t, int>> owners;
  for (size_t i = 0; i < FWords.size(); ++i) {
    std::vector<uint64_t> words = WordHashes(FWords[i].Text[0], FAsm.WordSize);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (uint64_t h : words)
      owners.emplace_back(h, static_cast<int>(i));
  }
  std::sort(owners.begin(), owners.end());
  FCandidates.assign(FWords.size(), {});
  ParallelFor(FWords.size(), FThreads, [&](size_t j) {
    std::vector<uint8_t>& marks = FCandidates[j];
    marks.assign(j, 0);
    for (int strand = 0; strand < 2; ++strand)
      for (uint64_t h : FWords[j].Starts[strand]) {
        auto it = std::lower_bound(owners.begin(), owners.end(), std::make_pair(h, 0));
        for (; it != owners.end() && it->first == h && size_t(it->second) < j; ++it)
          marks[size_t(it->second)] |= static_cast<uint8_t>(1 << strand);
      }
  });
}

void TNeighborSearch::BuildWords(RLineWords& Words) const {
  const int W = FAsm.WordSize;
  for (int strand = 0; strand < 2; ++strand) {
    Words.Starts[strand] = WordHashes(Words.Text[strand], W);
    // The last possible start is never tried.
    if (!Words.Starts[strand].empty()) Words.Starts[strand].pop_back();
  }
  Words.All = TWordSet(WordHashes(Words.Text[0], W));
}

bool TNeighborSearch::SharesWord(const RLineWords& A, const RLineWords& B, int Strand) const {
  const std::string& SA = A.Text[0];
  const std::string_view SB(B.Text[Strand]);
  const size_t W = static_cast<size_t>(FAsm.WordSize);
  const std::vector<uint64_t>& starts = B.Starts[Strand];
  for (size_t p = 0; p < starts.size(); ++p)
    if (A.All.Contains(starts[p]) && SA.find(SB.substr(p, W)) != std::string::npos) return true;
  return false;
}

TNeighborSearch::ROutcome TNeighborSearch::TestPair(int i, int j) const {
  ROutcome outcome;
  const RLineWords& A = FWords[size_t(i)];
  const RLineWords& B = FWords[size_t(j)];
  for (int strand = 0; strand < 2 && !outcome.Linked; ++strand) {
    const bool shared =
        FAsm.WordSize >= 1
            ? (FCandidates[size_t(j)][size_t(i)] & (1 << strand)) != 0 && SharesWord(A, B, strand)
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
  if (FLog) ReplayLog(*FLog, Outcome.LogLines);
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
