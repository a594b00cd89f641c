#include "PipelineTestSupport.h"

#include "apps/pipeline/SplitScaffold.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/RamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

constexpr const char* kGenomeHeader =
    "NCBI Taxon ID,Genome Name / Sample Name,Genome Size ,Scaffold Count ,Strain";

class ImgImporter : public PipelineTest {
protected:
  ImgImporter() {
    task.ProjectPath = (TestHome() / "project").string() + "/";
    task.HugeFastaFile = "all.fna"; // relative: found in the project folder
    WriteTestFile("project/all.fna", ">sc1 first scaffold\nAAAA\n>sc2 second\nCCCC\n"
                                     ">o1 other\nGGGG\n");
    WriteGenomes({"100,NcbiTwin,5000,4,s1", "200,N,3000,3,s2", "300,First only,10,1,s3",
                  "400,Second only,20,2,s4"});
    WriteTestFile("project/Scaffold.csv", "Genome,Scaffold ID\nN,sc1\nn,sc2\nN,sc3\n"
                                          "First only,o1\nNcbiTwin,none\n");
    table.ImportCSV(std::vector<std::string>{"Assembly_ID;Taxonomy_ID;Local genome folder",
                                             "GCF_1;100;", "N/A;200;"},
                    ";");
  }
  void WriteGenomes(const std::vector<std::string>& rows, const char* header = kGenomeHeader) {
    std::string text = std::string(header) + "\n";
    for (const std::string& row : rows)
      text += row + "\n";
    WriteTestFile("project/Taxontable.csv", text);
  }
  std::string Cell(int row, const std::string& column) const {
    return table.getCellByCol(row, column);
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TTorvaneTable table;
  TTaskIMG task{&table, &log};
};

TEST_F(ImgImporter, MergesTheFoundScaffoldsAndAppendsUnmatchedGenomesInReverseOrder) {
  ASSERT_TRUE(task.Start());
  ASSERT_EQ(table.RowCount(), 5);
  // The NCBI row of a taxon that IMG also has.
  EXPECT_EQ(Cell(1, "Genome Source"), "NCBI");
  EXPECT_EQ(Cell(1, "Exists in IMG"), "Yes");
  EXPECT_EQ(Cell(1, "IMG Genome Size"), "5000");
  EXPECT_EQ(Cell(1, "IMG Scaffold Count"), "4");
  EXPECT_EQ(Cell(1, "Local genome folder"), "");
  // The IMG row: 2 of its 3 scaffold files exist.
  const std::string merged = task.ProjectPath + "scaffolds/N/N_ASM_multi.fasta";
  EXPECT_EQ(Cell(2, "Local genome folder"), merged);
  EXPECT_EQ(Cell(2, "Genome Source"), "IMG");
  EXPECT_EQ(Cell(2, "Infrasp: strain"), "s2");
  EXPECT_EQ(ReadFileBytes(merged), "\r\n> sc1 first scaffold\r\nAAAA\r\n> sc2 second\r\nCCCC");
  EXPECT_TRUE(Logged("   Total scaffolds merged: 2"));
  EXPECT_FALSE(fs::exists(task.ProjectPath + "split samples/sc1.fna"));
  // Genomes that match no row, last list row first.
  EXPECT_EQ(Cell(3, "Taxonomy_ID"), "400");
  EXPECT_EQ(Cell(3, "Local genome folder"), "");
  EXPECT_TRUE(Logged("  No scaffold ID found for this taxon in CSV2!"));
  EXPECT_EQ(Cell(4, "Taxonomy_ID"), "300");
  EXPECT_EQ(Cell(4, "Infrasp: strain"), "s3");
  EXPECT_EQ(Cell(4, "Local genome folder"),
            task.ProjectPath + "scaffolds/First only/First only_ASM_multi.fasta");
  EXPECT_EQ(Cell(4, "Exists in IMG"), "Yes");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ImgImporter, ASecondRunRecreatesTheMergedFile) {
  ASSERT_TRUE(task.Start());
  table.ImportCSV(
      std::vector<std::string>{"Assembly_ID;Taxonomy_ID;Local genome folder", "N/A;200;"}, ";");
  ASSERT_TRUE(task.Start());
  EXPECT_EQ(ReadFileBytes(task.ProjectPath + "scaffolds/N/N_ASM_multi.fasta"),
            "\r\n> sc1 first scaffold\r\nAAAA\r\n> sc2 second\r\nCCCC");
}

TEST_F(ImgImporter, AbortStopsTheSplitOrTheMergesAndKeepsWhatIsDone) {
  {
    // During the split: nothing is written after it, the table stays as it was.
    ActingUI acting;
    acting.OnProcess = [&] { task.Aborted = true; };
    EXPECT_TRUE(task.Start());
    EXPECT_EQ(acting.ProcessMessagesCalls(), 1);
    EXPECT_TRUE(fs::is_empty(task.ProjectPath + "split samples"));
    EXPECT_EQ(table.ColCount(), 3);
  }
  {
    // After the first merged genome: its row keeps the merged file, no genome is appended.
    ActingUI acting;
    const std::string merged = task.ProjectPath + "scaffolds/N/N_ASM_multi.fasta";
    acting.OnProcess = [&] {
      if (fs::exists(merged)) task.Aborted = true;
    };
    EXPECT_TRUE(task.Start());
    EXPECT_TRUE(task.Aborted);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(Cell(2, "Local genome folder"), merged);
    EXPECT_EQ(Cell(2, "Genome Source"), "IMG");
    EXPECT_FALSE(fs::exists(task.ProjectPath + "scaffolds/First only"));
  }
}

TEST_F(ImgImporter, AGenomeThatCannotBeMergedCostsOnlyItsRow) {
  // The third genome has no name: the genomes around it are merged all the same.
  WriteGenomes(
      {"100,NcbiTwin,5000,4,s1", "200,N,3000,3,s2", "300,First only,10,1,s3", "500,,7,1,s5"});
  EXPECT_FALSE(task.Start());
  ASSERT_EQ(table.RowCount(), 5);
  EXPECT_EQ(Cell(2, "Local genome folder"), task.ProjectPath + "scaffolds/N/N_ASM_multi.fasta");
  EXPECT_EQ(Cell(3, "Taxonomy_ID"), "500");
  EXPECT_EQ(Cell(3, "Local genome folder"), "");
  EXPECT_EQ(Cell(4, "Local genome folder"),
            task.ProjectPath + "scaffolds/First only/First only_ASM_multi.fasta");
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "Genome \"\" (row 3) could not be merged: the genome list gives it no name.");
  EXPECT_EQ(errors[1], "1 genome could not be merged.");
}

TEST_F(ImgImporter, AListThatCannotBeReadFailsTheTaskWithItsReason) {
  // One record of 20,000 fields over 20,000 short ones: padded, 400 million cells.
  std::string wide = "Genome,Scaffold ID\n";
  for (int r = 0; r < 20000; ++r)
    wide += "N,sc1\n";
  for (int f = 0; f < 20000; ++f)
    wide += "x,";
  const fs::path scaffolds = WriteTestFile("project/Scaffold.csv", wide + "x\n");
  EXPECT_FALSE(task.Start());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, scaffolds.string() +
                                    " cannot be read as a table: its rows differ too much in width "
                                    "(20002 rows, the widest with 20001 fields).");
  EXPECT_EQ(Errors(), std::vector<std::string>{ui.Boxes()[0].text});
  // Nothing imported, the results table untouched.
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 3);

  fs::remove(scaffolds);
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(ui.Boxes().back().text, "File not found " + scaffolds.string());
}

TEST_F(ImgImporter, DuplicateTaxaAreRefused) {
  table.ImportCSV(std::vector<std::string>{"Assembly_ID;Taxonomy_ID;Infrasp: strain;Local "
                                           "genome folder",
                                           "GCF_1;100;a;", "GCF_2;100;b;", "GCF_3;100;a;"},
                  ";");
  EXPECT_FALSE(task.Start());
  EXPECT_TRUE(Logged("   Duplicate Taxon ID (100) found in on rows 1 and 3"));
  EXPECT_FALSE(Logged("rows 1 and 2"));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "IMG Genome Importer\r\nDuplicate Taxon ID found in the Results "
                                "Table. Please remove the duplicates. More details in the log.");

  table.ImportCSV(
      std::vector<std::string>{"Assembly_ID;Taxonomy_ID;Local genome folder", "GCF_1;100;"}, ";");
  WriteGenomes({"100,A,1,1,s", "200,B,1,1,s", "100,C,1,1,s"});
  EXPECT_FALSE(task.Start());
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].text,
            "IMG Genome Importer\r\nDuplicate Taxon ID found in \"Genome table CSV\" file. Please "
            "remove the duplicates. More details in the log.");
  EXPECT_EQ(table.RowCount(), 2);
}

TEST_F(ImgImporter, MissingColumnsAreNamed) {
  WriteGenomes({"100,A,1,1,s"},
               "NCBI Taxon ID,Genome Name / Sample Name,Genome Size,Scaffold Count ,Strain");
  EXPECT_FALSE(task.Start());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "\"Genome Size\" column not found in Taxontable.csv");

  table.ImportCSV(std::vector<std::string>{"Assembly_ID;Taxonomy_ID", "GCF_1;100"}, ";");
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(ui.Boxes().back().text, "Local genome folder column not found in TrvTable!");
}

TEST_F(ImgImporter, NamesFromTheListsStayInsideTheirFolders) {
  WriteGenomes({"200,../../evil,1,1,s"});
  WriteTestFile("project/Scaffold.csv", "Genome,Scaffold ID\n../../evil,../all\n"
                                        "../../evil,sc1\n");
  ASSERT_TRUE(task.Start());
  const std::string merged = Cell(2, "Local genome folder");
  EXPECT_EQ(fs::path(merged).parent_path().parent_path(), fs::path(task.ProjectPath + "scaffolds"));
  // "../all" would have moved the project's large FASTA file.
  EXPECT_TRUE(fs::exists(task.ProjectPath + "all.fna"));
  EXPECT_EQ(ReadFileBytes(merged), "\r\n> sc1 first scaffold\r\nAAAA");
}

TEST(SplitScaffold, RecordsWithoutABlankKeepTheirWholeName) {
  const fs::path fasta =
      WriteTestFile("names.fna", ">alpha\nAC\n>beta.1\nGT\n>gamma descr\nTT\n>..\nGG\n");
  const std::string folder = (TestHome() / "split").string();
  legacy::TRamLog log;
  EXPECT_EQ(SplitScaffolds(fasta.string(), folder, log), 0u);
  EXPECT_EQ(ReadFileBytes(folder + "/alpha.fna"), "> alpha\r\nAC");
  EXPECT_EQ(ReadFileBytes(folder + "/beta.1.fna"), "> beta.1\r\nGT");
  EXPECT_EQ(ReadFileBytes(folder + "/gamma.fna"), "> gamma descr\r\nTT");
  EXPECT_EQ(ScaffoldIdOf(".."), "_..");
  EXPECT_EQ(ScaffoldIdOf("a/b c"), "a b");
  EXPECT_THROW(SplitScaffolds((TestHome() / "missing.fna").string(), folder, log),
               std::runtime_error);
}

TEST(SplitScaffold, ARefusedRecordIsLoggedAndTheOthersAreStillWritten) {
  // A control byte in the second record's bases and one in the fourth record's name.
  const fs::path fasta = WriteTestFile(
      "damaged.fna", ">s1\nACGT\n>s2\nAC\x01GT\n>s3 x\nGGCC\n>s4\x02\nTT\n>s5\nAAAA\n");
  const std::string folder = (TestHome() / "split-damaged").string();
  legacy::TRamLog log;
  EXPECT_EQ(SplitScaffolds(fasta.string(), folder, log), 2u);
  EXPECT_EQ(ReadFileBytes(folder + "/s1.fna"), "> s1\r\nACGT");
  EXPECT_EQ(ReadFileBytes(folder + "/s3.fna"), "> s3 x\r\nGGCC");
  EXPECT_EQ(ReadFileBytes(folder + "/s5.fna"), "> s5\r\nAAAA");
  EXPECT_FALSE(fs::exists(folder + "/s2.fna"));
  const std::vector<std::string>& lines = log.Lines();
  auto logged = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(logged("(record 2 \"s2\" of " + fasta.string() + ")"));
  EXPECT_TRUE(logged("2 reads were refused and left out."));
}

TEST_F(ImgImporter, BlockRoundTripAndValidation) {
  task.CSV1 = "genomes.csv";
  task.SplitHuge = false;
  task.OutputDir = "out/";
  const auto file = TestHome() / "img.bin";
  {
    legacy::TWriteCachedStream out(file);
    task.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  const std::string level = Counted("split samples/") + Counted("out/") + Counted("all.fna") +
                            Counted("genomes.csv") + Counted("Scaffold.csv") +
                            std::string(1, '\0') + Counted("") + std::string(1024, '\0');
  EXPECT_EQ(bytes.substr(bytes.size() - level.size()), level);
  TTaskIMG loaded(&table, &log);
  {
    legacy::TReadCachedStream in(file);
    ASSERT_TRUE(loaded.ReadFrom(in));
  }
  EXPECT_EQ(loaded.CSV1, "genomes.csv");
  EXPECT_EQ(loaded.OutputDir, "out/");
  EXPECT_FALSE(loaded.SplitHuge);

  EXPECT_EQ(task.ValidateUserInput(), "");
  task.SplitHuge = true;
  task.HugeFastaFile.clear();
  task.FastaSplits.clear();
  EXPECT_EQ(task.ValidateUserInput(), "\"Fasta file to split\" field is empty!");
}

} // namespace
