#pragma once
// The widget side of the colour routines: conversion to and from Qt colours, system colours taken
// from the application palette, and whether a style sheet ("custom style") is in use.
#include "foundation/cGraphUtil.h"

#include <QColor>

namespace foundation {

// System colours are resolved first.
QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& color);

// Resolves system colours through the application palette from now on.
void UsePaletteSystemColors();

// True when the application runs under a style sheet of the "system" folder.
bool CustomStyleActive();

} // namespace foundation
