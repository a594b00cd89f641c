// The E-utilities task base: identification, NCBI's error answers, the output columns and their
// block level.
#include "EUtilsTestSupport.h"

#include "foundation-legacy/CachedFileStream.h"
#include "platform/Assert.h"

using namespace pipeline;
using namespace pipeline_test;

namespace {

// A task with two declared columns, one of them "Lineage".
class TColumnsTask : public TeUtilsTask {
public:
  TColumnsTask(TTorvaneTable* Table, TTaskLog* aLog) : TeUtilsTask(Table, aLog) {
    DefineColumns();
    SetMagicNumber("TColumns1");
  }
  static const TTaskClass& StaticClass() {
    static const TTaskClass c = MakeTaskClass<TColumnsTask>("Columns", "Columns", "");
    return c;
  }
  const TTaskClass& Class() const override { return StaticClass(); }
  std::string ValidateUserInput() override { return ""; }

protected:
  void DefineColumns() override {
    AddColumn("Lineage", "Lineage");
    AddColumn("Name", "Caption");
  }
};

class EUtilsBase : public PipelineTest {
protected:
  EUtilsBase() { table.ImportCSV(std::vector<std::string>{"ID", "1", "2"}, ";"); }

  std::string Saved(TTask& task) {
    const auto file = testing_support::TestHome() / "task.bin";
    {
      legacy::TWriteCachedStream out(file);
      task.WriteTo(out);
    }
    return testing_support::ReadFileBytes(file);
  }
  bool Load(TTask& task, const std::string& bytes) {
    const auto file = testing_support::WriteTestFile("load.bin", bytes);
    legacy::TReadCachedStream in(file);
    return task.ReadFrom(in);
  }

  TTorvaneTable table;
  TColumnsTask task{&table, &log};
};

} // namespace

TEST_F(EUtilsBase, DefaultsAndIdentification) {
  EXPECT_TRUE(task.SaveTempData);
  EXPECT_EQ(task.DelayInterval, 300);
  EXPECT_EQ(task.EUtilitiesUrl, "https://eutils.ncbi.nlm.nih.gov");
  task.ReportEmail = "me@example.org";
  EXPECT_EQ(task.NcbiLogin(), "&email=me%40example.org&toolname=");
  // The settings are user text: they cannot add parameters to a request.
  task.ReportName = "Quenby&db=x";
  EXPECT_EQ(task.NcbiLogin(), "&email=me%40example.org&toolname=Quenby%26db=x");
}

TEST_F(EUtilsBase, RecognisesNcbiErrorAnswers) {
  struct Case {
    std::string answer;
    bool error;
    std::vector<std::string> lines; // raw log lines
  };
  const std::string down = "NCBI server is down! Please try again a bit later  or contact NCBI "
                           "at: info@ncbi.nlm.nih.gov";
  const std::string failing = "NCBI server error! Please try again a bit later  or contact NCBI "
                              "at: info@ncbi.nlm.nih.gov";
  const std::string hundred = "Error occurred: " + std::string(84, 'x');
  const std::vector<Case> cases = {
      // The server-down page wins over an ERROR element; the first 560 characters are cut.
      {"SERVICE UNAVAILABLE! <ERROR>e</ERROR>" + std::string(560 - 37, '.') + "rest",
       true,
       {"#6#" + down, "#3#rest"}},
      {"<eSummaryResult><ERROR>Neither query_key nor id specified</ERROR></eSummaryResult>",
       true,
       {"#6#Neither query_key nor id specified"}},
      // The tag is found ignoring case, its text only in this exact case.
      {"<error>x</error>", true, {"#6#"}},
      {hundred, true, {"#6#" + failing, "#3#"}},
      {hundred + std::string(48, 'y') + "tail", true, {"#6#" + failing, "#3#tail"}},
      {"<eSearchResult><Count>3</Count></eSearchResult>", false, {}},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(task.CheckNcbiError(c.answer), c.error) << c.answer;
    EXPECT_EQ(log.Lines(), c.lines) << c.answer;
  }
}

TEST_F(EUtilsBase, ColumnsWriteShownValuesAndNumberedSubColumns) {
  EXPECT_EQ(task.ColumnByName("NAME"), &task.Columns()[1]);
  EXPECT_EQ(task.ColumnByName("Other"), nullptr);
  task.Columns()[0].Show = true;
  task.Columns()[1].Show = true;
  task.SetColumnValue("name", "v1");
  task.SetColumnValue("Unknown", "ignored");
  // Index 0 is the caption's own column; empty values are dropped except for Lineage.
  task.AddSubColumn("Lineage", 0, "Bacteria");
  task.AddSubColumn("Lineage", 1, "");
  task.AddSubColumn("Lineage", 2, "Escherichia");
  task.ColumnsToRow(1);
  EXPECT_EQ(table.GetHeaderRow(),
            (legacy::TStringRow{"ID", "Lineage", "Lineage: 1", "Lineage: 2", "Caption"}));
  EXPECT_EQ(table.CopyRow(1), (legacy::TStringRow{"1", "Bacteria", "", "Escherichia", "v1"}));

  // The next row keeps the sub-columns, with empty values.
  task.ClearColumnValues();
  ASSERT_EQ(task.Columns()[0].SubCols.size(), 3u);
  task.ColumnsToRow(2);
  EXPECT_EQ(table.CopyRow(2), (legacy::TStringRow{"2", "", "", "", ""}));

  task.AddSubColumn("Name", "0", ""); // dropped
  task.AddSubColumn("Name", "strain", "K-12");
  EXPECT_EQ(task.Columns()[1].SubCols.size(), 1u);
  EXPECT_EQ(testing_support::MessageOf([&] { task.AddSubColumn("Other", 0, "x"); }),
            "Column Other does not exist!");
  EXPECT_EQ(testing_support::MessageOf([&] { task.ColumnsToRow(0); }), "Not in header");

  task.Clear();
  EXPECT_TRUE(task.Columns()[0].SubCols.empty());
  EXPECT_EQ(task.Columns()[1].Value, "");
}

TEST_F(EUtilsBase, BlockLevelKeepsSettingsAndTickMarks) {
  task.DBFrom = "nuccore";
  task.DBTo = "protein \xC3\xA9"; // counted 8-bit: Windows-1252 in the block
  task.DelayInterval = 1000;
  task.SaveTempData = false;
  task.Columns()[1].Show = true;
  const std::string bytes = Saved(task);
  const std::string level = std::string(1, '\0') + LE32(1000) + Counted("nuccore") +
                            Counted("protein \xE9") + LE32(2) + Counted("Lineage") +
                            Counted("Lineage") + std::string(1, '\0') + Counted("Name") +
                            Counted("Caption") + std::string(1, '\xFF') + std::string(1024, '\0');
  ASSERT_GT(bytes.size(), level.size());
  EXPECT_EQ(bytes.substr(bytes.size() - level.size()), level);

  TColumnsTask loaded(&table, &log);
  ASSERT_TRUE(Load(loaded, bytes));
  EXPECT_EQ(loaded.DBTo, "protein \xC3\xA9");
  EXPECT_EQ(loaded.DelayInterval, 1000);
  EXPECT_FALSE(loaded.SaveTempData);
  EXPECT_FALSE(loaded.Columns()[0].Show);
  EXPECT_TRUE(loaded.Columns()[1].Show);
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(EUtilsBase, MoreStoredColumnsThanDeclaredWarnAndKeepTheFirst) {
  // A later version of the task that declares a third column.
  TColumnsTask wider(&table, &log);
  wider.AddColumn("Third", "Third caption");
  wider.Columns()[0].Show = true;
  wider.Columns()[2].Show = true;
  ASSERT_TRUE(Load(task, Saved(wider)));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "You are trying to open a project that is not supported (too "
                                "old?). Some data may be lost/improperly initialized");
  ASSERT_EQ(task.Columns().size(), 2u);
  EXPECT_TRUE(task.Columns()[0].Show);
  EXPECT_FALSE(task.Columns()[1].Show);
}

TEST(EUtilsText, FileStems) {
  EXPECT_EQ(SafeFileStem("../x"), ".. x");
  EXPECT_EQ(SafeFileStem(".."), "_..");
  EXPECT_EQ(SafeFileStem(""), "_");
  EXPECT_EQ(SafeFileStem("a/b:c"), "a b c");
  EXPECT_EQ(SafeFileStem(std::string(300, 'z')).size(), 200u);

  // Answer files: an ID that is already a safe name stays as it is; one that cleaning changed
  // gets a hash of the ID, so IDs that clean alike keep their own files.
  EXPECT_EQ(AnswerFileStem("NC_000913.3"), "NC_000913.3");
  EXPECT_EQ(AnswerFileStem("A 1"), "A 1");
  const std::string slash = AnswerFileStem("A/1");
  const std::string colon = AnswerFileStem("A:1");
  EXPECT_TRUE(slash.starts_with("A 1~")) << slash;
  EXPECT_EQ(slash.size(), 12u);
  EXPECT_NE(slash, colon);
  EXPECT_EQ(AnswerFileStem("A/1"), slash); // the same every time
  EXPECT_NE(AnswerFileStem(std::string(300, 'z')), AnswerFileStem(std::string(301, 'z')));
}
