#pragma once
// The IMG importer: brings genomes exported from the IMG database (a genome list, a scaffold list
// and the scaffold sequences) into the results table. Each IMG genome gets a folder of its own
// under the project folder holding its scaffold files and one merged multi-FASTA file, whose path
// goes into "Local genome folder"; NCBI rows of the same taxon get the IMG size and scaffold
// count, and IMG genomes that match no row are appended.
//
// Names read from the lists (genome names, scaffold IDs) become file names inside their folders
// only: they never lead out of the project folder. The window keeps processing its messages
// during the split and between genomes, and the pipeline's abort stops the import there: rows
// already merged keep their files.
#include "apps/pipeline/Task.h"
#include "apps/pipeline/TorvaneTable.h"

#include <string>
#include <vector>

namespace pipeline {

class TTaskIMG : public TTask {
public:
  TTaskIMG(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  void Clear() override {}
  std::string ValidateUserInput() override;
  // The import; false after an error box for a list that cannot be read, a missing column or
  // duplicate taxa, and false (with the count logged) when genomes could not be merged.
  bool Start() override;

  // The results table, then the genome list: a pair of rows with equal taxon and strain.
  bool TableHasDuplicates();
  bool CsvHasDuplicates();
  void MatchNcbiGenomes();
  void MatchImgGenomes();
  void AddImgOnlyGenomes();
  // Moves the scaffold files of the genome-list row's genome into its folder and merges them.
  void MergeScaffolds(int Row, int CsvRow);
  // The "Scaffold ID" of every scaffold-list row of the genome (case ignored), in list order.
  std::vector<std::string> ScaffoldsOfGenome(const std::string& GenomeName) const;
  // ProjectPath + FastaSplits + ScaffoldID + ".fna" when that file exists; empty otherwise and
  // for an ID that is not a plain file name.
  std::string ScaffoldFile(const std::string& ScaffoldID) const;
  // The folder of a genome (ending with '/') and its merged file.
  std::string GenomeFolder(const std::string& GenomeName) const;
  std::string MergedFile(const std::string& GenomeName) const;

  TProgressEvent OnTaxonDone;

  TTorvaneTable csvFile1; // genome list
  TTorvaneTable csvFile2; // scaffold list
  bool SplitHuge = true;
  std::string FastaSplits = "split samples/";
  std::string OutputDir = "scaffolds/";
  // Relative names are taken from the project folder.
  std::string HugeFastaFile;
  std::string CSV1 = "Taxontable.csv";
  std::string CSV2 = "Scaffold.csv";

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  bool FindColumns();
  bool HasDuplicates(TTorvaneTable& Table, int TaxonCol, int StrainCol, const std::string& Title);
  // The last genome-list row (counting up to row 1) whose taxon is TaxonID; -1 when none.
  int FindCsvTaxon(const std::string& TaxonID) const;
  void CopyImgCounts(int Row, int CsvRow);
  std::string InProject(const std::string& Name) const;
  // Reads a list file into List; false (logged and shown) when it cannot be read.
  bool ReadList(TTorvaneTable& List, const std::string& Name);
  // MergeScaffolds, with a failure logged for the row and counted.
  void MergeGenome(int Row, int CsvRow);
  int FailedGenomes = 0;
  // Lets the window process its messages (at most every 50 ms unless Always); true once the task
  // is aborted.
  bool ServeWindowAndAsk(bool Always = false);
  long long FLastServedMs = 0;

  int cGenName = -1, cGenome = -1, cGenomeSrc = -1, cLocGenFol = -1, cScaffold = -1;
  int cGenomeSizeIMG = -1, cScaffoldCntIMG = -1, cTaxonIdCsv = -1, GenSizeCSV = -1;
  int cStrainCSV = -1, ScaffCntCSV = -1;
};

} // namespace pipeline
