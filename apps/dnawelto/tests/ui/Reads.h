#pragma once
// Reads for the window tests: real chromatograms of the shared test data and small synthetic
// ones whose traces and links the test controls.
#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/Cube.h"

#include <memory>
#include <string>

namespace dnawelto_testing {

// The first read of the real forward/reverse pairs.
inline std::string SangerRead(const std::string& name = "Dmel_BBDCN941-10_1_F.ab1") {
  return (testing_support::TestDataDir() / "sanger-pairs" / name).string();
}

inline std::unique_ptr<sequence::TCubeObj> ImportRead(foundation::TRamLog& log,
                                                      const std::string& file) {
  auto cube = std::make_unique<sequence::TCubeObj>(&log);
  if (!cube->Import(file)) return nullptr;
  return cube;
}

// Bases and SampleCount trace points; base i peaks at point 10 x i (A trace only, height 100),
// every base is untrimmed.
inline std::unique_ptr<sequence::TCubeObj> SyntheticRead(foundation::TRamLog& log, int Bases,
                                                         int SampleCount) {
  auto cube = std::make_unique<sequence::TCubeObj>(&log);
  cube->SetFileName("/data/synthetic.scf");
  cube->SetNoOfBases(Bases);
  cube->ResetAllCells();
  cube->SetBases(std::string(static_cast<size_t>(Bases), 'A'));
  cube->SetNoOfSamples(SampleCount);
  for (int b = 1; b <= Bases; ++b) {
    const int s = 10 * b;
    if (s > SampleCount) break;
    cube->setSample(s, sequence::RSample{100, 0, 0, 0, b});
    cube->setPtr2Smpl(b, s);
  }
  return cube;
}

} // namespace dnawelto_testing
