#pragma once
// Step 5 of the probe design: the probes of each mix aligned against each other; the mixes whose
// most similar pair is the most dissimilar are kept, with the average and the coefficient of
// variation of their pairwise mismatches (Pm). Each probe file is read once and each pair of
// probes aligned once, however many mixes share it. A probe that cannot be read or has no bases
// costs only the mixes that hold it: they are left out and counted.
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/MismatchGrid.h"

#include <string>
#include <vector>

namespace mixora {

using TAverageList = std::vector<long double>;
using TCoefOfVaria = std::vector<long double>;

struct TStep5Result {
  bool Saved = false;
  bool Cancelled = false;
  std::string Error;
  size_t SkippedMixes = 0; // mixes left out: one of their probes cannot be read or has no bases
  long double BestMinimum = 0;
  TArrayOfGroupsOfComb Groups;
  TAverageList Averages;
  TCoefOfVaria CoefVariations;
};

// Keeps the mixes with the best minimum Pm; false when cancelled. Probe files lie at
// ProjectFolder + ProbePath of the grid's columns; each one that cannot be read or has no bases
// is logged once, and the mixes holding it are dropped and counted in SkippedMixes.
bool ComputeCrossHybridization(const TMismatchGrid& Grid, const std::string& ProjectFolder,
                               TArrayOfGroupsOfComb& Groups, TAverageList& Averages,
                               TCoefOfVaria& CoefVariations, TDesignSink& Sink,
                               size_t& SkippedMixes, unsigned Threads = 0);

// The whole step on "ProbeMixes-Final.step3" (FromStep4 false) or "ProbeMixes-Optim_Tm.step4".
TStep5Result ReduceCrossHybridization(TMismatchGrid& Grid, const std::string& ProjectFolder,
                                      bool FromStep4, TDesignSink& Sink, unsigned Threads = 0);

} // namespace mixora
