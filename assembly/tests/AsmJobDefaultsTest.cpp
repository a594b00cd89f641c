/*
 * Checks that the default settings give a new job the expected engine values, and that the project
 * and contig names follow from the folder. The second test runs asmrun as a separate process and
 * looks for the same two name patterns on disk.
 */
#include "assembly/AsmJobDefaults.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace assembly {
namespace {

namespace fs = std::filesystem;

TEST(AsmJobDefaults, FirstJobNamingAndEngineValues) {
  foundation::TRamLog log;
  TAsmJobAbst job(&log);
  ApplyJobDefaults(RJobDefaults(), job);
  // The trailing slash does not count: the last folder, "run 7", names the project file, and
  // ContigName() then follows from ProjName.
  job.ProjName = ProjectFileForFolder("/data/run 7/");
  EXPECT_EQ(job.ProjName, "/data/run 7/run 7.WeltoProj");
  EXPECT_EQ(job.ContigName(), "Contig - run 7.FASTA");
  EXPECT_EQ(job.EngScor.Match, 10);
  EXPECT_EQ(job.EngScor.NonMatch, -9);
  EXPECT_EQ(job.EngScor.GapOpen, -11);
  EXPECT_EQ(job.EngTrim.GoodBasesNr, 60);
  EXPECT_EQ(job.EngTrim.WindLength, 16);
  EXPECT_EQ(job.EngAsm.WordSize, 20);
  EXPECT_EQ(job.GapThreshold, 22);
  EXPECT_EQ(job.MaximImport, 200);
}

// The command-line driver sets a job up the same way and writes its project and contig.
TEST(AsmJobDefaults, AsmrunWritesProjectAndContigNamedAfterItsFolder) {
  const fs::path asmrun = fs::path(QUARN_BIN_DIR) / "asmrun";
  if (!fs::exists(asmrun)) GTEST_SKIP() << "asmrun not built";
  const fs::path pairs = testing_support::TestDataDir() / "sanger-pairs";
  const fs::path out = testing_support::TestHome() / "pair1";
  // Single quotes keep the shell from splitting a path that holds spaces.
  const std::string command = "'" + asmrun.string() + "' --out '" + out.string() + "' '" +
                              (pairs / "Dmel_BBDCN941-10_1_F.ab1").string() + "' '" +
                              (pairs / "Dmel_BBDCN941-10_2_R.ab1").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  // The pipe is read to its end before pclose, so a child with much output cannot block on a full
  // pipe while its exit status is awaited.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find("\"ok\":true"), std::string::npos) << output.substr(0, 400);
  EXPECT_TRUE(fs::exists(out / "pair1.WeltoProj"));
  EXPECT_TRUE(fs::exists(out / "Contig - pair1.FASTA"));
}

} // namespace
} // namespace assembly
