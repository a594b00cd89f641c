/*
 * Moves the counting of reads off the calling thread. Add copies ranges into a batch, Submit
 * queues it, a worker counts it into its own three sides and returns it to the free list, and
 * FoldInto sums the sides. FLock guards the lists, FBusy and FStop, while FCurrent is used without
 * it, so Add, Submit and FoldInto belong to one thread. Start resets the workers' sides without
 * the lock and therefore needs all batches to be finished.
 */
#include "apps/quillon/StatisticsPool.h"

namespace quillon {

TStatisticsPool::TStatisticsPool(const RStatSwitches& Switches, int Threads) {
  for (int i = 0; i < std::max(Threads, 1); ++i)
    FWorkers.push_back(std::make_unique<RWorker>(Switches));
  // Two batches a worker: one being counted, one being filled or waiting.
  for (size_t i = 0; i < 2 * FWorkers.size() + 1; ++i)
    FFree.push_back(std::make_unique<RBatch>());
  for (auto& worker : FWorkers)
    worker->Thread = std::thread([this, w = worker.get()] { Work(*w); });
}

TStatisticsPool::~TStatisticsPool() {
  {
    std::lock_guard lock(FLock);
    // Set under the lock so that a worker about to wait cannot miss the wake-up.
    FStop = true;
  }
  FChanged.notify_all();
  for (auto& worker : FWorkers)
    worker->Thread.join();
}

void TStatisticsPool::Start(int GrowthStep, const legacy::TSample* First) {
  for (auto& worker : FWorkers)
    for (TReadStatistics& side : worker->Sides) {
      side.Clear(GrowthStep);
      if (First) side.SizeFrom(*First);
    }
}

void TStatisticsPool::Add(TSide Side, const legacy::TSample& Read, int From, int To) {
  if (!FCurrent) {
    std::unique_lock lock(FLock);
    // The number of batches is fixed, which bounds the memory: with all of them in use the caller
    // waits until a worker returns one.
    FChanged.wait(lock, [this] { return !FFree.empty(); });
    FCurrent = std::move(FFree.back());
    FFree.pop_back();
    FCurrent->Bases.clear();
    FCurrent->Qualities.clear();
    FCurrent->Items.clear();
  }
  RBatch& batch = *FCurrent;
  const int count = std::max(To - From + 1, 0);
  // Stores offsets, not pointers, because the vectors may reallocate as the batch grows.
  RItem item{Side, From, To, batch.Bases.size(), batch.Qualities.size()};
  if (count > 0) {
    batch.Bases.insert(batch.Bases.end(), Read.Bases.data() + From - 1,
                       Read.Bases.data() + From - 1 + count);
    batch.Qualities.insert(batch.Qualities.end(), Read.QVMX.data() + From,
                           Read.QVMX.data() + From + count);
  }
  batch.Items.push_back(item);
  if (batch.Items.size() >= kBatchReads) Submit();
}

void TStatisticsPool::Submit() {
  if (!FCurrent) return;
  {
    std::lock_guard lock(FLock);
    FQueue.push_back(std::move(FCurrent));
    // Counts batches queued or being counted. Raised together with the push, so a waiting FoldInto
    // cannot see 0 while one is queued.
    ++FBusy;
  }
  FChanged.notify_all();
}

void TStatisticsPool::Work(RWorker& Worker) {
  for (;;) {
    std::unique_ptr<RBatch> batch;
    {
      std::unique_lock lock(FLock);
      FChanged.wait(lock, [this] { return FStop || !FQueue.empty(); });
      // Tests the queue, not FStop, so batches already queued are still counted before the thread
      // ends.
      if (FQueue.empty()) return;
      batch = std::move(FQueue.front());
      FQueue.erase(FQueue.begin());
    }
    for (const RItem& item : batch->Items)
      Worker.Sides[item.Side].AddRange(batch->Bases.data() + item.Bases,
                                       batch->Qualities.data() + item.Qualities, item.From,
                                       item.To);
    {
      std::lock_guard lock(FLock);
      FFree.push_back(std::move(batch));
      --FBusy;
    }
    // Workers, Add and FoldInto wait on the same condition, so waking just one could pick the
    // wrong waiter.
    FChanged.notify_all();
  }
}

void TStatisticsPool::FoldInto(TReadStatistics& Before, TReadStatistics& After,
                               TReadStatistics& Both) {
  // Sends off the partly filled batch first; its reads would otherwise be missing from the sums.
  Submit();
  {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FBusy == 0; });
  }
  TReadStatistics* sides[3] = {&Before, &After, &Both};
  for (auto& worker : FWorkers)
    for (int s = 0; s < 3; ++s) {
      sides[s]->Absorb(worker->Sides[s]);
      // Emptying allows another fold later in the pass without adding the same counts twice.
      worker->Sides[s].Empty();
    }
}

} // namespace quillon
