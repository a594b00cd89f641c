// The taxonomy fetch task against the fake E-utilities and the lineage comparer: the request, the
// field columns, the rows it refuses, the lined-up lineages and the real answer read as Biopython
// reads it.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/LineageComparer.h"
#include "apps/pipeline/eFetchTax.h"

#include <pugixml.hpp>

#include <sstream>

using namespace pipeline;
using namespace pipeline_test;
namespace fs = std::filesystem;

namespace {

// One Taxon with the given inner elements and a lineage of (name, rank) pairs, root first.
std::string TaxonAnswer(const std::string& taxId, const std::string& inner,
                        const std::vector<std::pair<std::string, std::string>>& lineage) {
  std::string ancestors;
  // Ancestors get the IDs 1, 2, 3 and so on, whatever taxId is. They are Taxon elements too,
  // nested in LineageEx, so a reader must tell them from the record's own Taxon by their depth.
  int id = 1;
  for (const auto& [name, rank] : lineage)
    ancestors += "<Taxon><TaxId>" + std::to_string(id++) + "</TaxId><ScientificName>" + name +
                 "</ScientificName><Rank>" + rank + "</Rank></Taxon>";
  return "<?xml version=\"1.0\" ?>\n<TaxaSet><Taxon><TaxId>" + taxId + "</TaxId>" + inner +
         "<LineageEx>" + ancestors + "</LineageEx></Taxon></TaxaSet>";
}

// One entry without a rank and one with a real rank: the first gets a numbered column, "no rank1",
// and the second a column named by the rank itself.
const std::vector<std::pair<std::string, std::string>> kWorkedLineage = {
    {"cellular organisms", "no rank"}, {"Eukaryota", "superkingdom"}};

// Each test gets a fresh task, wired to the fake service before its body runs. The task fills
// table and later adds the lineage columns to it from the record files it saved.
class FetchTax : public EUtilsTest {
protected:
  FetchTax() { Wire(tax); }

  // Takes the column's name, which can differ from its caption: "ScientificName" is switched on
  // here but read back from the table as "Scientific Name".
  void Show(const std::string& name) { tax.ColumnByName(name)->Show = true; }
  // The marker for a missing column keeps a check for "" from passing when the column doesn't
  // exist.
  std::string Cell(int row, const std::string& column) const {
    const int c = table.FindColumn(column);
    return c < 0 ? "<no column>" : table.getCell(row, c);
  }
  // The table's lineage columns, in table order.
  std::vector<std::string> LineageColumns() const {
    // Reads the captions from row 0 and keeps those with the lineage prefix, so a test can check
    // both which columns exist and their order, root first.
    std::vector<std::string> out;
    for (int c = 0; c < table.ColCount(); ++c)
      if (table.getCell(0, c).starts_with("Lineage + ")) out.push_back(table.getCell(0, c));
    return out;
  }

  TEFetchTax tax{&table, &log};
};

} // namespace

TEST_F(FetchTax, WorkedExampleGivesExactlyItsTwoLineageLines) {
  EXPECT_EQ(tax.ValidateUserInput(), "");
  ASSERT_EQ(tax.Columns().size(), 32u);
  // The empty cell in row 2 lies between two real IDs on purpose: the lineage of the second record
  // has to land in row 3, not in the next free row.
  Table({"taxonomy_ID", "10", "", "20"});
  fake.Serve("efetch.fcgi", TaxonAnswer("10", "", kWorkedLineage), {{"id", "10"}});
  fake.Serve("efetch.fcgi", TaxonAnswer("20", "", kWorkedLineage), {{"id", "20"}});
  ASSERT_TRUE(tax.Start());
  EXPECT_EQ(fake.Requests().front(), "/entrez/eutils/efetch.fcgi?db=taxonomy&id=10&complexity=0"
                                     "&retmode=xml&email=E&toolname=T");
  // Both records have the same two ancestors, so they share two columns instead of making four.
  // Entries without a rank are numbered from 1, which keeps their captions apart when a lineage
  // has several.
  EXPECT_EQ(LineageColumns(),
            (std::vector<std::string>{"Lineage + no rank1", "Lineage + superkingdom"}));
  for (const int row : {1, 3}) {
    EXPECT_EQ(Cell(row, "Lineage + no rank1"), "cellular organisms");
    EXPECT_EQ(Cell(row, "Lineage + superkingdom"), "Eukaryota");
  }
  EXPECT_EQ(Cell(2, "Lineage + superkingdom"), "");
  // The record file has to outlast the fetch, because the lineage is read from the saved files
  // after the requests are done.
  EXPECT_TRUE(fs::exists(Project() + "EFetch_taxonomy/10.xml"));
  EXPECT_EQ(Infos().back(), "EFetch done.");
}

TEST_F(FetchTax, SynonymsMismatchesAndSkippedRecords) {
  Table({"taxonomy_ID", "1", "2", "3", "4"});
  fake.Serve("efetch.fcgi",
             TaxonAnswer("1",
                         "<ScientificName>S</ScientificName><OtherNames><Synonym>a</Synonym>"
                         "<Synonym>b</Synonym><Synonym>c</Synonym></OtherNames>",
                         kWorkedLineage),
             {{"id", "1"}});
  // The record says 99 although 2 was asked for. Its fields are refused, so "T" never reaches the
  // table.
  fake.Serve("efetch.fcgi", TaxonAnswer("99", "<ScientificName>T</ScientificName>", kWorkedLineage),
             {{"id", "2"}});
  fake.Serve("efetch.fcgi", "", {{"id", "3"}}); // an empty record file: no lineage for row 3
  fake.Serve("efetch.fcgi", TaxonAnswer("4", "<ScientificName>U</ScientificName>", kWorkedLineage),
             {{"id", "4"}});
  Show("Synonym");
  Show("ScientificName");
  // The run still succeeds: a record with the wrong ID or an empty answer is only logged, unlike
  // an answer that can't be parsed, which makes Start return false.
  ASSERT_TRUE(tax.Start());
  // The first of several values goes into the column itself and the others into extra columns
  // numbered from 1, so three synonyms fill "Synonym", "Synonym: 1" and "Synonym: 2".
  EXPECT_EQ(Cell(1, "Synonym"), "a");
  EXPECT_EQ(Cell(1, "Synonym: 1"), "b");
  EXPECT_EQ(Cell(1, "Synonym: 2"), "c");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"TaxID doesn't match! 99 / 2. (line 2)"}));
  EXPECT_EQ(Cell(2, "Scientific Name"), "");
  EXPECT_EQ(Cell(4, "Scientific Name"), "U");
  // The refused record still gets its lineage; the empty one is skipped and row 4 keeps its own.
  EXPECT_EQ(Cell(2, "Lineage + superkingdom"), "Eukaryota");
  EXPECT_EQ(Cell(3, "Lineage + superkingdom"), "");
  EXPECT_EQ(Cell(4, "Lineage + superkingdom"), "Eukaryota");
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  // The empty answer is reported twice, by two steps: first when it is fetched, then when its
  // saved file is read for the lineage and holds no taxon.
  EXPECT_EQ(warnings[0], "Empty NCBI answer for ID 3 (line 3)");
  EXPECT_EQ(warnings[1], "No taxon in the record file, its lineage is left out: " + Project() +
                             "EFetch_taxonomy/3.xml");
}

TEST_F(FetchTax, HeaderOnlyAndAbortedRunsWriteNoLineage) {
  Table({"taxonomy_ID", "10"});
  // Cuts the table down to its header, so there is an input column but no ID to ask for.
  table.SetRowCount(1);
  ASSERT_TRUE(tax.Start());
  EXPECT_EQ(Infos().back(), "EFetch done.");
  EXPECT_TRUE(fake.Requests().empty());
  // With no record, not even an empty lineage column may be added.
  EXPECT_EQ(table.ColCount(), 1);

  Table({"taxonomy_ID", "10", "20"});
  fake.Serve("efetch.fcgi", TaxonAnswer("10", "", kWorkedLineage));
  // The callback sets the flag while the first row is being worked on, so that row's request still
  // goes out and the one for 20 doesn't.
  tax.SetOnProgress([](TTask* task, int32_t, int32_t) { task->Aborted = true; });
  ASSERT_TRUE(tax.Start());
  EXPECT_EQ(fake.Requests().size(), 1u);
  EXPECT_EQ(Infos().back(), "EFetch done.");
  // Record 10 was fetched, but an aborted run leaves out the lineage step altogether. Start still
  // returns true, so its result alone doesn't show that the table is incomplete.
  EXPECT_TRUE(LineageColumns().empty());
}

TEST_F(FetchTax, SaveTempDataOffStopsTheRun) {
  Table({"taxonomy_ID", "1"});
  // The lineage step reads the saved record files, so without them the task can't do its work.
  tax.SaveTempData = false;
  try {
    tax.Start();
    // Reached only if Start returns normally. An exception of another type isn't caught below and
    // fails the test as well.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "\"Save temporary data\" must be active for eFetch Taxonomy!");
  }
  // The refusal has to come before the first request, not after records were fetched in vain.
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(FetchTax, RealAnswersReadAsBiopythonReadsThem) {
  // The real answer holds two taxa (dog and cat): each one is served as the answer of its ID.
  const std::string file = EntrezFile("taxonomy.xml");
  const nlohmann::json ref = EntrezReference("taxon", file);
  // Exactly two taxa are needed, since the rows 1 and 2 below are compared with the reference
  // entries 0 and 1.
  ASSERT_EQ(ref.size(), 2u);
  pugi::xml_document whole;
  ASSERT_TRUE(whole.load_file(file.c_str()));
  std::vector<std::string> rows = {"taxonomy_ID"};
  for (pugi::xml_node taxon : whole.child("TaxaSet").children("Taxon")) {
    pugi::xml_document single;
    // Copies the taxon with its whole subtree under a new root, so each answer looks like a reply
    // to a single ID.
    single.append_child("TaxaSet").append_copy(taxon);
    std::ostringstream text;
    single.save(text);
    // The record's own ID is both the table cell and the filter of the served answer, so the
    // task's check for matching IDs passes.
    const std::string id = taxon.child_value("TaxId");
    fake.Serve("efetch.fcgi", text.str(), {{"id", id}});
    rows.push_back(id);
  }
  Table(rows);
  for (RColumn& column : tax.Columns())
    column.Show = true;
  ASSERT_TRUE(tax.Start());
  for (int row = 1; row <= 2; ++row) {
    // Table rows start after the header, so row 1 belongs to reference entry 0. The next check on
    // the ID proves that both are in the same order before any other value is compared.
    const nlohmann::json& taxon = ref.at(static_cast<size_t>(row - 1));
    EXPECT_EQ(table.getCell(row, 0), taxon.at("TaxId").get<std::string>());
    const std::vector<std::pair<std::string, std::string>> singles = {
        {"Scientific Name", "ScientificName"}, {"Scientific Name Rank", "Rank"},
        {"GeneticCode Name", "GCName"},        {"MitoGeneticCode ID", "MGCId"},
        {"Update Date", "UpdateDate"},         {"Genbank Common Name", "GenbankCommonName"}};
    for (const auto& [column, key] : singles)
      EXPECT_EQ(Cell(row, column), taxon.at(key).get<std::string>()) << column;
    // Fields that can occur several times: item 0 is under the plain caption, item 1 under the
    // caption with ": 1".
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"Synonym", "Synonym"}, {"Includes", "Includes"}, {"ClassCDE / Display name", "DispName"}};
    for (const auto& [caption, key] : lists) {
      const auto& items = taxon.at(key);
      for (size_t k = 0; k < items.size(); ++k)
        EXPECT_EQ(Cell(row, k == 0 ? caption : caption + ": " + std::to_string(k)),
                  items[k].get<std::string>());
    }
    // Every lineage cell is an ancestor of the record with the rank its column names.
    const nlohmann::json& lineage = taxon.at("Lineage");
    // Counts the cells that were really compared. Without it, a run that left all lineage cells
    // empty would pass the loop below.
    int filled = 0;
    for (const std::string& column : LineageColumns()) {
      const std::string name = Cell(row, column);
      // A column can come from the other record alone, and then this row has nothing in it.
      if (name.empty()) continue;
      ++filled;
      // Builds a two-element array of name and rank in the form of the reference entries:
      // "Metazoa" under "Lineage + kingdom" becomes Metazoa, kingdom.
      const nlohmann::json entry = {name, column.substr(std::string("Lineage + ").size())};
      EXPECT_NE(std::find(lineage.begin(), lineage.end(), entry), lineage.end())
          << column << " = " << name;
    }
    EXPECT_GE(filled, 5);
  }
  // Ranks off the ladder (clade) stay where the records have them; the ladder lines up.
  for (const auto& [column, name] :
       std::vector<std::pair<std::string, std::string>>{{"Lineage + kingdom", "Metazoa"},
                                                        {"Lineage + phylum", "Chordata"},
                                                        {"Lineage + class", "Mammalia"}}) {
    // Dog and cat must meet in the same column at each of these ranks, although their lineages
    // part further down.
    EXPECT_EQ(Cell(1, column), name);
    EXPECT_EQ(Cell(2, column), name);
  }
}

TEST(LineageComparer, MissingFilesAreSkippedAndColumnsKeepTheirEntries) {
  const fs::path folder = testing_support::TestHome() / "records";
  fs::create_directories(folder);
  const auto write = [&](const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the comparer opens it.
    std::ofstream(path) << text;
    return path.string();
  };
  const std::string a = write("a.xml", TaxonAnswer("1", "", kWorkedLineage));
  const std::string c = write("c.xml", TaxonAnswer("3", "", {{"Bacteria", "superkingdom"}}));
  legacy::TRamLog log;
  TLineageComparer comparer(&log);
  // The number of inputs sets the line count before anything is loaded: 3 inputs give 109 lines
  // and 2 give 106, three more for each input.
  comparer.SetInputItems(3);
  EXPECT_EQ(comparer.RowCount(), 109);
  comparer.LoadXMLs({a, (folder / "missing.xml").string(), c});
  // Column 0 is the master column; the two readable files follow. The missing one gets no column.
  ASSERT_EQ(comparer.ColCount(), 3);
  // Source is the position in the list given to LoadXMLs, not the column number. Column 2
  // therefore points to input 2, past the missing input 1, and its lineage can still find the
  // right row.
  EXPECT_EQ(comparer.Header[1].Source, 0);
  EXPECT_EQ(comparer.Header[2].Source, 2);
  // The three passes run in the order of their numbers, and the empty lines are trimmed and the
  // unranked ones numbered only after that.
  comparer.Master2Child_1();
  comparer.Child2Master_2();
  comparer.Master2Child_3();
  comparer.TrimEmptyLines();
  comparer.AddNoRankIndex();
  // Of the 109 lines only the two in use are left.
  ASSERT_EQ(comparer.RowCount(), 2);
  EXPECT_EQ(comparer.Rank(0, 1), "no rank1");
  EXPECT_EQ(comparer.SciName(0, 1), "cellular organisms");
  // The second file has no such ancestor, so its column carries the line's rank with an empty
  // name. This keeps all columns on the same rank in each line.
  EXPECT_EQ(comparer.Rank(0, 2), "no rank1");
  EXPECT_EQ(comparer.SciName(0, 2), "");
  EXPECT_EQ(comparer.SciName(1, 2), "Bacteria");
  EXPECT_TRUE(comparer.Test());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("File not found. Please make sure that \"Save temporary data\" "
                                "was checked in previous Task."),
            std::string::npos);
}

TEST(LineageComparer, InsertsShiftWithinTheColumnAndDropItsLastCell) {
  TLineageComparer comparer;
  comparer.SetInputItems(0);
  comparer.AddColumn("MASTER");
  // This is a copy of the column, but its Cells point to the comparer's own cells, so what is
  // written through it shows up in SciName below.
  TColumn column = comparer.GetColumn(0);
  const int last = comparer.RowCount() - 1;
  *column.Cells[static_cast<size_t>(last)] = comparer.MakeCell("9", "last", "species");
  *column.Cells[0] = comparer.MakeCell("1", "top", "Genus");
  // Inserting moves the entries below down by one and keeps the column's length, so an entry in
  // the last line is lost.
  column.Insert(comparer.MakeCell("2", "new", "no rank"), 0);
  EXPECT_EQ(comparer.SciName(0, 0), "new");
  EXPECT_EQ(comparer.SciName(1, 0), "top");
  EXPECT_EQ(comparer.SciName(last, 0), "");                           // the last cell fell off
  EXPECT_EQ(column.FindRank("genus"), 1);                             // ignoring case
  column.Insert(comparer.MakeCell("3", "after", "no rank"), "genus"); // exact: not found
  EXPECT_EQ(comparer.SciName(2, 0), "");
  column.Insert(comparer.MakeCell("3", "after", "no rank"), "Genus");
  EXPECT_EQ(comparer.SciName(2, 0), "after");
  // The last valid line is last; one past it is refused with an exception instead of making the
  // column longer.
  EXPECT_THROW(column.Insert(RCell{}, last + 1), platform::EAssertionFailed);
}

TEST(LineageComparer, ManyNoRankEntriesNeverPushTheLadderOut) {
  const fs::path folder = testing_support::TestHome() / "records";
  fs::create_directories(folder);
  std::vector<std::pair<std::string, std::string>> lineage;
  // Sixty unranked entries come before the single ranked one, so genus is the first to be lost if
  // lines run out.
  for (int k = 0; k < 60; ++k)
    lineage.emplace_back("group " + std::to_string(k), "no rank");
  lineage.emplace_back("Canis", "genus");
  std::vector<std::string> files;
  for (const std::string name : {"a.xml", "b.xml"}) {
    files.push_back((folder / name).string());
    std::ofstream(files.back()) << TaxonAnswer("1", "", lineage);
  }
  TLineageComparer comparer;
  comparer.SetInputItems(2); // 106 lines, while MASTER collects 120 copies and the ladder
  comparer.LoadXMLs(files);
  comparer.Master2Child_1();
  comparer.Child2Master_2();
  comparer.Master2Child_3();
  comparer.TrimEmptyLines();
  comparer.AddNoRankIndex();
  // Both files hold the same lineage, so its 61 entries must take 61 lines, not 121.
  ASSERT_EQ(comparer.RowCount(), 61);
  EXPECT_EQ(comparer.Rank(59, 1), "no rank60");
  EXPECT_EQ(comparer.SciName(59, 2), "group 59");
  EXPECT_EQ(comparer.Rank(60, 0), "genus");
  EXPECT_EQ(comparer.SciName(60, 1), "Canis");
  EXPECT_TRUE(comparer.Test());
}

TEST_F(FetchTax, IdsThatCleanAlikeKeepTheirOwnRecordsAndAMalformedOneCostsOnlyItsRow) {
  // "A/1" and "A:1" make the same safe name: each keeps its own record file and lineage.
  Table({"taxonomy_ID", "A/1", "bad", "A:1"});
  fake.Serve(
      "efetch.fcgi",
      TaxonAnswer("A/1", "", {{"cellular organisms", "no rank"}, {"Eukaryota", "superkingdom"}}),
      {{"id", "A/1"}});
  // Placed between the two similar IDs, so the failed row also tests that the lineages on either
  // side keep their rows.
  fake.Serve("efetch.fcgi", "<TaxaSet><Taxon>", {{"id", "bad"}});
  fake.Serve(
      "efetch.fcgi",
      TaxonAnswer("A:1", "", {{"cellular organisms", "no rank"}, {"Bacteria", "superkingdom"}}),
      {{"id", "A:1"}});
  EXPECT_FALSE(tax.Start());
  EXPECT_EQ(fake.Requests().size(), 3u);
  // Different superkingdoms show which file was read: if both IDs shared one file, rows 1 and 3
  // would show the same name.
  EXPECT_EQ(Cell(1, "Lineage + superkingdom"), "Eukaryota");
  EXPECT_EQ(Cell(2, "Lineage + superkingdom"), "");
  EXPECT_EQ(Cell(3, "Lineage + superkingdom"), "Bacteria");
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("Unreadable NCBI answer for ID bad (line 2): ")) << errors[0];
  EXPECT_EQ(errors[1], "1 row was skipped: its answer could not be read.");
  // The stem has to differ wherever the IDs differ, even if replacing the forbidden characters
  // would give equal names.
  EXPECT_NE(AnswerFileStem("A/1"), AnswerFileStem("A:1"));
  EXPECT_TRUE(fs::exists(Project() + "EFetch_taxonomy/" + AnswerFileStem("A/1") + ".xml"));
  EXPECT_TRUE(fs::exists(Project() + "EFetch_taxonomy/" + AnswerFileStem("A:1") + ".xml"));
}
