/*
 * Compares the probes inside each mix by edit distance and keeps the mixes whose closest pair is
 * furthest apart. Sequences are read first, mixes with an unusable probe are dropped, and the
 * distinct pairs are then aligned in parallel into one shared table. A serial pass turns that
 * table into a minimum, an average and a coefficient of variation per mix. The outer function
 * loads the list, runs this computation and reports the result to file and log. A cancelled run
 * returns before any report is written.
 */
#include "apps/mixora/Step5CrossHybridization.h"

#include "apps/mixora/Alignments.h"
#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/ParallelLoop.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "oldlib/SimpleSeqObj.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace mixora {

using oldlib::Real2Str;

namespace {

// Packs two columns into one map key: 3 and 7 give 3 x 65536 + 7 = 196615. The order matters here,
// so callers pass the smaller column first and both orders of a pair share one entry.
uint32_t PairKey(uint16_t First, uint16_t Second) { return (uint32_t(First) << 16) | Second; }

} // namespace

bool ComputeCrossHybridization(const TMismatchGrid& Grid, const std::string& ProjectFolder,
                               TArrayOfGroupsOfComb& Groups, TAverageList& Averages,
                               TCoefOfVaria& CoefVariations, TDesignSink& Sink,
                               size_t& SkippedMixes, unsigned Threads) {
  Averages.clear();
  CoefVariations.clear();
  SkippedMixes = 0;
  // The sequences, each read once; an empty text marks a probe that cannot be used.
  std::unordered_map<uint16_t, std::string> bases;
  for (const TCombinMX& group : Groups)
    for (uint16_t column : group) {
      if (bases.contains(column)) continue;
      oldlib::TSimpleSeqObj seq;
      const std::string path = ProjectFolder + Grid.ProbePath(column);
      if (!seq.LoadFromFile(path) || seq.Bases().empty())
        Sink.Log("The probe cannot be read or has no bases; the probe mixes that hold it are "
                 "left out.\r\n" +
                     path,
                 TLogColour::Red);
      // Stored for an unusable probe too, so later mixes with the same column neither read the
      // file again nor repeat the log line.
      bases[column] = seq.Bases();
    }
  // Runs before the pairs are collected, so no alignment is spent on a dropped mix and each
  // remaining probe has at least one base to divide by.
  std::erase_if(Groups, [&](const TCombinMX& group) {
    const bool unusable = std::any_of(group.begin(), group.end(),
                                      [&](uint16_t column) { return bases[column].empty(); });
    SkippedMixes += unusable ? 1 : 0;
    return unusable;
  });
  // Each pair that some mix holds, aligned once (the distance does not depend on the order).
  std::unordered_map<uint32_t, size_t> distances;
  for (const TCombinMX& group : Groups)
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j)
        distances.emplace(PairKey(std::min(group[i], group[j]), std::max(group[i], group[j])), 0);
  // The parallel loop needs access by index, which the map lacks. The pointers stay valid because
  // the map gets no new entries after this point.
  std::vector<std::pair<const uint32_t, size_t>*> pairs;
  pairs.reserve(distances.size());
  for (auto& entry : distances)
    pairs.push_back(&entry);
  // Each call writes only its own pair's distance and reads the sequences through at(), which
  // cannot insert into the shared map as operator[] could.
  ParallelLoop(pairs.size(), Threads, [&](size_t k) {
    if (Sink.Cancelled()) return;
    const uint32_t key = pairs[k]->first;
    pairs[k]->second =
        EditDistance(bases.at(uint16_t(key >> 16)), bases.at(uint16_t(key & 0xFFFF)));
    if ((k & 1023) == 0) Sink.Progress(k, pairs.size());
  });
  // Pairs skipped after a cancel still hold distance 0, which would pass for identical probes, so
  // the table must be dropped here.
  if (Sink.Cancelled()) return false;

  std::vector<long double> minimums(Groups.size()), averages(Groups.size()), coefs(Groups.size());
  std::vector<long double> pm; // the pair buffer, sized per mix
  size_t refresh = 1;
  for (size_t g = 0; g < Groups.size(); ++g) {
    // Fires at g = 9, 19, 29 and so on. Cancelling is noticed only at these points during this
    // pass.
    if (++refresh > 10) {
      refresh = 1;
      Sink.Status("Group " + std::to_string(g) + " of " + std::to_string(Groups.size()));
      Sink.Progress(g, Groups.size());
      if (Sink.Cancelled()) return false;
    }
    const TCombinMX& group = Groups[g];
    pm.clear();
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j) {
        const size_t count =
            distances[PairKey(std::min(group[i], group[j]), std::max(group[i], group[j]))];
        // The percentage is taken of the length of the probe that comes first in the mix, so with
        // unequal lengths the order inside a mix affects Pm although the distance does not.
        pm.push_back(MismatchPercent(count, bases[group[i]].size()));
      }
    // Three probes of 20 bases at distances 12, 13 and 2 give Pm 60, 65 and 10: minimum 10,
    // average 45, deviation about 24.8 and a coefficient of variation of about 55.2%.
    long double smallest = 77777777, sum = 0;
    for (long double v : pm) {
      smallest = std::min(smallest, v);
      sum += v;
    }
    const long double average = pm.empty() ? 0 : sum / pm.size();
    long double squares = 0;
    for (long double v : pm)
      squares += (v - average) * (v - average);
    const long double deviation = pm.empty() ? 0 : std::sqrt(squares / pm.size());
    // A mix of one probe has no pairs and gets 0 here instead of the start value, which would
    // otherwise beat every real minimum.
    minimums[g] = pm.empty() ? 0 : smallest;
    averages[g] = average;
    coefs[g] = average == 0 ? 0 : deviation * 100 / average;
  }
  long double best = 0;
  for (long double m : minimums)
    best = std::max(best, m);
  Sink.Log("Minimum Pm (percent mismatch) for each probe group: " + Real2Str(2, best));
  TArrayOfGroupsOfComb kept;
  long double bestAverage = 0;
  for (size_t g = 0; g < Groups.size(); ++g)
    if (minimums[g] == best) {
      kept.push_back(std::move(Groups[g]));
      Averages.push_back(averages[g]);
      CoefVariations.push_back(coefs[g]);
      bestAverage = std::max(bestAverage, averages[g]);
    }
  // Groups, Averages and CoefVariations now run in parallel: the same index means the same mix in
  // all three.
  Groups = std::move(kept);
  Sink.Log("Maximum average Pm (percent mismatch) for all groups: " + Real2Str(2, bestAverage));
  Sink.Status("ok");
  return true;
}

TStep5Result ReduceCrossHybridization(TMismatchGrid& Grid, const std::string& ProjectFolder,
                                      bool FromStep4, TDesignSink& Sink, unsigned Threads) {
  TStep5Result result;
  Sink.Log("\r\n\r\n--------------- JOB STARTED: REDUCE CROSSHYBRIDIZATION ----------------\r\n");
  // Must precede the computation, which polls this flag and would stop at once on a request left
  // from an earlier job.
  Sink.ClearCancel();
  const TStopwatch clock;
  Sink.Signal(TDesignSignal::ShowLog);
  TCombinationList list;
  if (!LoadMatrixAndList(Grid, ProjectFolder, FromStep4 ? TmListFile : FinalListFile, list,
                         result.Error, Sink))
    return result;
  result.Groups = std::move(list.Groups);
  const bool computed =
      ComputeCrossHybridization(Grid, ProjectFolder, result.Groups, result.Averages,
                                result.CoefVariations, Sink, result.SkippedMixes, Threads);
  if (!computed) {
    result.Cancelled = true;
    Sink.Log("    Job REDUCE CROSSHYBRIDIZATION aborted after " + Real2Str(2, clock.Minutes()) +
                 " min.",
             TLogColour::Red);
    Sink.Signal(TDesignSignal::Cancelled);
    return result;
  }
  Sink.Log("\r\n\r\n");
  std::vector<std::string> lines;
  for (size_t g = 0; g < result.Groups.size(); ++g) {
    for (uint16_t column : result.Groups[g])
      lines.push_back(Grid.Cells(column, 0));
    lines.push_back("Average Pm: " + Real2Str(2, result.Averages[g]));
    lines.push_back("Coef of variation: " + Real2Str(2, result.CoefVariations[g]) + "%");
    lines.push_back(" ");
  }
  const std::string countLine =
      "probe mixes after reducing crosshybridization: " + std::to_string(result.Groups.size());
  // The count closes the report file but opens the log listing. If every mix was dropped, it is
  // the report's only line and reads 0.
  lines.push_back(countLine);
  const std::string file = ProjectFolder + Step5ReportFile;
  result.Saved = oldlib::StringToFile(file, JoinLines(lines), true);
  Sink.Signal(TDesignSignal::Tada);
  // Limits only what the log shows; the full report has already gone to the file.
  if (result.Groups.size() > 229999) {
    Sink.Log(" Log is too big to be shown here.", TLogColour::Grey);
  } else {
    Sink.Log(countLine, TLogColour::DarkGreen);
    for (size_t g = 0; g < result.Groups.size(); ++g) {
      for (uint16_t column : result.Groups[g])
        Sink.Log(Grid.Cells(column, 0));
      Sink.Log("Average Pm: " + Real2Str(2, result.Averages[g]), TLogColour::Green);
      Sink.Log("Coef of variation: " + Real2Str(2, result.CoefVariations[g]) + "%",
               TLogColour::Green);
      Sink.Log(" ");
    }
  }
  Sink.Log("\r\n Saved to disk as \"" + file + "\"", TLogColour::Blue);
  if (result.SkippedMixes > 0)
    Sink.Log(std::to_string(result.SkippedMixes) +
                 " probe mixes left out because one of their probes cannot be read or has no "
                 "bases.",
             TLogColour::Red);
  Sink.Log("\r\n   Job done in " + Real2Str(2, clock.Minutes()) + " min", TLogColour::Purple);
  Sink.Signal(TDesignSignal::Done);
  return result;
}

} // namespace mixora
