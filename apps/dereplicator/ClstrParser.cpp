/*
 * Turns a cluster listing into counts and spreads per cluster size. LoadFromFile gathers members
 * in a pending cluster, stores it at the next header or at the end of the file, then records the
 * greatest size in BiggestCluster. That number sets the length of the report and of the series, so
 * loading comes first. Graphs 3 to 6 reduce each cluster to one integer with Measure, group these
 * by size and summarise each group with QuartilesOf. The first two graphs only count.
 */
#include "apps/dereplicator/ClstrParser.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/IntegerStatistics.h"
#include "foundation-legacy/Round51.h"
#include "platform/Assert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace dereplicator {
namespace {

// Caps the stored messages only; SkippedLines goes on counting, so 250 bad lines give a count of
// 250 and 100 messages.
constexpr size_t kMaxProblemsKept = 100;
constexpr size_t kProblemLineShown = 120;

int32_t Round51(double X) { return static_cast<int32_t>(legacy::round51(X)); }

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t'))
    S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t'))
    S.remove_suffix(1);
  return S;
}

// The whole trimmed text must be a number: "250" passes, while "250x" fails because from_chars
// stops before the end. A value too large for T fails through ec.
template <typename T> bool ParseWhole(std::string_view Text, T& Value) {
  Text = Trim(Text);
  if (Text.empty()) return false;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size();
}

RQuartiles QuartilesOf(legacy::TIntArray& Values) {
  RQuartiles q;
  // With no values the figures stay zero, which is how a size without clusters gets its zeros in
  // FillGroup and GetGraphic.
  if (Values.empty()) return q;
  q.Mean = legacy::MeanInt(Values);
  q.Median = legacy::MedianInt(Values);
  q.IQ10 = legacy::Percentile10(Values);
  q.IQ25 = legacy::Percentile25(Values);
  q.IQ75 = legacy::Percentile75(Values);
  q.IQ90 = legacy::Percentile90(Values);
  return q;
}

bool IsHeader(const std::string& Line) { return Line.starts_with(">Cluster"); }

} // namespace

// Seq is filled while the line is read, so a false result can leave its length and IsMain already
// set; the caller must drop it then.
bool ParseMemberLine(const std::string& Line, TSequence& Seq) {
  const size_t tab = Line.find('\t');
  if (tab == std::string::npos) return false;
  const size_t nt = Line.find("nt", tab + 1);
  if (nt == std::string::npos) return false;
  int32_t length = 0;
  if (!ParseWhole(std::string_view(Line).substr(tab + 1, nt - tab - 1), length) || length < 0)
    return false;
  Seq.NoOfBases = length;
  const std::string_view trimmed = Trim(Line);
  Seq.IsMain = !trimmed.empty() && trimmed.back() == '*';
  if (Seq.IsMain) {
    Seq.Identity = 100.0f;
    return true;
  }
  // The identity closes the line ("at 1:250:1:250/+/98.40%"); the name before it may hold
  // any character, so the last "/" is the one that counts.
  size_t start = Line.rfind('/');
  if (start == std::string::npos) start = Line.rfind(' '); // files written without alignments
  if (start == std::string::npos) return false;
  const size_t percent = Line.find('%', start + 1);
  if (percent == std::string::npos) return false;
  double identity = 0;
  // For a double, from_chars also accepts "inf" and "nan"; isfinite keeps them out, since one such
  // value would spoil the mean of its cluster.
  if (!ParseWhole(std::string_view(Line).substr(start + 1, percent - start - 1), identity) ||
      !std::isfinite(identity))
    return false;
  Seq.Identity = static_cast<float>(identity);
  return true;
}

// --- TCluster ---

int32_t TCluster::MedianSeqLen() const {
  legacy::TIntArray lengths;
  lengths.reserve(Sequences.size());
  for (const TSequence& s : Sequences)
    lengths.push_back(s.NoOfBases);
  return legacy::MedianInt(lengths);
}

int32_t TCluster::Measure(TGraphType Type) const {
  // Checked before the switch because the means divide by Size() and the ranges read an element
  // that an empty cluster does not have. For members of 100, 98 and 96 percent, the identity mean
  // is 294 / 3 = 98 and the identity range is 100 - 96 = 4.
  platform::Assert(!Sequences.empty(), "Empty cluster!");
  switch (Type) {
  case gtSeqLengthRange: {
    const auto [lo, hi] = std::minmax_element(
        Sequences.begin(), Sequences.end(),
        [](const TSequence& a, const TSequence& b) { return a.NoOfBases < b.NoOfBases; });
    return hi->NoOfBases - lo->NoOfBases;
  }
  case gtSeqLengthMean: {
    double sum = 0;
    for (const TSequence& s : Sequences)
      sum += s.NoOfBases;
    return Round51(sum / Size());
  }
  case gtIdentityMean: {
    double sum = 0;
    for (const TSequence& s : Sequences)
      sum += s.Identity;
    return Round51(sum / Size());
  }
  case gtIdentityRange: {
    float lowest = Sequences.front().Identity;
    for (const TSequence& s : Sequences)
      lowest = std::min(lowest, s.Identity);
    return Round51(100.0 - lowest);
  }
  }
  return 0;
}

// --- TClusterList ---

int TClusterList::BiggestCluster() const {
  int biggest = 0;
  for (const TCluster& c : Clusters)
    biggest = std::max(biggest, c.Size());
  return biggest;
}

std::vector<TCluster> TClusterList::GetClustersOf(int Size) const {
  std::vector<TCluster> result;
  for (const TCluster& c : Clusters)
    if (c.Size() == Size) result.push_back(c);
  return result;
}

int TClusterList::TotalClustersOfSize(int ClusterSize) const {
  return static_cast<int>(std::count_if(Clusters.begin(), Clusters.end(), [&](const TCluster& c) {
    return c.Size() == ClusterSize;
  }));
}

int TClusterList::SequencesInCluster(int ClusterSize) const {
  // The counted clusters all have the same size, so 3 clusters of 4 hold 12 sequences.
  return TotalClustersOfSize(ClusterSize) * ClusterSize;
}

int TClusterList::SequencesOfLength(int ClusterSize, int LengthStart, int LengthEnd) const {
  int count = 0;
  for (const TCluster& c : Clusters)
    if (c.Size() == ClusterSize)
      for (const TSequence& s : c.Sequences)
        if (s.NoOfBases >= LengthStart && s.NoOfBases <= LengthEnd) ++count;
  return count;
}

RQuartiles TClusterList::GetGraphic(int ClusterSize, TGraphType GraphicType) const {
  platform::Assert(ClusterSize > 0, "Invalid cluster size!");
  legacy::TIntArray values;
  for (const TCluster& c : Clusters)
    if (c.Size() == ClusterSize) values.push_back(c.Measure(GraphicType));
  return QuartilesOf(values);
}

// --- TClstrParser ---

void TClstrParser::Clear() {
  ClstrList.Clusters.clear();
  BiggestCluster = -1;
  Problems.clear();
  SkippedLines = 0;
}

void TClstrParser::LoadFromFile(const std::filesystem::path& FileName) {
  // GenerateGraph2 divides MXDuplicates, so the counts of an earlier load are dropped here and
  // GenerateGraph1 has to run again before it.
  MXDuplicates.clear();
  legacy::TReadCachedStream in(FileName);
  TCluster pending;
  int64_t lineNo = 0;
  int64_t headerLine = 0; // line of the pending cluster's header; 0 before the first
  const auto skip = [&](const std::string& why) {
    ++SkippedLines;
    if (Problems.size() < kMaxProblemsKept) Problems.push_back(why);
  };
  // A cluster is known to be complete only when the next header or the end of the file arrives.
  // Members found before the first header still form a cluster, and headerLine at 0 keeps an empty
  // start from being reported.
  const auto closeCluster = [&] {
    if (pending.Size() > 0)
      ClstrList.Clusters.push_back(std::move(pending));
    else if (headerLine > 0)
      skip("Line " + std::to_string(headerLine) + ": cluster without sequences");
    // The move leaves pending in an unspecified state, so it is emptied before it takes the next
    // members.
    pending.Reset();
  };
  in.FirstLine();
  while (in.GetFileSize() > 0 && !in.Eof()) {
    const std::string line = in.ReadLine();
    ++lineNo;
    if (line.empty()) continue;
    if (IsHeader(line)) {
      closeCluster();
      headerLine = lineNo;
      continue;
    }
    TSequence seq;
    if (ParseMemberLine(line, seq))
      pending.AddSequence(seq);
    else
      skip("Line " + std::to_string(lineNo) +
           ": not a cluster member: " + line.substr(0, kProblemLineShown));
  }
  // No header follows the last cluster, so it would be lost without this call.
  closeCluster();
  // Taken over the whole list, because a second load adds to the clusters of the first.
  BiggestCluster = ClstrList.BiggestCluster();
}

void TClstrParser::GenerateReport(TReport& Report) const {
  const int biggest = std::max(BiggestCluster, 0);
  Report.assign(static_cast<size_t>(biggest) + 1, std::vector<std::string>(kReportColumns));
  Report[0] = {"Cluster size",    "No of seq", "No of clusters",
               "Sq of len: 1-59", "60-149",    "150-399",
               "400-1599",        "1600-up",   ""};
  // One pass over the clusters: counts per size and per length band.
  constexpr size_t bands = std::size(kLengthBands);
  std::vector<int64_t> clusters(static_cast<size_t>(biggest) + 1);
  std::vector<std::array<int64_t, bands>> inBand(static_cast<size_t>(biggest) + 1);
  for (const TCluster& c : ClstrList.Clusters) {
    const auto size = static_cast<size_t>(c.Size());
    if (size == 0 || size > static_cast<size_t>(biggest)) continue;
    ++clusters[size];
    // The bands do not overlap, so a sequence counts in at most one. A length of 0 or above
    // 2000000 falls in none, though the "No of seq" column still includes it.
    for (const TSequence& s : c.Sequences)
      for (size_t b = 0; b < bands; ++b)
        if (s.NoOfBases >= kLengthBands[b].From && s.NoOfBases <= kLengthBands[b].To)
          ++inBand[size][b];
  }
  for (size_t s = 1; s <= static_cast<size_t>(biggest); ++s) {
    std::vector<std::string>& row = Report[s];
    row[0] = std::to_string(s);
    row[1] = std::to_string(clusters[s] * static_cast<int64_t>(s));
    row[2] = std::to_string(clusters[s]);
    for (size_t b = 0; b < bands; ++b)
      row[3 + b] = std::to_string(inBand[s][b]);
  }
}

void TClstrParser::GenerateGraph1() {
  MXDuplicates.assign(static_cast<size_t>(std::max(BiggestCluster, 0)), 0);
  MXDuplicates2.assign(MXDuplicates.size(), 0);
  for (const TCluster& c : ClstrList.Clusters)
    if (c.Size() > 0 && c.Size() <= BiggestCluster) MXDuplicates[c.Size() - 1] += c.Size();
}

// Must follow GenerateGraph1. The division leaves no remainder, as element i is a sum of i + 1 per
// cluster: three clusters of 2 put 6 at index 1, and 6 / 2 gives 3 back.
void TClstrParser::GenerateGraph2() {
  MXClustSizeSeq.assign(MXDuplicates.size(), 0);
  MXClustSizeSeq2.assign(MXDuplicates.size(), 0);
  for (size_t i = 0; i < MXDuplicates.size(); ++i)
    MXClustSizeSeq[i] = MXDuplicates[i] / static_cast<int32_t>(i + 1);
}

void TClstrParser::FillGroup(TGraphType Type, const TSeriesGroup& Group) {
  const size_t n = static_cast<size_t>(std::max(BiggestCluster, 0));
  for (TDataPoints* series : {Group.Mean, Group.Median, Group.Q10, Group.Q25, Group.Q75, Group.Q90})
    series->assign(n, 0);
  // The measures of every size in one pass, then the figures per size.
  std::vector<legacy::TIntArray> bySize(n + 1);
  // Here the index is the size itself, so element 0 stays empty; the series below hold size s at s
  // - 1.
  for (const TCluster& c : ClstrList.Clusters)
    if (c.Size() > 0 && static_cast<size_t>(c.Size()) <= n)
      bySize[static_cast<size_t>(c.Size())].push_back(c.Measure(Type));
  for (size_t s = 1; s <= n; ++s) {
    const RQuartiles q = QuartilesOf(bySize[s]);
    (*Group.Mean)[s - 1] = q.Mean;
    (*Group.Median)[s - 1] = q.Median;
    (*Group.Q10)[s - 1] = q.IQ10;
    (*Group.Q25)[s - 1] = q.IQ25;
    (*Group.Q75)[s - 1] = q.IQ75;
    (*Group.Q90)[s - 1] = q.IQ90;
  }
}

void TClstrParser::GenerateGraph3() {
  // The pointers are matched by position in the order mean, median, 10, 25, 75, 90; a swapped pair
  // would still compile and fill the wrong series.
  FillGroup(gtSeqLengthRange, {&SeqLenMean, &SeqLenMedian, &SeqLenInterQ10, &SeqLenInterQ25,
                               &SeqLenInterQ75, &SeqLenInterQ90});
}

void TClstrParser::GenerateGraph4() {
  FillGroup(gtSeqLengthMean, {&MeanLenMean, &MeanLenMedian, &MeanLenInterQ10, &MeanLenInterQ25,
                              &MeanLenInterQ75, &MeanLenInterQ90});
}

void TClstrParser::GenerateGraph5() {
  FillGroup(gtIdentityMean, {&SeqIdentMean, &SeqIdentMedian, &SeqIdentInterQ10, &SeqIdentInterQ25,
                             &SeqIdentInterQ75, &SeqIdentInterQ90});
}

void TClstrParser::GenerateGraph6() {
  // A cluster that holds only its representative measures 100 - 100 = 0 here.
  FillGroup(gtIdentityRange, {&SeqRangeMean, &SeqRangeMedian, &SeqRangeInterQ10, &SeqRangeInterQ25,
                              &SeqRangeInterQ75, &SeqRangeInterQ90});
}

} // namespace dereplicator
