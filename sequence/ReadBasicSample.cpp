/*
 * Keeps one sequence's name, title, bases and detected vectors, and derives display names, counts
 * and search results from them. Reads of the file name and of the searched bases go through
 * virtual getters, so a subclass that stores them elsewhere still gets working names and searches.
 * Setting the file name also sets the parent type.
 */
#include "sequence/ReadBasicSample.h"

#include "platform/Assert.h"

#include <algorithm>

namespace sequence {

TBasicSample::TBasicSample(foundation::TRamLog* aLog) : RamLog(aLog) {
  platform::Assert(aLog != nullptr, "TBasicSample.Log is NIL!");
  TBasicSample::VectorsClearColor();
}

void TBasicSample::SetComment(std::string_view Value) { FComment = CommentToFastaHeader(Value); }

// Overwrites any parent type set earlier, so a caller wanting another type must set it afterwards.
void TBasicSample::SetFileName(const std::string& Value) {
  FFileName = Value;
  FParentType = GetBioFileType(Value);
}

std::string TBasicSample::GetFileName() const { return FFileName; }

int TBasicSample::GetNoOfBases() const {
  // Characters, not bytes: continuation bytes of UTF-8 do not count.
  return static_cast<int>(std::count_if(FBases.begin(), FBases.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void TBasicSample::SetNoOfBases(int) {
  throw platform::EAssertionFailed("TBasicSample.setNoBases is abstract!");
}

void TBasicSample::GenerateComment() { FComment = "> " + ScreenName(); }

// The file name and the detector survive; the parent type stays bfNone until a name is set again.
void TBasicSample::Clear() {
  CleanedVectors.clear();
  FBases.clear();
  FComment.clear();
  FParentType = bfNone;
  IsPart = false;
  VectorsClearColor();
}

void TBasicSample::VectorsClearColor() {
  Vectors.Left = RDetectedVector{};
  Vectors.Right = RDetectedVector{};
}

void TBasicSample::DetectVectors() {
  if (Vectors.Detector) Vectors.Detector->DetectVectors(*this);
}

// Case-sensitive, counted in bytes: in "ACGTAC", "AC" is found at 1 from Offset 1 and at 5 from
// Offset 2. An empty SearchStr or an Offset outside the bases gives 0.
int TBasicSample::Search(std::string_view SearchStr, int Offset) {
  const std::string& bases = Bases();
  if (SearchStr.empty() || Offset < 1 || static_cast<size_t>(Offset) > bases.size()) return 0;
  const size_t at = bases.find(SearchStr, static_cast<size_t>(Offset - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at + 1);
}

const std::string& TBasicSample::Bases() { return FBases; }

void TBasicSample::SetBases(std::string_view Value) { FBases = Value; }

void TBasicSample::RemoveAllGaps() { FBases = RemoveGaps(FBases); }

std::string TBasicSample::ShortName() const {
  const std::string name = GetFileName();
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Only the last extension goes: "/data/run.1.seq" gives "run.1".
std::string TBasicSample::ScreenName() const {
  const std::string name = ShortName();
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A title of only ">" marks, spaces and outer line breaks counts as empty, so "> " does; a tab is
// content.
bool TBasicSample::CommentIsEmpty() const {
  std::string_view rest;
  std::string kept;
  for (char c : FComment)
    if (c != ' ' && c != '>') kept.push_back(c);
  rest = kept;
  while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n'))
    rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
    rest.remove_suffix(1);
  return rest.empty();
}

std::string TBasicSample::DetectedVectors() const {
  if (!Vectors.Detector) return {};
  // Starts is -1 after a reset, so only positions from 1 count as found.
  const bool left = Vectors.Left.Starts > 0;
  const bool right = Vectors.Right.Starts > 0;
  if (left && right) return Vectors.Left.Name + ", " + Vectors.Right.Name;
  if (left) return Vectors.Left.Name;
  if (right) return Vectors.Right.Name;
  return {};
}

} // namespace sequence
