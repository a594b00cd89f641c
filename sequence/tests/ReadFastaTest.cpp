#include "sequence/ReadFasta.h"
#include "sequence/ReadFastaM.h"

#include "FormatTestSupport.h"
#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace sequence;
using namespace format_test;
using foundation::lvWarnings;
using testing::ElementsAre;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

class ReadFastaTest : public format_test::TLoggedTest {
protected:
  TFastaObj fasta{&log};
  TMultiFasta multi{&log};

  std::string File(const std::string& name, const std::string& text) {
    return WriteTestFile(name, text).string();
  }
};

} // namespace

TEST_F(ReadFastaTest, SequenceTextIsCleaned) {
  ASSERT_TRUE(fasta.LoadFromFile(File("a.fasta", ">t1\r\nacgU X-12\r\nTTGG cc\r\n"), false));
  EXPECT_EQ(fasta.Bases(), "acgNNTTGGcc");
  EXPECT_EQ(fasta.Comment(), ">t1");
  EXPECT_EQ(fasta.ParentType(), bfFAS);
  EXPECT_FALSE(fasta.IsPart);
  // Lines may end in CR alone; the title may be anywhere in the first line.
  ASSERT_TRUE(fasta.LoadFromFile(File("b.seq", "x >t2\rACGTACGTAC\r"), false));
  EXPECT_EQ(fasta.Comment(), "> x >t2");
  EXPECT_EQ(fasta.Bases(), "ACGTACGTAC");
  EXPECT_EQ(fasta.ParentType(), bfSEQ);
}

TEST_F(ReadFastaTest, TenBasesAreTheLeast) {
  EXPECT_FALSE(fasta.LoadFromFile(File("9.fa", ">x\nACGTACGTA\n"), false));
  EXPECT_THAT(Errors(), ElementsAre("The sequence is too short!"));
  EXPECT_TRUE(fasta.LoadFromFile(File("10.fa", ">x\nACGTACGTAC\n"), false));
  log.Clear(false);
  EXPECT_FALSE(multi.LoadFromFile(File("9.fa", ">x\nACGTACGTA\n"), false));
  EXPECT_THAT(Errors(), ElementsAre("A sub-sequence was not loaded because it is too short!"));
  EXPECT_TRUE(multi.LoadFromFile(File("10.fa", ">x\nACGTACGTAC\n"), false));
}

TEST_F(ReadFastaTest, CleanEndsTrimsNRuns) {
  const std::string name = File("n.fa", ">x\nNNNACGTAC\nGTACGNN\n");
  ASSERT_TRUE(fasta.LoadFromFile(name, true));
  EXPECT_EQ(fasta.Bases(), "ACGTACGTACG");
  ASSERT_TRUE(multi.LoadFromFile(name, true));
  EXPECT_EQ(multi.getFasta(0).Bases(), "ACGTACGTACG");
  ASSERT_TRUE(fasta.LoadFromFile(File("allN.fa", ">x\nnnnnnnnnnn\n"), true));
  EXPECT_EQ(fasta.Bases(), "nnnnnnnnnn");
}

TEST_F(ReadFastaTest, FileWithoutTitle) {
  const std::string name = File("plain.txt", "ACGTACGTAC\nGG\n");
  ASSERT_TRUE(fasta.LoadFromFile(name, false));
  EXPECT_EQ(fasta.Comment(), "> plain");
  EXPECT_EQ(fasta.ParentType(), bfTXT);
  ASSERT_TRUE(multi.LoadFromFile(name, false));
  ASSERT_EQ(multi.Count(), 1);
  EXPECT_EQ(multi.getFasta(0).Comment(), ">");
  EXPECT_EQ(multi.getFasta(0).Bases(), "ACGTACGTACGG");
  EXPECT_EQ(multi.getFasta(0).ShortName(), "plain.txt");
}

TEST_F(ReadFastaTest, RefusalsOfBothLoaders) {
  const std::string blank = File("blank.fasta", "\r\n\r\n");
  const std::string foreign = File("x.fastq", "@x\nACGT\n");
  for (bool viaList : {false, true}) {
    log.Clear(false);
    auto load = [&](const std::string& name) {
      return viaList ? multi.LoadFromFile(name, false) : fasta.LoadFromFile(name, false);
    };
    EXPECT_FALSE(load("/nonexistent/a.fasta"));
    EXPECT_FALSE(load(foreign));
    EXPECT_FALSE(load(blank));
    EXPECT_THAT(Errors(), ElementsAre("The file does not exist", "/nonexistent/a.fasta",
                                      "Only the following Fasta formats are supported: fasta, fa, "
                                      "fas, fst, fsa, fsta, seq, txt.",
                                      foreign, "This FASTA file is blank"));
  }
}

TEST_F(ReadFastaTest, MultiFastaRecords) {
  const std::string name = File("three.fasta", ">r1 a->b\nACGTACGTAC\n>r2\nCCCCCCCCCCCC\n"
                                               ">r3\nGGGGGGGGGGGGGG\n>short\nAC\n>last\n");
  ASSERT_TRUE(fasta.LoadFromFile(name, false));
  EXPECT_TRUE(fasta.IsPart);
  EXPECT_EQ(fasta.Bases(), "ACGTACGTAC");
  EXPECT_THAT(LogTexts(log, lvWarnings),
              ElementsAre("This is a multiFASTA file. Only the first sequence was loaded!"));
  log.Clear(false);
  ASSERT_TRUE(multi.LoadFromFile(name, false));
  ASSERT_EQ(multi.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(multi.getFasta(i).ShortName(), "[" + std::to_string(i) + "] three.fasta");
    EXPECT_TRUE(multi.getFasta(i).IsPart);
  }
  EXPECT_EQ(multi.getFasta(0).Comment(), ">r1 a->b");
  EXPECT_EQ(multi.getFasta(2).Bases(), std::string(14, 'G'));
  // The short record is refused; the title on the last line is passed over in silence.
  EXPECT_THAT(Errors(), ElementsAre("A sub-sequence was not loaded because it is too short!"));
}

// A ">" inside a title line is no second record.
TEST_F(ReadFastaTest, OnlyTitleLinesCountAsRecords) {
  ASSERT_TRUE(fasta.LoadFromFile(File("one.fasta", ">gene a->b >c\nACGTACGTACGT\n"), false));
  EXPECT_FALSE(fasta.IsPart);
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_TRUE(multi.LoadFromFile(File("one.fasta", ">gene a->b >c\nACGTACGTACGT\n"), false));
  EXPECT_EQ(multi.getFasta(0).ShortName(), "one.fasta");
  // A first title with text before its ">" is a record all the same: the next title is not
  // read as bases.
  const std::string two = File("two.fasta", "x >t1\nACGTACGTAC\n>t2\nGGGGGGGGGGGG\n");
  ASSERT_TRUE(fasta.LoadFromFile(two, false));
  EXPECT_TRUE(fasta.IsPart);
  EXPECT_EQ(fasta.Bases(), "ACGTACGTAC");
  ASSERT_TRUE(multi.LoadFromFile(two, false));
  ASSERT_EQ(multi.Count(), 2);
  EXPECT_EQ(multi.getFasta(1).ShortName(), "[1] two.fasta");
}

TEST_F(ReadFastaTest, TwelveRecordsGetTwoDigitPrefixes) {
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += ">r" + std::to_string(i) + "\nACGTACGTACGT\n";
  ASSERT_TRUE(multi.LoadFromFile(File("twelve.fas", text), false));
  ASSERT_EQ(multi.Count(), 12);
  EXPECT_EQ(multi.getFasta(0).ShortName(), "[00] twelve.fas");
  EXPECT_EQ(multi.getFasta(11).ShortName(), "[11] twelve.fas");
}

TEST_F(ReadFastaTest, WritingByFormat) {
  fasta.SetBases(std::string(140, 'A'));
  fasta.SaveAsFasta((TestHome() / "w.fasta").string(), true);
  const std::string row(70, 'A');
  EXPECT_EQ(ReadFileBytes(TestHome() / "w.fasta"), "> w\r\n" + row + "\r\n" + row + "\r\n");
  fasta.SetBases(std::string(71, 'A'));
  fasta.Save(true);
  EXPECT_EQ(ReadFileBytes(TestHome() / "w.fasta"), "> w\r\n" + row + "\r\nA");
  fasta.Save(false);
  EXPECT_EQ(ReadFileBytes(TestHome() / "w.fasta"), "> w\r\n" + row + "A");

  fasta.SaveAsSEQ((TestHome() / "w.seq").string());
  EXPECT_EQ(ReadFileBytes(TestHome() / "w.seq"), row + "A");
  EXPECT_EQ(fasta.ParentType(), bfSEQ);
  EXPECT_EQ(fasta.ShortName(), "w.fasta");

  fasta.SetFileName((TestHome() / "x.fas").string());
  fasta.Save_AutoDetect();
  EXPECT_EQ(ReadFileBytes(TestHome() / "x.fas"), "> w\r\n" + row + "\r\nA");
  fasta.SetFileName((TestHome() / "x.abi").string());
  fasta.Save_AutoDetect();
  EXPECT_THAT(Errors(),
              ElementsAre("Cannot autodetect file type: " + (TestHome() / "x.abi").string()));
  EXPECT_FALSE(std::filesystem::exists(TestHome() / "x.abi"));
}

// Titles are 8-bit text: Windows-1252 files read correctly and are written back as they were.
TEST_F(ReadFastaTest, EightBitTitlesRoundTrip) {
  const std::string bytes = ">caf\xE9\r\nACGTACGTAC\r\n";
  ASSERT_TRUE(multi.LoadFromFile(File("cp.fasta", bytes), false));
  EXPECT_EQ(multi.getFasta(0).Comment(), ">caf\xC3\xA9");
  multi.SaveToFile((TestHome() / "cp2.fasta").string());
  EXPECT_EQ(ReadFileBytes(TestHome() / "cp2.fasta"), bytes);
}

TEST_F(ReadFastaTest, AllSequencesWithSeparatorsAndWithoutComments) {
  multi.Add("a.fasta", "ACGT", "first");
  multi.Add("b.fasta", "GG-TT", ">second");
  EXPECT_EQ(multi.GetAllSequences(), "> first\r\nACGT\r\n>second\r\nGGTT\r\n");
  multi.ExtraSeparator = true;
  multi.NoComments = true;
  EXPECT_EQ(multi.GetAllSequences(), "ACGT\r\n\r\nGGTT\r\n\r\n");
  multi.UseNameAsComment();
  EXPECT_EQ(multi.getFasta(1).Comment(), "> b");
}

// Names made of record titles stay one file inside the output folder.
TEST_F(ReadFastaTest, SplitNamesStayInTheOutputFolder) {
  multi.Add("/data/src.fasta", "ACGTACGTAC", "../../evil/name");
  multi.Add("/data/src.fasta", "CCCCCCCCCC", "..");
  multi.OutputFolder = (TestHome() / "split/").string();
  multi.Name_UseComments = true;
  multi.Name_UseIncrement = true;
  multi.Name_CustomName = "x:y";
  multi.Split2Fasta();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(TestHome() / "split"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("srcx_y .. 2.Fasta", "srcx_y .._.._evil_name 1.Fasta"));
  EXPECT_EQ(ReadFileBytes(TestHome() / "split" / "srcx_y .. 2.Fasta"), "> ..\r\nCCCCCCCCCC");
}

// Split files named from titles: equal titles get numbered names instead of replacing each
// other, and titles that would make hidden files ("." and "..", or a leading dot) do not.
TEST_F(ReadFastaTest, SplitNamesAreUniqueAndNeverHidden) {
  const std::pair<const char*, const char*> records[] = {
      {"same", "same.Fasta"},      {"same", "same (2).Fasta"},        {"SAME", "SAME (3).Fasta"},
      {".", "Record 4.Fasta"},     {"..", "Record 5.Fasta"},          {"", "Record 6.Fasta"},
      {".hidden", "hidden.Fasta"}, {"Record 4", "Record 4 (2).Fasta"}};
  std::string bases = "ACGTACGTAC";
  for (const auto& [title, name] : records) {
    multi.Add("/data/src.fasta", bases, title);
    bases += "A";
  }
  multi.OutputFolder = (TestHome() / "split/").string();
  multi.Name_UseOrigName = false;
  multi.Name_UseComments = true;
  multi.Split2Fasta();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(TestHome() / "split"))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names.size(), std::size(records));
  bases = "ACGTACGTAC";
  for (const auto& [title, name] : records) {
    EXPECT_EQ(ReadFileBytes(TestHome() / "split" / name),
              multi.getFasta(int(bases.size()) - 10).Comment() + "\r\n" + bases)
        << name;
    bases += "A";
  }
}

// The multi-FASTA reader cleans whole records at once, 16 letters at a time where it can: what
// crosses lines and those blocks must come out as line by line.
TEST_F(ReadFastaTest, RecordsAcrossLinesAndBlocks) {
  struct TCase {
    std::string Text;
    bool CleanEnds;
    std::vector<std::pair<std::string, std::string>> Records; // comment, bases
  };
  const std::string acgt16 = "ACGTacgtACGTacgt";
  const std::vector<TCase> cases = {
      // Line breaks of every kind, blank lines, a title without a name.
      {">\r\n" + acgt16 + "\r" + acgt16 + "\n\n\r\n>b\rCCCCCCCCCCCC",
       false,
       {{">", acgt16 + acgt16}, {">b", "CCCCCCCCCCCC"}}},
      // Gaps, digits, blanks and a tab inside a block of 16; bad letters and UTF-8 become N.
      {">g\nACGTACG-TACG 1TAC\tACGTACGTACGTACGTU\xC3\xA9X\n",
       false,
       {{">g", "ACGTACGTACGTACNACGTACGTACGTACGTNNN"}}},
      // N runs at the ends go across line breaks; inner ones stay.
      {">n\nNNNN\r\nnnACGTACGTACGTACGTNNACGT\r\nNN\r\nn\n",
       true,
       {{">n", "ACGTACGTACGTACGTNNACGT"}}},
      // A ">" inside a sequence line makes that whole line a title.
      {">a\nACGTACGTACGTACGTACGT\nGGGGGGGGGGGG>x\nTTTTTTTTTTTT\n",
       false,
       {{">a", "ACGTACGTACGTACGTACGT"}, {"> GGGGGGGGGGGG>x", "TTTTTTTTTTTT"}}},
  };
  std::vector<TCase> all = cases;
  // Lines of every length from 1 to 40 (a break at every place of a block of 16), and an N run
  // that ends a line before the text's end.
  std::string lines, joined;
  for (int length = 1; length <= 40; ++length) {
    const std::string line = (acgt16 + acgt16 + acgt16).substr(size_t(length % 7), size_t(length));
    lines += line + "\n";
    joined += line;
  }
  all.push_back({">w\n" + lines + "ACGTACGTACGTACGTNN\nNNNN\n",
                 true,
                 {{">w", joined + acgt16.substr(0, 4) + "ACGTACGTACGT"}}});
  for (const TCase& c : all) {
    SCOPED_TRACE(c.Text);
    ASSERT_TRUE(multi.LoadFromFile(File("case.fasta", c.Text), c.CleanEnds));
    ASSERT_EQ(multi.Count(), int(c.Records.size()));
    for (int r = 0; r < multi.Count(); ++r) {
      EXPECT_EQ(multi.getFasta(r).Comment(), c.Records[size_t(r)].first);
      EXPECT_EQ(multi.getFasta(r).Bases(), c.Records[size_t(r)].second);
    }
  }
  EXPECT_TRUE(Errors().empty());
}
