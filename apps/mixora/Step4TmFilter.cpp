/*
 * Filters a saved list of probe mixes by delta Tm and stores the survivors twice, as a combination
 * list that step 5 can load and as a text report. The hit matrix is loaded along with the list,
 * because the list holds only column numbers and the grid turns them into probe names and Tm
 * differences. The list is saved first, and the report is written only when that save succeeded.
 */
#include "apps/mixora/Step4TmFilter.h"

#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"

namespace mixora {

using oldlib::Real2Str;

TStep4Result OptimizeTm(TMismatchGrid& Grid, const std::string& ProjectFolder,
                        long double Threshold, long double GcConstant, TDesignSink& Sink) {
  TStep4Result result;
  Sink.Signal(TDesignSignal::ShowLog);
  TCombinationList source;
  if (!LoadMatrixAndList(Grid, ProjectFolder, FinalListFile, source, result.Error, Sink))
    return result;
  TDeltaTm deltas;
  long double lowest = 0, highest = 0;
  // The lowest and highest values cover the whole list, not just the kept mixes, so the report
  // shows where the threshold lies in the full range.
  Grid.ComputeDeltaTm(source.Groups, deltas, GcConstant, lowest, highest);
  TCombinationList kept{{}, source.Step, source.MaxHit, uint16_t(source.Optimized == 1 ? 1 : 0)};
  TDeltaTm keptDeltas;
  for (size_t g = 0; g < source.Groups.size(); ++g)
    if (deltas[g] <= Threshold) {
      kept.Groups.push_back(source.Groups[g]);
      keptDeltas.push_back(deltas[g]);
    }
  result.Read = source.Groups.size();
  result.Kept = kept.Groups.size();
  const bool written = SaveCombinationList(kept, ProjectFolder + TmListFile, Sink);

  std::vector<std::string> lines{
      "\r\n\r\n\r\n\r\n",
      "--------------- JOB STARTED: MANUAL TM FILTERING ----------------",
      " ",
      "Initial probe mixes: " + std::to_string(result.Read),
      "probe mixes left after Tm filtering: " + std::to_string(result.Kept) + "\r\n",
      "Tm threshold used for filtering: " + Real2Str(2, Threshold),
      "Lowest  Tm difference among all probe mixes: " + Real2Str(2, lowest),
      "Highest Tm difference among all probe mixes: " + Real2Str(2, highest),
      " "};
  // An empty list is not written either, so a threshold below every delta ends here with Kept at 0
  // and no text report.
  if (!written) {
    Sink.Log("List of filtered (by Tm) groups was not saved!", TLogColour::Red);
    return result;
  }
  lines.push_back("Groups of probes with Tm below the threshold specified by user: \r\n");
  for (size_t g = 0; g < kept.Groups.size(); ++g) {
    for (uint16_t column : kept.Groups[g])
      lines.push_back(Grid.Cells(column, 0));
    lines.push_back("Delta Tm: " + Real2Str(2, keptDeltas[g]));
    lines.push_back(" ");
  }
  const std::string text = JoinLines(lines);
  const std::string file = ProjectFolder + TmListFile + ".TXT";
  result.Saved = oldlib::StringToFile(file, text, true);
  // There are ten heading lines, and each mix adds its probes plus two. With pairs, 49998 mixes
  // make 200002 lines, and then only the file gets the text.
  if (lines.size() > 199999)
    Sink.Log("Resulted file is too large to be shown here.", TLogColour::Grey);
  else
    Sink.Log("\r\n\r\n\r\n\r\n" + text);
  Sink.Log("\r\n\r\nList of filtered (by Tm) groups saved as " + file, TLogColour::Blue);
  return result;
}

} // namespace mixora
