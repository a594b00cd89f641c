#pragma once
// The files that the design steps leave in the project folder (names relative to it).
namespace mixora {

inline constexpr const char* FullTableFile = "MismatchTable_Full.st1";
inline constexpr const char* HitMatrixFile = "MismatchTable_Comb.st2";
inline constexpr const char* StandardListFile = "ProbeMixes.step3a";
inline constexpr const char* OptimizedListFile = "ProbeMixes.step3b";
inline constexpr const char* FinalListFile = "ProbeMixes-Final.step3";
inline constexpr const char* TmListFile = "ProbeMixes-Optim_Tm.step4";
inline constexpr const char* Step5ReportFile =
    "Final list of probe mixes - Tm & Pm fitered.step5.TXT";
inline constexpr const char* TaxonomyFile = "Taxonomy/Taxonomy.TAX";

} // namespace mixora
