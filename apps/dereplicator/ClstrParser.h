#pragma once
// Reader of CD-HIT's cluster files (".clstr") and the figures the cluster viewer shows: a report
// table and the point series of its six charts, all grouped by cluster size (the clusters that
// hold the same number of sequences form one block).
//
// The file is read line by line through a buffer, never whole. A header line begins with
// ">Cluster"; every other line is a member: number, TAB, length + "nt", name, then "*" for the
// representative or "at ..." + the identity in percent after a "/" and before a "%".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dereplicator {

// One value per cluster size: element i belongs to the clusters of i + 1 sequences.
using TDataPoints = std::vector<int32_t>;

struct TSequence {
  bool IsMain = false;   // the representative of its cluster
  int32_t NoOfBases = 0; // length
  float Identity = 0;    // percent identity to the representative; 100 for the representative
};

enum TGraphType { gtSeqLengthRange, gtSeqLengthMean, gtIdentityMean, gtIdentityRange };

struct RQuartiles {
  int32_t Mean = 0, Median = 0, IQ10 = 0, IQ25 = 0, IQ75 = 0, IQ90 = 0;
  bool operator==(const RQuartiles&) const = default;
};

struct TCluster {
  std::vector<TSequence> Sequences;

  void Reset() { Sequences.clear(); }
  int Size() const { return static_cast<int>(Sequences.size()); }
  void AddSequence(const TSequence& Seq) { Sequences.push_back(Seq); }
  int32_t MedianSeqLen() const;
  // The cluster's value for one chart: length range, mean length, mean identity or identity
  // range (100 - the lowest identity), each rounded with round51.
  int32_t Measure(TGraphType Type) const;
};

struct TClusterList {
  std::vector<TCluster> Clusters;

  int Count() const { return static_cast<int>(Clusters.size()); }
  void SetSize(int NewSize) { Clusters.resize(static_cast<size_t>(NewSize)); }
  void IncreaseSize() { Clusters.emplace_back(); }
  void AddCluster(const TCluster& Cluster) { Clusters.push_back(Cluster); }
  // The greatest cluster size; 0 for an empty list.
  int BiggestCluster() const;
  std::vector<TCluster> GetClustersOf(int Size) const;
  int TotalClustersOfSize(int ClusterSize) const;
  // The sequences of all clusters of that size.
  int SequencesInCluster(int ClusterSize) const;
  // The sequences of the clusters of that size whose length lies in LengthStart..LengthEnd.
  int SequencesOfLength(int ClusterSize, int LengthStart, int LengthEnd) const;
  // Mean, median and percentiles of the chosen measure over the clusters of that size; zeros
  // when there is none. Asserts ClusterSize > 0.
  RQuartiles GetGraphic(int ClusterSize, TGraphType GraphicType) const;
};

// Rows of cells: the header row, then one row per cluster size.
using TReport = std::vector<std::vector<std::string>>;

class TClstrParser {
public:
  // The length bands of the report's columns (first and last length of each).
  struct TLengthBand {
    int From, To;
  };
  static constexpr TLengthBand kLengthBands[] = {
      {1, 59}, {60, 149}, {150, 399}, {400, 1599}, {1600, 2000000}};
  static constexpr int kReportColumns = 9;

  TClstrParser() = default;
  void Clear();

  // Appends the clusters of the file. A member line that cannot be read (no length before
  // "nt", no identity between "/" and "%") is skipped and named in Problems, and the reading
  // goes on; so does a header without members (no cluster is added for it). Empty lines are
  // passed over. Raises foundation::EStreamError when the file cannot be opened.
  void LoadFromFile(const std::filesystem::path& FileName);

  // Header row ("Cluster size", "No of seq", "No of clusters", "Sq of len: 1-59", "60-149",
  // "150-399", "400-1599", "1600-up", "") and rows 1 .. BiggestCluster, one per size.
  void GenerateReport(TReport& Report) const;

  void GenerateGraph1(); // sequences per cluster size
  void GenerateGraph2(); // clusters per cluster size
  void GenerateGraph3(); // length range per cluster
  void GenerateGraph4(); // mean length per cluster
  void GenerateGraph5(); // mean identity per cluster
  void GenerateGraph6(); // identity range per cluster

  TClusterList ClstrList;
  int BiggestCluster = -1;
  // Lines skipped while loading, with their line numbers, and how many.
  std::vector<std::string> Problems;
  int SkippedLines = 0;

  TDataPoints MXDuplicates, MXDuplicates2, MXClustSizeSeq, MXClustSizeSeq2;
  TDataPoints SeqLenMean, SeqLenMedian, SeqLenInterQ10, SeqLenInterQ25, SeqLenInterQ75,
      SeqLenInterQ90;
  TDataPoints MeanLenInterQ10, MeanLenInterQ90, MeanLenInterQ25, MeanLenInterQ75, MeanLenMean,
      MeanLenMedian;
  TDataPoints SeqIdentInterQ10, SeqIdentInterQ90, SeqIdentInterQ25, SeqIdentInterQ75, SeqIdentMean,
      SeqIdentMedian;
  TDataPoints SeqRangeInterQ10, SeqRangeInterQ90, SeqRangeInterQ25, SeqRangeInterQ75, SeqRangeMean,
      SeqRangeMedian;

private:
  struct TSeriesGroup {
    TDataPoints *Mean, *Median, *Q10, *Q25, *Q75, *Q90;
  };
  void FillGroup(TGraphType Type, const TSeriesGroup& Group);
};

// Reads one member line; false when it holds no length (or no identity for a member that is not
// the representative).
bool ParseMemberLine(const std::string& Line, TSequence& Seq);

} // namespace dereplicator
