#pragma once
// The precontig: one text that grows, read by read, from the seed read into a first version of the
// whole contig. It only serves to place the reads; it is never shown or saved.
#include "sequence/Alignment.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/AlignmentSubStr.h"
#include "sequence/Cube.h"
#include "sequence/QuarnDNA.h"

#include <functional>
#include <string>

namespace foundation {
class TRamLog;
}

namespace assembly {

class TPrecObj {
public:
  explicit TPrecObj(foundation::TRamLog* aLog) : Log(aLog) {}
  TPrecObj(const TPrecObj&) = delete;
  TPrecObj& operator=(const TPrecObj&) = delete;

  foundation::TRamLog* Log; // not owned
  std::string ParentName;   // bare name of the seed read
  sequence::REngScor Scores;
  sequence::REngAsm AsmblParam;
  // The fast kernels, or the plain ones they are checked against.
  sequence::TAlignKernel Kernel = sequence::TAlignKernel::Fast;
  // Upper-case letters, '$' where merged letters differed, '_' where one side had a gap, '-'
  // where both had one.
  std::string Bases;
  // The job hands its progress event in; Sender is this precontig.
  std::function<void(TPrecObj* Sender, const std::string& sProgress)> AsmblProgress;

  void Define(sequence::TCubeObj& Seed);
  // Merges the read when it matches the precontig, then walks its neighbour links, removing
  // each link before following it.
  void BuildContig(sequence::TCubeObj* Read);
  bool MergeRead(sequence::TCubeObj& Read, bool Reversed);
  // Places the read on the precontig: gaps opened in its good range and its AsmOffset set.
  bool FindOffset(sequence::TCubeObj& Read);
  // The two halves of FindOffset: the alignment of the read's upper-case good bases (touches
  // nothing, so reads can be aligned side by side), then the placement of its result.
  bool AlignForOffset(std::string& GoodBases, int& Offset, foundation::TRamLog* aLog) const;
  static void ApplyOffset(sequence::TCubeObj& Read, const std::string& Aligned, int Offset);
  int PrecontigLength() const { return static_cast<int>(Bases.size()); }

  // The precontig character for a precontig character c1 and a read character c2.
  static char MergePrecontigBase(char c1, char c2);

private:
  // Merge test of one read reached by the walk.
  void TryRead(sequence::TCubeObj& Read);
};

} // namespace assembly
