#pragma once
// Samples of the assembly-level classes for the record, import and importer tests.
#include "sequence/CubeStream.h"

#include "foundation/clRamLog.h"

#include <memory>
#include <string>

namespace cube_testing {

using namespace sequence;

// A read with varied cells: every field of the cell carries a value of its own, so that a record
// that loses or moves a byte shows it. With Points > 0 the read gets that many trace points and
// base b peaks at point 10 x b.
inline std::unique_ptr<TCubeStream> MakeRead(foundation::TRamLog& log, int Bases, int Points) {
  auto cube = std::make_unique<TCubeStream>(&log);
  cube->SetFileName("/data/reads/ab_f01.ab1");
  cube->SetComment("> ab_f01 test read");
  cube->SetNoOfBases(Bases);
  cube->ResetAllCells();
  if (Points > 0) cube->SetNoOfSamples(Points);
  for (int b = 1; b <= Bases; ++b) {
    RCell5 cell;
    cell.Base = u"ACGT"[b % 4];
    cell.QV = static_cast<uint8_t>(b % 61);
    cell.MismStatus = static_cast<TMismStat>(b % 3);
    cell.EdtOrig = b % 7 == 0 ? u'N' : 0;
    cell.EditPtr = b % 5;
    cell.SnpOrig_ = b % 11 == 0 ? u'R' : 0;
    cell.CellProb = RBaseProb{uint8_t(b % 50), uint8_t(b % 40), uint8_t(b % 30), uint8_t(b % 20)};
    cell.Bookmark = b % 13 == 0;
    cell.Vector = b % 17 == 0;
    cell.ColorB = 0x010203u * uint32_t(b);
    cell.ColorT = 0x30201u * uint32_t(b);
    cell.Ptr2Smpl = Points > 0 && 10 * b <= Points ? 10 * b : 0;
    cell.CtgMutation = static_cast<TCtgMutation>(b % 3);
    cell.SnpAreaRatio = uint8_t(b);
    cell.SnpOverlap = uint8_t(2 * b);
    cube->CellSet(b, cell);
  }
  for (int s = 1; s <= Points; ++s) {
    const int b = s % 10 == 0 && s / 10 <= Bases ? s / 10 : 0;
    cube->setSample(s, RSample{uint16_t(s), uint16_t(s * 3), uint16_t(s * 7), uint16_t(s * 11), b});
  }
  cube->SetGoodQVStart(3);
  cube->SetLastGoodBase(Bases - 2);
  return cube;
}

} // namespace cube_testing
