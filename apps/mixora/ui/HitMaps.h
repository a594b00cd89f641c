#pragma once
// The hit maps: for every rank from gene to species one chart with a column of dots per probe
// (its mismatch against every target, coloured by whether the target shares the probe's taxon),
// saved as "Chart <rank>.BMP", and per probe a copy of the taxonomy table with its mismatches in
// a "Pm" column, saved as "_<probe>.HIT". Runs on any thread: it draws on off-screen pictures.
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/MismatchGrid.h"

#include <string>

namespace mixora {

struct THitMapSettings {
  int GraphHeight = 900;
  int CompactDist = 2;
  bool AutoSpatiate = true;
  int BottomDistance = 270;
  int MaxYAxis = 50;
  int ThreshLine = 20;
  bool TmCorrections = false;
};

struct THitMapResult {
  bool Ok = false;
  bool Cancelled = false;
  int Charts = 0;
  int HitTables = 0;
  long Seconds = 0;
};

// "Gene" ... "Species"; "Unknown!" for any other index.
std::string RankCaption(int Index);
// 7.25 gives "07.2", 12.0 gives "12".
std::string PmText(long double Value);

// Grid: step 1's table, loaded. Taxonomy: the taxonomy table; it gets the "Pm" column.
THitMapResult ComputeHitMaps(TMismatchGrid& Grid, TEnhancedStrGrid& Taxonomy,
                             const std::string& ProjectFolder, const THitMapSettings& Settings,
                             TDesignSink& Sink);

} // namespace mixora
