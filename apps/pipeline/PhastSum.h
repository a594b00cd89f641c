#pragma once
// The PHAST summary task: for each row whose input cell points into a genome folder, reads the
// region table of every PHAST "summary.txt" below that folder, and below the results folder of
// its genome file in the project's jobs folder ("Jobs/Results/<name>/", where the sending task
// puts them), and writes into the row how many prophage regions are rated intact, incomplete
// and questionable, and their total. Its block is the TTask level alone.
#include "apps/pipeline/Task.h"

#include <string>
#include <vector>

namespace pipeline {

class TPhastSum : public TTask {
public:
  TPhastSum(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  void Clear() override { Data.clear(); }
  std::string ValidateUserInput() override;
  // Each row counts the summary files of its own folder; a folder without any leaves the row's
  // cells as they were. A summary that cannot be read as a region table costs only its row
  // (logged with the row); the run then ends false with the count of such rows.
  bool Start() override;

  // Reads the summary files below Folder (names containing "summary", sub-folders included)
  // into Data, the header line once. False when one cannot be parsed.
  bool ParseSummaryFolder(const std::string& Folder) {
    return ParseSummaryFolder(std::vector<std::string>{Folder});
  }
  bool ParseSummaryFolder(const std::vector<std::string>& Folders);
  // The folder where the sending task leaves the results of jobs built from GenomeFile; empty
  // without a project folder.
  std::string JobResultsFolder(const std::string& GenomeFile) const;
  // Appends the region lines of one file to Data (its header line first with KeepHeader), each
  // with its columns separated by single TABs. False, with an error line, for a file without a
  // "REGION_LENGTH" header after its first line.
  bool ParseSummaryFile(const std::string& FileName, bool KeepHeader);
  // Counts the regions in Data by their "COMPLETENESS(score)" words and writes the columns
  // "intact", "incomplete", "questionable" and "Total genomes" of the row; a header without
  // regions counts 0. Raises when the header has no such column.
  void CountRegions(int Row);
  // Runs of blanks become one Separator (runs of 2 to 166 blanks exactly one; longer runs can
  // leave more); a single blank stays.
  static std::string TabifyBlanks(const std::string& Text, const std::string& Separator);

  // The region lines collected for the current row, header first.
  std::vector<std::string> Data;
};

} // namespace pipeline
