#pragma once
// Synthetic chromatograms: every base has a clean peak in its own trace, ten points apart, with a
// zero valley between neighbouring peaks; extra peaks can be laid on top.
#include "sequence/CubeBaseSNP.h"

#include "foundation/clRamLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace trace_testing {

using namespace sequence;

inline constexpr int kSpacing = 10;
// Peak profile at offsets -4..4, in percent of the amplitude; its sum is 420 percent.
inline constexpr int kShape[9] = {5, 20, 50, 85, 100, 85, 50, 20, 5};
inline constexpr int kAmplitude = 1000;
inline constexpr int kPeakArea = 4200; // a peak of kAmplitude

inline int PointOf(int Base) { return kSpacing * Base; }

inline uint16_t& HeightRef(RSample& Point, char Letter) {
  switch (Letter) {
  case 'A':
    return Point.HeightA;
  case 'C':
    return Point.HeightC;
  case 'G':
    return Point.HeightG;
  default:
    return Point.HeightT;
  }
}

inline void SetHeight(TCubeAbstract& Cube, char Letter, int Point, int Height) {
  RSample s = Cube.getSample(Point);
  HeightRef(s, Letter) = static_cast<uint16_t>(Height);
  Cube.setSample(Point, s);
}

// Adds a peak of the profile (scaled to Amplitude) to Letter's trace, centred at point P.
inline void AddPeak(TCubeAbstract& Cube, char Letter, int P, int Amplitude) {
  for (int k = -4; k <= 4; ++k) {
    const int point = P + k;
    if (point < 1 || point > Cube.NoOfSamples()) continue;
    RSample s = Cube.getSample(point);
    HeightRef(s, Letter) =
        static_cast<uint16_t>(HeightRef(s, Letter) + Amplitude * kShape[k + 4] / 100);
    Cube.setSample(point, s);
  }
}

inline void Link(TCubeAbstract& Cube, int Base, int Point) {
  RSample s = Cube.getSample(Point);
  s.Ptr2Base = Base;
  Cube.setSample(Point, s);
  Cube.setPtr2Smpl(Base, Point);
}

inline void SetProb(RCell5& Cell, char Letter, uint8_t Value) {
  switch (Letter) {
  case 'A':
    Cell.CellProb.A = Value;
    break;
  case 'C':
    Cell.CellProb.C = Value;
    break;
  case 'G':
    Cell.CellProb.G = Value;
    break;
  case 'T':
    Cell.CellProb.T = Value;
    break;
  default:
    break;
  }
}

// A read of the given bases: base b linked to point 10 b, with a peak of kAmplitude in its own
// trace (N and gaps get none), QV 0 and probability 90 for its letter. The traces end ten points
// after the last peak.
template <class Cube = TCubeAbstractSnp>
std::unique_ptr<Cube> MakeRead(foundation::TRamLog& Log, const std::string& Bases) {
  auto cube = std::make_unique<Cube>(&Log);
  cube->SetFileName("/data/read.ab1");
  const int n = static_cast<int>(Bases.size());
  cube->SetNoOfBases(n);
  cube->ResetAllCells();
  cube->SetBases(Bases);
  cube->SetNoOfSamples(kSpacing * (n + 1));
  for (int b = 1; b <= n; ++b) {
    const char letter = Bases[static_cast<size_t>(b - 1)];
    RCell5 cell = cube->Cell(b);
    cell.QV = 0;
    SetProb(cell, letter, 90);
    cube->CellSet(b, cell);
    Link(*cube, b, PointOf(b));
    if (letter == 'A' || letter == 'C' || letter == 'G' || letter == 'T')
      AddPeak(*cube, letter, PointOf(b), kAmplitude);
  }
  return cube;
}

// Twenty bases with no two equal neighbours.
inline const std::string kMixed = "ACGTCAGTACGATCGATGCA";

} // namespace trace_testing
