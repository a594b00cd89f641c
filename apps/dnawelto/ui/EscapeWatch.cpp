#include "apps/dnawelto/ui/EscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace dnawelto {

TEscapeWatch::TEscapeWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TEscapeWatch::~TEscapeWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TEscapeWatch::eventFilter(QObject* watched, QEvent* event) {
  // Only seen, never eaten: the assembly window aborts its own job on the same key.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    FPressed = true;
  return QObject::eventFilter(watched, event);
}

} // namespace dnawelto
