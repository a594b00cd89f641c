/*
 * Tests a panel that folds down to a narrow strip and back, by calling it directly and by sending
 * it mouse events. Geometry is checked in exact pixels made up of glyph, bevel and separator
 * sizes, so a change to a default glyph or bevel shows up here. What is painted is checked by
 * rendering the panel into an image and reading single pixels. Other tests cover the events around
 * a fold, the vetoing handler, a surrounding layout, and the client window that takes over
 * children, picture and bevels.
 */
#include "foundation/ui/FoldPanel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace foundation;

namespace {

// Fills the two button fields as Qt does: "button" is the one that caused the event, "buttons"
// those held after it. A release therefore names the left button but has none held, and a move has
// neither.
void Mouse(QWidget& target, QEvent::Type type, QPoint at) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &event);
}

// Takes separate points, so a test can press on the fold button and let go elsewhere.
void Click(QWidget& target, QPoint down, QPoint up) {
  Mouse(target, QEvent::MouseButtonPress, down);
  Mouse(target, QEvent::MouseButtonRelease, up);
}

QImage Render(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  widget.render(&image);
  return image;
}

// A panel placed by hand in a window without a layout.
struct Placed {
  // The panel is a child of the form, which deletes it, so the raw pointer needs no cleanup. The
  // 300 by 200 size is what later tests expect back after expanding.
  Placed() {
    form.resize(400, 400);
    panel = new TFoldPanel(&form);
    panel->setGeometry(10, 50, 300, 200);
    form.show();
  }
  QWidget form;
  TFoldPanel* panel;
};

TEST(FoldPanel, StartsExpandedWithTheVerticalGlyphs) {
  TFoldPanel panel;
  EXPECT_TRUE(panel.isExpanded());
  EXPECT_TRUE(panel.Folding());
  EXPECT_EQ(panel.Orientation(), foVertical);
  EXPECT_EQ(panel.FoldPosition(), fpLeftTop);
  // Blue is in the high byte of this colour and red in the low one, so the value is aqua, with no
  // red.
  EXPECT_EQ(panel.FoldActiveColor(), 0xFFFF00u);
  // The collapse glyph runs along the side of the open panel and is tall, the expand glyph lies
  // flat in the strip. Horizontal orientation swaps the two shapes.
  EXPECT_EQ(panel.GlyphCollaps().size(), QSize(12, 41));
  EXPECT_EQ(panel.GlyphExpand().size(), QSize(41, 12));
  EXPECT_FALSE(panel.CaptionFontStored());
  EXPECT_EQ(DefaultFoldGlyph(true, foHorizontal).size(), QSize(12, 41));
  EXPECT_EQ(DefaultFoldGlyph(false, foHorizontal).size(), QSize(41, 12));
  // The client lies beside the button strip: glyph 12 + bevel 1 + separator 2.
  panel.resize(200, 100);
  EXPECT_EQ(panel.GetClientWindow()->geometry().left(), 15);
}

TEST(FoldPanel, BottomButtonCollapsesAndExpandsKeepingTheBottomEdge) {
  Placed p;
  p.panel->SetFoldPosition(fpLeftBottom);
  std::vector<std::string> events;
  p.panel->BeforeCollaps = [&](QObject*) { events.push_back("before collapse"); };
  p.panel->AfterCollaps = [&](QObject*) { events.push_back("after collapse"); };
  p.panel->BeforeExpand = [&](QObject*) { events.push_back("before expand"); };
  p.panel->AfterExpand = [&](QObject*) { events.push_back("after expand"); };
  // The top is 50 and the height 200, so the bottom is 249. Collapsed to 14 pixels the panel has
  // to move down to a top of 236 to keep it.
  const int bottom = p.panel->geometry().bottom();
  p.panel->Collaps();
  EXPECT_TRUE(p.panel->isCollapsed());
  EXPECT_EQ(p.panel->height(), 12 + 2); // the expand glyph and the raised bevel
  EXPECT_EQ(p.panel->geometry().bottom(), bottom);
  EXPECT_TRUE(p.panel->GetClientWindow()->isHidden());
  p.panel->Expand();
  EXPECT_EQ(p.panel->height(), 200);
  EXPECT_EQ(p.panel->geometry().bottom(), bottom);
  EXPECT_FALSE(p.panel->GetClientWindow()->isHidden());
  EXPECT_EQ(events, (std::vector<std::string>{"before collapse", "after collapse", "before expand",
                                              "after expand"}));
}

TEST(FoldPanel, ALayoutKeepsTheCollapsedHeightWhileTheWidthFollows) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* panel = new TFoldPanel(&form);
  // The fixed height binds the layout, so folding has to change this limit too; a plain resize
  // would be undone at the next layout pass.
  panel->setFixedHeight(120);
  layout->addWidget(panel);
  layout->addStretch();
  form.resize(300, 400);
  form.show();
  QApplication::processEvents();
  panel->Collaps();
  // Makes the layout work again while the panel is collapsed, which is when a forgotten height
  // limit would show.
  form.resize(500, 300);
  layout->activate();
  EXPECT_EQ(panel->height(), 14);
  EXPECT_GT(panel->width(), 400);
  panel->Expand();
  layout->activate();
  EXPECT_EQ(panel->height(), 120);
}

TEST(FoldPanel, ChangingOrientationKeepsItCollapsedAlongTheNewAxis) {
  Placed p;
  p.panel->Collaps();
  p.panel->SetOrientation(foHorizontal);
  EXPECT_TRUE(p.panel->isCollapsed());
  // The height returns to its full 200 as the width shrinks to the strip, so the full size along
  // both axes has to be remembered across the switch.
  EXPECT_EQ(p.panel->height(), 200);
  EXPECT_EQ(p.panel->width(), 12 + 2);
  EXPECT_EQ(p.panel->GlyphExpand().size(), QSize(12, 41));
  p.panel->Expand();
  EXPECT_EQ(p.panel->width(), 300);
}

TEST(FoldPanel, OnlyAPressAndReleaseOnTheButtonFolds) {
  Placed p;
  const QPoint on = p.panel->FoldRect().center();
  const QPoint off(200, 150);
  int clicks = 0;
  p.panel->OnClick = [&](QObject*) { ++clicks; };
  // A press and release that do not both hit the button count as an ordinary click on the panel,
  // whichever of the two misses.
  Click(*p.panel, on, off);
  EXPECT_TRUE(p.panel->isExpanded());
  Click(*p.panel, off, on);
  EXPECT_TRUE(p.panel->isExpanded());
  EXPECT_EQ(clicks, 2);
  Click(*p.panel, on, on);
  EXPECT_TRUE(p.panel->isCollapsed());
  // The click that folds does not raise OnClick, so the count stays at 2.
  EXPECT_EQ(clicks, 2);
  // The expand glyph of the collapsed strip unfolds it again.
  Click(*p.panel, p.panel->FoldRect().center(), p.panel->FoldRect().center());
  EXPECT_TRUE(p.panel->isExpanded());
}

TEST(FoldPanel, AHandlerCanRefuseTheFoldAndIsStillTold) {
  Placed p;
  std::vector<TFoldStatus> told;
  // The flag is passed by reference: clearing it before the fold cancels the fold.
  p.panel->OnFoldClick = [](QObject*, TFoldStatus, bool& doIt) { doIt = false; };
  p.panel->OnFoldClicked = [&](QObject*, TFoldStatus status, bool& doIt) {
    EXPECT_FALSE(doIt);
    told.push_back(status);
  };
  Click(*p.panel, p.panel->FoldRect().center(), p.panel->FoldRect().center());
  EXPECT_TRUE(p.panel->isExpanded());
  // The second handler runs even after a refusal and gets the status the panel still has, along
  // with the cleared flag.
  EXPECT_EQ(told, std::vector<TFoldStatus>{fsExpanded});
}

TEST(FoldPanel, WithoutFoldingItCannotCollapseAndExpandsWhenCollapsed) {
  Placed p;
  p.panel->Collaps();
  // Turning folding off opens a collapsed panel first, since its contents would otherwise stay
  // hidden with no button to bring them back.
  p.panel->SetFolding(false);
  EXPECT_TRUE(p.panel->isExpanded());
  EXPECT_EQ(p.panel->height(), 200);
  p.panel->Collaps();
  EXPECT_TRUE(p.panel->isExpanded());
  // The client then takes the whole inside of the panel.
  EXPECT_EQ(p.panel->GetClientWindow()->geometry().left(), 1);
}

TEST(FoldPanel, HoveringAnotherButtonRevertsTheFirstGlyphAtOnce) {
  QWidget form;
  form.resize(400, 400);
  auto* a = new TFoldPanel(&form);
  auto* b = new TFoldPanel(&form);
  a->setGeometry(0, 0, 200, 100);
  b->setGeometry(0, 150, 200, 100);
  form.show();
  // A silver pixel of the collapse glyph's tab; ANDed with aqua its red goes.
  const QPoint tab = a->FoldRect().topLeft() + QPoint(3, 30);
  const QColor normal = Render(*a).pixelColor(tab);
  EXPECT_EQ(normal, QColor(192, 192, 192));
  Mouse(*a, QEvent::MouseMove, a->FoldRect().center());
  // Aqua is (0, 255, 255), so silver (192, 192, 192) keeps its green and blue and loses its red.
  EXPECT_EQ(Render(*a).pixelColor(tab), QColor(0, 192, 192));
  // No leave event goes to the first panel. The hover on the second one alone has to restore it,
  // so the panels must know of each other's highlight.
  Mouse(*b, QEvent::MouseMove, b->FoldRect().center());
  EXPECT_EQ(Render(*a).pixelColor(tab), normal);
  EXPECT_EQ(Render(*b).pixelColor(tab), QColor(0, 192, 192));
}

TEST(FoldPanel, ChildrenGivenToThePanelMoveIntoTheClient) {
  Placed p;
  auto* label = new QLabel(QStringLiteral("inside"), p.panel);
  // The move is checked after the pending events have run, because the panel learns of a new child
  // while that child is still being constructed.
  QApplication::processEvents();
  EXPECT_EQ(label->parentWidget(), p.panel->GetClientWindow());
  // Qt hides a widget when its parent changes, so the panel has to show it again after the move.
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(p.panel->ControlCount(), 1);
  EXPECT_EQ(p.panel->Controls(0), label);
}

TEST(FoldPanel, PictureAndClientBevelsAreTheClients) {
  Placed p;
  TBitmapHolder holder;
  QImage tile(8, 8, QImage::Format_ARGB32);
  tile.fill(QColor(0x12, 0x34, 0x56));
  holder.SetBitmap(tile);
  p.panel->SetBitmapHolder(&holder);
  // The panel keeps no separate setting: the client gets the same holder pointer, and the client
  // bevels go the same way.
  EXPECT_EQ(p.panel->GetClientWindow()->BitmapHolder(), &holder);
  p.panel->SetClientBevelOuter(bvLowered);
  p.panel->SetClientBevelWidth(2);
  EXPECT_EQ(p.panel->GetClientWindow()->BevelOuter(), bvLowered);
  EXPECT_EQ(p.panel->ClientBevelWidth(), 2);
  EXPECT_EQ(p.panel->ClientBevelInner(), bvNone);
  const QImage image = Render(*p.panel);
  const QRect client = p.panel->GetClientWindow()->geometry();
  EXPECT_EQ(image.pixelColor(client.center()), QColor(0x12, 0x34, 0x56));
  QImage own(8, 8, QImage::Format_ARGB32);
  own.fill(QColor(0x65, 0x43, 0x21));
  p.panel->SetBitmap(own); // its own picture wins over the holder's
  EXPECT_EQ(Render(*p.panel).pixelColor(client.center()), QColor(0x65, 0x43, 0x21));
  EXPECT_EQ(p.panel->Bitmap().size(), QSize(8, 8));
}

TEST(FoldPanel, TheCollapsedStripShowsTheCaptionBesideTheButton) {
  Placed p;
  p.panel->SetCaption(QStringLiteral("Reference sequence"));
  p.panel->Collaps();
  const QImage image = Render(*p.panel);
  // Samples the background near the right end of the strip, at half its height of 14 pixels.
  const QColor face = image.pixelColor(p.panel->width() - 5, 7);
  int ink = 0;
  // Starts at x = 55, beyond the 41-pixel glyph, so the differing pixels come from the caption.
  // The low threshold below leaves room for different fonts.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 55; x < 150; ++x)
      ink += image.pixelColor(x, y) != face;
  EXPECT_GT(ink, 20);
}

} // namespace
