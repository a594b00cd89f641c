#pragma once
// Sizes of window parts as the style draws them for a given window.
class QWidget;

namespace foundation {

// Height of a window caption, of a menu bar, and width of a vertical scroll bar, in the window's
// (device-independent) pixels.
int GetCaptionHeight(const QWidget* window);
int GetMenuHeight(const QWidget* window);
int GetVScrollWidth(const QWidget* window);

// Whether a scroll area shows its horizontal / vertical scroll bar; false for other widgets.
bool HasHScrollBar(const QWidget* window);
bool HasVScrollBar(const QWidget* window);

} // namespace foundation
