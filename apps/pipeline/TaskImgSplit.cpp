/*
 * Matches the genomes of the results table with an exported IMG genome list and gathers the
 * scaffold files of IMG genomes into one FASTA file per genome. Start can first split a large
 * FASTA file, then reads two CSV lists, looks up the columns and refuses duplicates. Three passes
 * follow: table rows with an assembly ID, rows without one, and list entries still unmatched. The
 * first two remove each matched entry from csvFile1, which is how the last one knows what to add.
 * The column fields have to be set before the passes run.
 */
#include "apps/pipeline/TaskImgSplit.h"

#include "apps/pipeline/SplitScaffold.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

constexpr int kImgPadding = 1024;
constexpr const char* kColLocalGenome = "Local genome folder";
constexpr const char* kColGenomeSource = "Genome Source";
constexpr const char* kColImgSize = "IMG Genome Size";
constexpr const char* kColImgScaffolds = "IMG Scaffold Count";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace

TTaskIMG::TTaskIMG(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput.clear();
  SetMagicNumber("TTaskIMG");
}

const TTaskClass& TTaskIMG::StaticClass() {
  static const TTaskClass c =
      MakeTaskClass<TTaskIMG>("IMG Genome Importer", "TTaskIMG",
                              "Imports genomes from Integrated Microbial Genomes (IMG) database");
  return c;
}

std::string TTaskIMG::ValidateUserInput() {
  std::string msg;
  if (CSV1.empty()) msg = "\"Genome table CSV file\" field is empty!";
  if (CSV2.empty()) msg = "\"Scaffold table CSV file\" field is empty!";
  if (OutputDir.empty()) msg = "\"OutputDir\" field is empty!";
  if (FastaSplits.empty()) msg = "\"Fasta Splits Folder\" field is empty!";
  if (SplitHuge && HugeFastaFile.empty()) msg = "\"Fasta file to split\" field is empty!";
  return msg;
}

std::string TTaskIMG::InProject(const std::string& Name) const {
  return fs::path(Name).is_absolute() ? Name : ProjectPath + Name;
}

// Without Always the window is served at most about every 50 ms, so that a caller may ask often at
// little cost: after serving at 1000, a call at 1030 just returns the flag and one at 1050 serves
// again. Aborted is read last, so a stop set while messages are handled counts at once.
bool TTaskIMG::ServeWindowAndAsk(bool Always) {
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  if (Always || now - FLastServedMs >= 50) {
    FLastServedMs = now;
    platform::UI().ProcessMessages();
  }
  return Aborted;
}

bool TTaskIMG::Start() {
  platform::Assert(TrvTable != nullptr, "The task has no results table!");
  Aborted = false;
  FLastServedMs = 0;
  legacy::ForceDirectoriesMsg(ProjectPath + OutputDir);
  if (SplitHuge)
    SplitScaffolds(InProject(HugeFastaFile), ProjectPath + FastaSplits, *Log,
                   [this] { return ServeWindowAndAsk(); });
  // A stop during the split is not a failure, so the result is true; the lists are then not read.
  if (Aborted) return true;
  if (!ReadList(csvFile1, CSV1) || !ReadList(csvFile2, CSV2)) return false;

  TrvTable->AddStrainCol();
  TrvTable->AddExistsImgCol();
  cGenomeSizeIMG = TrvTable->FindColumnCreate(kColImgSize);
  cScaffoldCntIMG = TrvTable->FindColumnCreate(kColImgScaffolds);
  cGenomeSrc = TrvTable->FindColumnCreate(kColGenomeSource);
  if (!FindColumns()) return false;

  if (TableHasDuplicates()) {
    legacy::ShowWarning(TaskName() + "\r\n" +
                        "Duplicate Taxon ID found in the Results Table. Please remove the "
                        "duplicates. More details in the log.");
    return false;
  }
  if (CsvHasDuplicates()) {
    legacy::ShowWarning(TaskName() + "\r\n" +
                        "Duplicate Taxon ID found in \"Genome table CSV\" file. Please remove the "
                        "duplicates. More details in the log.");
    return false;
  }
  FailedGenomes = 0;
  // Rows with an assembly ID choose first: an entry they take is gone for the rows without one,
  // and the last pass adds what neither has taken.
  MatchNcbiGenomes();
  if (!Aborted) MatchImgGenomes();
  if (!Aborted) AddImgOnlyGenomes();
  if (FailedGenomes == 0) return true;
  Log->AddError(std::to_string(FailedGenomes) + (FailedGenomes == 1
                                                     ? " genome could not be merged."
                                                     : " genomes could not be merged."));
  return false;
}

bool TTaskIMG::ReadList(TTorvaneTable& List, const std::string& Name) {
  try {
    List.ImportCSV(fs::path(InProject(Name)), ',');
    return true;
  } catch (const std::exception& e) {
    // A list that cannot be read (missing, or rows far too different in width) leaves nothing to
    // import: the task fails with the reason instead of ending the pipeline run.
    List.Clear();
    Log->AddError(e.what());
    legacy::ShowError(e.what());
    return false;
  }
}

// The exception ends here, so the caller goes on as after a success and still marks the row.
// FailedGenomes makes Start return false once the other genomes are done.
void TTaskIMG::MergeGenome(int Row, int CsvRow) {
  try {
    MergeScaffolds(Row, CsvRow);
  } catch (const std::exception& e) {
    // One genome whose files cannot be gathered (no name, a file that cannot be written) costs
    // only its own row.
    ++FailedGenomes;
    Log->AddError("Genome \"" + csvFile1.getCell(CsvRow, cGenName) + "\" (row " +
                  std::to_string(Row) + ") could not be merged: " + e.what());
  }
}

// Stops at the first missing column, so the user gets one message. "Genome Size " and "Scaffold
// Count " are looked up with their trailing blank and shown without it. The Strain column of the
// genome list is optional: its index may be negative, and HasDuplicates then asks for the column
// by name.
bool TTaskIMG::FindColumns() {
  cLocGenFol = TrvTable->FindColumn(kColLocalGenome);
  if (cLocGenFol < 0) {
    legacy::ShowError("Local genome folder column not found in TrvTable!");
    return false;
  }
  if (!TrvTable->AsmIdExists()) {
    legacy::ShowError("\"Assembly_ID\" column not found in TrvTable!");
    return false;
  }
  if (!TrvTable->TaxIdExists()) {
    legacy::ShowError("\"Taxonomy_ID\" column not found in TrvTable!");
    return false;
  }
  const auto required = [](TTorvaneTable& table, const std::string& header,
                           const std::string& shown, const std::string& file, int& column) {
    column = table.FindColumn(header);
    if (column < 0) legacy::ShowError("\"" + shown + "\" column not found in " + file);
    return column >= 0;
  };
  if (!required(csvFile1, "Genome Size ", "Genome Size", CSV1, GenSizeCSV) ||
      !required(csvFile1, "Scaffold Count ", "Scaffold Count", CSV1, ScaffCntCSV) ||
      !required(csvFile1, "NCBI Taxon ID", "NCBI Taxon ID", CSV1, cTaxonIdCsv) ||
      !required(csvFile1, "Genome Name / Sample Name", "Genome Name / Sample Name", CSV1, cGenName))
    return false;
  cStrainCSV = csvFile1.FindColumn("Strain");
  return required(csvFile2, "Genome", "Genome", CSV2, cGenome) &&
         required(csvFile2, "Scaffold ID", "Scaffold ID", CSV2, cScaffold);
}

// A duplicate is a pair of rows equal in both taxon ID and strain, so two strains of one taxon
// pass. Each row is compared with those below it: three equal rows 1, 2 and 3 give warnings for 1
// and 2, 1 and 3, 2 and 3. Empty IDs are compared like other text, so two rows without an ID and
// with the same strain count too.
bool TTaskIMG::HasDuplicates(TTorvaneTable& Table, int TaxonCol, int StrainCol,
                             const std::string& Title) {
  Log->AddInfo(Title);
  bool found = false;
  const auto strain = [&](int row) {
    return StrainCol >= 0 ? Table.getCell(row, StrainCol) : Table.getCellByCol(row, "Strain");
  };
  for (int r1 = 1; r1 < Table.RowCount(); ++r1)
    for (int r2 = r1 + 1; r2 < Table.RowCount(); ++r2)
      if (Table.getCell(r1, TaxonCol) == Table.getCell(r2, TaxonCol) && strain(r1) == strain(r2)) {
        Log->AddWarn("   Duplicate Taxon ID (" + Table.getCell(r1, TaxonCol) +
                     ") found in on rows " + std::to_string(r1) + " and " + std::to_string(r2));
        found = true;
      }
  if (!found) Log->AddInfo("   Ok. No duplicates found.");
  return found;
}

bool TTaskIMG::TableHasDuplicates() {
  return HasDuplicates(*TrvTable, TrvTable->FindColumn(kColTaxonomyId),
                       TrvTable->FindColumn(kColStrain),
                       " Checking for duplicate Taxon ID in the Results Table:");
}

bool TTaskIMG::CsvHasDuplicates() {
  return HasDuplicates(csvFile1, cTaxonIdCsv, cStrainCSV,
                       " Checking for duplicate Taxon ID in Taxontable.csv:");
}

// Searches upwards and ignores the strain, so of several entries with one taxon ID the lowest is
// returned; row 0 is the header and is not tested. The index holds until a row is removed from the
// list.
int TTaskIMG::FindCsvTaxon(const std::string& TaxonID) const {
  for (int r = csvFile1.RowCount() - 1; r >= 1; --r)
    if (csvFile1.getCell(r, cTaxonIdCsv) == TaxonID) return r;
  return -1;
}

void TTaskIMG::CopyImgCounts(int Row, int CsvRow) {
  TrvTable->setCell(Row, cGenomeSizeIMG, csvFile1.getCell(CsvRow, GenSizeCSV));
  TrvTable->setCell(Row, cScaffoldCntIMG, csvFile1.getCell(CsvRow, ScaffCntCSV));
}

void TTaskIMG::MatchNcbiGenomes() {
  for (int row = 1; row < TrvTable->RowCount(); ++row) {
    if (CellIsEmpty(TrvTable->AsmID(row))) continue;
    TrvTable->setCell(row, cGenomeSrc, "NCBI");
    TrvTable->SetInIMG(row, "No");
    const int csvRow = FindCsvTaxon(TrvTable->TaxID(row));
    if (csvRow < 0) continue;
    CopyImgCounts(row, csvRow);
    TrvTable->SetInIMG(row, "Yes");
    // Comes last, because csvRow no longer points at this entry afterwards. With the entry gone,
    // the later passes cannot use it for a second genome.
    csvFile1.RemoveRow(csvRow);
  }
}

void TTaskIMG::MatchImgGenomes() {
  for (int row = 1; row < TrvTable->RowCount(); ++row) {
    if (!CellIsEmpty(TrvTable->AsmID(row))) continue;
    // Before the row is touched: an abort leaves it as it was.
    if (ServeWindowAndAsk(true)) break;
    TrvTable->SetInIMG(row, "No");
    const int csvRow = FindCsvTaxon(TrvTable->TaxID(row));
    if (csvRow < 0) continue;
    TrvTable->SetStrain(row, csvFile1.getCellByCol(csvRow, "Strain"));
    CopyImgCounts(row, csvRow);
    // Even when the merge fails, the row is marked and the entry removed below, so the last pass
    // does not add the same entry as a second row.
    MergeGenome(row, csvRow);
    TrvTable->setCell(row, cGenomeSrc, "IMG");
    TrvTable->SetInIMG(row, "Yes");
    csvFile1.RemoveRow(csvRow);
  }
}

// Walks the rest of the list from the bottom, so entries 1, 2 and 3 are added in the order 3, 2,
// 1. Nothing is removed from the list here.
void TTaskIMG::AddImgOnlyGenomes() {
  for (int csvRow = csvFile1.RowCount() - 1; csvRow >= 1; --csvRow) {
    if (ServeWindowAndAsk(true)) break;
    const int row = TrvTable->AddRow();
    TrvTable->SetTaxID(row, csvFile1.getCell(csvRow, cTaxonIdCsv));
    TrvTable->SetStrain(row, csvFile1.getCellByCol(csvRow, "Strain"));
    CopyImgCounts(row, csvRow);
    MergeGenome(row, csvRow);
    TrvTable->setCell(row, cGenomeSrc, "IMG");
    TrvTable->SetInIMG(row, "Yes");
  }
}

// OutputDir has to end in a separator, since the name follows it directly: "img/" and "GenomeA"
// give "img/GenomeA/" under the project folder.
std::string TTaskIMG::GenomeFolder(const std::string& GenomeName) const {
  // One folder per genome, whatever separators or dots the exported name holds.
  return ProjectPath + OutputDir + legacy::SanitizeFileName(GenomeName) + "/";
}

std::string TTaskIMG::MergedFile(const std::string& GenomeName) const {
  return GenomeFolder(GenomeName) + legacy::SanitizeFileName(GenomeName + "_ASM_multi.fasta");
}

// An ID listed twice comes back twice; MergeScaffolds passes over the repeat, because the file has
// left the split folder by then.
std::vector<std::string> TTaskIMG::ScaffoldsOfGenome(const std::string& GenomeName) const {
  platform::Assert(!GenomeName.empty(), "The genome has no name!");
  std::vector<std::string> ids;
  for (int r = 1; r < csvFile2.RowCount(); ++r)
    if (SameIgnoringCase(csvFile2.getCell(r, cGenome), GenomeName))
      ids.push_back(csvFile2.getCell(r, cScaffold));
  return ids;
}

// The ".fna" ending has to fit the "*.fna" pattern of the merge in MergeScaffolds. A missing file
// gives an empty string, which the caller skips.
std::string TTaskIMG::ScaffoldFile(const std::string& ScaffoldID) const {
  // An ID names a file of the split folder, never a path to elsewhere.
  if (legacy::SanitizeFileName(ScaffoldID) != ScaffoldID) return "";
  const std::string file = ProjectPath + FastaSplits + ScaffoldID + ".fna";
  std::error_code ec;
  return fs::is_regular_file(file, ec) ? file : "";
}

// A missing name or another exception makes the genome count as failed. Without scaffold IDs or
// files there is just a warning, and the local genome folder cell keeps its value.
void TTaskIMG::MergeScaffolds(int Row, int CsvRow) {
  if (Aborted) return;
  const std::string name = csvFile1.getCell(CsvRow, cGenName);
  if (name.empty()) throw std::runtime_error("the genome list gives it no name.");
  const std::string folder = GenomeFolder(name);
  if (!legacy::ForceDirectoriesMsg(folder)) return;
  const std::vector<std::string> ids = ScaffoldsOfGenome(name);
  if (ids.empty()) {
    Log->AddWarn("  No scaffold ID found for this taxon in CSV2!");
    return;
  }
  int moved = 0;
  for (const std::string& id : ids) {
    const std::string file = ScaffoldFile(id);
    if (file.empty()) continue;
    const std::string target = folder + fs::path(file).filename().string();
    if (!legacy::MoveFileReplace(file, target)) continue;
    ++moved;
    Log->AddMsg("   Scaffold --> " + id + ".   Output: " + target);
  }
  if (moved == 0) {
    Log->AddWarn("   No FNA scaffold files found!");
    return;
  }
  Log->AddInfo("   Total scaffolds merged: " + std::to_string(moved));

  // Made anew on every run, so that a second run does not hold every scaffold twice.
  const std::string merged = MergedFile(name);
  std::error_code ec;
  fs::remove(merged, ec);
  // The pattern also takes .fna files that were in the folder before this run, so count can exceed
  // moved. A difference is logged, and the merged path is still recorded.
  const int count = legacy::MergeFiles(folder, "*.fna", merged, false, "\r\n");
  if (count != moved)
    Log->AddError("Number of merged files does not match the number of scaffolds!");
  TrvTable->setCell(Row, cLocGenFol, merged);
  // CsvRow still points at this genome's entry here, because the callers remove it after the
  // merge, if at all.
  if (OnTaxonDone) OnTaxonDone(this, CsvRow, -1);
}

// Reads in the same order as WriteFields writes. The string whose value is dropped still has to be
// read, or the padding would start at the wrong byte.
void TTaskIMG::ReadFields() {
  TTask::ReadFields();
  FastaSplits = ReadPathU();
  OutputDir = ReadPathU();
  HugeFastaFile = ReadPathU();
  CSV1 = ReadPathU();
  CSV2 = ReadPathU();
  SplitHuge = MemStream->ReadBoolean();
  ReadStringU();
  MemStream->ReadPadding(kImgPadding);
}

void TTaskIMG::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteStringU(FastaSplits);
  MemStream->WriteStringU(OutputDir);
  MemStream->WriteStringU(HugeFastaFile);
  MemStream->WriteStringU(CSV1);
  MemStream->WriteStringU(CSV2);
  MemStream->WriteBoolean(SplitHuge);
  MemStream->WriteStringU("");
  MemStream->WritePadding(kImgPadding);
}

} // namespace pipeline
