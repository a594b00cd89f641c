#pragma once
// Colour arithmetic on the system's 32-bit colour values: 0x00BBGGRR (red in the low byte);
// values with the high byte 0xFF name a system colour by its index in the low byte.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace foundation {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t GetRValue(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }

// A system colour (the low byte of a 0xFF...... value) as RGB. The default source gives the
// desktop's usual defaults; the widget layer installs one that reads the palette.
using TSystemColorSource = std::function<TColor(int index)>;
// nullptr restores the defaults.
void SetSystemColorSource(TSystemColorSource source);
TColor DefaultSystemColor(int index);

// System colours resolved to RGB; any other value unchanged.
TColor ColorToRGB(TColor Color);

// Each channel of the resolved colour replaced by Round(Percent x channel / 100) (halves to
// even); Percent from 0 to 100.
TColor DarkenColor(TColor Color, std::uint8_t Percent);
void SplitColorRGB(TColor Color, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
// Channel by channel BlendByte(channel of Color1, channel of Color2, Weight) on the raw values.
TColor MixColors(TColor Color1, TColor Color2, std::uint8_t Weight);

// The colour of step Index of Count steps of a two-colour gradient: Index 0 is From and
// Index Count - 1 is To exactly; channels in between are rounded (halves to even). Plain RGB
// colours only: a system colour raises std::out_of_range.
TColor GradientColorAt(TColor From, TColor To, int Index, int Count);

// "#RRGGBB" of the resolved colour, and back; HexToColor returns false (out unchanged) for any
// text that is not '#' and six hex digits.
std::string ColorToHex(TColor Color);
bool HexToColor(std::string_view text, TColor& out);

} // namespace foundation
