// The summary task against the fake E-utilities: its request, the columns it writes, the values
// it derives, the answers it skips, update mode and its block.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSummary.h"
#include "foundation-legacy/CachedFileStream.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
namespace fs = std::filesystem;

namespace {

// Runs TESummary on small tables of assembly IDs and checks what it makes of each answer. For a
// row with a usable ID, Start sends one esummary request, reads the first DocumentSummary of the
// answer into the task's columns and writes the shown ones to that row. A bad answer costs its own
// row and the run goes on. The table, the answers and the shown columns must therefore be set
// before Start. Update mode also compares dates and sets outdated genome folders aside.
class Summary : public EUtilsTest {
protected:
  Summary() { Wire(summary); }

  // The body is tied to the id parameter, so each row of a run can get its own answer.
  void Answer(const std::string& id, const std::string& body) {
    fake.Serve("esummary.fcgi", body, {{"id", id}});
  }
  // Hidden columns are not written and a new task shows just RefSeq ID, so tests of other values
  // need this first.
  void ShowAll() {
    for (RColumn& column : summary.Columns())
      column.Show = true;
  }
  // Takes the internal name, such as AsmUpdateDate, not the caption. ColumnByName returns null for
  // an unknown name, so the column must exist.
  void Show(const std::string& name) { summary.ColumnByName(name)->Show = true; }
  std::string Cell(int row, const std::string& column) const {
    return table.getCellByCol(row, column);
  }

  TESummary summary{&table, &log};
};

} // namespace

TEST_F(Summary, DefaultRequestWritesOnlyTheRefSeqId) {
  EXPECT_EQ(summary.ValidateUserInput(), "");
  ASSERT_EQ(summary.Columns().size(), 45u);
  Table({"Assembly_ID", "79781", "../x"}); // headers compare ignoring case
  fake.ServeFile("esummary.fcgi", FixtureFile("esummary_assembly.xml"));
  ASSERT_TRUE(summary.Start());
  EXPECT_EQ(fake.Requests(),
            (std::vector<std::string>{
                "/entrez/eutils/esummary.fcgi?db=Assembly&id=79781&email=E&toolname=T",
                "/entrez/eutils/esummary.fcgi?db=Assembly&id=../x&email=E&toolname=T"}));
  EXPECT_EQ(table.GetHeaderRow(), (legacy::TStringRow{"Assembly_ID", "RefSeq ID"}));
  EXPECT_EQ(Cell(1, "RefSeq ID"), "1755381");
  EXPECT_EQ(ReadFileBytes(Project() + "ESummary/79781.xml"),
            ReadFileBytes(FixtureFile("esummary_assembly.xml")));
  // The ID names a file inside the answers' folder, never a path.
  EXPECT_TRUE(fs::exists(Project() + "ESummary/" + AnswerFileStem("../x") + ".xml"));
  // Used unchanged, the ID would give ESummary/../x.xml, which is this path one level up.
  EXPECT_FALSE(fs::exists(Project() + "x.xml"));
}

TEST_F(Summary, EveryColumnOfTheAssemblySummary) {
  Table({"assembly_ID", "79781"});
  fake.ServeFile("esummary.fcgi", FixtureFile("esummary_assembly.xml"));
  ShowAll();
  ASSERT_TRUE(summary.Start());
  // Entries of a list each end in a comma. The status and the genome representation are taken out
  // of the property list, and what is left goes to "Other ASM properties". Captions must match to
  // the last blank, as in "Biosrc Sex        ".
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"GenBank ID", "79781"},
      {"GenBank FTP folder",
       "ftp://ftp.ncbi.nlm.nih.gov/genomes/all/GCA/000/005/845/GCA_000005845.2_ASM584v2"},
      {"RefSeq FTP folder",
       "ftp://ftp.ncbi.nlm.nih.gov/genomes/all/GCF/000/005/845/GCF_000005845.2_ASM584v2"},
      {"Assembly Accesion", "GCF_000005845.2"},
      {"Organism", "Escherichia coli str. K-12 substr. MG1655 (E. coli)"},
      {"UCSC Name", ""},
      {"Infrasp: strain", "K-12"},
      {"Infrasp: substrain", "MG1655"},
      {"Biosrc Sex        ", ""},
      {"Asm Update Date", "2020/05/01 00:00"},
      {"Ref Seq Categ", "reference genome"},
      {"Anomalous List", "123,"},
      {"Synonym Genbank", "GCA_000005845.2"},
      {"Sort Order", "5C1X99919999999899"},
      {"Status", "latest"},
      {"Genome Repres", "full-genome-representation"},
      {"Other ASM properties", "has-chromosome,latest_genbank,"},
  };
  for (const auto& [caption, value] : expected)
    EXPECT_EQ(Cell(1, caption), value) << caption;
  // The input column and 44 of the task's ("ASM date updated" only in update mode), "Infrasp"
  // as its two sub-columns with values (the empty isolate gets none).
  EXPECT_EQ(table.ColCount(), 1 + 44 - 1 + 2);
  EXPECT_EQ(table.FindColumn("Infrasp: isolate"), -1);
  EXPECT_EQ(table.FindColumn("ASM date updated"), -1);
}

TEST_F(Summary, DerivedValuesAreComputedAfreshForEveryRow) {
  Table({"assembly_ID", "1", "2", "3"});
  // Row 1 fills the derived values and later rows leave parts out, so a value carried over would
  // show. Properties are sorted by their text, not their position: r stands first in row 2 but
  // does not become the Status. A Sub_type of 0 puts its value in the plain Infrasp column, and of
  // the two Pubmed numbers the first is kept.
  Answer("1", SummaryAnswer("<Biosource><InfraspeciesList><Infraspecie><Sub_type>strain</Sub_type>"
                            "<Sub_value>A1</Sub_value></Infraspecie><Infraspecie><Sub_type>0"
                            "</Sub_type><Sub_value>plain</Sub_value></Infraspecie>"
                            "</InfraspeciesList></Biosource>"
                            "<AnomalousList><Anomalous><Pubmed>7</Pubmed></Anomalous>"
                            "<Anomalous><Pubmed>8</Pubmed></Anomalous></AnomalousList>"
                            "<PropertyList><string>latest</string>"
                            "<string>x-genome-representation</string><string>p</string>"
                            "<string>q</string></PropertyList><Meta>"
                            "<FtpPath type=\"GenBank\">gb1</FtpPath>"
                            "<FtpPath type=\"RefSeq\">rs1</FtpPath></Meta>"));
  Answer("2", SummaryAnswer("<PropertyList><string>r</string></PropertyList>"
                            "<Meta><FtpPath type=\"GenBank\">gb2</FtpPath></Meta>"));
  // With two summaries in one answer, the first supplies the values.
  Answer("3", "<eSummaryResult><DocumentSummarySet><DocumentSummary><RsUid>first</RsUid>"
              "</DocumentSummary><DocumentSummary><RsUid>second</RsUid></DocumentSummary>"
              "</DocumentSummarySet></eSummaryResult>");
  ShowAll();
  ASSERT_TRUE(summary.Start());
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"Status", {"latest", "", ""}},
      {"Genome Repres", {"x-genome-representation", "", ""}},
      {"Other ASM properties", {"p,q,", "r,", ""}},
      {"Anomalous List", {"7,", "", ""}},
      {"GenBank FTP folder", {"gb1", "gb2", ""}},
      {"RefSeq FTP folder", {"rs1", "", ""}},
      {"Infrasp: strain", {"A1", "", ""}},
      {"Infrasp", {"plain", "", ""}},
      {"RefSeq ID", {"", "", "first"}},
  };
  for (const auto& [caption, values] : expected)
    EXPECT_EQ(Column(caption), values) << caption;
}

TEST_F(Summary, RowsAndAnswersThatAreSkipped) {
  Table({"Assembly_ID", "", "N/A", "n/a", "4", "5", "6", "7"});
  Answer("n/a", "");
  fake.ServeFile("esummary.fcgi", EntrezFile("esummary8.xml"), {{"id", "4"}});
  Answer("5", ErrorOccurredPage());
  Answer("6", "<eSummaryResult><DocumentSummarySet status=\"OK\"/></eSummaryResult>");
  Answer("7", ServiceUnavailablePage());
  // These answers cost their rows but do not fail the run, unlike an answer that cannot be parsed.
  ASSERT_TRUE(summary.Start());
  EXPECT_EQ(fake.Requests().size(), 5u); // the lower-case n/a is an ID
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Neither query_key nor id specified",
                          "NCBI server error! Please try again a bit later  or contact NCBI at: "
                          "info@ncbi.nlm.nih.gov",
                          "NCBI server is down! Please try again a bit later  or contact NCBI at: "
                          "info@ncbi.nlm.nih.gov"}));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Empty NCBI answer for ID n/a (line 3)",
                                                  "The XML for ID 6 is empty!"}));
  // No row gave values, so not even the RefSeq ID column was created.
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_FALSE(fs::exists(Project() + "ESummary"));

  // A failed download names the whole request.
  Table({"Assembly_ID", "8"});
  Answer("8", "down");
  // With no answers registered, the fake has none for ID 8 and the download fails.
  fake.ClearAnswers();
  ASSERT_TRUE(summary.Start());
  EXPECT_EQ(Errors().back(), "Cannot download " + fake.BaseUrl() +
                                 "/entrez/eutils/esummary.fcgi?db=Assembly&id=8&email=E&"
                                 "toolname=T");
}

TEST_F(Summary, MissingColumnsStopTheRunBeforeTheFirstRow) {
  Table({"Other", "1"});
  // The missing input column is reported in a message box, the missing date column of update mode
  // as an error in the log. Both stop the run before a request is sent.
  EXPECT_FALSE(summary.Start());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "NCBI Summary - assembly_ID column does not exist!");
  summary.UpdateMode = true;
  EXPECT_FALSE(summary.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot run in update mode because the Asm Update "
                                               "Date column was not found!"});
  EXPECT_TRUE(fake.Requests().empty());

  // Only the header row: nothing to ask.
  table.Clear();
  table.FindColumnCreate("assembly_ID");
  summary.UpdateMode = false;
  EXPECT_TRUE(summary.Start());
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(Summary, MalformedAnswerOrOtherRootCostsOnlyItsRow) {
  // The first body breaks off before its closing tags; the second is well-formed but has another
  // root. Both are handled alike.
  for (const std::string bad : {"<eSummaryResult><DocumentSummarySet>", "<eLinkResult/>"}) {
    Table({"assembly_ID", "1", "2", "3"});
    fake.ClearAnswers();
    log.Clear();
    Answer("1", SummaryAnswer("<RsUid>9</RsUid>"));
    Answer("2", bad);
    Answer("3", SummaryAnswer("<RsUid>7</RsUid>"));
    // The run still reaches ID 3 and returns false at its end, so the column holds 9, an empty
    // cell and 7.
    EXPECT_FALSE(summary.Start()) << bad;
    EXPECT_EQ(Column("RefSeq ID"), (std::vector<std::string>{"9", "", "7"})) << bad;
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << bad;
    EXPECT_TRUE(errors[0].starts_with("Unreadable NCBI answer for ID 2 (line 2): ")) << errors[0];
    EXPECT_EQ(errors[1], "1 row was skipped: its answer could not be read.");
  }
  // Three rows in each of two rounds: clearing the answers keeps the list of requests.
  EXPECT_EQ(fake.Requests().size(), 6u);
}

TEST_F(Summary, UpdateModeMarksNewerAssembliesAndSetsTheirFoldersAside) {
  const std::string older = Project() + "Genome_1";
  const std::string same = Project() + "Genome_2";
  const std::string noDate = Project() + "Genome_3";
  for (const std::string& folder : {older, same, noDate})
    fs::create_directories(folder);
  // ID 0 lies before UpdateFrom and keeps its values. ID 1 is older than the answer's 2020/05/01,
  // so it is marked Yes, its folder is renamed with -Obsolete and its folder cell is emptied. ID 2
  // has the same date and keeps its folder, trailing slash included. ID 3 has no date to compare,
  // so it gets the new date without a mark and keeps its folder.
  Table({"assembly_ID;Asm Update Date;Local genome folder", "0;2000/01/01 00:00;x",
         "1;2019/01/01 00:00;" + older, "2;2020/05/01 00:00;" + same + "/", "3;;" + noDate});
  const std::string answer = SummaryAnswer("<RsUid>9</RsUid><AsmUpdateDate>2020/05/01 00:00"
                                           "</AsmUpdateDate>");
  for (const char* id : {"0", "1", "2", "3"})
    Answer(id, answer);
  summary.UpdateMode = true;
  summary.UpdateFrom = 2; // row 1 is left alone
  // Shown columns are the ones written, so the new date needs this tick to reach the table.
  Show("AsmUpdateDate");
  ASSERT_TRUE(summary.Start());
  EXPECT_EQ(fake.Requests().size(), 3u);
  EXPECT_EQ(Column("Asm Update Date"),
            (std::vector<std::string>{"2000/01/01 00:00", "2020/05/01 00:00", "2020/05/01 00:00",
                                      "2020/05/01 00:00"}));
  EXPECT_EQ(Column("ASM date updated"), (std::vector<std::string>{"", "Yes", "", ""}));
  EXPECT_EQ(Column("Local genome folder"), (std::vector<std::string>{"x", "", same + "/", noDate}));
  EXPECT_TRUE(fs::is_directory(older + "-Obsolete"));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_TRUE(fs::is_directory(same));
  EXPECT_TRUE(fs::is_directory(noDate));

  // Without the folder column the row is still written.
  Table({"assembly_ID;Asm Update Date", "1;2019/01/01 00:00"});
  // UpdateFrom 0 takes in the first data row. Update mode is still on, and the answer for ID 1 is
  // still registered.
  summary.UpdateFrom = 0;
  ASSERT_TRUE(summary.Start());
  EXPECT_EQ(Infos().back(), "Running in UpdateMode: \"Local genome folder\" column not found.");
  EXPECT_EQ(Column("ASM date updated"), std::vector<std::string>{"Yes"});
}

TEST_F(Summary, BlockKeepsUpdateFromAndTheColumnChoice) {
  summary.UpdateFrom = 12;
  Show("Biosrc_Sex");
  const auto file = testing_support::TestHome() / "s.bin";
  {
    legacy::TWriteCachedStream out(file);
    summary.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  // The task's own level closes the block: 12 as the four bytes 0C 00 00 00, then 256 zero bytes,
  // 260 in all.
  EXPECT_EQ(bytes.substr(bytes.size() - 260), LE32(12) + std::string(256, '\0'));
  // A column is stored as its name, its caption with the trailing blanks, and a byte that is FF
  // when it is shown.
  EXPECT_NE(bytes.find(Counted("Biosrc_Sex") + Counted("Biosrc Sex        ") + "\xFF"),
            std::string::npos);
  TESummary loaded(&table, &log);
  legacy::TReadCachedStream in(file);
  ASSERT_TRUE(loaded.ReadFrom(in));
  EXPECT_EQ(loaded.UpdateFrom, 12);
  // Biosrc_Sex is hidden in a new task, so this tick must come from the block. RsUid and GbUid
  // keep the state they had when saved.
  EXPECT_TRUE(loaded.ColumnByName("Biosrc_Sex")->Show);
  EXPECT_TRUE(loaded.ColumnByName("RsUid")->Show);
  EXPECT_FALSE(loaded.ColumnByName("GbUid")->Show);
}
