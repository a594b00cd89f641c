#pragma once
// The hybridisation parameters calculator's arithmetic and its run: the melting temperature of
// a probe against each target, and from it the hybridisation temperature, the criterion, the
// formamide or the sodium concentration, as one value per target or a curve over a range. A
// concentration that no positive amount can give is "not reachable".
#include <optional>
#include <string>
#include <vector>

namespace mixora {

enum class THybridType { RnaRna, DnaRna, DnaDna };

struct THybridConstants {
  double K, c, f; // constant, per % GC, per % formamide
};
THybridConstants ConstantsOf(THybridType Type);

// What a run knows of the probe and the current target.
struct TProbeTerms {
  int L = 0;     // probe length in bases
  double GC = 0; // % G+C of the probe
  double mm = 0; // % mismatch against the target
  double x = 1;  // degrees of Tm lost per 1 % mismatch
};

// Tm at F % formamide and M mol/L sodium.
double ComputeTm(THybridType Type, int F, const TProbeTerms& P, double M);
// The formamide % at which Tm equals Tt; none when it would be negative.
std::optional<double> ComputeFormamide(THybridType Type, int Tt, const TProbeTerms& P, double M);
// The sodium concentration (mol/L) at which Tm equals Tt; none when no concentration reaches it.
std::optional<double> ComputeSodium(THybridType Type, int F, int Tt, const TProbeTerms& P);

inline constexpr const char* NotReachable = "not reachable";

// The output modes in the order of their radio buttons.
enum class THpcMode { Tm_F, Tm_Z, Tm_Na, F_Na, F_Z, F, Th, Z, Na };
bool IsRangeMode(THpcMode Mode);
// The caption of a mode's radio button (also the chart's title).
const char* ModeCaption(THpcMode Mode);

// Lowest values the inputs accept: no negative formamide, at least 1 mM sodium.
inline constexpr int MinFormamide = 0;
inline constexpr int MinSodium = 1;

struct THpcInputs {
  THpcMode Mode = THpcMode::Tm_F;
  THybridType Type = THybridType::DnaRna;
  std::string XText = "1"; // "°C decrease in Tm for 1% mismatch"
  int F1 = 1, F2 = 100, Z1 = 1, Z2 = 100, T = 37, N1 = 1, N2 = 100;
};

struct THpcPoint {
  int X;
  double Y;
};
struct THpcSeries {
  std::string Title; // the target's name
  std::vector<THpcPoint> Points;
};

struct THpcRunResult {
  bool Ok = false;
  std::string Error;               // why the run stopped (nothing added to the report then)
  std::vector<std::string> Report; // lines added to the results table
  std::vector<THpcSeries> Series;  // one line per target (range modes)
  std::vector<std::string> Warnings;
};

// The decimal of the x box: '.' or ',' as separator; none for any other text.
std::optional<double> ParseDecimal(const std::string& Text);

// The percent mismatch of the probe against a target: global alignment, positions that differ
// over the aligned probe's length, x 100 / the probe length. Sets LengthsDiffer when the aligner
// returned strings of unequal length.
double MismatchOfTarget(const std::string& Probe, const std::string& Target, bool& LengthsDiffer);

// One START over a probe file and its targets.
THpcRunResult RunHpc(const THpcInputs& In, const std::string& ProbeFile,
                     const std::vector<std::string>& TargetFiles);

} // namespace mixora
