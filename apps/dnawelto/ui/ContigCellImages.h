#pragma once
// Ready-made images of the contig grid's base cells, one per look (letter, colours, bold letter,
// strike-through, edit mark, selection gradient): painting a cell copies one small image instead
// of filling and laying out a letter, which keeps a viewport of ten thousand cells fast.
#include "foundation/cGraphUtil.h"

#include <QFont>
#include <QHash>
#include <QImage>

#include <cstdint>

namespace dnawelto {

struct RCellLook {
  char16_t Letter = 0;
  foundation::TColor ColorB = 0; // background (not used for a selected cell)
  foundation::TColor ColorT = 0; // letter
  bool Bold = false;
  bool Struck = false;   // a grey line through the middle (a base inside a vector)
  bool Edited = false;   // the small white box of an edited base
  bool Selected = false; // a vertical gradient from the selection colour down to white
};

class TContigCellImages {
public:
  // The cell size, the letters' font and the selection colour; a change drops the images.
  void Setup(int Width, int Height, const QFont& Font, foundation::TColor SelectedTop);
  const QImage& Image(const RCellLook& Look);
  int Count() const { return static_cast<int>(FImages.size()); }

private:
  static constexpr int kMaxImages = 4096;
  int FWidth = 12;
  int FHeight = 12;
  QFont FFont;
  QFont FBoldFont;
  foundation::TColor FSelectedTop = 0x008000;
  QHash<quint64, QImage> FImages;

  static quint64 KeyOf(const RCellLook& Look);
  QImage Render(const RCellLook& Look) const;
};

// 0x00BBGGRR as an opaque Qt colour.
inline QRgb RgbOf(foundation::TColor Color) {
  return qRgb(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
              static_cast<int>((Color >> 16) & 0xFF));
}

} // namespace dnawelto
