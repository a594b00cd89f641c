#pragma once
// The oldest sample with its display state: the colour of every cell from its marks, selection,
// bookmark and quality.
#include "apps/converters/SmplCubImport.h"

#include <cstdint>
#include <vector>

namespace converters {

class TCubObj : public TCubImport {
public:
  // Published colour settings (0x00BBGGRR).
  uint32_t RainbowTextClr = 0x0078FF;
  bool RainbowColors = false;
  uint32_t ColorBookmarkT = 0xFFFFFF;

  // Cell colours.
  uint32_t ColorSelected = 0xFEF800;
  uint32_t ColorMismatch2 = 0x3EE5E5;
  uint32_t ColorMismatch2LowQ = 0; // a low-quality cell with mark 2
  uint32_t ColorMismatch1 = 0xAAAAF2;
  uint32_t ColorNormal = 0xE3E3E3;
  uint32_t ColorBookmark = 0;
  uint32_t ColorOwn = 0;
  uint32_t ColorBaseA = 0, ColorBaseC = 0, ColorBaseG = 0, ColorBaseT = 0, ColorBaseN = 0,
           ColorGap = 0;

  bool MarkSelection = true;
  bool MarkMismatches = true;
  bool MarkLowQuality = true;
  bool Highlighted = false;
  bool UseOwnColor = false;

  // Names of the samples this one refers to; owned, emptied by Clear.
  std::vector<std::string> References;

  void Clear() override;
  void setMismatch(int i, uint8_t Value) override;
  void setSelected(int i, bool Value);
  // The colour the rules give cell i (the first rule that applies).
  uint32_t ComputeCellColor(int i) const;
};

} // namespace converters
