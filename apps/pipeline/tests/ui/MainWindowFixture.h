#pragma once
// The pipeline's main window over a fresh HOME, started as the program starts it, with the file
// dialogs answered by the test and message boxes recorded.
#include "apps/pipeline/MainSettings.h"
#include "apps/pipeline/TaskList.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/ui/FormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pipeline_test {

class MainWindowFixture : public ::testing::Test {
protected:
  MainWindowFixture() { legacy::AppName = pipeline::kProgramTitle; }
  ~MainWindowFixture() override { CloseWindow(); }

  // Creates the window and runs its deferred start-up.
  void OpenWindow() {
    form = std::make_unique<pipeline::TfrmMain>();
    form->AskFileName = [this](const pipeline::TFileRequest& request) {
      requests.push_back(request);
      if (answers.empty()) return std::string();
      std::string answer = answers.front();
      answers.pop_front();
      return answer;
    };
    form->InitializeApp();
  }
  void CloseWindow() {
    if (form) form->Cleanup();
    form.reset();
  }

  std::filesystem::path IniPath() const { return legacy::GetAppIniFileName(false); }
  std::string Project(const std::string& name = "proj/Project.tsk") const {
    return (testing_support::TestHome() / name).string();
  }

  // Adds the primary task of that name (as ">" does) and returns it.
  pipeline::TTask& AddPrimary(const std::string& name) {
    form->pgTasks->setCurrentWidget(form->lstAvailTasks);
    const auto found =
        form->lstAvailTasks->findItems(QString::fromStdString(name), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << name;
    form->lstAvailTasks->setCurrentItem(found.value(0));
    form->AddTask();
    return form->Tasks()[form->Tasks().Count() - 1];
  }
  pipeline::TTask& AddFilter() {
    form->pgTasks->setCurrentWidget(form->lstFilters);
    form->lstFilters->setCurrentRow(0);
    form->AddTask();
    return form->Tasks()[form->Tasks().Count() - 1];
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const platform::RecordedBox& box : ui.Boxes())
      texts.push_back(box.text);
    return texts;
  }

  platform::ScopedRecordingUI ui;
  std::unique_ptr<pipeline::TfrmMain> form;
  std::deque<std::string> answers;
  std::vector<pipeline::TFileRequest> requests;
};

} // namespace pipeline_test
