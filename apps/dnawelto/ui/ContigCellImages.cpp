#include "apps/dnawelto/ui/ContigCellImages.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace dnawelto {

void TContigCellImages::Setup(int Width, int Height, const QFont& Font,
                              foundation::TColor SelectedTop) {
  QFont bold = Font;
  bold.setBold(true);
  if (Width == FWidth && Height == FHeight && Font == FFont && SelectedTop == FSelectedTop &&
      !FImages.isEmpty())
    return;
  FWidth = Width;
  FHeight = Height;
  FFont = Font;
  FBoldFont = bold;
  FSelectedTop = SelectedTop;
  FImages.clear();
}

quint64 TContigCellImages::KeyOf(const RCellLook& Look) {
  // Bases are ASCII letters; anything else shares one key and is drawn as '?'.
  const quint64 letter = Look.Letter < 0x80 ? Look.Letter : u'?';
  const quint64 background = Look.Selected ? 0 : (Look.ColorB & 0xFFFFFF);
  return letter | (background << 8) | (quint64(Look.ColorT & 0xFFFFFF) << 32) |
         (quint64(Look.Bold) << 56) | (quint64(Look.Struck) << 57) | (quint64(Look.Edited) << 58) |
         (quint64(Look.Selected) << 59);
}

const QImage& TContigCellImages::Image(const RCellLook& Look) {
  const quint64 key = KeyOf(Look);
  auto it = FImages.constFind(key);
  if (it != FImages.constEnd()) return *it;
  // Looks are few (letters times colour rules); a flood of them starts the cache again.
  if (FImages.size() >= kMaxImages) FImages.clear();
  return *FImages.insert(key, Render(Look));
}

QImage TContigCellImages::Render(const RCellLook& Look) const {
  QImage image(FWidth, FHeight, QImage::Format_RGB32);
  QPainter p(&image);
  const QRect all(0, 0, FWidth, FHeight);
  if (Look.Selected) {
    QLinearGradient gradient(0, 0, 0, FHeight);
    gradient.setColorAt(0, QColor::fromRgb(RgbOf(FSelectedTop)));
    gradient.setColorAt(1, Qt::white);
    p.fillRect(all, gradient);
  } else {
    p.fillRect(all, QColor::fromRgb(RgbOf(Look.ColorB)));
  }
  const QFont& font = Look.Bold ? FBoldFont : FFont;
  p.setFont(font);
  p.setPen(QColor::fromRgb(RgbOf(Look.ColorT)));
  const char16_t letter = Look.Letter < 0x80 ? Look.Letter : u'?';
  p.drawText(2, 1 + QFontMetrics(font).ascent(), QString(QChar(letter)));
  if (Look.Struck) p.fillRect(0, 1 + FHeight / 2, FWidth, 1, QColor(0x80, 0x80, 0x80));
  if (Look.Edited) {
    // A 6 x 6 box from one pixel up and left of the cell: its top and left border lie on the
    // grid lines, the rest inside the cell.
    p.fillRect(0, 0, 4, 4, Qt::white);
    p.fillRect(4, 0, 1, 5, Qt::black);
    p.fillRect(0, 4, 5, 1, Qt::black);
  }
  return image;
}

} // namespace dnawelto
