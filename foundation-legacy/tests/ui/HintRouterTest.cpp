/*
 * Checks how hints of the form "short|long" are routed by the chosen radio button: to the
 * tool-tip, to the status bar or nowhere. The router gets the window, the "off" button and the
 * "status bar" button, and hands status texts to the ShowStatus callback. The tests send tool-tip,
 * enter and leave events straight to the controls, so the result can be read at once without a
 * real mouse.
 */
#include "foundation-legacy/ui/HintRouter.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using legacy::THintRouter;

TEST(HintRouter, ShortPartAsToolTipLongPartInTheStatusBarNothingWhenOff) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* off = new QRadioButton("off", &window);
  auto* tips = new QRadioButton("tips", &window);
  auto* statBar = new QRadioButton("status bar", &window);
  auto* button = new QPushButton("Go", &window);
  for (QWidget* w : {static_cast<QWidget*>(off), static_cast<QWidget*>(tips),
                     static_cast<QWidget*>(statBar), static_cast<QWidget*>(button)})
    layout->addWidget(w);
  button->setToolTip("Start|Starts the run over every file");
  // The router is not told about the "tips" button: tool-tips are what remains when neither of its
  // two buttons is checked.
  auto* router = new THintRouter(&window, off, statBar);
  QString status;
  router->ShowStatus = [&](const QString& text) { status = text; };
  window.show();
  auto ask = [&] {
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
    // The return value tells whether the event was handled, which is how a swallowed tool-tip can
    // be told from an ignored one.
    return QApplication::sendEvent(button, &event);
  };

  tips->setChecked(true);
  EXPECT_TRUE(ask());
  EXPECT_TRUE(status.isEmpty());
  // Radio buttons with the same parent exclude each other, so checking this one also unchecks
  // "tips".
  statBar->setChecked(true);
  ask();
  EXPECT_EQ(status, "Starts the run over every file");
  status.clear();
  off->setChecked(true);
  EXPECT_TRUE(ask()); // swallowed
  EXPECT_TRUE(status.isEmpty());

  EXPECT_EQ(THintRouter::ShortPart("One text"), "One text");
  // A hint without a bar serves as both its short and its long part.
  EXPECT_EQ(THintRouter::LongPart("One text"), "One text");
  EXPECT_EQ(THintRouter::ShortPart("Short|Long"), "Short");
}

TEST(HintRouter, StatusBarFollowsTheMouseFromControlToControlAndKeepsTheWindowsOwnMessages) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* off = new QRadioButton("off", &window);
  auto* statBar = new QRadioButton("status bar", &window);
  auto* group = new QWidget(&window);
  // The button sits inside a group with a hint of its own, so that leaving the button has an outer
  // hint to fall back to.
  auto* inGroup = new QPushButton("Paint", group);
  auto* plain = new QPushButton("No hint", &window);
  for (QWidget* w : {static_cast<QWidget*>(off), static_cast<QWidget*>(statBar), group,
                     static_cast<QWidget*>(plain)})
    layout->addWidget(w);
  inGroup->setToolTip("Paint|Paints the grid");
  group->setToolTip("The grid's group");
  auto* router = new THintRouter(&window, off, statBar);
  QString status = "Ready";
  router->ShowStatus = [&](const QString& text) { status = text; };
  window.show();
  auto enter = [](QWidget* w) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &event);
  };
  auto leave = [](QWidget* w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
  };

  // Only with the status bar chosen.
  enter(inGroup);
  EXPECT_EQ(status, "Ready");
  statBar->setChecked(true);
  // A control without a hint leaves the window's own message alone.
  enter(plain);
  EXPECT_EQ(status, "Ready");
  // At once on entering, not only when the tool-tip comes up.
  enter(inGroup);
  EXPECT_EQ(status, "Paints the grid");
  // Back over the group: the group's hint; then out where no hint is: the hint goes.
  leave(inGroup);
  EXPECT_EQ(status, "The grid's group");
  // The group's parent is the window, which has no hint, so there is no outer text left to show.
  leave(group);
  enter(plain);
  EXPECT_EQ(status, "");
  enter(group);
  // Leaving the window itself also takes away the hint, even though the group got no leave event
  // of its own.
  leave(&window);
  EXPECT_EQ(status, "");
}
