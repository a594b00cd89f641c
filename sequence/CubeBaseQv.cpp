/*
 * Measures each peak of a read as a "dome" in one letter's trace and derives from it quality
 * values, letters for N bases and the good range. Public passes open a TTraceScope, which copies
 * the four traces into working vectors; DomeStart, DomeEnd and the measures then read those copies
 * together with the base links in the cells. CalculateQVs gathers the measures of all bases before
 * it stores any QV, and TrimEnds later reads the stored QVs only when FQVExist is set.
 * RecallNBases needs the average dome area first, because RecallBase compares domes against it.
 * The dome code raises on a point outside the trace, so a base that gets measured must be linked.
 */
#include "sequence/CubeBaseQv.h"

#include "foundation/clRamLog.h"
#include "foundation/cmMath.h"
#include "platform/Assert.h"
#include "sequence/TrimWindow.h"

#include <algorithm>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

using platform::Assert;

namespace sequence {

namespace {

bool IsN(char16_t c) { return c == u'N' || c == u'n'; }

int HeightAt(const RTrace& t, int k) { return t.Height[static_cast<size_t>(k)]; }

int TraceLength(const RTrace& t) { return static_cast<int>(t.Height.size()) - 1; }

// RoundHalfUp of a value from 0 to 100 without long double arithmetic (taking off the whole part
// of a float is exact); anything else goes the checked way.
int RoundQv(float v) {
  // The negated test also sends NaN to RoundHalfUp, since every comparison with NaN is false.
  // Inside the range 72.5 gives 72 + 1 = 73 and 72.4 gives 72.
  if (!(v >= 0 && v <= 100)) return foundation::RoundHalfUp(v);
  const int whole = static_cast<int>(v);
  return whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0);
}

} // namespace

TCubeAbstractQV::TCubeAbstractQV(foundation::TRamLog* aLog) : TCubeAbstract(aLog) {
  SetDefaultEngTrim(EngTrim1);
  SetDefaultEngTrim(EngTrim2);
}

void TCubeAbstractQV::Clear() {
  TCubeAbstract::Clear();
  FQVExist = false;
  FQvComputedInt = false;
}

// ---------------------------------------------------------------- working traces

TCubeAbstractQV::TTraceScope::TTraceScope(TCubeAbstractQV& Cube) : FCube(Cube) {
  // Only the outermost scope copies the traces. Heights changed in Chroma while a scope is open
  // are therefore not seen by the dome code until a new outermost scope starts.
  if (FCube.FTraceScopes == 0) {
    FCube.ExtractTrace(u'A', FCube.TraceA);
    FCube.ExtractTrace(u'C', FCube.TraceC);
    FCube.ExtractTrace(u'G', FCube.TraceG);
    FCube.ExtractTrace(u'T', FCube.TraceT);
  }
  ++FCube.FTraceScopes;
}

TCubeAbstractQV::TTraceScope::~TTraceScope() {
  if (--FCube.FTraceScopes > 0) return;
  for (RTrace* t : {&FCube.TraceA, &FCube.TraceC, &FCube.TraceG, &FCube.TraceT})
    *t = RTrace{};
}

const RTrace& TCubeAbstractQV::WorkingTrace(char16_t Letter) const {
  switch (UpLetter(Letter)) {
  case u'A':
    return TraceA;
  case u'C':
    return TraceC;
  case u'G':
    return TraceG;
  case u'T':
    return TraceT;
  default:
    throw platform::EAssertionFailed("WorkingTrace: invalid letter " + CharToText(Letter));
  }
}

// A linked point outside the working trace counts as height 0 instead of raising. With empty
// working traces TraceLength is -1, so the result is 0 there too.
int TCubeAbstractQV::PeakHeightOf(int BasePos) const {
  const RCell5& cell = CellAt(BasePos);
  if (!IsTraceLetter(cell.Base)) return 0;
  const RTrace& t = WorkingTrace(cell.Base);
  if (cell.Ptr2Smpl < 0 || cell.Ptr2Smpl > TraceLength(t)) return 0;
  return HeightAt(t, cell.Ptr2Smpl);
}

// ---------------------------------------------------------------- dome geometry

// The messages are built only on failure: domes are measured for every base of every read.
void TCubeAbstractQV::CheckDomeArgs(const RTrace& t, int p) const {
  // Entry 0 holds no data, so a trace needs at least two entries to have a measurable point.
  Assert(t.Height.size() > 1, "Dome: the trace is empty!");
  if (p < 1 || p > TraceLength(t))
    throw platform::EAssertionFailed("Dome: point " + std::to_string(p) + " outside 1.." +
                                     std::to_string(TraceLength(t)));
  if (!IsTraceLetter(t.Color) && t.Color != u'N')
    throw platform::EAssertionFailed("Dome: invalid trace letter " + CharToText(t.Color));
}

// Tells whether point s carries a peak that limits a dome of this letter. An N base counts for
// every letter, because its peak could belong to any of them. The value -1 stands for a point
// outside the trace and leads to the checked call.
bool TCubeAbstractQV::LinkedTo(int s, char16_t Letter) const {
  const int base = s >= 1 && s <= FSamples ? PointAt(s).Ptr2Base : -1;
  // Anything out of range takes the checked way, which raises.
  if (base > FNoOfBases || base == -1) return SampleHasBaseAssignedEx(s, Letter);
  if (base <= 0) return false;
  const char16_t letter = CellAt(base).Base;
  return letter == Letter || letter == u'N';
}

// Walks left from p while the trace keeps falling and stops at the first step that doesn't.
// Heights 5, 3, 4, 8, 9 at points 1..5 with p = 5 give start 2. If p lies on a falling flank or a
// flat stretch, the dome starts at p itself; it also does when no valley turns up before point 1.
int TCubeAbstractQV::DomeStart(const RTrace& t, int p) const {
  CheckDomeArgs(t, p);
  int start = p;
  for (int r = p; r >= 2; --r)
    if (HeightAt(t, r - 1) >= HeightAt(t, r)) {
      start = r;
      break;
    }
  if (p == 1) return start;
  // Only a neighbouring peak at or after the valley can cut the dome short.
  for (int s = p - 1; s >= start; --s) {
    // The scan runs away from p, so the first hit is the nearest neighbour and the only one that
    // matters.
    if (!LinkedTo(s, t.Color)) continue;
    // The start moves past the neighbour by half the neighbour's distance from the valley: valley
    // 6 and neighbour 10 give 10 + 2 = 12. The next line keeps the neighbour's own point out of
    // the dome when that half is 0, and the final min keeps the start from passing p.
    start = s + (s - start) / 2;
    if (start <= s) start = s + 1;
    break;
  }
  return std::min(start, p);
}

// Looks for the first point after p that is no higher than both its neighbours, which is why the
// loop stops two points before the end. Unlike DomeStart it doesn't stop at a rise, so from a
// rising flank it crosses the summit to the valley behind it. Without such a valley the end stays
// at p.
int TCubeAbstractQV::DomeEnd(const RTrace& t, int p) const {
  CheckDomeArgs(t, p);
  const int last = TraceLength(t);
  int end = p;
  for (int i = p; i <= last - 2; ++i)
    if (HeightAt(t, i) >= HeightAt(t, i + 1) && HeightAt(t, i + 1) <= HeightAt(t, i + 2)) {
      end = i + 1;
      break;
    }
  for (int a = p + 1; a <= end; ++a) {
    if (!LinkedTo(a, t.Color)) continue;
    // Mirror of the cut in DomeStart: neighbour 20 and valley 26 give 20 - 3 = 17. The end is kept
    // before the neighbour and never falls below p.
    end = a - (end - a) / 2;
    if (end >= a) end = a - 1;
    break;
  }
  return std::max(end, p);
}

int64_t TCubeAbstractQV::TraceSum(const RTrace& t, int Start, int End) {
  if (Start < 1 || End < 1 || End < Start) return 0;
  if (End > TraceLength(t)) throw platform::EAssertionFailed("TraceSum: " + std::to_string(End));
  // A long trace of 16-bit heights can sum to more than an int holds.
  int64_t sum = 0;
  for (int k = Start; k <= End; ++k)
    sum += HeightAt(t, k);
  return sum;
}

int64_t TCubeAbstractQV::DomeArea(const RTrace& t, int p) const {
  return TraceSum(t, DomeStart(t, p), DomeEnd(t, p));
}

// Skipped bases (N, gaps, unlinked ones) still count in the divisor: areas 300 and 300 plus one N
// give 200, not 300.
int TCubeAbstractQV::ComputeAverageDomeArea() const {
  if (FNoOfBases <= 0) return 0;
  int64_t sum = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const RCell5& cell = CellAt(i);
    if (!IsTraceLetter(cell.Base) || cell.Ptr2Smpl < 1 || cell.Ptr2Smpl > FSamples) continue;
    sum += DomeArea(WorkingTrace(cell.Base), cell.Ptr2Smpl);
  }
  return static_cast<int>(std::min<int64_t>(sum / FNoOfBases, std::numeric_limits<int>::max()));
}

int TCubeAbstractQV::AverageDomeArea() {
  // The result is cached, but since 0 means "not computed", an average of 0 is worked out again on
  // each call.
  if (FAverageDomeArea == 0) {
    TTraceScope scope(*this);
    FAverageDomeArea = ComputeAverageDomeArea();
  }
  return FAverageDomeArea;
}

void TCubeAbstractQV::CheckAcgtBase(int BasePos) const {
  Assert(BasePos >= 1 && BasePos <= FNoOfBases, "ComputeDomeMargins: base " +
                                                    std::to_string(BasePos) + " outside 1.." +
                                                    std::to_string(FNoOfBases));
  Assert(IsTraceLetter(CellAt(BasePos).Base),
         "ComputeDomeMargins: base " + std::to_string(BasePos) + " is not A, C, G or T");
}

// Needs no TTraceScope, because it extracts just the one trace it measures. A base linked to point
// 0 passes CheckAcgtBase but raises in DomeStart.
void TCubeAbstractQV::ComputeDomeMargins(int BasePos, int& DomeStart_, int& DomeEnd_) {
  CheckAcgtBase(BasePos);
  RTrace t;
  ExtractTrace(CellAt(BasePos).Base, t);
  const int p = getPtr2Smpl(BasePos);
  DomeStart_ = DomeStart(t, p);
  DomeEnd_ = DomeEnd(t, p);
}

// At each point the noise is the highest other trace, capped at the base's own height, so the
// result can't exceed 100. Own heights 100, 200, 100 with highest others 50, 20, 150 give (50 + 20
// + 100) / 400 = 42.5.
float TCubeAbstractQV::Noise2SignalOf(int BasePos) const {
  const RCell5& cell = CellAt(BasePos);
  if (!IsTraceLetter(cell.Base)) return 0;
  const char16_t own = UpLetter(cell.Base);
  const RTrace& t = WorkingTrace(own);
  const int start = DomeStart(t, cell.Ptr2Smpl);
  const int end = DomeEnd(t, cell.Ptr2Smpl);
  const int64_t area = TraceSum(t, start, end);
  if (area == 0) return 0;
  const uint16_t* others[3];
  int n = 0;
  for (char16_t letter : TraceLetters)
    if (letter != own) others[n++] = WorkingTrace(letter).Height.data();
  int64_t noise = 0;
  for (int k = start; k <= end; ++k) {
    const int other = std::max({others[0][k], others[1][k], others[2][k]});
    noise += std::min(HeightAt(t, k), other);
  }
  return static_cast<float>(static_cast<double>(noise) / static_cast<double>(area) * 100);
}

float TCubeAbstractQV::Noise2SignalPercent(int BasePos) {
  // Tested before the scope opens, so that a base without a trace costs no copy of the four
  // traces.
  if (!IsTraceLetter(getBase(BasePos))) return 0;
  TTraceScope scope(*this);
  return Noise2SignalOf(BasePos);
}

// ---------------------------------------------------------------- quality values

float TCubeAbstractQV::PeakSpacingOf(int i) const {
  const int lo = std::max(1, i - 3);
  const int hi = std::min(FNoOfBases, i + 3);
  int minD = std::numeric_limits<int>::max();
  int maxD = std::numeric_limits<int>::min();
  for (int j = lo; j < hi; ++j) {
    const int d = CellAt(j + 1).Ptr2Smpl - CellAt(j).Ptr2Smpl;
    minD = std::min(minD, d);
    maxD = std::max(maxD, d);
  }
  if (lo >= hi) return 0;
  // Prevents a division by zero, and a sign flip when every gap is negative.
  if (maxD <= 0) maxD = 1;
  return static_cast<float>(static_cast<double>(minD) / maxD * 100);
}

// Built once per read because each base looks it up for two windows. With own height 50 and others
// 60, 40 and 10 the entry is 40: the 60 lies above the own trace and is left out. The row order A,
// C, G, T must match the index chosen in WindowUnCaR.
TCubeAbstractQV::TUncalledSignal TCubeAbstractQV::UncalledSignal() const {
  // For each own letter and trace point: the strongest other trace that stays under the own one.
  TUncalledSignal table;
  const size_t points = static_cast<size_t>(FSamples) + 1;
  for (std::vector<uint16_t>& best : table)
    best.assign(points, 0);
  // The loops below read through raw pointers without bounds checks, so the lengths must be proved
  // here.
  if (TraceA.Height.size() < points || TraceC.Height.size() < points ||
      TraceG.Height.size() < points || TraceT.Height.size() < points)
    throw platform::EAssertionFailed("UncalledSignal: traces shorter than the read");
  const uint16_t* const heights[4] = {TraceA.Height.data(), TraceC.Height.data(),
                                      TraceG.Height.data(), TraceT.Height.data()};
  for (size_t own = 0; own < 4; ++own) {
    uint16_t* __restrict const best = table[own].data();
    const uint16_t* __restrict const mine = heights[own];
    // Stepping 1, 2 and 3 places around the ring of four reaches each of the other letters once.
    const uint16_t* __restrict const first = heights[(own + 1) % 4];
    const uint16_t* __restrict const second = heights[(own + 2) % 4];
    const uint16_t* __restrict const third = heights[(own + 3) % 4];
    size_t k = 1;
#if defined(__SSE2__)
    // Eight points at a time; unsigned comparisons from saturating subtraction.
    const __m128i zero = _mm_setzero_si128();
    // The saturating difference is 0 exactly where the other trace is at or below the own one;
    // those lanes keep their height and the rest become 0.
    auto under = [&](const uint16_t* other, size_t at) {
      const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mine + at));
      const __m128i them = _mm_loadu_si128(reinterpret_cast<const __m128i*>(other + at));
      return _mm_and_si128(them, _mm_cmpeq_epi16(_mm_subs_epu16(them, own), zero));
    };
    // SSE2 has no unsigned 16-bit maximum. For 9 and 5 the sum is 4 + 5 = 9, for 5 and 9 it is 0 +
    // 9 = 9.
    auto max = [](__m128i x, __m128i y) { return _mm_add_epi16(_mm_subs_epu16(x, y), y); };
    for (; k + 8 <= points; k += 8)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(best + k),
                       max(under(first, k), max(under(second, k), under(third, k))));
#endif
    // Finishes the fewer than eight points left over, or does all of them where SSE2 is absent.
    // Both loops must give the same values.
    for (; k < points; ++k) {
      const uint16_t a = first[k] <= mine[k] ? first[k] : 0;
      const uint16_t b = second[k] <= mine[k] ? second[k] : 0;
      const uint16_t c = third[k] <= mine[k] ? third[k] : 0;
      best[k] = std::max(a, std::max(b, c));
    }
  }
  return table;
}

// Compares the strongest uncalled signal in the window with its highest called peak: 30 against
// 120 gives 75. Both start at 1, which avoids a division by zero and makes a window without
// uncalled signal score just under 100.
float TCubeAbstractQV::WindowUnCaR(int i, int HalfWidth, const TUncalledSignal& Uncalled) const {
  const char16_t own = UpLetter(CellAt(i).Base);
  if (own == u'N') return 0;
  const int lo = std::max(1, i - HalfWidth);
  const int hi = std::min(FNoOfBases, i + HalfWidth);
  int called = 1;
  for (int j = lo; j <= hi; ++j)
    if (IsTraceLetter(CellAt(j).Base)) called = std::max(called, PeakHeightOf(j));
  // Uncalled signal: other traces between the window's outer peaks, where they stay under the
  // base's own trace (a letter without a trace has none of its own: nothing stays under it).
  const int from = std::max(CellAt(lo).Ptr2Smpl + 2, 1);
  const int to = std::min(CellAt(hi).Ptr2Smpl - 2, FSamples);
  int uncalled = 1;
  if (IsTraceLetter(own)) {
    const size_t letter = own == u'A' ? 0 : own == u'C' ? 1 : own == u'G' ? 2 : 3;
    const uint16_t* const heights = Uncalled[letter].data();
    for (int k = from; k <= to; ++k)
      uncalled = std::max<int>(uncalled, heights[k]);
  }
  return static_cast<float>(100 - static_cast<double>(uncalled) / called * 100);
}

// How far the peak rises above the higher end of its dome, relative to its height: height 200 with
// ends 40 and 60 gives 140 / 200 = 70. The difference is negative when the link sits on a flank
// below one of the ends, and then the result is 0.
float TCubeAbstractQV::AmplitudeOf(int i) const {
  const RCell5& cell = CellAt(i);
  if (!IsTraceLetter(cell.Base)) return 1;
  int h = PeakHeightOf(i);
  if (h == 0) h = 1;
  const RTrace& t = WorkingTrace(cell.Base);
  const int s = DomeStart(t, cell.Ptr2Smpl);
  const int e = DomeEnd(t, cell.Ptr2Smpl);
  const int d = h - std::max(HeightAt(t, s), HeightAt(t, e));
  if (d < 0) return 0;
  return static_cast<float>(static_cast<double>(d) * 100 / h);
}

// Must run inside a TTraceScope. Data needs an entry for every index 1..N; entry 0 is left alone.
void TCubeAbstractQV::ComputeMeasures(std::vector<RTempQvData>& Data) const {
  const int average = AveragePeakHeight();
  const TUncalledSignal uncalled = UncalledSignal();
  for (int i = 1; i <= FNoOfBases; ++i) {
    RTempQvData& d = Data[static_cast<size_t>(i)];
    d.PeakSp = PeakSpacingOf(i);
    d.UnCaR7 = WindowUnCaR(i, 3, uncalled);
    d.UnCaR3 = WindowUnCaR(i, 1, uncalled);
    d.UnCaR = std::min((d.UnCaR7 + d.UnCaR3) / 2, 100.0f);
    d.PeakHeight =
        average == 0 ? 0 : std::min(static_cast<float>(PeakHeightOf(i)) * 100 / average, 100.0f);
    if (IsTraceLetter(CellAt(i).Base)) {
      double n = Noise2SignalOf(i);
      if (n <= 0) n = 0.1;
      // Falls as noise grows: 20 percent noise gives 42.3, and from about 59 percent on the value
      // is negative and ends as QV 0. Near zero noise it approaches 71, so the combined QV can't
      // go above that.
      d.Background = static_cast<float>(std::min(0.0059 * n * n - 1.5537 * n + 71, 100.0));
    } else {
      d.Background = 0;
    }
    d.Amplitude = AmplitudeOf(i);
  }
}

// The single measures are tested first, so setting one of their flags is enough even though
// dbgShowCombined is on by default. The combined value is the worst measure, not a mean. With no
// flag set, -777 is clamped to 0 by the caller.
float TCubeAbstractQV::CombinedValue(const RTempQvData& d) const {
  if (dbgShowPeakSp) return d.PeakSp;
  if (dbgShowUnCaR) return d.UnCaR;
  if (dbgShowPeakHeight) return d.PeakHeight;
  if (dbgShowBackground) return d.Background;
  if (dbgShowAmplitude) return d.Amplitude;
  if (dbgShowCombined)
    return std::min({d.PeakSp, d.UnCaR, std::min({d.PeakHeight, d.Background, d.Amplitude})});
  return -777;
}

void TCubeAbstractQV::CalculateQVs() {
  // HasChroma stays true when the trace length was set back to 0, hence the second test.
  if (!HasChroma() || FSamples == 0) throw std::runtime_error("Non chromatogram file!");
  // Returns without touching the QVs or the two flags.
  if (FNoOfBases <= 6) return;
  std::vector<RTempQvData> data(static_cast<size_t>(FNoOfBases) + 1);
  {
    TTraceScope scope(*this);
    ComputeMeasures(data);
  }
  for (int i = 1; i <= FNoOfBases; ++i) {
    // The combined value of an N is 0 anyway, but a single measure such as PeakSp need not be.
    if (IsN(CellAt(i).Base)) {
      setQV(i, 0);
      continue;
    }
    const float v = std::clamp(CombinedValue(data[static_cast<size_t>(i)]), 0.0f, 100.0f);
    setQV(i, RoundQv(v));
  }
  FQVExist = true;
  FQvComputedInt = true;
  RamLog->AddVerb("  QVs computed with DNA Welto's internal algorithm.");
}

// Leaves FQVExist as it is, so the caller decides whether AverageQV and TrimEnds may use these
// values.
void TCubeAbstractQV::QVsFromProbabilities() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    const RBaseProb p = CellAt(i).CellProb;
    setQV(i, std::max({p.A, p.C, p.G, p.T}));
  }
}

// ---------------------------------------------------------------- peaks and N bases

void TCubeAbstractQV::RelinkToSummit(int BasePos, int From, int To) {
  if (PointAt(To).Ptr2Base > 0) return; // the summit belongs to another base
  // The old point gives up the base before the new link is made, so that it no longer names a base
  // whose peak has moved.
  PointAt(From).Ptr2Base = 0;
  LinkBaseToSample(BasePos, To);
}

void TCubeAbstractQV::ReasignPeaks() {
  const int last = FSamples;
  for (int b = 1; b <= FNoOfBases; ++b) {
    const char16_t letter = UpLetter(CellAt(b).Base);
    if (!IsTraceLetter(letter)) continue;
    const int p = CellAt(b).Ptr2Smpl;
    // Both neighbours of p are read below, so p can't be the first or last point.
    if (p < 2 || p > last - 1) continue;
    const auto h = [&](int k) { return Base2SampleHeight(letter, k); };
    // Only strict slopes move a link; a base already on a summit, in a valley or beside an equal
    // height stays put.
    if (h(p - 1) < h(p) && h(p) < h(p + 1)) { // rising flank: the summit lies after p
      if (p + 5 > last - 1) return;
      // Takes the first point whose successor is no higher. Heights 40, 55, 70, 68 from point 100
      // on move the link to 102. If the trace is still rising after this search the link stays.
      for (int q = p; q <= p + 5; ++q)
        if (h(q + 1) <= h(q)) {
          RelinkToSummit(b, p, q);
          break;
        }
    } else if (h(p - 1) > h(p) && h(p) > h(p + 1)) { // falling flank: the summit lies before p
      if (p - 5 < 2) return;
      // The same search to the left, taking the first point whose predecessor is no higher.
      for (int q = p; q >= p - 5; --q)
        if (h(q - 1) <= h(q)) {
          RelinkToSummit(b, p, q);
          break;
        }
    }
  }
}

// Scores each letter by the mean of its average height, top and area, so the area weighs most.
// Area 500 over points 10..14 with top 180 gives (125 + 180 + 500) / 3 = 268. A tie goes to the
// earlier letter in TraceLetters.
char16_t TCubeAbstractQV::RecallBase(int p) const {
  const double smallDome =
      static_cast<double>(FAverageDomeArea) * static_cast<double>(SmallDomeThreshold) / 100;
  int64_t best = -1;
  char16_t winner = u'N';
  for (char16_t letter : TraceLetters) {
    const RTrace& t = WorkingTrace(letter);
    const int s = DomeStart(t, p);
    const int e = DomeEnd(t, p);
    const int64_t area = TraceSum(t, s, e);
    // With an average of 1000 and a threshold of 15 an area must exceed 150. An empty dome is
    // rejected even when the average is 0.
    if (static_cast<double>(area) <= smallDome) continue;
    const int64_t mean = e == s ? 0 : area / (e - s);
    int top = 0;
    for (int k = s; k <= e; ++k)
      top = std::max(top, HeightAt(t, k));
    const int64_t score = (mean + top + area) / 3;
    if (score > best) {
      best = score;
      winner = letter;
    }
  }
  return winner;
}

void TCubeAbstractQV::RecallNBases() {
  TTraceScope scope(*this);
  // Called for its side effect: it fills FAverageDomeArea, which RecallBase reads directly. The
  // limit then stays the same while letters change.
  AverageDomeArea();
  for (int b = 1; b <= FNoOfBases; ++b) {
    if (!IsN(CellAt(b).Base)) continue;
    const char16_t letter = RecallBase(CellAt(b).Ptr2Smpl);
    if (letter == u'N') continue;
    // Each new letter affects the N bases after it, since a neighbouring N cuts the domes of all
    // four traces but a called base only those of its own letter. The left-to-right order is thus
    // part of the result.
    setBase(b, letter);
    CellAt(b).CellProb = RecalledProb(letter);
  }
}

RBaseProb TCubeAbstractQV::RecalledProb(char16_t Letter) {
  RBaseProb prob{};
  switch (Letter) {
  case u'A':
    prob.A = 1;
    break;
  case u'C':
    prob.C = 1;
    break;
  case u'G':
    prob.G = 1;
    break;
  // Stands for T; RecallNBases has already skipped N.
  default:
    prob.T = 1;
  }
  return prob;
}

// ---------------------------------------------------------------- end trimming

void TCubeAbstractQV::FindTrimRange(int& Start, int& End) const {
  const int threshold = EngTrim1.GoodQVTresh;
  const TTrimRange range = FindTrimWindow(FNoOfBases, EngTrim1.WindLength, EngTrim1.GoodBasesNr,
                                          [&](int i) { return CellAt(i).QV >= threshold; });
  Start = range.Start;
  End = range.End;
}

void TCubeAbstractQV::TrimEnds() {
  Assert(EngTrim1.WindLength > 0, "TrimEnds: WindLength " + std::to_string(EngTrim1.WindLength));
  Assert(EngTrim1.GoodBasesNr > 0, "TrimEnds: GoodBasesNr " + std::to_string(EngTrim1.GoodBasesNr));
  Assert(EngTrim1.GoodQVTresh > 0, "TrimEnds: GoodQVTresh " + std::to_string(EngTrim1.GoodQVTresh));
  // The flags below are written straight into the cells, so the cached good text must be marked
  // stale here.
  DirtyGoodBases = true;
  int start = 1;
  int end = FNoOfBases;
  // Without QVs, or with a threshold below 2, the whole read becomes the good range.
  if (FQVExist && EngTrim1.GoodQVTresh >= 2) FindTrimRange(start, end);
  // The writers extend the range that is already there; an old range ending before the new
  // start would leave every cell trimmed in between, so the new range is written over a clean
  // read.
  if (start >= 1 && start < FNoOfBases)
    for (int i = 1; i <= FNoOfBases; ++i)
      CellAt(i).Trimmed = false;
  SetGoodQVStart(start);
  SetLastGoodBase(end);
}

// ---------------------------------------------------------------- averages

int TCubeAbstractQV::AverageQV() const {
  Assert(FQVExist, "This sample has no QV info.");
  const int first = GoodQVStart();
  const int last = LastGoodBase();
  // An empty good range has no mean, and the divisor below would be zero or negative.
  if (last < first) return 0;
  int64_t sum = 0;
  for (int i = first; i <= last; ++i)
    sum += CellAt(i).QV;
  return static_cast<int>(sum / (last - first + 1));
}

int TCubeAbstractQV::AverageQVAll() const {
  Assert(FQVExist, "This sample has no QV info.");
  if (FNoOfBases <= 0) return 0;
  int64_t sum = 0;
  for (int i = 1; i <= FNoOfBases; ++i)
    sum += CellAt(i).QV;
  return static_cast<int>(sum / FNoOfBases);
}

int TCubeAbstractQV::MaxPeakHeightA() const {
  int top = 0;
  for (int s = 1; s <= FSamples; ++s)
    top = std::max<int>(top, PointAt(s).HeightA);
  return top;
}

// The range is checked before the empty case, so bounds outside the trace raise even when Stop
// lies before Start.
int TCubeAbstractQV::AveragePeakHeightA(int Start, int Stop) const {
  Assert(Start >= 1 && Stop <= FSamples,
         "AveragePeakHeightA: " + std::to_string(Start) + ".." + std::to_string(Stop));
  if (Stop < Start) return 0;
  int64_t sum = 0;
  for (int s = Start; s <= Stop; ++s)
    sum += PointAt(s).HeightA;
  return static_cast<int>(sum / (Stop - Start + 1));
}

int TCubeAbstractQV::NormalizeA() {
  const int last = FSamples;
  if (last < 1) return -77;
  // Taken once before the loop, as scaling changes both the average and the maximum.
  const int64_t m = static_cast<int64_t>(AveragePeakHeight()) * MaxPeakHeightA() / 2;
  for (int i = 1; i <= last; ++i) {
    // The window lies ahead of point i, so it reads heights that aren't scaled yet; at the last
    // point it shrinks to that point alone.
    int c = AveragePeakHeightA(std::max(1, std::min(i + 1, last)), std::min(last, i + 350));
    if (c == 0) c = 1;
    if (c >= m) continue;
    // The gain is a whole number. With m = 200000 and a local mean of 200 it is 10, so a height of
    // 50 becomes 500; the clamp keeps the product within 16 bits.
    const int factor =
        foundation::RoundHalfUp(static_cast<long double>(m) / c / static_cast<long double>(100));
    RSample& point = PointAt(i);
    point.HeightA =
        static_cast<uint16_t>(std::clamp<int64_t>(int64_t{point.HeightA} * factor, 0, 65535));
  }
  return -77;
}

} // namespace sequence
