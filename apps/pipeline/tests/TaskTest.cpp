/*
 * Checks the bytes that a task with its own extra fields writes, and that they can be read back.
 * The task goes through a cached write stream into a file, which is compared with a block built by
 * hand. A second, empty task then reads the same file.
 */
#include "PipelineTestSupport.h"

#include "foundation-legacy/CachedFileStream.h"
#include "platform/testing/TestEnvironment.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// A class level of its own, as later tasks add: an 8-bit text, a path and its padding.
class TLevelTask : public TTask {
public:
  TLevelTask(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) { SetMagicNumber("TLvl"); }
  static const TTaskClass& StaticClass() {
    static const TTaskClass c = MakeTaskClass<TLevelTask>("Level", "TLevel", "A level");
    return c;
  }
  const TTaskClass& Class() const override { return StaticClass(); }
  void Clear() override {}
  std::string ValidateUserInput() override { return ""; }

  std::string Organism;
  std::string Database;

protected:
  // The stream carries no field names, so the reads must mirror WriteFields step by step: the base
  // first, then text, path and 16 bytes of padding.
  void ReadFields() override {
    TTask::ReadFields();
    Organism = ReadStringA();
    Database = ReadPathU();
    MemStream->ReadPadding(16);
  }
  void WriteFields() override {
    TTask::WriteFields();
    WriteStringA(Organism);
    MemStream->WriteStringU(Database);
    MemStream->WritePadding(16);
  }
};

} // namespace

TEST(TaskBlock, LevelsFollowTheBaseWithEightBitTextAndPaths) {
  TLevelTask task(nullptr, nullptr);
  task.Order = 3;
  task.Organism = "Müller";
  task.Database = "D:\\blast\\db";
  const auto file = TestHome() / "block.bin";
  {
    legacy::TWriteCachedStream out(file);
    task.WriteTo(out);
    out.Close();
  }
  const std::string bytes = ReadFileBytes(file);
  // The source text holds ü as two UTF-8 bytes, but the file holds the single byte FC, so the
  // length is 6 and not 7.
  const std::string level =
      LE32(6) + "M\xFCller" + Counted("D:\\blast\\db") + std::string(16, '\0');
  EXPECT_EQ(bytes, Block("TLvl", 3, "", "", "", 0, level));

  TLevelTask back(nullptr, nullptr);
  legacy::TReadCachedStream in(file);
  ASSERT_TRUE(back.ReadFrom(in));
  EXPECT_EQ(back.Order, 3);
  EXPECT_EQ(back.Organism, "Müller");
  // The path is stored with its backslashes; reading turns them into slashes.
  EXPECT_EQ(back.Database, "D:/blast/db");
}
