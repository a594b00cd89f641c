#pragma once
// What the E-utilities task tests share: the fake service, a results table, a project folder,
// the log read by level, and small answers of each service.
#include "PipelineTestSupport.h"
#include "fakes/FakeEUtilsServer.h"

#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/eUtilsTask.h"
#include "platform/testing/TestEnvironment.h"

#include <string>
#include <vector>

namespace pipeline_test {

inline std::string EntrezFile(const std::string& name) {
  return (testing_support::TestDataDir() / "entrez" / name).string();
}

inline std::string FixtureFile(const std::string& name) {
  return QUARN_SOURCE_DIR "/apps/pipeline/tests/data/" + name;
}

// A link answer whose first LinkSet holds one LinkSetDb named LinkName with these IDs.
inline std::string LinkAnswer(const std::string& linkName, const std::vector<std::string>& ids) {
  std::string links;
  for (const std::string& id : ids)
    links += "<Link><Id>" + id + "</Id></Link>";
  return "<?xml version=\"1.0\"?>\n<eLinkResult><LinkSet><DbFrom>genome</DbFrom>"
         "<IdList><Id>1</Id></IdList><LinkSetDb><DbTo>assembly</DbTo><LinkName>" +
         linkName + "</LinkName>" + links + "</LinkSetDb></LinkSet></eLinkResult>";
}

// A summary answer with one DocumentSummary holding these children.
inline std::string SummaryAnswer(const std::string& children) {
  return "<?xml version=\"1.0\"?>\n<eSummaryResult><DocumentSummarySet status=\"OK\">"
         "<DocumentSummary uid=\"1\">" +
         children + "</DocumentSummary></DocumentSummarySet></eSummaryResult>";
}

// NCBI's error pages, as CheckNcbiError knows them.
inline std::string ServiceUnavailablePage() {
  return "<html><head><title>503</title></head><body><h1>Service unavailable!</h1>" +
         std::string(600, '.') + "TAIL</body></html>";
}
inline std::string ErrorOccurredPage() {
  return "<html><body><p>Error occurred: backend timed out</p>" + std::string(120, '-') +
         "END</body></html>";
}

class EUtilsTest : public PipelineTest {
protected:
  EUtilsTest() { std::filesystem::create_directories(Project()); }

  // The project folder, with a trailing '/'.
  std::string Project() const { return (testing_support::TestHome() / "project").string() + "/"; }

  // Points the task at the fake, with the identification "E" and "T" and no pause.
  void Wire(pipeline::TeUtilsTask& task) {
    task.EUtilitiesUrl = fake.BaseUrl();
    task.ReportEmail = "E";
    task.ReportName = "T";
    task.DelayInterval = 0;
    task.ProjectPath = Project();
  }

  // The log lines of one level tag ('1'..'7'), without the tag.
  std::vector<std::string> LinesOf(char level) const {
    std::vector<std::string> out;
    const std::string tag = std::string("#") + level + "#";
    for (const std::string& line : log.Lines())
      if (line.starts_with(tag)) out.push_back(line.substr(3));
    return out;
  }
  std::vector<std::string> Warnings() const { return LinesOf('5'); }
  std::vector<std::string> Infos() const { return LinesOf('3'); }

  // The table from CSV lines separated by ';'.
  void Table(const std::vector<std::string>& lines) { table.ImportCSV(lines, ";"); }
  std::vector<std::string> Column(const std::string& name) const {
    return table.GetColumnData(name);
  }

  FakeEUtilsServer fake;
  pipeline::TTorvaneTable table;
};

} // namespace pipeline_test
