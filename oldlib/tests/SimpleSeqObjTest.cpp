/*
 * Loads and saves small files and checks the bases, header, type and log that TSimpleSeqObj ends
 * up with, then tries GCPercent on short texts.
 */
#include "oldlib/SimpleSeqObj.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace oldlib;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(SimpleSeqObj, LoadsCleanedBasesAndTheHeader) {
  TSimpleSeqObj seq;
  // The blank and the empty row vanish, lower case is raised, and each X becomes N because it is
  // not among the accepted codes.
  ASSERT_TRUE(seq.LoadFromFile(WriteTestFile("a.fasta", ">read 1\r\nACGT acgt\r\n\r\nNNXX\r\n")));
  EXPECT_EQ(seq.Bases(), "ACGTACGTNNNN");
  EXPECT_EQ(seq.Comment(), ">read 1");
  EXPECT_EQ(seq.FileType, sfFASTA);
  EXPECT_FALSE(seq.IsMultiFasta);
}

TEST(SimpleSeqObj, ATextFileWithoutHeaderGetsItsNameAsComment) {
  TSimpleSeqObj seq;
  ASSERT_TRUE(seq.LoadFromFile(WriteTestFile("plain.txt", "acgtn\n")));
  EXPECT_EQ(seq.Comment(), "> plain");
  EXPECT_EQ(seq.FileType, sfTXT);
}

TEST(SimpleSeqObj, AMultiFastaLoadsOnlyItsFirstLine) {
  TSimpleSeqObj seq;
  // "CC" belongs to the first sample too, but just the row after the header is taken.
  ASSERT_TRUE(seq.LoadFromFile(WriteTestFile("m.fa", ">a\naa-A a^\nCC\n>b\nGGGG\n>c\nTTTT\n")));
  EXPECT_TRUE(seq.IsMultiFasta);
  EXPECT_EQ(seq.Bases(), "AAAA"); // upper case, without blanks, "-" and "^"
  EXPECT_NE(seq.Log.WarningText().find("containing 3 samples"), std::string::npos);
}

TEST(SimpleSeqObj, RefusesOtherFiles) {
  TSimpleSeqObj seq;
  EXPECT_FALSE(seq.LoadFromFile(WriteTestFile("a.ab1", "x")));
  EXPECT_FALSE(seq.LoadFromFile((TestHome() / "none.fasta").string()));
  // Each load clears the log first, so the message about "a.ab1" is gone.
  EXPECT_EQ(seq.Log.AllText(), "The file does not exist or it is not valid!\r\n" +
                                   (TestHome() / "none.fasta").string());
}

TEST(SimpleSeqObj, SavesRowsOf70AndKeepsTheLongerHeader) {
  TSimpleSeqObj seq;
  seq.SetBases(std::string(150, 'A'));
  seq.SetComment("> x");
  const auto file = (TestHome() / "out.fasta").string();
  ASSERT_TRUE(seq.SaveAsFasta(file));
  // ExtraComment is empty, so a save adds only its two blanks to the header; 150 bases give rows
  // of 70, 70 and 10, the last without a break.
  EXPECT_EQ(ReadFileBytes(file), "> x  \r\n" + std::string(70, 'A') + "\r\n" +
                                     std::string(70, 'A') + "\r\n" + std::string(10, 'A'));
  ASSERT_TRUE(seq.SaveAsFasta(file));
  EXPECT_EQ(seq.Comment(), "> x    ");
}

TEST(SimpleSeqObj, GcPercent) {
  EXPECT_EQ(GCPercent("GGCC"), 100);
  EXPECT_EQ(GCPercent("AT"), 0);
  EXPECT_EQ(GCPercent(""), -1);
  EXPECT_EQ(GCPercent("gc at"), 50);
}
