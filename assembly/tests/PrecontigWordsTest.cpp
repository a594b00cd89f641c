#include "assembly/PrecontigWords.h"

#include "assembly/WordIndex.h"
#include "sequence/QuarnDNA.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace assembly;

namespace {

class TTexts {
public:
  explicit TTexts(uint32_t Seed) : FRandom(Seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  std::string Bases(int Length) {
    std::string s(static_cast<size_t>(Length), 'A');
    for (char& c : s)
      c = "ACGT"[Below(4)];
    return s;
  }
  // One merge-like change: a stretch replaced (marks set, letters added or dropped), or the text
  // grown at either end.
  std::string Changed(const std::string& Text) {
    std::string t = Text;
    switch (Below(5)) {
    case 0:
      return Bases(10 + Below(300)) + t;
    case 1:
      return t + Bases(10 + Below(300));
    default: {
      const size_t at = size_t(Below(int(t.size())));
      const size_t cut = std::min(t.size() - at, size_t(Below(200)));
      std::string middle = t.substr(at, cut);
      for (char& c : middle)
        if (Below(100) < 10) c = Below(2) ? '$' : '_';
      if (Below(2))
        middle.insert(size_t(Below(int(middle.size()) + 1)), Bases(1 + Below(5)));
      else if (!middle.empty())
        middle.erase(size_t(Below(int(middle.size()))), size_t(1 + Below(5)));
      return t.substr(0, at) + middle + t.substr(at + cut);
    }
    }
  }
  // A read of the text (with a few changes, or reversed), or one it does not hold.
  std::string Read(const std::string& Text) {
    const int n = 40 + Below(300);
    if (Below(6) == 0 || int(Text.size()) < n) return Bases(n);
    std::string r = Text.substr(size_t(Below(int(Text.size()) - n + 1)), size_t(n));
    if (Below(3) == 0) r[size_t(Below(n))] = 'T';
    return Below(2) ? sequence::ReverseComplement(r) : r;
  }

private:
  std::mt19937 FRandom;
};

} // namespace

TEST(PrecontigWords, FollowsTheTextThroughChangesAndAnswersAsTheWholeSearch) {
  // After every change the index gives the strand test's answer on the whole text, and the
  // diagonal of a read cut from one place is that place.
  for (int wordLen : {8, 20}) {
    TTexts make{uint32_t(wordLen)};
    TPrecontigWords words(wordLen);
    std::string text = make.Bases(2000);
    for (int step = 0; step < 700; ++step) {
      text = make.Changed(text);
      words.Update(text);
      ASSERT_EQ(words.Text(), text);
      ASSERT_TRUE(words.Usable());
      for (int k = 0; k < 4; ++k) {
        const std::string read = make.Read(text);
        ASSERT_EQ(words.Strand(read), FindOnBothStrandsHashed(text, read, wordLen))
            << "word " << wordLen << " step " << step;
      }
      // Known starts follow every change: a word found once is where the index says, or its
      // start is not known.
      int known = 0;
      for (int k = 0; k < 40; ++k) {
        const size_t at = size_t(make.Below(int(text.size()) - wordLen + 1));
        const std::string word = text.substr(at, size_t(wordLen));
        if (text.find(word) != at || text.find(word, at + 1) != std::string::npos) continue;
        const std::int64_t start = words.KnownStart(word);
        if (start >= 0) ++known;
        ASSERT_TRUE(start == -1 || start == std::int64_t(at)) << "step " << step;
      }
      EXPECT_GT(known, 0) << "step " << step;
      const int n = 200;
      const size_t at = size_t(make.Below(int(text.size()) - n + 1));
      const std::string copy = text.substr(at, n);
      // Every word found once points to the place it came from.
      for (const auto& [diagonal, position] : words.SharedWords(copy))
        EXPECT_EQ(diagonal, std::int64_t(at))
            << "word " << wordLen << " step " << step << " at " << position;
    }
  }
}

TEST(PrecontigWords, EdgeCasesOfTheTextAndTheRead) {
  TPrecontigWords words(4);
  words.Update("ACGTACGGTTCA");
  EXPECT_EQ(words.Strand("acgtac"), 1); // read taken as upper case
  EXPECT_EQ(words.Strand("TGAACC"), -1);
  EXPECT_EQ(words.Strand("ACGT"), 0); // no word but the last
  words.Update("");
  EXPECT_EQ(words.Strand("ACGTACGG"), 0);
  words.Update("ACGTTTTT");
  EXPECT_EQ(words.Strand("TTTTTA"), 1);
  // Lower case or bytes beyond ASCII: the callers take the plain way.
  words.Update("ACGTtttt");
  EXPECT_FALSE(words.Usable());
  words.Update("ACGT\xC3\xA9TTT");
  EXPECT_FALSE(words.Usable());
  words.Update("ACGTTTTTAC");
  EXPECT_TRUE(words.Usable());
  EXPECT_TRUE(words.SharedWords("GGGGGG").empty());
  using THits = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(words.SharedWords("CGTTA"), (THits{{1, 0}})); // CGTT occurs once
}
