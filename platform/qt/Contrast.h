#pragma once
// Contrast of two colours as the accessibility guidelines measure it: the ratio of their relative
// luminances (each + 0.05), from 1 (equal) to 21 (black on white). Texts need at least 4.5.
#include <QColor>

namespace platform {

inline constexpr double kMinTextContrast = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white); alpha is ignored.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);
// Whether Text drawn on Background reaches kMinTextContrast.
bool Readable(const QColor& Text, const QColor& Background);
// Colour itself when it reads on Background, else the nearest shade of it (same hue, lighter on
// a dark background, darker on a light one) that does.
QColor ReadableOn(const QColor& Colour, const QColor& Background);
// Text itself when it reads on Background, else black or white, whichever reads better: for
// plain text, where a shade of the same hue would only be a faint grey.
QColor PlainTextOn(const QColor& Text, const QColor& Background);

} // namespace platform
