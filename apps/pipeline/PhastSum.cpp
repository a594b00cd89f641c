/*
 * Counts the intact, incomplete and questionable regions found for each genome in the table and
 * writes the counts and their sum into its row. For one row, Start empties Data,
 * ParseSummaryFolder fills it with a single heading line followed by the region lines of the
 * summary files, and CountRegions reads it as a TAB-separated table. Data is the only link between
 * these steps, so they must run in that order.
 */
#include "apps/pipeline/PhastSum.h"

#include "apps/pipeline/PhastJob.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

constexpr const char* kCompletenessColumn = "COMPLETENESS(score)";

// Every occurrence of From, scanned left to right without overlaps.
std::string ReplaceAll(const std::string& Text, const std::string& From, const std::string& To) {
  std::string out;
  out.reserve(Text.size());
  size_t at = 0;
  // The search goes on behind the hit in the original text, so inserted text is not searched
  // again: replacing three blanks by two in a run of four leaves three. From must not be empty, or
  // the position would never advance.
  for (size_t hit; (hit = Text.find(From, at)) != std::string::npos; at = hit + From.size()) {
    out.append(Text, at, hit - at);
    out += To;
  }
  out.append(Text, at, std::string::npos);
  return out;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A region line cut to its columns: no TAB or blank at either end.
std::string TrimColumns(const std::string& Line) {
  size_t first = 0;
  size_t last = Line.size();
  while (first < last && IsBlankOrTab(Line[first]))
    ++first;
  while (last > first && IsBlankOrTab(Line[last - 1]))
    --last;
  return Line.substr(first, last - first);
}

} // namespace

TPhastSum::TPhastSum(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput = "Local genome folder";
  ColOutput = "Meaningless here";
  SetMagicNumber("TPhastSum.v002");
}

const TTaskClass& TPhastSum::StaticClass() {
  static const TTaskClass c =
      MakeTaskClass<TPhastSum>("Phast Summary", "PhastSummary", "Process the \"Phast.txt\" file");
  return c;
}

std::string TPhastSum::ValidateUserInput() {
  return ColInput.empty() ? "\"Input column\" field is empty!" : "";
}

bool TPhastSum::Start() {
  TTask::Start();
  const int colInput = TrvTable->FindColumn(ColInput);
  if (colInput < 0) {
    Log->AddError("Input column " + ColInput + " not found!");
    return false;
  }
  int failed = 0;
  for (int row = 1; row < TrvTable->RowCount(); ++row) {
    const std::string cell = TrvTable->getCell(row, colInput);
    if (cell.empty()) continue;
    std::vector<std::string> folders;
    const std::string folder = legacy::ExtractFolder(cell);
    // A missing genome folder is only a warning, since the row can still be counted from the job
    // results folder added below.
    if (legacy::FolderExists(folder))
      folders.push_back(folder);
    else
      Log->AddWarn("Folder not found: " + folder);
    const std::string results = JobResultsFolder(cell);
    if (!results.empty() && legacy::FolderExists(results)) folders.push_back(results);
    if (folders.empty()) continue;
    // ParseSummaryFile appends, so without this the regions of the previous row would be counted
    // again.
    Data.clear();
    try {
      // A row without summary files leaves Data empty, and its cells are not touched. An exception
      // costs only its own row: it is logged and counted, and the loop goes on.
      if (ParseSummaryFolder(folders) && !Data.empty()) CountRegions(row);
    } catch (const std::exception& e) {
      ++failed;
      Log->AddError(std::string(e.what()) + " (row " + std::to_string(row) + ": " + folder + ")");
    }
  }
  if (failed == 0) return true;
  Log->AddError(std::to_string(failed) + (failed == 1 ? " row was" : " rows were") +
                " not counted: their summaries could not be read.");
  return false;
}

// Has to give the folder that TJob::ResultsFolder() writes to, hence the shared PhastResultsName.
// Without a project path it returns an empty string, which Start skips.
std::string TPhastSum::JobResultsFolder(const std::string& GenomeFile) const {
  if (ProjectPath.empty()) return "";
  return legacy::TrailPathDelimiter(ProjectPath) + "Jobs/Results/" + PhastResultsName(GenomeFile) +
         "/";
}

bool TPhastSum::ParseSummaryFolder(const std::vector<std::string>& Folders) {
  std::vector<std::string> files;
  for (const std::string& folder : Folders)
    for (std::string& file :
         legacy::ListFilesOf(folder, "*.txt", true, true).value_or(std::vector<std::string>()))
      files.push_back(std::move(file));
  // By the file's own name: a folder named "summary" does not make every text file one.
  std::erase_if(files, [](const std::string& file) {
    return fs::path(file).filename().string().find("summary") == std::string::npos;
  });
  std::sort(files.begin(), files.end());
  Log->AddInfo(std::to_string(files.size()) + " summary files found.");
  // Runs from the last file to the first, and only the last keeps its heading. With files a, b and
  // c, Data receives c with its heading, then the regions of b and a, so the heading is the first
  // line. With no files the loop does not run.
  for (size_t i = files.size(); i-- > 0;)
    if (!ParseSummaryFile(files[i], i == files.size() - 1)) return false;
  return true;
}

bool TPhastSum::ParseSummaryFile(const std::string& FileName, bool KeepHeader) {
  std::vector<std::string> lines;
  try {
    lines = legacy::FileToTSL(FileName);
  } catch (const std::exception&) {
    lines.clear();
  }
  const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("REGION_LENGTH") != std::string::npos;
  });
  // Some line must come before the heading. A file that could not be read has no lines, so it is
  // reported here too.
  if (header == lines.end() || header == lines.begin()) {
    Log->AddError("Cannot parse file " + FileName);
    return false;
  }
  lines.erase(lines.begin(), header);
  const auto dashes = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find(std::string(34, '-')) != std::string::npos;
  });
  if (dashes != lines.end()) lines.erase(dashes);
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  // The heading is the first line at this point, because everything before it was erased above.
  if (!KeepHeader && !lines.empty()) lines.erase(lines.begin());
  // Trimming comes last because blanks at the start of a line may have become a TAB, which would
  // add an empty first column and shift the others.
  for (const std::string& line : lines)
    Data.push_back(TrimColumns(TabifyBlanks(line, "\t")));
  return true;
}

void TPhastSum::CountRegions(int Row) {
  std::vector<std::string> lines = Data;
  // A header without regions: one empty region line, which counts nothing.
  if (lines.size() < 2) lines.emplace_back();
  legacy::TStringTable regions;
  regions.ImportCSV(lines, "\t");
  const int column = regions.FindColumn(kCompletenessColumn);
  // Start catches this and counts the row as failed.
  if (column < 0) throw std::runtime_error("TPhastSum COMPLETENESS column not found");
  int intact = 0;
  int incomplete = 0;
  int questionable = 0;
  for (int r = 1; r < regions.RowCount(); ++r) {
    const std::string cell = regions.getCell(r, column);
    // Each comparison adds 1 or 0, and the word may be followed by a score in the same cell. None
    // of the three words contains another, so "incomplete" does not count as "intact". A region
    // with none of them is also missing from the total.
    intact += cell.find("intact") != std::string::npos;
    incomplete += cell.find("incomplete") != std::string::npos;
    questionable += cell.find("questionable") != std::string::npos;
  }
  TrvTable->setCell(Row, TrvTable->FindColumnCreate("intact"), std::to_string(intact));
  TrvTable->setCell(Row, TrvTable->FindColumnCreate("incomplete"), std::to_string(incomplete));
  TrvTable->setCell(Row, TrvTable->FindColumnCreate("questionable"), std::to_string(questionable));
  TrvTable->setCell(Row, TrvTable->FindColumnCreate("Total genomes"),
                    std::to_string(intact + incomplete + questionable));
}

std::string TPhastSum::TabifyBlanks(const std::string& Text, const std::string& Separator) {
  std::string text = Text;
  // Longer runs go first, and what is left shrinks in the later passes: 9 blanks become 2 + 1 = 3,
  // then 2, and finally one separator. A single blank stays, so a value with single blanks in it
  // remains one column.
  for (int run : {8, 7, 6, 5, 4, 3})
    text = ReplaceAll(text, std::string(static_cast<size_t>(run), ' '), "  ");
  return ReplaceAll(text, "  ", Separator);
}

} // namespace pipeline
