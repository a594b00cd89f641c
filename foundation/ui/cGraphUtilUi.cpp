/*
 * Translates between the program's TColor values and Qt's QColor, and lets system colours follow
 * the application palette. UsePaletteSystemColors installs PaletteColor as the colour source; it
 * maps an index to a palette role and leaves other indexes to DefaultSystemColor.
 */
#include "foundation/ui/cGraphUtilUi.h"

#include <QApplication>
#include <QPalette>

namespace foundation {
namespace {

// System colour indexes and the palette roles that stand for them.
TColor PaletteColor(int index) {
  // The palette is fetched anew on each call, so a later palette change shows in the next lookup
  // without installing the source again.
  const QPalette palette = QApplication::palette();
  auto role = [&palette](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
    return FromQColor(palette.color(g, r));
  };
  switch (index) {
  case 4:  // menu
  case 15: // button face
  case 30: // menu bar
    return role(QPalette::Button);
  case 5:
    return role(QPalette::Base);
  case 7:
  case 8:
    return role(QPalette::WindowText);
  case 13:
  case 29:
    return role(QPalette::Highlight);
  case 14:
    return role(QPalette::HighlightedText);
  case 16:
    return role(QPalette::Mid);
  case 17:
    return role(QPalette::Text, QPalette::Disabled);
  case 18:
    return role(QPalette::ButtonText);
  case 20:
    return role(QPalette::Light);
  case 21:
    return role(QPalette::Shadow);
  case 22:
    return role(QPalette::Midlight);
  case 23:
    return role(QPalette::ToolTipText);
  case 24:
    return role(QPalette::ToolTipBase);
  case 26:
    return role(QPalette::Link);
  default:
    break;
  }
  return DefaultSystemColor(index);
}

} // namespace

QColor ToQColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is dropped. The result holds plain channel values, so a system colour sent through
// ToQColor and back no longer follows the palette.
TColor FromQColor(const QColor& color) {
  return RGB(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
             static_cast<std::uint8_t>(color.blue()));
}

void UsePaletteSystemColors() { SetSystemColorSource(PaletteColor); }

bool CustomStyleActive() { return qApp != nullptr && !qApp->styleSheet().isEmpty(); }

} // namespace foundation
