/*
 * Builds a set of starting values, copies it into a job field by field, and separately derives a
 * project path from the output folder alone.
 */
#include "assembly/AsmJobDefaults.h"

#include <filesystem>

namespace assembly {

// Only the engines are filled here; the other fields take their values from the initialisers in
// the struct.
RJobDefaults::RJobDefaults() {
  sequence::SetDefaultEngTrim(EngTrim);
  sequence::SetDefaultEngAsm(EngAsm);
  sequence::SetDefaultEngSNP(EngSNP);
  EngScor.SetDefaultValues();
}

// A field added to RJobDefaults reaches the job only if it gets a line here.
void ApplyJobDefaults(const RJobDefaults& Defaults, TAsmJobAbst& Job) {
  Job.EngTrim = Defaults.EngTrim;
  Job.EngAsm = Defaults.EngAsm;
  Job.EngSNP = Defaults.EngSNP;
  Job.EngScor = Defaults.EngScor;
  Job.GapThreshold = Defaults.GapThreshold;
  Job.MaximImport = Defaults.MaximImport;
  Job.FixHomopolymers = Defaults.FixHomopolymers;
  Job.RecallNPeaks = Defaults.RecallNPeaks;
  Job.RecomputeQVs = Defaults.RecomputeQVs;
  Job.TrusFastaFiles = Defaults.TrusFastaFiles;
  Job.RemLowQualSmpls = Defaults.RemLowQualSmpls;
  Job.AutoSaveContig = Defaults.AutoSaveContig;
  Job.AutoSaveProj = Defaults.AutoSaveProj;
  Job.AutoSaveLog = Defaults.AutoSaveLog;
  Job.InvalidFileOp = Defaults.InvalidFileOp;
  Job.ContigPrefix = Defaults.ContigPrefix;
  Job.ContigExt = Defaults.ContigExt;
}

std::string ProjectFileForFolder(const std::string& Folder) {
  namespace fs = std::filesystem;
  fs::path dir = fs::absolute(Folder);
  // A trailing separator leaves filename() empty: "/out/run1/" becomes "/out/run1", giving
  // "/out/run1/run1.WeltoProj".
  if (dir.filename().empty()) dir = dir.parent_path();
  return (dir / (dir.filename().string() + ProjectExtension)).string();
}

} // namespace assembly
