/*
 * Fills Qt's process-wide font substitution table, so that a widget naming a Windows family is
 * drawn with a Liberation or DejaVu font, and then makes the UI font the application's default.
 * The table is global state that later font requests are matched against.
 */
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QStringList>

namespace platform {

namespace {

// Every family gets the whole list as its fallbacks, tried in order, and only while the family
// itself is not installed: a machine with a real Tahoma still shows Tahoma.
void MapFamilies(const QStringList& windowsFamilies, const QStringList& installed) {
  for (const QString& family : windowsFamilies)
    QFont::insertSubstitutions(family, installed);
}

} // namespace

QFont UiFont() {
  QFont font(QString::fromLatin1(kUiFontFamily));
  font.setPixelSize(kUiFontPixelSize);
  return font;
}

void InstallUiFont() {
  const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  MapFamilies({QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"),
               QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Small Fonts"),
               QStringLiteral("Segoe UI"), QStringLiteral("Verdana"), QStringLiteral("Arial"),
               QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2")},
              sans);
  MapFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"),
               QStringLiteral("Lucida Console"), QStringLiteral("Consolas")},
              {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  MapFamilies({QStringLiteral("Times New Roman")},
              {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitution(QString::fromLatin1(kUiFontFamily), QStringLiteral("DejaVu Sans"));
  QApplication::setFont(UiFont());
}

} // namespace platform
