#pragma once
// The programs' UI font. The windows are laid out in pixels for the small Windows UI fonts
// (8-point Tahoma and MS Sans Serif, 13 pixels from ascent to descent); at those sizes the
// desktop's default font (DejaVu Sans at 9 points, 14 pixels) loses its descenders and
// underscores in 15-pixel grid rows. Liberation Sans, the metric twin of Arial, at 11 pixels
// (8 points at 96 dpi) takes 12 pixels and keeps every text whole. Given in pixels, so that a
// screen's dpi cannot grow the texts past the pixel layouts.
#include <QFont>

namespace platform {

inline constexpr const char* kUiFontFamily = "Liberation Sans";
inline constexpr int kUiFontPixelSize = 11;

// The UI font (falls back to DejaVu Sans when Liberation Sans is missing).
QFont UiFont();

// Makes the UI font the application's font and maps the Windows families that windows name
// (Tahoma, MS Sans Serif, Arial, Courier New, ...) to the installed Liberation families. Call
// once after creating the QApplication.
void InstallUiFont();

} // namespace platform
