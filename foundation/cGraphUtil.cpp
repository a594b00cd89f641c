/*
 * Resolves, splits, blends and converts colour values. Darkening and hex output go through
 * SplitColorRGB, which first turns a system colour into a real one by asking a replaceable source
 * shared by all callers. MixColors and GradientColorAt use the channel bytes as given, so system
 * colours have to be resolved with ColorToRGB beforehand.
 */
#include "foundation/cGraphUtil.h"

#include "foundation/cmMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace foundation {
namespace {

// The usual desktop defaults of the system colours, by index.
constexpr TColor kDefaultSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

TSystemColorSource& SystemColorSource() {
  // A local static is built on first use, so the source is ready even for calls made during static
  // initialisation.
  static TSystemColorSource source = DefaultSystemColor;
  return source;
}

std::uint8_t ScaleChannel(std::uint8_t channel, std::uint8_t percent) {
  // Halves round to the even number in the default mode: 50 percent of 255 is 127.5 and gives 128,
  // 50 percent of 5 gives 2. Percentages above 100 brighten, and the clamp holds 200 percent of
  // 200 at 255.
  const double v = std::nearbyint(percent * channel / 100.0);
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

TColor DefaultSystemColor(int index) {
  constexpr int count = sizeof(kDefaultSystemColors) / sizeof(kDefaultSystemColors[0]);
  return index >= 0 && index < count ? kDefaultSystemColors[index] : clBlack;
}

void SetSystemColorSource(TSystemColorSource source) {
  // An empty source restores the default, so ColorToRGB has a function to call.
  SystemColorSource() = source ? std::move(source) : TSystemColorSource(DefaultSystemColor);
}

TColor ColorToRGB(TColor Color) {
  // The high byte marks a system colour and the low byte is its index. The mask keeps flag bits
  // from the source out of the result.
  if ((Color & 0xFF000000) == clSystemColor) return SystemColorSource()(Color & 0xFF) & 0xFFFFFF;
  return Color;
}

TColor DarkenColor(TColor Color, std::uint8_t Percent) {
  std::uint8_t r, g, b;
  SplitColorRGB(Color, r, g, b);
  return RGB(ScaleChannel(r, Percent), ScaleChannel(g, Percent), ScaleChannel(b, Percent));
}

void SplitColorRGB(TColor Color, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
  const TColor rgb = ColorToRGB(Color);
  R = GetRValue(rgb);
  G = GetGValue(rgb);
  B = GetBValue(rgb);
}

TColor MixColors(TColor Color1, TColor Color2, std::uint8_t Weight) {
  return RGB(BlendByte(GetRValue(Color1), GetRValue(Color2), Weight),
             BlendByte(GetGValue(Color1), GetGValue(Color2), Weight),
             BlendByte(GetBValue(Color1), GetBValue(Color2), Weight));
}

TColor GradientColorAt(TColor From, TColor To, int Index, int Count) {
  if ((From | To) & 0xFF000000) throw std::out_of_range("Range check error");
  // This also keeps a Count of 1 from dividing by zero below.
  if (Count <= 1 || Index <= 0) return From;
  if (Index >= Count - 1) return To;
  auto channel = [&](std::uint8_t a, std::uint8_t b) {
    // The difference is taken in double so that it can be negative: from 200 to 100, Index 1 of
    // Count 5 gives 200 - 25 = 175.
    const double value = a + (double(b) - a) * Index / (Count - 1);
    return static_cast<std::uint8_t>(std::nearbyint(value));
  };
  return RGB(channel(GetRValue(From), GetRValue(To)), channel(GetGValue(From), GetGValue(To)),
             channel(GetBValue(From), GetBValue(To)));
}

std::string ColorToHex(TColor Color) {
  std::uint8_t r, g, b;
  SplitColorRGB(Color, r, g, b);
  // Seven characters and the closing zero. Red comes first in the text but sits in the low byte of
  // the value, so 0x0058DF gives "#DF5800".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  return text;
}

bool HexToColor(std::string_view text, TColor& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  int digits[6];
  for (int i = 0; i < 6; ++i)
    if ((digits[i] = HexDigit(text[i + 1])) < 0) return false;
  // Reached only when all six digits are valid, so a refused text leaves out unchanged. "DF" gives
  // 13 * 16 + 15 = 223.
  out = RGB(static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
            static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
            static_cast<std::uint8_t>(digits[4] * 16 + digits[5]));
  return true;
}

} // namespace foundation
