/*
 * Merges FASTA files and a chromatogram into one FASTA file and compares the result byte by byte
 * with text built by hand. The called bases of the chromatogram are checked against a JSON
 * reference file that is searched as plain text. A second test separates two outcomes: input
 * without usable sequences, and an output path that cannot be written.
 */
#include "apps/pipeline/MergeFasta.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace pipeline;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The PBAS2 (called bases) value of a sample in the reference file.
std::string ReferenceBases(const std::string& sample, const std::string& tag) {
  const std::string json = ReadFileBytes(QUARN_TESTDATA_DIR "/abi-expected.json");
  // The tag is searched from the sample's name onward, so the first match after it is taken.
  // Sample and tag must both exist, and the JSON must have no space after the colon.
  const size_t at = json.find("\"" + sample + "\"");
  const size_t key = json.find("\"" + tag + "\":\"", at);
  // Skips the quote, the tag, and the quote, colon and quote that follow: tag size plus 4, or 9
  // characters for PBAS2. The value ends at the next quote, so it must not contain an escaped one.
  const size_t start = key + tag.size() + 4;
  return json.substr(start, json.find('"', start) - start);
}

} // namespace

TEST(MergeFasta, ThreeAndTwoRecordsAndAChromatogramInTheirOrder) {
  // Records long enough for the importer (it drops very short ones).
  const std::string s1(40, 'A'), s2 = std::string(30, 'G') + "CC", s3(35, 'T'), s4(50, 'C'),
                                 s5 = std::string(45, 'A') + "GGT";
  // The inputs differ in line ends and in wrapping, s1 being split over two lines. The output must
  // have CR LF throughout and each sequence on one line.
  const std::string a =
      WriteTestFile("in/a.fasta", ">r1 first\n" + s1.substr(0, 20) + "\n" + s1.substr(20) +
                                      "\n>r2\n" + s2 + "\n>r3 third \xC3\xA9t\xC3\xA9\n" + s3 +
                                      "\n")
          .string();
  const std::string b =
      WriteTestFile("in/b.fa", ">s1\r\n" + s4 + "\r\n>s2 last\r\n" + s5 + "\r\n").string();
  const std::string abi = QUARN_TESTDATA_DIR "/abi/3730.ab1";
  const std::string out = (TestHome() / "out/merged.fasta").string();
  // The fourth input does not exist. It lands in Skipped and does not stop the merge of the other
  // three.
  const TMergeResult result = MergeToFasta({a, b, abi, (TestHome() / "gone.fa").string()}, out);
  EXPECT_TRUE(result.Written);
  EXPECT_EQ(result.Files, 3);
  ASSERT_EQ(result.Skipped.size(), 1u);

  const std::string text = ReadFileBytes(out);
  // Each accented letter takes two bytes in the input but gives a single "?", so replacement goes
  // by character and not by byte.
  const std::string fasta = ">r1 first\r\n" + s1 + "\r\n>r2\r\n" + s2 + "\r\n>r3 third ?t?\r\n" +
                            s3 + "\r\n>s1\r\n" + s4 + "\r\n>s2 last\r\n" + s5 + "\r\n";
  ASSERT_EQ(text.substr(0, fasta.size()), fasta);
  // The chromatogram: one header, its called bases, each line ended by CR LF.
  const std::string rest = text.substr(fasta.size());
  const size_t eol = rest.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  EXPECT_EQ(rest[0], '>');
  // Of the 4 characters taken off, 2 are the line end of the header and 2 the final one. For
  // ">x\r\nACGT\r\n", eol is 2 and the size 10, which leaves 4 bases.
  const std::string bases = rest.substr(eol + 2, rest.size() - eol - 4);
  EXPECT_EQ(rest.substr(rest.size() - 2), "\r\n");
  EXPECT_EQ(bases, ReferenceBases("abi/3730.ab1", "PBAS2"));

  // A second merge of the same files gives the same file.
  MergeToFasta({a, b, abi}, out);
  EXPECT_EQ(ReadFileBytes(out), text);
}

TEST(MergeFasta, AnUnwritableOutputIsReportedAndAnUnreadableInputGivesNothing) {
  // The explicit length is needed because the text starts with a zero byte and would otherwise be
  // taken as empty.
  const std::string junk = WriteTestFile("junk.txt", std::string("\0\1\2\3", 4)).string();
  const std::string out = (TestHome() / "m.fa").string();
  // Written tells whether the output file could be written, not whether a sequence was found, so
  // it is true here.
  EXPECT_TRUE(MergeToFasta({junk}, out).Written);
  EXPECT_FALSE(MergeToFasta({junk}, "").Written);
  // A plain file named "blocker" stands where the output would need a folder, so that folder
  // cannot be made.
  WriteTestFile("blocker", "x");
  EXPECT_FALSE(MergeToFasta({junk}, (TestHome() / "blocker/m.fa").string()).Written);
}
