#pragma once
// The clipping of the engine's pass: adaptor (cut a number of bases, cut from a position, the
// SFF file's own adaptor clips, or an adaptor found near one end), quality ends (sliding window)
// and a poly-A or poly-T run at one end. Clips only narrow the read's good range.
#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/NgsRead.h"

#include <string>

namespace quillon {

using legacy::TAdaptorFilter;
using legacy::TAdaptorOpp;
using legacy::TAdaptorPos;
using namespace legacy::adaptor_values;

struct RClipSettings {
  TAdaptorOpp AdaptorOpp = aoNone;
  TAdaptorFilter AdaptorFilter = afKeepBoth;
  TAdaptorPos AdaptorPos = apLeft;
  std::string AdaptorSeq;
  bool AdaptPerfMatch = false; // the search is always exact
  bool AdaptorRC = false;
  int AdaptCutCount = 0;
  uint8_t AdaptCutLocation = 0; // 0: start, 1: end
  int AdaptCutFrom = 0;
  sequence::REngTrim EngTrim{};
  bool TrimEnds = false;
  bool TrimEndsCustom = true;
  bool TrimPolyAT = false;
  int PolyATLength = 5;
};

// 1-based start of the first occurrence of Adaptor (or, with UseRC, of its reverse complement
// when the adaptor itself is not there) in the upper-cased bases, 0 when absent; Length gets the
// length of what was found.
int FindAdaptor(std::string_view UpperBases, const std::string& Adaptor,
                const std::string& AdaptorRC, bool UseRC, bool AtEnd, int Slack);

class TReadClipper {
public:
  // How far from its end an adaptor may start.
  static constexpr int kAdaptorSlack = 5;

  explicit TReadClipper(const RClipSettings& Settings) : S(Settings) {}

  // Set before a pass: builds the poly runs and the adaptor's reverse complement.
  void Prepare();
  // The adaptor clips; false when the read is to be dropped for its adaptor.
  bool ClipAdaptor(legacy::TSample& Read, bool SffInput);
  // The quality clips.
  void ClipQualityEnds(legacy::TSample& Read, bool SffInput) const;
  // A run of PolyATLength A or T at the start, else at the end, goes.
  void ClipPolyRun(legacy::TSample& Read) const;
  // True when a setting may narrow the good range: the writers then write the good bases.
  bool AnyClip() const;

private:
  const RClipSettings& S;
  std::string FPolyA, FPolyT, FAdaptor, FAdaptorRC, FUpper;
};

} // namespace quillon
