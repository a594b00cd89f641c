#pragma once
// Sample inputs of the Dereplicator tests and screens.
#include "platform/testing/TestEnvironment.h"

#include <filesystem>
#include <string>

namespace dereplicator::fixtures {

// A FASTA file with CR LF line ends whose five sequences make clusters of 1, 1 and 3 sequences
// at the default 90 % identity: two unrelated ones (300 and 320 bases) and three copies of a
// 450-base sequence with one and two changed bases.
inline std::filesystem::path WriteOneOneThreeFasta(const std::string& RelativeName) {
  const std::string a = testing_support::RandomBases(300, 1);
  const std::string b = testing_support::RandomBases(320, 2);
  const std::string c = testing_support::RandomBases(450, 3);
  std::string c1 = c, c2 = c;
  c1[100] = c1[100] == 'A' ? 'C' : 'A';
  c2[200] = c2[200] == 'G' ? 'T' : 'G';
  c2[300] = c2[300] == 'G' ? 'T' : 'G';
  return testing_support::WriteTestFile(
      RelativeName, ">alpha one\r\n" + a + "\r\n>beta\r\n" + b + "\r\n>gamma\r\n" + c +
                        "\r\n>gamma-1\r\n" + c1 + "\r\n>gamma-2\r\n" + c2 + "\r\n");
}

// Clusters of 1, 1 and 3 sequences as CD-HIT writes them (-p 1).
inline constexpr const char* kOneOneThreeClusters =
    ">Cluster 0\n"
    "0\t5nt, >short... *\n"
    ">Cluster 1\n"
    "0\t300nt, >mid... *\n"
    ">Cluster 2\n"
    "0\t450nt, >big... *\n"
    "1\t440nt, >big/2 50%... at 1:440:1:440/+/95.50%\n"
    "2\t430nt, >big3... at 1:430:11:440/-/97.00%\n";

} // namespace dereplicator::fixtures
