/*
 * BuildRealJob puts a job together through its own calls, in an order that matters: the reads come
 * first because the reference is cut from one of them, the contig is sized to the cells the loaded
 * lines cover, and base edits wait until that contig has been added. Plain settings go in last,
 * straight into the fields. LogTexts and LogHas then let a test look at what the job wrote to its
 * log.
 */
#pragma once
// A project made of real reads for the project-file and job-file tests: two reads of one
// amplicon, a reference cut from the first, a contig line, edits and non-default settings.
#include "assembly/AsmJobDiskV5.h"
#include "assembly/tests/JobFixture.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace asm_testing {

inline std::string SangerRead(const std::string& name) {
  return (testing_support::TestDataDir() / "sanger-pairs" / name).string();
}

inline const char* kReadF = "Dmel_BBDCN941-10_1_F.ab1";
inline const char* kReadR = "Dmel_BBDCN941-10_2_R.ab1";

// The texts of the log's lines at one level.
inline std::vector<std::string> LogTexts(const foundation::TRamLog& log,
                                         foundation::TLogVerb level) {
  std::vector<std::string> texts;
  // Lines shorter than three characters are passed over before their level is read, and so are
  // lines that start with PlainTag. The log's order is kept.
  for (const std::string& line : log.Lines())
    if (line.size() >= 3 && foundation::TRamLog::LevelOfRawLine(line) == level &&
        line.rfind(foundation::TRamLog::PlainTag, 0) != 0)
      texts.push_back(foundation::TRamLog::TextOfRawLine(line));
  return texts;
}

// Matches the whole text of a line, not a part of it, at whatever level it was logged.
inline bool LogHas(const foundation::TRamLog& log, const std::string& text) {
  for (const std::string& line : log.Lines())
    if (line.size() >= 3 && foundation::TRamLog::TextOfRawLine(line) == text) return true;
  return false;
}

// Returns void because a failed ASSERT leaves only this function; the calling test goes on unless
// it checks for the failure itself.
inline void BuildRealJob(assembly::TAsmJobPersist& job, foundation::TRamLog& log) {
  job.ProjName = (testing_support::TestHome() / "proj.WeltoProj").string();
  ASSERT_EQ(job.LoadSample(SangerRead(kReadF)), 1);
  ASSERT_EQ(job.LoadSample(SangerRead(kReadR)), 1);
  const std::string refBases = job.getCub(0)->Bases().substr(40, 300);
  job.Reference = testing_support::WriteTestFile("ref.fasta", ">ref\r\n" + refBases + "\r\n");
  job.LoadReference();
  ASSERT_TRUE(job.RefExists());
  job.getCub(0)->SetAsmOffset(40);
  job.getCub(2)->SetAsmOffset(12);

  auto contig = std::make_unique<sequence::TCubeStream>(&log);
  contig->IsContig = true;
  std::string contigBases = job.getCub(1)->Bases();
  // Cuts the bases, or fills them up with A, so that the contig has one letter for each cell of
  // the job.
  contigBases.resize(static_cast<size_t>(job.CellCount()), 'A');
  contigBases[0] = '.';
  contig->BuildFromScratch(
      contigBases, (testing_support::TestHome() / "Contig_proj.fasta").string(), "Contig_proj");
  // The job owns the contig from here on, and the local pointer is empty.
  job.Add(std::move(contig));
  job.EditContigBase(30, u'C', sequence::msMisSolved);
  job.EditContigBase(31, u'G', sequence::msNormal);

  job.InitialFiles = 2;
  job.GapThreshold = 17;
  job.LowQualityInput = true;
  job.AutoSaveContig = false;
  job.ShowVectors = false;
  job.BaseColorC = 0x112233;
  job.ColorBookmarkB = 0x445566;
  job.SetRulerOffset(8);
  job.EngTrim = {70, 12, 25};
  job.EngScor.Match = 7;
  job.EngAsm = {14, 81, 30};
  job.EngSNP = {30, 40, 50};
  job.FixHomopolymers = false;
  job.MaximImport = 321;
  job.TrusFastaFiles = true;
  job.RecomputeQVs = false;
  job.RemLowQualSmpls = true;
  job.BatchType = assembly::baBatchFold;
  job.MutationType = assembly::mtMutSame2;
  job.InvalidFileOp = assembly::opMove;
  // Names with a space, square brackets and a two-byte UTF-8 letter, which a file format must
  // carry through unchanged.
  job.SmplUnAssem = {"/data/left out.ab1", "/data/[01] multi.fasta"};
  job.SmplInvalid = {"/data/caf\xC3\xA9.txt"};
  job.ContigPrefix = "Contig_";
  job.ContigExt = ".fasta";
}

} // namespace asm_testing
