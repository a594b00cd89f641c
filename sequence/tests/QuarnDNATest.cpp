/*
 * Checks the free functions on bases, FASTA headers, word search, file types, record counts and
 * default settings. The tests share no state and can run in any order; most compare short
 * literals, while the record counts read stored GenBank files and small files written on the spot.
 * Many cases fix behaviour at the edges, such as empty input, lower case, non-ASCII characters and
 * missing files.
 */
#include "sequence/QuarnDNA.h"

#include "platform/Folders.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace sequence;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

// Each letter is complemented and the order reversed, so the first letter, A, ends up as the final
// T. T and U both give A, while A gives T, so a sequence with U does not come back after two
// passes.
TEST(QuarnDNA, ComplementFollowsTheIupacTableInBothCases) {
  EXPECT_EQ(ReverseComplement("ABCDGHKMRTUVY"), "RBAAYKMDCHGVT");
  EXPECT_EQ(ReverseComplement("abcdghkmrtuvy"), "rbaaykmdchgvt");
  EXPECT_EQ(ReverseComplement("ACGTN-"), "-NACGT");
  EXPECT_EQ(ReverseComplement("aUg"), "cAt");
  // S, W and N are their own complements; gaps and characters outside the table are only moved.
  EXPECT_EQ(ReverseComplement("SWN-x7"), "7x-NWS");
  EXPECT_EQ(ComplementBase(u'B'), u'V');
  EXPECT_EQ(ComplementBase('s'), 's');
  // Non-ASCII characters stay whole and in place of one character each.
  EXPECT_EQ(ReverseComplement("Aé"), "éT");
}

TEST(QuarnDNA, GCPercentCleansFirst) {
  // With no bases left there is no percentage, and -1 keeps that apart from a true 0.
  EXPECT_EQ(GCPercent(""), -1);
  EXPECT_EQ(GCPercent(" 12\r\n 3"), -1);
  EXPECT_EQ(GCPercent("GGCC"), 100);
  EXPECT_EQ(GCPercent("AC GT"), 50);
  // Lower case counts too: one G among three bases, with the fraction kept.
  EXPECT_DOUBLE_EQ(GCPercent("gAA"), 100.0 / 3);
}

TEST(QuarnDNA, CleaningReplacesForeignCharactersWithoutChangingTheLength) {
  EXPECT_EQ(CleanSeqText("a c\r\n-1x"), "ac-x");
  // Spaces and digits disappear first, leaving acux; then foreign letters are replaced one for
  // one. With false, u and x become N.
  EXPECT_EQ(CleanSequence("ac u1x", false), "acNN");
  // With true the replacement is a question mark and the accepted set differs: x stays, while a
  // gap, as in the case after next, is replaced.
  EXPECT_EQ(CleanSequence("ac u1x", true), "ac?x");
  EXPECT_EQ(CleanSequence("A-é*", false), "A-NN");
  // The two-byte letter counts as one character and gives one question mark, not two.
  EXPECT_EQ(CleanSequence("A-é*", true), "A???");
  EXPECT_EQ(TrimNs("NNACGnn"), "ACG");
  // A sequence of nothing but Ns is returned as it is, not emptied.
  EXPECT_EQ(TrimNs("nnnn"), "nnnn");
  EXPECT_EQ(TrimNs(""), "");
  EXPECT_EQ(RemoveGaps("-A--C-"), "AC");
}

TEST(QuarnDNA, FirstInvalidCharIsOneBasedAndUpperCased) {
  std::string ch = "unset";
  // Positions start at 1, so 0 can mean that nothing was found; ch is then left untouched.
  // Lower-case letters match the upper-case set.
  EXPECT_EQ(FirstInvalidChar("acgt", "CGATMRWSYKVHDBN", ch), 0);
  EXPECT_EQ(ch, "unset");
  EXPECT_EQ(FirstInvalidChar("acgtu", "CGATMRWSYKVHDBN", ch), 5);
  EXPECT_EQ(ch, "U");
}

TEST(QuarnDNA, FastaHeaders) {
  EXPECT_EQ(AsFastaHeader(""), "> ");
  EXPECT_EQ(AsFastaHeader(">x"), ">x");
  EXPECT_EQ(AsFastaHeader("x"), "> x");
  EXPECT_TRUE(IsEmptyFastaHeader("  >\r\n"));
  EXPECT_FALSE(IsEmptyFastaHeader("> a"));
  // The outer blanks go, CR and LF become one space each (hence two between the words), the
  // control character is dropped and the tab stays.
  EXPECT_EQ(CommentToFastaHeader("  one\r\ntwo\x01\tthree "), "> one  two\tthree");
  EXPECT_EQ(CommentToFastaHeader(">seq"), ">seq");
}

// The words come from the second argument. ACGTA with word length 4 has ACGT and CGTA, and only
// ACGT is searched for.
TEST(QuarnDNA, WordSearchNeverTriesTheLastWord) {
  EXPECT_TRUE(ContainsWordOf("xxACGTxx", "ACGTA", 4));
  // Every window of the target is looked at, the last one and a target of one word included.
  EXPECT_TRUE(ContainsWordOf("xxxxACGT", "ACGTA", 4));
  EXPECT_TRUE(ContainsWordOf("ACGT", "ACGTA", 4));
  EXPECT_FALSE(ContainsWordOf("ACG", "ACGTA", 4));
  // The only matching word is the last one: not tried.
  EXPECT_FALSE(ContainsWordOf("xxCGTAxx", "ACGTA", 4));
  // A text of exactly one word has only a last word, so nothing is tried even though the target
  // contains it.
  EXPECT_FALSE(ContainsWordOf("xxACGTxx", "ACGT", 4));
  EXPECT_FALSE(ContainsWordOf("ACGT", "ACGTA", 0));
  // The result is 1 for a match of the text as given, -1 for its reverse complement and 0 for
  // neither; case is ignored.
  EXPECT_EQ(FindOnBothStrands("TTTTACGTAGGG", "acgtagc", 5), 1);
  // Only the reverse complement of the text (XCCCGGTTTGA) shares a word with the target.
  EXPECT_EQ(FindOnBothStrands("AAAACCCGGTTTGA", "tcaaaccgggx", 6), -1);
  // The text is one word long, so neither strand offers a word to try.
  EXPECT_EQ(FindOnBothStrands("GGGACGTAGCCC", "ACGTA", 5), 0);
  EXPECT_EQ(FindOnBothStrands("GGGACGTAGCCC", "TTTTT", 3), 0);
}

TEST(QuarnDNA, FileTypesByExtensionIgnoringCase) {
  // Only an extension after the last folder separator counts: the dot in /dir.fa/noext and the
  // bare name fasta give no type.
  const std::pair<const char*, TBioFileType> cases[] = {
      {"/data/x.FA", bfFAS}, {"a.ab1", bfABI},         {"b.SCF", bfSCF},          {"c.gbk", bfGBK},
      {"d.ab", bfABI},       {"e.gbwithparts", bfGBK}, {"f.fastq", bfNone},       {"g.Seq", bfSEQ},
      {"h.TXT", bfTXT},      {"i.ab!", bfABI},         {"/dir.fa/noext", bfNone}, {"fasta", bfNone},
      {"j.fsta", bfFAS},     {"k.Fas", bfFAS},         {"l.gb", bfGBK},
  };
  for (const auto& [name, type] : cases)
    EXPECT_EQ(GetBioFileType(name), type) << name;
  EXPECT_TRUE(IsProjectFile("/p/run.weltoproj"));
  EXPECT_TRUE(IsChromatogramFile("x.scf"));
  // GenBank files count as sequence files but not as plain ones.
  EXPECT_FALSE(IsPlainSequenceFile("x.gb"));
  EXPECT_TRUE(IsSequenceFile("x.gb"));
  EXPECT_FALSE(IsSequenceFile("x.weltoproj"));
}

TEST(QuarnDNA, RecordCountsTakeOnlyLineStarts) {
  const auto gb = TestDataDir() / "genbank";
  for (const char* single : {"iro.gb", "pBAD30.gb", "bad_origin_wrap.gb", "NC_005816.gb"}) {
    EXPECT_EQ(CountGenBankRecords(gb / single), 1) << single;
    EXPECT_FALSE(IsMultiGenBankFile(gb / single)) << single;
  }
  EXPECT_EQ(CountGenBankRecords(gb / "cor6_6.gb"), 6);
  EXPECT_TRUE(IsMultiGenBankFile(gb / "cor6_6.gb"));
  // Records are counted by their end markers, so a record without one is not counted.
  EXPECT_EQ(CountGenBankRecords(gb / "no_end_marker.gb"), 0);
  EXPECT_EQ(CountGenBankRecords(gb / "missing.gb"), -1);
  // End markers with nothing before them end no records, as the reader sees it.
  const std::string record = "LOCUS       X\n//\n";
  EXPECT_EQ(CountGenBankRecords(WriteTestFile("m.gb", "//\n \t\n//\r\n" + record + "//\n//")), 1);
  // The line /x is content and not a marker, so the // after it closes a record of its own: 1 + 1
  // + 1 = 3.
  EXPECT_EQ(CountGenBankRecords(WriteTestFile("n.gb", record + "/x\n//\n" + record)), 3);
  EXPECT_EQ(CountFastaRecords(gb / "NC_005816.fna"), 1);

  // The byte order mark does not hide the first header, and a lone CR ends a line, so >three
  // counts. The > signs inside lines do not.
  const auto fasta = WriteTestFile("three.fasta", "\xEF\xBB\xBF>one > not a record\r\nACGT\r\n"
                                                  ">two\nAC>GT\r>three\rA");
  EXPECT_EQ(CountFastaRecords(fasta), 3);
  EXPECT_TRUE(IsMultiFastaFile(fasta));
  const auto single = WriteTestFile("one.fa", ">a>b\r\nACGT\r\n");
  EXPECT_FALSE(IsMultiFastaFile(single));
  // Two headers are not enough: the .txt extension rules the file out.
  EXPECT_FALSE(IsMultiFastaFile(WriteTestFile("one.txt", ">a\n>b\n")));
  EXPECT_EQ(CountFastaRecords(WriteTestFile("none.fa", "")), 0);
  // A missing file raises here, whereas CountGenBankRecords returns -1.
  EXPECT_THROW(IsMultiFastaFile(testing_support::TestHome() / "missing.fasta"), std::runtime_error);
}

TEST(QuarnDNA, RecordPrefixesHaveLeadingZerosToTheLastIndex) {
  EXPECT_EQ(RecordNamePrefix(0, 3), "[0] ");
  EXPECT_EQ(RecordNamePrefix(9, 10), "[9] ");
  // The width follows the last index, Count - 1: 12 records end at 11 and need two digits, while
  // 10 end at 9 and need one.
  EXPECT_EQ(RecordNamePrefix(0, 12), "[00] ");
  EXPECT_EQ(RecordNamePrefix(11, 12), "[11] ");
  EXPECT_EQ(PrefixRecordFileName("/data/seqs.fasta", 2, 3), "/data/[2] seqs.fasta");
  EXPECT_EQ(PrefixRecordFileName("seqs.gb", 1, 101), "[001] seqs.gb");
}

TEST(QuarnDNA, DefaultsAndRecords) {
  REngTrim trim;
  SetDefaultEngTrim(trim);
  EXPECT_EQ(trim.GoodBasesNr, 60);
  EXPECT_EQ(trim.WindLength, 16);
  EXPECT_EQ(trim.GoodQVTresh, 20);
  REngAsm assembly;
  SetDefaultEngAsm(assembly);
  EXPECT_EQ(assembly.WordSize, 20);
  EXPECT_EQ(assembly.IdentProc, 75);
  EXPECT_EQ(assembly.MinOverlap, 25);
  REngSNP snp;
  SetDefaultEngSNP(snp);
  EXPECT_EQ(snp.ScanDistance, 50);
  EXPECT_EQ(snp.AreaRatio, 50);
  EXPECT_EQ(snp.OverlapArea, 70);
  const TFastaRec rec{"> x", "ACGT", "", "/f.fa"};
  // AsSequence puts its own > in front, even though this comment already starts with one.
  EXPECT_EQ(rec.AsSequence(), ">> x\r\nACGT");
  EXPECT_EQ(GetNgsToolsFolder(), platform::ProgramFolder().string());
}

TEST(QuarnDNA, SixteenBitLettersRoundTrip) {
  // The accented letter must be one 16-bit unit, so that positions match characters.
  EXPECT_EQ(TextToChars("AC-é"), std::u16string(u"AC-é"));
  EXPECT_EQ(CharsToText(u"AC-é"), "AC-é");
  EXPECT_EQ(CharsToText(TextToChars("A\xE9")), "A\xE9"); // a malformed byte survives
  EXPECT_EQ(CharToText(u'?'), "?");
}
