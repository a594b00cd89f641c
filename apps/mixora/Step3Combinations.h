#pragma once
// Step 3 of the probe design: probe mixes (groups of probes) that together hit as many targets
// of the hit matrix as possible. The standard combinations try every group of k probes; when
// none hits every target, the optimized combinations grow the best groups one probe at a time.
// After each search only the groups with the biggest hit and a small Tm spread are kept.
#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/HitMatrix.h"
#include "apps/mixora/MismatchGrid.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mixora {

struct TStep3Settings {
  int K = 2;                      // combinations of 2 to 5
  std::string ToleranceInt = "0"; // edtTolerance1
  std::string ToleranceDec = "1"; // edtTolerance2
  int Thresh1 = 8, Thresh2 = 15;
  long double GcConstant = 0.8L; // of the chosen hybridisation type
  bool AutoStartOptimized = true;
  int RefreshEvery = 99;        // groups between two status updates of the optimized loop
  bool SelectMaxTh2Th1 = false; // "Select max Th2-Th1" enabled and checked
};

// The integer of the first text plus the second text's integer divided by 10 until below 1
// (at least once): "1" and "45" give 1.45, "0" and "10" give 0.1.
long double TmTolerance(const std::string& IntText, const std::string& DecText);

enum class TStep3Result {
  SingleProbe, // one probe hits every target
  Complete,    // the final list hits every target
  Incomplete,  // lists saved, not every target reached
  Refused,     // too few or too many probes, nothing to continue from
  Cancelled,
  Failed
};

struct TStep3Outcome {
  TStep3Result Result = TStep3Result::Failed;
  TArrayOfGroupsOfComb Groups; // the final (or last kept) list
  TDeltaTm Deltas;
  uint64_t TotalMixes = 0; // groups the standard pass met at or above the running best
  size_t MaxHit = 0;
  std::string Error;
};

// Calls Visit for every k-subset of the columns 1..P in lexicographic order, with the number of
// targets its members hit; before each new first index (k >= 3) FirstIndex(i) runs. Either
// callback may stop the walk by returning false.
void EnumerateCombinations(const THitMatrix& Hits, size_t K,
                           const std::function<bool(const TCombinMX&, size_t)>& Visit,
                           const std::function<bool(size_t)>& FirstIndex = {});

class TStep3 {
public:
  TStep3(TMismatchGrid& Grid, std::string ProjectFolder, TStep3Settings Settings, TDesignSink& Sink)
      : FGrid(Grid), FProject(std::move(ProjectFolder)), FSettings(std::move(Settings)),
        FSink(Sink) {}

  // "Start combinations" on the hit matrix the grid holds.
  TStep3Outcome StartCombinations();
  // "Load standard && start optimized" / "Load optimized && continue": the list file, then the
  // optimized combinations from its step and biggest hit.
  TStep3Outcome ContinueFromFile(const std::string& FileName);

  // Keeps the groups whose hits equal MaxHit and whose delta Tm is at most the smallest delta
  // plus the Tm tolerance; returns how many are kept.
  size_t FilterByHitAndTm(TArrayOfGroupsOfComb& Groups, const std::vector<size_t>& GroupHits,
                          long double& MaxDelta, long double& MinDelta, TDeltaTm& Deltas,
                          size_t MaxHit);
  // The optimized loops from Loop on, until every target is hit, the list runs empty or the
  // user cancels.
  TStep3Outcome OptimizedCombinations(TArrayOfGroupsOfComb Groups, size_t Loop, size_t MaxHit);
  // Ranks the groups by the distance between their corrected hit and non-hit mismatches.
  bool SelectMaxTh2Th1(const TArrayOfGroupsOfComb& Groups, const TDeltaTm& Deltas);

  std::string SettingsBlock() const;

private:
  TMismatchGrid& FGrid;
  std::string FProject;
  TStep3Settings FSettings;
  TDesignSink& FSink;

  bool CheckSize(const THitMatrix& Hits, std::string& Error) const;
  static std::string CongratulationsHead(const std::string& Unit,
                                         const TArrayOfGroupsOfComb& Groups, size_t Hits,
                                         size_t Targets);
  // Room for round(count x 1.6) groups, with the memory estimate in the window caption.
  void GrowNotice(TArrayOfGroupsOfComb& Groups, size_t GroupLength, bool Extra);
  // Logs the report, writes the final list's text and closes the log's section.
  void ReportFinalList(const std::string& Report, const TArrayOfGroupsOfComb& Groups,
                       const TDeltaTm& Deltas);
};

} // namespace mixora
