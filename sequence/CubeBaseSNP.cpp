/*
 * Looks for a second peak under each called base and turns the base into a two-letter code where
 * one qualifies. DetectDoublePeaks first restores the called letters, then walks the inner good
 * range and hands each plain base to DoublePeakAt, which measures the called dome, scans the other
 * three traces around it and leaves the area ratio and overlap in the cell. GetPeakHeightRatio
 * works only on a base that already carries such a code. Bases and trace points count from 1.
 */
#include "sequence/CubeBaseSNP.h"

#include "foundation/ccBinary.h"
#include "foundation/cmMath.h"
#include "platform/Assert.h"
#include "sequence/Buckets.h"

#include <algorithm>
#include <stdexcept>

using platform::Assert;

namespace sequence {

namespace {

constexpr char16_t kAcgt[] = {u'A', u'C', u'G', u'T'};

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool IsAcgt(char16_t c) { return c == u'A' || c == u'C' || c == u'G' || c == u'T'; }

int HeightAt(const RTrace& t, int k) {
  Assert(k >= 1 && static_cast<size_t>(k) < t.Height.size(),
         "Double peak: point " + std::to_string(k) + " outside the trace");
  return t.Height[static_cast<size_t>(k)];
}

// A flat top counts at both its edges but not inside: heights 3, 7, 7, 7, 2 give a peak at the
// first and at the last 7. Both neighbours are read, so j must lie at least one point inside the
// trace or HeightAt asserts.
bool IsPeak(const RTrace& u, int j) {
  const int before = HeightAt(u, j - 1), here = HeightAt(u, j), after = HeightAt(u, j + 1);
  return (here >= before && here > after) || (here > before && here >= after);
}

// Sum of min(t, u) over the part of the second peak's dome B..E that the called dome C..F
// shares with it, chosen as the detection has always chosen it.
int64_t OverlapOf(const RTrace& t, const RTrace& u, int C, int F, int B, int E) {
  int from = 0, to = 0;
  if (C < B && E < F) {
    from = B;
    to = E;
  } else if (C < E && E <= F) {
    from = C;
    to = E;
  } else if (B < F && C <= B) {
    from = B;
    to = F;
  } else if (C < B || E < F) {
    // Domes that lie apart or touch in a single point share nothing: 10..20 against 20..25 gives
    // 0.
    return 0;
  } else {
    from = C;
    to = F;
  }
  Assert(to >= from, "Double peak: overlap " + std::to_string(from) + ".." + std::to_string(to));
  int64_t sum = 0;
  for (int k = from; k <= to; ++k)
    sum += std::min(HeightAt(t, k), HeightAt(u, k));
  return sum;
}

} // namespace

TCubeAbstractSnp::TCubeAbstractSnp(foundation::TRamLog* aLog) : TCubeAbstractQV(aLog) {
  SetDefaultEngSNP(EngSNP);
}

// Moves each edge outward by half the run of equal heights beyond it, provided the edge is higher
// than 50. Five equal points before Start move it by 2, a single one by 0. The runs stop at the
// ends of the trace.
void TCubeAbstractSnp::WidenOverFlatTop(const RTrace& t, int& Start, int& End) const {
  const int last = static_cast<int>(t.Height.size()) - 1;
  if (Start >= 1 && HeightAt(t, Start) > 50) {
    int flat = 0;
    while (Start - flat - 1 >= 1 && HeightAt(t, Start - flat - 1) == HeightAt(t, Start))
      ++flat;
    Start -= flat / 2;
  }
  if (End >= 1 && HeightAt(t, End) > 50) {
    int flat = 0;
    while (End + flat + 1 <= last && HeightAt(t, End + flat + 1) == HeightAt(t, End))
      ++flat;
    End += flat / 2;
  }
}

bool TCubeAbstractSnp::DoublePeakAt(int i, char16_t& L) {
  const char16_t letter = i >= 1 && i <= FNoOfBases ? UpCase(CellAt(i).Base) : u'?';
  if (!IsAcgt(letter))
    throw platform::EAssertionFailed("Base at pos " + std::to_string(i) + "[" + CharToText(letter) +
                                     "]+ should not be IUPAC!");
  TTraceScope scope(*this);
  const RTrace& t = WorkingTrace(letter);
  const int p = getPtr2Smpl(i);
  int calledStart = DomeStart(t, p);
  int calledEnd = DomeEnd(t, p);
  Assert(calledEnd >= calledStart,
         "Double peak: dome end before its start at base " + std::to_string(i));
  WidenOverFlatTop(t, calledStart, calledEnd);
  const int64_t calledArea = TraceSum(t, calledStart, calledEnd);
  if (static_cast<double>(calledArea) <=
      static_cast<double>(AverageDomeArea()) * SmallDomeThreshold / 100)
    return false;

  // With 10 and 12 points to the neighbouring bases and a ScanDistance of 50, a peak at 100 gives
  // 95 and 106, so points 96 to 105 are tested.
  const int left = p - SampleDistance(i - 1, i) * EngSNP.ScanDistance / 100;
  const int right = p + SampleDistance(i, i + 1) * EngSNP.ScanDistance / 100;
  bool found = false;
  int64_t acceptedArea = -1;
  RCell5& cell = CellAt(i);
  for (char16_t other : kAcgt) {
    if (other == letter) continue;
    const RTrace& u = WorkingTrace(other);
    for (int j = left + 1; j <= right - 1; ++j) {
      if (!IsPeak(u, j)) continue;
      const int start = DomeStart(u, j);
      const int end = DomeEnd(u, j);
      Assert(end >= start, "Double peak: dome end before its start at point " + std::to_string(j));
      const int64_t area = TraceSum(u, start, end);
      const int64_t overlap = OverlapOf(t, u, calledStart, calledEnd, start, end);
      const double overlapPercent = static_cast<double>(overlap) * 100 / static_cast<double>(area);
      const double areaRatio = static_cast<double>(area) / static_cast<double>(calledArea) * 100;
      // The limits are tested on unrounded values: 24.6 fails a limit of 25 although it rounds to
      // 25. The accepted area carries over from trace to trace, and of equal areas the first one
      // found stays.
      if (area > acceptedArea && overlapPercent >= EngSNP.OverlapArea &&
          areaRatio >= EngSNP.AreaRatio) {
        acceptedArea = area;
        L = other;
        found = true;
        cell.SnpAreaRatio = foundation::ClampToByte(foundation::RoundHalfUp(areaRatio));
        cell.SnpOverlap = foundation::ClampToByte(foundation::RoundHalfUp(overlapPercent));
      }
    }
  }
  return found;
}

void TCubeAbstractSnp::DetectDoublePeaks() {
  if (!HasChroma() || FSamples == 0)
    throw std::runtime_error("Sample has no chromatogram: " + ScreenName());
  TotalMutations = 0;
  // DoublePeakAt throws on ambiguity codes, so those left by an earlier run have to go back to the
  // called letter before the scan.
  for (int b = 1; b <= FNoOfBases; ++b)
    if (CellIsIUPAC(b)) setBase(b, CellAt(b).BaseOrig());
  TTraceScope scope(*this);
  const int last = LastGoodBase();
  for (int i = GoodQVStart() + 1; i <= last - 1; ++i) {
    const char16_t letter = UpCase(CellAt(i).Base);
    if (letter == u'-' || letter == u'N') continue;
    char16_t second = 0;
    if (!DoublePeakAt(i, second)) continue;
    ++TotalMutations;
    setBase(i, MakeIUPAC(letter, second));
  }
}

std::string TCubeAbstractSnp::GetPeakHeightRatio(int BasePos) {
  Assert(CellIsIUPAC(BasePos),
         "GetPeakHeightRatio: base " + std::to_string(BasePos) + " is not an ambiguity code");
  const char16_t called = CellAt(BasePos).BaseOrig();
  const char16_t other = ExtractBase(called, getBase(BasePos));
  RTrace calledTrace, otherTrace;
  ExtractTrace(called, calledTrace);
  ExtractTrace(other, otherTrace);
  const int p = getPtr2Smpl(BasePos);
  const int start = DomeStart(calledTrace, p);
  const int end = DomeEnd(calledTrace, p);
  int calledTop = 0, otherTop = 0;
  // Both maxima are taken over the called dome, so a higher point of the other trace outside it
  // does not count. The result is not reduced: 300 and 900 give "300:900".
  for (int k = start; k <= end; ++k) {
    calledTop = std::max(calledTop, HeightAt(calledTrace, k));
    otherTop = std::max(otherTop, HeightAt(otherTrace, k));
  }
  return std::to_string(otherTop) + ":" + std::to_string(calledTop);
}

} // namespace sequence
