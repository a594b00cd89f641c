#include "PipelineTestSupport.h"

#include "apps/pipeline/PhastJob.h"
#include "apps/pipeline/TaskPending.h"
#include "apps/pipeline/TaskPred.h"
#include "apps/pipeline/TaskRemoveNA.h"
#include "foundation-legacy/CachedFileStream.h"
#include "platform/Assert.h"
#include "platform/RegularFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TestFifo.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

class ProjectFile : public PipelineTest {
protected:
  ProjectFile() { factory.RegisterTaskClass(LaterTaskClass()); }

  // Adds a TTaskRemoveNA with that input column and renumbers.
  TTask& AddFilter(const std::string& colInput, const std::string& colOutput = "") {
    TTask& task = list.Add(factory.CreateTaskByType("TTaskRemoveNA", &log));
    task.ColInput = colInput;
    task.ColOutput = colOutput;
    list.RenumberTasks();
    return task;
  }
};

} // namespace

TEST_F(ProjectFile, EmptyProjectIsExactly1053Bytes) {
  ASSERT_TRUE(list.SaveToFile(Path("empty.tsk")));
  EXPECT_EQ(ReadFileBytes(Path("empty.tsk")), ProjectHeader(0, -1, 0));
  EXPECT_EQ(ReadFileBytes(Path("empty.tsk")).size(), 1053u);

  TTaskList loaded(&factory, &log);
  EXPECT_TRUE(loaded.LoadFromFile(Path("empty.tsk")));
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(loaded.LastTask, -1);
}

TEST_F(ProjectFile, SavedFilterHasTheSizesOfTheLayout) {
  const fs::path folder = TestHome() / "Some project folder";
  fs::create_directories(folder);
  const std::string file = (folder / "p.tsk").string();
  const std::string F = folder.string() + "/";
  TTask& task = AddFilter("");
  task.UpdateMode = true;
  list.LastTask = 0;
  list.StartFrom = 0;
  ASSERT_TRUE(list.SaveToFile(file));

  const std::string bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 2127 + F.size());
  EXPECT_EQ(bytes.substr(0, 17), "FlowrigTasks.v002");
  EXPECT_EQ(ReadLE32(bytes, 17), 1u);
  EXPECT_EQ(bytes.substr(1053, 17), Counted("TTaskRemoveNA"));
  EXPECT_EQ(ReadLE32(bytes, 1070), 1053 + F.size());
  // The block: magic, Order 0, two empty columns, the folder, 0xFF for UpdateMode, zeros.
  EXPECT_EQ(bytes.substr(1074), std::string("TTaskRemoveNA") + LE32(0) + LE32(0) + LE32(0) +
                                    Counted(F) + "\xFF" + std::string(1023, '\0'));
  EXPECT_EQ(task.ProjectPath, F);
}

TEST_F(ProjectFile, RoundTripKeepsTheFieldsAndTakesTheFolderOfTheLoadedFile) {
  AddFilter("Genome_ID", "Out Ä").UpdateMode = true;
  AddFilter("Second");
  list.LastTask = 1;
  list.StartFrom = 1;
  fs::create_directories(TestHome() / "a");
  fs::create_directories(TestHome() / "b");
  ASSERT_TRUE(list.SaveToFile(Path("a/p.tsk")));
  fs::copy_file(Path("a/p.tsk"), Path("b/p.tsk"));

  TTaskList loaded(&factory, &log);
  ASSERT_TRUE(loaded.LoadFromFile(Path("b/p.tsk")));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.LastTask, 1);
  EXPECT_EQ(loaded.StartFrom, 1);
  EXPECT_EQ(loaded[0].TaskType(), "TTaskRemoveNA");
  EXPECT_EQ(loaded[0].ColInput, "Genome_ID");
  EXPECT_EQ(loaded[0].ColOutput, "Out Ä");
  EXPECT_TRUE(loaded[0].UpdateMode);
  EXPECT_EQ(loaded[1].Order, 1);
  EXPECT_FALSE(loaded[1].UpdateMode);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(loaded[i].ProjectPath, Path("b/"));
    EXPECT_EQ(loaded[i].Log, &log);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ProjectFile, BadBlockBetweenTwoGoodOnesIsLeftOutWithOneError) {
  // The middle block is an older version of the class: right length, other characters, and a
  // layout whose fields would not read (a string count far beyond the block).
  std::string bad = Counted("TTaskRemoveNA") +
                    Block("TTaskRemoveNX", 1, "", "", "", 0, LE32(0x7FFFFFF0) + "tail");
  const std::string bytes =
      ProjectHeader(3) + RemoveNAEntry(0, "first", 0x01) + bad + RemoveNAEntry(2, "third");
  WriteTestFile("bad.tsk", bytes);

  ASSERT_TRUE(list.LoadFromFile(Path("bad.tsk")));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].ColInput, "first");
  EXPECT_TRUE(list[0].UpdateMode); // any non-zero byte is true
  EXPECT_EQ(list[1].ColInput, "third");
  EXPECT_EQ(list[1].Order, 2);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot load task 2: TTaskRemoveNA"});
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ProjectFile, DamagedBlockFieldsDropOnlyThatTask) {
  // Right magic, but ColInput's count runs past the block's end.
  const std::string body =
      std::string("TTaskRemoveNA") + LE32(0) + LE32(5000) + std::string(1030, 'x');
  const std::string bytes = ProjectHeader(2) + Counted("TTaskRemoveNA") + LE32(body.size()) + body +
                            RemoveNAEntry(1, "good");
  WriteTestFile("fields.tsk", bytes);
  ASSERT_TRUE(list.LoadFromFile(Path("fields.tsk")));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].ColInput, "good");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot load task 1: TTaskRemoveNA"});
}

TEST_F(ProjectFile, DamagedStructureLoadsToFalseWithAMessage) {
  const std::string good = ProjectHeader(1) + RemoveNAEntry(0, "x");
  struct Case {
    const char* name;
    std::string bytes;
    std::string message; // the start of the box's second line
  };
  std::string smallBlock = good;
  smallBlock.replace(1070, 4, LE32(1024));
  std::string hugeBlock = good;
  hugeBlock.replace(1070, 4, LE32(0xFFFFFFF0));
  std::string hugeType = good;
  hugeType.replace(1053, 4, LE32(0x7FFFFFFF));
  std::string hugeCount = good;
  hugeCount.replace(17, 4, LE32(0xFFFFFFFF));
  std::string unknownType =
      ProjectHeader(1) + Counted("eFuture") + Block("eFuture001", 0, "", "", "");
  const std::vector<Case> cases = {
      {"block of 1024 bytes", smallBlock, "1024"},
      {"block longer than the file", hugeBlock, "Stream read error"},
      {"type longer than the file", hugeType, "Stream read error"},
      {"more tasks than the file holds", hugeCount, "Stream read error"},
      {"cut inside the header", good.substr(0, 40), "Stream read error"},
      {"cut inside a block", good.substr(0, 1500), "Stream read error"},
      {"unknown task type", unknownType, "No task eFuture class has been registered!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    WriteTestFile("damaged.tsk", c.bytes);
    EXPECT_FALSE(list.LoadFromFile(Path("damaged.tsk")));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FileName, ""); // a later Save cannot replace the damaged file
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text,
              "Cannot load the project " + Path("damaged.tsk") + "\r\n" + c.message);
  }
}

TEST_F(ProjectFile, WrongMagicOrExtension) {
  WriteTestFile("other.tsk", "FlowrigTasks.v001" + std::string(2000, '\0'));
  EXPECT_FALSE(list.LoadFromFile(Path("other.tsk")));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(list.FileName, "");

  WriteTestFile("p.txt", ProjectHeader(0));
  EXPECT_FALSE(list.LoadFromFile(Path("p.txt")));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Unsupported file type: .txt");

  // The extension is compared ignoring case.
  WriteTestFile("P.TSK", ProjectHeader(0));
  EXPECT_TRUE(list.LoadFromFile(Path("P.TSK")));
}

// A pipe named like a project, a predefined pipeline or a job file is refused by what it is,
// before anything opens it (an open would wait for a writer that never comes).
TEST_F(ProjectFile, PipesAreRefusedByEveryLoader) {
  const testing_support::TTestFifo fifo(TestHome() / "pipe.tsk");
  const std::string refused = "Cannot open " + fifo.Name() + ". " + platform::kNotRegularFile;
  bool loaded = true;
  ASSERT_TRUE(fifo.Finishes([&] { loaded = list.LoadFromFile(fifo.Name()); }));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(list.FileName, "");

  ASSERT_TRUE(fifo.Finishes([&] { list.AddPredefinedTask(fifo.Name()); }));
  EXPECT_EQ(list.Count(), 0);
  TTaskPred pred(&factory);
  ASSERT_TRUE(fifo.Finishes([&] { loaded = pred.LoadDescription(fifo.Name()); }));
  EXPECT_FALSE(loaded);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot load the project " + fifo.Name() + "\r\n" + refused);
  EXPECT_EQ(ui.Boxes()[1].text,
            "Cannot load the predefined pipeline " + fifo.Name() + "\r\n" + refused);

  std::string error;
  ASSERT_TRUE(fifo.Finishes([&] { error = MessageOf([&] { TJob().LoadFromFile(fifo.Name()); }); }));
  EXPECT_EQ(error, refused);
}

TEST_F(ProjectFile, TasksNotBuiltYetLoadAndSaveByteForByte) {
  const std::string later = "settings of a later level" + std::string(1024, '\0');
  const std::string bytes = ProjectHeader(2, 1, 0) + RemoveNAEntry(0, "a") + Counted("LaterTask") +
                            Block("TLaterTask001", 1, "Seq", "Hits", "", 0, later);
  WriteTestFile("later.tsk", bytes);
  ASSERT_TRUE(list.LoadFromFile(Path("later.tsk")));
  ASSERT_EQ(list.Count(), 2);
  TTask& task = list[1];
  EXPECT_EQ(task.TaskName(), "Later Task");
  EXPECT_EQ(task.ColOutput, "Hits");
  EXPECT_EQ(task.ValidateUserInput(), "Later Task is not available in this version yet.");
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Later Task is not available in this version yet."});

  // The later level's bytes come back unchanged; the folder is the project's.
  ASSERT_TRUE(list.SaveToFile(Path("again.tsk")));
  const std::string again = ReadFileBytes(Path("again.tsk"));
  EXPECT_EQ(again,
            ProjectHeader(2, 1, 0) + Counted("TTaskRemoveNA") +
                Block("TTaskRemoveNA", 0, "a", "", TestHome().string() + "/") +
                Counted("LaterTask") +
                Block("TLaterTask001", 1, "Seq", "Hits", TestHome().string() + "/", 0, later));
}

TEST_F(ProjectFile, WindowsPathsAndEightBitTypesRead) {
  // A block saved on Windows, read without a file name (so the list keeps the stored folder).
  const std::string bytes = ProjectHeader(1) + Counted("TTaskRemoveNA") +
                            Block("TTaskRemoveNA", 0, "Col \xC4", "", "C:\\Projects\\Run 1\\");
  WriteTestFile("win.tsk", bytes);
  legacy::TReadCachedStream stream(Path("win.tsk"));
  ASSERT_TRUE(list.LoadFromStream(stream));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].ProjectPath, "C:/Projects/Run 1/");
  // Counted UTF-8 that is not UTF-8 reads as Windows-1252.
  EXPECT_EQ(list[0].ColInput, "Col Ä");
}

TEST_F(ProjectFile, LockedFileIsNotReplaced) {
  WriteTestFile("locked.tsk", "old");
  const int fd = ::open(Path("locked.tsk").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  AddFilter("x");
  EXPECT_FALSE(list.SaveToFile(Path("locked.tsk")));
  ::close(fd);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File is locked! " + Path("locked.tsk"));
  EXPECT_EQ(ReadFileBytes(Path("locked.tsk")), "old");
}

// ---------------------------------------------------------------- the list

TEST_F(ProjectFile, OutputColumnsMustDiffer) {
  struct Case {
    std::vector<std::string> outputs;
    bool unique;
  };
  const std::vector<Case> cases = {
      {{"Genome_ID"}, true},
      {{"Meaningless here", "Meaningless here"}, true},
      {{"", ""}, true},
      {{"Genome_ID", "x", "Genome_ID"}, false},
      {{"Genome_ID", "genome_id"}, true},
  };
  for (const Case& c : cases) {
    list.Clear();
    for (const std::string& out : c.outputs)
      AddFilter("in", out);
    EXPECT_EQ(list.CheckOutputCol(), c.unique) << testing::PrintToString(c.outputs);
  }
}

TEST_F(ProjectFile, MovingAndFreeingRenumber) {
  for (const char* name : {"a", "b", "c"})
    AddFilter(name);
  EXPECT_THROW(list.MoveUp(0), platform::EAssertionFailed);
  EXPECT_THROW(list.MoveDown(2), platform::EAssertionFailed);
  list.MoveUp(2);
  list.MoveDown(0);
  EXPECT_EQ(list[0].ColInput, "c");
  EXPECT_EQ(list[1].ColInput, "a");
  EXPECT_EQ(list[2].ColInput, "b");
  list.FreeItem(0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].ColInput, "a");
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list[i].Order, i);
  EXPECT_THROW(list.FreeItem(5), platform::EAssertionFailed);
}
