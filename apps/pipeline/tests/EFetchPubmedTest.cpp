// The PubMed fetch task against the fake E-utilities: its request, its columns and their values,
// inline markup in texts, and the real answers read as Biopython reads them.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eFetchPubmed.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
namespace fs = std::filesystem;

namespace {

// The fixture hands its task to Wire in the constructor body. By then the base members table and
// log and the member pubmed are all built, so the task never sees a half-made object.
class FetchPubmed : public EUtilsTest {
protected:
  FetchPubmed() { Wire(pubmed); }

  // Must run before Start: a column whose Show is off gets no place in the table, as the first
  // test shows with 18 known columns and only the title written.
  void ShowAll() {
    for (RColumn& column : pubmed.Columns())
      column.Show = true;
  }
  // The column is looked up by its full caption, padding spaces included. A missing column gives a
  // marker text instead of "", so a check for an empty cell can't pass just because the column was
  // never made.
  std::string Cell(int row, const std::string& column) const {
    const int c = table.FindColumn(column);
    return c < 0 ? "<no column>" : table.getCell(row, c);
  }

  TEFetchPubmed pubmed{&table, &log};
};

std::string ArticleSet(const std::string& articles) {
  return "<?xml version=\"1.0\"?>\n<PubmedArticleSet>" + articles + "</PubmedArticleSet>";
}

} // namespace

TEST_F(FetchPubmed, RequestRecordFileAndTheTitleColumn) {
  EXPECT_EQ(pubmed.ValidateUserInput(), "");
  ASSERT_EQ(pubmed.Columns().size(), 18u);
  // Row 0 is the header, so 111 is row 1. The empty cell and "N/A" hold no ID and must send
  // nothing, which the one-element request list below proves.
  Table({"Pubmed_ID", "111", "", "N/A"});
  const std::string answer =
      ArticleSet("<PubmedArticle><MedlineCitation><Article><ArticleTitle>The <i>lac</i> "
                 "operon<sup>2</sup>.</ArticleTitle></Article></MedlineCitation></PubmedArticle>");
  fake.Serve("efetch.fcgi", answer);
  ASSERT_TRUE(pubmed.Start());
  EXPECT_EQ(fake.Requests(),
            (std::vector<std::string>{
                "/entrez/eutils/efetch.fcgi?db=pubmed&id=111&retmode=xml&email=E&toolname=T"}));
  EXPECT_EQ(table.GetHeaderRow(), (legacy::TStringRow{"Pubmed_ID", " Article Title    "}));
  // Texts inside inline elements are joined in document order with nothing put between them:
  // "operon" and the raised "2" become "operon2".
  EXPECT_EQ(Cell(1, " Article Title    "), "The lac operon2.");
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_pubmed/111.xml"), answer);
  EXPECT_EQ(Infos().back(), "NCBI Fetch PubMed done.");

  // Without SaveTempData no record file and no folder.
  fs::remove_all(Project() + "EFetch_pubmed");
  // The folder of the first run was deleted just above, so finding one after this run would mean
  // that this run made it.
  pubmed.SaveTempData = false;
  ASSERT_TRUE(pubmed.Start());
  EXPECT_FALSE(fs::exists(Project() + "EFetch_pubmed"));
}

TEST_F(FetchPubmed, AuthorsDatesIdentifiersAndTheLastArticleOfAnAnswer) {
  Table({"Pubmed_ID", "1", "2"});
  fake.Serve(
      "efetch.fcgi",
      ArticleSet("<PubmedArticle><MedlineCitation Owner=\"NLM\" Status=\"MEDLINE\">"
                 "<PMID Version=\"1\">1</PMID><DateRevised><Year>2019</Year></DateRevised>"
                 "<Article PubModel=\"Print\"><Journal><JournalIssue><PubDate><Year>1976</Year>"
                 "<Month>Sep</Month></PubDate></JournalIssue><Title>J</Title></Journal>"
                 "<AuthorList CompleteYN=\"Y\"><Author><LastName>L1</LastName><ForeName>F1"
                 "</ForeName></Author><Author><LastName>L2</LastName><ForeName>F2</ForeName>"
                 "</Author><Author><CollectiveName>Group</CollectiveName></Author></AuthorList>"
                 "</Article></MedlineCitation><PubmedData><PublicationStatus>ppublish"
                 "</PublicationStatus><ArticleIdList><ArticleId IdType=\"pubmed\">1</ArticleId>"
                 "</ArticleIdList></PubmedData></PubmedArticle>"),
      {{"id", "1"}});
  // Two articles: the second overwrites the row but keeps the first one's Article Id List.
  fake.Serve("efetch.fcgi",
             ArticleSet("<PubmedArticle><MedlineCitation><PMID Version=\"2\">20</PMID>"
                        "</MedlineCitation><PubmedData><ArticleIdList><ArticleId IdType=\"doi\">x"
                        "</ArticleId></ArticleIdList></PubmedData></PubmedArticle>"
                        "<PubmedArticle><MedlineCitation><PMID Version=\"1\">21</PMID>"
                        "</MedlineCitation></PubmedArticle>"),
             {{"id", "2"}});
  ShowAll();
  ASSERT_TRUE(pubmed.Start());
  // Captions are matched with their spaces. Each author adds forename, space, surname, comma and
  // space, so the group, which has neither name, still adds " , ". A date joins month and year
  // with a dot: a missing Date Completed leaves ".", while Revised shows its year alone.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Authors                    ", "F1 L1, F2 L2,  , "},
      {"Date Completed", "."},
      {" Revised", "2019"},
      {"Journal Date", "Sep.1976"},
      {" Journal    ", "J"},
      {"Status", "MEDLINE"},
      {"Owner", "NLM"},
      {"Journal Model", "Print"},
      {"Publication Status", "ppublish"},
      {"Article Id List", "pubmed"},
      {"PMID", "1"},
      {"Abstract             ", ""},
      {"Owner Note", ""},
  };
  for (const auto& [column, value] : expected)
    EXPECT_EQ(Cell(1, column), value) << column;
  // PMID 20 was written first and then replaced by 21. The second article has no ArticleIdList, so
  // nothing replaces "doi"; the column holds the IdType attribute, not the identifier "x".
  EXPECT_EQ(Cell(2, "PMID"), "21");
  EXPECT_EQ(Cell(2, "Article Id List"), "doi");
  EXPECT_EQ(Cell(2, "Authors                    "), "");
}

TEST_F(FetchPubmed, RealAnswersReadAsBiopythonReadsThem) {
  for (const std::string name : {"pubmed1.xml", "pubmed2.xml"}) {
    const std::string file = EntrezFile(name);
    const nlohmann::json articles = EntrezReference("pubmed", file);
    // At least two articles are needed, or the check that the last one wins would prove nothing.
    ASSERT_GT(articles.size(), 1u);
    // The answer of the previous file has to go before the next file is served, since both are
    // asked for with the same ID 1.
    fake.ClearAnswers();
    fake.ServeFile("efetch.fcgi", file);
    Table({"Pubmed_ID", "1"});
    ShowAll();
    ASSERT_TRUE(pubmed.Start());
    // Every article of an answer overwrites the row: the last one stays.
    const nlohmann::json& last = articles.back();
    // Pairs of table caption and key in the reference data. The keys are read with at(), so a key
    // missing from the reference throws and fails the test instead of comparing with an empty
    // value.
    const std::vector<std::pair<std::string, std::string>> columns = {
        {" Article Title    ", "ArticleTitle"},
        {"Date Completed", "DateCompleted"},
        {"Authors                    ", "Authors"},
        {" Journal    ", "Journal"},
        {"Journal Date", "JournalDate"},
        {"Status", "Status"},
        {"Journal Country", "Country"},
        {"PMID", "PMID"},
        {"Publication Status", "PublicationStatus"},
        {"Article Id List", "ArticleIdType"},
    };
    for (const auto& [column, key] : columns)
      EXPECT_EQ(Cell(1, column), last.at(key).get<std::string>()) << name << ": " << column;
  }
}

TEST_F(FetchPubmed, MalformedAnswerCostsOnlyItsRow) {
  Table({"Pubmed_ID", "1", "2", "3"});
  const auto titled = [](const std::string& title) {
    return ArticleSet("<PubmedArticle><MedlineCitation><Article><ArticleTitle>" + title +
                      "</ArticleTitle></Article></MedlineCitation></PubmedArticle>");
  };
  fake.Serve("efetch.fcgi", titled("One"), {{"id", "1"}});
  // Both elements stay open, so this answer can't be parsed, while its neighbours before and after
  // it are well formed.
  fake.Serve("efetch.fcgi", "<PubmedArticleSet><PubmedArticle>", {{"id", "2"}});
  fake.Serve("efetch.fcgi", titled("Three"), {{"id", "3"}});
  // One unreadable answer makes the whole run report failure, yet the loop goes on: three requests
  // are sent and row 3 is filled.
  EXPECT_FALSE(pubmed.Start());
  EXPECT_EQ(fake.Requests().size(), 3u);
  EXPECT_EQ(table.GetColumnData(" Article Title    "),
            (std::vector<std::string>{"One", "", "Three"}));
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("Unreadable NCBI answer for ID 2 (line 2): ")) << errors[0];
  EXPECT_EQ(errors[1], "1 row was skipped: its answer could not be read.");
}
