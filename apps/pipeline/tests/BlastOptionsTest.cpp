/*
 * Checks how BLAST search settings become a command line. A parameter object goes through
 * BuildBlastCommand, which gives a display text, an argument vector and, when no command is
 * possible, an error. Choices such as matrix, word size, gap costs and database are stored as list
 * indices, so the tests set an index and look for the option value it selects. Further tests send
 * the settings through an INI file and compare the commands before and after. The last test runs
 * the default commands with the installed programs, which shows that they accept the options.
 */
#include "apps/pipeline/BlastOptions.h"
#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TorvaneCommon.h"
#include "platform/ConsoleRunner.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using namespace pipeline;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Returns the display text alone; the default folder "/b/" shows up in the expected strings as the
// quoted program path.
std::string Text(TBlastType Type, const TBlastParams& P, const std::string& Folder = "/b/") {
  return BuildBlastCommand(Type, P, Folder).Text;
}

} // namespace

// The strings are compared whole, so option order, doubled blanks and the trailing blank of the
// blastn text all count. A default-constructed parameter object stands for a first run.
TEST(BlastOptions, FirstRunStringsOfEveryProgram) {
  const TBlastParams p;
  EXPECT_EQ(Text(TBlastType::BlastN, p),
            "\"/b/blastn\" -db nr -task megablast -max_target_seqs 100 -evalue 10 -word_size 28 "
            "-reward 1 -penalty -2 -gapopen 0 -gapextend 0 -dust no ");
  EXPECT_EQ(Text(TBlastType::BlastP, p),
            "\"/b/blastp\" -task blastp-short  -db nr -max_target_seqs 100 -evalue 10 "
            "-word_size 3 -seg no  -matrix BLOSUM62 -comp_based_stats 2 -gapopen 11 -gapextend 1");
  EXPECT_EQ(Text(TBlastType::BlastX, p),
            "\"/b/blastx\" -db nr -max_target_seqs 100 -evalue 10 -word_size 3 -seg yes  -matrix "
            "BLOSUM62 -query_gencode 1 -gapopen 11 -gapextend 1");
  EXPECT_EQ(Text(TBlastType::TBlastN, p),
            "\"/b/tblastn\" -db nr -max_target_seqs 100 -evalue 10 -word_size 3 -seg yes  "
            "-matrix BLOSUM62 -gapopen 11 -gapextend 1 -comp_based_stats 2");
  // The tblastx command carries no gap costs, and its -lcase_masking is a bare flag without a
  // value, which the argument vector below confirms.
  EXPECT_EQ(Text(TBlastType::TBlastX, p),
            "\"/b/tblastx\" -db nr -max_target_seqs 100 -evalue 10 -word_size 3 -seg no  "
            "-lcase_masking  -matrix BLOSUM62 -query_gencode 1");
  // The argv holds the same words without the text form's quotes and blanks.
  EXPECT_EQ(
      BuildBlastCommand(TBlastType::TBlastX, p, "/b/").Argv,
      (std::vector<std::string>{"/b/tblastx", "-db", "nr", "-max_target_seqs", "100", "-evalue",
                                "10", "-word_size", "3", "-seg", "no", "-lcase_masking", "-matrix",
                                "BLOSUM62", "-query_gencode", "1"}));
}

TEST(BlastOptions, ExpectThresholdIsWrittenWithAPointInEveryLocaleAndLeftOutAtZero) {
  TBlastParams p;
  // Zero means that the option is dropped, not that "-evalue 0" is written.
  p.ExpectNt = 0;
  EXPECT_EQ(Text(TBlastType::BlastN, p).find("-evalue"), std::string::npos);
  p.ExpectNt = 0.005;
  // A locale with a decimal comma must not change the option (BLAST+ reads only '.').
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The text is copied because a later setlocale call may overwrite the buffer behind the returned
  // pointer.
  const std::string saved = old ? old : "C";
  // If the system lacks this locale, setlocale returns null and changes nothing, so the check then
  // runs under the current locale.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_NE(Text(TBlastType::BlastN, p).find(" -evalue 0.005 -word_size"), std::string::npos);
  // The locale belongs to the whole process, so it is put back before other tests run. The check
  // above is an EXPECT, which lets a failure still reach this line.
  std::setlocale(LC_ALL, saved.c_str());
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {10, "10"}, {0.005, "0.005"}, {1e-30, "1e-30"}, {0.1, "0.1"}, {123.5, "123.5"}})
    EXPECT_EQ(FormatBlastFloat(value), text) << value;
}

TEST(BlastOptions, GapEntriesAndMatrixPresets) {
  // The existence cost is padded to two places: 9 gets two blanks after the colon, 11 gets one.
  EXPECT_EQ(GapCostText({9, 1}), "Existence:  9 Extension: 1");
  EXPECT_EQ(GapCostText({11, 1}), "Existence: 11 Extension: 1");
  EXPECT_EQ(GapCostText({0, 0}), "Linear");
  // Index 4 after a matrix is chosen: PAM30 (9,1), PAM70 and BLOSUM80 (10,1), BLOSUM62 (11,1),
  // BLOSUM45 (15,2).
  const std::vector<TGapCost> preset = {{9, 1}, {10, 1}, {10, 1}, {11, 1}, {15, 2}};
  // The gap cost list depends on the matrix, so one index means different costs: index 4 is 9/1
  // for matrix 0 but 15/2 for matrix 4.
  for (int m = 0; m < 5; ++m)
    EXPECT_EQ(MatrixGapCosts(m)[kMatrixGapCostDefault], preset[m]) << MatrixEntries()[m];
  // Twelve entries make 11 the last valid index for this matrix, which the settings round trip
  // below uses.
  EXPECT_EQ(MatrixGapCosts(4).size(), 12u);

  TBlastParams p;
  // GapCostsX keeps its default here; changing the matrix alone turns the same index into costs 9
  // and 1.
  p.MatrixX = 0; // PAM30 with its preselected entry
  EXPECT_EQ(GapCostText(MatrixGapCosts(p.MatrixX)[p.GapCostsX]), "Existence:  9 Extension: 1");
  EXPECT_NE(Text(TBlastType::BlastX, p)
                .find(" -matrix PAM30 -query_gencode 1 -gapopen 9 "
                      "-gapextend 1"),
            std::string::npos);
}

TEST(BlastOptions, NucleotideOptimisationsDatabasesAndRepeats) {
  TBlastParams p;
  p.Optimize = TNtOptimize::Blastn;
  // Word size and gap costs are indices whose meaning depends on the optimisation, so both are set
  // again after it changes. Here they lead to word size 11 and gap costs 5 and 2.
  p.WordSizeNt = NtWordSizeDefault(p.Optimize);
  p.GapCostsNt = NtGapCostDefault(p.Optimize);
  // Index 3 selects reward 2 and penalty -3 in the command below.
  p.MatchMismatchNt = 3;
  p.LowComplNt = true;
  p.SpeciesRepeats = true;
  p.Species = 1;
  // With the Blastn optimisation this flag turns the task into blastn-short. It stays set further
  // down, where dc-megablast is expected unchanged.
  p.ShortQueriesNt = true;
  p.LowerCaseNt = true;
  p.DatabaseNt = 15;
  p.EntrezNt = "srcdb_refseq[prop]";
  EXPECT_EQ(Text(TBlastType::BlastN, p),
            "\"/b/blastn\" -db GPIPE/9606/current/all_contig+GPIPE/9606/current/rna -entrez_query "
            "srcdb_refseq[prop] -task blastn-short  -max_target_seqs 100 -evalue 10 -word_size 11 "
            "-reward 2 -penalty -3 -gapopen 5 -gapextend 2 -lcase_masking  -dust yes  "
            "-window_masker_taxid 9989");
  // One index further, the database path changes from GPIPE/9606 to GPIPE/10090.
  p.DatabaseNt = 16;
  EXPECT_NE(Text(TBlastType::BlastN, p).find("GPIPE/10090/"), std::string::npos);
  p.Optimize = TNtOptimize::DcMegablast;
  EXPECT_NE(Text(TBlastType::BlastN, p).find(" -task dc-megablast -max"), std::string::npos);
  // The separator line gives an empty database code; an Entrez query with blanks is one argument.
  p.DatabaseNt = 14;
  p.EntrezNt = "txid9606[Organism] AND biomol_mrna[prop]";
  // An empty folder leaves the bare program name. The arguments are then the program, -db, an
  // empty string, -entrez_query and the query, hence the indices 2 and 4 below.
  const TBlastCommand cmd = BuildBlastCommand(TBlastType::BlastN, p, "");
  EXPECT_EQ(cmd.Text.rfind("\"blastn\" -db  -entrez_query txid9606", 0), 0u);
  EXPECT_EQ(cmd.Argv[2], "");
  EXPECT_EQ(cmd.Argv[4], "txid9606[Organism] AND biomol_mrna[prop]");
}

TEST(BlastOptions, ProteinProgramsChooseTheirOwnBlastPlusProgram) {
  TBlastParams p;
  p.ProtProgram = TProtProgram::PsiBlast;
  // Calling rfind with position 0 tests for a prefix: the result is 0 only if the text starts with
  // these words.
  EXPECT_EQ(Text(TBlastType::BlastP, p).rfind("\"/b/psiblast\" -db nr -max", 0), 0u);
  p.ProtProgram = TProtProgram::DeltaBlast;
  p.CompAdjProt = 1;
  const std::string delta = Text(TBlastType::BlastP, p);
  // blastp has no DELTA task: deltablast runs, without a task option.
  EXPECT_EQ(delta.rfind("\"/b/deltablast\" -db nr", 0), 0u);
  EXPECT_EQ(delta.find("-task"), std::string::npos);
  EXPECT_NE(delta.find("-comp_based_stats 1"), std::string::npos);
  // PHI-BLAST needs a pattern file that the window cannot give: no command, a reason instead.
  p.ProtProgram = TProtProgram::PhiBlast;
  p.PhiPattern = "C-x(2)-C";
  // Callers can tell a refused command by its empty argument vector together with a filled Error.
  const TBlastCommand phi = BuildBlastCommand(TBlastType::BlastP, p, "/b/");
  EXPECT_TRUE(phi.Argv.empty());
  EXPECT_FALSE(phi.Error.empty());
  // TBlastN and TBlastX share the search set.
  p.DatabaseTr = 11;
  p.ExpectTr = 0.5;
  for (TBlastType t : {TBlastType::TBlastN, TBlastType::TBlastX})
    EXPECT_NE(Text(t, p).find(" -db Whole_Genome_Shotgun_contigs -max_target_seqs 100 -evalue 0.5 "
                              "-word_size 3"),
              std::string::npos);
}

TEST(BlastOptions, SettingsRoundTripAndBadIndicesFallBack) {
  const fs::path file = TestHome() / "blast.ini";
  TBlastParams p;
  p.Optimize = TNtOptimize::DcMegablast;
  p.WordSizeNt = 1;
  p.ExpectNt = 0.005;
  p.ProtProgram = TProtProgram::DeltaBlast;
  p.CompAdjProt = 0;
  p.MatrixTrNt = 4;
  // Index 11 exists because matrix 4 has twelve gap cost entries; a shorter list would put it out
  // of range.
  p.GapCostsTrNt = 11;
  p.EntrezX = "human[orgn]";
  {
    // The block ends the writing object's life after UpdateFile, so the load below starts from the
    // file on disk.
    platform::IniFile ini(file);
    p.Save(ini);
    ini.UpdateFile();
  }
  TBlastParams q;
  q.Load(platform::IniFile(file));
  // Comparing commands instead of fields covers the settings that reach a command; a value that
  // appears in none of the five would go unnoticed.
  for (TBlastType t : {TBlastType::BlastN, TBlastType::BlastP, TBlastType::BlastX,
                       TBlastType::TBlastN, TBlastType::TBlastX})
    EXPECT_EQ(Text(t, q), Text(t, p));

  // This object starts from the saved file and overrides three values in memory. Because q still
  // holds the loaded word size index 1, the expected 0 also proves that Load resets a field
  // instead of keeping its old value.
  platform::IniFile bad(file);
  bad.WriteInteger("BlastN", "Word Size", 9);
  bad.WriteInteger("BlastP", "Matrix", 77);
  bad.WriteFloat("BlastX", "Expect threshold", -3);
  q.Load(bad);
  EXPECT_EQ(q.WordSizeNt, 0);
  // Index 77 falls back to 3, which is BLOSUM62 in the matrix list.
  EXPECT_EQ(q.MatrixProt, 3);
  EXPECT_EQ(q.ExpectX, 10);
  // A missing file gives the defaults of a first run.
  TBlastParams fresh;
  fresh.Load(platform::IniFile(TestHome() / "none.ini"));
  EXPECT_EQ(Text(TBlastType::BlastN, fresh), Text(TBlastType::BlastN, TBlastParams{}));
}

// Every default command runs with Debian's BLAST+ against small databases named like NCBI's.
TEST(BlastOptions, DefaultCommandsRunWithBlastPlus) {
  // The folder is joined directly with a program name below, so it has to end with a separator.
  const std::string folder = FindProgramFolderOnPath("blastn");
  if (folder.empty()) GTEST_SKIP() << "BLAST+ is not installed";
  // The seed is fixed and the standard defines the output of mt19937, so each run builds the same
  // sequences.
  std::mt19937 random(7);
  std::string dna, protein;
  for (int i = 0; i < 900; ++i)
    dna += "ACGT"[random() % 4];
  for (int i = 0; i < 300; ++i)
    protein += "ACDEFGHIKLMNPQRSTVWY"[random() % 20];
  const fs::path dbDir = TestHome() / "db";
  const fs::path nucl = WriteTestFile("db/nucl.fasta", ">n1\n" + dna + "\n");
  const fs::path prot = WriteTestFile("db/prot.fasta", ">p1\n" + protein + "\n");
  int code = -1;
  // Both databases may share the name "nr", the default of each program, because nucleotide and
  // protein database files have different extensions.
  for (const auto& [in, type] : {std::pair{nucl, "nucl"}, std::pair{prot, "prot"}}) {
    const std::string out =
        platform::ConsoleRunner::RunAndCapture({folder + "makeblastdb", "-in", in.string(),
                                                "-dbtype", type, "-out", (dbDir / "nr").string()},
                                               code);
    ASSERT_EQ(code, 0) << out;
  }
  // The queries are cut out of the database sequences, bases 100 to 399 and residues 20 to 99, so
  // a matching region exists.
  const fs::path dnaQuery = WriteTestFile("q/dna.fasta", ">q\n" + dna.substr(100, 300) + "\n");
  const fs::path protQuery = WriteTestFile("q/prot.fasta", ">q\n" + protein.substr(20, 80) + "\n");
  const TBlastParams p;
  for (TBlastType t : {TBlastType::BlastN, TBlastType::BlastP, TBlastType::BlastX,
                       TBlastType::TBlastN, TBlastType::TBlastX}) {
    TBlastCommand cmd = BuildBlastCommand(t, p, folder);
    // blastp and tblastn take a protein query; the other three take DNA.
    const bool proteinQuery = t == TBlastType::BlastP || t == TBlastType::TBlastN;
    cmd.Argv.insert(cmd.Argv.end(), {"-query", (proteinQuery ? protQuery : dnaQuery).string(),
                                     "-out", (TestHome() / "out.tsv").string(), "-outfmt", "6"});
    platform::ConsoleRunner runner(cmd.Argv);
    // The command names its database just "nr", which is found because the program runs inside the
    // database folder.
    runner.SetWorkingFolder(dbDir);
    std::string output;
    runner.SetOnOutput([&output](std::string_view chunk) { output += chunk; });
    runner.Run();
    EXPECT_EQ(runner.ExitCode(), 0) << cmd.Text << "\n" << output;
  }
}
