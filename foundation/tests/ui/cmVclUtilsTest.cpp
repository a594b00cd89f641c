/*
 * Checks small widget helpers: enabling and showing menu trees, deciding whether a control can
 * take the focus, marking double buffering, placing a splitter and reading window metrics. The
 * menu helpers work on the actions, so a button bound to one follows without being touched. The
 * focus tests go through the conditions one by one, undoing each before the next so that a single
 * cause explains each refusal.
 */
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/csWindowMetrics.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(VclUtils, ShowMenuItemTreeChangesTheActionsSoBoundControlsFollow) {
  QMenu file;
  QAction* open = file.addAction(QStringLiteral("Open"));
  QMenu* recent = file.addMenu(QStringLiteral("Recent"));
  QAction* first = recent->addAction(QStringLiteral("first"));
  QMenu* deeper = recent->addMenu(QStringLiteral("More"));
  QAction* deepest = deeper->addAction(QStringLiteral("deepest"));
  QToolButton button;
  button.setDefaultAction(first);

  // The second argument enables and the third shows. Disabling from the top reaches the menu's own
  // action, its items and the submenus at both depths.
  ShowMenuItemTree(&file, false, true);
  for (QAction* a : {file.menuAction(), open, recent->menuAction(), first, deepest})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_FALSE(button.isEnabled());

  // Starting from a submenu's action changes that branch only, so "Open" stays disabled.
  ShowMenuItemTree(recent->menuAction(), true);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_TRUE(deepest->isEnabled());
  EXPECT_TRUE(button.isEnabled());
  EXPECT_FALSE(open->isEnabled());

  ShowMenuItem(deepest, true, false);
  EXPECT_FALSE(deepest->isVisible());
  EXPECT_TRUE(HasAssignedAction(&button));
  EXPECT_FALSE(HasAssignedAction(&file));
}

TEST(VclUtils, FocusOnlyWhenTheControlAndItsParentsAllow) {
  QWidget window;
  QGroupBox box(&window);
  QLineEdit edit(&box);
  QLineEdit other(&window);
  EXPECT_FALSE(ControlCanFocus(&edit)); // window not shown yet
  window.show();
  EXPECT_TRUE(ControlCanFocus(&edit));
  EnableGroupBox(&box, false);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_FALSE(ControlCanFocus(&edit));
  // On a control that can't take the focus this does nothing, so callers need no check of their
  // own.
  SetFocusSafe(&edit);
  EXPECT_FALSE(edit.hasFocus());
  EnableGroupBox(&box, true);
  box.hide();
  EXPECT_FALSE(ControlCanFocus(&edit));
  box.show();
  edit.setFocusPolicy(Qt::NoFocus);
  EXPECT_FALSE(ControlCanFocus(&edit));
  EXPECT_FALSE(ControlCanFocus(nullptr));
}

TEST(VclUtils, DoubleBufferingSkipsRichTextEditors) {
  QWidget form;
  QLineEdit edit(&form);
  QTextEdit rich(&form);
  SetDoubleBufferedAll(&form, true);
  EXPECT_TRUE(form.property("doubleBuffered").toBool());
  EXPECT_TRUE(edit.property("doubleBuffered").toBool());
  // An invalid property means it was never set on the rich editor, which is more than its being
  // false.
  EXPECT_FALSE(rich.property("doubleBuffered").isValid());
}

TEST(VclUtils, SplitterGoesJustBelowTheControl) {
  QWidget form, panel(&form), splitter(&form);
  panel.setGeometry(5, 10, 100, 40);
  splitter.setGeometry(0, 0, 100, 4);
  PlaceSplitterBelow(&splitter, &panel);
  // A panel at y 10 with height 40 has its last pixel row at 10 + 40 - 1 = 49, and the splitter
  // starts on that row.
  EXPECT_EQ(splitter.y(), 49);
}

TEST(WindowMetrics, FollowTheStyleAndTheScrollBarsShown) {
  QPlainTextEdit area;
  area.resize(200, 100);
  // The width comes from the style, so it is available before the widget is shown.
  EXPECT_EQ(GetVScrollWidth(&area), area.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_GT(GetCaptionHeight(&area), 0);
  EXPECT_GT(GetMenuHeight(&area), 0);
  // Fixed policies make the result independent of whether the content needs scrolling.
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area.show();
  EXPECT_TRUE(HasVScrollBar(&area));
  EXPECT_FALSE(HasHScrollBar(&area));
  QWidget plain;
  // A widget that is no scroll area gives false.
  EXPECT_FALSE(HasVScrollBar(&plain));
}

} // namespace
} // namespace foundation
