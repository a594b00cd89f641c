#pragma once
// Worker threads that add reads to the pass's statistics. The pass hands over copies of the
// counted ranges in batches and goes on reading; each worker counts into sides of its own, which
// are added to the engine's at a refresh and at the end. The counts are sums, so the result does
// not depend on which worker took which batch.
#include "apps/quillon/ReadStatistics.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

class TStatisticsPool {
public:
  enum TSide : uint8_t { sdBefore, sdAfter, sdBoth };

  // At least one thread.
  TStatisticsPool(const RStatSwitches& Switches, int Threads);
  ~TStatisticsPool();
  TStatisticsPool(const TStatisticsPool&) = delete;
  TStatisticsPool& operator=(const TStatisticsPool&) = delete;

  // Empties the workers' sides and sizes them as the pass's sides are.
  void Start(int GrowthStep, const legacy::TSample* First);
  // Counts the read's bases From..To (1-based) into the side.
  void Add(TSide Side, const legacy::TSample& Read, int From, int To);
  // Waits for the batches handed over, adds the workers' counts to the sides and empties them.
  void FoldInto(TReadStatistics& Before, TReadStatistics& After, TReadStatistics& Both);

private:
  struct RItem {
    TSide Side;
    int From, To;
    size_t Bases, Qualities; // offsets into the batch's arrays
  };
  struct RBatch {
    std::vector<char> Bases;
    std::vector<int16_t> Qualities;
    std::vector<RItem> Items;
  };
  struct RWorker {
    explicit RWorker(const RStatSwitches& S)
        : Sides{TReadStatistics(S), TReadStatistics(S), TReadStatistics(S)} {}
    TReadStatistics Sides[3];
    std::thread Thread;
  };
  static constexpr size_t kBatchReads = 2048;

  void Submit();
  void Work(RWorker& Worker);

  std::vector<std::unique_ptr<RWorker>> FWorkers;
  std::vector<std::unique_ptr<RBatch>> FFree, FQueue;
  std::unique_ptr<RBatch> FCurrent;
  std::mutex FLock;
  std::condition_variable FChanged;
  size_t FBusy = 0; // batches queued or being counted
  bool FStop = false;
};

} // namespace quillon
