#pragma once
// A small design project: four probes of 20 bases and five targets, with mismatch percentages
// worked out by hand (edit distance x 100 / 20):
//
//          P1   P2   P3   P4      P1 = ACGTACGTACGTACGTACGT  GC 50
//   T1     15   60   65   20      P2 = AAAAACCCCCGGGGGTTTTT  GC 50
//   T2     55   20   25   60      P3 = AAAAACCCCCAAGGGTTTTT  GC 40
//   T3     65    5    5   65      P4 = ACGTACGTACCTACGTACGT  GC 50 (P1 with one change)
//   T4    100  100  100  100
//   T5      0   60   65    5
//
// T1 is P1 with three substitutions (15), T2 is P2 with three substitutions and one inserted
// base (20), T3 is P3 with one substitution, T4 is 25 T's, T5 is P1 itself.
// Between probes: P1-P2 60, P1-P3 65, P2-P3 10.
#include "apps/mixora/MismatchGrid.h"
#include "platform/testing/TestEnvironment.h"

#include <string>

namespace mixora::testing {

inline const char* const ProbeBases[] = {"ACGTACGTACGTACGTACGT", "AAAAACCCCCGGGGGTTTTT",
                                         "AAAAACCCCCAAGGGTTTTT", "ACGTACGTACCTACGTACGT"};
inline const char* const TargetBases[] = {"ACCTACGTAGGTACGTTCGT", "AAGAACCCCCGTGGGTGTTAT",
                                          "AAAAACCCCCAGGGGTTTTT", "TTTTTTTTTTTTTTTTTTTTTTTTT",
                                          "ACGTACGTACGTACGTACGT"};

// Writes the files below TestHome()/Proj/ and returns the project folder (ending with '/').
inline std::string WriteFixtureProject() {
  for (int i = 0; i < 4; ++i)
    testing_support::WriteTestFile("Proj/Probes/P" + std::to_string(i + 1) + ".fasta",
                                   ">P" + std::to_string(i + 1) + "\r\n" + ProbeBases[i] + "\r\n");
  for (int i = 0; i < 5; ++i)
    testing_support::WriteTestFile("Proj/Targets/T" + std::to_string(i + 1) + ".fasta",
                                   ">T" + std::to_string(i + 1) + "\r\n" + TargetBases[i] + "\r\n");
  return (testing_support::TestHome() / "Proj").string() + "/";
}

// The grid as the design window fills it: probe names in row 0, target names in column 0.
inline void FillFixtureGrid(TMismatchGrid& Grid) {
  Grid.ClearAll();
  Grid.SetSize(5, 6);
  Grid.ProbeFolder = "Probes/";
  Grid.TargetFolder = "Targets/";
  for (int c = 1; c <= 4; ++c)
    Grid.SetCell(c, 0, "P" + std::to_string(c) + ".fasta");
  for (int r = 1; r <= 5; ++r)
    Grid.SetCell(0, r, "T" + std::to_string(r) + ".fasta");
}

} // namespace mixora::testing
