/*
 * Keeps one trace in memory: the counts in header H and the vectors sized after them. The two
 * setters change a count together with its storage, and Clear brings both back to empty, so a
 * count and its arrays agree as long as changes go through them.
 */
#include "sequence/ScfBase.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"

#include <cstring>

namespace sequence {

TScfObj::TScfObj(foundation::TRamLog* aLog)
    : Log(aLog), FStream(std::make_unique<foundation::TQuarnMemStream>()) {
  platform::Assert(aLog != nullptr, "TScfObj.Log is NIL!");
  Clear();
}

TScfObj::~TScfObj() = default;

// Storage is one element longer than the count because element 0 is unused: 500 bases take 501
// elements.
void TScfObj::SetNoOfBases(uint32_t Value) {
  if (Value == H.NoOfBases && BaseArray.size() == size_t(Value) + 1) return;
  H.NoOfBases = Value;
  BaseArray.resize(size_t(Value) + 1, TBase_v30{});
}

void TScfObj::SetNrOfSamples(uint32_t Value) {
  if (Value == H.NoOfSamples && TraceA.size() == Value) return;
  H.NoOfSamples = Value;
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT})
    trace->resize(Value, 0);
}

void TScfObj::Clear() {
  std::memset(&H, 0, sizeof(H));
  FFileName.clear();
  Comments.clear();
  PrivateData.clear();
  BaseArray.assign(1, TBase_v30{});
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT})
    trace->clear();
}

std::string TScfObj::Bases() const {
  std::string result;
  result.reserve(NoOfBases());
  for (size_t i = 1; i <= NoOfBases() && i < BaseArray.size(); ++i)
    result += BaseArray[i].Base;
  return result;
}

void TScfObj::RepairProbabilities() {
  bool tooHigh = false;
  for (size_t i = 1; i < BaseArray.size() && !tooHigh; ++i) {
    const TBase_v30& b = BaseArray[i];
    tooHigh = b.prob_A > 100 || b.prob_C > 100 || b.prob_G > 100 || b.prob_T > 100;
  }
  // A single value over 100 has all bases divided, the low ones too, in whole numbers: 255 becomes
  // 51 and 99 becomes 19.
  if (!tooHigh) return;
  Log->AddWarn("Invalid QV info found (QV probability over 100%)! Attempting to recover data.");
  for (size_t i = 1; i < BaseArray.size(); ++i) {
    TBase_v30& b = BaseArray[i];
    b.prob_A /= 5;
    b.prob_C /= 5;
    b.prob_G /= 5;
    b.prob_T /= 5;
  }
}

} // namespace sequence
