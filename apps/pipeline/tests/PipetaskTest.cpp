// The developer driver pipetask: one task against the fake E-utilities, the table and the log as
// one JSON object.
#include "EUtilsTestSupport.h"

#include "platform/ConsoleRunner.h"

#include <nlohmann/json.hpp>

using namespace pipeline_test;
using nlohmann::json;

namespace {

// Runs the real pipetask program as a child process against the fake server of the base fixture.
// Tests that expect a JSON answer go through Run; those for wrong command lines start the program
// themselves, because Run parses the output.
class Pipetask : public EUtilsTest {
protected:
  // Runs the driver; its exit code goes to exitCode.
  json Run(std::vector<std::string> args, int& exitCode) {
    args.insert(args.begin(), std::string(QUARN_BIN_DIR) + "/pipetask");
    const std::string out = platform::ConsoleRunner::RunAndCapture(args, exitCode, 20000);
    // The captured output has to be one JSON document and nothing more, since parse throws on
    // anything else and so fails the test.
    return json::parse(out);
  }
  json Run(const std::vector<std::string>& args) {
    // Starts at -1, which is neither of the accepted codes, so a run that never sets it cannot
    // pass.
    int exitCode = -1;
    json out = Run(args, exitCode);
    // Ties the two ways of reporting together: "ok" true must come with exit code 0, and false
    // with 1.
    EXPECT_EQ(exitCode, out.at("ok").get<bool>() ? 0 : 1);
    return out;
  }
  std::vector<std::string> Common(const std::string& type) {
    return {type, "--base", fake.BaseUrl() + "/", "--folder", Project()};
  }
  // Each inner pair begins with a string, so the braces build a JSON object. Comparing it with a
  // log entry is exact: an additional key in the entry would make them differ.
  static json LogEntry(const std::string& level, const std::string& text) {
    return {{"level", level}, {"text", text}};
  }
};

} // namespace

TEST_F(Pipetask, SearchWithTheDefaultsAndATerm) {
  fake.Serve("esearch.fcgi",
             "<eSearchResult><Count>3</Count><IdList><Id>11</Id><Id>22</Id><Id>33</Id></IdList>"
             "</eSearchResult>");
  const json out = Run(Common("eSearch"));
  EXPECT_TRUE(out.at("ok").get<bool>());
  EXPECT_EQ(out.at("header"), json({"Genome_ID"}));
  EXPECT_EQ(out.at("rows"), json({{"11"}, {"22"}, {"33"}}));
  EXPECT_EQ(out.at("log").back(), LogEntry("info", "eSearch done."));
  EXPECT_EQ(out.at("log").at(0), LogEntry("plain", ""));

  // The type is written "esearch" here and "eSearch" above; both spellings must select the same
  // task.
  auto args = Common("esearch");
  args.insert(args.end(), {"--term", "listeria monocytogenes", "--db", "assembly"});
  EXPECT_TRUE(Run(args).at("ok").get<bool>());
  // Holds the requests of both runs in order. The first shows the defaults, the second that --term
  // and --db replace only their own parameters, with the space in the term sent as %20.
  EXPECT_EQ(fake.Requests(),
            (std::vector<std::string>{
                "/entrez/eutils/esearch.fcgi?db=Genome&term=escherichia%20coli&field=Organism&"
                "retmax=100&retmode=xml&email=&toolname=Quenby",
                "/entrez/eutils/esearch.fcgi?db=assembly&term=listeria%20monocytogenes&"
                "field=Organism&retmax=100&retmode=xml&email=&toolname=Quenby"}));
}

TEST_F(Pipetask, LinkAndSummaryOnTheGivenIds) {
  // The answer is bound to id=11. The N/A entry has no link of its own but must keep its row.
  fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"101", "102"}), {{"id", "11"}});
  auto link = Common("eLink");
  link.insert(link.end(), {"--ids", "11,N/A"});
  const json linked = Run(link);
  EXPECT_TRUE(linked.at("ok").get<bool>());
  EXPECT_EQ(linked.at("header"), json({"Genome_ID", "Assembly_ID", "Link update sts"}));
  // One input ID with two links becomes two rows, so 11 is repeated beside 101 and 102.
  EXPECT_EQ(linked.at("rows"), json({{"11", "101", ""}, {"11", "102", ""}, {"N/A", "N/A", ""}}));

  fake.ServeFile("esummary.fcgi", FixtureFile("esummary_assembly.xml"));
  auto summary = Common("eSummary");
  summary.insert(summary.end(), {"--ids", "79781", "--all-columns"});
  const json summed = Run(summary);
  EXPECT_TRUE(summed.at("ok").get<bool>());
  const json& header = summed.at("header");
  EXPECT_NE(std::find(header.begin(), header.end(), "Assembly Accesion"), header.end());
  // That one follows the update mode, which is off.
  EXPECT_EQ(std::find(header.begin(), header.end(), "ASM date updated"), header.end());
  ASSERT_EQ(summed.at("rows").size(), 1u);
  EXPECT_EQ(summed.at("rows").at(0).at(0), "79781");
}

TEST_F(Pipetask, FailuresAndWrongCommandLines) {
  // A search for nothing: false, exit status 1.
  fake.Serve("esearch.fcgi", "<eSearchResult><Count>0</Count></eSearchResult>");
  const json out = Run(Common("eSearch"));
  EXPECT_FALSE(out.at("ok").get<bool>());
  // The fixed index also pins the order: exactly three entries come before the warning.
  EXPECT_EQ(out.at("log").at(3), LogEntry("warning", "Your search returned zero IDs!"));

  // A link without an input column: the task's own error.
  const json noInput = Run(Common("eLink"));
  EXPECT_EQ(noInput.at("log").back(),
            LogEntry("error", "Get linked IDs in NCBI databases - Genome_ID column does not "
                              "exist!"));

  // Starts at 0 so that the 2 must come from the program. Code 2 means a wrong command line, here
  // an unknown type, as opposed to 1 for a task that ran and failed.
  int exitCode = 0;
  platform::ConsoleRunner::RunAndCapture(
      {std::string(QUARN_BIN_DIR) + "/pipetask", "eNothing", "--base", "x", "--folder", "y"},
      exitCode);
  EXPECT_EQ(exitCode, 2);
  // The type is valid this time, but --base and --folder are absent.
  platform::ConsoleRunner::RunAndCapture({std::string(QUARN_BIN_DIR) + "/pipetask", "eSearch"},
                                         exitCode);
  EXPECT_EQ(exitCode, 2);
}

TEST_F(Pipetask, FetchTasksOnTheGivenIds) {
  // Both answers belong to the same efetch.fcgi address; the db parameter of the request decides
  // which one is served.
  fake.ServeFile("efetch.fcgi", EntrezFile("nucleotide1.xml"), {{"db", "nuccore"}});
  fake.ServeFile("efetch.fcgi", EntrezFile("pubmed2.xml"), {{"db", "pubmed"}});
  auto args = Common("eFetchNucCore");
  args.insert(args.end(), {"--ids", "X60065.1"});
  json out = Run(args);
  EXPECT_TRUE(out.at("ok").get<bool>());
  EXPECT_EQ(out.at("header"), json({"nucleotide_ID", "Primary accession"}));
  // The arrays are spelled out because a row of exactly two strings in plain braces could be read
  // as a key and its value.
  EXPECT_EQ(out.at("rows"), json::array({json::array({"X60065.1", "X60065"})}));
  EXPECT_EQ(out.at("log").back(), LogEntry("info", "EFetch done."));

  args = Common("eFetchPubmed");
  args.insert(args.end(), {"--ids", "11748933"});
  out = Run(args);
  EXPECT_TRUE(out.at("ok").get<bool>());
  // The spaces around the title are part of the column name, and the comparison is exact.
  EXPECT_EQ(out.at("header"), json({"Pubmed_ID", " Article Title    "}));
  EXPECT_EQ(out.at("log").back(), LogEntry("info", "NCBI Fetch PubMed done."));
  EXPECT_TRUE(std::filesystem::exists(Project() + "EFetch_pubmed/11748933.xml"));
}

TEST_F(Pipetask, ProteinFetchWithChosenColumns) {
  // A real RefSeq protein record (NP_034640, mouse interferon beta) in GBSeq form. The GenBank
  // column, which protein refuses, stays unticked.
  fake.ServeFile("efetch.fcgi", FixtureFile("efetch_protein_NP_034640.xml"), {{"db", "protein"}});
  auto args = Common("eFetchProt");
  // Columns can be named by the XML element (GBSeq_locus) or by the header, in any case
  // ("organism"). The table keeps the task's own column order, not the order given here.
  args.insert(args.end(), {"--ids", "NP_034640.1", "--columns", "GBSeq_locus,Seq length,organism"});
  const json out = Run(args);
  EXPECT_TRUE(out.at("ok").get<bool>()) << out.dump();
  EXPECT_EQ(out.at("header"), json({"protein_ID", "Organism", "Locus", "Seq length"}));
  EXPECT_EQ(out.at("rows"),
            json::array({json::array({"NP_034640.1", "Mus musculus", "NP_034640", "182"})}));
  EXPECT_EQ(fake.Requests(),
            std::vector<std::string>{"/entrez/eutils/efetch.fcgi?db=protein&id=NP_034640.1&"
                                     "complexity=0&rettype=gp&retmode=xml&email=&toolname=Quenby"});

  // An unknown column, or both column options, is a wrong command line.
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--columns", "GBSeq_locus,Weight"},
        std::vector<std::string>{"--columns", "Locus", "--all-columns"}}) {
    // Common returns the arguments without the program, which Run would otherwise put in front.
    // GBSeq_locus and Locus are valid names, so the refusals come from Weight in the first case
    // and from the two options together in the second.
    std::vector<std::string> wrong = Common("eFetchProt");
    wrong.insert(wrong.begin(), std::string(QUARN_BIN_DIR) + "/pipetask");
    wrong.insert(wrong.end(), extra.begin(), extra.end());
    int exitCode = 0;
    platform::ConsoleRunner::RunAndCapture(wrong, exitCode);
    EXPECT_EQ(exitCode, 2) << extra.front();
  }
}
