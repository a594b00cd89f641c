#include "assembly/ObjectPrecontig.h"

#include "assembly/PrecontigAlign.h"
#include "assembly/PrecontigWords.h"
#include "assembly/WordIndex.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace assembly {

using sequence::TCubeObj;

namespace {

char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    c = UpCase(c);
  return result;
}

bool HasLowerCase(std::string_view Text) {
  return std::any_of(Text.begin(), Text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsPrecontigLetter(char c) {
  constexpr std::string_view kLetters = "ABCDGHKMNRSTVWY";
  return kLetters.find(UpCase(c)) != std::string_view::npos;
}

bool IsGapMark(char c) { return c == '-' || c == '_'; }

// 1-based inclusive substring; Last past the end runs to the end.
std::string Part(const std::string& Text, int First, int Last) {
  if (Last < First || First > static_cast<int>(Text.size())) return {};
  return Text.substr(static_cast<size_t>(First - 1), static_cast<size_t>(Last - First + 1));
}

// One decimal, trailing zeros dropped, '.' whatever the locale.
std::string FormatIdentity(float Identity) {
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(Identity),
                                 std::chars_format::fixed, 1);
  std::string text(buffer, res.ptr);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

// One side of a merge: the stretches of P and R beyond the local alignment, aligned with each
// other from the alignment outwards, and how much of the longer tail lies beyond the shorter.
struct RTailMerge {
  std::string FlankP, FlankR; // aligned, '-' at gaps, outward order
  bool OuterFromP = false;    // the rest lies in P's tail, else in R's
  size_t OuterLength = 0;     // letters of that rest
};

// Aligns two tails (each read outward from the local alignment) end to end from their inner
// ends until one of them is used up; the rest of the other lies outside. An insertion or a
// deletion near a read's end then no longer shifts the rest of the flank into differences.
// Both kernels use this one routine. TailP and TailR hold the tails' inner letters only (as many
// as can take part); N and M are the tails' whole lengths.
RTailMerge AlignTails(const std::string& TailP, const std::string& TailR, int n, int m,
                      const sequence::REngScor& Scores) {
  const int na = static_cast<int>(TailP.size());
  const int nb = static_cast<int>(TailR.size());
  const size_t cols = static_cast<size_t>(nb) + 1;
  std::vector<int64_t> score((static_cast<size_t>(na) + 1) * cols);
  std::vector<char> move(score.size(), 0);
  auto at = [cols](int i, int j) { return static_cast<size_t>(i) * cols + static_cast<size_t>(j); };
  for (int i = 1; i <= na; ++i) {
    score[at(i, 0)] = score[at(i - 1, 0)] + Scores.GapOpen;
    move[at(i, 0)] = 'p';
  }
  for (int j = 1; j <= nb; ++j) {
    score[at(0, j)] = score[at(0, j - 1)] + Scores.GapOpen;
    move[at(0, j)] = 'r';
  }
  for (int i = 1; i <= na; ++i)
    for (int j = 1; j <= nb; ++j) {
      const int64_t diag =
          score[at(i - 1, j - 1)] +
          (TailP[size_t(i - 1)] == TailR[size_t(j - 1)] ? Scores.Match : Scores.NonMatch);
      const int64_t p = score[at(i - 1, j)] + Scores.GapOpen; // a letter of P against a gap
      const int64_t r = score[at(i, j - 1)] + Scores.GapOpen; // a letter of R against a gap
      int64_t best = diag;
      char step = 'd';
      if (p > best) best = p, step = 'p';
      if (r > best) best = r, step = 'r';
      score[at(i, j)] = best;
      move[at(i, j)] = step;
    }
  // The alignment ends where a whole tail is used up; ties go to the end nearest the diagonal,
  // then to the one that uses more of P.
  int endI = 0, endJ = 0;
  bool found = false;
  auto consider = [&](int i, int j) {
    const int64_t a = score[at(i, j)], b = score[at(endI, endJ)];
    const int off = std::abs(i - j), bestOff = std::abs(endI - endJ);
    if (!found || a > b || (a == b && (off < bestOff || (off == bestOff && i > endI))))
      endI = i, endJ = j;
    found = true;
  };
  if (nb == m)
    for (int i = 0; i <= na; ++i)
      consider(i, nb);
  if (na == n)
    for (int j = 0; j <= nb; ++j)
      consider(na, j);

  RTailMerge tails;
  for (int i = endI, j = endJ; i > 0 || j > 0;) {
    const char step = move[at(i, j)];
    tails.FlankP += step == 'r' ? '-' : TailP[size_t(--i)];
    tails.FlankR += step == 'p' ? '-' : TailR[size_t(--j)];
  }
  std::reverse(tails.FlankP.begin(), tails.FlankP.end());
  std::reverse(tails.FlankR.begin(), tails.FlankR.end());
  tails.OuterFromP = endJ == m;
  tails.OuterLength = static_cast<size_t>(tails.OuterFromP ? n - endI : m - endJ);
  return tails;
}

std::string Backwards(std::string Text) {
  std::reverse(Text.begin(), Text.end());
  return Text;
}

// The longer tail cannot take part beyond the shorter one plus as many gaps.
int TailReach(int n, int m) { return std::min(n, m) * 2 + 16; }

// The parts of both sequences on either side of the aligned region; the outer parts are views
// into P or R, so the precontig is copied once, into the merge itself.
struct RMergeParts {
  std::string_view OuterLeft;
  std::string FlankLeftP, FlankLeftR;
  std::string FlankRightP, FlankRightR;
  std::string_view OuterRight;
};

RMergeParts SplitAroundAlignment(const std::string& P, const std::string& R, int S1, int S2, int E1,
                                 int E2, const sequence::REngScor& Scores) {
  RMergeParts parts;
  const std::string_view p(P), r(R);
  // The left tails run outward from the alignment, that is backwards.
  const int nl = std::max(0, S1 - 1), ml = std::max(0, S2 - 1);
  const int reachLeft = TailReach(nl, ml);
  const int takeP = std::min(nl, reachLeft), takeR = std::min(ml, reachLeft);
  const RTailMerge left = AlignTails(Backwards(Part(P, nl - takeP + 1, nl)),
                                     Backwards(Part(R, ml - takeR + 1, ml)), nl, ml, Scores);
  parts.OuterLeft = left.OuterFromP ? p.substr(0, left.OuterLength) : r.substr(0, left.OuterLength);
  parts.FlankLeftP = Backwards(left.FlankP);
  parts.FlankLeftR = Backwards(left.FlankR);
  const int nr = std::max(0, static_cast<int>(P.size()) - E1),
            mr = std::max(0, static_cast<int>(R.size()) - E2);
  const int reachRight = TailReach(nr, mr);
  const RTailMerge right =
      AlignTails(Part(P, E1 + 1, E1 + std::min(nr, reachRight)),
                 Part(R, E2 + 1, E2 + std::min(mr, reachRight)), nr, mr, Scores);
  parts.FlankRightP = right.FlankP;
  parts.FlankRightR = right.FlankR;
  const std::string_view outer = right.OuterFromP ? p : r;
  parts.OuterRight = outer.substr(outer.size() - right.OuterLength);
  return parts;
}

bool IsMark(char c) { return c == '$' || c == '_'; }

} // namespace

TPrecObj::TPrecObj(foundation::TRamLog* aLog) : Log(aLog) {}

TPrecObj::~TPrecObj() = default;

char TPrecObj::MergePrecontigBase(char c1, char c2) {
  if (UpCase(c1) == UpCase(c2)) return c1;
  auto valid = [](char c) { return c == '$' || IsGapMark(c) || IsPrecontigLetter(c); };
  platform::Assert(valid(c1), std::string("Base1 is not valid: ") + c1);
  platform::Assert(valid(c2), std::string("Base2 is not valid: ") + c2);
  auto letterOrMismatch = [](char c) { return c == '$' || IsPrecontigLetter(c); };
  if (letterOrMismatch(c1) && letterOrMismatch(c2)) return '$';
  if ((IsPrecontigLetter(c1) && IsGapMark(c2)) || (IsPrecontigLetter(c2) && IsGapMark(c1)))
    return '_';
  if (IsGapMark(c1) && IsGapMark(c2)) return '_';
  if ((c1 == '$' && c2 == '_') || (c2 == '$' && c1 == '_')) return '_';
  return 'N';
}

void TPrecObj::Define(TCubeObj& Seed) {
  ParentName = Seed.ScreenName();
  Seed.Assembled = true;
  Bases = UpperCase(Seed.GoodBases());
}

void TPrecObj::BuildContig(TCubeObj* Read) {
  platform::Assert(Read != nullptr, "BuildContig: no read");
  if (Read->Assembled) return;
  // The walk starts from a read already in the precontig (the seed); its link is still there.
  const auto merged = std::find_if(Read->VeciniList.begin(), Read->VeciniList.end(),
                                   [](const TCubeObj* n) { return n->Assembled; });
  TryInWalk(*Read, merged == Read->VeciniList.end() ? nullptr : *merged);
  // The walk keeps the reads whose links are still being followed; every link is removed before
  // it is followed, so the walk ends. An explicit stack keeps long chains off the call stack.
  std::vector<TCubeObj*> walk{Read};
  while (!walk.empty()) {
    TCubeObj* read = walk.back();
    if (read->VeciniList.empty()) {
      walk.pop_back();
      continue;
    }
    TCubeObj* neighbour = read->VeciniList.front();
    read->vDeleteVecin(0);
    auto& back = neighbour->VeciniList;
    const auto link = std::find(back.begin(), back.end(), read);
    if (link != back.end()) back.erase(link);
    if (neighbour->Assembled) continue;
    TryInWalk(*neighbour, read);
    walk.push_back(neighbour);
  }
}

void TPrecObj::TryInWalk(TCubeObj& Read, TCubeObj* From) {
  RMerge failed;
  if (!TryRead(Read, From, failed) && failed.Length > 0) HintMarginal(Read, failed);
}

int TPrecObj::StrandIn(const std::string& Target, const std::string& Read) const {
  return Kernel == sequence::TAlignKernel::Exact
             ? sequence::FindOnBothStrands(Target, Read, AsmblParam.WordSize)
             : FindOnBothStrandsHashed(Target, Read, AsmblParam.WordSize, Threads);
}

int TPrecObj::StrandInPrecontig(const std::string& Read) const {
  const TPrecontigWords* words = CurrentWords();
  return words && platform::IsAscii(Read) ? words->Strand(Read) : StrandIn(Bases, Read);
}

const TPrecontigWords* TPrecObj::CurrentWords() const {
  return FWords && FWords->Usable() && FWords->Text() == Bases ? FWords.get() : nullptr;
}

void TPrecObj::IndexWords() {
  if (Kernel != sequence::TAlignKernel::Fast) return;
  if (!FWords || FWordsLength != AsmblParam.WordSize) {
    FWords = std::make_unique<TPrecontigWords>(AsmblParam.WordSize);
    FWordsLength = AsmblParam.WordSize;
  }
  FWords->Update(Bases);
}

bool TPrecObj::TryRead(TCubeObj& Read, TCubeObj* From, RMerge& Failed) {
  Failed.Length = 0;
  const std::string read = UpperCase(Read.GoodBases());
  IndexWords();
  int strand = StrandInPrecontig(read);
  // Where many reads disagree the precontig holds marks instead of letters, and all of a read's
  // words can be lost among them. The neighbour the walk came from shares a word with the read
  // by its link; once merged it stands in the precontig's orientation and tells the strand.
  if (strand == 0 && From != nullptr && From->Assembled)
    strand = StrandIn(UpperCase(From->GoodBases()), read);
  if (strand == 0) return false;
  if (AsmblProgress)
    AsmblProgress(this, "Current task: Overlapping sequences. Progress: " + Read.ScreenName());
  RMerge merge;
  const bool aligned = WorkOutMerge(Read, strand < 0, merge);
  if (aligned && Passes(merge)) {
    Apply(Read, strand < 0, merge);
    return true;
  }
  // A word can occur on both strands (a palindrome, an inverted repeat): the read's reverse
  // complement gets its own try before the read is given up.
  RMerge reverse;
  if (strand > 0 && StrandInPrecontig(sequence::ReverseComplement(read)) == 1 &&
      WorkOutMerge(Read, true, reverse)) {
    if (Passes(reverse)) {
      Apply(Read, true, reverse);
      return true;
    }
    if (!aligned || reverse.Identity > merge.Identity) {
      KeepFigures(reverse, Failed);
      return false;
    }
  }
  if (aligned) KeepFigures(merge, Failed);
  return false;
}

int TPrecObj::RetryUnmerged(const std::vector<TCubeObj*>& Reads,
                            const std::vector<std::vector<TCubeObj*>>& Links) {
  auto mergedNeighbour = [&Links](size_t i) -> TCubeObj* {
    if (i >= Links.size()) return nullptr;
    const auto found = std::find_if(Links[i].begin(), Links[i].end(),
                                    [](const TCubeObj* n) { return n->Assembled; });
    return found == Links[i].end() ? nullptr : *found;
  };
  // A read that fails pass after pass is hinted at once, after the last pass, with the outcome
  // of its last try.
  std::vector<RMerge> failed(Reads.size());
  int merged = 0;
  bool backwards = false;
  for (;;) {
    int mergedInPass = 0;
    for (size_t k = 0; k < Reads.size(); ++k) {
      const size_t i = backwards ? Reads.size() - 1 - k : k;
      if (Reads[i]->Assembled) continue;
      RMerge failure;
      if (TryRead(*Reads[i], mergedNeighbour(i), failure))
        ++mergedInPass;
      else if (failure.Length > 0)
        failed[i] = failure;
    }
    merged += mergedInPass;
    if (mergedInPass == 0) break;
    backwards = !backwards;
  }
  for (size_t i = 0; i < Reads.size(); ++i)
    if (!Reads[i]->Assembled && failed[i].Length > 0) HintMarginal(*Reads[i], failed[i]);
  return merged;
}

bool TPrecObj::MergeRead(TCubeObj& Read, bool Reversed) {
  RMerge merge;
  if (!WorkOutMerge(Read, Reversed, merge)) return false;
  if (Passes(merge)) {
    Apply(Read, Reversed, merge);
    return true;
  }
  HintMarginal(Read, merge);
  return false;
}

bool TPrecObj::WorkOutMerge(TCubeObj& Read, bool Reversed, RMerge& Merge) const {
  const std::string R = UpperCase(Reversed ? Read.GoodBasesRC() : Read.GoodBases());
  // The precontig is normally upper case already; a copy only when it is not.
  std::string upperBases;
  if (HasLowerCase(Bases)) upperBases = UpperCase(Bases);
  const std::string& P = upperBases.empty() ? Bases : upperBases;
  std::string alignedP = P, alignedR = R;
  int S1 = 0, S2 = 0, E1 = 0, E2 = 0;
  const bool aligned =
      Kernel == sequence::TAlignKernel::Exact
          ? sequence::AlignLocalExact(alignedP, alignedR, S1, S2, E1, E2, Scores, Log)
          : AlignLocalPruned(alignedP, alignedR, S1, S2, E1, E2, Scores, Log, Threads,
                             CurrentWords());
  if (!aligned) return false;

  const RMergeParts parts = SplitAroundAlignment(P, R, S1, S2, E1, E2, Scores);
  const std::string F1 = parts.FlankLeftP + alignedP + parts.FlankRightP;
  const std::string F2 = parts.FlankLeftR + alignedR + parts.FlankRightR;
  platform::Assert(F1.size() == F2.size(), "B. Internal check failure. Please report this error. " +
                                               std::to_string(F1.size()) + " " +
                                               std::to_string(F2.size()));
  const int L = static_cast<int>(F1.size());
  std::string merged(F1.size(), ' ');
  int differences = 0, letters = 0;
  for (size_t k = 0; k < F1.size(); ++k) {
    letters += !IsMark(F1[k]);
    merged[k] = MergePrecontigBase(F1[k], F2[k]);
    // Where the precontig already holds a mark the reads merged before disagree: whatever the
    // new read holds there agrees with one of them and is no difference of its own.
    if (IsMark(merged[k]) && !IsMark(F1[k])) ++differences;
  }
  Merge.Length = L;
  Merge.Identity = L > 0 ? static_cast<float>((L - differences) * 100.0 / L) : 0.0f;
  Merge.LetterIdentity =
      letters > 0 ? static_cast<float>((letters - differences) * 100.0 / letters) : Merge.Identity;
  Merge.Bases.reserve(parts.OuterLeft.size() + merged.size() + parts.OuterRight.size());
  Merge.Bases.append(parts.OuterLeft).append(merged).append(parts.OuterRight);
  return true;
}

bool TPrecObj::Passes(const RMerge& Merge) const {
  return Merge.Length > 0 && Merge.Identity >= static_cast<float>(AsmblParam.IdentProc) &&
         Merge.LetterIdentity >= static_cast<float>(AsmblParam.IdentProc) &&
         Merge.Length >= AsmblParam.MinOverlap;
}

void TPrecObj::Apply(TCubeObj& Read, bool Reversed, RMerge& Merge) {
  Bases = std::move(Merge.Bases);
  if (Reversed) Read.Reverse();
  Read.Assembled = true;
}

void TPrecObj::KeepFigures(const RMerge& From, RMerge& To) {
  To.Length = From.Length;
  To.Identity = From.Identity;
  To.LetterIdentity = From.LetterIdentity;
}

void TPrecObj::HintMarginal(const TCubeObj& Read, const RMerge& Merge) const {
  // The identity over the letters only when that alone failed; a merge refused for a short
  // overlap names the identity over all columns, as it always did.
  const float threshold = static_cast<float>(AsmblParam.IdentProc);
  const float identity = Merge.Identity >= threshold && Merge.LetterIdentity < threshold
                             ? Merge.LetterIdentity
                             : Merge.Identity;
  if (Merge.Length > 100 && identity + 8 >= threshold && Log)
    Log->AddHint("   Sequence " + Read.ShortName() +
                 " marginally failed to be incorporated into contig with an identity percent of " +
                 FormatIdentity(identity) +
                 " (cutoff threshold is: " + std::to_string(AsmblParam.IdentProc) +
                 "). If you want to incorporate this sequence please relax the assembly "
                 "parameters.");
}

bool TPrecObj::FindOffset(TCubeObj& Read) {
  std::string r = UpperCase(Read.GoodBases());
  int offset = 0;
  if (!AlignForOffset(r, offset, Log)) return false;
  ApplyOffset(Read, r, offset);
  return true;
}

bool TPrecObj::AlignForOffset(std::string& GoodBases, int& Offset,
                              foundation::TRamLog* aLog) const {
  return Kernel == sequence::TAlignKernel::Exact
             ? sequence::AlignSubStringExact(Bases, GoodBases, Offset, Scores, aLog)
             : sequence::AlignSubString(Bases, GoodBases, Offset, Scores, aLog);
}

void TPrecObj::AlignForOffsets(RPlacement* First, std::size_t Count,
                               const foundation::TRamLog* aLog) const {
  if (Kernel == sequence::TAlignKernel::Fast)
    return PlaceReads(Bases, nullptr, First, Count, Scores, aLog);
  for (std::size_t k = 0; k < Count; ++k) {
    RPlacement& p = First[k];
    foundation::TRamLog local;
    if (aLog) local.SetVerbosity(aLog->Verbosity());
    p.Placed = AlignForOffset(p.Aligned, p.Offset, aLog ? &local : nullptr);
    if (!p.Placed) p.Failure = local.Lines();
  }
}

void TPrecObj::ApplyOffset(TCubeObj& Read, const std::string& Aligned, int Offset) {
  Read.ReinsertGoodBases(Aligned);
  Read.SetAsmOffset(Offset - Read.GoodQVStart() + 1);
}

} // namespace assembly
