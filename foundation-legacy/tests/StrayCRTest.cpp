/*
 * Checks the repair of cluster files in which a carriage return has slipped in before the dots
 * that follow a read name. The return value tells whether anything was repaired, and a file that
 * needs nothing must not even be rewritten. The last test forks a child, kills it in the middle of
 * a repair and then looks at the original.
 */
#include "foundation-legacy/StrayCR.h"

#include "foundation/ccIO.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(RepairStrayCR, DropsTheCRBeforeTheDotsAndKeepsEverythingElse) {
  const std::string broken = ">Cluster 0\r\n0\t250nt, >read1\r... *\r\n"
                             "1\t248nt, >read2\r... at +/99.20%\r\n"
                             ">Cluster 1\r\n0\t90nt, >read3\r... *\r";
  const fs::path file = WriteTestFile("repair/out.fa.clstr", broken);
  platform::ScopedRecordingUI ui;
  EXPECT_TRUE(legacy::RepairStrayCR(file));
  // Only a CR directly before the dots goes. The CRLF line ends stay, and so does the lone CR that
  // ends the file.
  EXPECT_EQ(ReadFileBytes(file), ">Cluster 0\r\n0\t250nt, >read1... *\r\n"
                                 "1\t248nt, >read2... at +/99.20%\r\n"
                                 ">Cluster 1\r\n0\t90nt, >read3... *\r");
  EXPECT_TRUE(ui.Boxes().empty());
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(RepairStrayCR, LeavesAFileWithoutStrayCRAlone) {
  const std::string clean = ">Cluster 0\r\n0\t250nt, >read1... *\r\n";
  const fs::path file = WriteTestFile("clean.clstr", clean);
  const auto before = fs::last_write_time(file);
  EXPECT_FALSE(legacy::RepairStrayCR(file));
  EXPECT_EQ(ReadFileBytes(file), clean);
  // Rewriting the same bytes would pass the content check, so the time stamp is compared as well.
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_THROW(legacy::RepairStrayCR(TestHome() / "missing.clstr"), foundation::EFileError);
}

// The repair is killed while it writes its copy: the cluster file must still be whole.
TEST(RepairStrayCR, AKilledRepairNeverLosesTheFile) {
  std::string big;
  for (int i = 0; big.size() < 6'000'000; ++i)
    big +=
        ">Cluster " + std::to_string(i) + "\r\n0\t300nt, >read" + std::to_string(i) + "\r... *\r\n";
  const fs::path file = WriteTestFile("big.clstr", big);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    legacy::RepairStrayCR(file, [&](int64_t) {
      // The first block is in the temporary copy: tell the parent, then wait to be killed.
      const char byte = 1;
      // _exit skips the exit handlers and buffers the child inherited from the parent at the fork.
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      for (;;)
        pause();
    });
    _exit(2); // never reached
  }
  // The parent must give up its own write end: otherwise, if the child died early, the read below
  // would block forever instead of returning 0.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the signal ended the child, and not one of its _exit calls.
  ASSERT_TRUE(WIFSIGNALED(status));

  // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of text.
  EXPECT_TRUE(ReadFileBytes(file) == big) << "the cluster file changed";
  // A second repair, left alone, finishes the work.
  EXPECT_TRUE(legacy::RepairStrayCR(file));
  EXPECT_EQ(ReadFileBytes(file).find("\r."), std::string::npos);
}
