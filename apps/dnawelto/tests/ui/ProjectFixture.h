#pragma once
// A small project file for the assembly window tests.
#include "Jobs.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dnawelto_testing {

// Writes a project of three reads whose first Mismatches columns disagree in one read.
inline std::filesystem::path MakeProject(const std::string& name, int Mismatches) {
  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  dnawelto_testing::SetDefaultColours(job);
  const std::string bases = RandomBases(60, 17);
  std::string other = bases;
  for (int i = 0; i < Mismatches; ++i)
    other[10 + 3 * i] = other[10 + 3 * i] == 'A' ? 'C' : 'A';
  job.Add(MakeRead(log, bases, 0, name + "-r1"));
  job.Add(MakeRead(log, other, 0, name + "-r2"));
  job.Add(MakeRead(log, other, 0, name + "-r3"));
  for (int i = 0; i < job.Count(); ++i)
    job.ApplyColors(*job.getCub(i));
  job.BuildContigLine();
  const std::filesystem::path file = testing_support::TestHome() / (name + ".WeltoProj");
  job.ProjName = file.string();
  EXPECT_TRUE(job.SaveToFile(file.string()));
  return file;
}

} // namespace dnawelto_testing
