/*
 * Runs the real tar and 7za programs on small archives built in the test's home folder, so both
 * must be present on the machine. A tar.gz takes two extractions, first the gzip layer and then
 * the tar inside it, and the tests follow that order with a separate log for each step. Log
 * reading and the MD5 functions are tested on plain files and strings, without an extractor.
 */
#include "download/SevenZip.h"
#include "download/Md5.h"

#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace download;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// Builds a tar.gz in the test's home with the system tar; extra arguments go before the names.
fs::path MakeTarGz(const std::string& name, const std::vector<std::string>& args) {
  // The archive path is absolute and so unaffected by -C. The first -C moves tar into the home
  // folder, and a later "-C src" from the caller counts from there.
  std::vector<std::string> argv = {"tar", "-czf", (TestHome() / name).string(), "-C",
                                   TestHome().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = -1;
  std::string error;
  platform::SpawnOptions options;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not compile
  // in a function that returns a path.
  EXPECT_TRUE(platform::SpawnProcess(argv, options, pid, error)) << error;
  int code = -1;
  platform::WaitForProcess(pid, code);
  EXPECT_EQ(code, 0);
  return TestHome() / name;
}

} // namespace

TEST(SevenZip, ExtractsAPlainArchiveInTwoSteps) {
  const std::string sevenZip = FindSevenZip();
  ASSERT_FALSE(sevenZip.empty());
  testing_support::WriteTestFile("src/nt.00.nhr", "header bytes");
  const fs::path archive = MakeTarGz("nt.00.tar.gz", {"-C", "src", "nt.00.nhr"});
  fs::create_directories(TestHome() / "tmp");
  fs::create_directories(TestHome() / "db");
  std::string reason;
  const fs::path log = TestHome() / "tmp/GZ.log";
  // The gzip layer holds a single file, so this step yields only nt.00.tar. The empty Stop means
  // that no abort check is set on either run.
  ASSERT_EQ(ExtractFlat(sevenZip, archive.string(), (TestHome() / "tmp").string(), log.string(), {},
                        reason),
            TExtractStatus::Extracted)
      << reason;
  EXPECT_NE(ReadFileBytes(log).find("Everything is Ok"), std::string::npos);
  ASSERT_TRUE(fs::exists(TestHome() / "tmp/nt.00.tar"));
  ASSERT_EQ(ExtractFlat(sevenZip, (TestHome() / "tmp/nt.00.tar").string(),
                        (TestHome() / "db").string(), (TestHome() / "tmp/TAR.log").string(), {},
                        reason),
            TExtractStatus::Extracted);
  EXPECT_EQ(ReadFileBytes(TestHome() / "db/nt.00.nhr"), "header bytes");
}

TEST(SevenZip, SuccessIsReadFromTheExtractorsLog) {
  const struct {
    const char* log;
    bool ok;
  } cases[] = {
      {"\n7-Zip (a) 16.02\n\nEverything is Ok\n\nSize: 12\n", true},
      {"\r\nEVERYTHING IS OK\r\n", true},
      // At the very start it is not the extractor's report.
      {"Everything is Ok\n", false},
      {"\nERROR: Data Error : nt.00.nhr\n\nSub items Errors: 1\n", false},
      {"", false},
  };
  const fs::path log = TestHome() / "x.log";
  for (const auto& c : cases) {
    std::ofstream(log, std::ios::binary | std::ios::trunc) << c.log;
    EXPECT_EQ(ExtractorSucceeded(log.string()), c.ok) << c.log;
  }
  // A log that was never written must read as failure, not as an error thrown at the caller.
  EXPECT_FALSE(ExtractorSucceeded((TestHome() / "missing.log").string()));
}

TEST(SevenZip, RefusesArchivesWithAbsolutePathsParentStepsOrLinks) {
  const std::string sevenZip = FindSevenZip();
  ASSERT_FALSE(sevenZip.empty());
  testing_support::WriteTestFile("src/a.txt", "a");
  // tar stores the link itself and not the file it points to, so the target's content plays no
  // part.
  fs::create_symlink("/etc/passwd", TestHome() / "src/lnk");
  // --transform renames a.txt inside the archive only, to "../evil.txt" or "/tmp/evil.txt".
  // Without -P tar would strip the leading "/" or "../" from the member name, and the archive
  // would hold nothing to refuse.
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    const char* Reason;
  } cases[] = {
      {"link.tar", {"-C", "src", "a.txt", "lnk"}, "link in the archive"},
      {"parent.tar", {"--transform=s,a.txt,../evil.txt,", "-P", "-C", "src", "a.txt"}, "\"..\""},
      {"absolute.tar",
       {"--transform=s,a.txt,/tmp/evil.txt,", "-P", "-C", "src", "a.txt"},
       "absolute path"},
  };
  fs::create_directories(TestHome() / "out");
  for (const Case& c : cases) {
    const fs::path archive = MakeTarGz(std::string(c.Name) + ".gz", c.Args);
    // The gzip layer holds one plain tar; the tar's own entries are checked when it is unpacked.
    std::string reason;
    ASSERT_EQ(ExtractFlat(sevenZip, archive.string(), (TestHome() / "out").string(),
                          (TestHome() / "out/GZ.log").string(), {}, reason),
              TExtractStatus::Extracted)
        << c.Name;
    // The first step left the tar in out under the case's own name, as only ".gz" had been added
    // to it. Its entries are listed here for the first time, so the refusal has to come from this
    // call.
    EXPECT_EQ(ExtractFlat(sevenZip, (TestHome() / "out" / c.Name).string(),
                          (TestHome() / "out").string(), (TestHome() / "out/TAR.log").string(), {},
                          reason),
              TExtractStatus::Refused)
        << c.Name;
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
  }
  // The places a missed entry could reach: the link straight in out, and "../evil.txt" seen from
  // out, which is the home folder.
  EXPECT_FALSE(fs::exists(TestHome() / "out/lnk"));
  EXPECT_FALSE(fs::exists(TestHome() / "evil.txt"));
}

TEST(SevenZip, DamagedArchiveIsRefusedAndAMissingProgramNotStarted) {
  testing_support::WriteTestFile("bad.tar.gz", "not an archive at all");
  std::string reason;
  // The program starts but cannot list this file, which makes the result Refused. In the next call
  // the program itself does not exist, so the same file gives NotStarted before any listing is
  // made.
  EXPECT_EQ(ExtractFlat(FindSevenZip(), (TestHome() / "bad.tar.gz").string(), TestHome().string(),
                        (TestHome() / "GZ.log").string(), {}, reason),
            TExtractStatus::Refused);
  EXPECT_EQ(ExtractFlat((TestHome() / "no-7za").string(), (TestHome() / "bad.tar.gz").string(),
                        TestHome().string(), (TestHome() / "GZ.log").string(), {}, reason),
            TExtractStatus::NotStarted);
}

TEST(Md5, OfAFileAndFromAChecksumFile) {
  testing_support::WriteTestFile("abc", "abc");
  EXPECT_EQ(Md5OfFile(TestHome() / "abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5OfFile(TestHome() / "missing"), "");
  // Upper-case digits are folded and reading stops at the first blank, so the file name behind the
  // sum does not matter.
  EXPECT_EQ(Md5FromChecksumText("900150983CD24FB0D6963F7D28E17F72  nt.00.tar.gz\n"),
            "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5FromChecksumText("no sum here"), "");
  // 31 digits, one short of a sum: a truncated checksum gives empty and not a partial value.
  EXPECT_EQ(Md5FromChecksumText("900150983cd24fb0d6963f7d28e17f7"), "");
}
