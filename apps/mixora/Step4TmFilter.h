#pragma once
// Step 4 of the probe design: the probe mixes of step 3 whose delta Tm is at or under a
// threshold, written to "ProbeMixes-Optim_Tm.step4" with a text report.
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/MismatchGrid.h"

#include <string>

namespace mixora {

struct TStep4Result {
  bool Saved = false;
  std::string Error;
  size_t Read = 0, Kept = 0;
};

// Threshold: absolute, built like step 3's Tm tolerance ("1" and "45" give 1.45).
TStep4Result OptimizeTm(TMismatchGrid& Grid, const std::string& ProjectFolder,
                        long double Threshold, long double GcConstant, TDesignSink& Sink);

} // namespace mixora
