#include "platform/qt/SignalColour.h"

#include "platform/qt/Contrast.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* kSignalProperty = "quarnSignalColour";
// The box's own sheet is the signal's (set here), so that clearing it takes nothing else away.
constexpr const char* kSignalSheetProperty = "quarnSignalSheet";
// The box had a palette of its own before its first signal.
constexpr const char* kOwnPaletteProperty = "quarnSignalOwnPalette";

void SetOwnSheet(QWidget* Box, const QString& Sheet) {
  const bool ours = Box->property(kSignalSheetProperty).toBool();
  if (!ours && !Box->styleSheet().isEmpty()) return; // a sheet the box's window gave it
  if (Box->styleSheet() != Sheet) Box->setStyleSheet(Sheet);
  Box->setProperty(kSignalSheetProperty, !Sheet.isEmpty());
}

void Paint(QWidget* Box, const QColor& Background) {
  QPalette colours = Box->palette();
  const QColor text = PlainTextOn(colours.color(QPalette::Text), Background);
  colours.setColor(QPalette::Base, Background);
  colours.setColor(QPalette::Text, text);
  Box->setPalette(colours);
  // Without a sheet the palette shows; a sheet's background and text colour win over it.
  SetOwnSheet(
      Box, qApp->styleSheet().isEmpty()
               ? QString()
               : QString("background-color: %1; color: %2;").arg(Background.name(), text.name()));
}

} // namespace

void SetSignalColour(QWidget* Box, const QColor& Background) {
  if (!Box) return;
  if (!Box->property(kSignalProperty).isValid())
    Box->setProperty(kOwnPaletteProperty, Box->testAttribute(Qt::WA_SetPalette));
  Box->setProperty(kSignalProperty, Background);
  Paint(Box, Background);
}

void ClearSignalColour(QWidget* Box) {
  if (!Box || !Box->property(kSignalProperty).isValid()) return;
  Box->setProperty(kSignalProperty, QVariant());
  SetOwnSheet(Box, QString());
  if (Box->property(kOwnPaletteProperty).toBool()) {
    QPalette colours = Box->palette();
    const QPalette plain = QApplication::palette(Box);
    colours.setColor(QPalette::Base, plain.color(QPalette::Base));
    colours.setColor(QPalette::Text, plain.color(QPalette::Text));
    Box->setPalette(colours);
  } else {
    Box->setPalette(QPalette()); // the window's palette again
  }
}

bool HasSignalColour(const QWidget* Box) { return Box && Box->property(kSignalProperty).isValid(); }

void RenewSignalColours() {
  for (QWidget* widget : QApplication::allWidgets())
    if (const QVariant colour = widget->property(kSignalProperty); colour.isValid())
      Paint(widget, colour.value<QColor>());
}

} // namespace platform
