/*
 * Checks a filter task that deletes the table rows whose input column holds N/A, and the table's
 * access to its named columns. Each filter test gets a fresh semicolon-separated table and a
 * filter bound to it and to the shared log. Start works on the table in place, so the tests read
 * its ID column afterwards to see which rows survived.
 */
#include "PipelineTestSupport.h"

#include "apps/pipeline/TaskRemoveNA.h"
#include "apps/pipeline/TorvaneTable.h"

using namespace pipeline;
using namespace pipeline_test;

namespace {

class NAFilter : public PipelineTest {
protected:
  NAFilter() {
    table.ImportCSV(
        std::vector<std::string>{"ID;Genome_ID", "1;N/A", "2;", "3;n/a", "4;GCF_1", "5;N/A"}, ";");
    filter.ColInput = "genome_id";
    // The log numbers tasks from one, so Order 2 appears there as "task 3".
    filter.Order = 2;
  }
  std::vector<std::string> Ids() const { return table.GetColumnData("ID"); }

  TTorvaneTable table;
  TTaskRemoveNA filter{&table, &log};
};

} // namespace

TEST_F(NAFilter, RemovesExactlyTheNARowsAndLogsItsStart) {
  ASSERT_TRUE(filter.Start());
  // Only rows 1 and 5 hold exactly "N/A"; the empty cell and the lower-case "n/a" stay. The column
  // name matches in spite of its different case.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "#7#", "#7#", "#3#Starting task 3 (Filter: Remove N/A rows)"}));
  // Again: nothing left to remove, still a success.
  ASSERT_TRUE(filter.Start());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"2", "3", "4"}));
}

TEST_F(NAFilter, MissingColumnStopsTheRunWithAReason) {
  filter.ColInput = "Taxonomy_ID";
  EXPECT_FALSE(filter.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Column not found: Taxonomy_ID"});
  // RowCount includes the header: 1 + 5 data rows = 6, so nothing was removed.
  EXPECT_EQ(table.RowCount(), 6);

  // A table without data rows has nothing to filter.
  TTorvaneTable empty;
  TTaskRemoveNA onEmpty(&empty, &log);
  onEmpty.ColInput = "Taxonomy_ID";
  EXPECT_TRUE(onEmpty.Start());
}

TEST_F(NAFilter, StartNeedsALog) {
  TTaskRemoveNA noLog(&table, nullptr);
  EXPECT_THROW(noLog.Start(), platform::EAssertionFailed);
}

TEST(TorvaneTable, NamedColumns) {
  TTorvaneTable table;
  EXPECT_FALSE(table.AsmIdExists());
  table.FindColumnCreate("assembly_id");
  table.AddRow();
  EXPECT_TRUE(table.AsmIdExists());
  EXPECT_FALSE(table.TaxIdExists());
  EXPECT_EQ(table.AddStrainCol(), 1);
  // Asking again returns the existing column 1 and adds no second one.
  EXPECT_EQ(table.AddStrainCol(), 1);
  EXPECT_EQ(table.AddExistsImgCol(), 2);
  table.SetAsmID(1, "GCF_1");
  table.SetStrain(1, "K-12");
  table.SetInIMG(1, "Yes");
  EXPECT_EQ(table.AsmID(1), "GCF_1");
  EXPECT_EQ(table.Strain(1), "K-12");
  EXPECT_EQ(table.InIMG(1), "Yes");
  // The setter does not create a missing column, it throws.
  EXPECT_THROW(table.SetTaxID(1, "562"), legacy::EStringTableError);
  EXPECT_THROW(table.SetBlastHeader(), legacy::EStringTableError);
}
