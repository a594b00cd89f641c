/*
 * Measures how well two colours stand apart and picks a text colour that reads on a background.
 * Both pickers keep a colour that already passes; one then walks its lightness away from the
 * background, the other goes straight to black or white.
 */
#include "platform/qt/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Readable(const QColor& Text, const QColor& Background) {
  return ContrastRatio(Text, Background) >= kMinTextContrast;
}

QColor ReadableOn(const QColor& Colour, const QColor& Background) {
  if (Readable(Colour, Background)) return Colour;
  // Near 0.18 black and white both pass: 0.23 / 0.05 is 4.6 and 1.05 / 0.23 is about 4.57. So the
  // fallback below reads on either side of the limit.
  const bool lighter = RelativeLuminance(Background) < 0.18;
  const QColor hsl = Colour.toHsl();
  // Steps of 4 out of 255 find the nearest shade only to that grain; leaving the range ends the
  // search.
  for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255;
       lightness += lighter ? 4 : -4) {
    const QColor shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
    if (Readable(shade, Background)) return shade;
  }
  return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

QColor PlainTextOn(const QColor& Text, const QColor& Background) {
  if (Readable(Text, Background)) return Text;
  return ContrastRatio(Qt::black, Background) >= ContrastRatio(Qt::white, Background)
             ? QColor(Qt::black)
             : QColor(Qt::white);
}

} // namespace platform
