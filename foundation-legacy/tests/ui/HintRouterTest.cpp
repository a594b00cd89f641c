#include "foundation-legacy/ui/HintRouter.h"

#include <QApplication>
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
  auto* router = new THintRouter(&window, off, statBar);
  QString status;
  router->ShowStatus = [&](const QString& text) { status = text; };
  window.show();
  auto ask = [&] {
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
    return QApplication::sendEvent(button, &event);
  };

  tips->setChecked(true);
  EXPECT_TRUE(ask());
  EXPECT_TRUE(status.isEmpty());
  statBar->setChecked(true);
  ask();
  EXPECT_EQ(status, "Starts the run over every file");
  status.clear();
  off->setChecked(true);
  EXPECT_TRUE(ask()); // swallowed
  EXPECT_TRUE(status.isEmpty());

  EXPECT_EQ(THintRouter::ShortPart("One text"), "One text");
  EXPECT_EQ(THintRouter::LongPart("One text"), "One text");
  EXPECT_EQ(THintRouter::ShortPart("Short|Long"), "Short");
}
