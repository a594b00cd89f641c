/*
 * Searches for groups of probes that together hit every target. StartCombinations looks for a
 * single probe that does so, then tries all groups of the chosen size and filters the best by Tm
 * difference. If targets are still missed, OptimizedCombinations can lengthen the surviving groups
 * by one probe per loop; ContinueFromFile enters the same loop from a saved list. Groups hold
 * ascending probe numbers that match the grid's columns, so the grid must not change during a
 * search. SelectMaxTh2Th1 loads another table into that grid and therefore runs last.
 */
#include "apps/mixora/Step3Combinations.h"

#include "apps/mixora/DesignFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <unordered_set>

namespace mixora {

namespace {

using oldlib::Real2Str;

const char* const CrLf = "\r\n";

// The whole text must be a number that fits a long; empty text, blanks, trailing characters and
// overflow all give 0.
long ParseLong(const std::string& Text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return ec == std::errc() && end == Text.data() + Text.size() ? value : 0;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// The hash depends on the order of the members, so two groups with the same probes match only
// because groups are kept in ascending order.
struct GroupHash {
  size_t operator()(const TCombinMX& g) const {
    size_t h = g.size();
    for (uint16_t p : g)
      h = h * 1000003u ^ p;
    return h;
  }
};

} // namespace

long double TmTolerance(const std::string& IntText, const std::string& DecText) {
  long double fraction = static_cast<long double>(ParseLong(DecText));
  // Divides at least once, so that "5" becomes 0.5. "25" goes through 2.5 to 0.25, and "10" passes
  // through exactly 1 to 0.1, which is why the loop also repeats at 1.
  do
    fraction /= 10;
  while (fraction >= 1);
  return static_cast<long double>(ParseLong(IntText)) + fraction;
}

// Visits each ascending group of K probes once, together with the number of targets its members
// hit between them. Visit receives the same buffer each time and must copy a group it wants to
// keep. Either callback ends the whole enumeration by returning false. FirstIndex is called only
// for K of 3 or more, before each new first member. Nothing is visited when K is 0 or exceeds the
// number of probes.
void EnumerateCombinations(const THitMatrix& Hits, size_t K,
                           const std::function<bool(const TCombinMX&, size_t)>& Visit,
                           const std::function<bool(size_t)>& FirstIndex) {
  const size_t P = Hits.Probes(), W = Hits.Words();
  if (K == 0 || P < K) return;
  TCombinMX group(K);
  // acc[l] = OR of the first l members.
  std::vector<uint64_t> acc((K + 1) * W, 0);
  bool go = true;
  const std::function<void(size_t, size_t)> level = [&](size_t l, size_t from) {
    // Leaves enough higher numbers for the members still to come: with P = 5 and K = 3 the first
    // member stops at 3, the second at 4 and the third at 5.
    const size_t last = P - (K - 1 - l);
    for (size_t p = from; p <= last && go; ++p) {
      if (l == 0 && K >= 3 && FirstIndex && !FirstIndex(p)) {
        go = false;
        return;
      }
      group[l] = uint16_t(p);
      const uint64_t* bits = Hits.Bits(p);
      const uint64_t* below = &acc[l * W];
      // The last member's union is only counted, not stored, which saves a write in the innermost
      // loop.
      if (l + 1 == K) {
        size_t n = 0;
        for (size_t w = 0; w < W; ++w)
          n += size_t(std::popcount(below[w] | bits[w]));
        go = Visit(group, n);
      } else {
        // Each p overwrites the row above its own level from the unchanged row below, so nothing
        // has to be undone when the search steps back. Row 0 stays zero and serves as the empty
        // group.
        uint64_t* here = &acc[(l + 1) * W];
        for (size_t w = 0; w < W; ++w)
          here[w] = below[w] | bits[w];
        level(l + 1, p + 1);
      }
    }
  };
  level(0, 1);
}

// Probe numbers in groups and hit counts in saved lists are cast to uint16_t, so larger values
// would wrap round. Both searches call this before they build any group.
bool TStep3::CheckSize(const THitMatrix& Hits, std::string& Error) const {
  if (Hits.Probes() > size_t(TMismatchGrid::MaxProbes) ||
      Hits.Targets() > size_t(TMismatchGrid::MaxProbes)) {
    Error = "The hit matrix has " + std::to_string(Hits.Probes()) + " probes and " +
            std::to_string(Hits.Targets()) +
            " targets; combination lists hold at most 65535 of each.";
    return false;
  }
  return true;
}

// The size of the first group stands for all of them, since the groups of one list have the same
// length. An empty list reports 0.
std::string TStep3::CongratulationsHead(const std::string& Unit, const TArrayOfGroupsOfComb& Groups,
                                        size_t Hits, size_t Targets) {
  return std::string("== CONGRATULATIONS! ==\r\n The probe list has been compiled.\r\n\r\n") +
         "PROJECT STATISTICS: \r\n Number of probes in one " + Unit + ": " +
         std::to_string(Groups.empty() ? 0 : Groups.front().size()) + CrLf +
         " Number of probe mixes that hit all targets: " + std::to_string(Groups.size()) + CrLf +
         " Hits: " + std::to_string(Hits) + " of " + std::to_string(Targets) + CrLf;
}

void TStep3::ReportFinalList(const std::string& Report, const TArrayOfGroupsOfComb& Groups,
                             const TDeltaTm& Deltas) {
  FSink.Log(Report);
  SaveFinalList(FGrid, Groups, Deltas, Report, FProject, FSink);
  FSink.Log(" -------------------------------------", TLogColour::Orange);
  FSink.Signal(TDesignSignal::ShowLog);
}

// Callers use this when the list is full, just before adding a group. Room grows by a factor of
// 1.6, so 10 groups reserve 16 and an empty list reserves 1. The estimate reckons 4 bytes per
// member plus 4 per group and serves only the captions: 65536 groups of 3 show as 1 MB.
void TStep3::GrowNotice(TArrayOfGroupsOfComb& Groups, size_t GroupLength, bool Extra) {
  const size_t room = std::max<size_t>(1, size_t(std::llround(double(Groups.size()) * 1.6)));
  const std::string estimate =
      Real2Str(2, static_cast<long double>(room) * (4 * GroupLength + 4) / 1048576);
  FSink.Caption(Extra ? "Polynucleotide probe design - Allocating extra memory: " + estimate + "MB"
                      : "Allocating memory ~" + estimate + "MB");
  Groups.reserve(std::max(room, Groups.size() + 1));
  FSink.Caption("Polynucleotide probe design - Allocated memory ~" + estimate + "MB");
}

std::string TStep3::SettingsBlock() const {
  std::string block = std::string("PROJECT SETTINGS: ") + CrLf +
                      " Mismatch threshold 1: " + std::to_string(FSettings.Thresh1) + CrLf +
                      " Mismatch threshold 2: " + std::to_string(FSettings.Thresh2) + CrLf +
                      " Tm tolerance: " + FSettings.ToleranceInt + "." + FSettings.ToleranceDec +
                      CrLf;
  // Only the line for the chosen K reads "True". The break is left out after the last line, so the
  // block ends without one.
  for (int k = 2; k <= 5; ++k) {
    block += " Combinations of " + std::to_string(k) + ": " + (FSettings.K == k ? "True" : "False");
    if (k < 5) block += CrLf;
  }
  return block;
}

// Keeps the groups with MaxHit hits whose delta Tm lies within the tolerance of the smallest one.
// Groups is replaced by the survivors, and Deltas is rebuilt to run parallel to it. GroupHits must
// have an entry for each incoming group.
size_t TStep3::FilterByHitAndTm(TArrayOfGroupsOfComb& Groups, const std::vector<size_t>& GroupHits,
                                long double& MaxDelta, long double& MinDelta, TDeltaTm& Deltas,
                                size_t MaxHit) {
  FSink.Log("Length of InputList: " + std::to_string(Groups.size()));
  FSink.Log("Length of each InputList element: " +
            std::to_string(Groups.empty() ? 0 : Groups.front().size()));
  FSink.Log("Preparing to SetLength");
  TArrayOfGroupsOfComb best;
  for (size_t g = 0; g < Groups.size(); ++g)
    if (GroupHits[g] == MaxHit) best.push_back(std::move(Groups[g]));
  TDeltaTm deltas;
  FGrid.ComputeDeltaTm(best, deltas, FSettings.GcConstant, MinDelta, MaxDelta);
  // The limit is relative to the best group: a smallest delta of 1.2 and a tolerance of 0.5 keep
  // everything up to 1.7.
  const long double limit = MinDelta + TmTolerance(FSettings.ToleranceInt, FSettings.ToleranceDec);
  Groups.clear();
  Deltas.clear();
  // The maximum is worked out afresh from the survivors, because the one from ComputeDeltaTm also
  // covers groups that are dropped here.
  MaxDelta = 0;
  for (size_t g = 0; g < best.size(); ++g)
    if (deltas[g] <= limit) {
      Groups.push_back(std::move(best[g]));
      Deltas.push_back(deltas[g]);
      MaxDelta = std::max(MaxDelta, deltas[g]);
    }
  FSink.Log(" Total probe mixes left after filtering by maximum hit and delta Tm: " +
            std::to_string(Groups.size()));
  return Groups.size();
}

// Ends early when one probe is enough, when there are fewer probes than K, or on cancelling, and
// saves no list in those cases. Otherwise the filtered groups are saved as the final list if they
// hit all targets and as the standard list if not.
TStep3Outcome TStep3::StartCombinations() {
  TStep3Outcome outcome;
  FSink.ClearCancel();
  FSink.Signal(TDesignSignal::ShowLog);
  const THitMatrix hits(FGrid);
  if (!CheckSize(hits, outcome.Error)) {
    FSink.Log(outcome.Error, TLogColour::Red);
    outcome.Result = TStep3Result::Refused;
    return outcome;
  }
  const size_t P = hits.Probes(), T = hits.Targets();

  FSink.Log("\r\n\r\n         STARTING COMBINATIONS OF 1");
  size_t maxHit = 0;
  bool single = false;
  // The loop does not stop at the first probe that hits all targets, so every such probe is
  // logged.
  for (size_t p = 1; p <= P; ++p) {
    const size_t n = hits.ProbeHits(p);
    maxHit = std::max(maxHit, n);
    if (n == T) {
      FSink.Log(FGrid.Cells(int(p), 0) + " hits all targets!" + CrLf);
      single = true;
    }
  }
  if (single) {
    FSink.Signal(TDesignSignal::Tada);
    outcome.Result = TStep3Result::SingleProbe;
    outcome.MaxHit = maxHit;
    return outcome;
  }

  const size_t k = size_t(FSettings.K);
  FSink.Log(k == 2 ? "\r\n\r\n         STARTING COMBINATIONS OF 2"
                   : "\r\n\r\n\r\n         STARTING COMBINATIONS OF " + std::to_string(k));
  if (P < k) {
    outcome.Error = "Number of probes is less than " + std::to_string(k);
    FSink.Log(outcome.Error, TLogColour::Red);
    outcome.Result = TStep3Result::Refused;
    return outcome;
  }
  const TStopwatch clock;
  // Only groups at the running best are kept: a later, better group makes every kept one
  // useless to the filter. The count still holds every group that was at least the best so far.
  TArrayOfGroupsOfComb kept;
  uint64_t count = 0, visits = 0;
  maxHit = 0;
  bool cancelled = false;
  EnumerateCombinations(
      hits, k,
      [&](const TCombinMX& group, size_t n) {
        // The mask asks for a cancel once in 65536 visits, to keep the cost out of the inner loop.
        // For groups of 2 this is the only check during the enumeration, since FirstIndex is not
        // called then.
        if ((++visits & 0xFFFF) == 0 && FSink.Cancelled()) {
          cancelled = true;
          return false;
        }
        // Hits of 3, 3, 5, 4, 5 in turn give a count of 4 but leave 2 groups: the first 5 clears
        // both 3s, and the 4 is passed over.
        if (n < maxHit) return true;
        if (n > maxHit) kept.clear();
        maxHit = n;
        if (kept.size() == kept.capacity()) GrowNotice(kept, k, false);
        kept.push_back(group);
        ++count;
        return true;
      },
      [&](size_t i) {
        if (FSink.Cancelled()) {
          cancelled = true;
          return false;
        }
        FSink.Status("Step " + std::to_string(i) + " of " + std::to_string(P));
        FSink.Progress(i, P);
        return true;
      });
  // The second test catches a cancel that came after the last check inside the enumeration.
  if (cancelled || FSink.Cancelled()) {
    FSink.Log("\r\n! CANCELED by user. Nothing was saved.", TLogColour::Red);
    FSink.Signal(TDesignSignal::Cancelled);
    outcome.Result = TStep3Result::Cancelled;
    return outcome;
  }

  const bool complete = maxHit >= T;
  FSink.Log(" Maximum hit: " + std::to_string(maxHit) + " of " + std::to_string(T));
  FSink.Log(" Total probe mixes: " + std::to_string(count));
  long double minDelta = 0, maxDelta = 0;
  TDeltaTm deltas;
  // Every kept group has exactly maxHit hits, so one repeated value serves as the hit list and
  // only the Tm filter can drop groups.
  FilterByHitAndTm(kept, std::vector<size_t>(kept.size(), maxHit), maxDelta, minDelta, deltas,
                   maxHit);
  std::string listFile = FProject + StandardListFile;
  if (complete) {
    const std::string report =
        CongratulationsHead("mix", kept, maxHit, T) +
        " Minimum delta Tm between the resulted probe mixes: " + Real2Str(2, minDelta) +
        "\r\n\r\n" +
        " Maximum delta Tm between the resulted probe mixes: " + Real2Str(2, maxDelta) +
        "\r\n\r\n" + SettingsBlock();
    ReportFinalList(report, kept, deltas);
    listFile = FProject + FinalListFile;
  }
  SaveCombinationList({kept, uint16_t(k), uint16_t(maxHit), 0}, listFile, FSink);
  FSink.Log(" Time: " + std::to_string(clock.Seconds()) + " s", TLogColour::Purple);
  FSink.Status("");

  outcome.TotalMixes = count;
  outcome.MaxHit = maxHit;
  if (complete) {
    FSink.Signal(TDesignSignal::Tada);
    outcome.Result = TStep3Result::Complete;
    outcome.Groups = std::move(kept);
    outcome.Deltas = std::move(deltas);
  } else {
    FSink.Signal(TDesignSignal::Done);
    outcome.Result = TStep3Result::Incomplete;
    // Copied rather than moved, because the optimized run below may still take over the kept
    // groups.
    outcome.Groups = kept;
    outcome.Deltas = deltas;
    if (FSettings.AutoStartOptimized) {
      const TStopwatch all;
      TStep3Outcome optimized = OptimizedCombinations(std::move(kept), 0, maxHit);
      FSink.Log("\r\nTotal time for all optimized combinations: " + Real2Str(2, all.Minutes()) +
                    " min",
                TLogColour::Purple);
      // The optimized outcome replaces this one completely, so the count of the full enumeration
      // has to be carried over first.
      optimized.TotalMixes = count;
      outcome = std::move(optimized);
    }
  }
  FSink.Signal(TDesignSignal::FilesChanged);
  // Must stay behind the searches, since the selection loads the full mismatch table into FGrid
  // and the column numbers in the groups then no longer apply to it.
  if (FSettings.SelectMaxTh2Th1 && !outcome.Groups.empty() &&
      outcome.Result != TStep3Result::Cancelled)
    SelectMaxTh2Th1(outcome.Groups, outcome.Deltas);
  return outcome;
}

// Lengthens every group by one probe per loop and keeps only the extensions that reach the highest
// hit. All incoming groups must have the same length and exactly MaxHit hits, because new totals
// are worked out as MaxHit plus the gain. This follows the best groups of each loop only, so it
// does not try every combination of the final length.
TStep3Outcome TStep3::OptimizedCombinations(TArrayOfGroupsOfComb Groups, size_t Loop,
                                            size_t MaxHit) {
  TStep3Outcome outcome;
  const THitMatrix hits(FGrid);
  if (!CheckSize(hits, outcome.Error)) {
    FSink.Log(outcome.Error, TLogColour::Red);
    outcome.Result = TStep3Result::Refused;
    return outcome;
  }
  const size_t P = hits.Probes(), T = hits.Targets(), W = hits.Words();
  // The result is at least 2, so the remainder below never divides by zero; a setting of 100
  // refreshes at every 101st group.
  const size_t refresh = size_t(std::max(FSettings.RefreshEvery, 1)) + 1;
  for (;;) {
    // Also the way out when no probe adds a target: the previous loop then kept nothing, and its
    // empty list arrives here.
    if (Groups.empty()) {
      outcome.Error = "InputList is empty!";
      FSink.Log(outcome.Error, TLogColour::Red);
      outcome.Result = TStep3Result::Failed;
      return outcome;
    }
    FSink.ClearCancel();
    FSink.Log("\r\n\r\n");
    FSink.Log("\r\n\r\nSTARTING OPTIMIZED COMBINATIONS. LOOP " + std::to_string(Loop));
    const TStopwatch clock;
    ++Loop;
    // Starting one above the input demands that an added probe gains at least one target. Hits
    // therefore rise with each loop that keeps something, and the search cannot go round for ever.
    size_t best = MaxHit + 1;
    const size_t length = Groups.front().size();
    FSink.Log("\r\nINPUT LIST statistics:");
    FSink.Log(" - Current number of probes in each group: " + std::to_string(length));
    FSink.Log(" - Biggest hit: " + std::to_string(MaxHit));
    FSink.Log(" - No. of groups: " + std::to_string(Groups.size()));

    TArrayOfGroupsOfComb kept;
    std::unordered_set<TCombinMX, GroupHash> seen;
    for (size_t o = 0; o < Groups.size(); ++o) {
      if ((o + 1) % refresh == 0) {
        FSink.Status("Current group: " + std::to_string(o + 1) + " of " +
                     std::to_string(Groups.size()));
        FSink.Progress(o + 1, Groups.size());
        if (FSink.Cancelled()) {
          FSink.Log("\r\n\r\n\r\n\r\n! CANCELED by user at step " + std::to_string(o + 1) + " of " +
                        std::to_string(Groups.size()) + " Time: " + NowText(),
                    TLogColour::Red);
          FSink.Signal(TDesignSignal::Cancelled);
          outcome.Result = TStep3Result::Cancelled;
          return outcome;
        }
      }
      const TCombinMX& members = Groups[o];
      // Worked out once per group, so each candidate probe costs only one AND and one bit count
      // per word.
      const std::vector<uint64_t> uncovered = hits.Uncovered(members);
      for (size_t p = 1; p <= P; ++p) {
        if (std::find(members.begin(), members.end(), p) != members.end()) continue;
        const uint64_t* bits = hits.Bits(p);
        size_t gained = 0;
        for (size_t w = 0; w < W; ++w)
          gained += size_t(std::popcount(uncovered[w] & bits[w]));
        const size_t newHits = MaxHit + gained;
        // With MaxHit at 8, a probe that gains nothing gives 8 and is dropped, as best starts at
        // 9. One that gains 3 raises best to 11, and later totals of 9 or 10 are passed over.
        if (newHits < best) continue;
        if (newHits > best) { // every group kept so far falls to the filter
          kept.clear();
          seen.clear();
        }
        best = newHits;
        TCombinMX grown = members;
        // Inserting in order makes equal sets equal groups: {2, 7} with 5 and {5, 7} with 2 both
        // become {2, 5, 7}, and the second is then found in seen.
        grown.insert(std::upper_bound(grown.begin(), grown.end(), uint16_t(p)), uint16_t(p));
        if (!seen.insert(grown).second) continue;
        if (kept.size() == kept.capacity()) GrowNotice(kept, grown.size(), true);
        kept.push_back(std::move(grown));
      }
    }
    long double minDelta = 0, maxDelta = 0;
    TDeltaTm deltas;
    FilterByHitAndTm(kept, std::vector<size_t>(kept.size(), best), maxDelta, minDelta, deltas,
                     best);
    FSink.Log(" " + NowText() + "   Loop " + std::to_string(Loop) + " done.");
    FSink.Log(" Total time for this loop: " + Real2Str(1, clock.Minutes()) + " min",
              TLogColour::Purple);
    // Loop was already raised for this pass, so the file records the number of loops completed,
    // capped to fit 16 bits.
    const uint16_t step = uint16_t(std::min<size_t>(Loop, 65535));
    // A loop that keeps nothing has not reached every target, even when Best (which starts one
    // above the input's hit) equals their number.
    if (best == T && !kept.empty()) {
      FSink.Signal(TDesignSignal::AllTargets);
      FSink.Signal(TDesignSignal::Tada);
      SaveCombinationList({kept, step, uint16_t(best), 1}, FProject + FinalListFile, FSink);
      FSink.Log("\r\n\r\n\r\n\r\n     === JOB DONE (using optimized combinations) === \r\n",
                TLogColour::Green);
      const std::string report =
          CrLf + CongratulationsHead("group", kept, best, T) +
          " Minimum Tm difference between probes within all groups: " + Real2Str(2, minDelta) +
          CrLf + " Maximum Tm difference: " + Real2Str(2, maxDelta) + "\r\n\r\n" + SettingsBlock();
      ReportFinalList(report, kept, deltas);
      FSink.Signal(TDesignSignal::FilesChanged);
      outcome.Result = TStep3Result::Complete;
      outcome.Groups = std::move(kept);
      outcome.Deltas = std::move(deltas);
      outcome.MaxHit = best;
      return outcome;
    }
    // Written after each loop that leaves targets unhit, so the file holds the latest groups with
    // the step and hit that a resumed run needs.
    SaveCombinationList({kept, step, uint16_t(best), 1}, FProject + OptimizedListFile, FSink);
    Groups = std::move(kept);
    MaxHit = best;
  }
}

// Takes the loop number and the common hit from the file instead of counting them again, so both
// must belong to the groups stored there. A failed load ends the run before any search.
TStep3Outcome TStep3::ContinueFromFile(const std::string& FileName) {
  FSink.ClearCancel();
  FSink.Status("");
  FSink.Signal(TDesignSignal::ShowLog);
  TCombinationList list;
  std::string error;
  if (!LoadCombinations(FGrid, FProject, FileName, list, error, FSink)) {
    FSink.Log(error, TLogColour::Red);
    TStep3Outcome outcome;
    outcome.Result = TStep3Result::Failed;
    outcome.Error = error;
    return outcome;
  }
  const TStopwatch all;
  TStep3Outcome outcome = OptimizedCombinations(std::move(list.Groups), list.Step, list.MaxHit);
  FSink.Log("\r\nTotal time for all optimized combinations: " + Real2Str(2, all.Minutes()) + " min",
            TLogColour::Purple);
  return outcome;
}

// Finds the groups with the widest gap between their worst hit and their nearest miss after a Tm
// correction. On success FGrid holds the full mismatch table instead of the hit matrix.
bool TStep3::SelectMaxTh2Th1(const TArrayOfGroupsOfComb& Groups, const TDeltaTm& Deltas) {
  std::vector<std::string> lines{CrLf,
                                 "Selecting groups according to Th2-Th1 after correction based on "
                                 "Tm difference between probes..."};
  struct TProbeDetails {
    std::string Path;
    long double Tm;
    std::vector<long double> Mismatches;
  };
  // Slot numbers equal the column numbers used in the groups. Names, paths and Tm values are
  // copied now, because the load below replaces the grid they come from.
  std::vector<TProbeDetails> probes(size_t(std::max(FGrid.ColCount(), 1)));
  std::vector<std::string> names(probes.size());
  for (int j = 1; j < FGrid.ColCount(); ++j) {
    probes[size_t(j)] = {FGrid.ProbePath(j), FGrid.ProbeTm(j), {}};
    names[size_t(j)] = FGrid.Cells(j, 0);
  }
  const int T2 = FGrid.TargetCount();
  const long double gc = FGrid.GcConstant;
  std::string error;
  if (!FGrid.LoadTable(FProject + FullTableFile, error)) {
    FSink.Log("Mismatch table cannot be loaded!\r\n" + error, TLogColour::Red);
    return false;
  }
  FGrid.GcConstant = gc;
  // Earlier steps removed columns, so a probe's number differs between the tables and the path is
  // what links them. A probe that is not found keeps an empty list: it adds no mismatches but
  // still counts for the highest Tm.
  for (size_t j = 1; j < probes.size(); ++j)
    for (int c = 1; c < FGrid.ColCount(); ++c)
      if (FGrid.ProbePath(c) == probes[j].Path) {
        for (int r = 1; r < FGrid.RowCount(); ++r)
          probes[j].Mismatches.push_back(FGrid.GetValue(c, r));
        break;
      }
  std::vector<long double> gaps(Groups.size());
  long double bestGap = -7777;
  // Each probe's mismatches are raised by its Tm distance from the group's highest. With
  // thresholds 8 and 15 and Tms of 60 and 58, the second probe's 7 and 16 become 9 and 18. If the
  // first probe has 6 and 17, the worst hit is 9, the nearest miss 17 and the gap 8.
  for (size_t g = 0; g < Groups.size(); ++g) {
    long double tmMax = -1e300L;
    for (uint16_t m : Groups[g])
      if (m < probes.size()) tmMax = std::max(tmMax, probes[m].Tm);
    long double hitMax = 0, nearMiss = 77777;
    for (uint16_t m : Groups[g]) {
      if (m >= probes.size()) continue;
      const long double diff = tmMax - probes[m].Tm;
      for (long double v : probes[m].Mismatches) {
        v += diff;
        // Both sides are shifted by diff, so the correction never turns a hit into a miss; it only
        // moves the extremes. Values strictly between the thresholds count as neither. Without any
        // miss the start value of 77777 remains and the gap becomes very large.
        if (v <= FSettings.Thresh1 + diff)
          hitMax = std::max(hitMax, v);
        else if (v >= FSettings.Thresh2 + diff)
          nearMiss = std::min(nearMiss, v);
      }
    }
    gaps[g] = nearMiss - hitMax;
    bestGap = std::max(bestGap, gaps[g]);
  }
  lines.push_back("The probe mixes are:");
  for (size_t g = 0; g < Groups.size(); ++g) {
    // Exact comparison works because bestGap is a copy of one of the gaps; groups that tie are all
    // listed.
    if (gaps[g] != bestGap) continue;
    for (uint16_t m : Groups[g])
      lines.push_back("   " + (m < names.size() ? names[m] : std::string()));
    lines.push_back("   Delta Tm: " + Real2Str(2, g < Deltas.size() ? Deltas[g] : 0));
    lines.push_back("   Corrected Th2-Th1: " + Real2Str(2, gaps[g]));
  }
  const std::string text = JoinLines(lines);
  FSink.Log(text);
  oldlib::StringToFile(FProject + FinalListFile + "-Corrected.TXT", text, true);
  // The list file receives all groups passed in, while the selection appears only in the text. T2
  // was read before the load, so it is the target count of the hit matrix.
  SaveCombinationList({Groups, 5, uint16_t(T2), 1}, FProject + TmListFile, FSink);
  FSink.Signal(TDesignSignal::FilesChanged);
  return true;
}

} // namespace mixora
