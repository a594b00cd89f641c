/*
 * Narrows a read's good range by its adaptor, its quality ends and a poly-A or poly-T run, while
 * the bases themselves stay in place. Prepare derives the search strings from the settings, and
 * the adaptor search and the poly run compare reads with these copies, so it has to run again once
 * the adaptor sequence or the run length has changed. Both look at the whole read, not at the
 * range an earlier clip left. ClipAdaptor alone can reject a read.
 */
#include "apps/quillon/ReadClipper.h"

#include "sequence/QuarnDNA.h"

#include <cctype>

namespace quillon {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Upper-cases a only: b has to be in upper case already, as FPolyA and FPolyT are.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// 1-based start of the first occurrence, 0 when absent or outside the slack.
int FirstWithin(std::string_view bases, std::string_view adaptor, bool atEnd, int slack) {
  if (adaptor.empty()) return 0;
  const size_t p = bases.find(adaptor);
  if (p == std::string_view::npos) return 0;
  const auto start = static_cast<int64_t>(p) + 1;
  if (!atEnd) return start <= slack ? static_cast<int>(start) : 0;
  // With 100 bases, an adaptor of 12 and slack 5, starts 84 to 89 pass. Signed arithmetic keeps
  // this right for a short read, where the limit drops below 1.
  const int64_t from = int64_t(bases.size()) - int64_t(adaptor.size()) - slack + 1;
  return start >= from ? static_cast<int>(start) : 0;
}

} // namespace

int FindAdaptor(std::string_view UpperBases, const std::string& Adaptor,
                const std::string& AdaptorRC, bool UseRC, bool AtEnd, int Slack) {
  if (const int p = FirstWithin(UpperBases, Adaptor, AtEnd, Slack)) return p;
  return UseRC ? FirstWithin(UpperBases, AdaptorRC, AtEnd, Slack) : 0;
}

void TReadClipper::Prepare() {
  const auto L = static_cast<size_t>(std::max(S.PolyATLength, 0));
  FPolyA.assign(L, 'A');
  FPolyT.assign(L, 'T');
  FAdaptor = Upper(S.AdaptorSeq);
  FAdaptorRC = sequence::ReverseComplement(FAdaptor);
}

bool TReadClipper::AnyClip() const { return S.AdaptorOpp != aoNone || S.TrimEnds || S.TrimPolyAT; }

bool TReadClipper::ClipAdaptor(legacy::TSample& Read, bool SffInput) {
  Read.ResetClipAdaptInfo();
  const int n = Read.NoOfBases;
  switch (S.AdaptorOpp) {
  case aoNone:
    return true;
  case aoCutBases:
    if (S.AdaptCutCount <= 0) return true;
    // Cutting 10 of 100 bases makes base 11 the first kept one at the start, or base 90 the last
    // kept one at the end.
    if (S.AdaptCutLocation == 0)
      Read.SetClipAdaptLeft(static_cast<uint32_t>(S.AdaptCutCount) + 1);
    else if (n > S.AdaptCutCount)
      Read.SetClipAdaptRight(static_cast<uint32_t>(n - S.AdaptCutCount));
    else
      Read.SetClipAdaptLeft(static_cast<uint32_t>(n) + 1); // nothing is left
    return true;
  case aoCutFrom:
    if (S.AdaptCutFrom > 0) Read.SetClipAdaptRight(static_cast<uint32_t>(S.AdaptCutFrom));
    return true;
  case aoSffAdaptInfo:
    // The cast relies on SffInput: it may be true only when the reads are TSFFRead objects.
    if (SffInput) static_cast<legacy::TSFFRead&>(Read).RestoreOriginalClipInfo();
    return true;
  case aoSeqDetection:
    break;
  }
  // An empty adaptor counts as not found, which drops the read only under afKeepSeq.
  if (FAdaptor.empty()) return S.AdaptorFilter != afKeepSeq;
  FUpper.assign(Read.Bases);
  for (char& c : FUpper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int len = static_cast<int>(FAdaptor.size());
  bool found = false;
  if (S.AdaptorPos == apLeft || S.AdaptorPos == apUnknown) {
    if (const int p =
            FindAdaptor(FUpper, FAdaptor, FAdaptorRC, S.AdaptorRC, false, kAdaptorSlack)) {
      if (S.AdaptorFilter == afThrowSeq) return false;
      // The adaptor and whatever stands before it go.
      Read.SetClipAdaptLeft(static_cast<uint32_t>(p + len));
      found = true;
    }
  }
  // With apUnknown the right end is searched only when the left end gave nothing.
  if (!found && (S.AdaptorPos == apRight || S.AdaptorPos == apUnknown)) {
    if (const int p = FindAdaptor(FUpper, FAdaptor, FAdaptorRC, S.AdaptorRC, true, kAdaptorSlack)) {
      if (S.AdaptorFilter == afThrowSeq) return false;
      // The adaptor and whatever follows it go; an adaptor at base 1 leaves nothing.
      if (p > 1)
        Read.SetClipAdaptRight(static_cast<uint32_t>(p - 1));
      else
        Read.SetClipAdaptLeft(static_cast<uint32_t>(n + 1));
      found = true;
    }
  }
  return found || S.AdaptorFilter != afKeepSeq;
}

// With TrimEnds but not TrimEndsCustom the read keeps the quality clips it came with. Without
// TrimEnds, the clips of an SFF read are overwritten with 0.
void TReadClipper::ClipQualityEnds(legacy::TSample& Read, bool SffInput) const {
  if (S.TrimEnds) {
    if (S.TrimEndsCustom) Read.ApplyTrimEngine(S.EngTrim);
    return;
  }
  if (SffInput) {
    Read.SetClipQualLeft(0);
    Read.SetClipQualRight(0);
  }
}

void TReadClipper::ClipPolyRun(legacy::TSample& Read) const {
  const int L = S.PolyATLength;
  const int n = Read.NoOfBases;
  // Has to precede the substrings: n - L would be negative for a read shorter than the run.
  if (L <= 0 || L > n) return;
  const std::string_view bases(Read.Bases);
  const std::string_view head = bases.substr(0, static_cast<size_t>(L));
  // Just L bases are compared, so a longer run is not followed further, and a hit here leaves the
  // end of the read unexamined.
  if (EqualNoCase(head, FPolyA) || EqualNoCase(head, FPolyT)) {
    Read.SetClipQualLeft(static_cast<uint32_t>(L));
    return;
  }
  const std::string_view tail = bases.substr(static_cast<size_t>(n - L));
  // The setter keeps the last good base one below the value: exactly L bases go.
  if (EqualNoCase(tail, FPolyA) || EqualNoCase(tail, FPolyT))
    Read.SetClipQualRight(static_cast<uint32_t>(n - L + 1));
}

} // namespace quillon
