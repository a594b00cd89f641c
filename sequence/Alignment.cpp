#include "sequence/Alignment.h"

#include "platform/Assert.h"

namespace sequence {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Extends the aligned region of A and B without gaps to the end of the shorter overhang on each
// side and measures it.
float MeasureOverlap(const std::string& A, const std::string& B, const std::string& AlignedA,
                     const std::string& AlignedB, int Start1, int Start2, int End1, int End2,
                     int& Overlap) {
  const int left = std::min(Start1, Start2) - 1;
  const int right = std::min(int(A.size()) - End1, int(B.size()) - End2);
  const std::string full1 = A.substr(Start1 - 1 - left, left) + AlignedA + A.substr(End1, right);
  const std::string full2 = B.substr(Start2 - 1 - left, left) + AlignedB + B.substr(End2, right);
  platform::Assert(full1.size() == full2.size(), "[Error] Overlap check error. " +
                                                     std::to_string(full1.size()) + "<>" +
                                                     std::to_string(full2.size()));
  const int overlap = int(full1.size());
  int mismatches = 0;
  for (int k = 0; k < overlap; ++k)
    if (UpperAscii(full1[k]) != UpperAscii(full2[k])) ++mismatches;
  Overlap = overlap;
  return float(double(overlap - mismatches) * 100.0 / double(overlap));
}

} // namespace

float AlignAndMeasure(const std::string& A, const std::string& B, int& Overlap,
                      const REngScor& Scores, foundation::TRamLog* Log, TAlignKernel Kernel) {
  platform::Assert(!A.empty(), "Sample1 is empty.");
  platform::Assert(!B.empty(), "Sample2 is empty.");
  std::string alignedA = A, alignedB = B;
  int start1 = 0, start2 = 0, end1 = 0, end2 = 0;
  const auto align = Kernel == TAlignKernel::Fast ? AlignLocal : AlignLocalExact;
  if (!align(alignedA, alignedB, start1, start2, end1, end2, Scores, Log)) return -1;
  return MeasureOverlap(A, B, alignedA, alignedB, start1, start2, end1, end2, Overlap);
}

bool SequencesOverlap(const std::string& A, const std::string& B, const REngScor& Scores,
                      int IdentProc, int MinOverlap, foundation::TRamLog* Log,
                      TAlignKernel Kernel) {
  int overlap = 0;
  const float identity = AlignAndMeasure(A, B, overlap, Scores, Log, Kernel);
  if (identity == -1) return false;
  return identity >= float(IdentProc) && overlap >= MinOverlap;
}

std::vector<TOverlapMeasure> AlignAndMeasureBatch(const std::string& A,
                                                  const std::vector<std::string>& Bs,
                                                  const REngScor& Scores,
                                                  foundation::TRamLog* Log) {
  std::vector<TOverlapMeasure> result(Bs.size());
  for (std::size_t k = 0; k < Bs.size(); ++k) {
    int overlap = 0;
    const float identity = AlignAndMeasure(A, Bs[k], overlap, Scores, Log);
    if (identity != -1) result[k] = {identity, overlap};
  }
  return result;
}

} // namespace sequence
