#pragma once
// What the pipeline tests share: a factory with every task class registered, a list over it with
// a log, and little-endian byte helpers for building and checking project files by hand.
#include "apps/pipeline/PipelineTasks.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskList.h"
#include "apps/pipeline/TaskPending.h"
#include "foundation-legacy/RamLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pipeline_test {

inline std::string LE32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

inline uint32_t ReadLE32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at + i))) << (8 * i);
  return v;
}

inline std::string Counted(const std::string& s) {
  return LE32(static_cast<uint32_t>(s.size())) + s;
}

// The header of a project that declares count tasks.
inline std::string ProjectHeader(uint32_t count, int32_t lastTask = -1, int32_t startFrom = 0) {
  return std::string("FlowrigTasks.v002") + LE32(count) + LE32(static_cast<uint32_t>(lastTask)) +
         LE32(static_cast<uint32_t>(startFrom)) + std::string(1024, '\0');
}

// A task block with its size prefix: the TTask level, then the later levels' bytes.
inline std::string Block(const std::string& magic, int32_t order, const std::string& colInput,
                         const std::string& colOutput, const std::string& projectPath,
                         char updateMode = 0, const std::string& later = "") {
  const std::string body = magic + LE32(static_cast<uint32_t>(order)) + Counted(colInput) +
                           Counted(colOutput) + Counted(projectPath) + std::string(1, updateMode) +
                           std::string(1023, '\0') + later;
  return LE32(static_cast<uint32_t>(body.size())) + body;
}

// A TTaskRemoveNA entry of a project: its type and its block.
inline std::string RemoveNAEntry(int32_t order, const std::string& colInput, char updateMode = 0) {
  return Counted("TTaskRemoveNA") + Block("TTaskRemoveNA", order, colInput, "", "", updateMode);
}

// A class of a later version, known by name, type and magic only (as the factory keeps the
// classes not built yet); tests that load such tasks register it.
inline const pipeline::TTaskClass& LaterTaskClass() {
  static const pipeline::TTaskClass c = [] {
    pipeline::TTaskClass later{"Later Task", "LaterTask", "A task of a later version", "", {}, {}};
    later.Status = [] { return pipeline::TTaskPending::NotBuiltText("Later Task"); };
    later.Create = [](pipeline::TTorvaneTable* Table,
                      pipeline::TTaskLog* Log) -> std::unique_ptr<pipeline::TTask> {
      return std::make_unique<pipeline::TTaskPending>(LaterTaskClass(), "TLaterTask001", Table,
                                                      Log);
    };
    return later;
  }();
  return c;
}

// Lets a test act while a task lets the window process its messages (as the user would: an
// abort, for one).
class ActingUI : public platform::ScopedRecordingUI {
public:
  void ProcessMessages() override {
    ScopedRecordingUI::ProcessMessages();
    if (OnProcess) OnProcess();
  }
  std::function<void()> OnProcess;
};

class PipelineTest : public ::testing::Test {
protected:
  PipelineTest() { pipeline::RegisterPipelineTasks(factory); }

  // A file of that name in the test's home folder.
  static std::string Path(const std::string& name) {
    return (testing_support::TestHome() / name).string();
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
      if (line.starts_with("#6#")) out.push_back(line.substr(3));
    return out;
  }

  platform::ScopedRecordingUI ui;
  legacy::TRamLog log;
  pipeline::TTaskFactory factory{nullptr};
  pipeline::TTaskList list{&factory, &log};
};

} // namespace pipeline_test
