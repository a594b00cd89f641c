/*
 * Small helpers for enabling, focusing, placing and showing widgets and menu entries. The public
 * routines accept null and then do nothing or return false. The menu overloads all lead to the
 * three-argument QAction version, which walks down through submenus.
 */
#include "foundation/ui/cmVclUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>

namespace foundation {
namespace {

void SetDoubleBuffered(QWidget* widget, bool value) {
  if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QKeySequenceEdit*>(widget)) return;
  widget->setProperty("doubleBuffered", value);
}

} // namespace

void SetDoubleBufferedAll(QWidget* Control, bool Value) {
  if (!Control) return;
  SetDoubleBuffered(Control, Value);
  // findChildren searches the whole tree below the control, not just its direct children.
  for (QWidget* child : Control->findChildren<QWidget*>())
    SetDoubleBuffered(child, Value);
}

bool ControlCanFocus(const QWidget* Control) {
  // isVisible and isEnabled already look at every parent up to the window.
  return Control && Control->focusPolicy() != Qt::NoFocus && Control->isEnabled() &&
         Control->isVisible();
}

void SetFocusSafe(QWidget* Control) {
  if (ControlCanFocus(Control)) Control->setFocus();
}

void EnableGroupBox(QGroupBox* Box, bool Enabled) {
  if (!Box) return;
  Box->setEnabled(Enabled);
  // Qt keeps a child that was disabled by itself disabled when its parent is enabled, so the
  // direct children are set one by one. Deeper ones keep their own setting.
  for (QWidget* child : Box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    child->setEnabled(Enabled);
}

void PlaceSplitterBelow(QWidget* Splitter, const QWidget* Control) {
  if (!Splitter || !Control) return;
  // Overlaps the control by one pixel: with y 10 and height 20 the splitter goes to 29, the
  // control's last row. Both need the same parent, as positions are relative to it.
  Splitter->move(Splitter->x(), Control->y() + Control->height() - 1);
}

bool HasAssignedAction(const QObject* Component) {
  if (!Component) return false;
  if (const auto* button = qobject_cast<const QToolButton*>(Component))
    if (button->defaultAction()) return true;
  // An object without such a property returns an invalid variant, which counts as no action.
  const QVariant action = Component->property("action");
  return action.isValid() && action.value<QAction*>() != nullptr;
}

void ShowMenuItem(QAction* Item, bool Enabled, bool Visible) {
  if (!Item) return;
  Item->setEnabled(Enabled);
  Item->setVisible(Visible);
}

void ShowMenuItemTree(QAction* Item, bool Enabled, bool Visible) {
  if (!Item) return;
  ShowMenuItem(Item, Enabled, Visible);
  if (QMenu* menu = Item->menu<QMenu*>())
    for (QAction* sub : menu->actions())
      ShowMenuItemTree(sub, Enabled, Visible);
}

void ShowMenuItemTree(QAction* Item, bool Show) { ShowMenuItemTree(Item, Show, Show); }

void ShowMenuItemTree(QMenu* Menu, bool Enabled, bool Visible) {
  // The menu's own action is the entry that opens it, and leads back to the menu's items.
  if (Menu) ShowMenuItemTree(Menu->menuAction(), Enabled, Visible);
}

} // namespace foundation
