#include "foundation-legacy/ui/FormArea.h"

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
