#pragma once
// The tool tabs in a test: a host that records what the tools tell the window, answers to the
// file dialogs, small read files and their reads.
#include "apps/quillon/tools/WorkbenchTools.h"
#include "foundation-legacy/NgCube.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tools_test {

namespace fs = std::filesystem;

// Sanger qualities (a '#' in every read, so that the encoding is found).
inline std::string Qualities(size_t length) {
  std::string q;
  for (size_t i = 0; i < length; ++i)
    q += "#5?II"[i % 5];
  return q;
}

// A FASTQ file of Count reads "<prefix><n>" with Bases before a random tail.
inline std::string WriteReads(const std::string& name, int count,
                              const std::string& prefix = "read", const std::string& head = "") {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string bases = head + testing_support::RandomBases(30, uint32_t(i));
    text +=
        "@" + prefix + std::to_string(i) + "\n" + bases + "\n+\n" + Qualities(bases.size()) + "\n";
  }
  return testing_support::WriteTestFile(name, text).string();
}

// "name bases" of every read of a file; {"unreadable"} when it cannot be opened.
inline std::vector<std::string> ReadsOf(const std::string& file) {
  legacy::TNgCube hub;
  std::vector<std::string> lines;
  try {
    if (!hub.OpenFileR(file)) return {"unreadable"};
  } catch (const std::exception&) {
    return {"unreadable"};
  }
  hub.ParserR->GoToFirstSample();
  while (!hub.ParserR->ReadCompleted)
    if (const legacy::TSample* read = hub.ParserR->ReadNextSample())
      lines.push_back(read->Name + " " + read->Bases);
  return lines;
}

class ToolsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    platform::InstallUserInteraction(&ui);
    tools = std::make_unique<quillon::TWorkbenchTools>();
    quillon::RToolsHost& host = tools->Host;
    host.SelectedFile = [this] { return selected; };
    host.ShowStatus = [this](int panel, const std::string& text) { status[panel] = text; };
    host.EnableGui = [this](bool enable) { guiStates.push_back(enable); };
    host.RefreshFileList = [this] { ++refreshes; };
    host.BeepIfLong = [this](uint32_t) { ++beeps; };
    host.DataFolder = testing_support::TestHome() / "Quillon";
    tools->AskFile = [this](quillon::RToolDialog& dialog) {
      asked.push_back(dialog);
      if (answers.empty()) return false;
      dialog.FileName = answers.front().first;
      dialog.FilterIndex = answers.front().second;
      answers.pop_front();
      return true;
    };
  }

  void TearDown() override {
    tools.reset();
    platform::InstallUserInteraction(nullptr);
  }

  // Clicks and waits for the run to end.
  void Run(void (quillon::TWorkbenchTools::*click)()) {
    (tools.get()->*click)();
    tools->WaitForRun();
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.Boxes())
      texts.push_back(box.text);
    return texts;
  }

  static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
  static QString Q(const std::string& text) { return QString::fromStdString(text); }
  static std::string Home(const std::string& name) {
    return (testing_support::TestHome() / name).string();
  }

  platform::RecordingUserInteraction ui;
  std::unique_ptr<quillon::TWorkbenchTools> tools;
  std::string selected;
  std::map<int, std::string> status;
  std::vector<bool> guiStates;
  int refreshes = 0, beeps = 0;
  std::deque<std::pair<std::string, int>> answers;
  std::vector<quillon::RToolDialog> asked;
};

} // namespace tools_test
