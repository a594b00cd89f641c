/*
 * Computes hybridization conditions of a probe against target sequences from one melting
 * temperature formula, solved for temperature, formamide or sodium as the mode asks, and formats
 * the results as a text report. RunHpc checks the input, loads the probe and fills the terms that
 * stay fixed; for each target it then sets the mismatch percentage and asks ModeValue, which picks
 * the matching Compute function. Range modes repeat this for each step and also collect the points
 * as a series. Values that cannot be reached travel as an empty optional up to the report.
 */
#include "apps/mixora/HpcCalculator.h"

#include "apps/mixora/Alignments.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "oldlib/SimpleSeqObj.h"

#include <cmath>
#include <cstdlib>

namespace mixora {

THybridConstants ConstantsOf(THybridType Type) {
  switch (Type) {
  case THybridType::RnaRna:
    return {78, 0.7, 0.35};
  case THybridType::DnaDna:
    return {81.5, 0.41, 0.63};
  default:
    return {67, 0.8, 0.5};
  }
}

namespace {

// Everything of Tm except the salt and formamide terms.
double BaseTerm(const THybridConstants& C, const TProbeTerms& P) {
  // L must not be zero, which RunHpc makes sure of. A probe of 20 bases loses 500 / 20 = 25
  // degrees here; x is the loss per percent of mismatch, so x = 1 and mm = 5 take off 5 more.
  return C.K + C.c * P.GC - 500.0 / P.L - P.x * P.mm;
}

// M is in mol/l and must be above zero for the logarithm; at M = 1 the term is about -3.83.
double SaltTerm(double M) { return 16.6 * std::log10(M / (1.0 + 0.7 * M)); }

} // namespace

double ComputeTm(THybridType Type, int F, const TProbeTerms& P, double M) {
  const THybridConstants c = ConstantsOf(Type);
  return SaltTerm(M) + BaseTerm(c, P) - c.f * F;
}

std::optional<double> ComputeFormamide(THybridType Type, int Tt, const TProbeTerms& P, double M) {
  const THybridConstants c = ConstantsOf(Type);
  const double f = (SaltTerm(M) + BaseTerm(c, P) - Tt) / c.f;
  // A negative result means that Tm lies below Tt even without formamide.
  if (!std::isfinite(f) || f < 0) return std::nullopt;
  return f;
}

std::optional<double> ComputeSodium(THybridType Type, int F, int Tt, const TProbeTerms& P) {
  const THybridConstants c = ConstantsOf(Type);
  // Takes everything but the salt term away from Tt, then undoes the factor and the logarithm, so
  // y stands for M / (1 + 0.7 M). Solving that for M gives the return value: y = 0.5 leads to 0.5
  // / 0.65, about 0.77.
  const double m = (Tt - (BaseTerm(c, P) - c.f * F)) / 16.6;
  const double y = std::pow(10.0, m);
  // M / (1 + 0.7 M) never reaches 1 / 0.7: beyond it no concentration gives Tt.
  if (!std::isfinite(y) || 0.7 * y >= 1.0) return std::nullopt;
  return y / (1.0 - 0.7 * y);
}

// Relies on the order of the enumerators: a range mode has to be declared no later than F_Z, a
// single-value mode after it.
bool IsRangeMode(THpcMode Mode) { return Mode <= THpcMode::F_Z; }

const char* ModeCaption(THpcMode Mode) {
  switch (Mode) {
  case THpcMode::Tm_F:
    return "Hybridization temperature function of % formamide";
  case THpcMode::Tm_Z:
    return "Hybridization temperature function of criterion";
  case THpcMode::Tm_Na:
    return "Hybridization temperature function of [Na+]";
  case THpcMode::F_Na:
    return "% formamide function of [Na+]";
  case THpcMode::F_Z:
    return "% formamide function of criterion";
  case THpcMode::F:
    return "Formamide conc. (%)";
  case THpcMode::Th:
    return "Hybridization temp (°C)";
  case THpcMode::Z:
    return "Criterion (°C)";
  case THpcMode::Na:
    return "Na+ conc. (mM)";
  }
  return "";
}

std::optional<double> ParseDecimal(const std::string& Text) {
  std::string text = Text;
  for (char& ch : text)
    if (ch == ',') ch = '.';
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  while (!text.empty() && text.front() == ' ')
    text.erase(text.begin());
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so the text must be used up: "1,5" gives
  // 1.5, but "1,000.5" has become "1.000.5" and is refused. The finite test rejects "inf", "nan"
  // and overflow.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double MismatchOfTarget(const std::string& Probe, const std::string& Target, bool& LengthsDiffer) {
  std::string a = Probe, b = Target;
  DynamicAlignment(a, b);
  LengthsDiffer = a.size() != b.size();
  size_t differences = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (i >= b.size() || a[i] != b[i]) ++differences;
  // The percentage refers to the probe before alignment, not to the aligned length: two differing
  // positions on a 20-base probe give 10.
  return Probe.empty() ? 0 : double(differences) * 100.0 / double(Probe.size());
}

namespace {

const std::string Tab2 = "\t\t";
const std::string Rule = " " + std::string(141, '-');

std::string Cut1(double Value) { return oldlib::Real2Str(1, Value); }
std::string Cut1(const std::optional<double>& Value) {
  return Value ? Cut1(*Value) : std::string(NotReachable);
}

struct TModeText {
  std::vector<std::string> Inputs;
  std::string Header;
};

TModeText ModeTexts(const THpcInputs& In) {
  using oldlib::Int2Str;
  const std::string f1 = Int2Str(In.F1), f2 = Int2Str(In.F2), z1 = Int2Str(In.Z1),
                    z2 = Int2Str(In.Z2), n1 = Int2Str(In.N1), n2 = Int2Str(In.N2),
                    t = Int2Str(In.T);
  const std::string maxT = "Max Hybr. temp. °C", minT = "Min Hybr. temp. °C";
  const std::string maxF = "Max. Formamide conc. %", minF = "Min. Formamide conc. %";
  // The order of the two titles follows RunHpc, which prints the value at the start of the range
  // first. More formamide or a higher criterion lowers the temperature, so there the maximum comes
  // first; more sodium raises it, so there the minimum does. The formamide modes follow the same
  // pattern.
  switch (In.Mode) {
  case THpcMode::Tm_F:
    return {{" Formamide concentration: " + f1 + "-" + f2 + " %", " Criterion: " + z1 + "°C",
             " Sodium concentration: " + n1 + " mM"},
            maxT + Tab2 + minT};
  case THpcMode::Tm_Z:
    return {{" Formamide concentration: " + f1 + " %", " Criterion: " + z1 + "-" + z2 + "°C",
             " Sodium concentration: " + n1 + " mM"},
            maxT + Tab2 + minT};
  case THpcMode::Tm_Na:
    return {{"Formamide concentration: " + f1 + " %", "Criterion: " + z1 + "°C",
             "Sodium concentration: " + n1 + "-" + n2 + " mM"},
            minT + Tab2 + maxT};
  case THpcMode::F_Na:
    return {{"Hybridization temperature: " + t + "°C", "Criterion: " + z1 + "°C",
             "Sodium concentration: " + n1 + "-" + n2 + " mM"},
            minF + Tab2 + maxF};
  case THpcMode::F_Z:
    return {{"Hybridization temperature: " + t + "°C", "Criterion: " + z1 + "-" + z2 + "°C",
             "Sodium concentration: " + n1 + " mM"},
            maxF + Tab2 + minF};
  case THpcMode::F:
    return {{"Hybridization temperature: " + t + "°C", "Criterion: " + z1 + "°C",
             "Sodium concentration: " + n1 + " mM"},
            "Formamide conc. %"};
  case THpcMode::Th:
    return {{"Formamide concentration: " + f1 + " %", "Criterion: " + z1 + "°C",
             "Sodium concentration: " + n1 + " mM"},
            "Hybr. temp. °C"};
  case THpcMode::Z:
    return {{"Hybridization temperature: " + t + "°C", "Formamide concentration: " + f1 + " %",
             "Sodium concentration: " + n1 + " mM"},
            "Criterion °C"};
  case THpcMode::Na:
    return {{"Hybridization temperature: " + t + "°C", "Formamide concentration: " + f1 + " %",
             "Criterion: " + z1 + "°C"},
            "Sodium conc. mM"};
  }
  return {};
}

// The value of the mode at one step of its varied quantity (or the single value).
std::optional<double> ModeValue(const THpcInputs& In, const TProbeTerms& P, int Step) {
  const THybridType type = In.Type;
  // Tm equals hybridization temperature plus criterion, hence Tm - Z1 in some modes and T + Z1 as
  // the target in others. Sodium comes in mM and is divided by 1000.0, not 1000, because an int
  // step of 50 would otherwise become 0. Modes with a single value ignore Step.
  switch (In.Mode) {
  case THpcMode::Tm_F:
    return ComputeTm(type, Step, P, In.N1 / 1000.0) - In.Z1;
  case THpcMode::Tm_Z:
    return ComputeTm(type, In.F1, P, In.N1 / 1000.0) - Step;
  case THpcMode::Tm_Na:
    return ComputeTm(type, In.F1, P, Step / 1000.0) - In.Z1;
  case THpcMode::F_Na:
    return ComputeFormamide(type, In.T + In.Z1, P, Step / 1000.0);
  case THpcMode::F_Z:
    return ComputeFormamide(type, In.T + Step, P, In.N1 / 1000.0);
  case THpcMode::F:
    return ComputeFormamide(type, In.T + In.Z1, P, In.N1 / 1000.0);
  case THpcMode::Th:
    return ComputeTm(type, In.F1, P, In.N1 / 1000.0) - In.Z1;
  case THpcMode::Z:
    return ComputeTm(type, In.F1, P, In.N1 / 1000.0) - In.T;
  case THpcMode::Na: {
    const auto molar = ComputeSodium(type, In.F1, In.T + In.Z1, P);
    if (!molar) return std::nullopt;
    return 1000.0 * *molar;
  }
  }
  return std::nullopt;
}

void RangeOf(const THpcInputs& In, int& First, int& Last) {
  switch (In.Mode) {
  case THpcMode::Tm_F:
    First = In.F1, Last = In.F2;
    break;
  case THpcMode::Tm_Z:
  case THpcMode::F_Z:
    First = In.Z1, Last = In.Z2;
    break;
  // Single-value modes land here too, but RunHpc does not use their range.
  default:
    First = In.N1, Last = In.N2;
    break;
  }
}

} // namespace

THpcRunResult RunHpc(const THpcInputs& In, const std::string& ProbeFile,
                     const std::vector<std::string>& TargetFiles) {
  THpcRunResult result;
  const auto x = ParseDecimal(In.XText);
  if (!x) {
    result.Error = "'" + In.XText + "' is not a valid floating point value";
    return result;
  }
  // Range modes step upwards from F1 or N1, so checking the lower ends covers the later steps.
  if (In.F1 < MinFormamide || In.N1 < MinSodium) {
    result.Error = "The formamide concentration cannot be negative and the sodium concentration "
                   "must be at least 1 mM.";
    return result;
  }
  oldlib::TSimpleSeqObj probe;
  if (!probe.LoadFromFile(ProbeFile)) {
    result.Error = "Cannot load probe file.\r\n" + ProbeFile;
    return result;
  }
  TProbeTerms terms;
  terms.L = int(probe.Bases().size());
  terms.x = *x;
  if (terms.L == 0) {
    result.Error = "The probe has no bases.\r\n" + ProbeFile;
    return result;
  }
  terms.GC = oldlib::GCPercent(probe.Bases());

  auto& r = result.Report;
  r.push_back("\r\n\r\n\r\n\r\nINPUT PARAMETERS");
  r.push_back(" Probe: " + probe.ScreenName());
  r.push_back(" %GC probe: " + oldlib::Real2Str(-1, terms.GC));
  r.push_back(" Lenght probe: " + oldlib::Int2Str(terms.L));
  r.push_back("");
  r.push_back("Decrease in Tm for 1% mismatch: " + In.XText + "°C");
  const TModeText texts = ModeTexts(In);
  for (const std::string& line : texts.Inputs)
    r.push_back(line);
  r.push_back("");
  if (!IsRangeMode(In.Mode)) r.push_back("");
  r.push_back("OUTPUT PARAMETERS");
  r.push_back(Rule);
  r.push_back(" Target" + std::string(24, ' ') + Tab2 + texts.Header + Tab2 + "% Identity");
  r.push_back(Rule);

  const bool range = IsRangeMode(In.Mode);
  int first = 0, last = 0;
  RangeOf(In, first, last);
  for (const std::string& targetFile : TargetFiles) {
    oldlib::TSimpleSeqObj target;
    target.LoadFromFile(targetFile); // an unreadable target counts as an empty sequence
    bool differ = false;
    // Only mm changes from target to target; it must be set before ModeValue reads the terms.
    terms.mm = MismatchOfTarget(probe.Bases(), target.Bases(), differ);
    if (differ)
      result.Warnings.push_back(
          "The results of GLOBAL alignment don't have the same length! Please report this error.");
    const std::string name = oldlib::ExtractOnlyName(targetFile);
    std::string line = " " + name + Tab2;
    if (range) {
      THpcSeries series{name, {}};
      std::optional<double> v1, v2;
      // Unreachable steps are left out of the series, while the report shows NotReachable for an
      // unreachable end. If last is below first the loop does not run and both ends print that
      // way.
      for (int step = first; step <= last; ++step) {
        const auto value = ModeValue(In, terms, step);
        if (step == first) v1 = value;
        if (step == last) v2 = value;
        if (value) series.Points.push_back({step, *value});
      }
      result.Series.push_back(std::move(series));
      line += Cut1(v1) + Tab2 + Cut1(v2);
    } else {
      line += Cut1(ModeValue(In, terms, 0));
    }
    // Identity is the complement of the mismatch figure, so 10 % mismatch gives 90.
    line += Tab2 + Cut1(100.0 - terms.mm);
    r.push_back(line);
  }
  r.push_back(Rule);
  result.Ok = true;
  return result;
}

} // namespace mixora
