#include "foundation-legacy/ui/FormArea.h"

#include "platform/Assert.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace legacy {

void KeepFormInArea(QWidget* Form, int AreaWidth, int AreaHeight) {
  platform::Assert(Form != nullptr, "No form given!");
  int top = Form->y();
  int left = Form->x();
  if (top < 0) top = 1;
  if (top > AreaHeight) top = AreaHeight / 2;
  if (left < 0) left = 1;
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
  const QSize area = screen ? screen->availableGeometry().size() : QSize(0, 0);
  if (area.isEmpty()) return;
  KeepFormInArea(Form, area.width(), area.height());
}

} // namespace legacy
