/*
 * Tests reading GenBank files into records, writing records back as GenBank text or FASTA, and
 * building names from record fields. Loading tests use stored sample files or small files written
 * on the spot, and compare both the parsed fields and the exact log texts. Writing tests fill a
 * record by hand and compare its text, or pass the output to Biopython as an independent reader.
 * The fixture's log is shared by the objects of a test, so messages add up until it is cleared.
 */
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadFastaM.h"

#include "CommandTestSupport.h"
#include "FormatTestSupport.h"
#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace sequence;
using namespace format_test;
using foundation::lvErrors;
using foundation::lvWarnings;
using testing::ElementsAre;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Sequences are compared without regard to case. The lambda takes unsigned char because toupper is
// undefined for negative values other than EOF.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string GenBankPath(const char* name) { return (TestDataDir() / "genbank" / name).string(); }

// The sequences of a file as Biopython reads them, upper-cased, one a line.
std::vector<std::string> BiopythonSequences(const std::filesystem::path& file, const char* format) {
  // The system's Python, which has Biopython (a test dependency), whatever PATH says.
  const std::string command = "/usr/bin/python3 -c 'import sys\nfrom Bio import SeqIO\nfor r in "
                              "SeqIO.parse(sys.argv[1], sys.argv[2]): print(r.seq)' '" +
                              file.string() + "' " + format + " 2>&1";
  // The command sends error output to the same stream, so a Python failure turns up as extra lines
  // in the comparison instead of vanishing.
  const std::string out = command_test::CommandOutput(command);
  std::vector<std::string> lines;
  size_t start = 0;
  // Takes lines that end in a newline, which print puts after each sequence; a rest without one is
  // dropped.
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(Upper(out.substr(start, nl - start)));
  return lines;
}

// The log lives in the base class and is therefore built before gbk receives its address.
class GenBankTest : public format_test::TLoggedTest {
protected:
  TMultiGbk gbk{&log};
};

} // namespace

TEST_F(GenBankTest, PlasmidReadsAsItsFastaFile) {
  // A failed load has to end the test here, because getBank(0) below needs a record.
  ASSERT_TRUE(gbk.LoadFromFile(GenBankPath("NC_005816.gb")));
  ASSERT_EQ(gbk.Count(), 1);
  TGbkObjExp& bank = gbk.getBank(0);
  // A file with one record is no part of a set, so its name is the plain file name without an
  // index in front.
  EXPECT_FALSE(bank.IsPart);
  EXPECT_EQ(bank.ShortName(), "NC_005816.gb");
  TMultiFasta fna(&log);
  ASSERT_TRUE(fna.LoadFromFile(GenBankPath("NC_005816.fna"), false));
  EXPECT_EQ(Upper(bank.Bases()), Upper(fna.getFasta(0).Bases()));
  EXPECT_EQ(bank.NoOfBases(), 9609);

  const TBank& r = bank.Records;
  EXPECT_EQ(r.LOCUS, "NC_005816               9609 bp    DNA     circular BCT 21-JUL-2008");
  EXPECT_EQ(r.DEFINITION,
            "Yersinia pestis biovar Microtus str. 91001 plasmid pPCP1, complete sequence.");
  EXPECT_EQ(r.VERSION, "NC_005816.1  GI:45478711");
  EXPECT_EQ(r.KEYWORDS, "");
  // Only the final period goes.
  EXPECT_EQ(r.SOURCE.Organism.Default, "Yersinia pestis biovar Microtus str. 91001");
  EXPECT_EQ(r.SOURCE.Organism.Data, "Bacteria; Proteobacteria; Gammaproteobacteria; "
                                    "Enterobacteriales; Enterobacteriaceae; Yersinia");
  EXPECT_EQ(r.FEATURES.Default, "Location/Qualifiers");
  EXPECT_EQ(r.FEATURES.organism, "Yersinia pestis biovar Microtus str. 91001");
  EXPECT_EQ(r.FEATURES.strain, "91001");
  EXPECT_EQ(r.REFERENCE.Default, "1  (bases 1 to 9609)");
  // Both loaders write to this log, so a single line also shows that neither of them reported a
  // warning or an error.
  EXPECT_THAT(log.Lines(), testing::SizeIs(1)); // the verbose "Loading: " line
}

TEST_F(GenBankTest, RecordsOfOneFileAreNumbered) {
  ASSERT_TRUE(gbk.LoadFromFile(GenBankPath("cor6_6.gb")));
  ASSERT_EQ(gbk.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    // With several records in a file, each name gets its zero-based index in front, from "[0]
    // cor6_6.gb" to "[5] cor6_6.gb", which keeps the names distinct.
    EXPECT_EQ(gbk.getBank(i).ShortName(), "[" + std::to_string(i) + "] cor6_6.gb");
    EXPECT_TRUE(gbk.getBank(i).IsPart);
  }
  EXPECT_EQ(gbk.getBank(0).Records.KEYWORDS,
            "antifreeze protein homology; cold-regulated gene; cor6.6 gene; KIN1 homology");
  EXPECT_EQ(gbk.getBank(0).NoOfBases(), 513);
  EXPECT_EQ(gbk.getBank(5).Records.ACCESSION, "AF297471");
}

TEST_F(GenBankTest, FileWithoutEndMarkerIsRefused) {
  const std::string name = GenBankPath("no_end_marker.gb");
  EXPECT_FALSE(gbk.LoadFromFile(name));
  // The missing end marker gives a warning, and the load that fails as a result gives a separate
  // error; both texts end with the path.
  EXPECT_THAT(LogTexts(log, lvWarnings), ElementsAre("Cannot find end of the GBK file! " + name));
  EXPECT_THAT(LogTexts(log, lvErrors), ElementsAre("GBK file is invalid or empty! " + name));
}

TEST_F(GenBankTest, MissingAndForeignFilesAreRefused) {
  EXPECT_FALSE(gbk.LoadFromFile("/nonexistent/a.gb"));
  const auto fasta = WriteTestFile("a.fasta", ">x\r\nACGT\r\n");
  EXPECT_FALSE(gbk.LoadFromFile(fasta.string()));
  // Both refusals are checked at once, in the order of the calls: a missing file and a file of
  // another format have different messages.
  EXPECT_THAT(LogTexts(log, lvErrors), ElementsAre("GBK file does not exist! /nonexistent/a.gb",
                                                   "This is not a GBK file: " + fasta.string()));
}

TEST_F(GenBankTest, FieldsAcrossLinesAndQualifiersAcrossLines) {
  const auto file = WriteTestFile("two.gbk", "LOCUS       AB000001     120 bp    DNA\n"
                                             "DEFINITION  First part of a long\n"
                                             "            definition.\n"
                                             "KEYWORDS    one; two.three.\n"
                                             "SOURCE      human\n"
                                             "  ORGANISM  Homo sapiens\n"
                                             "            Eukaryota; Homo.\n"
                                             "FEATURES             Location/Qualifiers\n"
                                             "     gene            1..120\n"
                                             "                     /gene=\"abc\n"
                                             "                     def\"\n"
                                             "                     /product=\"never\n"
                                             "                     closed\n"
                                             "                     /isolate=\"x1\"\n"
                                             "ORIGIN\n"
                                             "        1 acgtacgtac\n"
                                             "//\n");
  ASSERT_TRUE(gbk.LoadFromFile(file.string()));
  const TBank& r = gbk.getBank(0).Records;
  // A continued field is joined with one space, and the indentation of the second line goes.
  EXPECT_EQ(r.DEFINITION, "First part of a long definition.");
  // Just the closing period is removed; the one inside "two.three" stays.
  EXPECT_EQ(r.KEYWORDS, "one; two.three");
  EXPECT_EQ(r.SOURCE.Organism.Default, "Homo sapiens");
  EXPECT_EQ(r.SOURCE.Organism.Data, "Eukaryota; Homo");
  // Unlike fields, a qualifier that runs over two lines loses the line break but keeps the
  // indentation of the second line within its value.
  EXPECT_EQ(r.FEATURES.gene, "abc                     def");
  // A qualifier without a closing quote stays empty and logs one error, but the load succeeds and
  // the next qualifier, isolate, is still read.
  EXPECT_EQ(r.FEATURES.product, "");
  EXPECT_EQ(r.FEATURES.isolate, "x1");
  // Line numbers and spaces are stripped from the sequence. The 120 bp in LOCUS do not stop a
  // record with 10 bases from loading.
  EXPECT_EQ(r.ORIGIN, "acgtacgtac");
  EXPECT_THAT(LogTexts(log, lvErrors),
              ElementsAre("[ERROR in ParseFeaturesSub]  Can't find field delimiter for /product="));
}

TEST_F(GenBankTest, UnterminatedQualifierAtTheEndOfTheFeaturesStopsLoading) {
  const auto file = WriteTestFile("bad.gb", "LOCUS       A\n//\n"
                                            "LOCUS       B\n"
                                            "FEATURES             Location/Qualifiers\n"
                                            "                     /organism=\"open\n"
                                            "ORIGIN\n"
                                            "        1 acgt\n"
                                            "//\n");
  // Here the open quote is in the last qualifier before ORIGIN, which ends the load instead of
  // skipping one value. The result is still true, because record A was read before the error and
  // is kept, so callers have to look at the log or the count as well.
  EXPECT_TRUE(gbk.LoadFromFile(file.string()));
  EXPECT_EQ(gbk.Count(), 1);
  EXPECT_THAT(LogTexts(log, lvErrors), ElementsAre("GBK file cannot be loaded: " + file.string()));
}

TEST_F(GenBankTest, WrittenTextWrapsFieldsAndNumbersSequenceLines) {
  TGbkObjExp bank(&log);
  bank.Records.LOCUS = "X1";
  bank.Records.DEFINITION = std::string(60, 'a') + " " + std::string(20, 'b');
  bank.Records.SOURCE.Organism.Default = "Homo sapiens";
  bank.Records.FEATURES.gene = "g1";
  bank.Records.ORIGIN = std::string(61, 'c');
  // The definition has 60 + 1 + 20 = 81 characters, so it breaks after the space, which stays at
  // the end of the first line; the rest starts at column 13. Empty KEYWORDS and organism data are
  // written as a lone period. Sequence lines hold six groups of ten, so base 61 opens the second
  // line and gives it its number.
  EXPECT_EQ(bank.AsText(), "LOCUS       X1\r\n"
                           "DEFINITION  " +
                               std::string(60, 'a') +
                               " \r\n"
                               "            " +
                               std::string(20, 'b') +
                               "\r\n"
                               "KEYWORDS    .\r\n"
                               "SOURCE      \r\n"
                               "  ORGANISM  Homo sapiens\r\n"
                               "            .\r\n"
                               "                      /gene=\"g1\"\r\n"
                               "ORIGIN      \r\n"
                               "        1 cccccccccc cccccccccc cccccccccc cccccccccc cccccccccc "
                               "cccccccccc\r\n"
                               "       61 c\r\n"
                               "//");
  // A word longer than a line stands alone on its line; the text after it is wrapped again.
  bank.Records.DEFINITION =
      std::string(80, 'a') + " " + std::string(60, 'b') + " c-" + std::string(10, 'd');
  // A hyphen is a place to break too, and stays on its line: 60 + 1 + 2 = 63 characters fit, while
  // the ten letters after it would make 73 and move down.
  EXPECT_TRUE(bank.AsText().starts_with("LOCUS       X1\r\n"
                                        "DEFINITION  " +
                                        std::string(80, 'a') + " \r\n            " +
                                        std::string(60, 'b') + " c-\r\n            " +
                                        std::string(10, 'd') + "\r\nKEYWORDS"));
  bank.Records.ORIGIN = std::string(120, 'c');
  const std::string text = bank.AsText();
  // Exactly 120 bases fill two lines, and no empty line numbered 121 may follow before the end
  // marker.
  EXPECT_TRUE(text.ends_with("\r\n       61 " + std::string(10, 'c') + " " + std::string(10, 'c') +
                             " " + std::string(10, 'c') + " " + std::string(10, 'c') + " " +
                             std::string(10, 'c') + " " + std::string(10, 'c') + "\r\n//"));
}

TEST_F(GenBankTest, NamesFromFields) {
  TGbkObjExp bank(&log);
  TFeatures& f = bank.Records.FEATURES;
  f.organism = "Homo sapiens";
  f.strain = "K12";
  f.gene = "abc";
  f.product = "a protein";
  bank.Records.VERSION = "AB1.1";
  bank.NameUse_Definit = false;
  // Parts are joined by two spaces. The product is missing because IgnoreProduct is on by default
  // and a gene is present.
  EXPECT_EQ(bank.GenerateNameFromField(), "Homo sapiens  strain K12  abc  AB1.1");
  bank.IgnoreProduct = false;
  EXPECT_EQ(bank.GenerateNameFromField(), "Homo sapiens  strain K12  abc  a protein  AB1.1");
  // Slash and colon cannot stay in a name that may become a file name, so each turns into a space:
  // "a/b:c" gives "a b c".
  f.gene = "a/b:c";
  bank.NameUse_Product = bank.NameUse_Strain = false;
  EXPECT_EQ(bank.GenerateNameFromField(), "Homo sapiens  a b c  AB1.1");
  // NameUse_Strain is off at this point, yet the strain appears: this way of naming does not
  // follow that switch. It joins with single spaces and takes "My", the first word of the file
  // name.
  EXPECT_EQ(bank.GenerateNameFromFile("/data/My file.gb"), "Homo sapiens strain K12 [] My AB1.1");
  bank.Clear();
  // Clear also puts back the switches that were turned off above, so settings do not carry over to
  // the next record.
  EXPECT_TRUE(bank.NameUse_Strain && bank.NameUse_Product && bank.IgnoreProduct);
}

// One set of name fields switches each field's own words in the name.
TEST_F(GenBankTest, NameFieldsSwitchTheirOwnWords) {
  TGbkObjExp bank(&log);
  TFeatures& f = bank.Records.FEATURES;
  f.organism = "Org", f.strain = "S", f.clone = "C", f.isolate = "I", f.gene = "G";
  f.product = "P";
  bank.Records.DEFINITION = "Def";
  bank.Records.VERSION = "V.1";
  const std::string all = "Org  Def  strain S  clone C  isolate I  G  V.1";
  // A pointer to member lets one loop turn off any switch. Two results are less obvious: without
  // Gene the product P takes its place, and turning off Product changes nothing, since P was
  // already left out in favour of G.
  const struct {
    bool TGbkNameFields::*Field;
    std::string Name;
  } cases[] = {
      {&TGbkNameFields::Organism, "Def  strain S  clone C  isolate I  G  V.1"},
      {&TGbkNameFields::Definit, "Org  strain S  clone C  isolate I  G  V.1"},
      {&TGbkNameFields::Strain, "Org  Def  clone C  isolate I  G  V.1"},
      {&TGbkNameFields::Clone, "Org  Def  strain S  isolate I  G  V.1"},
      {&TGbkNameFields::Isolate, "Org  Def  strain S  clone C  G  V.1"},
      {&TGbkNameFields::Gene, "Org  Def  strain S  clone C  isolate I  P  V.1"},
      {&TGbkNameFields::Product, all},
      {&TGbkNameFields::Version, "Org  Def  strain S  clone C  isolate I  G"},
      {&TGbkNameFields::IgnoreProduct, "Org  Def  strain S  clone C  isolate I  G  P  V.1"}};
  bank.SetNameFields({});
  EXPECT_EQ(bank.GenerateNameFromField(), all);
  for (const auto& c : cases) {
    // Starts from the defaults on each pass, so exactly one switch is off and earlier cases have
    // no effect.
    TGbkNameFields fields;
    fields.*c.Field = false;
    bank.SetNameFields(fields);
    EXPECT_EQ(bank.GenerateNameFromField(), c.Name);
  }
}

// Names made of record fields never leave the chosen folder.
TEST_F(GenBankTest, AutoNamedFastaStaysInItsFolder) {
  TGbkObjExp bank(&log);
  // Used as they are, these values would climb out of the folder: the slashes would act as
  // separators and the dots as parent directories.
  bank.Records.FEATURES.organism = "../../etc/x";
  bank.Records.DEFINITION = "..";
  bank.Records.ORIGIN = "acgtacgtacgt";
  const std::string folder = (TestHome() / "out").string();
  // The folder is created first, so that the save has an existing place to write to.
  std::filesystem::create_directories(folder);
  bank.SaveAsFasta_AutoName(folder);
  // The save stores the chosen path in the record, which is how the test finds the file.
  const std::filesystem::path written = bank.FileName();
  EXPECT_EQ(written.parent_path(), std::filesystem::path(folder));
  // The header repeats the generated name without its extension, and the 12 bases follow without a
  // final line break.
  EXPECT_EQ(ReadFileBytes(written), "> " + written.stem().string() + "\r\nacgtacgtacgt");

  bank.Records.DEFINITION = std::string(300, 'd');
  // Drops the messages of the first save, so that the one warning counted below belongs to the
  // name with the 300-letter definition.
  log.Clear(false);
  bank.SaveAsFasta_AutoName(folder);
  EXPECT_THAT(LogTexts(log, lvWarnings), testing::SizeIs(1));
  EXPECT_TRUE(LogTexts(log, lvWarnings)[0].starts_with(" File name is too long: "));
}

// What we write, another reader reads with the same sequences.
TEST_F(GenBankTest, WrittenGenBankAndFastaParseInBiopython) {
  ASSERT_TRUE(gbk.LoadFromFile(GenBankPath("cor6_6.gb")));
  std::string allText;
  std::vector<std::string> expected;
  for (int i = 0; i < gbk.Count(); ++i) {
    // AsText ends right after "//" without a line break; without the one added here, the next
    // LOCUS would continue on the end marker's line.
    allText += gbk.getBank(i).AsText() + "\r\n";
    expected.push_back(Upper(gbk.getBank(i).Bases()));
  }
  const auto gbFile = WriteTestFile("out.gb", allText);
  EXPECT_EQ(BiopythonSequences(gbFile, "genbank"), expected);

  TMultiFasta fasta(&log);
  for (int i = 0; i < gbk.Count(); ++i) {
    TGbkObjExp& bank = gbk.getBank(i);
    // Has to run before Comment() is read below, because it fills in the text that becomes the
    // FASTA header.
    bank.GenerateComment();
    fasta.Add(bank.FileName(), bank.Bases(), bank.Comment());
  }
  fasta.SaveToFile((TestHome() / "out.fasta").string());
  EXPECT_EQ(BiopythonSequences(TestHome() / "out.fasta", "fasta"), expected);

  // Saves a single record through its own FASTA writer; however the sequence is split into lines,
  // it must read back as one record equal to the second one loaded.
  gbk.getBank(1).SaveAsFasta((TestHome() / "wrapped.fasta").string());
  EXPECT_THAT(BiopythonSequences(TestHome() / "wrapped.fasta", "fasta"), ElementsAre(expected[1]));
}
