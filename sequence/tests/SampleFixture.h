#pragma once
// A sample fixture with regular traces and helpers that compare cells and trace points.
#include "sequence/CubeBase.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace sample_testing {

using namespace sequence;

using testing_support::MessageOf;

class FakeDetector : public IVectorDetector {
public:
  RDetectedVector Left, Right;
  bool KeepSetting = true;
  int Calls = 0;
  void DetectVectors(TBasicSample& Cub) override {
    ++Calls;
    Cub.VectorsClearColor();
    Cub.Vectors.Left = Left;
    Cub.Vectors.Right = Right;
  }
  bool Keep() const override { return KeepSetting; }
};

class Sample : public ::testing::Test {
protected:
  foundation::TRamLog log;

  // A sample of the given bases; with Spacing > 0 it gets traces whose point Spacing * b is the
  // peak of base b (heights: A = point, C = 2 * point, G = 3, T = 4 + base number), plus Spacing
  // points after the last peak.
  std::unique_ptr<TCubeAbstract> Make(const std::string& bases, int Spacing = 0) {
    auto cube = std::make_unique<TCubeAbstract>(&log);
    cube->SetFileName("/data/read.ab1");
    const int n = static_cast<int>(bases.size());
    cube->SetNoOfBases(n);
    cube->ResetAllCells();
    cube->SetBases(bases);
    for (int b = 1; b <= n; ++b)
      cube->setQV(b, b);
    if (Spacing > 0) {
      cube->SetNoOfSamples(Spacing * (n + 1));
      for (int s = 1; s <= cube->NoOfSamples(); ++s)
        cube->setSample(s, RSample{static_cast<uint16_t>(s), static_cast<uint16_t>(2 * s), 3,
                                   static_cast<uint16_t>(4 + s / Spacing), 0});
      for (int b = 1; b <= n; ++b)
        Link(*cube, b, Spacing * b);
    }
    return cube;
  }

  static void Link(TCubeAbstract& cube, int b, int s) {
    RSample p = cube.getSample(s);
    p.Ptr2Base = b;
    cube.setSample(s, p);
    cube.setPtr2Smpl(b, s);
  }

  // Every linked base's point names the base back, and the links increase with the base number.
  static void ExpectLinksConsistent(const TCubeAbstract& cube) {
    int previous = 0;
    for (int b = 1; b <= cube.NoOfBases(); ++b) {
      const int s = cube.getPtr2Smpl(b);
      ASSERT_GT(s, previous) << "base " << b;
      EXPECT_EQ(cube.getSample(s).Ptr2Base, b) << "base " << b;
      previous = s;
    }
    int linked = 0;
    for (int s = 1; s <= cube.NoOfSamples(); ++s)
      if (cube.getSample(s).Ptr2Base > 0) ++linked;
    EXPECT_EQ(linked, cube.NoOfBases());
  }

  static std::vector<RCell5> CellsOf(const TCubeAbstract& cube) {
    std::vector<RCell5> cells;
    for (int b = 1; b <= cube.NoOfBases(); ++b)
      cells.push_back(cube.Cell(b));
    return cells;
  }

  static std::vector<RSample> PointsOf(const TCubeAbstract& cube) {
    std::vector<RSample> points;
    for (int s = 1; s <= cube.NoOfSamples(); ++s)
      points.push_back(cube.getSample(s));
    return points;
  }
};

inline bool SameCells(const std::vector<RCell5>& a, const std::vector<RCell5>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RCell5)) == 0;
}

inline bool SamePoints(const std::vector<RSample>& a, const std::vector<RSample>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RSample)) == 0;
}

} // namespace sample_testing
