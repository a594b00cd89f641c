/*
 * Fills a grid with the mismatch percentage of each usable probe against each target and saves it
 * as the full table. The sequences are first loaded on the calling thread into vectors numbered
 * from 1 like the grid. The parallel loop then only reads those vectors and writes edit distances
 * to a list belonging to one probe. The calling thread turns the counts into percentages
 * afterwards, so no two threads write to the grid. Columns of left-out probes are deleted last,
 * just before saving.
 */
#include "apps/mixora/Step1Mismatches.h"

#include "apps/mixora/Alignments.h"
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/ParallelLoop.h"
#include "oldlib/OldStrings.h"
#include "oldlib/SimpleSeqObj.h"

#include <atomic>
#include <vector>

namespace mixora {

TStep1Result ComputeMisTable(TMismatchGrid& Grid, const std::string& ProjectFolder, int Thresh1,
                             TDesignSink& Sink, unsigned Threads) {
  TStep1Result result;
  Sink.Log("--------------- JOB STARTED: COMPUTE MISMATCH TABLE ----------------");
  Sink.ClearCancel();
  Grid.ClearValues();
  const TStopwatch clock;
  // Shared exit for errors: the caller finds the text in Error, and the Cancelled signal goes out
  // although result.Cancelled stays false.
  const auto stop = [&](const std::string& error) {
    result.Error = error;
    Sink.Log(error, TLogColour::Red);
    Sink.Signal(TDesignSignal::Cancelled);
    return result;
  };
  const int P = Grid.ProbeCount(), T = Grid.TargetCount();
  if (P > TMismatchGrid::MaxProbes)
    return stop("Too many probes: " + std::to_string(P) + ". A table holds at most 65535 probes.");

  std::vector<std::string> probes(size_t(P) + 1), targets(size_t(T) + 1);
  std::vector<bool> skipped(size_t(P) + 1, false);
  for (int p = 1; p <= P; ++p) {
    oldlib::TSimpleSeqObj seq;
    const std::string path = ProjectFolder + Grid.ProbePath(p);
    const bool loaded = seq.LoadFromFile(path);
    if (!loaded || seq.Bases().empty()) {
      // One bad probe file costs only its own column.
      skipped[size_t(p)] = true;
      ++result.SkippedProbes;
      Sink.Log((loaded ? "The probe has no bases, so its mismatch percentages cannot be computed."
                       : "Cannot load FASTA file.") +
                   std::string("\r\n") + path + "\r\nThe probe is left out of the table.",
               TLogColour::Red);
      continue;
    }
    Grid.SetProbeGc(p, oldlib::GCPercent(seq.Bases()));
    probes[size_t(p)] = seq.Bases();
  }
  // With P at 0 this test does not apply, so a grid without probes carries on to the saving.
  if (P > 0 && result.SkippedProbes == size_t(P))
    return stop("No probe can be read: the mismatch table cannot be computed.");
  for (int t = 1; t <= T; ++t) {
    oldlib::TSimpleSeqObj seq;
    const std::string path = ProjectFolder + Grid.TargetPath(t);
    if (!seq.LoadFromFile(path) || seq.Bases().empty()) {
      ++result.UnreadableTargets;
      Sink.Log("Cannot read the target (every probe scores 100 % against it): " + path,
               TLogColour::Red);
    }
    targets[size_t(t)] = seq.Bases();
  }

  // A square table (as many targets as probes) is filled below the diagonal and mirrored. A row
  // whose mirror would come from a left-out probe is aligned directly instead.
  const bool square = Grid.RowCount() == Grid.ColCount();
  std::vector<std::vector<std::pair<size_t, size_t>>> counts(size_t(P) + 1); // (row, count)
  std::atomic<size_t> done{0};
  ParallelLoop(size_t(P), Threads, [&](size_t index) {
    if (Sink.Cancelled()) return;
    const size_t p = index + 1;
    if (!skipped[p]) {
      const TBitParallelDistance probe(probes[p]);
      // In a square table of four with probe 3 left out, probe 2 is aligned with targets 1, 2 and
      // 3. Its cell for target 4 comes later from probe 4, while target 3 has no such source and
      // needs the direct alignment.
      for (size_t t = 1; t <= size_t(T); ++t)
        if (!square || t <= p || skipped[t]) counts[p].emplace_back(t, probe.Distance(targets[t]));
    }
    // The value of the increment itself is kept, so each finished number is reported once even
    // when threads end together. Left-out probes count too, which lets the progress reach P.
    const size_t finished = ++done;
    Sink.Status(std::to_string(finished) + " of " + std::to_string(P));
    Sink.Progress(finished, size_t(P));
  });
  if (Sink.Cancelled()) {
    result.Cancelled = true;
    Sink.Log("COMPUTE MISMATCH TABLE aborted after " + oldlib::Real2Str(2, clock.Minutes()) +
                 " min.",
             TLogColour::Red);
    Sink.Signal(TDesignSignal::Cancelled);
    return result;
  }
  for (int p = 1; p <= P; ++p) {
    const size_t length = probes[size_t(p)].size();
    for (const auto& [t, count] : counts[size_t(p)]) {
      const long double value = MismatchPercent(count, length);
      Grid.SetValue(p, int(t), value);
      // The mirrored cell takes the percentage worked out with probe p's length. It cannot
      // overwrite a direct alignment, because those exist above the diagonal only where the
      // mirroring probe was left out.
      if (square && t <= size_t(p)) Grid.SetValue(int(t), p, value);
    }
  }
  // Runs from the right so that a deletion does not shift columns still to be tested. It must
  // follow the filling, which uses the original column numbers.
  for (int p = P; p >= 1; --p)
    if (skipped[size_t(p)]) Grid.DeleteColumn(p);
  Grid.MismatchThresh1 = Thresh1;
  Sink.Status("Saving mismatch table...");
  std::string error;
  if (!Grid.SaveTable(ProjectFolder + FullTableFile, error)) return stop(error);
  result.Saved = true;
  Sink.Status("Mismatch table saved as MismatchTable_Full.st1");
  if (result.SkippedProbes > 0)
    Sink.Log(std::to_string(result.SkippedProbes) +
                 " probes left out of the table because they cannot be read or have no bases.",
             TLogColour::Red);
  Sink.Log("\r\n       Done in " + oldlib::Real2Str(2, clock.Minutes()) + " min",
           TLogColour::Purple);
  Sink.Signal(TDesignSignal::Done);
  Sink.Signal(TDesignSignal::FilesChanged);
  return result;
}

} // namespace mixora
