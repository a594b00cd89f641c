/*
 * Turns GenBank sample files made up here into FASTA files and a taxonomy table and checks both,
 * along with what happens to bad input. A test writes its samples into the project folder, runs
 * the extractor with options and a progress object, then looks at the counts returned, the files
 * and the log. The log lines go to one list shared by the whole file, which is emptied whenever a
 * new progress object is made.
 */
#include "apps/mixora/GteExtractor.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace mixora;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// One complete GenBank record with 24 bases. The closing // line ends it, so several can be joined
// into one file. An empty gene or product leaves out that whole feature, not just its value.
std::string Record(const std::string& Locus, const std::string& Organism,
                   const std::string& Lineage, const std::string& Gene,
                   const std::string& Product) {
  return "LOCUS       " + Locus +
         "                 24 bp    DNA     linear   BCT 01-JAN-2020\n"
         "DEFINITION  " +
         Organism +
         " test sequence.\n"
         "ACCESSION   " +
         Locus +
         "\n"
         "VERSION     " +
         Locus +
         ".1\n"
         "SOURCE      " +
         Organism +
         "\n"
         "  ORGANISM  " +
         Organism +
         "\n"
         "            " +
         Lineage +
         "\n"
         "FEATURES             Location/Qualifiers\n"
         "     source          1..24\n"
         "                     /organism=\"" +
         Organism + "\"\n" +
         (Gene.empty()
              ? ""
              : "     gene            1..24\n                     /gene=\"" + Gene + "\"\n") +
         (Product.empty()
              ? ""
              : "     CDS             1..24\n                     /product=\"" + Product + "\"\n") +
         "ORIGIN\n"
         "        1 acgtacgtac gtacgtacgt acgt\n"
         "//\n";
}

// Kept at file scope so that the log callback can reach it without a capture and it outlives the
// run.
std::vector<std::string> Logged;

TGteProgress Recorder() {
  // Drops the lines of an earlier run, so a search finds only what the current one logged.
  Logged.clear();
  TGteProgress p;
  p.Log = [](const std::string& Text, TLogColour) { Logged.push_back(Text); };
  return p;
}

} // namespace

TEST(GteExtractor, TwoRecordsGiveTwoFastaFilesAndTheTaxonomyTable) {
  WriteTestFile("Proj/GBK Samples/two.gbk",
                Record("AB000001", "Bacillus subtilis",
                       "Bacteria; Firmicutes; Bacilli; Bacillales; Bacillaceae; Bacillus.", "rrsA",
                       "") +
                    Record("AB000002", "Vibrio cholerae",
                           "Bacteria; Proteobacteria; Gammaproteobacteria.", "", "16S rRNA"));
  const std::string project = (TestHome() / "Proj").string() + "/";
  TGteOptions options;
  options.Definit = options.Strain = options.Clone = options.Isolate = options.Gene =
      options.Product = options.Version = false; // names from the organism alone
  const TGteResult result = RunGte(project, options, Recorder());
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Created, 2);
  // The position numbers and the gaps between the groups of ten are gone, and no line break
  // follows the bases.
  EXPECT_EQ(ReadFileBytes(project + "Converted Fasta/Bacillus subtilis.FASTA"),
            "> Bacillus subtilis\r\nacgtacgtacgtacgtacgtacgt");
  EXPECT_TRUE(std::filesystem::exists(project + "Converted Fasta/Vibrio cholerae.FASTA"));
  // 3 rows with the header and 9 columns, then nine widths of three digits. The first gene cell
  // comes from /gene; the second record has none, so its product is used. Vibrio has three lineage
  // levels, and the other three cells hold a single blank, which shows as three between the bars.
  // The full stop after the lineage is dropped.
  const std::string expected =
      "{Row 0= This comment, Row 1= RowCount, Row 2= ColCount, Row 4^= Columns width, Row "
      "4+ColCount= Content. The colums are separated by a \"space vertical space\" marker. This "
      "means thea the last element should also end with a \"space vertical space\" marker.}\r\n"
      "3\r\n9\r\n077\r\n077\r\n114\r\n120\r\n110\r\n119\r\n128\r\n171\r\n184\r\n"
      "Gene | Domain | Phylum | Class | Order | Family | Genus | Species | Strain | \r\n"
      "rrsA | Bacteria | Firmicutes | Bacilli | Bacillales | Bacillaceae | Bacillus | Bacillus "
      "subtilis | Bacillus subtilis | \r\n"
      "16S rRNA | Bacteria | Proteobacteria | Gammaproteobacteria |   |   |   | Vibrio cholerae "
      "| Vibrio cholerae | \r\n";
  EXPECT_EQ(ReadFileBytes(project + "Taxonomy/Taxonomy.TAX"), expected);
}

TEST(GteExtractor, BadFilesAndOddLineagesCostOnlyTheirRows) {
  WriteTestFile("Proj/GBK Samples/a.gb",
                Record("X1", "Homo sapiens", "Eukaryota; Metazoa; Chordata.", "g1", "") +
                    Record("X2", "Seven levels", "Bacteria; A; B; C; D; E; F.", "g2", ""));
  WriteTestFile("Proj/GBK Samples/broken.gb", "this is not a GenBank file\n");
  const std::string project = (TestHome() / "Proj").string() + "/";
  TGteOptions options;
  const TGteResult result = RunGte(project, options, Recorder());
  ASSERT_TRUE(result.Ok);
  // The two good records still count although another file in the folder fails as a whole.
  EXPECT_EQ(result.Created, 2);
  EXPECT_EQ(result.FailedFiles, 1);
  const std::string table = ReadFileBytes(project + "Taxonomy/Taxonomy.TAX");
  // Eukaryota is not one of the domains the NCBI format keeps: six blank cells.
  EXPECT_NE(table.find("g1 |   |   |   |   |   |   | Homo sapiens | "), std::string::npos);
  // Bacteria and A to E fill the six cells; F, the seventh level, is dropped and leads to the
  // warning checked below.
  EXPECT_NE(table.find("g2 | Bacteria | A | B | C | D | E | Seven levels | "), std::string::npos);
  bool warned = false;
  for (const std::string& line : Logged)
    warned |= line.find("contains more than six taxonomic levels") != std::string::npos;
  EXPECT_TRUE(warned);

  bool tooMany = false;
  EXPECT_EQ(TaxonomyCells("", tooMany), std::vector<std::string>(6, " "));
  // The semicolon at the end does not start a third level.
  EXPECT_EQ(TaxonomyCells("a;b;", tooMany)[2], " ");
  EXPECT_FALSE(tooMany);
}

// A FASTA file that cannot be written is logged and costs only its own row.
TEST(GteExtractor, AnUnwritableFastaFileCostsOnlyItsRow) {
  WriteTestFile("Proj/GBK Samples/two.gbk",
                Record("AB1", "Blocked name", "Bacteria; A.", "g1", "") +
                    Record("AB2", "Free name", "Bacteria; B.", "g2", ""));
  const std::string project = (TestHome() / "Proj").string() + "/";
  // A folder under the very name of the FASTA file makes opening it for writing fail.
  std::filesystem::create_directories(project + "Converted Fasta/Blocked name.FASTA");
  TGteOptions options;
  options.Definit = options.Strain = options.Clone = options.Isolate = options.Gene =
      options.Product = options.Version = false;
  const TGteResult result = RunGte(project, options, Recorder());
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Created, 1);
  EXPECT_NE(std::find(Logged.begin(), Logged.end(),
                      "[ERROR] Cannot save FASTA file: " + project +
                          "Converted Fasta/Blocked name.FASTA"),
            Logged.end());
  EXPECT_TRUE(std::filesystem::exists(project + "Converted Fasta/Free name.FASTA"));
  const std::string table = ReadFileBytes(project + "Taxonomy/Taxonomy.TAX");
  // A row without its sequence file is kept out of the table, so the two stay in step.
  EXPECT_EQ(table.find("Blocked name | "), std::string::npos);
  EXPECT_NE(table.find("g2 | Bacteria | B |"), std::string::npos);
}

TEST(GteExtractor, MissingSampleFolderWritesNothing) {
  std::filesystem::create_directories(TestHome() / "Empty");
  const TGteResult result = RunGte((TestHome() / "Empty").string(), {}, Recorder());
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(std::filesystem::exists(TestHome() / "Empty/Taxonomy/Taxonomy.TAX"));
}
