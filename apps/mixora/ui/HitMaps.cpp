/*
 * Draws one dot chart per rank from a grid of probe-by-target mismatches and writes one annotated
 * taxonomy table per probe. ComputeHitMaps optionally shifts the grid by probe Tm, finds the rank
 * columns in the taxonomy header, then walks rank, probe and target, turning each pair of taxa
 * into a dot kind. Both tables passed in are changed in place; progress, missing names and the end
 * of the run go out through the sink.
 */
#include "apps/mixora/ui/HitMaps.h"

#include "apps/mixora/MixoraProject.h"
#include "apps/mixora/Step2Thresholds.h"
#include "apps/mixora/ui/QuarnChart.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <set>

namespace mixora {

namespace {

// The index is the rank number used below. The first eight match the captions of RankCaption;
// strain, at 8, is looked up but gets no chart.
const char* const RankNames[] = {"gene",   "domain", "phylum",  "class", "order",
                                 "family", "genus",  "species", "strain"};

bool SameText(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

std::string Trimmed(const std::string& Text) {
  const size_t from = Text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return Text.substr(from, Text.find_last_not_of(' ') - from + 1);
}

int CompareTaxa(const std::string& ProbeTaxon, const std::string& TargetTaxon) {
  // A blank taxon on either side gives kind 0, so two unknown taxa don't count as a match.
  // Otherwise 2 is the same taxon and 1 a different one.
  if (Trimmed(ProbeTaxon).empty() || Trimmed(TargetTaxon).empty()) return 0;
  return SameText(ProbeTaxon, TargetTaxon) ? 2 : 1;
}

} // namespace

std::string RankCaption(int Index) {
  static const char* const captions[] = {"Gene",  "Domain", "Phylum", "Class",
                                         "Order", "Family", "Genus",  "Species"};
  return Index >= 0 && Index < 8 ? captions[Index] : "Unknown!";
}

std::string PmText(long double Value) {
  const std::string text = oldlib::Real2Str(1, Value);
  return Value < 10 ? "0" + text : text;
}

THitMapResult ComputeHitMaps(TMismatchGrid& Grid, TEnhancedStrGrid& Taxonomy,
                             const std::string& ProjectFolder, const THitMapSettings& Settings,
                             TDesignSink& Sink) {
  THitMapResult result;
  const TStopwatch watch;
  const std::string folder = GetTaxonomyFolder(ProjectFolder);
  oldlib::CreateFolder(folder);
  const int P = Grid.ProbeCount(), T = Grid.TargetCount();

  if (Settings.TmCorrections) {
    long double tmMax = 0;
    for (int c = 1; c <= P; ++c)
      tmMax = std::max(tmMax, Grid.ProbeTm(c));
    for (int c = 1; c <= P; ++c) {
      // The probe with the highest Tm keeps its values and the others rise by their gap: at 60
      // against a maximum of 64, each value grows by 4. The sums stay in the grid, so a second run
      // on it would add them again.
      const long double extra = tmMax - Grid.ProbeTm(c);
      for (int r = 1; r <= T; ++r)
        Grid.SetValue(c, r, Grid.GetValue(c, r) + extra);
    }
  }

  if (Taxonomy.ColCount() == 9) Taxonomy.SetColCount(10);
  const int pmColumn = Taxonomy.ColCount() - 1;
  if (Taxonomy.RowCount() > 0) Taxonomy.SetCell(pmColumn, 0, "Pm");
  int columns[9];
  for (int k = 0; k < 9; ++k)
    columns[k] = Taxonomy.RowCount() > 0 ? Taxonomy.FindInRow(0, RankNames[k], false) : -1;
  if (columns[8] != StrainColumn) oldlib::ShowError("The \"strain\" was not found on column 9-1");

  std::set<std::string> missing;
  auto taxonOf = [&](const std::string& Name, int Rank) {
    if (columns[Rank] < 0) return std::string("ERROR");
    return GetTaxon(Taxonomy, Name, columns[Rank], &missing);
  };

  for (int r = 0; r < 8; ++r) {
    TQuarnChart chart;
    chart.ProbeDistance = Settings.CompactDist;
    chart.AutoSpacing = Settings.AutoSpatiate;
    // The width depends on the spacing fields set above, and Prepare draws from the fields below,
    // so this order has to stay.
    chart.SetProbeCount(P);
    chart.Height = Settings.GraphHeight;
    chart.BottomDistance = Settings.BottomDistance;
    chart.YMax = std::max(1, Settings.MaxYAxis);
    chart.ThresholdValue = Settings.ThreshLine;
    chart.BackColor = Qt::white;
    chart.DotSize = 2;
    chart.XTitle = "Probes";
    chart.YTitle = "% mismatches";
    chart.Prepare();
    // Tested once per rank: a cancelled run completes the chart it is on and keeps the files
    // written so far.
    if (Sink.Cancelled()) {
      Sink.Status("Cancel pressed");
      result.Cancelled = true;
      break;
    }
    for (int q = 1; q <= P; ++q) {
      const std::string probe = oldlib::ExtractOnlyName(Grid.Cells(q, 0));
      Sink.Status(std::to_string(r) + ". Processing probe " + std::to_string(q) + " of " +
                  std::to_string(P));
      // With 100 probes, probe 5 of rank 2 reports 205 of 800.
      Sink.Progress(size_t(r * P + q), size_t(8 * P));
      chart.NextProbe(QString::fromStdString(probe));
      const std::string probeTaxon = taxonOf(probe, r);
      for (int i = 1; i <= T; ++i) {
        const std::string target = oldlib::ExtractOnlyName(Grid.Cells(0, i));
        const long double v = Grid.GetValue(q, i);
        chart.PlotAtCurrent(CompareTaxa(probeTaxon, taxonOf(target, r)), double(v));
        const int row = Taxonomy.FindInCol(StrainColumn, target, false);
        if (row > 0) Taxonomy.SetCell(pmColumn, row, PmText(v));
      }
      // The mismatches don't depend on the rank, so the tables are written in the first pass
      // alone.
      if (r == 0 && Taxonomy.SaveToFile(folder + "_" + probe + ".HIT")) ++result.HitTables;
    }
    if (chart.SaveBmp(QString::fromStdString(folder + "Chart " + RankCaption(r) + ".BMP")))
      ++result.Charts;
  }
  for (const std::string& name : missing)
    Sink.Log(name);
  result.Seconds = watch.Seconds();
  Sink.Status("Time: " + std::to_string(result.Seconds) + " s");
  Sink.Signal(TDesignSignal::Done);
  result.Ok = !result.Cancelled;
  return result;
}

} // namespace mixora
