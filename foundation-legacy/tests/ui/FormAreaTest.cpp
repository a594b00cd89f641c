#include "foundation-legacy/ui/FormArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(KeepFormInArea, PutsAWindowBackInTheArea) {
  struct Case {
    QRect Before, After;
  };
  const Case cases[] = {
      {{-20, -30, 400, 300}, {1, 1, 400, 300}},     // off the top left
      {{100, 900, 400, 300}, {100, 400, 400, 300}}, // below the area: top at half its height
      {{1020, 50, 400, 300}, {624, 50, 400, 300}},  // at the right edge: its width from the edge
      {{10, 10, 1500, 1000}, {10, 10, 1024, 800}},  // larger than the area
      {{200, 100, 400, 300}, {200, 100, 400, 300}}, // inside: unchanged
  };
  for (const Case& c : cases) {
    QWidget form;
    form.setGeometry(c.Before);
    legacy::KeepFormInArea(&form, 1024, 800);
    EXPECT_EQ(QRect(form.pos(), form.size()), c.After) << c.Before.x() << "," << c.Before.y();
  }
}

// A window's saved place (its client area) is restored before it is shown: keeping it on the
// desktop must not move it by a frame's size, or it creeps down the screen with every start.
TEST(KeepFormOnDesktop, LeavesARestoredPlaceInsideTheDesktopWhereItIs) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect inside(area.left() + 40, area.top() + 60, area.width() / 2, area.height() / 2);
  QWidget form;
  form.setGeometry(inside);
  for (int start = 0; start < 3; ++start) {
    legacy::KeepFormOnDesktop(&form);
    EXPECT_EQ(form.geometry(), inside) << "after " << start + 1 << " calls";
  }
  // A place too low is still brought back, its frame included.
  form.setGeometry(area.left() + 40, area.bottom(), area.width() / 2, area.height() / 2);
  legacy::KeepFormOnDesktop(&form);
  EXPECT_LE(form.geometry().bottom(), area.bottom());
  EXPECT_GE(form.geometry().top(), area.top());
}
