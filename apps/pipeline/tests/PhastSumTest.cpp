/*
 * Checks how region tables from summary files on disk become four counts in the results table. The
 * tests write such files below a genome folder or the project's jobs folder, name the genome in
 * the input column and run Start, or they call the parsing methods directly. The parsed lines stay
 * in the task's Data, split by TABs, where the tests read them.
 */
#include "PhastTestSupport.h"

#include "apps/pipeline/PhastSum.h"

using namespace pipeline;
using namespace pipeline_test;

namespace {

class PhastSummary : public PhastTest {
protected:
  // Writes a summary file below a genome folder (as the jobs leave it) and returns the folder.
  static std::string Genome(const std::string& name, const std::string& id,
                            const std::string& summary) {
    WriteProjectFile("genomes/" + name + "/Results/" + id + "/summary.txt", summary);
    return Project() + "genomes/" + name + "/";
  }
  std::vector<std::string> Counts(int row) const {
    return {CellOf(row, "intact"), CellOf(row, "incomplete"), CellOf(row, "questionable"),
            CellOf(row, "Total genomes")};
  }

  TPhastSum task{&table, &log};
};

} // namespace

TEST(PhastTabify, RunsOfBlanksBecomeOneSeparator) {
  EXPECT_EQ(TPhastSum::TabifyBlanks("a b", "\t"), "a b");
  for (size_t n = 2; n <= 166; ++n)
    ASSERT_EQ(TPhastSum::TabifyBlanks("a" + std::string(n, ' ') + "b", "\t"), "a\tb") << n;
  // Longer runs can leave more: 167 blanks leave a TAB and a blank, 335 two TABs.
  EXPECT_EQ(TPhastSum::TabifyBlanks("a" + std::string(167, ' ') + "b", "\t"), "a\t b");
  // Two TABs would mean an empty column between them, shifting the columns after it.
  EXPECT_EQ(TPhastSum::TabifyBlanks("a" + std::string(335, ' ') + "b", "\t"), "a\t\tb");
  // Blanks at the ends are not trimmed: the leading run becomes a separator before an empty first
  // column, and the single last blank stays.
  EXPECT_EQ(TPhastSum::TabifyBlanks("  x  y ", ";"), ";x;y ");
}

TEST_F(PhastSummary, CountsTheRegionsOfEachRowsOwnFolder) {
  const std::string one =
      Genome("one", "123abc", SummaryText({"intact(150)", "incomplete(30)", "questionable(80)"}));
  const std::string two = Genome("two", "456def", SummaryText({"questionable(70)", "intact(100)"}));
  const std::string none = Project() + "genomes/none/";
  std::filesystem::create_directories(none + "summary"); // its name does not make files count
  WriteProjectFile("genomes/none/summary/detail.txt", "not a summary\n");
  const std::string empty = Genome("empty", "789ghi", SummaryText({}));
  // Rows may name a file or a folder; what follows the last slash is cut off, so x_genomic.fna
  // need not exist and "N/A" is looked up as the folder "N/".
  OneColumn("Local genome folder", {one + "x_genomic.fna", two, none, empty + "y.fna", "", "N/A"});
  ASSERT_TRUE(task.Start());

  EXPECT_EQ(Counts(1), (std::vector<std::string>{"1", "1", "1", "3"}));
  EXPECT_EQ(Counts(2), (std::vector<std::string>{"1", "0", "1", "2"}));
  // No summary file: the cells stay empty; a table without regions counts none.
  EXPECT_EQ(Counts(3), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Counts(4), (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Folder not found: N/"});
  // The row lines follow one opening line: index 1 is row 1, and index 3 is row 3, the folder
  // without a summary file.
  EXPECT_EQ(Infos().at(1), "1 summary files found.");
  EXPECT_EQ(Infos().at(3), "0 summary files found.");
  EXPECT_TRUE(Errors().empty());
  // The last row's lines: the header whole, the columns split by single TABs.
  EXPECT_EQ(task.Data, std::vector<std::string>{
                           "REGION\tREGION_LENGTH\tCOMPLETENESS(score)\tSPECIFIC_KEYWORD\t"
                           "REGION_POSITION\tTRNA_NUM\tTOTAL_PROTEIN_NUM"});
}

TEST_F(PhastSummary, ResultsInTheProjectsJobsFolderCountForTheirGenome) {
  // Lets the task look in Jobs/Results below the project, where the subfolder is the genome file's
  // name without its extension: a_genomic.fna gives a_genomic.
  task.ProjectPath = Project();
  const std::string genome = WriteProjectFile("Genome_A/a_genomic.fna", ">a\nACGT\n");
  WriteProjectFile("Jobs/Results/a_genomic/job1/summary.txt", SummaryText({"intact(150)"}));
  WriteProjectFile("Genome_A/Results/old/summary.txt", SummaryText({"incomplete(20)"}));
  // A genome file that is gone still has its results counted.
  WriteProjectFile("Jobs/Results/b_genomic/job2/summary.txt", SummaryText({"questionable(70)"}));
  OneColumn("Local genome folder", {genome, Project() + "Genome_B/b_genomic.fna"});
  ASSERT_TRUE(task.Start());
  // Both places are added up: one intact region from the jobs folder and one incomplete from the
  // genome's own Results make 2.
  EXPECT_EQ(Counts(1), (std::vector<std::string>{"1", "1", "0", "2"}));
  EXPECT_EQ(Counts(2), (std::vector<std::string>{"0", "0", "1", "1"}));
}

TEST_F(PhastSummary, FilesOfOneFolderShareOneHeader) {
  const std::string folder = Genome("g", "a1", SummaryText({"intact(150)"}));
  WriteProjectFile("genomes/g/Results/b2/summary.txt", SummaryText({"incomplete(10)"}));
  ASSERT_TRUE(task.ParseSummaryFolder(folder));
  // One header and two regions: the header of the second file is left out, otherwise there would
  // be 4 lines.
  ASSERT_EQ(task.Data.size(), 3u);
  EXPECT_EQ(task.Data[0].rfind("REGION\t", 0), 0u);
  // The region of b2 stands before that of a1, so the lines do not follow the order of the folder
  // names.
  EXPECT_EQ(task.Data[1], "1\t13.9Kb\tincomplete(10)\tintegrase,tail\t1001-14900\t0\t14");
  EXPECT_EQ(task.Data[2], "1\t13.9Kb\tintact(150)\tintegrase,tail\t1001-14900\t0\t14");
  EXPECT_EQ(Infos().back(), "2 summary files found.");
}

TEST_F(PhastSummary, FilesThatCannotBeParsed) {
  // The header on the very first line, or none at all.
  const std::string first = WriteProjectFile("genomes/bad/Results/1/summary.txt",
                                             "REGION  REGION_LENGTH  COMPLETENESS(score)\n");
  EXPECT_FALSE(task.ParseSummaryFile(first, true));
  EXPECT_FALSE(task.ParseSummaryFile(WriteProjectFile("s/summary.txt", "nothing\nhere\n"), true));
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Cannot parse file " + first,
                                      "Cannot parse file " + Project() + "s/summary.txt"}));
  OneColumn("Local genome folder", {Project() + "genomes/bad/"});
  // A file without a usable header does not fail the run; the count columns are just not made.
  ASSERT_TRUE(task.Start());
  EXPECT_EQ(table.FindColumn("intact"), -1);

  // No completeness column, or a header line 16,000 columns wide over 16,000 region lines (the
  // padded table would take 8 GB): that row is not counted, the rows after it are.
  WriteProjectFile("genomes/nocol/Results/1/summary.txt",
                   "notes\nREGION  REGION_LENGTH\n" + std::string(40, '-') + "\n1  2Kb\n");
  // Over 16,000 columns times 16,000 rows is 256 million cells. The header has no completeness
  // column either, but the width is what gets reported, so it is refused first.
  std::string wide = "notes\nREGION_LENGTH";
  for (int c = 0; c < 16000; ++c)
    wide += "  C";
  wide += "\n";
  for (int r = 0; r < 16000; ++r)
    wide += "1\n";
  WriteProjectFile("genomes/wide/Results/1/summary.txt", wide);
  const std::string good = Genome("good", "1", SummaryText({"intact(150)"}));
  OneColumn("Local genome folder",
            {Project() + "genomes/nocol/", Project() + "genomes/wide/", good});
  log.Clear();
  // False because two rows failed, yet the third was counted: a failed row does not end the run.
  EXPECT_FALSE(task.Start());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0],
            "TPhastSum COMPLETENESS column not found (row 1: " + Project() + "genomes/nocol/)");
  EXPECT_TRUE(errors[1].find("its rows differ too much in width") != std::string::npos)
      << errors[1];
  EXPECT_EQ(errors[2], "2 rows were not counted: their summaries could not be read.");
  EXPECT_EQ(Counts(3), (std::vector<std::string>{"1", "0", "0", "1"}));
  EXPECT_EQ(CellOf(1, "intact"), "");

  OneColumn("Genomes", {"x"});
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(Errors().back(), "Input column Local genome folder not found!");
  // Only the setting is checked here, not the table: the column name is filled in, so there is no
  // complaint, though Start has just failed to find that column.
  EXPECT_EQ(task.ValidateUserInput(), "");
  task.ColInput = "";
  EXPECT_EQ(task.ValidateUserInput(), "\"Input column\" field is empty!");
}
