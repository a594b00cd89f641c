#include "PipelineTestSupport.h"

#include "apps/pipeline/TaskRemoveNA.h"
#include "apps/pipeline/eSummary.h"

using namespace pipeline;
using namespace pipeline_test;

namespace {
class Factory : public PipelineTest {};
} // namespace

TEST_F(Factory, ListsThirteenTasksAndOneFilterInRegistrationOrder) {
  std::vector<std::string> tasks{"stale"};
  factory.RegisteredTasks(tasks);
  const std::vector<std::string> expected = {"Search for IDs in NCBI databases",
                                             "Get linked IDs in NCBI databases",
                                             "NCBI Summary",
                                             "NCBI Fetch Taxonomy",
                                             "NCBI Fetch Nucleotide",
                                             "NCBI Fetch Protein",
                                             "NCBI Fetch PubMed",
                                             "NCBI Get genome/assembly folder",
                                             "IMG Genome Importer",
                                             "Phast Job Builder",
                                             "Phast Send Jobs",
                                             "Phast Summary",
                                             "NCBI Blast"};
  EXPECT_EQ(tasks, expected);
  std::vector<std::string> filters;
  factory.RegisteredFilters(filters);
  EXPECT_EQ(filters, std::vector<std::string>{"Filter: Remove N/A rows"});
  EXPECT_EQ(factory.ClassList().size(), 14u);
}

TEST_F(Factory, CreatesByNameOrTypeIgnoringCase) {
  auto filter = factory.CreateTaskByName("FILTER: remove n/a ROWS", &log);
  ASSERT_NE(filter, nullptr);
  EXPECT_NE(dynamic_cast<TTaskRemoveNA*>(filter.get()), nullptr);
  EXPECT_EQ(filter->Log, &log);
  EXPECT_EQ(filter->Order, -1);
  EXPECT_EQ(filter->MagicNumber(), "TTaskRemoveNA");

  auto search = factory.CreateTaskByType("ESEARCH", &log);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->TaskType(), "eSearch");
  EXPECT_EQ(search->MagicNumber(), "TESearch002");
  EXPECT_NE(dynamic_cast<TESummary*>(factory.CreateTaskByName("ncbi summary", &log).get()),
            nullptr);
  EXPECT_EQ(factory.CreateTaskByType("eLink", &log)->MagicNumber(), "TELink002");
  // Classes of later versions are known by type (a project may name them).
  EXPECT_EQ(factory.CreateTaskByType("Blast", &log)->MagicNumber(), "TEBlastTask002");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(Factory, ClassThatCannotBeCreatedShowsItsStatus) {
  factory.RegisterTaskClass(LaterTaskClass());
  EXPECT_EQ(factory.CreateTaskByName("later TASK", &log), nullptr);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Later Task is not available in this version yet.");
  EXPECT_EQ(ui.Boxes()[0].flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
}

TEST_F(Factory, UnknownNamesAndTypesRaise) {
  try {
    factory.CreateTaskByName("Nothing", &log);
    FAIL();
  } catch (const eTaskClassNotRecognised& e) {
    EXPECT_STREQ(e.what(), "No task class named Nothing has been registered!");
  }
  try {
    factory.CreateTaskByType("eNothing", &log);
    FAIL();
  } catch (const eTaskClassNotRecognised& e) {
    EXPECT_STREQ(e.what(), "No task eNothing class has been registered!");
  }
  EXPECT_EQ(factory.GetTaskDescription("filter: remove n/a rows"),
            "Remove rows that contain no data (N/A).");
  EXPECT_EQ(factory.GetTaskDescription("Nothing"), "");
}

TEST_F(Factory, TaskNamesAndEmptyCells) {
  auto task = factory.CreateTaskByType("TTaskRemoveNA", &log);
  // Never numbered: task number 0.
  EXPECT_EQ(task->GetNiceName(), "Task 0: Filter: Remove N/A rows");
  task->Order = 4;
  EXPECT_EQ(task->GetNiceName(), "Task 5: Filter: Remove N/A rows");
  EXPECT_TRUE(TTask::CellIsEmpty(""));
  EXPECT_TRUE(TTask::CellIsEmpty("N/A"));
  EXPECT_FALSE(TTask::CellIsEmpty("n/a"));
  EXPECT_FALSE(TTask::CellIsEmpty(" "));
  EXPECT_EQ(task->ValidateUserInput(), "\"Input column\" field is empty!");
  task->ColInput = "x";
  EXPECT_EQ(task->ValidateUserInput(), "");
}
