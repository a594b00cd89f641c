#pragma once
// The settings a first job gets on a fresh install: engine parameters, scores, naming of the
// project and contig files and the job options. The settings window starts from these values and
// the command-line driver uses them as they are, so both set up a job the same way.
#include "assembly/AsmJobAbstract.h"

#include <string>

namespace assembly {

inline constexpr const char* ProjectExtension = ".WeltoProj";
inline constexpr const char* DefaultContigPrefix = "Contig - ";
inline constexpr const char* DefaultContigExt = ".FASTA";

struct RJobDefaults {
  sequence::REngTrim EngTrim;
  sequence::REngAsm EngAsm;
  sequence::REngSNP EngSNP;
  sequence::REngScor EngScor;
  int GapThreshold = 22;
  int MaximImport = 200;
  bool FixHomopolymers = true;
  bool RecallNPeaks = true;
  bool RecomputeQVs = false;
  bool TrusFastaFiles = false;
  bool RemLowQualSmpls = false;
  bool AutoSaveContig = true;
  bool AutoSaveProj = true;
  bool AutoSaveLog = true;
  TInvalidFileOp InvalidFileOp = opCopy;
  std::string ContigPrefix = DefaultContigPrefix;
  std::string ContigExt = DefaultContigExt;

  RJobDefaults();
};

// Copies every value above into the job.
void ApplyJobDefaults(const RJobDefaults& Defaults, TAsmJobAbst& Job);

// The project of a job whose output folder is Folder: Folder/<name of Folder>.WeltoProj.
std::string ProjectFileForFolder(const std::string& Folder);

} // namespace assembly
