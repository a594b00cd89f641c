#include "PipelineTestSupport.h"

#include "apps/pipeline/TaskPred.h"
#include "platform/testing/TestEnvironment.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

class Predefined : public PipelineTest {
protected:
  void AddFilters(TTaskList& to, std::initializer_list<const char*> inputs) {
    for (const char* input : inputs)
      to.Add(factory.CreateTaskByType("TTaskRemoveNA", &log)).ColInput = input;
    to.RenumberTasks();
  }
  std::string Path(const std::string& name) const { return (TestHome() / name).string(); }
};

} // namespace

TEST_F(Predefined, FileLayoutAndDescription) {
  AddFilters(list, {"a"});
  TTaskPred pred(&factory);
  pred.TaskName = "Name ä";
  pred.TaskDesc = "Desc";
  ASSERT_TRUE(pred.SaveToFile(Path("pred.tsk"), list));
  const std::string bytes = ReadFileBytes(Path("pred.tsk"));
  const std::string header = LE32(15) + "PredefTask002\r\n" + Counted("Name ä") + Counted("Desc") +
                             std::string(1024, '\0');
  ASSERT_GT(bytes.size(), header.size());
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_EQ(bytes.substr(header.size(), 17), "FlowrigTasks.v002");

  TTaskPred described(&factory);
  EXPECT_TRUE(described.LoadDescription(Path("pred.tsk")));
  EXPECT_EQ(described.TaskName, "Name ä");
  EXPECT_EQ(described.TaskDesc, "Desc");
}

TEST_F(Predefined, DescriptionOfAProjectFileIsFalseWithoutAMessage) {
  AddFilters(list, {"a"});
  ASSERT_TRUE(list.SaveToFile(Path("project.tsk")));
  TTaskPred pred(&factory);
  pred.TaskName = "kept";
  EXPECT_FALSE(pred.LoadDescription(Path("project.tsk")));
  EXPECT_FALSE(pred.LoadDescription(Path("missing.tsk")));
  WriteTestFile("short.tsk", LE32(15) + "PredefTask002\r\n" + LE32(400));
  EXPECT_FALSE(pred.LoadDescription(Path("short.tsk")));
  EXPECT_EQ(pred.TaskName, "kept");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(Predefined, AppendedToAProjectTheTasksTakeItsFolder) {
  TTaskList two(&factory, nullptr);
  AddFilters(two, {"p1", "p2"});
  ASSERT_TRUE(two.SaveAsPredefined(Path("Predefined tasks"), "Two filters", "Two of them"));

  fs::create_directories(TestHome() / "proj");
  AddFilters(list, {"a", "b", "c"});
  ASSERT_TRUE(list.SaveToFile(Path("proj/p.tsk")));
  list.AddPredefinedTask(Path("Predefined tasks/Two filters.tsk"));
  list.RenumberTasks();
  ASSERT_EQ(list.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list[i].Order, i);
    EXPECT_EQ(list[i].ProjectPath, Path("proj/"));
    EXPECT_EQ(list[i].Log, &log);
  }
  EXPECT_EQ(list[3].ColInput, "p1");
  EXPECT_EQ(list[4].ColInput, "p2");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(Predefined, NameWithForbiddenCharactersGivesBlanksInTheFileName) {
  AddFilters(list, {"a"});
  ASSERT_TRUE(list.SaveAsPredefined(Path("pre"), "a/b:c*d?", "x"));
  EXPECT_TRUE(fs::exists(Path("pre/a b c d.tsk")));
  TTaskPred pred(&factory);
  ASSERT_TRUE(pred.LoadDescription(Path("pre/a b c d.tsk")));
  EXPECT_EQ(pred.TaskName, "a/b:c*d?");
}

TEST_F(Predefined, WhatCannotBeAppendedSaysWhyAndAddsNothing) {
  AddFilters(list, {"a"});
  ASSERT_TRUE(list.SaveToFile(Path("project.tsk")));
  WriteTestFile("empty pred.tsk", LE32(15) + "PredefTask002\r\n" + Counted("n") + Counted("d") +
                                      std::string(1024, '\0') + ProjectHeader(0));
  WriteTestFile("old inner.tsk", LE32(15) + "PredefTask002\r\n" + Counted("n") + Counted("d") +
                                     std::string(1024, '\0') + "FlowrigTasks.v001" +
                                     std::string(1100, '\0'));
  struct Case {
    std::string file;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"", "This predefined task is not available yet."},
      {Path("project.tsk"), "Unsupported file. Magic number does not match!"},
      {Path("empty pred.tsk"), "The predefined pipeline holds no tasks: " + Path("empty pred.tsk")},
      {Path("old inner.tsk"), "Unsupported file. Magic number does not match!"},
      {Path("missing.tsk"), "Cannot load the predefined pipeline " + Path("missing.tsk") +
                                "\r\nCannot open " + Path("missing.tsk") + ".  System error:2"},
  };
  for (const Case& c : cases) {
    ui.Clear();
    list.AddPredefinedTask(c.file);
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(ui.Boxes().size(), 1u) << c.file;
    EXPECT_EQ(ui.Boxes()[0].text, c.box);
  }
}
