// The search task against the fake E-utilities: its request, the IDs it writes, its failures and
// its block.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eSearch.h"
#include "foundation-legacy/CachedFileStream.h"

#include <sys/resource.h>

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;

namespace {

// Runs TESearch against a fake E-utilities server and compares the request text, the table column,
// the log lines, the answer file and the saved block with what is expected. SearchAnswer builds
// the XML that fake.Serve registers; Start then sends the request, takes the IDs from that answer
// and writes them under Genome_ID. Runs inside one test share the table, the log and the fake, so
// a test that runs the task again clears the answers or the log where leftovers would change its
// checks.
std::string SearchAnswer(const std::string& count, const std::vector<std::string>& ids) {
  std::string idList;
  for (const std::string& id : ids)
    idList += "<Id>" + id + "</Id>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<eSearchResult><Count>" + count +
         "</Count><RetMax>" + std::to_string(ids.size()) + "</RetMax><IdList>\n" + idList +
         "</IdList></eSearchResult>";
}

class Search : public EUtilsTest {
protected:
  // Wire needs search to be built already, so it is called in the constructor body. The table and
  // log that search points to belong to base classes and outlive it.
  Search() { Wire(search); }
  TESearch search{&table, &log};
};

} // namespace

TEST_F(Search, DefaultRequestFillsGenomeIdColumn) {
  EXPECT_EQ(search.ValidateUserInput(), "");
  fake.Serve("esearch.fcgi", SearchAnswer("3", {"11", "22", "33"}));
  ASSERT_TRUE(search.Start());
  // The database, field and limit of 100 are the task's defaults, while E and T come from Wire.
  // The blank in the term is sent as %20 but stays a blank in the file name.
  EXPECT_EQ(fake.Requests(),
            std::vector<std::string>{"/entrez/eutils/esearch.fcgi?db=Genome&term=escherichia%20coli"
                                     "&field=Organism&retmax=100&retmode=xml&email=E&toolname=T"});
  EXPECT_EQ(Column("Genome_ID"), (std::vector<std::string>{"11", "22", "33"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#7#", "#7#",
                                                   "#3#Starting task 0 (Search for IDs in NCBI "
                                                   "databases)",
                                                   "#3#Total IDs: 3", "#7#", "#3#eSearch done."}));
  // The answer is kept in the project folder.
  EXPECT_EQ(ReadFileBytes(Project() + "eSearch-escherichia coli.xml"),
            SearchAnswer("3", {"11", "22", "33"}));
}

TEST_F(Search, OptionalParametersAndSafeFileName) {
  search.Term = "a/b:c d&e";
  search.Field = "";
  search.Database = "pubmed";
  search.MaxResults = 20;
  fake.ServeFile("esearch.fcgi", EntrezFile("esearch1.xml"));
  ASSERT_TRUE(search.Start());
  search.DateType = "pdat";
  search.RelDate = "30";
  // The file checked at the end was saved by the first run; this run has saving off and adds the
  // two date parameters.
  search.SaveTempData = false;
  ASSERT_TRUE(search.Start());
  EXPECT_EQ(fake.Requests(),
            (std::vector<std::string>{
                "/entrez/eutils/esearch.fcgi?db=pubmed&term=a/b:c%20d%26e&retmax=20&"
                "retmode=xml&email=E&toolname=T",
                "/entrez/eutils/esearch.fcgi?db=pubmed&term=a/b:c%20d%26e&datetype=pdat&"
                "reldate=30&retmax=20&retmode=xml&email=E&toolname=T"}));
  // The real answer: a total of 63, twenty IDs in answer order.
  EXPECT_EQ(Infos()[1], "Total IDs: 63");
  const std::vector<std::string> ids = Column("Genome_ID");
  // MaxResults caps the IDs below the total of 63, and the second run does not add to the rows of
  // the first.
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), "41282813");
  EXPECT_EQ(ids.back(), "37810457");
  // Slash and colon become blanks in the file name, which stays in the project folder.
  EXPECT_TRUE(
      std::filesystem::exists(Project() + "eSearch-" + AnswerFileStem("a/b:c d&e") + ".xml"));
}

TEST_F(Search, TermsAreSentTheWayNcbiDocumentsThem) {
  // '+' stands for a blank in NCBI's own examples; '&' and non-ASCII letters are encoded.
  fake.Serve("esearch.fcgi", SearchAnswer("1", {"7"}));
  // The brackets become %5B and %5D, & becomes %26 so that db=x stays inside the term, and the two
  // UTF-8 bytes of the umlaut become %C3%BC, while + and = pass unchanged.
  for (const std::string term :
       {"gene+in+plasmid[prop]", "Escherichia coli&db=x", "M\xC3\xBCller"}) {
    search.Term = term;
    search.Field = "";
    ASSERT_TRUE(search.Start()) << term;
  }
  const std::string frame = "/entrez/eutils/esearch.fcgi?db=Genome&term=";
  const std::string tail = "&retmax=100&retmode=xml&email=E&toolname=T";
  EXPECT_EQ(fake.Requests(), (std::vector<std::string>{frame + "gene+in+plasmid%5Bprop%5D" + tail,
                                                       frame + "Escherichia%20coli%26db=x" + tail,
                                                       frame + "M%C3%BCller" + tail}));
}

TEST_F(Search, UpdateModeAppendsOnlyNewIdsAndANewRunReplacesTheRows) {
  fake.Serve("esearch.fcgi", SearchAnswer("3", {"11", "22", "33"}));
  ASSERT_TRUE(search.Start());
  fake.ClearAnswers();
  // 22 is in the table already, so update mode drops it and appends 44 and 55 in answer order.
  fake.Serve("esearch.fcgi", SearchAnswer("3", {"44", "22", "55"}));
  search.UpdateMode = true;
  ASSERT_TRUE(search.Start());
  EXPECT_EQ(Column("Genome_ID"), (std::vector<std::string>{"11", "22", "33", "44", "55"}));
  // Without update mode the table holds exactly the answer's IDs.
  fake.ClearAnswers();
  fake.Serve("esearch.fcgi", SearchAnswer("2", {"66", "77"}));
  search.UpdateMode = false;
  ASSERT_TRUE(search.Start());
  EXPECT_EQ(Column("Genome_ID"), (std::vector<std::string>{"66", "77"}));
}

TEST_F(Search, AnswersThatGiveNoIds) {
  struct Case {
    std::string body;
    std::vector<std::string> lines; // after the start lines
  };
  // Start returns false for all seven bodies, and the log tells them apart. A count that is 0 or
  // not a number ends as zero IDs, even with an ID in the list. A count of 5 with an empty list is
  // an error after the total is logged. The empty answer, the missing Count and the server errors
  // end without the "eSearch done." line.
  const std::vector<Case> cases = {
      {SearchAnswer("0", {}), {"#5#Your search returned zero IDs!", "#3#eSearch done."}},
      {SearchAnswer("many", {"1"}), {"#5#Your search returned zero IDs!", "#3#eSearch done."}},
      {"", {"#5#Empty NCBI answer!"}},
      {"<eSearchResult><RetMax>0</RetMax></eSearchResult>",
       {"#6#\"Count\" field could not be extracted from XML!"}},
      {"<eSearchResult><ERROR>Invalid db name specified: x</ERROR></eSearchResult>",
       {"#6#Invalid db name specified: x"}},
      {ErrorOccurredPage(),
       {"#6#NCBI server error! Please try again a bit later  or contact NCBI at: "
        "info@ncbi.nlm.nih.gov",
        "#3#" + ErrorOccurredPage().substr(148)}},
      {SearchAnswer("5", {}), {"#3#Total IDs: 5", "#7#", "#6# No IDs found!", "#3#eSearch done."}},
  };
  for (const Case& c : cases) {
    fake.ClearAnswers();
    fake.Serve("esearch.fcgi", c.body);
    log.Clear();
    EXPECT_FALSE(search.Start()) << c.body;
    // Skips the three lines logged at each start: two #7# lines and the task's title.
    const std::vector<std::string> lines(log.Lines().begin() + 3, log.Lines().end());
    EXPECT_EQ(lines, c.lines) << c.body;
  }
  EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(Search, FailedDownloadNamesTheRequest) {
  // The body "busy" is not recognised as an NCBI error, so the 503 is reported as a failed
  // download. The answer then counts as empty, which adds the warning and an empty file.
  fake.Serve("esearch.fcgi", "busy", {}, 503);
  search.Term = "x";
  EXPECT_FALSE(search.Start());
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Cannot download eSearch result!   " + fake.BaseUrl() +
                                     "/entrez/eutils/esearch.fcgi?db=Genome&term=x&"
                                     "field=Organism&retmax=100&retmode=xml&email=E&"
                                     "toolname=T"});
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Empty NCBI answer!"});
  // The empty answer is still kept.
  EXPECT_EQ(ReadFileBytes(Project() + "eSearch-x.xml"), "");
}

// The body of a failed download is still searched for NCBI errors. When it holds one, that message
// takes the place of the download error and the empty-answer warning.
TEST_F(Search, ErrorPageOfAFailedDownloadIsNamedAsNcbiError) {
  // NCBI's "Service unavailable!" page comes with status 503.
  fake.Serve("esearch.fcgi", ServiceUnavailablePage(), {}, 503);
  search.Term = "x";
  EXPECT_FALSE(search.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{"NCBI server is down! Please try again a bit later  "
                                               "or contact NCBI at: info@ncbi.nlm.nih.gov"});
  // The logged text leaves out the first 560 characters. The page has 72 characters of markup and
  // then 600 dots, so 112 dots and the tail remain.
  EXPECT_EQ(Infos().back(), ServiceUnavailablePage().substr(560));
  EXPECT_TRUE(Warnings().empty());
  // The same page of a row task skips that row only.
  fake.ClearAnswers();
  fake.Serve("esearch.fcgi", "<eSearchResult><ERROR>Search Backend failed</ERROR></eSearchResult>",
             {}, 500);
  log.Clear();
  EXPECT_FALSE(search.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Search Backend failed"});
}

TEST_F(Search, UnclosedIdTagsStayWithinMemory) {
  // 480 KB of unclosed <Id> tags before one closing tag: each used to copy the rest of the
  // answer (24 GB).
  std::string ids;
  // One repeat is 11 characters, so the loop ends after 44684 unclosed tags.
  while (ids.size() < 480 * 1024)
    ids += "<Id>1234567";
  fake.Serve("esearch.fcgi",
             "<eSearchResult><Count>5</Count><IdList>" + ids + "</Id></IdList></eSearchResult>");
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  EXPECT_TRUE(search.Start());
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is a peak that does not fall when memory is freed, so copies made and dropped during
  // the run still count.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024); // kilobytes
  // The header and one ID: the single closing tag yields a single ID, and a Count of 5 that
  // differs from it is no error.
  EXPECT_EQ(table.RowCount(), 2);
}

TEST_F(Search, ValidationReportsTheLastEmptyField) {
  search.ColOutput = "";
  EXPECT_EQ(search.ValidateUserInput(), "\"Output column\" field is empty!");
  search.Database = "";
  search.Term = "";
  // The output column is still empty too, but one message is returned and the search term's wins.
  EXPECT_EQ(search.ValidateUserInput(), "\"Search term\" field is empty!");
}

TEST_F(Search, BlockRoundTripAndSizeLimit) {
  search.Term = "Listeria";
  search.Field = "";
  search.RelDate = "7";
  search.MaxResults = 500;
  const auto file = testing_support::TestHome() / "s.bin";
  {
    // The inner scope closes the stream, so the block is complete on disk before it is read back.
    legacy::TWriteCachedStream out(file);
    search.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  const std::string level = Counted("Listeria") + Counted("") + Counted("Genome") + Counted("") +
                            Counted("7") + LE32(500) + LE32(0) + std::string(1024, '\0');
  // The tail alone is compared, because other block data comes before this level. In it, 500 is
  // stored as F4 01 00 00.
  EXPECT_EQ(bytes.substr(bytes.size() - level.size()), level);
  TESearch loaded(&table, &log);
  {
    legacy::TReadCachedStream in(file);
    ASSERT_TRUE(loaded.ReadFrom(in));
  }
  EXPECT_EQ(loaded.Term, "Listeria");
  EXPECT_EQ(loaded.Field, "");
  EXPECT_EQ(loaded.RelDate, "7");
  EXPECT_EQ(loaded.MaxResults, 500);

  // A block over 9999 bytes is not loaded.
  search.Term = std::string(8000, 't');
  {
    // The 8000 characters and the 1024 closing zero bytes make 9024, and the rest of the block
    // takes it past 9999. The refusal comes on loading, where ReadFrom returns false.
    legacy::TWriteCachedStream out(file);
    search.WriteTo(out);
  }
  legacy::TReadCachedStream in(file);
  EXPECT_FALSE(loaded.ReadFrom(in));
}
