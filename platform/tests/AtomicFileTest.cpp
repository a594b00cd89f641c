/*
 * Checks that a file is replaced as a whole or left as it was, both with the piecewise writer and
 * with the one-call functions. Each test works below the test home and reads the bytes back
 * afterwards. Counting the entries of the folder shows that no temporary file stays beside the
 * target.
 */
#include "platform/AtomicFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

namespace {

size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

} // namespace

TEST(AtomicFile, PiecesReplaceTheFileOnlyOnCommitAndKeepItsPermissions) {
  const fs::path file = WriteTestFile("w/a.txt", "old");
  fs::permissions(file, fs::perms(0640));
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write("ne"));
    ASSERT_TRUE(writer.Write("w"));
    // Pieces stay invisible until Commit, so a reader still gets the old bytes here.
    EXPECT_EQ(ReadFileBytes(file), "old");
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_EQ(EntriesIn(TestHome() / "w"), 1u);

  {
    // Leaving the scope without Commit drops the piece: the file keeps "new" and the folder still
    // has one entry.
    AtomicFileWriter abandoned;
    ASSERT_TRUE(abandoned.Open(file));
    ASSERT_TRUE(abandoned.Write("lost"));
  }
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(EntriesIn(TestHome() / "w"), 1u);
}

TEST(AtomicFile, LinksAreKeptAndMissingFoldersOnlyMadeByWriteFileAtomic) {
  const fs::path target = WriteTestFile("real.txt", "old");
  fs::create_symlink(target, TestHome() / "link.txt");
  ASSERT_TRUE(WriteFileAtomic(TestHome() / "link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink(TestHome() / "link.txt"));
  EXPECT_EQ(ReadFileBytes(target), "new");

  // This link points at a file that does not exist; writing through it must fail with a reason.
  fs::create_symlink(TestHome() / "gone.txt", TestHome() / "dangling.txt");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(TestHome() / "dangling.txt", "x", &error));
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(WriteFileAtomicInExistingFolder(TestHome() / "none/b.txt", "x", &error));
  EXPECT_NE(error.find("none"), std::string::npos) << error;
  ASSERT_TRUE(WriteFileAtomic(TestHome() / "none/b.txt", "x"));
  EXPECT_EQ(ReadFileBytes(TestHome() / "none/b.txt"), "x");
}

TEST(AtomicFile, HeldPiecesAreWrittenInOrderIntoANewFolder) {
  // The empty piece must neither add anything nor end the writing: "ab", "", "cde" and "f" give
  // "abcdef".
  const std::string_view pieces[] = {"ab", "", "cde", "f"};
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(TestHome() / "new/p.bin", pieces, &error)) << error;
  EXPECT_EQ(ReadFileBytes(TestHome() / "new/p.bin"), "abcdef");
  EXPECT_EQ(EntriesIn(TestHome() / "new"), 1u);
}
