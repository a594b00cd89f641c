#pragma once
// An MDI child whose menus join the main window's menu bar while it is the active child.
#include <QList>

class QMenu;

namespace dnawelto {

class TMdiMenuOwner {
public:
  virtual ~TMdiMenuOwner() = default;
  // The menus to show in the main window's menu bar, in order, while this child is active.
  virtual QList<QMenu*> MergedMenus() const = 0;
};

} // namespace dnawelto
