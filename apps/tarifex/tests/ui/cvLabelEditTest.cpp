/*
 * Checks that the edit field changes its background with its validity, and that Enter reaches its
 * callback. Validity is set either by the built-in file check, when switched on, or directly by
 * the caller; the colour is read back from the palette.
 */
#include "apps/tarifex/ui/cvLabelEdit.h"

#include "platform/testing/TestEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tarifex;

namespace {
QColor Background(const TQuarnLabelEdit& edit) { return edit.palette().color(QPalette::Base); }
} // namespace

TEST(TQuarnLabelEdit, ColoursByValidity) {
  TQuarnLabelEdit edit;
  const QColor normal = Background(edit);
  int changes = 0;
  edit.OnChange = [&changes](QObject*) { ++changes; };

  // Without file checking the colour stays normal whatever is typed.
  edit.setText("/no/such/file");
  EXPECT_EQ(edit.Valid(), vaNone);
  EXPECT_EQ(Background(edit), normal);

  edit.SetCheckFileEx(true);
  const auto file = testing_support::WriteTestFile("seq.ab1", "x");
  edit.setText(QString::fromStdString(file.string()));
  EXPECT_EQ(edit.Valid(), vaValid);
  EXPECT_EQ(Background(edit), QColor(145, 255, 121));
  edit.setText("/no/such/file");
  EXPECT_EQ(edit.Valid(), vaInvalid);
  EXPECT_EQ(Background(edit), QColor(255, 208, 208));
  // The three setText() calls are counted. Switching on the file check does not fire OnChange.
  EXPECT_EQ(changes, 3);

  edit.SetValid(vaNone);
  EXPECT_EQ(Background(edit), normal);
}

TEST(TQuarnLabelEdit, EnterFiresPressEnterAndTheLabelIsItsBuddy) {
  TQuarnLabelEdit edit;
  EXPECT_EQ(edit.EditLabel()->buddy(), &edit);
  QObject* pressed = nullptr;
  edit.FPressEnter = [&pressed](QObject* sender) { pressed = sender; };
  // The events go straight to the widget, so it needs neither focus nor a visible window.
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&edit, &other);
  EXPECT_EQ(pressed, nullptr);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&edit, &enter);
  EXPECT_EQ(pressed, &edit);
}
