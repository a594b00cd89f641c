/*
 * Counts reads into flat arrays and turns the counts into per-position tables, means and
 * percentiles. Clear comes first, then SizeFrom if the first read is to set the sizes, then any
 * number of additions; Absorb merges counts gathered elsewhere, and CompleteFrom brings the arrays
 * to their final lengths. The switches are held by reference and decide which matrices get
 * storage, so they must not change between Clear and the last use of the counts.
 */
#include "apps/quillon/ReadStatistics.h"

#include "apps/quillon/ReadFilters.h"
#include "foundation-legacy/WorkbenchRoutines.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// A to Z in either case: A, C, G, T or other (index 4); every other byte is other too.
constexpr auto kBaseSlot = [] {
  struct {
    uint8_t slot[256];
  } table{};
  for (int c = 0; c < 256; ++c)
    table.slot[c] = 4;
  table.slot['A'] = table.slot['a'] = 0;
  table.slot['C'] = table.slot['c'] = 1;
  table.slot['G'] = table.slot['g'] = 2;
  table.slot['T'] = table.slot['t'] = 3;
  return table;
}();

// Also cuts: entries beyond size are lost, so a caller that only wants growth has to compare sizes
// first.
void Fit(TDataPoints& points, size_t size) { points.resize(size, 0); }

// Counts Value, growing the array to at least Value + Step entries when it does not fit.
void CountAt(TDataPoints& points, int Value, int Step) {
  // Negative values are counted in entry 0. Step has to be at least 1, or entry Value would still
  // lie outside the grown array.
  if (Value < 0) Value = 0;
  if (static_cast<size_t>(Value) >= points.size()) Fit(points, size_t(Value) + size_t(Step));
  ++points[static_cast<size_t>(Value)];
}

} // namespace

// One walk up the qualities fills all five percentiles. With 4 counts at quality 20 and 6 at 30
// the targets are 1, 2, 5, 8 and 9, so P10 and P25 are 20, the others 30, and the mean is 260 / 10
// = 26.
RQualitySummary CalcQualityPercentiles(const TColumn& Counts) {
  RQualitySummary r;
  int64_t total = 0;
  for (int64_t c : Counts)
    if (c > 0) total += c;
  if (total == 0) return r;
  // The lower targets round down and the upper two round up: a total of 3 gives 0, 0, 1, 3, 3. A
  // target of 0 is met by the first quality that has counts, as empty entries are skipped.
  const int64_t targets[5] = {total / 10, total / 4, total / 2, total - total / 4,
                              total - total / 10};
  int* out[5] = {&r.P10, &r.P25, &r.P50, &r.P75, &r.P90};
  bool taken[5] = {};
  int64_t s = 0;
  int64_t weighted = 0;
  for (size_t v = 0; v < Counts.size(); ++v) {
    if (Counts[v] <= 0) continue;
    s += Counts[v];
    weighted += static_cast<int64_t>(v) * Counts[v];
    for (int k = 0; k < 5; ++k)
      if (!taken[k] && s >= targets[k]) {
        *out[k] = static_cast<int>(v);
        taken[k] = true;
      }
  }
  // Here s equals total, which is not 0 after the early return. The division drops the fraction.
  r.Mean = static_cast<int>(weighted / s);
  return r;
}

int LastNonZeroIndex(const TDataPoints& Points) {
  for (size_t i = Points.size(); i > 0; --i)
    if (Points[i - 1] != 0) return static_cast<int>(i - 1);
  return -1;
}

void TReadStatistics::Clear(int GrowthStep) {
  D = std::max(GrowthStep, 1);
  PerSeqQV.clear();
  SeqLenDist.clear();
  PerSeqGCMX.clear();
  QAv.clear(), Q10.clear(), Q25.clear(), Q50.clear(), Q75.clear(), Q90.clear();
  Reads = 0;
  // The row capacity has to fall to 0 together with the emptied matrices; otherwise GrowRows would
  // return early and counting would write outside them.
  FRows = FCols = FRowCap = 0;
  FQual.clear();
  FContent.clear();
}

// Belongs between Clear and the first counted read, since Fit would cut longer arrays. A first
// read without bases sizes the quality arrays for quality 0.
void TReadStatistics::SizeFrom(const legacy::TSample& First) {
  const int highest = First.NoOfBases > 0 ? First.HighestQV() : 0;
  if (S.PerSeqQualScr) Fit(PerSeqQV, size_t(highest) + 1);
  if (S.SeqLenDistrib) Fit(SeqLenDist, size_t(std::max(First.NoOfBases, 0)) + 1);
  if (S.PerBaseQual) FCols = std::min(highest + 1, kQualitySlots);
  if (S.PerSeqGC) Fit(PerSeqGCMX, 101);
}

void TReadStatistics::GrowRows(int Needed) {
  if (Needed <= FRowCap) return;
  // Adds D spare rows so that slightly longer reads do not resize each time. The row width is
  // fixed, so existing counts keep their place.
  FRowCap = Needed + D;
  if (S.PerBaseQual) FQual.resize(size_t(FRowCap) * kQualitySlots, 0);
  if (S.PerBaseContent) FContent.resize(size_t(FRowCap) * 5, 0);
}

namespace {

// Integer part of Sum / Count, plus 1 from a fraction of 0.51; 0 for no base or a negative sum.
int RoundedMean(int64_t Sum, int64_t Count) {
  if (Count <= 0 || Sum < 0) return 0;
  // A sum of 3051 over 100 bases gives 31, a sum of 3050 gives 30.
  return static_cast<int>(Sum / Count + ((Sum % Count) * 100 >= 51 * Count ? 1 : 0));
}

} // namespace

void TReadStatistics::Add(const legacy::TSample& Read, int From, int To) {
  // Base From is Bases[From - 1] but QVMX[From], as the qualities are indexed from 1. For an empty
  // range the pointers stay at the start of the arrays.
  const int count = std::max(To - From + 1, 0);
  AddRange(Read.Bases.data() + (count > 0 ? From - 1 : 0),
           Read.QVMX.data() + (count > 0 ? From : 0), From, To);
}

// A read with an empty range still counts: it raises Reads and lands in entry 0 of the quality and
// GC distributions, but is left out of the lengths and the matrices.
void TReadStatistics::AddRange(const char* Bases, const int16_t* Qualities, int From, int To) {
  ++Reads;
  const int count = std::max(To - From + 1, 0);
  if (S.SeqLenDistrib && count > 0) CountAt(SeqLenDist, count - 1, D);
  const int16_t* q = Qualities;
  const auto* b = reinterpret_cast<const uint8_t*>(Bases);
  int64_t sum = 0;
  int64_t gc = 0;
  if (count > 0 && (S.PerBaseQual || S.PerBaseContent)) {
    GrowRows(To);
    FRows = std::max(FRows, To);
  }
  if (count > 0 && S.PerBaseQual) {
    // Rows follow the position in the whole read: a range starting at base 11 begins in the row
    // with index 10.
    uint32_t* row = FQual.data() + size_t(From - 1) * kQualitySlots;
    int highest = 0;
    for (int i = 0; i < count; ++i, row += kQualitySlots) {
      sum += q[i];
      // Only the matrix cell is clamped to 0..255; the sum for the read's average takes the value
      // as it is.
      const int v = std::clamp<int>(q[i], 0, kQualitySlots - 1);
      highest = std::max(highest, v);
      ++row[v];
    }
    // The matrix widens to the value + 5 whenever a value does not fit.
    if (highest >= FCols)
      for (int i = 0; i < count; ++i) {
        // Replays the values in read order. With 41 columns, the qualities 42, 45 and 50 widen to
        // 47, leave it so, then widen to 55. Only the visible width changes, as each stored row
        // has all 256 slots.
        const int v = std::clamp<int>(q[i], 0, kQualitySlots - 1);
        if (v >= FCols) FCols = std::min(v + 5, kQualitySlots);
      }
  } else if (S.PerSeqQualScr) {
    for (int i = 0; i < count; ++i)
      sum += q[i];
  }
  if (count > 0 && S.PerBaseContent) {
    uint32_t* cell = FContent.data() + size_t(From - 1) * 5;
    for (int i = 0; i < count; ++i, cell += 5) {
      const uint8_t slot = kBaseSlot.slot[b[i]];
      // Slots 1 and 2 are C and G, so the GC count comes along with the base counts and CountGC is
      // needed only without them.
      gc += (slot == 1) | (slot == 2);
      ++cell[slot];
    }
  } else if (S.PerSeqGC && count > 0) {
    gc = CountGC(std::string_view(Bases, size_t(count)));
  }
  if (S.PerSeqQualScr) CountAt(PerSeqQV, RoundedMean(sum, count), 5);
  if (S.PerSeqGC)
    CountAt(PerSeqGCMX, count == 0 ? 0 : legacy::round51(double(gc) * 100.0 / double(count)), 10);
}

void TReadStatistics::Absorb(const TReadStatistics& Other) {
  auto add = [](TDataPoints& to, const TDataPoints& from) {
    if (to.size() < from.size()) to.resize(from.size(), 0);
    for (size_t i = 0; i < from.size(); ++i)
      to[i] += from[i];
  };
  add(PerSeqQV, Other.PerSeqQV);
  add(SeqLenDist, Other.SeqLenDist);
  add(PerSeqGCMX, Other.PerSeqGCMX);
  Reads += Other.Reads;
  FCols = std::max(FCols, Other.FCols);
  // Stands after the per-read arrays, because a side may have counted reads without having any
  // position.
  if (Other.FRows == 0) return;
  GrowRows(Other.FRows);
  FRows = std::max(FRows, Other.FRows);
  const size_t rows = size_t(Other.FRows);
  if (S.PerBaseQual)
    for (size_t i = 0; i < rows * kQualitySlots; ++i)
      FQual[i] += Other.FQual[i];
  if (S.PerBaseContent)
    for (size_t i = 0; i < rows * 5; ++i)
      FContent[i] += Other.FContent[i];
}

// FRowCap and FCols stay, as they describe the storage that is kept. The zeros matter: the same
// rows are counted into again, and old counts would otherwise be absorbed twice.
void TReadStatistics::Empty() {
  std::fill(PerSeqQV.begin(), PerSeqQV.end(), 0);
  std::fill(SeqLenDist.begin(), SeqLenDist.end(), 0);
  std::fill(PerSeqGCMX.begin(), PerSeqGCMX.end(), 0);
  std::fill(FQual.begin(), FQual.end(), 0);
  std::fill(FContent.begin(), FContent.end(), 0);
  Reads = 0;
  FRows = 0;
}

TColumns TReadStatistics::QualityMatrix() const {
  TColumns matrix;
  // FRows may be above 0 from the base content alone, while FQual then has no storage to read.
  if (!S.PerBaseQual) return matrix;
  matrix.resize(size_t(FRows));
  for (int r = 0; r < FRows; ++r) {
    const uint32_t* row = FQual.data() + size_t(r) * kQualitySlots;
    matrix[size_t(r)].assign(row, row + FCols);
  }
  return matrix;
}

TPerBaseMx TReadStatistics::BaseContent() const {
  TPerBaseMx content;
  if (!S.PerBaseContent) return content;
  content.resize(size_t(FRows));
  for (int r = 0; r < FRows; ++r) {
    const uint32_t* c = FContent.data() + size_t(r) * 5;
    content[size_t(r)] = {c[0], c[1], c[2], c[3], c[4]};
  }
  return content;
}

void TReadStatistics::CalcPerBaseQuality() {
  const TColumns matrix = QualityMatrix();
  for (auto* a : {&QAv, &Q10, &Q25, &Q50, &Q75, &Q90})
    a->assign(matrix.size(), 0);
  for (size_t r = 0; r < matrix.size(); ++r) {
    const RQualitySummary s = CalcQualityPercentiles(matrix[r]);
    QAv[r] = s.Mean, Q10[r] = s.P10, Q25[r] = s.P25, Q50[r] = s.P50, Q75[r] = s.P75;
    Q90[r] = s.P90;
  }
}

// The lengths come from the last used entry of Before: two spare entries for qualities, one for
// lengths, none for GC. A last average quality of 38 gives 41 entries. Without counts the index is
// -1 and the sizes are 2, 1 and 0.
void TReadStatistics::CompleteFrom(const TReadStatistics& Before) {
  if (S.PerSeqQualScr) Fit(PerSeqQV, size_t(LastNonZeroIndex(Before.PerSeqQV) + 3));
  if (S.SeqLenDistrib) Fit(SeqLenDist, size_t(LastNonZeroIndex(Before.SeqLenDist) + 2));
  if (S.PerSeqGC) Fit(PerSeqGCMX, size_t(LastNonZeroIndex(Before.PerSeqGCMX) + 1));
  // Positions and quality columns: up to the last position "before" counted anything.
  int lastRow = 0;
  // Walks down from the last row and stops at the first one with a count in either matrix.
  for (int r = Before.FRows; r > 0 && lastRow == 0; --r) {
    bool any = false;
    if (S.PerBaseQual) {
      const uint32_t* row = Before.FQual.data() + size_t(r - 1) * kQualitySlots;
      any = std::any_of(row, row + kQualitySlots, [](uint32_t c) { return c != 0; });
    }
    if (!any && S.PerBaseContent) {
      const uint32_t* c = Before.FContent.data() + size_t(r - 1) * 5;
      any = std::any_of(c, c + 5, [](uint32_t n) { return n != 0; });
    }
    if (any) lastRow = r;
  }
  FRows = lastRow;
  if (this != &Before) FCols = Before.FCols;
  // Needed when this side counted fewer positions than Before: the added rows are zero, and
  // without them the tables would read past the storage.
  GrowRows(lastRow);
}

} // namespace quillon
