#include "assembly/ObjectPrecontig.h"

#include "assembly/WordIndex.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"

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

std::string PartFrom(const std::string& Text, int First) {
  return Part(Text, First, static_cast<int>(Text.size()));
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

// The parts of both sequences on either side of the aligned region.
struct RMergeParts {
  std::string OuterLeft, FlankLeftP, FlankLeftR;
  std::string FlankRightP, FlankRightR, OuterRight;
};

RMergeParts SplitAroundAlignment(const std::string& P, const std::string& R, int S1, int S2, int E1,
                                 int E2) {
  RMergeParts parts;
  if (S1 > 1 && S2 == 1) {
    parts.OuterLeft = Part(P, 1, S1 - 1);
  } else if (S1 == 1 && S2 > 1) {
    parts.OuterLeft = Part(R, 1, S2 - 1);
  } else if (S1 > 1 && S2 > 1) {
    if (S2 < S1) {
      parts.OuterLeft = Part(P, 1, S1 - S2);
      parts.FlankLeftP = Part(P, S1 - S2 + 1, S1 - 1);
      parts.FlankLeftR = Part(R, 1, S2 - 1);
    } else {
      parts.OuterLeft = Part(R, 1, S2 - S1);
      parts.FlankLeftP = Part(P, 1, S1 - 1);
      parts.FlankLeftR = Part(R, S2 - S1 + 1, S2 - 1);
    }
  }
  const int rP = static_cast<int>(P.size()) - E1;
  const int rR = static_cast<int>(R.size()) - E2;
  if (rP > 0 && rR == 0) {
    parts.OuterRight = PartFrom(P, E1 + 1);
  } else if (rP == 0 && rR > 0) {
    parts.OuterRight = PartFrom(R, E2 + 1);
  } else if (rP > 0 && rR > 0) {
    if (rR < rP) {
      parts.FlankRightP = Part(P, E1 + 1, E1 + rR);
      parts.FlankRightR = PartFrom(R, E2 + 1);
      parts.OuterRight = PartFrom(P, E1 + rR + 1);
    } else {
      parts.FlankRightP = PartFrom(P, E1 + 1);
      parts.FlankRightR = Part(R, E2 + 1, E2 + rP);
      parts.OuterRight = PartFrom(R, E2 + rP + 1);
    }
  }
  return parts;
}

} // namespace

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
  TryRead(*Read);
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
    TryRead(*neighbour);
    walk.push_back(neighbour);
  }
}

void TPrecObj::TryRead(TCubeObj& Read) {
  const std::string read = UpperCase(Read.GoodBases());
  const int strand = Kernel == sequence::TAlignKernel::Exact
                         ? sequence::FindOnBothStrands(Bases, read, AsmblParam.WordSize)
                         : FindOnBothStrandsHashed(Bases, read, AsmblParam.WordSize);
  if (strand == 0) return;
  if (AsmblProgress)
    AsmblProgress(this, "Current task: Overlapping sequences. Progress: " + Read.ScreenName());
  MergeRead(Read, strand < 0);
}

bool TPrecObj::MergeRead(TCubeObj& Read, bool Reversed) {
  const std::string R = UpperCase(Reversed ? Read.GoodBasesRC() : Read.GoodBases());
  const std::string P = UpperCase(Bases);
  std::string alignedP = P, alignedR = R;
  int S1 = 0, S2 = 0, E1 = 0, E2 = 0;
  const bool aligned =
      Kernel == sequence::TAlignKernel::Exact
          ? sequence::AlignLocalExact(alignedP, alignedR, S1, S2, E1, E2, Scores, Log)
          : sequence::AlignLocal(alignedP, alignedR, S1, S2, E1, E2, Scores, Log);
  if (!aligned) return false;

  const RMergeParts parts = SplitAroundAlignment(P, R, S1, S2, E1, E2);
  const std::string F1 = parts.FlankLeftP + alignedP + parts.FlankRightP;
  const std::string F2 = parts.FlankLeftR + alignedR + parts.FlankRightR;
  platform::Assert(F1.size() == F2.size(), "B. Internal check failure. Please report this error. " +
                                               std::to_string(F1.size()) + " " +
                                               std::to_string(F2.size()));
  const int L = static_cast<int>(F1.size());
  std::string merged(F1.size(), ' ');
  int differences = 0;
  for (size_t k = 0; k < F1.size(); ++k) {
    merged[k] = MergePrecontigBase(F1[k], F2[k]);
    if (merged[k] == '$' || merged[k] == '_') ++differences;
  }
  const float identity = L > 0 ? static_cast<float>((L - differences) * 100.0 / L) : 0.0f;

  if (identity >= static_cast<float>(AsmblParam.IdentProc) && L >= AsmblParam.MinOverlap && L > 0) {
    Bases = parts.OuterLeft + merged + parts.OuterRight;
    if (Reversed) Read.Reverse();
    Read.Assembled = true;
    return true;
  }
  if (L > 100 && identity + 8 >= static_cast<float>(AsmblParam.IdentProc) && Log)
    Log->AddHint("   Sequence " + Read.ShortName() +
                 " marginally failed to be incorporated into contig with an identity percent of " +
                 FormatIdentity(identity) +
                 " (cutoff threshold is: " + std::to_string(AsmblParam.IdentProc) +
                 "). If you want to incorporate this sequence please relax the assembly "
                 "parameters.");
  return false;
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

void TPrecObj::ApplyOffset(TCubeObj& Read, const std::string& Aligned, int Offset) {
  Read.ReinsertGoodBases(Aligned);
  Read.SetAsmOffset(Offset - Read.GoodQVStart() + 1);
}

} // namespace assembly
