/*
 * Brings a window back within reach, first by simple position rules and then, for the desktop, by
 * its real frame. The first step counts coordinates from 0 and ignores the frame; the second takes
 * the work area's own origin and the frame's thickness into account, so it has the last word on
 * position and size.
 */
#include "foundation-legacy/ui/FormArea.h"

#include "platform/Assert.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace legacy {
namespace {

constexpr int kFrameBorder = 4;
constexpr int kTitleBar = 28;

} // namespace

void KeepFormInArea(QWidget* Form, int AreaWidth, int AreaHeight) {
  platform::Assert(Form != nullptr, "No form given!");
  int top = Form->y();
  int left = Form->x();
  if (top < 0) top = 1;
  if (top > AreaHeight) top = AreaHeight / 2;
  if (left < 0) left = 1;
  // Uses the width before shrinking: in an area of 1000, a form 300 wide at 1200 moves to 700,
  // while one 1200 wide lands at -200, which the desktop variant corrects afterwards.
  if (left > AreaWidth - 5) left = AreaWidth - Form->width();
  Form->move(left, top);
  if (Form->height() > AreaHeight) Form->resize(Form->width(), AreaHeight);
  if (Form->width() > AreaWidth) Form->resize(AreaWidth, Form->height());

  for (QMdiArea* area : Form->findChildren<QMdiArea*>()) {
    const QList<QMdiSubWindow*> children = area->subWindowList();
    const QSize client = area->viewport()->size();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      QMdiSubWindow* child = *it;
      child->move(child->x() < 0 ? 1 : child->x(), child->y() < 0 ? 1 : child->y());
      child->resize(std::min(child->width(), client.width()),
                    std::min(child->height(), client.height()));
    }
  }
}

void KeepFormOnDesktop(QWidget* Form) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  if (area.isEmpty()) return;
  KeepFormInArea(Form, area.width(), area.height());
  // The whole window, its frame included, must be on the screen: a window too large for it
  // (the default size on a small screen) is moved back and shrunk to fit.
  const QRect frame = Form->frameGeometry();
  int dx = frame.width() - Form->width(), dy = frame.height() - Form->height();
  int clientX = Form->geometry().x() - frame.x(), clientY = Form->geometry().y() - frame.y();
  if (dx == 0 && dy == 0) { // not framed yet: the usual border and title bar
    dx = 2 * kFrameBorder;
    dy = kTitleBar + kFrameBorder;
    clientX = kFrameBorder;
    clientY = kTitleBar;
  }
  // Only the client part shrinks, since the frame keeps its thickness.
  const int width = std::min(Form->width(), area.width() - dx);
  const int height = std::min(Form->height(), area.height() - dy);
  // QRect::right() is the last pixel inside, hence the + 1. For an area 1920 wide starting at 0, a
  // width of 800 and a frame of 8, left may be 0 to 1112.
  const int left = std::clamp(Form->x(), area.left(), area.right() + 1 - width - dx);
  const int top = std::clamp(Form->y(), area.top(), area.bottom() + 1 - height - dy);
  // setGeometry places the client area, whereas left and top are the frame's corner.
  Form->setGeometry(left + clientX, top + clientY, width, height);
}

} // namespace legacy
