// pipetask TASKTYPE --base URL --folder DIR [--ids ID,ID,...] [--term TEXT] [--db NAME]
//          [--all-columns | --columns NAME,NAME,...]
//
// Runs one registered task (by its TaskType) with its defaults on a results table whose input
// column holds the IDs, against the E-utilities base address URL, with DIR as the project
// folder; --term sets the search or link term, --db the searched or queried database;
// --all-columns ticks every selectable output column, --columns exactly the named ones (a
// column's name such as GBSeq_locus or its caption such as "Seq length", case ignored; an
// unknown name is a wrong command line). Prints one JSON object:
//   {"ok": bool, "header": [...], "rows": [[...], ...], "log": [{"level", "text"}, ...]}
// Exit status 0 when the task succeeded, 1 when it did not, 2 for a wrong command line.
#include "apps/pipeline/PipelineSettings.h"
#include "apps/pipeline/PipelineTasks.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/eSummary.h"
#include "foundation-legacy/RamLog.h"
#include "platform/IniFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string taskType;
  std::string base;
  std::string folder;
  std::optional<std::vector<std::string>> ids;
  std::optional<std::string> term;
  std::optional<std::string> db;
  bool allColumns = false;
  std::optional<std::vector<std::string>> columns;
};

const char* const kUsage =
    "usage: pipetask TASKTYPE --base URL --folder DIR [--ids ID,ID,...] [--term TEXT] "
    "[--db NAME] [--all-columns | --columns NAME,NAME,...]\n";

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    items.push_back(item);
  return items;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.taskType = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--all-columns") {
      o.allColumns = true;
    } else if (arg == "--base" && hasValue) {
      o.base = argv[++i];
    } else if (arg == "--folder" && hasValue) {
      o.folder = argv[++i];
    } else if (arg == "--ids" && hasValue) {
      o.ids = SplitList(argv[++i]);
    } else if (arg == "--columns" && hasValue) {
      o.columns = SplitList(argv[++i]);
    } else if (arg == "--term" && hasValue) {
      o.term = argv[++i];
    } else if (arg == "--db" && hasValue) {
      o.db = argv[++i];
    } else {
      return false;
    }
  }
  return !o.base.empty() && !o.folder.empty() && !(o.allColumns && o.columns);
}

// The level name of a raw log line ("#3#..." is "info").
std::string LevelOf(const std::string& line) {
  static const char* const kLevels[] = {"verbose", "hint", "info", "path", "warning", "error"};
  if (line.size() < 3) return "plain";
  if (line[1] >= '1' && line[1] <= '6') return kLevels[line[1] - '1'];
  return line[1] == 'b' ? "bold" : "plain";
}

// Ticks exactly the named columns (name or caption, the caption's padding blanks and ASCII case
// ignored); the message for a name that the task does not have.
std::string TickColumns(pipeline::TColumns& columns, const std::vector<std::string>& names) {
  for (pipeline::RColumn& column : columns)
    column.Show = false;
  for (const std::string& name : names) {
    bool found = false;
    for (pipeline::RColumn& column : columns) {
      if (platform::SameTextAscii(column.Name, Trimmed(name)) ||
          platform::SameTextAscii(Trimmed(column.Descr), Trimmed(name))) {
        column.Show = true;
        found = true;
      }
    }
    if (!found) return "no such column: " + name;
  }
  return {};
}

// Settings that only some tasks have; the message for a setting the task refuses.
std::string ApplyOptions(pipeline::TTask& task, const Options& o) {
  auto* eutils = dynamic_cast<pipeline::TeUtilsTask*>(&task);
  if (!eutils) return o.columns ? "the task has no output columns to choose" : "";
  std::string base = o.base;
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  eutils->EUtilitiesUrl = base;
  eutils->ReportName = pipeline::kDefaultNcbiToolName;
  if (o.allColumns)
    for (pipeline::RColumn& column : eutils->Columns())
      column.Show = true;
  if (o.columns) {
    const std::string wrong = TickColumns(eutils->Columns(), *o.columns);
    if (!wrong.empty()) return wrong;
  }
  if (auto* search = dynamic_cast<pipeline::TESearch*>(&task)) {
    if (o.term) search->Term = *o.term;
    if (o.db) search->Database = *o.db;
  } else if (auto* link = dynamic_cast<pipeline::TELink*>(&task)) {
    if (o.term) link->Term = *o.term;
    if (o.db) link->DBFrom = *o.db;
  } else if (o.db) {
    eutils->DBFrom = *o.db;
  }
  return {};
}

} // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  legacy::TRamLog log;
  pipeline::TTorvaneTable table;
  pipeline::TTaskFactory factory(&table);
  pipeline::RegisterPipelineTasks(factory);
  std::unique_ptr<pipeline::TTask> task;
  try {
    task = factory.CreateTaskByType(o.taskType, &log);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n%s", e.what(), kUsage);
    return 2;
  }

  const std::string refused = ApplyOptions(*task, o);
  if (!refused.empty()) {
    std::fprintf(stderr, "%s\n%s", refused.c_str(), kUsage);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.folder, ec);
  task->ProjectPath = std::filesystem::absolute(o.folder).string();
  if (task->ProjectPath.back() != '/') task->ProjectPath += '/';
  if (o.ids) {
    const int column = table.FindColumnCreate(task->ColInput);
    for (const std::string& id : *o.ids)
      table.setCell(table.AddRow(), column, id);
  }

  bool ok = false;
  const std::string invalid = task->ValidateUserInput();
  if (!invalid.empty()) {
    log.AddError(invalid);
  } else {
    try {
      ok = task->Start();
    } catch (const std::exception& e) {
      // What would reach the program's general error handling.
      log.AddError(e.what());
    }
  }

  nlohmann::json out;
  out["ok"] = ok;
  out["header"] = table.GetHeaderRow();
  out["rows"] = nlohmann::json::array();
  for (int r = 1; r < table.RowCount(); ++r)
    out["rows"].push_back(table.CopyRow(r));
  out["log"] = nlohmann::json::array();
  for (const std::string& line : log.Lines())
    out["log"].push_back(
        {{"level", LevelOf(line)}, {"text", line.size() >= 3 ? line.substr(3) : ""}});
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return ok ? 0 : 1;
}
