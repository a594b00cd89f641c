// Random damage of real project and predefined-pipeline files never crashes a load: each copy
// loads to false or to tasks of the original's types, which can be saved again.
// QUARN_TASKS_FUZZ_COPIES sets the number of copies of each file (2,000 by default).
#include "PipelineTestSupport.h"

#include "apps/pipeline/TaskPred.h"
#include "platform/testing/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

int Copies() {
  if (const char* env = std::getenv("QUARN_TASKS_FUZZ_COPIES")) return std::atoi(env);
  return 2000;
}

// Flipped bytes, counts replaced by extreme values and stretches cut out.
class Damager {
public:
  explicit Damager(uint32_t seed) : random_(seed) {}

  std::string Damage(const std::string& good) {
    std::string bytes = good;
    const int damages = 1 + static_cast<int>(Below(4));
    for (int d = 0; d < damages && bytes.size() > 8; ++d) {
      const size_t at = Below(bytes.size() - 4);
      switch (Below(3)) {
      case 0:
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + Below(255)));
        break;
      case 1: {
        static constexpr uint32_t kValues[] = {0,          1,          1024,       1025,
                                               0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x3200000};
        bytes.replace(at, 4, LE32(kValues[Below(std::size(kValues))]));
        break;
      }
      default:
        bytes.erase(at, 1 + Below(std::min<size_t>(2048, bytes.size() - at - 1)));
        break;
      }
    }
    if (Below(4) == 0) bytes.resize(Below(bytes.size()));
    return bytes;
  }

private:
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  std::mt19937 random_;
};

class DamagedFiles : public PipelineTest {
protected:
  DamagedFiles() { factory.RegisterTaskClass(LaterTaskClass()); }

  // Two filters, a task of a later version with its own level, and another filter.
  std::string BuildProject() {
    const std::string later = LE32(7) + "blastn " + std::string(1024, '\0');
    WriteTestFile("seed.tsk", ProjectHeader(4, 2, 1) + RemoveNAEntry(0, "Genome_ID") +
                                  RemoveNAEntry(1, "Taxonomy_ID", 1) + Counted("LaterTask") +
                                  Block("TLaterTask001", 2, "Seq", "Hits", "", 0, later) +
                                  RemoveNAEntry(3, "Hits"));
    EXPECT_TRUE(list.LoadFromFile(Path("seed.tsk")));
    EXPECT_EQ(list.Count(), 4);
    return ReadFileBytes(Path("seed.tsk"));
  }
  std::string Path(const std::string& name) const { return (TestHome() / name).string(); }

  // Checks one loaded list against the original's task types and saves it again.
  void CheckLoaded(TTaskList& loaded, int copy) {
    static const std::set<std::string> kTypes = {"TTaskRemoveNA", "LaterTask"};
    ASSERT_LE(loaded.Count(), 4) << "copy " << copy;
    for (int i = 0; i < loaded.Count(); ++i)
      ASSERT_TRUE(kTypes.count(loaded[i].TaskType())) << "copy " << copy;
    // Saving goes through fsync: every 25th copy is enough to show that it works.
    if (loaded.Count() > 0 && copy % 25 == 0) {
      TTaskPred pred(&factory);
      ASSERT_NO_THROW(pred.SaveToFile(Path("again.tsk"), loaded)) << "copy " << copy;
    }
  }
};

} // namespace

TEST_F(DamagedFiles, ProjectCopiesLoadToFalseOrToTheirGoodTasks) {
  const std::string good = BuildProject();
  Damager damager(20260427);
  int loadedCopies = 0;
  for (int copy = 0; copy < Copies(); ++copy) {
    WriteTestFile("fuzz.tsk", damager.Damage(good));
    legacy::TRamLog fuzzLog;
    TTaskList loaded(&factory, &fuzzLog);
    bool result = false;
    ASSERT_NO_THROW(result = loaded.LoadFromFile(Path("fuzz.tsk"))) << "copy " << copy;
    if (result) ++loadedCopies;
    for (const std::string& line : fuzzLog.Lines())
      ASSERT_TRUE(line.starts_with("#6#Cannot load task ")) << line;
    CheckLoaded(loaded, copy);
  }
  ui.Clear();
  RecordProperty("copies_loaded", loadedCopies);
}

TEST_F(DamagedFiles, PredefinedCopiesLoadToNothingOrToTheirGoodTasks) {
  BuildProject();
  TTaskPred pred(&factory);
  pred.TaskName = "Name";
  pred.TaskDesc = "Description";
  ASSERT_TRUE(pred.SaveToFile(Path("pred.tsk"), list));
  const std::string good = ReadFileBytes(Path("pred.tsk"));
  Damager damager(20260428);
  for (int copy = 0; copy < Copies(); ++copy) {
    WriteTestFile("fuzz.tsk", damager.Damage(good));
    TTaskPred reader(&factory);
    ASSERT_NO_THROW(reader.LoadDescription(Path("fuzz.tsk"))) << "copy " << copy;
    std::unique_ptr<TTaskList> loaded;
    ASSERT_NO_THROW(loaded = reader.LoadFromFile(Path("fuzz.tsk"))) << "copy " << copy;
    if (loaded) CheckLoaded(*loaded, copy);
    ui.Clear();
  }
}
