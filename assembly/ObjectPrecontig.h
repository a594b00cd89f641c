#pragma once
// The precontig: one text that grows, read by read, from the seed read into a first version of the
// whole contig. It only serves to place the reads; it is never shown or saved.
#include "sequence/Alignment.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/AlignmentSubStr.h"
#include "sequence/Cube.h"
#include "sequence/QuarnDNA.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace assembly {

struct RPlacement;
class TPrecontigWords;

class TPrecObj {
public:
  explicit TPrecObj(foundation::TRamLog* aLog);
  ~TPrecObj();
  TPrecObj(const TPrecObj&) = delete;
  TPrecObj& operator=(const TPrecObj&) = delete;

  foundation::TRamLog* Log; // not owned
  std::string ParentName;   // bare name of the seed read
  sequence::REngScor Scores;
  sequence::REngAsm AsmblParam;
  // The fast kernels, or the plain ones they are checked against.
  sequence::TAlignKernel Kernel = sequence::TAlignKernel::Fast;
  // Threads the fast kernels may use for one merge (0: one per processor core).
  unsigned Threads = 0;
  // Upper-case letters, '$' where merged letters differed, '_' where one side had a gap, '-'
  // where both had one.
  std::string Bases;
  // The job hands its progress event in; Sender is this precontig.
  std::function<void(TPrecObj* Sender, const std::string& sProgress)> AsmblProgress;

  void Define(sequence::TCubeObj& Seed);
  // Merges the read when it matches the precontig, then walks its neighbour links, removing
  // each link before following it.
  void BuildContig(sequence::TCubeObj* Read);
  // After the walk: the reads it reached but could not merge are tried again against the finished
  // precontig, pass after pass until a pass merges none, every second pass in reverse order (so
  // that a frontier on either side is crossed in one pass). Links[i], when given, are the reads
  // that Reads[i] was linked to before the walk: a merged one tells the strand, as in the walk.
  // Returns the reads merged.
  int RetryUnmerged(const std::vector<sequence::TCubeObj*>& Reads,
                    const std::vector<std::vector<sequence::TCubeObj*>>& Links = {});
  bool MergeRead(sequence::TCubeObj& Read, bool Reversed);
  // Places the read on the precontig: gaps opened in its good range and its AsmOffset set.
  bool FindOffset(sequence::TCubeObj& Read);
  // The two halves of FindOffset: the alignment of the read's upper-case good bases (touches
  // nothing, so reads can be aligned side by side), then the placement of its result.
  bool AlignForOffset(std::string& GoodBases, int& Offset, foundation::TRamLog* aLog) const;
  static void ApplyOffset(sequence::TCubeObj& Read, const std::string& Aligned, int Offset);
  // AlignForOffset of a group of reads (touches nothing, so groups can be aligned side by side);
  // failures are logged into the entries at the verbosity of aLog. The fast kernels score the
  // group in one pass.
  void AlignForOffsets(RPlacement* First, std::size_t Count, const foundation::TRamLog* aLog) const;
  int PrecontigLength() const { return static_cast<int>(Bases.size()); }

  // The precontig character for a precontig character c1 and a read character c2.
  static char MergePrecontigBase(char c1, char c2);

private:
  // The fast kernels' words of Bases, brought up to date before each read is tried.
  std::unique_ptr<TPrecontigWords> FWords;
  int FWordsLength = 0;
  // FWords when it indexes Bases as they are now and can answer for them.
  const TPrecontigWords* CurrentWords() const;

  // A merge worked out but not yet made.
  struct RMerge {
    std::string Bases;  // the precontig after the merge
    int Length = 0;     // columns compared (L)
    float Identity = 0; // percent of them where the read does not differ
    // The same over the columns where the precontig holds a letter or a gap, not a mark: where
    // most columns are marks, only these can tell a read's true place from a wrong one.
    float LetterIdentity = 0;
  };

  // Merge test of one read, reached by the walk from From (absent for none): the strand its
  // words point to, and the other strand too when that one also shares a word and the first
  // merge fails. True when the read was merged; otherwise Failed holds the length and identity of
  // the closest merge tried (Length 0: none could be aligned).
  bool TryRead(sequence::TCubeObj& Read, sequence::TCubeObj* From, RMerge& Failed);
  // TryRead with the hint for a close miss given at once.
  void TryInWalk(sequence::TCubeObj& Read, sequence::TCubeObj* From);
  // 1 when a word of Read occurs in Target, else -1 when one of its reverse complement does,
  // else 0; both kernels give the same answer.
  int StrandIn(const std::string& Target, const std::string& Read) const;
  // StrandIn(Bases, Read), from the index of Bases's words when it is current.
  int StrandInPrecontig(const std::string& Read) const;
  // Brings the index of Bases's words up to date (fast kernels only).
  void IndexWords();
  // Aligns the read (or its reverse complement) with the precontig and works the merge out;
  // false when the alignment cannot be made. Changes nothing.
  bool WorkOutMerge(sequence::TCubeObj& Read, bool Reversed, RMerge& Merge) const;
  bool Passes(const RMerge& Merge) const;
  void Apply(sequence::TCubeObj& Read, bool Reversed, RMerge& Merge);
  // The figures of a merge, without its text.
  static void KeepFigures(const RMerge& From, RMerge& To);
  // The hint for a read that came close to the identity threshold.
  void HintMarginal(const sequence::TCubeObj& Read, const RMerge& Merge) const;
};

} // namespace assembly
