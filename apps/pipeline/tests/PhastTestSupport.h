#pragma once
// What the PHAST task tests share: a project folder, the results table, the log read by level,
// FASTA and summary files, and the fake PHAST service.
#include "PipelineTestSupport.h"
#include "fakes/FakePhastServer.h"

#include "apps/pipeline/PhastJob.h"
#include "apps/pipeline/TorvaneTable.h"
#include "platform/testing/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pipeline_test {

// A region table as the service writes it: notes above, the header, dashes, one line per region
// (columns aligned by blanks, blanks at both ends).
inline std::string SummaryText(const std::vector<std::string>& completeness) {
  std::string text =
      "Criteria for scoring prophage regions (as intact, questionable, or incomplete):\n"
      "Method 1: a region that holds many known phage genes.\n"
      "\n"
      "                 gi|00000|ref|NC_TEST.1| Test organism chromosome, complete genome.\n"
      "\n"
      "                  REGION      REGION_LENGTH     COMPLETENESS(score)     "
      "SPECIFIC_KEYWORD     REGION_POSITION     TRNA_NUM     TOTAL_PROTEIN_NUM\n"
      " " +
      std::string(130, '-') + "\n";
  int region = 0;
  for (const std::string& word : completeness) {
    ++region;
    text += "                  " + std::to_string(region) + "           13.9Kb            " + word +
            "             integrase,tail      1001-14900          0            14     \n";
  }
  return text;
}

class PhastTest : public PipelineTest {
protected:
  PhastTest() { std::filesystem::create_directories(Project()); }

  // The project folder, with a trailing '/'.
  static std::string Project() { return (testing_support::TestHome() / "project").string() + "/"; }
  static std::string JobsFolder() { return Project() + "Jobs/"; }

  // Writes a file below the project folder (folders created) and returns its full name.
  static std::string WriteProjectFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = Project() + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // The log lines of one level ('1' verbose .. '6' errors), without the tag.
  std::vector<std::string> LinesOf(char level) const {
    std::vector<std::string> out;
    const std::string tag = std::string("#") + level + "#";
    for (const std::string& line : log.Lines())
      if (line.starts_with(tag)) out.push_back(line.substr(3));
    return out;
  }
  std::vector<std::string> Warnings() const { return LinesOf('5'); }
  std::vector<std::string> Verbose() const { return LinesOf('1'); }
  std::vector<std::string> Infos() const { return LinesOf('3'); }

  // A table with one column of that header and these cells below it.
  void OneColumn(const std::string& header, const std::vector<std::string>& cells) {
    table.SetColCount(1);
    table.SetRowCount(static_cast<int>(cells.size()) + 1);
    table.setCell(0, 0, header);
    for (size_t i = 0; i < cells.size(); ++i)
      table.setCell(static_cast<int>(i) + 1, 0, cells[i]);
  }
  std::string CellOf(int row, const std::string& column) const {
    return table.getCellByCol(row, column);
  }

  pipeline::TTorvaneTable table;
};

} // namespace pipeline_test
