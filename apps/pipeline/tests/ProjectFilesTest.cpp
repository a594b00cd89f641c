// The project's file names, the column-width file and the paths a task keeps inside the project.
#include "apps/pipeline/ProjectFiles.h"
#include "apps/pipeline/Genome.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ProjectFiles, SiblingNames) {
  // The table and log names replace the extension, while the header name is added after the whole
  // table name. An empty name stays empty and does not turn into a bare extension.
  EXPECT_EQ(pipeline::GetTableFileName("/p/My run.tsk"), "/p/My run.trv");
  EXPECT_EQ(pipeline::GetLogFileName("/p/My run.tsk"), "/p/My run.rtf");
  EXPECT_EQ(pipeline::GetHeaderFileName("/p/My run.trv"), "/p/My run.trv.hdr");
  EXPECT_EQ(pipeline::GetTableFileName(""), "");
  EXPECT_EQ(pipeline::GetHeaderFileName(""), "");
}

TEST(ProjectFiles, ColumnWidthsRoundTripAndForeignFilesChangeNothing) {
  const fs::path file = testing_support::TestHome() / "t.trv.hdr";
  ASSERT_TRUE(pipeline::SaveColumnWidths(file, {80, 120, 7}));
  EXPECT_EQ(testing_support::ReadFileBytes(file), "Column widths\r\n3\r\n80\r\n120\r\n7\r\n");
  EXPECT_EQ(pipeline::LoadColumnWidths(file, 3), (std::vector<int>{80, 120, 7}));
  // The caller passes the number of columns it has; a file with another count yields no value at
  // all, not a partial list.
  EXPECT_FALSE(pipeline::LoadColumnWidths(file, 4).has_value());
  EXPECT_FALSE(pipeline::LoadColumnWidths(testing_support::TestHome() / "none", 3).has_value());
  // Declares three widths but holds one.
  const auto cut = testing_support::WriteTestFile("cut.hdr", "Column widths\r\n3\r\n80\r\n");
  EXPECT_FALSE(pipeline::LoadColumnWidths(cut, 3).has_value());
  const auto huge = testing_support::WriteTestFile("huge.hdr", "Column widths\r\n999999999\r\n");
  EXPECT_FALSE(pipeline::LoadColumnWidths(huge, 2).has_value());
}

// With oneComponent set, a name may hold no slash or backslash and may not be empty. Otherwise
// subfolders are fine, but not an absolute path or one that climbs out: "x/../../y" goes one level
// down and two up. Only a whole ".." component counts, so "..name" passes.
TEST(ProjectFiles, PathsKeptInsideTheProject) {
  const struct {
    const char* path;
    bool oneComponent;
    bool inside;
  } cases[] = {
      {"Genome_", true, true},     {"a b:c\\d", false, true},
      {"a\\b", true, false},       {"sub/Genome_", true, false},
      {"scaffolds/", false, true}, {"x/y/", false, true},
      {"..", true, false},         {"../x", false, false},
      {"x/../../y", false, false}, {"..\\x", false, false},
      {"/etc/", false, false},     {"\\share", false, false},
      {"", true, false},           {"..name", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pipeline::IsProjectRelativePath(c.path, c.oneComponent), c.inside) << c.path;

  pipeline::TGenome genome(nullptr, nullptr);
  // An empty string means that the paths are acceptable, which the defaults of each task must be.
  EXPECT_EQ(pipeline::CheckProjectPaths(genome), "");
  genome.DirPrefix = "/tmp/";
  EXPECT_NE(pipeline::CheckProjectPaths(genome), "");
  pipeline::TTaskIMG img(nullptr, nullptr);
  EXPECT_EQ(pipeline::CheckProjectPaths(img), "");
  img.FastaSplits = "../split/";
  EXPECT_NE(pipeline::CheckProjectPaths(img), "");
}

} // namespace
