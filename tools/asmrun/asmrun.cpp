// asmrun [--ref FILE] [--task N] [--exact] [--threads N] [--reopen] --out DIR FILE...
// Sets up a job with the defaults a fresh install's settings give a first job (project
// DIR/<name of DIR>.WeltoProj, contig "Contig - <name>.FASTA", default scores and trimming), runs
// the assembly with its auto-saves writing into DIR and prints {"ok", "inputs", "assembled",
// "contig", "contig_length", "set_aside", "seconds", "place_seconds", "log"}; set_aside lists the
// unassembled inputs, then the invalid ones; place_seconds is the part of seconds spent placing the
// reads on the finished precontig. With --reopen the saved project is also loaded into a new job,
// its whole consensus recomputed, and "reopened_contig" added (empty when the run saved no project
// or none could be loaded). Texts that are not valid UTF-8 (file names, bases) come out with
// U+FFFD in place of the bad bytes.
#include "assembly/AsmJobDefaults.h"
#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"
#include "sequence/QuarnDNA.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::cerr << "usage: asmrun [--ref FILE] [--task N] [--exact] [--threads N] [--reopen] --out DIR "
               "FILE...\n";
  return 2;
}

// The mutation type of a task number as the task chooser hands it on; none for other tasks.
std::optional<assembly::TMutationType> MutationOfTask(int Task) {
  switch (Task) {
  case 1:
  case 7:
  case 8:
    return assembly::mtNone;
  case 2:
    return assembly::mtMutSame1;
  case 3:
    return assembly::mtMutSame2;
  case 4:
    return assembly::mtMutHaplo3;
  case 5:
    return assembly::mtMutDiff4;
  case 6:
    return assembly::mtMutDiff5;
  default:
    return std::nullopt;
  }
}

bool ParseCount(const std::string& Text, int& Value) {
  try {
    size_t used = 0;
    Value = std::stoi(Text, &used);
    return used == Text.size() && Value >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

// The level of a raw log line as one word; lines written without a level are "plain".
std::string LevelWord(const std::string& Raw) {
  if (Raw.rfind(foundation::TRamLog::PlainTag, 0) == 0) return "plain";
  if (Raw.rfind(foundation::TRamLog::BoldTag, 0) == 0) return "bold";
  if (Raw == foundation::TRamLog::EmptyRow) return "plain";
  static const char* const kWords[] = {"verbose", "hint", "info", "important", "warning", "error"};
  return kWords[foundation::TRamLog::LevelOfRawLine(Raw)];
}

// The contig's bases without gaps and empty columns.
std::string ContigBases(const assembly::TAsmJob& Job) {
  std::string contig;
  if (!Job.ContigExists()) return contig;
  const sequence::TCubeObj& line = *Job.Contig();
  for (int p = 1; p <= line.NoOfBases(); ++p) {
    const char16_t base = line.getBase(p);
    if (base != u'-' && base != u'.') contig += sequence::CharToText(base);
  }
  return contig;
}

// The contig of the saved project, loaded into a new job with its consensus recomputed. A file
// of that name that is one of the run's inputs was not saved by the run (the job refuses to
// write over an input): there is no saved project then.
std::string ReopenedContig(const std::string& Project, const std::vector<std::string>& Inputs) {
  for (const std::string& input : Inputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(Project, input, ec)) return "";
  }
  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  try {
    if (!job.LoadFromFile(Project) || !job.ContigExists()) return "";
    job.ConsensFrom(0);
  } catch (const std::exception&) {
    return "";
  }
  return ContigBases(job);
}

// The folder without "." and ".." parts, so that its name is its own ("." is the current
// folder's name, "x/.." that of x's parent). A folder named without them keeps its name, also
// when it is a link.
std::filesystem::path RealFolder(const std::filesystem::path& Folder) {
  std::filesystem::path path = std::filesystem::absolute(Folder);
  const bool dots = std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) {
    return part == "." || part == "..";
  });
  if (dots) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    path = ec ? path.lexically_normal() : real;
  }
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

} // namespace

int main(int argc, char** argv) {
  std::string reference, out;
  int task = 1, threads = 0;
  bool exact = false, reopen = false;
  std::vector<std::string> inputs;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const bool hasValue = k + 1 < argc;
    if (arg == "--ref" && hasValue) {
      reference = argv[++k];
    } else if (arg == "--task" && hasValue) {
      if (!ParseCount(argv[++k], task)) return Usage();
    } else if (arg == "--threads" && hasValue) {
      if (!ParseCount(argv[++k], threads)) return Usage();
    } else if (arg == "--out" && hasValue) {
      out = argv[++k];
    } else if (arg == "--exact") {
      exact = true;
    } else if (arg == "--reopen") {
      reopen = true;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      inputs.push_back(arg);
    }
  }
  const auto mutation = MutationOfTask(task);
  if (out.empty() || inputs.empty() || !mutation) return Usage();

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path dir = RealFolder(out);

  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  job.InputSamples = &inputs;
  job.Reference = reference;
  assembly::ApplyJobDefaults(assembly::RJobDefaults(), job);
  job.ProjName = assembly::ProjectFileForFolder(dir.string());
  job.MutationType = *mutation;
  job.ViewerType = assembly::viContigAsm;
  job.Engine.Exact = exact;
  job.Engine.Threads = exact ? 1 : static_cast<unsigned>(threads);

  // Keys in the order of the documented output.
  nlohmann::ordered_json result;
  const auto start = std::chrono::steady_clock::now();
  bool ok = false;
  try {
    ok = job.StartAssembly(false);
  } catch (const std::exception& e) {
    log.AddError(std::string("asmrun: ") + e.what());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::string contig = ok ? ContigBases(job) : "";
  nlohmann::ordered_json logLines = nlohmann::ordered_json::array();
  for (const std::string& raw : log.Lines())
    logLines.push_back(
        {{"level", LevelWord(raw)},
         {"text", raw == foundation::TRamLog::EmptyRow ? std::string(" ")
                                                       : foundation::TRamLog::TextOfRawLine(raw)}});
  result["ok"] = ok;
  result["inputs"] = inputs.size();
  result["assembled"] = ok ? job.InputLinesNoRef() : 0;
  result["contig"] = contig;
  result["contig_length"] = contig.size();
  std::vector<std::string> setAside = job.SmplUnAssem;
  setAside.insert(setAside.end(), job.SmplInvalid.begin(), job.SmplInvalid.end());
  result["set_aside"] = setAside;
  result["seconds"] = seconds;
  result["place_seconds"] = job.PlaceSeconds;
  result["log"] = logLines;
  if (reopen) {
    std::vector<std::string> given = inputs;
    if (!reference.empty()) given.push_back(reference);
    result["reopened_contig"] = ok ? ReopenedContig(job.ProjName, given) : "";
  }
  std::cout << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  std::cout.flush();
  // Every file is written and closed: the job and its lines are left to the system, which takes
  // their memory back at once instead of freeing it piece by piece.
  std::_Exit(ok ? 0 : 1);
}
