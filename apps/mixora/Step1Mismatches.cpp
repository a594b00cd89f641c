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
  for (int p = 1; p <= P; ++p) {
    oldlib::TSimpleSeqObj seq;
    const std::string path = ProjectFolder + Grid.ProbePath(p);
    if (!seq.LoadFromFile(path)) return stop("Cannot load FASTA file.\r\n" + path);
    if (seq.Bases().empty())
      return stop("The probe has no bases, so its mismatch percentages cannot be computed.\r\n" +
                  path);
    Grid.SetProbeGc(p, oldlib::GCPercent(seq.Bases()));
    probes[size_t(p)] = seq.Bases();
  }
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

  // A square table (as many targets as probes) is filled below the diagonal and mirrored.
  const bool square = Grid.RowCount() == Grid.ColCount();
  std::vector<std::vector<size_t>> counts(size_t(P) + 1);
  std::atomic<size_t> done{0};
  ParallelLoop(size_t(P), Threads, [&](size_t index) {
    if (Sink.Cancelled()) return;
    const size_t p = index + 1;
    const TBitParallelDistance probe(probes[p]);
    const size_t rows = square ? p : size_t(T);
    counts[p].resize(rows + 1);
    for (size_t t = 1; t <= rows; ++t)
      counts[p][t] = probe.Distance(targets[t]);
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
    for (size_t t = 1; t < counts[size_t(p)].size(); ++t) {
      const long double value = MismatchPercent(counts[size_t(p)][t], length);
      Grid.SetValue(p, int(t), value);
      if (square) Grid.SetValue(int(t), p, value);
    }
  }
  Grid.MismatchThresh1 = Thresh1;
  Sink.Status("Saving mismatch table...");
  std::string error;
  if (!Grid.SaveTable(ProjectFolder + FullTableFile, error)) return stop(error);
  result.Saved = true;
  Sink.Status("Mismatch table saved as MismatchTable_Full.st1");
  Sink.Log("\r\n       Done in " + oldlib::Real2Str(2, clock.Minutes()) + " min",
           TLogColour::Purple);
  Sink.Signal(TDesignSignal::Done);
  Sink.Signal(TDesignSignal::FilesChanged);
  return result;
}

} // namespace mixora
