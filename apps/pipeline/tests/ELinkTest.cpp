// The link task against the fake E-utilities: requests, joined and split links, the answers it
// skips, update mode and the files it keeps.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eLink.h"
#include "foundation-legacy/CachedFileStream.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
namespace fs = std::filesystem;

namespace {

// The fixed parts of a request. A test puts the encoded ID between the two, and a search term
// comes after the login part.
const std::string kRequest = "/entrez/eutils/elink.fcgi?db=Assembly&dbfrom=Genome&id=";
const std::string kLogin = "&email=E&toolname=T&cmd=neighbor";

// The fixture wires the task to the fake service before each test. Tests fill the table, serve
// answers by ID and then compare the table, the log and the requests sent.
class Link : public EUtilsTest {
protected:
  Link() { Wire(link); }

  // Binds the answer to requests with this ID, so each row of a table can get a different one.
  void Answer(const std::string& id, const std::string& body) {
    fake.Serve("elink.fcgi", body, {{"id", id}});
  }
  std::vector<std::string> Row(int r) const { return table.CopyRow(r); }

  TELink link{&table, &log};
};

} // namespace

TEST_F(Link, ThreeLinkedIdsBecomeThreeRows) {
  // A semicolon separates the cells of a row, so this row has the ID 11 and the note "a".
  Table({"Genome_ID;Note", "11;a"});
  Answer("11", LinkAnswer("genome_assembly", {"101", "102", "103"}));
  std::vector<std::pair<int, int>> progress;
  // The callback runs before the row's links are written, so its output cell is still empty at
  // that moment.
  link.SetOnProgress([&](TTask*, int32_t current, int32_t max) {
    progress.emplace_back(current, max);
    // While the run goes on the row holds the joined list.
    EXPECT_EQ(table.getCell(1, 2), "");
  });
  EXPECT_EQ(link.ValidateUserInput(), "");
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(fake.Requests(), std::vector<std::string>{kRequest + "11" + kLogin});
  EXPECT_EQ(table.GetHeaderRow(),
            (legacy::TStringRow{"Genome_ID", "Note", "Assembly_ID", "Link update sts"}));
  // The header and three rows: each link gets a row of its own, and the other cells, such as the
  // note, are repeated in it.
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(Row(1), (legacy::TStringRow{"11", "a", "101", ""}));
  EXPECT_EQ(Row(2), (legacy::TStringRow{"11", "a", "102", ""}));
  EXPECT_EQ(Row(3), (legacy::TStringRow{"11", "a", "103", ""}));
  // Progress counts lines with the header included, so the only data row is reported as 2 of 2.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(Infos().back(), "ELink done.");
  EXPECT_EQ(ReadFileBytes(Project() + "ELink/11.xml"),
            LinkAnswer("genome_assembly", {"101", "102", "103"}));

  // A second run finds every output cell filled: no request.
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(fake.Requests().size(), 1u);
}

TEST_F(Link, NucleotideIsSentAsNuccoreAndStaysSo) {
  link.DBFrom = "nucleotide";
  link.DBTo = "protein";
  link.ColOutput = "Protein_ID";
  Table({"Genome_ID", "48819"});
  fake.ServeFile("elink.fcgi", EntrezFile("elink2.xml"));
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(fake.Requests(), std::vector<std::string>{"/entrez/eutils/elink.fcgi?db=protein&"
                                                      "dbfrom=nuccore&id=48819" +
                                                      kLogin});
  EXPECT_EQ(Column("Protein_ID"), std::vector<std::string>{"48820"});
  // The replacement is stored in the task's own field, so it is also what gets saved, as the
  // written bytes show below.
  EXPECT_EQ(link.DBFrom, "nuccore");
  const auto file = testing_support::TestHome() / "link.bin";
  {
    // The inner block closes the stream before the file is read back; otherwise bytes could still
    // be waiting in its buffer.
    legacy::TWriteCachedStream out(file);
    link.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  EXPECT_NE(bytes.find(Counted("nuccore") + Counted("protein")), std::string::npos);
  // Checks the end of the record, counted from the back: 4 bytes of length and the 8 letters of
  // "neighbor", 4 bytes of length for an empty text, then 256 zero bytes, 272 in all.
  EXPECT_EQ(bytes.substr(bytes.size() - 4 - 8 - 4 - 256),
            Counted("neighbor") + Counted("") + std::string(256, '\0'));
}

TEST_F(Link, RowsWithoutIdOrWithAResultSendNothing) {
  // A row without an ID gets "N/A" as its result. An output cell that already has a value, "N/A"
  // included, counts as answered, so 6 isn't asked either.
  Table({"Genome_ID;Assembly_ID", ";", "N/A;", "5;77", "6;N/A"});
  ASSERT_TRUE(link.Start());
  EXPECT_TRUE(fake.Requests().empty());
  EXPECT_EQ(Column("Assembly_ID"), (std::vector<std::string>{"N/A", "N/A", "77", "N/A"}));

  // Only the header row: the columns are still made.
  table.Clear();
  // Clear removed the columns too, so the input column is made again, without any data row.
  table.FindColumnCreate("Genome_ID");
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(table.GetHeaderRow(),
            (legacy::TStringRow{"Genome_ID", "Assembly_ID", "Link update sts"}));

  // No input column: an error, yet the output columns exist.
  table.Clear();
  table.FindColumnCreate("Other");
  // The run fails for want of its input, but the output columns are made before that is noticed,
  // so they have to be in the header.
  EXPECT_FALSE(link.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Get linked IDs in NCBI databases - Genome_ID column does not exist!"});
  EXPECT_EQ(table.GetHeaderRow(), (legacy::TStringRow{"Other", "Assembly_ID", "Link update sts"}));
}

TEST_F(Link, AnswersWithoutUsableLinks) {
  // Six kinds of answer without a link, one for each row: an error text, a LinkSet without link
  // lists, links of another name, an empty body, a server error page and a link list without IDs.
  Table({"Genome_ID", "1", "2", "3", "4", "5", "6"});
  Answer("1", "<eLinkResult><ERROR>none</ERROR></eLinkResult>");
  Answer("2", "<eLinkResult><LinkSet><DbFrom>genome</DbFrom><IdUrlList><IdUrlSet><Id>2</Id>"
              "</IdUrlSet></IdUrlList></LinkSet></eLinkResult>");
  Answer("3", LinkAnswer("genome_nuccore", {"9"}));
  Answer("4", "");
  Answer("5", ServiceUnavailablePage());
  Answer("6", LinkAnswer("genome_assembly", {}));
  // None of these counts as unreadable, so the run succeeds.
  ASSERT_TRUE(link.Start());
  // Only ID 2 gets "N/A", which settles the row. The others stay empty, so a later run asks for
  // them again.
  EXPECT_EQ(Column("Assembly_ID"), (std::vector<std::string>{"", "N/A", "", "", "", ""}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "none", "NCBI server is down! Please try again a bit later  or contact "
                                  "NCBI at: info@ncbi.nlm.nih.gov"}));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{" eLink returned no LinkSetDB results for ID 2",
                                                  "Empty NCBI answer for ID 4 (line 4)"}));
  EXPECT_EQ(LinesOf('1'), std::vector<std::string>{" No link found for ID 3"});
  // The page itself is logged too, as an info line that leaves out its first 560 characters.
  EXPECT_EQ(Infos()[1], ServiceUnavailablePage().substr(560));
  // An answer without LinkSet is reported, the row stays to be asked again.
  Table({"Genome_ID", "1"});
  // Row 1 uses an ID that already has an answer, so the old answers are dropped first.
  fake.ClearAnswers();
  Answer("1", "<eLinkResult/>");
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(Column("Assembly_ID"), std::vector<std::string>{""});
  EXPECT_EQ(Warnings().back(), " eLink returned no LinkSet results for ID 1");
}

TEST_F(Link, TermKeepsItsFormsAndIdsAreEncoded) {
  // A term written with plus signs keeps them as its separators and only the brackets are encoded.
  // The term "a b&c" below has none, so its space becomes %20 and its "&" becomes %26, which keeps
  // it from starting a new parameter.
  link.Term = "gene+in+plasmid[prop]";
  Table({"Genome_ID", "../x", "7 8"});
  ASSERT_TRUE(link.Start());
  link.Term = "a b&c";
  Table({"Genome_ID", "../x"});
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(fake.Requests(), (std::vector<std::string>{
                                 kRequest + "../x" + kLogin + "&term=gene+in+plasmid%5Bprop%5D",
                                 kRequest + "7%208" + kLogin + "&term=gene+in+plasmid%5Bprop%5D",
                                 kRequest + "../x" + kLogin + "&term=a%20b%26c"}));
  // The ID names a file inside the answers' folder, never a path.
  EXPECT_TRUE(fs::exists(Project() + "ELink/" + AnswerFileStem("../x") + ".xml"));
  // A space is allowed in file names, so this ID is used as it stands, whereas "../x" gets a
  // changed stem.
  EXPECT_TRUE(fs::exists(Project() + "ELink/7 8.xml"));
  EXPECT_FALSE(fs::exists(Project() + "x.xml"));
}

TEST_F(Link, UpdateModeMarksSameNewAndObsoleteAndSetsFoldersAside) {
  const std::string inside = Project() + "Genome_22";
  const std::string outside = (testing_support::TestHome() / "elsewhere").string();
  fs::create_directories(inside);
  fs::create_directories(outside);
  // The rows cover a link without a folder, a folder inside the project, one outside it, a row
  // that had no link yet, and the folder value "N/A".
  Table({"Genome_ID;Assembly_ID;Local genome folder", "11;101;", "22;201;" + inside,
         "33;301;" + outside + "/", "44;;", "55;501;N/A"});
  Answer("11", LinkAnswer("genome_assembly", {"101", "104"}));
  Answer("22", LinkAnswer("genome_assembly", {"202"}));
  Answer("33", LinkAnswer("genome_assembly", {"302"}));
  Answer("44", LinkAnswer("genome_assembly", {"401"}));
  Answer("55", LinkAnswer("genome_assembly", {"501"}));
  link.UpdateMode = true;
  ASSERT_TRUE(link.Start());

  // The old rows keep their places and new links are appended in the order of their source rows.
  // Row 44 had no link to compare with, so 401 fills it without a status. For 33 only the cell
  // changes to "Obsolete".
  const std::vector<legacy::TStringRow> expected = {
      {"11", "101", "", "Same"},
      {"22", "201", inside + "-Obsolete/", "Obsolete"},
      {"33", "301", "Obsolete", "Obsolete"},
      {"44", "401", "", ""},
      {"55", "501", "N/A", "Same"},
      {"11", "104", "", "NEW"},
      {"22", "202", "", "NEW"},
      {"33", "302", "", "NEW"},
  };
  // The header, five old rows and three new ones.
  ASSERT_EQ(table.RowCount(), 9);
  for (int r = 1; r < 9; ++r)
    EXPECT_EQ(Row(r), expected[static_cast<size_t>(r - 1)]) << r;
  EXPECT_TRUE(fs::is_directory(inside + "-Obsolete"));
  EXPECT_FALSE(fs::exists(inside));
  // A folder outside the project is never moved.
  EXPECT_TRUE(fs::is_directory(outside));
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{
                "Not renamed, the folder is outside the project folder: " + outside + "/"});

  // Again: the links are known now, nothing is added.
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(table.RowCount(), 9);
}

TEST_F(Link, AnObsoleteFolderThatCannotBeRenamedCostsOnlyItsRow) {
  // A file already holds the name the first folder would get.
  const std::string blocked = Project() + "Genome_22";
  const std::string free = Project() + "Genome_33";
  fs::create_directories(blocked);
  fs::create_directories(free);
  // A folder can't be renamed to a name that a file already has, so this makes the first rename
  // fail and leaves the second one free to work.
  testing_support::WriteTestFile("project/Genome_22-Obsolete", "a file");
  Table({"Genome_ID;Assembly_ID;Local genome folder", "22;201;" + blocked, "33;301;" + free});
  Answer("22", LinkAnswer("genome_assembly", {"202"}));
  Answer("33", LinkAnswer("genome_assembly", {"302"}));
  link.UpdateMode = true;
  // A failed rename makes the run return false, but only after all the rows are done.
  EXPECT_FALSE(link.Start());
  // The link is marked obsolete all the same, while the folder cell keeps its old path because the
  // folder is still there.
  EXPECT_EQ(Row(1), (legacy::TStringRow{"22", "201", blocked, "Obsolete"}));
  EXPECT_EQ(Row(2), (legacy::TStringRow{"33", "301", free + "-Obsolete/", "Obsolete"}));
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_TRUE(fs::is_directory(free + "-Obsolete"));
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("The obsolete folder " + blocked + "/ could not be renamed: "))
      << errors[0];
  EXPECT_EQ(errors[1], "1 obsolete folder could not be renamed.");
  // The new links are still added.
  EXPECT_EQ(table.RowCount(), 5);
}

TEST_F(Link, UpdateModeWithoutTheFolderColumnGoesOn) {
  Table({"Genome_ID;Assembly_ID", "11;101"});
  Answer("11", LinkAnswer("genome_assembly", {"102"}));
  link.UpdateMode = true;
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(Infos()[1], "Running in UpdateMode: Local genome folder column not found!");
  // Without the folder column only the renaming is left out; links are still compared, so 101 is
  // marked and 102 gets its own row.
  EXPECT_EQ(Column("Link update sts"), (std::vector<std::string>{"Obsolete", "NEW"}));
}

TEST_F(Link, AbortFinishesTheRowAndLeavesListsJoined) {
  Table({"Genome_ID", "1", "2"});
  Answer("1", LinkAnswer("genome_assembly", {"10", "11"}));
  Answer("2", LinkAnswer("genome_assembly", {"20"}));
  // Progress is reported before the row is written, so the flag set here lets row 1 finish and
  // stops the run before row 2.
  link.SetOnProgress([&](TTask* task, int32_t, int32_t) { task->Aborted = true; });
  ASSERT_TRUE(link.Start());
  // Splitting lists into rows is a last step over the whole table that an aborted run leaves out,
  // so both IDs stay in one cell.
  EXPECT_EQ(Column("Assembly_ID"), (std::vector<std::string>{"10,11", ""}));
  EXPECT_EQ(Infos().back(), "ELink done.");

  // An abort during the last row leaves the lists joined as well.
  link.SetOnProgress([&](TTask* task, int32_t current, int32_t) {
    // Lines are counted with the header, so the second and last data row is reported as 3.
    if (current == 3) task->Aborted = true;
  });
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(Column("Assembly_ID"), (std::vector<std::string>{"10,11", "20"}));
}

TEST_F(Link, MalformedAnswerCostsOnlyItsRow) {
  // Three ways to be unreadable: XML with open elements, well-formed XML with another root
  // element, and plain text.
  const std::vector<std::string> malformed = {"<eLinkResult><LinkSet>", "<eSummaryResult/>",
                                              "busy, try later"};
  size_t requests = 0;
  for (const std::string& bad : malformed) {
    Table({"Genome_ID", "1", "2", "3"});
    fake.ClearAnswers();
    // The log is emptied for each case so that exactly two errors can be expected, while the
    // fake's request list keeps growing, which is why requests counts 3, 6 and 9.
    log.Clear();
    Answer("1", LinkAnswer("genome_assembly", {"5", "6"}));
    Answer("2", bad);
    Answer("3", LinkAnswer("genome_assembly", {"7"}));
    EXPECT_FALSE(link.Start()) << bad;
    requests += 3;
    EXPECT_EQ(fake.Requests().size(), requests) << bad;
    // The lists are still split after a failed row: ID 1 takes two rows, and ID 2 moves down but
    // stays in the table with an empty result.
    EXPECT_EQ(Column("Genome_ID"), (std::vector<std::string>{"1", "1", "2", "3"})) << bad;
    EXPECT_EQ(Column("Assembly_ID"), (std::vector<std::string>{"5", "6", "", "7"})) << bad;
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << bad;
    EXPECT_TRUE(errors[0].starts_with("Unreadable NCBI answer for ID 2 (line 2): ")) << errors[0];
    EXPECT_EQ(errors[1], "1 row was skipped: its answer could not be read.");
    EXPECT_EQ(Infos().back(), "ELink done.");
  }
}

TEST_F(Link, ValidationReportsTheLastEmptyField) {
  link.ColInput = "";
  // One message is returned at a time. Fields emptied earlier stay empty here, so each later check
  // shows which message wins: DBFrom over the input column, then DBTo over all the others, the
  // output column included.
  EXPECT_EQ(link.ValidateUserInput(), "\"Input column\" field is empty!");
  link.DBFrom = "";
  EXPECT_EQ(link.ValidateUserInput(), "\"DBFrom\" field is empty!");
  link.DBTo = "";
  link.ColOutput = "";
  EXPECT_EQ(link.ValidateUserInput(), "\"DBTo\" field is empty!");
}
