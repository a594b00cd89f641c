#include "apps/pipeline/TorvaneCommon.h"
#include "platform/Registry.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pipeline;
using testing_support::TestHome;

namespace {

// Records BLAST+ installations in the key store as NCBI's installer does.
void SeedKey(const std::string& name, const std::string& folder) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  platform::Registry registry(platform::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(std::string(kNcbiRegKey) + "\\" + name, true));
  // The empty value name addresses the key's default value.
  ASSERT_TRUE(registry.WriteString("", folder));
}

// Sets PATH for one test and puts the old value back.
class ScopedPath {
public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

private:
  std::string old_;
};

// Returns the folder with a closing slash, the form in which the lookup reports it. Without the
// execute permission the file exists but cannot be run.
std::string MakeProgram(const std::string& folder, const std::string& name, bool executable) {
  const fs::path file = testing_support::WriteTestFile(folder + "/" + name, "#!/bin/sh\n");
  fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read);
  return (TestHome() / folder).string() + "/";
}

} // namespace

TEST(BlastLookup, NewestKeyByVersionNumbersAndExactPrefix) {
  SeedKey("blast-2.2.31+", "/opt/a");
  SeedKey("blast-2.10.0+", "/opt/b/");
  SeedKey("blast-2.9.0+", "/opt/c");
  SeedKey("Blast-3", "/opt/d");
  SeedKey("other", "/opt/e");
  // Versions compare number by number: 10 beats 9, though as text "2.9.0" would sort last.
  // "Blast-3" is passed over because its prefix differs in case.
  EXPECT_EQ(GetLatestBlastKey(), "blast-2.10.0+");
  // A folder stored with its delimiter stays as it is.
  EXPECT_EQ(GetBlastInstallFolder(), "/opt/b/");
  EXPECT_EQ(GetBlastBinFolder(), "/opt/b/Bin/");
}

TEST(BlastLookup, KeyStoreFolderGetsDelimiterAndLinuxBinFolder) {
  const std::string install = (TestHome() / "ncbi-blast-2.16.0+").string();
  fs::create_directories(install + "/bin");
  SeedKey("blast-2.16.0+", install);
  EXPECT_EQ(GetBlastInstallFolder(), install + "/");
  // Only "bin" exists there, so that is the program folder.
  EXPECT_EQ(GetBlastBinFolder(), install + "/bin/");
}

TEST(BlastLookup, SettingComesFirst) {
  SeedKey("blast-2.12.0+", "/opt/blast");
  EXPECT_EQ(GetBlastBinFolder("/srv/blast/bin"), "/srv/blast/bin/");
  // The installation folder is the parent of the given program folder; the seeded key plays no
  // part.
  EXPECT_EQ(GetBlastInstallFolder("/srv/blast/bin/"), "/srv/blast/");
}

TEST(BlastLookup, WithoutKeysThePathDecides) {
  const std::string noExec = MakeProgram("p1", "blastn", false);
  const std::string good = MakeProgram("p2", "blastn", true);
  // In order: a relative entry, an empty one, p1 whose blastn is not executable, then p2, which
  // wins before /usr/bin is reached.
  ScopedPath path("relative/bin::" + noExec + ":" + good + ":/usr/bin");
  EXPECT_EQ(GetLatestBlastKey(), "");
  EXPECT_EQ(GetBlastBinFolder(), good);
  EXPECT_EQ(GetBlastInstallFolder(), TestHome().string() + "/");
}

TEST(BlastLookup, RelativePathEntriesAreNeverUsed) {
  const fs::path old = fs::current_path();
  // From here "rel" leads to a real executable, so the empty results below come from the entry
  // being relative and not from a missing program.
  fs::current_path(TestHome());
  MakeProgram("rel", "blastn", true);
  {
    ScopedPath path("rel:./rel");
    EXPECT_EQ(GetBlastBinFolder(), "");
    EXPECT_EQ(GetBlastInstallFolder(), "");
  }
  fs::current_path(old);
}

TEST(BlastLookup, AKeyStoreFolderThatIsNotAbsoluteIsIgnored) {
  const std::string good = MakeProgram("p3", "blastn", true);
  ScopedPath path(good);
  // Each round overwrites the same key, with a bare name, an empty text and a dot path. All three
  // must fall through to PATH.
  for (const char* stored : {"ncbi-blast-2.16.0+", "", "./blast"}) {
    SeedKey("blast-2.16.0+", stored);
    EXPECT_EQ(GetBlastBinFolder(), good) << stored;
    EXPECT_EQ(GetBlastInstallFolder(), TestHome().string() + "/") << stored;
  }
}

// Debian's ncbi-blast+ (installed by scripts/install-deps.sh) is found on the usual PATH.
TEST(BlastLookup, FindsTheInstalledBlastPlus) {
  ScopedPath path("/usr/local/bin:/usr/bin:/bin");
  ASSERT_TRUE(fs::exists("/usr/bin/blastn")) << "ncbi-blast+ is not installed";
  EXPECT_EQ(GetBlastBinFolder(), "/usr/bin/");
  EXPECT_TRUE(fs::exists(GetBlastBinFolder() + "makeblastdb"));
}
