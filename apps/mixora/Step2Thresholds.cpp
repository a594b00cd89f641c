/*
 * Reduces the mismatch table to the probes and targets worth combining and saves the hit matrix.
 * When a clade is chosen, MarkCladeOutsiders must have marked the grid before ApplyThresholds
 * runs, since the latter only deletes what is already marked. After that deletion the hits are
 * marked, targets without a hit go, and duplicate probes are removed. The grid is changed in place
 * throughout, so each stage sees what the one before it left.
 */
#include "apps/mixora/Step2Thresholds.h"

#include "apps/mixora/DesignFiles.h"
#include "foundation/ccCore.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace mixora {

namespace {

std::string Lower(std::string_view Text) { return platform::FoldCase(Text); }

std::string Trim(const std::string& Text) { return std::string(foundation::TrimBlanks(Text)); }

// Only Taxon is folded here, so Clades must already be in lower case and trimmed. The comparison
// covers the whole name, and an empty list puts every taxon outside.
bool InClade(const std::string& Taxon, const std::vector<std::string>& Clades) {
  const std::string taxon = Lower(Taxon);
  return std::find(Clades.begin(), Clades.end(), taxon) != Clades.end();
}

// A real number with "." or "," as decimal separator; the whole text must be the number.
bool ParseReal(const std::string& Text, long double& Value) {
  std::string text = Trim(Text);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty()) return false;
  char* end = nullptr;
  Value = std::strtold(text.c_str(), &end);
  // The parse must end at the end of the text: "0,05" becomes "0.05" and passes, while "0.05x"
  // stops at the "x" and fails. Value may have been written even then, so callers must look at the
  // result first.
  return end == text.c_str() + text.size();
}

} // namespace

// "ERROR" serves as a marker that callers compare with, so a taxonomy cell holding that very text
// would also count as missing.
std::string GetTaxon(const TEnhancedStrGrid& Taxonomy, const std::string& Name, int Rank,
                     std::set<std::string>* Missing) {
  const int row = Taxonomy.FindInCol(StrainColumn, Name, false);
  if (row <= 0) {
    if (Missing) Missing->insert(Name);
    return "ERROR";
  }
  return Taxonomy.Cells(Rank, row);
}

bool MarkCladeOutsiders(TMismatchGrid& Grid, const TEnhancedStrGrid& Taxonomy, int TaxonomicItem,
                        const std::string& CladeNames, int Thresh2, std::string& Error,
                        std::set<std::string>* Missing) {
  Error.clear();
  if (TaxonomicItem < 1) {
    Error = "Cannot mark sequences for removal when 'Keep only this taxonomy' box is set to N/A";
    return false;
  }
  // Item 0 is "N/A", so item 1 reads column 0 and item 9 reads column 8, the strain column.
  const int rank = TaxonomicItem - 1;
  std::vector<std::string> clades;
  // Blank parts are dropped: "A, ,B" gives "a" and "b".
  for (const std::string& part : oldlib::SplitToStringList(Lower(CladeNames), ","))
    if (!Trim(part).empty()) clades.push_back(Trim(part));
  Grid.ResizeMarks();
  Grid.ClearColumnMarks();
  const std::string notFound =
      "The specified target/probe cannot be found in the Taxonomy database, at column " +
      std::string("9") + "\r\nThe job will be aborted now!";
  bool missing = false;
  for (int c = 1; c < Grid.ColCount(); ++c)
    for (int r = 1; r < Grid.RowCount(); ++r) {
      // Only targets the probe hits at or under threshold 2 can condemn it, and only those need a
      // lookup in this pass.
      if (Grid.GetValue(c, r) > Thresh2) continue;
      const std::string taxon =
          GetTaxon(Taxonomy, oldlib::ExtractOnlyName(Grid.Cells(0, r)), rank, Missing);
      if (taxon == "ERROR") missing = true;
      if (!InClade(taxon, clades)) Grid.MarkColumn(c, true);
    }
  // Tested after the loops rather than at the first failure, so that Missing gathers the names of
  // all hit targets that were not found.
  if (missing) {
    Error = notFound;
    return false;
  }
  // The second pass looks up every target, including those no probe hits, so it can still find
  // missing names. Each row's mark is set either way, which is why the row marks need no clearing
  // beforehand.
  for (int r = 1; r < Grid.RowCount(); ++r) {
    const std::string taxon =
        GetTaxon(Taxonomy, oldlib::ExtractOnlyName(Grid.Cells(0, r)), rank, Missing);
    if (taxon == "ERROR") missing = true;
    Grid.MarkRow(r, !InClade(taxon, clades));
  }
  if (missing) Error = notFound;
  return !missing;
}

TStep2Result ApplyThresholds(TMismatchGrid& Grid, const TStep2Settings& Settings,
                             const std::string& ProjectFolder, TDesignSink& Sink) {
  TStep2Result result;
  Sink.Log("--------------- JOB STARTED: APPLYING THRESHOLDS ----------------");
  Sink.ClearCancel();
  Grid.GcConstant = Settings.GcConstant;
  if (Settings.TaxonomicItem >= 1) {
    // The counts are taken before the deletion, because the log reports the difference.
    const int probes = Grid.ProbeCount(), targets = Grid.TargetCount();
    Grid.DeleteMarked();
    Sink.Log("Removed probes  due to taxonomy mismatch: " +
             std::to_string(probes - Grid.ProbeCount()) + " of " + std::to_string(probes));
    Sink.Log("Removed targets due to taxonomy mismatch: " +
             std::to_string(targets - Grid.TargetCount()) + " of " + std::to_string(targets));
    if (Grid.ProbeCount() < 1 || Grid.TargetCount() < 1) {
      result.Error = "All targets or probes have been removed due to taxonomy mistmatch!";
      Sink.Log(result.Error, TLogColour::Red);
      return result;
    }
  }
  // MarkHits takes no arguments, so the thresholds have to be in the grid before it is called.
  Grid.MismatchThresh1 = Settings.Thresh1;
  Grid.MismatchThresh2 = Settings.Thresh2;
  Grid.MarkHits();
  std::string report;
  const int targetsBefore = Grid.TargetCount();
  Grid.RemoveUncoveredTargets(report);
  result.RemovedTargets = targetsBefore - Grid.TargetCount();
  Sink.Log("Targets removed because they are not hit by any probes  (bad coverage): \r\n" + report);
  Sink.Log("\r\nDEREPLICATING...");
  long double tmDiff = 0;
  // By now the grid has lost its marked and uncovered entries, so invalid text ends the step with
  // a reduced grid in memory and no hit matrix saved.
  if (!ParseReal(Settings.TmDiffText, tmDiff)) {
    result.Error = "'" + Settings.TmDiffText + "' is not a valid floating point value";
    Sink.Log(result.Error, TLogColour::Red);
    return result;
  }
  std::string derep;
  Grid.Dereplicate(result.RemovedProbes, derep, tmDiff);
  if (Settings.Verbose) Sink.Log("\r\nProbes that are identical as hits (#): \r\n" + derep);
  Sink.Log(std::to_string(result.RemovedProbes) + " replicate sequences found. " +
           std::to_string(Grid.ProbeCount()) + " left after dereplication.");
  std::string error;
  if (!Grid.SaveTable(ProjectFolder + HitMatrixFile, error)) {
    result.Error = error;
    Sink.Log(error, TLogColour::Red);
    return result;
  }
  result.Saved = true;
  Sink.Signal(TDesignSignal::Done);
  Sink.Signal(TDesignSignal::FilesChanged);
  return result;
}

} // namespace mixora
