#pragma once
// Small routines for controls and menus shared by the windows.
class QAction;
class QGroupBox;
class QMenu;
class QObject;
class QWidget;

namespace foundation {

// Widgets always paint through Qt's backing store (double-buffered); the setting is kept as the
// property "doubleBuffered" of the control and of every widget inside it, except rich-text and
// hot-key editors, for code that asks for it.
void SetDoubleBufferedAll(QWidget* Control, bool Value);

// True when the control takes the focus, is enabled and visible, and so is each parent up to
// its window.
bool ControlCanFocus(const QWidget* Control);
// Focuses the control only when ControlCanFocus.
void SetFocusSafe(QWidget* Control);

// Enables or disables the group box and each of its direct child widgets.
void EnableGroupBox(QGroupBox* Box, bool Enabled);

// Puts the splitter's top at Control's bottom edge minus one pixel.
void PlaceSplitterBelow(QWidget* Splitter, const QWidget* Control);

// True when the component is bound to an action: a tool button's default action, or an "action"
// property that holds one.
bool HasAssignedAction(const QObject* Component);

// A menu item is its action: setting it changes every menu entry, tool button and control bound
// to that action.
void ShowMenuItem(QAction* Item, bool Enabled, bool Visible);
// ShowMenuItem on the item and, depth first, on every item of its sub-menus at every level.
void ShowMenuItemTree(QAction* Item, bool Enabled, bool Visible);
void ShowMenuItemTree(QAction* Item, bool Show);
void ShowMenuItemTree(QMenu* Menu, bool Enabled, bool Visible);

} // namespace foundation
