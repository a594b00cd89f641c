// Runs: the checks before a run, the start position, the fake E-utilities pipeline.
#include "MainWindowFixture.h"

#include "ModelSignals.h"
#include "apps/pipeline/Genome.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/eSummary.h"
#include "apps/pipeline/tests/EUtilsTestSupport.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "platform/Folders.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace pipeline_test;

namespace {

class Run : public MainWindowFixture {
protected:
  // The project is saved under a name first, so that a run does not stop to ask for one.
  void SetUp() override {
    OpenWindow();
    ui.Clear();
    answers.push_back(Project());
    ASSERT_TRUE(form->ProjSaveAs());
  }
  // Rows of the table, header included.
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < form->Table().RowCount(); ++r)
      rows.push_back(form->Table().CopyRow(r));
    return rows;
  }
};

// PATH without 7za for the length of a test.
class ScopedPath {
public:
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned.
  explicit ScopedPath(const std::string& value)
      : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

private:
  std::string old_;
};

TEST_F(Run, WithoutTheExtractorEveryRunIsRefused) {
  pipeline::TTask& filter = AddFilter();
  filter.ColInput = "X";
  ui.Clear();
  {
    // The inner block ends the ScopedPath right after the run, so the checks below already have
    // the real PATH back.
    const fs::path empty = testing_support::TestHome() / "nobin";
    fs::create_directories(empty);
    ScopedPath path(empty.string());
    form->ExecuteAll();
  }
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // With nothing found on PATH, the message names the place in the system folder where the program
  // was expected.
  EXPECT_EQ(ui.Boxes()[0].text,
            "File \"" + (platform::SystemFolder() / "7za").string() + "\" does not exist");
  EXPECT_FALSE(form->Running());
  EXPECT_TRUE(form->btnStart->isEnabled());
}

TEST_F(Run, TheChecksBeforeARun) {
  form->ExecuteAll();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The 'Used tasks' list is empty!"});

  pipeline::TTask& first = AddFilter();
  first.ColInput = "A";
  pipeline::TTask& second = AddFilter();
  second.ColInput = "B";
  ui.Clear();
  // QSpinBox limits setValue to its range, so the range is widened to let 3 through although there
  // are just two tasks.
  form->spnStartFrom->setRange(0, 5);
  form->spnStartFrom->setValue(3);
  form->ExecuteAll();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid \"Start from\" value!"});

  // Each step repairs the previous mistake before making the next one, so the box that appears
  // belongs to the check being tried.
  form->spnStartFrom->setValue(1);
  first.ColOutput = "Same";
  second.ColOutput = "Same";
  ui.Clear();
  form->ExecuteAll();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "Two (or more) tasks have the same name for 'Output column' field!"});

  // An invalid task before the start position refuses the run and its panel is shown.
  second.ColOutput = "Other";
  first.ColInput.clear();
  // The run would begin at task 2, yet task 1 is checked as well: later tasks may depend on
  // columns that earlier ones describe.
  form->spnStartFrom->setValue(2);
  ui.Clear();
  form->ExecuteAll();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{first.GetNiceName() +
                                                 "\r\n\r\n\"Input column\" field is empty!"});
  // The selection moves to the task at fault, away from the start position.
  EXPECT_EQ(form->lstCurrTasks->currentRow(), 0);
}

TEST_F(Run, AddingAfterAnIncompleteTaskIsRefused) {
  auto& search = static_cast<pipeline::TESearch&>(AddPrimary("Search for IDs in NCBI databases"));
  // The existing task is made incomplete, and the next addition has to check it. The count stays
  // at 1 because the second task is refused, not added and then reported.
  search.Term.clear();
  ui.Clear();
  AddPrimary("Search for IDs in NCBI databases");
  EXPECT_EQ(form->Tasks().Count(), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{search.GetNiceName() +
                                                 "\r\n\r\n\"Search term\" field is empty!"});
}

TEST_F(Run, ExecuteAllFromTaskThreeEmptiesTheTableFirst) {
  for (const char* column : {"A", "B", "C"})
    AddFilter().ColInput = column;
  // A header and two data rows, which gives the count of 3 that must survive the single-task run.
  form->Table().ImportCSV(std::vector<std::string>{"A,B", "1,N/A", "2,x"}, ",");
  form->Grid->RefreshData();

  form->ExecuteCurrent(); // the selected (last) task keeps the table
  EXPECT_EQ(form->Table().RowCount(), 3);

  form->spnStartFrom->setValue(3);
  form->ExecuteAll();
  // The streamed text is evaluated only when the check fails, so indexing the first box is fine
  // even though none is expected.
  EXPECT_TRUE(ui.Boxes().empty()) << BoxTexts()[0];
  // Just the header row is left: the table was emptied although the run did not begin at task 1.
  EXPECT_EQ(form->Table().RowCount(), 1);
  // Only the third task ran.
  const std::string log = form->RamLog().GetText();
  EXPECT_NE(log.find("Done in"), std::string::npos);
  // The first and the last position agree only if the text occurs once, so a second finished task
  // would fail this.
  EXPECT_EQ(log.find("Done in"), log.rfind("Done in"));
}

TEST_F(Run, AForeignProjectPathIsRefused) {
  auto& genome = static_cast<pipeline::TGenome&>(AddPrimary("NCBI Get genome/assembly folder"));
  // The prefix would lead out of the project folder through its parent folders, so the run must be
  // refused before anything is created.
  genome.DirPrefix = "../../outside_";
  ui.Clear();
  form->ExecuteAll();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("\"Output folder\" must be a name of a folder inside the "
                                    "project folder"),
            std::string::npos);
}

TEST_F(Run, SearchLinkAndSummaryFillTheTable) {
  FakeEUtilsServer fake;
  fake.Serve("esearch.fcgi", "<eSearchResult><Count>2</Count><IdList><Id>11</Id><Id>22</Id>"
                             "</IdList></eSearchResult>");
  // The answers are told apart by the id in the request. Both ids lead to the same assembly, which
  // is why the two rows are expected to share one accession.
  fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"79781"}), {{"id", "11"}});
  fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"79781"}), {{"id", "22"}});
  fake.ServeFile("esummary.fcgi",
                 QUARN_SOURCE_DIR "/apps/pipeline/tests/data/esummary_assembly.xml");
  // Sends the tasks' requests to the local server; it must be set before the run.
  form->Services().EUtilitiesUrl = fake.BaseUrl();
  form->snpTaskDelay->setValue(20);
  form->chkDelEmpty->setChecked(false);

  AddPrimary("Search for IDs in NCBI databases");
  AddPrimary("Get linked IDs in NCBI databases");
  auto& summary = static_cast<pipeline::TESummary&>(AddPrimary("NCBI Summary"));
  // Shows just the accession and organism columns. The search is a plain text match, so the
  // spelling has to follow the column descriptions.
  for (pipeline::RColumn& column : summary.Columns())
    column.Show = column.Descr.find("Assembly Accesion") != std::string::npos ||
                  column.Descr.find("Organism") != std::string::npos;

  // Attached after the tasks are added, so it counts what the run announces.
  ModelSignals seen(form->Grid->Model());
  ui.Clear();
  form->spnStartFrom->setValue(1);
  form->ExecuteAll();
  EXPECT_TRUE(ui.Boxes().empty()) << BoxTexts()[0];

  const auto rows = Rows();
  // The header and one row for each of the two ids found.
  ASSERT_EQ(rows.size(), 3u);
  const auto& header = rows[0];
  const int no = form->Table().FindColumn("No.");
  const int genome = form->Table().FindColumn("Genome_ID");
  const int assembly = form->Table().FindColumn("Assembly_ID");
  // This header is matched by part of its text, so it is looked up by a loop; -1 means not found.
  int accession = -1;
  for (size_t c = 0; c < header.size(); ++c)
    if (header[c].find("Assembly Accesion") != std::string::npos) accession = static_cast<int>(c);
  // These are ASSERTs because the positions index the rows below, where -1 would read outside the
  // vector.
  ASSERT_EQ(no, 0);
  ASSERT_GE(genome, 0);
  ASSERT_GE(assembly, 0);
  ASSERT_GE(accession, 0);
  EXPECT_EQ(rows[1][genome], "11");
  EXPECT_EQ(rows[2][genome], "22");
  EXPECT_EQ(rows[1][assembly], "79781");
  EXPECT_FALSE(rows[1][accession].empty());
  EXPECT_EQ(rows[1][accession], rows[2][accession]);
  // The grid shows the table, and the rows were announced as they came, not by resets per row.
  EXPECT_EQ(form->Grid->Model().rowCount(), 2);
  EXPECT_GE(seen.rowsInserted, 1);
  // Two resets: the table emptied before the run and renumbered after it; none per task or row.
  EXPECT_LE(seen.resets, 2);
  // One search, then a link and a summary request for each of the two rows: 1 + 2 + 2 = 5.
  EXPECT_EQ(fake.Requests().size(), 5u);
}

} // namespace

namespace {

TEST_F(Run, AbortStopsTheChainAndACloseWaitsForTheRunsEnd) {
  FakeEUtilsServer fake;
  fake.Serve("esearch.fcgi", "<eSearchResult><Count>3</Count><IdList><Id>11</Id><Id>22</Id>"
                             "<Id>33</Id></IdList></eSearchResult>");
  // No id is given here, so the same answer serves every link request.
  fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"79781"}));
  form->Services().EUtilitiesUrl = fake.BaseUrl();
  form->snpTaskDelay->setValue(20);
  // At the first row of the link task the user closes the window, then aborts.
  bool closed = true;
  int progress = 0;
  // The window's own handler is kept and called first, so progress is still shown while the test
  // listens in.
  const pipeline::TProgressEvent shown = form->Tasks().OnProgress;
  form->Tasks().OnProgress = [&](pipeline::TTask* sender, int32_t current, int32_t max) {
    shown(sender, current, max);
    // Later progress reports must not close or abort again.
    if (++progress == 1) {
      closed = form->close();
      form->Abort();
    }
  };
  AddPrimary("Search for IDs in NCBI databases");
  AddPrimary("Get linked IDs in NCBI databases");
  AddPrimary("NCBI Summary");
  form->spnStartFrom->setValue(1);
  form->ExecuteAll();

  // The close was refused during the run. The variable starts as true, so this also fails if
  // progress was never reported.
  EXPECT_FALSE(closed);
  EXPECT_FALSE(form->Running());
  // No summary request means that the third task did not start after the abort.
  for (const std::string& request : fake.Requests())
    EXPECT_EQ(request.find("esummary"), std::string::npos) << request;
  EXPECT_NE(form->RamLog().GetText().find("Task 2: Get linked IDs in NCBI databases aborted by "
                                          "user!"),
            std::string::npos);
  EXPECT_EQ(form->pnlShutDown->text(), "You can shut down the program now.");
  // With the run over, the same call now succeeds and the window does its cleanup.
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form->Cleaned());
}

} // namespace

namespace {

// A task whose run raises an error.
class TFailingTask : public pipeline::TTask {
public:
  using TTask::TTask;
  // A static local gives one class record for all instances, built at the first call, so the
  // returned reference stays valid.
  static const pipeline::TTaskClass& StaticClass() {
    static const pipeline::TTaskClass c =
        pipeline::MakeTaskClass<TFailingTask>("Failing", "TFailingTask", "Raises an error");
    return c;
  }
  const pipeline::TTaskClass& Class() const override { return StaticClass(); }
  void Clear() override {}
  // An empty text means valid input, so the run gets past its checks and reaches Start.
  std::string ValidateUserInput() override { return {}; }
  bool Start() override { throw std::runtime_error("disk full"); }
};

TEST_F(Run, ATaskThatRaisesAnErrorEndsTheRunAndTheWindowGoesOn) {
  AddFilter().ColInput = "A";
  // Goes straight into the list, which takes ownership, without passing through the task pages.
  // Renumbering and refreshing the shown list are therefore done by hand, and the number gives the
  // "Task 2" in the message.
  form->Tasks().Add(std::make_unique<TFailingTask>(&form->Table(), &form->RamLog()));
  form->Tasks().RenumberTasks();
  form->ShowCurTasks();
  form->Table().ImportCSV(std::vector<std::string>{"A,B", "1,2"}, ",");
  form->spnStartFrom->setValue(1);
  ui.Clear();
  form->ExecuteAll();
  // The exception ends the run but does not leave ExecuteAll: its text is put in a box behind the
  // task's number and name.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Task 2: Failing:\r\ndisk full"});
  EXPECT_FALSE(form->Running());
  EXPECT_TRUE(form->btnStart->isEnabled());
  EXPECT_NE(form->RamLog().GetText().find("Job aborted."), std::string::npos);
}

} // namespace

namespace {

TEST_F(Run, RemovingATaskLowersTheStartPositionThatTheProjectKeeps) {
  for (const char* column : {"A", "B", "C"})
    AddFilter().ColInput = column;
  form->spnStartFrom->setValue(3);
  // The spin box counts from 1 and the stored position from 0, so 3 is kept as 2.
  EXPECT_EQ(form->Tasks().StartFrom, 2);
  form->lstCurrTasks->setCurrentRow(1);
  // Removing B at row 1, before the start position, moves C from third to second place. The start
  // drops from 3 to 2 with it and still points at C.
  form->RemoveTask();
  EXPECT_EQ(form->spnStartFrom->value(), 2);
  EXPECT_EQ(form->Tasks().StartFrom, 1);
  // The selection goes to the row above the removed one.
  EXPECT_EQ(form->lstCurrTasks->currentRow(), 0);

  ASSERT_TRUE(form->ProjSave());
  // A separate list reads the file, so the lowered value must have been written and not just held
  // by the window.
  pipeline::TTaskList reloaded(&form->Factory(), &form->RamLog());
  ASSERT_TRUE(reloaded.LoadFromFile(Project()));
  EXPECT_EQ(reloaded.StartFrom, 1);
}

} // namespace
