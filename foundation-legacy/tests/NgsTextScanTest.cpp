// The 16-byte steps of the read checks find the same first bad byte as a plain scan.
#include "foundation-legacy/NgsTextScan.h"

#include <gtest/gtest.h>

#include <string>

using namespace legacy::ngs_text;

TEST(NgsTextScan, FirstInvalidLetterAtEveryPosition) {
  const std::string good = "ACGTNACGTNacgtnRYKMACGTNACGTNACGTNACGTNA"; // IUPAC and lower case
  EXPECT_EQ(FirstInvalidLetter(good, TLetters::Nucleotides), std::string_view::npos);
  for (size_t at = 0; at < good.size(); ++at)
    for (char bad : {'#', 'X', '\x80', '-'}) {
      std::string text = good;
      text[at] = bad;
      EXPECT_EQ(FirstInvalidLetter(text, TLetters::Nucleotides), at) << at << " " << int(bad);
    }
  std::string protein = good;
  protein[20] = 'X';
  EXPECT_EQ(FirstInvalidLetter(protein, TLetters::Sequence), std::string_view::npos);
}

TEST(NgsTextScan, FirstControlByteAtEveryPosition) {
  const std::string name = "M0001:12:FC1AB:1:1101:1000:2000 1:N:0:\tATCACG caf\xC3\xA9";
  EXPECT_EQ(FirstControlByte(name), std::string_view::npos); // a tab and UTF-8 are no control
  for (size_t at = 0; at < name.size(); ++at)
    for (char bad : {'\x01', '\x1F', '\x7F', '\r'}) {
      std::string text = name;
      text[at] = bad;
      EXPECT_EQ(FirstControlByte(text), at) << at;
    }
}
