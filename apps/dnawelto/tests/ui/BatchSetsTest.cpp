// Batch sets: grouping by file-name pattern and by sub-folder, and how the sets are shown.
#include "apps/dnawelto/ui/BatchSets.h"

#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::MessageOf;
using testing_support::TestHome;
using testing_support::WriteTestFile;

using Lines = std::vector<std::string>;

// Gives each name the same folder, as the sets hold full paths. The files are never created:
// pattern grouping works on the names in the list.
std::vector<std::string> InFolder(const Lines& names) {
  std::vector<std::string> files;
  for (const auto& name : names)
    files.push_back("/data/run/" + name);
  return files;
}

// One row of the grouping table: the settings and input names, then what MakeSets, ShowSets and
// PatternGetFixedPart must give for them.
struct PatternCase {
  const char* what;
  TPatternType type;
  TPatternLocation location;
  const char* separator;
  // Positions count from 1 and the stop is exclusive: 1 and 3 take "AB" out of "AB12". Equal
  // values mean an empty selection.
  int selStart, selStop;
  Lines inputs;
  std::vector<Lines> sets; // bare names
  // Files whose key no other file shares, in input order. It stays empty when the selection is
  // empty, although nothing was grouped then.
  Lines unpaired;
  // In the shown lines a name loses its extension and gets four spaces in front; " ---" stands
  // between two sets.
  Lines shown;
  const char* firstKey; // the key of the first input
};

TEST(TBatchSets, PatternGroupingTable) {
  // Two rows traced: with "-R" the name "A1-r1" matches without regard to case and gives the key
  // "A1-", while "A1-F1" has no "-R" and stays unpaired. With the second part invariable, "X_F"
  // and "Y_F" both give "F" and form a set. In the last row "C" is shorter than the fixed range
  // and stays alone.
  const std::vector<PatternCase> cases = {
      {"partners follow the first file in reverse input order",
       ptSeparator,
       plStart,
       "_",
       3,
       4,
       {"A1_1.ab1", "A1_2.ab1", "A1_3.ab1"},
       {{"A1_1.ab1", "A1_3.ab1", "A1_2.ab1"}},
       {},
       {"    A1_1", "    A1_3", "    A1_2"},
       "A1_"},
      {"an empty selection groups nothing",
       ptSeparator,
       plStart,
       "",
       3,
       3,
       {"A1_F.ab1", "A1_R.ab1"},
       {},
       {},
       {"No paires detected."},
       ""},
      {"names without the separator stay unpaired instead of sharing the empty key",
       ptSeparator,
       plStart,
       "_",
       3,
       4,
       {"A1_F.ab1", "B7.ab1", "A1_R.ab1", "C9.ab1"},
       {{"A1_F.ab1", "A1_R.ab1"}},
       {"B7.ab1", "C9.ab1"},
       {"    A1_F", "    A1_R", " ", "Unpaired: ", "    B7", "    C9"},
       "A1_"},
      {"keys compare with case, the separator is found without",
       ptSeparator,
       plStart,
       "X",
       3,
       4,
       {"a1xG.ab1", "A1xF.ab1", "A1xR.ab1"},
       {{"A1xF.ab1", "A1xR.ab1"}},
       {"a1xG.ab1"},
       {"    A1xF", "    A1xR", " ", "Unpaired: ", "    a1xG"},
       "a1x"},
      {"a longer separator: the key ends with its first character",
       ptSeparator,
       plStart,
       "-R",
       4,
       6,
       {"A1-r1.ab1", "A1-R2.ab1", "A1-F1.ab1"},
       {{"A1-r1.ab1", "A1-R2.ab1"}},
       {"A1-F1.ab1"},
       {"    A1-r1", "    A1-R2", " ", "Unpaired: ", "    A1-F1"},
       "A1-"},
      {"second part invariable: the key follows the separator",
       ptSeparator,
       plEnd,
       "_",
       2,
       3,
       {"X_F.ab1", "Y_F.ab1", "X_R.ab1", "Y_R.ab1"},
       {{"X_F.ab1", "Y_F.ab1"}, {"X_R.ab1", "Y_R.ab1"}},
       {},
       {"    X_F", "    Y_F", " ---", "    X_R", "    Y_R"},
       "F"},
      {"fixed character range of the bare name",
       ptFixed,
       plStart,
       "",
       1,
       3,
       {"AB12.scf", "CD12.scf", "AB34.scf", "C"},
       {{"AB12.scf", "AB34.scf"}},
       {"CD12.scf", "C"},
       {"    AB12", "    AB34", " ", "Unpaired: ", "    CD12", "    C"},
       "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The sets object holds a pointer to this list, so the list is declared first and outlives it.
    const std::vector<std::string> inputs = InFolder(c.inputs);
    TBatchSets sets;
    sets.BatchType = assembly::baBatchPtrn;
    sets.PatternType = c.type;
    sets.PatLocation = c.location;
    sets.Separator = c.separator;
    sets.SelStart = c.selStart;
    sets.SelStop = c.selStop;
    sets.InputFiles = &inputs;
    sets.MakeSets();
    // The count is asserted because the loop below indexes Sets by the expected number and would
    // run past the end if there were fewer.
    ASSERT_EQ(sets.TotalSets, static_cast<int>(c.sets.size()));
    for (size_t s = 0; s < c.sets.size(); ++s)
      EXPECT_EQ(sets.Sets[s], InFolder(c.sets[s]));
    EXPECT_EQ(sets.UnPaired, InFolder(c.unpaired));
    EXPECT_EQ(sets.ShowSets(), c.shown);
    // The key comes from the bare name, not the full path, and keeps its letter case: "a1xG.ab1"
    // gives "a1x", which is why it does not join the "A1x" files.
    EXPECT_EQ(sets.PatternGetFixedPart(c.inputs.front()), c.firstKey);
  }
}

TEST(TBatchSets, SetNamesFoldersAndText) {
  std::vector<std::string> inputs;
  // The key includes the separator, so "S1_" and "S10_" stay different although one name begins
  // like the other.
  for (int i = 1; i <= 100; ++i)
    for (const char* end : {"_F.ab1", "_R.ab1"})
      inputs.push_back("/data/run/S" + std::to_string(i) + end);
  TBatchSets sets;
  sets.BatchType = assembly::baBatchPtrn;
  sets.PatternType = ptSeparator;
  sets.Separator = "_";
  // The selection fits the separator in "S1_F" only. In "S100_F" it stands at position 5, yet 100
  // sets are expected: the separator is searched for in each name.
  sets.SelStart = 3;
  sets.SelStop = 4;
  sets.InputFiles = &inputs;
  sets.MakeSets();
  ASSERT_EQ(sets.TotalSets, 100);
  // The number shown is the index plus one, padded to two digits, so index 0 gives "01" and index
  // 99 gives "100". The name of the set's first file follows.
  EXPECT_EQ(sets.GetSetName(0), "Set 01 S1_F");
  EXPECT_EQ(sets.GetSetName(99), "Set 100 S100_F");
  EXPECT_EQ(sets.GetSetFolder(0), "/data/run/");
  // Two lines of 8 characters with their line breaks make 20, and " ---" brings it to 24.
  EXPECT_EQ(sets.ShowSetsS().substr(0, 24), "    S1_F\r\n    S1_R\r\n ---");
  // The valid indexes are 0 to 99, so 100 is the first one refused.
  EXPECT_EQ(MessageOf([&] { sets.GetSetName(100); }), "Invalid set index: 100");

  // Another grouping starts afresh.
  sets.SelStop = sets.SelStart;
  // Equal start and stop make the selection empty, so the 100 sets of the first call must give way
  // to none.
  sets.MakeSets();
  EXPECT_EQ(sets.TotalSets, 0);
  EXPECT_EQ(sets.ShowSetsS(), "No paires detected.\r\n");

  sets.BatchType = assembly::baManual;
  EXPECT_EQ(MessageOf([&] { sets.MakeSets(); }), "MakeSets - Invalid batch type!");
}

TEST(TBatchSets, FolderGroupingListsLoneFilesFoldersByName) {
  // The files are written out of order, p2 before p1 and R before F, so that the expected order
  // can only come from sorting.
  WriteTestFile("master/p2/b_R.ab1", "x");
  WriteTestFile("master/p2/b_F.ab1", "x");
  WriteTestFile("master/p2/notes.txt", "x");
  WriteTestFile("master/p1/a_F.scf", "x");
  WriteTestFile("master/p1/a_R.scf", "x");
  WriteTestFile("master/lone/c_F.ab1", "x");
  WriteTestFile("master/loose.ab1", "x");
  const std::string master = (TestHome() / "master").string() + "/";

  TBatchSets sets;
  sets.BatchType = assembly::baBatchFold;
  // Several masks are separated by semicolons; notes.txt matches neither and must not join the set
  // of p2.
  sets.Filter = "*.ab1;*.scf";
  sets.InputFolder = master;
  sets.MakeSets();
  ASSERT_EQ(sets.TotalSets, 2);
  EXPECT_THAT(sets.Sets[0], ElementsAre(master + "p1/a_F.scf", master + "p1/a_R.scf"));
  EXPECT_THAT(sets.Sets[1], ElementsAre(master + "p2/b_F.ab1", master + "p2/b_R.ab1"));
  // A folder with one matching file is listed itself, with its closing slash, instead of the file.
  // The file lying directly in the master folder appears nowhere.
  EXPECT_THAT(sets.UnPaired, ElementsAre(master + "lone/"));
  // With folder grouping the set is named after its folder, not after its first file.
  EXPECT_EQ(sets.GetSetName(1), "Set 02 p2");
  EXPECT_EQ(sets.GetSetFolder(1), master + "p2/");
  EXPECT_THAT(sets.ShowSets(), ElementsAreArray(Lines{"    a_F", "    a_R", " ---", "    b_F",
                                                      "    b_R", " ", "Unpaired: ", "    lone"}));

  // A missing master folder gives no sets; an empty filter is an internal error.
  sets.InputFolder = master + "missing/";
  sets.MakeSets();
  EXPECT_EQ(sets.TotalSets, 0);
  // The valid folder is put back first, so that the message can come only from the empty filter.
  sets.InputFolder = master;
  sets.Filter.clear();
  EXPECT_EQ(MessageOf([&] { sets.MakeSets(); }), "Invalid filter!");
}

} // namespace
} // namespace dnawelto
