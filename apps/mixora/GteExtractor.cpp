/*
 * Turns the records of GenBank files into FASTA files and lists them in a taxonomy table written
 * in the text format of TEnhancedStrGrid. Each RunGte call builds a fresh TGteRun, whose Run
 * passes the files found to ConvertFile, which hands each record to ConvertRecord; a saved record
 * gets its table row from AddRow. Counters and rows gather in the object during the loop. The
 * table is written afterwards, because its row count comes before the rows.
 */
#include "apps/mixora/GteExtractor.h"

#include "apps/mixora/EnhancedStrGrid.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "sequence/ParseGenBankMulti.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace mixora {

namespace fs = std::filesystem;

namespace {

// Nine entries, matching the 9 written by Run, the nine titles of TaxonomyHeader and the nine
// cells of AddRow; a new column has to be added in all four. The grid reads the widths as decimal,
// so "077" is 77.
const char* const ColumnWidths[] = {"077", "077", "114", "120", "110", "119", "128", "171", "184"};

std::string Trim(const std::string& Text) {
  size_t from = 0, to = Text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(Text[from])))
    ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(Text[to - 1])))
    --to;
  return Text.substr(from, to - from);
}

std::string CellText(const std::string& Text) { return Text.empty() ? " " : Text; }

std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return Text;
}

} // namespace

// An empty text gives one empty piece and so six blank cells; "A; B" gives A, B and four blanks. A
// semicolon at the end opens one more, empty piece, which counts towards TooMany.
std::vector<std::string> TaxonomyCells(const std::string& Text, bool& TooMany) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    const size_t at = Text.find(';', from);
    pieces.push_back(
        Trim(Text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  TooMany = pieces.size() > 6;
  std::vector<std::string> cells;
  for (size_t i = 0; i < 6; ++i)
    cells.push_back(CellText(i < pieces.size() ? pieces[i] : ""));
  return cells;
}

std::string NcbiLineage(const std::string& Lineage) {
  const std::string lower = Lower(Lineage);
  // rfind with position 0 tests only the start. Case is ignored but the semicolon and space are
  // required: "Bacteria; X" comes back unchanged, while "Bacteria" alone gives an empty text,
  // which AddRow turns into six blank cells.
  for (const char* domain : {"bacteria; ", "archaea; ", "eukarya; "})
    if (lower.rfind(domain, 0) == 0) return Lineage;
  return "";
}

namespace {

class TGteRun {
public:
  TGteRun(const std::string& Project, const TGteOptions& Options, const TGteProgress& Progress)
      : FProject(oldlib::TrailPathDelimiter(Project)), FOptions(Options), FProgress(Progress) {}

  void Log(const std::string& Text, TLogColour Colour = TLogColour::Black) const {
    // Calling an empty std::function throws, so this check is what lets a caller leave the
    // callback unset.
    if (FProgress.Log) FProgress.Log(Text, Colour);
  }

  void ConvertFile(const std::string& FileName) {
    foundation::TRamLog ramLog;
    sequence::TMultiGbk gbk(&ramLog);
    if (!gbk.LoadFromFile(FileName)) {
      Log("Cannot load file: " + FileName, TLogColour::Red);
      ++FResult.FailedFiles;
      return;
    }
    const std::string outFolder = oldlib::TrailPathDelimiter(FProject + "Converted Fasta");
    for (int i = 0; i < gbk.Count(); ++i) {
      ConvertRecord(gbk.getBank(i), FileName, outFolder);
      if (FProgress.Local) FProgress.Local(i + 1, gbk.Count());
    }
  }

  void ConvertRecord(sequence::TGbkObjExp& rec, const std::string& FileName,
                     const std::string& OutFolder) {
    rec.SetNameFields(FOptions);
    const std::string name = rec.GenerateNameFromField();
    const std::string path = OutFolder + name + ".FASTA";
    std::error_code ec;
    // Looked up before the save, which would create the file. Two records that yield the same name
    // therefore count as an overwrite, even within one input file; CheckDupe decides only about
    // the log line. The error code form keeps a failed lookup from throwing.
    const bool existed = !name.empty() && fs::exists(path, ec);
    if (existed) {
      ++FResult.Overwritten;
      if (FOptions.CheckDupe)
        Log("[WARNING] File already exists! Overwritten - " + path, TLogColour::Orange);
    }
    if (oldlib::ExtractOnlyName(path).empty()) {
      Log("[ERROR] Cannot generate FASTA name because the selected fields are empty.    Input "
          "file: " +
              fs::path(FileName).filename().string(),
          TLogColour::Red);
      return;
    }
    // A name too long for the file system cannot be written.
    if (name.size() + 6 > 255) {
      Log("[ERROR] Cannot save FASTA file: " + path, TLogColour::Red);
      return;
    }
    // A file that cannot be written (a folder of that name, no write access) costs only its row.
    try {
      rec.SaveAsFasta(path);
    } catch (const foundation::EFileError&) {
      Log("[ERROR] Cannot save FASTA file: " + path, TLogColour::Red);
      return;
    }
    Log("[OK] GenBank file converted to FASTA - " + fs::path(path).filename().string());
    // Created and FRows must grow together, since Run derives the table's row count from Created.
    ++FResult.Created;
    AddRow(rec, path);
  }

  void AddRow(const sequence::TGbkObjExp& rec, const std::string& Path) {
    const auto& f = rec.Records.FEATURES;
    std::string gene = f.gene;
    if (gene.empty() && FOptions.ForceProduct) gene = f.product;
    const std::string taxonomy = FOptions.ArbFormat ? rec.Records.SOURCE.Default
                                                    : NcbiLineage(rec.Records.SOURCE.Organism.Data);
    bool tooMany = false;
    const std::vector<std::string> taxa = TaxonomyCells(taxonomy, tooMany);
    // Each cell, the last included, ends with the grid's default separator, which is how the grid
    // finds cells on loading.
    std::string row = CellText(gene) + " | ";
    for (const std::string& taxon : taxa)
      row += taxon + " | ";
    row += CellText(rec.Records.SOURCE.Organism.Default) + " | ";
    row += oldlib::ExtractOnlyName(Path) + " | ";
    FRows.push_back(row);
    if (tooMany)
      Log("[WARNING] Incompatible taxonomy format. The file " + fs::path(Path).filename().string() +
              " contains more than six taxonomic levels in 'Source' field. Only the first six "
              "fields were imported in Taxonomy DB in the columns 'Domain' to 'Genus'. ",
          TLogColour::Orange);
  }

  TGteResult Run() {
    if (!oldlib::FolderExistsMsg(FProject + "GBK Samples")) return FResult;
    for (const char* sub : {"Taxonomy", "Converted Fasta"})
      if (oldlib::ForceDirectories(FProject + sub) < 0)
        Log("Cannot create directory!\r\n" + FProject + sub, TLogColour::Red);
    std::vector<std::string> files;
    oldlib::FindFiles(FProject + "GBK Samples", "*.gb*", files, false, true);
    for (size_t i = 0; i < files.size(); ++i) {
      // Asked before each file, so a file once begun is finished. Stopping leaves the loop only:
      // the table is still written for the records done so far and Ok becomes true.
      if (FProgress.Cancelled && FProgress.Cancelled()) break;
      ConvertFile(files[i]);
      if (FProgress.Total) FProgress.Total(int(i + 1), int(files.size()));
    }
    std::string text = std::string(TEnhancedStrGrid::FileComment) + "\r\n";
    // The header line counts as a row: 12 saved records give 13.
    text += oldlib::Int2Str(FResult.Created + 1) + "\r\n9\r\n";
    for (const char* width : ColumnWidths)
      text += std::string(width) + "\r\n";
    text += std::string(TaxonomyHeader) + "\r\n";
    for (const std::string& row : FRows)
      text += row + "\r\n";
    FResult.TaxonomyFile = FProject + "Taxonomy/Taxonomy.TAX";
    if (!oldlib::StringToFile(FResult.TaxonomyFile, text, true, true))
      Log("Cannot write " + FResult.TaxonomyFile, TLogColour::Red);
    Log("\r\n__________________________\r\n\r\n");
    Log("Total FASTA file created (including overwritten files): " +
        oldlib::Int2Str(FResult.Created));
    Log("Overwritten files: " + oldlib::Int2Str(FResult.Overwritten));
    if (FResult.FailedFiles)
      Log("Files that could not be read: " + oldlib::Int2Str(FResult.FailedFiles), TLogColour::Red);
    Log("The output has been saved to " + FProject + "Converted Fasta", TLogColour::Blue);
    FResult.Ok = true;
    return FResult;
  }

private:
  std::string FProject;
  TGteOptions FOptions;
  TGteProgress FProgress;
  TGteResult FResult;
  std::vector<std::string> FRows;
};

} // namespace

TGteResult RunGte(const std::string& ProjectFolder, const TGteOptions& Options,
                  const TGteProgress& Progress) {
  return TGteRun(ProjectFolder, Options, Progress).Run();
}

} // namespace mixora
