#include "foundation-legacy/ParseGenBank.h"
#include "foundation/clRamLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ReadFasta.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace legacy;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The bases of a FASTA file of one record.
std::string FastaBases(const std::string& FileName) {
  foundation::TRamLog log;
  sequence::TFastaObj fasta(&log);
  EXPECT_TRUE(fasta.LoadFromFile(FileName, false)) << FileName;
  return fasta.Bases();
}

// One record's body lines parsed by the older parser.
TGbkObj& Parsed(TGbkObj& gbk, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    gbk.AddRawData(line);
  gbk.Parse();
  return gbk;
}

class OlderGenBankTest : public testing::Test {
protected:
  foundation::TRamLog log;
  platform::ScopedRecordingUI ui;
};

} // namespace

// A real plasmid record read by the older parser and written as FASTA holds the bases of the
// record's own FASTA file.
TEST_F(OlderGenBankTest, GenBankToFasta) {
  TMultiGbk multi(&log);
  ASSERT_TRUE(multi.LoadFromFile((TestDataDir() / "genbank/NC_005816.gb").string()));
  ASSERT_EQ(multi.Count(), 1);
  TGbkObj& gbk = multi.getBank(0);
  EXPECT_TRUE(gbk.IsPart);
  const sequence::TBank& r = gbk.Records;
  EXPECT_EQ(r.DEFINITION, "Yersinia pestis biovar Microtus str. 91001 plasmid pPCP1, complete");
  EXPECT_EQ(r.VERSION, "NC_005816.1");
  EXPECT_EQ(r.SOURCE.Default, "Yersinia pestis biovar Microtus str. 91001");
  EXPECT_EQ(r.SOURCE.Organism.Data, "Bacteria; Proteobacteria; Gammaproteobacteria; "
                                    "Enterobacteriales; Enterobacteriaceae; Yersinia");
  EXPECT_EQ(r.FEATURES.organism, "Yersinia pestis biovar Microtus str. 91001");
  EXPECT_EQ(r.FEATURES.strain, "91001");
  EXPECT_EQ(r.FEATURES.gene, "rop");
  EXPECT_EQ(r.LOCUS, "");

  const std::string expected = FastaBases((TestDataDir() / "genbank/NC_005816.fna").string());
  ASSERT_EQ(expected.size(), 9609u);
  EXPECT_TRUE(r.ORIGIN == expected);
  const std::string out = (TestHome() / "NC_005816.fasta").string();
  gbk.SaveAsFasta(out);
  EXPECT_TRUE(FastaBases(out) == expected);
  EXPECT_TRUE(ui.Boxes().empty());
}

// Every record of a multi-record file gets the same bases as the newer parser gives it, and all
// are parts, even a file of one record.
TEST_F(OlderGenBankTest, EveryRecordIsAPart) {
  for (const char* name : {"genbank/cor6_6.gb", "genbank/iro.gb", "genbank/pri1.gb"}) {
    SCOPED_TRACE(name);
    const std::string file = (TestDataDir() / name).string();
    TMultiGbk older(&log);
    sequence::TMultiGbk newer(&log);
    ASSERT_TRUE(older.LoadFromFile(file));
    ASSERT_TRUE(newer.LoadFromFile(file));
    ASSERT_EQ(older.Count(), newer.Count());
    for (int i = 0; i < older.Count(); ++i) {
      EXPECT_TRUE(older.getBank(i).IsPart);
      std::string bases = newer.getBank(i).Records.ORIGIN;
      for (char& c : bases)
        c = char(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(older.getBank(i).Records.ORIGIN, bases);
      // The newer parser keeps the whole line, the older only the accession.
      const std::string version = older.getBank(i).Records.VERSION;
      EXPECT_FALSE(version.empty());
      EXPECT_EQ(newer.getBank(i).Records.VERSION.substr(0, version.size()), version);
    }
  }
  TMultiGbk multi(&log);
  ASSERT_TRUE(multi.LoadFromFile((TestDataDir() / "genbank/cor6_6.gb").string()));
  EXPECT_EQ(multi.Count(), 6);
  auto replacement = std::make_unique<TGbkObj>(&log);
  TGbkObj* kept = replacement.get();
  multi.setBank(5, std::move(replacement));
  EXPECT_EQ(&multi.getBank(5), kept);
  EXPECT_ANY_THROW(multi.setBank(6, std::make_unique<TGbkObj>(&log)));
}

TEST_F(OlderGenBankTest, LineRulesOfTheOlderParser) {
  TGbkObj gbk(&log);
  Parsed(gbk, {
                  "LOCUS       X1  12 bp    DNA",
                  "DEFINITION  first line only",
                  "            second line.",
                  "VERSION     X1.2",
                  "SOURCE      a bug",
                  "  ORGANISM  Escherichia coli",
                  "            Bacteria; Proteobacteria.",
                  "FEATURES             Location/Qualifiers",
                  "     source          1..12",
                  "                     /product=\"a very long",
                  "                     product name\"",
                  "                     /clone=\"never closed",
                  "                     /gene=\"lacZ\"",
                  "                     /isolate=\"last line",
              });
  const sequence::TBank& r = gbk.Records;
  EXPECT_EQ(r.DEFINITION, "first line only");
  EXPECT_EQ(r.VERSION, "X1.2"); // no blank after the accession
  EXPECT_EQ(r.SOURCE.Default, "a bug");
  EXPECT_EQ(r.SOURCE.Organism.Data, "Bacteria; Proteobacteria");
  // The features run to the end of the body when no ORIGIN follows.
  EXPECT_EQ(r.FEATURES.product, "a very long product name");
  EXPECT_EQ(r.FEATURES.gene, "lacZ");
  // An unclosed value runs to the next line's first quote, wherever that is.
  EXPECT_EQ(r.FEATURES.clone, "never closed /gene=");
  EXPECT_EQ(r.FEATURES.isolate, "");
  EXPECT_EQ(r.ORIGIN, "");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "[ERROR in FEATURES_SubFields]  Can't find field delimiter for /isolate=");

  // Only nucleotide letters of the sequence lines are kept, upper-cased; text on the ORIGIN line
  // is no sequence.
  TGbkObj withOrigin(&log);
  Parsed(withOrigin, {
                         "SOURCE      a plant",
                         "            of the cabbage family",
                         "  ORGANISM  Arabidopsis thaliana",
                         "            Eukaryota; Viridiplantae.",
                         "ORIGIN      Chromosome 1",
                         "        1 acgtuxnnry 12345",
                         "//",
                         "       11 ggg",
                     });
  EXPECT_EQ(withOrigin.Records.ORIGIN, "ACGTNNRY");
  EXPECT_EQ(withOrigin.Records.SOURCE.Default, "a plant of the cabbage family");
  // Only a lineage right after the SOURCE lines that begins with a domain of this list is kept.
  EXPECT_EQ(withOrigin.Records.SOURCE.Organism.Data, "");
}

TEST(OlderGenBankLines, KeywordAndContinuationTests) {
  EXPECT_TRUE(TGbkObj::IsKeywordLine("  ORGANISM  Homo sapiens", "ORGANISM"));
  EXPECT_TRUE(TGbkObj::IsKeywordLine("VERSION", "VERSION"));
  EXPECT_FALSE(TGbkObj::IsKeywordLine("VERSIONS    x", "VERSION"));
  EXPECT_TRUE(TGbkObj::IsContinuationLine("            more"));
  EXPECT_FALSE(TGbkObj::IsContinuationLine("  ORGANISM  x"));
  EXPECT_FALSE(TGbkObj::IsContinuationLine("    "));
  EXPECT_EQ(TGbkObj::LineValue("DEFINITION  text"), "text");
  EXPECT_EQ(TGbkObj::LineValue("SHORT"), "");
}
