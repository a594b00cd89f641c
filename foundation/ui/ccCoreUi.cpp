/*
 * Corrects the place and size of forms, or centres them. KeepFormOnDesktop and KeepFormInParent
 * supply the area and KeepFormInArea does the correcting; the centring routines work out a
 * position alone and leave the size.
 */
#include "foundation/ui/ccCoreUi.h"

#include "platform/Assert.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace foundation {
namespace {

QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() : QSize(0, 0);
}

} // namespace

void KeepFormInArea(QWidget* form, int width, int height) {
  platform::Assert(form != nullptr);
  int top = form->y();
  int left = form->x();
  if (top < 0) top = 0;
  // With height 1000 and a form 400 high, a top of 995 becomes 1000 - 200 = 800, while 990 is
  // still left alone.
  if (top > height - 10) top = height - form->height() / 2;
  if (left < 0) left = 0;
  if (left > width - 10) left = width - form->width() / 2;
  form->move(left, top);
  // Shrinking comes after the move, so the positions above were worked out from the form's
  // original size.
  if (form->height() > height) form->resize(form->width(), height);
  if (form->width() > width) form->resize(width, form->height());
}

void KeepFormOnDesktop(QWidget* form) {
  const QSize screen = ScreenSize();
  KeepFormInArea(form, screen.width(), screen.height());
}

void KeepFormInParent(QWidget* form, QWidget* parent) {
  platform::Assert(parent != nullptr);
  KeepFormInArea(form, parent->width(), parent->height());
}

void CenterFormOnScreen(QWidget* form) {
  platform::Assert(form != nullptr);
  const QSize screen = ScreenSize();
  form->move((screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2);
}

void CenterFormInParent(QWidget* form, QWidget* parent) {
  platform::Assert(form != nullptr && parent != nullptr);
  const int x = (parent->width() - form->width()) / 2;
  const int y = (parent->height() - form->height()) / 2;
  form->move(x < 0 ? parent->x() - x : x, y < 0 ? parent->y() - y : y);
}

} // namespace foundation
