#pragma once
// The workbench's engine: one pass over a read file that gathers the statistics of the reads as
// they come ("before", on the first pass over a file only), clips each read (adaptor, quality
// ends, poly-A/T run), filters it, gathers the statistics of the kept reads ("after") and writes
// them when an output file is named. The pass repeats with new settings as often as the caller
// likes. Also the copy of a file without listed overrepresented sequences and contaminants.
#include "apps/quillon/DuplicationCounter.h"
#include "apps/quillon/NGCubeEx.h"
#include "apps/quillon/ReadClipper.h"
#include "apps/quillon/ReadFilters.h"
#include "apps/quillon/ReadStatistics.h"
#include "apps/quillon/StatisticsPool.h"
#include "foundation-legacy/FastqParser.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon {

// "Unknown", "Sanger", ... "Illumina1.8"; any other value raises "EncodingAsString: Invalid
// encoding.".
std::string EncodingAsString(legacy::TFastqEncoding Encoding);

class TCubeProces : public TCubeEx,
                    public RClipSettings,
                    public RFilterSettings,
                    public RStatSwitches {
public:
  TCubeProces();
  ~TCubeProces() override;

  // Threads that count the per-position statistics beside the pass; 0: the pass counts them.
  int StatThreads = 3;
  bool DoSeqDupeGraph = false;
  int MaxUniqueSeq = 8000;
  double OverrepThresh = 0.1; // percent of the reads

  bool SkipReads() const { return FSkipReads; }
  // Fast refresh: every 50th read (only when no output file is named). A change makes the next
  // pass a first pass.
  void SetSkipReads(bool Value);

  void Clear() override;
  // One pass; an empty OutputFile gathers statistics only. True when the pass reached the end
  // of the file; false when the output cannot be opened or the pass was aborted.
  bool Process(const std::string& OutputFile);
  // Copies the file without the reads equal to a listed sequence ("sequence,percent" lines)
  // whose percentage is above DupeLevelCutoff, or (cut-off 0) equal to a contaminant.
  bool RemOverrepresented(const std::string& OutputFile,
                          const std::vector<std::string>& OverrepList, float DupeLevelCutoff,
                          const std::vector<std::string>* ConataminantList);
  // Mean GC percent of the reads the first pass counted; 0 without reads.
  double PerFileGCPercent() const;

  // ---- Results ("1" before filtering, "2" or "b" after) ----
  TReadStatistics Before{*this};
  TReadStatistics After{*this};
  TColumns MXPerBaseQV1, MXPerBaseQV2;
  TPerBaseMx MXPerBsCont1, MXPerBsCont2;
  TDataPoints MXSeqDupe1, MXSeqDupe2;
  std::vector<ROverrepRow> OverrepRows;
  std::unique_ptr<TDuplicationCounter> UniqueMX1, UniqueMX2;
  // Reads the pass looked at (every 50th with SkipReads) and reads it dropped for their N bases.
  uint64_t ReadsProcessed = 0;
  uint64_t ReadsProcessedBefore = 0; // of the first pass
  uint64_t NReads = 0;

private:
  void PrepareStatistics(const legacy::TSample& First);
  void Refresh(uint32_t RunningNumber);
  void CompleteStatistics();
  void FillOverrepGrid();
  void MakeArrays();
  // Clips the read and applies the filters; true when it is kept.
  bool ClipAndFilter(legacy::TSample& Read, TReadClipper& Clipper, TReadFilter& Filter,
                     bool SffInput, double Gc);
  // Adds the reads counted for both sides to each.
  void FoldBoth();

  // Counts the read's range into a side, on the pool's threads when there are any.
  void Count(TStatisticsPool::TSide Side, const legacy::TSample& Read, int From, int To);

  TReadStatistics Both{*this}; // first pass: reads kept whole, for "before" and "after" alike
  std::unique_ptr<TStatisticsPool> FPool; // during a pass
  int FGrowth = 1;
  bool FSkipReads = false;
};

} // namespace quillon
