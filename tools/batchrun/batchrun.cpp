// batchrun [--threads N] [--windows keep|success|all] [--filter MASKS] MASTER_FOLDER
// Runs a batch assembly by folders offscreen (one set per sub-folder of MASTER_FOLDER, each
// assembled in an assembly window of its own, contigs beside their reads and merged into
// "<master> - Multi.fasta"), then prints one JSON object: {"ok", "sets", "contigs", "failures",
// "seconds"}. Exit 0 when every set gave a contig, 1 otherwise, 2 for a wrong command line.
#include "apps/dnawelto/ui/BatchRunner.h"
#include "apps/dnawelto/ui/FrmGrid.h"

#include "assembly/AsmJobDefaults.h"
#include "assembly/AsmJobEx.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FormLog.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  unsigned threads = 0;
  std::string filter = "*.ab1;*.abi;*.scf";
  std::string folder;
  dnawelto::TBatchWindows windows = dnawelto::bwKeepAll;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) {
      threads = static_cast<unsigned>(std::atoi(argv[++i]));
    } else if (arg == "--filter" && i + 1 < argc) {
      filter = argv[++i];
    } else if (arg == "--windows" && i + 1 < argc) {
      const std::string choice = argv[++i];
      windows = choice == "all"       ? dnawelto::bwCloseAll
                : choice == "success" ? dnawelto::bwCloseSuccess
                                      : dnawelto::bwKeepAll;
    } else if (folder.empty() && !arg.starts_with("--")) {
      folder = arg;
    } else {
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    std::cerr << "usage: batchrun [--threads N] [--windows keep|success|all] [--filter MASKS] "
                 "MASTER_FOLDER\n";
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  dnawelto::RBatchRun run;
  run.TaskID = 8;
  run.ProjectPath = foundation::TrailPathDelimiter(std::filesystem::absolute(folder).string());
  run.ProjectOnlyName = foundation::ExtractLastFolder(run.ProjectPath);
  run.FilterMask = filter;
  run.Windows = windows;
  dnawelto::TBatchHost host;
  host.SetupJob = [threads](assembly::TAsmJobAbst& job) {
    assembly::ApplyJobDefaults(assembly::RJobDefaults(), job);
    if (auto* full = dynamic_cast<assembly::TAsmJob*>(&job)) full->Engine.Threads = threads;
  };
  dnawelto::TBatchSets sets;
  dnawelto::TBatchRunner runner(sets, run, host);
  const auto start = std::chrono::steady_clock::now();
  runner.Execute();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool ok = runner.Failures() == 0 && runner.Contigs() == sets.TotalSets;
  std::cout << "{\"ok\":" << (ok ? "true" : "false") << ",\"sets\":" << sets.TotalSets
            << ",\"contigs\":" << runner.Contigs() << ",\"failures\":" << runner.Failures()
            << ",\"seconds\":" << seconds << "}\n";
  for (const auto& window : runner.OpenWindows)
    delete window.data();
  foundation::FreeLogWindow(); // before the application goes
  return ok ? 0 : 1;
}
