/*
 * Picks a cell's display colour from its letter, marks and quality through an ordered chain of
 * rules.
 */
#include "apps/converters/SmplCub.h"

namespace converters {

void TCubObj::Clear() {
  TCubImport::Clear();
  References.clear();
}

void TCubObj::setMismatch(int i, uint8_t Value) {
  TCubImport::setMismatch(i, Value);
  // The mark has to be stored first, because the colour is worked out from it.
  if (Value != 0) CellAt(i, "setMismatch").Color = ComputeCellColor(i);
}

void TCubObj::setSelected(int i, bool Value) { CellAt(i, "setSelected").Selected = Value; }

uint32_t TCubObj::ComputeCellColor(int i) const {
  const RCell& cell = CellAt(i, "ComputeCellColor");
  // Rainbow mode looks at the letter alone and returns before any mark counts.
  if (RainbowColors) {
    switch (cell.Base) {
    case 'A':
      return ColorBaseA;
    case 'C':
      return ColorBaseC;
    case 'G':
      return ColorBaseG;
    case 'T':
      return ColorBaseT;
    case 'N':
      return ColorBaseN;
    case '-':
    case '^':
      return ColorGap;
    default:
      return 0x808080;
    }
  }
  // Order decides: a bookmark hides a selection, and mark 2 shows even when MarkMismatches is off.
  if (cell.Bookmark) return ColorBookmark;
  if (cell.Selected && MarkSelection) return ColorSelected;
  if (cell.Mismatch == 2) return cell.BaseGr ? ColorMismatch2LowQ : ColorMismatch2;
  if (MarkMismatches && cell.Mismatch == 1) return Highlighted ? 0xAA22CC : ColorMismatch1;
  if (cell.BaseGr) return Highlighted ? 0xCC99CC : 0xC0C0C0;
  // Without quality values only N counts as bad.
  const bool bad = cell.Base == 'N' || (HasQV && cell.QV < EngTrim.GoodQVTresh);
  if (MarkLowQuality && bad) return 0xD4D4EF;
  if (Highlighted) return 0xE9A0E9;
  return UseOwnColor ? ColorOwn : ColorNormal;
}

} // namespace converters
