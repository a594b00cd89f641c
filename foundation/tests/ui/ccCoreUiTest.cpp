/*
 * Checks the helpers that keep a form inside an area, the desktop or its parent, and those that
 * centre it. The expected positions follow from sizes set in the test or read from the primary
 * screen.
 */
#include "foundation/ui/ccCoreUi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace foundation;

TEST(KeepFormInArea, ClampsPositionThenSize) {
  QWidget form;
  form.setGeometry(-20, -30, 200, 100);
  KeepFormInArea(&form, 1000, 800);
  EXPECT_EQ(form.pos(), QPoint(0, 0));

  form.setGeometry(995, 795, 200, 100);
  KeepFormInArea(&form, 1000, 800);
  // Half of the form must stay inside: 1000 - 200 / 2 = 900 and 800 - 100 / 2 = 750.
  EXPECT_EQ(form.pos(), QPoint(1000 - 100, 800 - 50));

  form.setGeometry(10, 20, 1200, 900);
  KeepFormInArea(&form, 1000, 800);
  // Only the size is cut to the area here, and the position stays at 10, 20.
  EXPECT_EQ(form.geometry(), QRect(10, 20, 1000, 800));
}

TEST(CenterForm, OnScreenAndInParent) {
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  QWidget form;
  form.resize(200, 100);
  CenterFormOnScreen(&form);
  EXPECT_EQ(form.pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));

  QWidget parent;
  parent.setGeometry(50, 60, 400, 300);
  CenterFormInParent(&form, &parent);
  // Relative to the parent's corner: (400 - 200) / 2 and (300 - 100) / 2 are both 100.
  EXPECT_EQ(form.pos(), QPoint(100, 100));

  form.resize(500, 400); // larger than the parent: X = -50, Y = -50
  CenterFormInParent(&form, &parent);
  // Negative offsets are not used as they are: the form lands at the parent's own position plus
  // 50, at 100, 110.
  EXPECT_EQ(form.pos(), QPoint(50 + 50, 60 + 50));
}

TEST(KeepForm, OnDesktopAndInParent) {
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  QWidget form;
  form.setGeometry(-5, -5, screen.width() + 100, 50);
  KeepFormOnDesktop(&form);
  EXPECT_EQ(form.geometry(), QRect(0, 0, screen.width(), 50));

  QWidget parent;
  parent.resize(300, 200);
  form.setGeometry(295, 10, 100, 50);
  KeepFormInParent(&form, &parent);
  // 295 would leave 5 pixels visible, so the form moves back to 250.
  EXPECT_EQ(form.pos(), QPoint(300 - 50, 10));
}
