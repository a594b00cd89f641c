#pragma once
// Step 1 of the probe design: every probe aligned against every target, the mismatch
// percentages stored in the table and saved as "MismatchTable_Full.st1". The edit distances are
// computed bit-parallel on several threads; the numbers equal those of the full alignment.
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/MismatchGrid.h"

#include <string>

namespace mixora {

struct TStep1Result {
  bool Saved = false;
  bool Cancelled = false;
  std::string Error;            // why the step stopped (nothing saved)
  size_t UnreadableTargets = 0; // targets without bases: every probe scores 100 % on them
  size_t SkippedProbes = 0;     // probes that cannot be read or have no bases: left out
};

// The grid holds the probe file names in row 0 and the target file names in column 0; their
// files lie at ProjectFolder + ProbePath / TargetPath. A probe that cannot be read or has no
// bases is logged and its column left out of the table; the step stops only when no probe is
// left. Threads 0: one per core.
TStep1Result ComputeMisTable(TMismatchGrid& Grid, const std::string& ProjectFolder, int Thresh1,
                             TDesignSink& Sink, unsigned Threads = 0);

} // namespace mixora
