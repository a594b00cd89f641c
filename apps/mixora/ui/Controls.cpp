/*
 * Creates the standard controls with an object name by which they can be found, and fits windows
 * to the screen. A control given a parent belongs to it and is deleted with it, so callers need
 * not free the pointers returned.
 */
#include "apps/mixora/ui/Controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

namespace mixora {

QPushButton* NamedButton(QWidget* Parent, const char* Name, const QString& Caption,
                         const QString& Hint) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  if (!Hint.isEmpty()) button->setToolTip(Hint);
  return button;
}

QSpinBox* NamedSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Step) {
  auto* spin = new QSpinBox(Parent);
  spin->setObjectName(Name);
  // The range comes before the value, because a new spin box allows only 0 to 99 and would cut a
  // value of 500 to 99.
  spin->setRange(Min, Max);
  spin->setSingleStep(Step);
  spin->setValue(Value);
  return spin;
}

QLineEdit* NamedEdit(QWidget* Parent, const char* Name, const QString& Text, int MaxWidth) {
  auto* edit = new QLineEdit(Text, Parent);
  edit->setObjectName(Name);
  // 0 means no limit.
  if (MaxWidth) edit->setMaximumWidth(MaxWidth);
  return edit;
}

QCheckBox* NamedCheck(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* check = new QCheckBox(Caption, Parent);
  check->setObjectName(Name);
  check->setChecked(Checked);
  return check;
}

QRadioButton* NamedRadio(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* radio = new QRadioButton(Caption, Parent);
  radio->setObjectName(Name);
  radio->setChecked(Checked);
  return radio;
}

void KeepOnScreen(QWidget& Window) {
  const QScreen* screen = Window.screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  QRect bounds = Window.geometry();
  // The layout will not let the window be smaller than its minimum: place that size.
  const QSize least = Window.minimumSizeHint().expandedTo(Window.minimumSize());
  bounds.setWidth(std::max(bounds.width(), least.width()));
  bounds.setHeight(std::max(bounds.height(), least.height()));
  // The caps come after the growth, so the screen wins over the layout's minimum. With a free
  // height of 1080 from 0, a tall window gets 1040 rows, from 20 to 1059.
  bounds.setWidth(std::min(bounds.width(), free.width() - 20));
  bounds.setHeight(std::min(bounds.height(), free.height() - 40));
  if (bounds.right() > free.right()) bounds.moveRight(free.right());
  if (bounds.bottom() > free.bottom() - 20) bounds.moveBottom(free.bottom() - 20);
  // Left and top are tested last, so if both sides cannot fit, the upper left corner stays
  // visible.
  if (bounds.left() < free.left()) bounds.moveLeft(free.left());
  if (bounds.top() < free.top()) bounds.moveTop(free.top());
  Window.setGeometry(bounds);
}

} // namespace mixora
