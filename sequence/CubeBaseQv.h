#pragma once
// Quality of a read: the peak "dome" geometry of the traces, the program's own quality values,
// moving base links onto the summit of their peak, re-calling N bases from the traces and marking
// the low-quality ends as trimmed with a sliding window.
#include "sequence/CubeBase.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sequence {

// The per-base measures of one QV computation, all percentages.
struct RTempQvData {
  float PeakSp = 0;
  float UnCaR = 0;
  float UnCaR7 = 0;
  float UnCaR3 = 0;
  float PeakHeight = 0;
  float Background = 0;
  float Amplitude = 0;
};

static_assert(sizeof(RTempQvData) == 28);

class TCubeAbstractQV : public TCubeAbstract {
public:
  explicit TCubeAbstractQV(foundation::TRamLog* aLog);

  // A dome smaller than this percentage of the average dome area is not a peak for N re-calling.
  int32_t SmallDomeThreshold = 15;
  // What CalculateQVs stores: one single measure, or (the default) the combined value.
  bool dbgShowPeakSp = false;
  bool dbgShowUnCaR = false;
  bool dbgShowPeakHeight = false;
  bool dbgShowBackground = false;
  bool dbgShowAmplitude = false;
  bool dbgShowCombined = true;
  // Trimming parameters of this sample (60/16/20 after creation).
  REngTrim EngTrim1;
  // Stored with the sample; not used by the trimming.
  REngTrim EngTrim2;

  void Clear() override;

  bool QVExist() const { return FQVExist; }
  void SetQVExist(bool Value) { FQVExist = Value; }
  bool QvComputedInternally() const { return FQvComputedInt; }
  void SetQvComputedInternally(bool Value) { FQvComputedInt = Value; }

  // Computes and stores the QV of every base (raises "Non chromatogram file!" without traces;
  // does nothing for six bases or fewer).
  void CalculateQVs();
  // Moves each base's trace link to the summit of its peak.
  void ReasignPeaks();
  // Replaces every N by the letter of the strongest trace at its position.
  void RecallNBases();
  // Sets the good range from the QVs and EngTrim1.
  void TrimEnds();
  // QV of each base = the largest of its four probabilities.
  void QVsFromProbabilities();

  // First and last trace point of the dome of an A, C, G or T base's peak in its own trace.
  void ComputeDomeMargins(int BasePos, int& DomeStart, int& DomeEnd);
  // Share of the other traces' signal under the base's dome, in percent.
  float Noise2SignalPercent(int BasePos);
  // Mean dome area of the bases; computed on first need and kept.
  int AverageDomeArea();

  // Integer mean QV of the good range / of all bases; "This sample has no QV info." without QVs.
  int AverageQV() const;
  int AverageQVAll() const;

  int MaxPeakHeightA() const;
  int AveragePeakHeightA(int Start, int Stop) const;
  int NormalizeA();

protected:
  // The trace letters in the order every scan over the traces uses.
  static constexpr char16_t TraceLetters[4] = {u'A', u'C', u'G', u'T'};
  static char16_t UpLetter(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
  }
  // A, C, G or T in either case.
  static bool IsTraceLetter(char16_t c) {
    c = UpLetter(c);
    return c == u'A' || c == u'C' || c == u'G' || c == u'T';
  }

  int32_t FAverageDomeArea = 0; // 0: not computed yet
  bool FQvComputedInt = false;
  bool FQVExist = false;
  // Working copies of the traces, filled for one whole pass.
  RTrace TraceA, TraceC, TraceG, TraceT;

  // Fills the working traces for its lifetime and empties them at its end, whatever happens.
  // Nested scopes share the traces of the outermost one.
  class TTraceScope {
  public:
    explicit TTraceScope(TCubeAbstractQV& Cube);
    ~TTraceScope();
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

  private:
    TCubeAbstractQV& FCube;
  };

  // The working trace of an A, C, G or T (either case); only valid inside a TTraceScope.
  const RTrace& WorkingTrace(char16_t Letter) const;
  // Height of the base's own working trace at its linked point (0 for other letters).
  int PeakHeightOf(int BasePos) const;

  // Dome of the peak at point p of trace t, shortened where it reaches a neighbouring peak of
  // the same letter (or of an N).
  // SampleHasBaseAssignedEx without its copies, for the loops over a dome's points.
  bool LinkedTo(int s, char16_t Letter) const;
  int DomeStart(const RTrace& t, int p) const;
  int DomeEnd(const RTrace& t, int p) const;
  int64_t DomeArea(const RTrace& t, int p) const;
  // Sum of t over Start..End; 0 when a bound is below 1 or End lies before Start.
  static int64_t TraceSum(const RTrace& t, int Start, int End);
  // The letter of the strongest trace whose dome at point p is not small, "N" when none; only
  // inside a TTraceScope, after AverageDomeArea.
  char16_t RecallBase(int p) const;
  // The probabilities of a re-called A, C, G or T: certain for that letter, none for the others.
  static RBaseProb RecalledProb(char16_t Letter);

private:
  int FTraceScopes = 0;

  void CheckDomeArgs(const RTrace& t, int p) const;
  void CheckAcgtBase(int BasePos) const;
  int ComputeAverageDomeArea() const;
  float Noise2SignalOf(int BasePos) const;
  void ComputeMeasures(std::vector<RTempQvData>& Data) const;
  // Per own letter (A, C, G, T) and trace point: the highest other trace at or under the own one.
  using TUncalledSignal = std::array<std::vector<uint16_t>, 4>;
  TUncalledSignal UncalledSignal() const;
  float WindowUnCaR(int i, int HalfWidth, const TUncalledSignal& Uncalled) const;
  float PeakSpacingOf(int i) const;
  float AmplitudeOf(int i) const;
  float CombinedValue(const RTempQvData& d) const;
  void RelinkToSummit(int BasePos, int From, int To);
  void FindTrimRange(int& Start, int& End) const;
};

} // namespace sequence
