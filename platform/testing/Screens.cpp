#include "platform/testing/Screens.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testing_support {

QString ScreensDir() {
#ifdef QUARN_SCREENS_DIR
  const QString dir = QStringLiteral(QUARN_SCREENS_DIR);
#else
  const QString dir = QDir::currentPath() + QStringLiteral("/screens");
#endif
  QDir().mkpath(dir);
  return dir;
}

QString SaveScreen(QWidget& widget, const QString& name, int width, int height) {
  if (width > 0 && height > 0) widget.resize(width, height);
  widget.show();
  // Two passes: the first lays out, the second paints what the layout settled on.
  for (int i = 0; i < 2; ++i) QApplication::processEvents();
  const QString file = ScreensDir() + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!widget.grab().save(file, "PNG")) return {};
  return file;
}

} // namespace testing_support
