// Dravin's makeblastdb command line, and a real run of Debian's makeblastdb whose database blastn
// then searches.
#include "apps/blasttools/MakeBlastDb.h"
#include "platform/ConsoleRunner.h"
#include "platform/Folders.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using blasttools::BuildCommandLine;
using blasttools::CommandLineText;
using blasttools::TMakeBlastDbOptions;

namespace fs = std::filesystem;

namespace {

// The output name is derived from the input, so /db/x.fasta gives /db/x. Tests change single
// fields afterwards; a test that changes InputName later must set OutName itself.
TMakeBlastDbOptions Defaults(const std::string& input) {
  TMakeBlastDbOptions o;
  o.BlastFolder = "/opt/blast/bin/";
  o.InputName = input;
  o.OutName = blasttools::OutputNameOf(input);
  return o;
}

std::string Line(const TMakeBlastDbOptions& o) { return CommandLineText(BuildCommandLine(o)); }

} // namespace

TEST(MakeBlastDbCommandLine, DefaultsTaxonomyAndMegabytes) {
  TMakeBlastDbOptions o = Defaults("/db/x.fasta");
  EXPECT_EQ(Line(o), "\"/opt/blast/bin/makeblastdb\" -dbtype nucl -in \"/db/x.fasta\" "
                     "-input_type fasta -out \"/db/x\" -max_file_sz 1024MB");
  // The folder now lacks its closing slash, yet the expected program path stays the same as above.
  o.BlastFolder = "/opt/blast/bin";
  o.Nucleotide = false;
  o.Protein = true;
  o.TaxMapFile = "/db/map.txt";
  // The mapping file is accepted only together with this flag; without it BuildCommandLine throws,
  // as the table of refused fields below shows.
  o.ParseSeqIds = true;
  EXPECT_EQ(Line(o), "\"/opt/blast/bin/makeblastdb\" -dbtype prot -in \"/db/x.fasta\" "
                     "-input_type fasta -parse_seqids -out \"/db/x\" -max_file_sz 1024MB "
                     "-taxid_map \"/db/map.txt\"");
  // A Tax ID wins over the mapping file.
  o.TaxId = 9606;
  const auto argv = BuildCommandLine(o);
  // The taxonomy switch and its value close the command line, which is why the last two arguments
  // are compared.
  EXPECT_EQ(std::vector<std::string>(argv.end() - 2, argv.end()),
            (std::vector<std::string>{"-taxid", "9606"}));
  // TaxMapFile is still set at this point, so this proves that the Tax ID suppresses the mapping
  // switch instead of adding a second one.
  EXPECT_EQ(std::count(argv.begin(), argv.end(), "-taxid_map"), 0);
}

TEST(MakeBlastDbCommandLine, TheProgramPathAlwaysNamesAFolder) {
  EXPECT_EQ(blasttools::GetMakeBlastDbPath("/opt/b"), "/opt/b/makeblastdb");
  EXPECT_EQ(blasttools::GetMakeBlastDbPath("/opt/b/"), "/opt/b/makeblastdb");
  // Never a bare name, which the PATH would resolve to another program than the one checked.
  EXPECT_EQ(blasttools::GetMakeBlastDbPath(""), "/makeblastdb");
}

TEST(MakeBlastDbCommandLine, ValuesWithBlanksStayOneArgument) {
  TMakeBlastDbOptions o = Defaults("/my data/x y.fasta");
  o.Title = "Human mitochondria, test set";
  o.MaskData = "/my data/mask.asnb";
  o.MaskId = "dust";
  o.MaskDesc = "low complexity";
  const auto argv = BuildCommandLine(o);
  // Index 4 follows from the order program, -dbtype, nucl, -in, value. The quotes are part of the
  // argument itself, because makeblastdb splits the value of -in at blanks and would otherwise
  // look for two files, "/my data/x" broken at its blank included.
  EXPECT_EQ(argv[4], "\"/my data/x y.fasta\"");
  const auto at = std::find(argv.begin(), argv.end(), "-title");
  ASSERT_NE(at, argv.end());
  // Unlike the input name, the title carries no quotes in the argument list. The quotes around it
  // in the text compared below are added by CommandLineText for display.
  EXPECT_EQ(*(at + 1), "Human mitochondria, test set");
  EXPECT_NE(std::find(argv.begin(), argv.end(), "low complexity"), argv.end());
  EXPECT_EQ(
      CommandLineText(argv),
      "\"/opt/blast/bin/makeblastdb\" -dbtype nucl -in \"/my data/x y.fasta\" -input_type "
      "fasta -title \"Human mitochondria, test set\" -mask_data \"/my data/mask.asnb\" "
      "-mask_id dust -mask_desc \"low complexity\" -out \"/my data/x y\" -max_file_sz 1024MB");
}

TEST(MakeBlastDbCommandLine, FieldsThatDoNotFitTogetherAreRefused) {
  struct Case {
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(TMakeBlastDbOptions&);
    const char* message;
  };
  const Case cases[] = {
      {[](TMakeBlastDbOptions& o) { o.InputName.clear(); }, "\"Input file name\" field is empty!"},
      {[](TMakeBlastDbOptions& o) { o.MaskId = "1"; }, "'Mask ID' requires 'Mask data'!"},
      {[](TMakeBlastDbOptions& o) { o.MaskDesc = "d"; }, "'Mask description' requires 'Mask ID'!"},
      {[](TMakeBlastDbOptions& o) { o.GiMask = true; },
       "'GI mask' is checked but no 'GI mask name' was provided!"},
      {[](TMakeBlastDbOptions& o) {
         // The mask name and the mask data are filled in so that the two simpler refusals, a
         // missing GI mask name and a Mask ID without Mask data, cannot answer first. What remains
         // wrong is the pair itself.
         o.GiMask = true;
         o.GiMaskName = "g";
         o.MaskData = "m";
         o.MaskId = "1";
       },
       "'GI mask' is not compatible with 'Mask ID'!"},
      {[](TMakeBlastDbOptions& o) { o.TaxMapFile = "map"; },
       "\"Taxonomy mapping file\" is in use but the \"Parse seqid for FASTA input\" checkbox is "
       "not checked!"},
      {[](TMakeBlastDbOptions& o) { o.Nucleotide = false; },
       "Choose the molecule type of the database (Nucleotide or Protein)."},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh, valid defaults, so the one change made by its setter is the
    // cause of the refusal.
    TMakeBlastDbOptions o = Defaults("/db/x.fasta");
    c.set(o);
    try {
      BuildCommandLine(o);
      // Reached when nothing was thrown. An exception of another type passes the catch below and
      // fails the whole test.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const blasttools::EMakeBlastDbInput& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MakeBlastDbRun, TheDatabaseItMakesIsSearchedByBlastn) {
  const fs::path program = platform::FindProgramOnPath("makeblastdb");
  // Both programs are needed: one makes the database, the other proves that it can be searched.
  if (program.empty() || platform::FindProgramOnPath("blastn").empty())
    GTEST_SKIP() << "BLAST+ (Debian ncbi-blast+) is not installed";
  // The input's folder has a blank; makeblastdb takes no blank in the output name.
  const fs::path folder = testing_support::TestHome() / "my sequences";
  const fs::path dbFolder = testing_support::TestHome() / "dbs";
  fs::create_directories(folder);
  fs::create_directories(dbFolder);
  const std::string target = "ACGTTGCAAGGCTTAACCGGTTAAGCTTGCATGCCTAGGATCCGATCGATCGTAGCTAGCTAGGCT"
                             "TACGATCGATGCATGCTAGCTAGCATCGATCGATCGGCTAGCTAGCATCGACTGACTAGCTAGC";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before makeblastdb reads it.
  std::ofstream(folder / "targets.fasta") << ">target1 first\n"
                                          << target << "\n>target2 second\n"
                                          << "TTTTGGGGCCCCAAAATTTTGGGGCCCCAAAATTTTGGGGCCCC\n";
  // Bases 11 to 70 of the first target, copied unchanged. An exact piece of 60 bases is what makes
  // the expected hit 100.000 percent over length 60.
  std::ofstream(folder / "query.fasta") << ">q\n" << target.substr(10, 60) << "\n";

  TMakeBlastDbOptions o = Defaults((folder / "targets.fasta").string());
  // Just the folder is given; BuildCommandLine adds the program name to it.
  o.BlastFolder = program.parent_path().string();
  o.OutName = (dbFolder / "targets").string();
  o.Title = "two targets, test set";
  std::string output;
  int lines = 0;
  const int code = blasttools::RunMakeBlastDb(BuildCommandLine(o),
                                              [&](const std::string& line) {
                                                output += line + "\n";
                                                ++lines;
                                              },
                                              {});
  ASSERT_EQ(code, 0) << output;
  // More than three calls of the handler show that the output arrives line by line and not as one
  // block.
  EXPECT_GT(lines, 3);
  EXPECT_NE(output.find("two targets, test set"), std::string::npos) << output;
  EXPECT_NE(output.find("Adding sequences from FASTA; added 2 sequences"), std::string::npos)
      << output;
  // The size is counted in decimal megabytes: 1024MB is 1024 times 1,000,000 bytes.
  EXPECT_NE(output.find("Maximum file size: 1024000000B"), std::string::npos) << output;

  int exitCode = -1;
  // The -outfmt value is a single argument although it holds blanks: format 6 is tab-separated,
  // followed by the wanted columns, here subject name, percent identity and alignment length.
  const std::string hits = platform::ConsoleRunner::RunAndCapture(
      {platform::FindProgramOnPath("blastn").string(), "-query", (folder / "query.fasta").string(),
       "-db", o.OutName, "-outfmt", "6 sseqid pident length"},
      exitCode, 120000);
  ASSERT_EQ(exitCode, 0) << hits;
  // Only the first line is compared, since repeats within the targets may give further hits.
  // Without a line break, find returns npos and substr takes the whole output.
  EXPECT_EQ(hits.substr(0, hits.find('\n')), "target1\t100.000\t60");
}
