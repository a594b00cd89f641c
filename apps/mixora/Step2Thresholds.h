#pragma once
// Step 2 of the probe design: the optional clade filter, the hits at or under threshold 1, the
// removal of targets that no probe hits and of duplicate probes, and the hit matrix saved as
// "MismatchTable_Comb.st2".
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/EnhancedStrGrid.h"
#include "apps/mixora/MismatchGrid.h"

#include <set>
#include <string>

namespace mixora {

// The ranks of the clade filter's list after "N/A": item k selects taxonomy column k - 1.
inline constexpr int StrainColumn = 8;

struct TStep2Settings {
  int Thresh1 = 8;
  int Thresh2 = 15;
  long double GcConstant = 0.8L;
  int TaxonomicItem = 0; // 0 "N/A", 1 "gene" ... 9 "strain"
  std::string TmDiffText = "0.05";
  bool Verbose = false; // "Verbose mode for Log"
};

struct TStep2Result {
  bool Saved = false;
  std::string Error;
  int RemovedProbes = 0;  // duplicates
  int RemovedTargets = 0; // not hit by any probe
};

// The taxon of a sequence (file name without folder and extension) at a rank: the first row
// whose strain column equals Name ignoring case. "ERROR" when none (the header row not
// counting); the name is then added to Missing.
std::string GetTaxon(const TEnhancedStrGrid& Taxonomy, const std::string& Name, int Rank,
                     std::set<std::string>* Missing = nullptr);

// Marks the probes that hit (at or under threshold 2) a target outside the clade, and the
// targets outside it. CladeNames: one name or several separated by commas (a target inside any
// of them is inside). False, with Error, when a target is not in the taxonomy table.
bool MarkCladeOutsiders(TMismatchGrid& Grid, const TEnhancedStrGrid& Taxonomy, int TaxonomicItem,
                        const std::string& CladeNames, int Thresh2, std::string& Error,
                        std::set<std::string>* Missing = nullptr);

// Step 2 on the grid that holds step 1's table (and the clade marks, when an item is chosen).
TStep2Result ApplyThresholds(TMismatchGrid& Grid, const TStep2Settings& Settings,
                             const std::string& ProjectFolder, TDesignSink& Sink);

} // namespace mixora
