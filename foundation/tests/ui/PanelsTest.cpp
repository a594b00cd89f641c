/*
 * Checks the panels and the shared picture holder, mostly by drawing widgets into off-screen
 * images and comparing single pixels. A holder tells its registered links when its picture
 * changes, and a panel counts as a client of the holder only while it has no picture of its own.
 * Either side may be destroyed first, so both directions of that link are tested. The remaining
 * tests cover gradients, the bevel and the colour of the caption.
 */
#include "foundation/ui/BitmapHolder.h"
#include "foundation/ui/Paneles.h"
#include "foundation/ui/VclPanel.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvGradientPanel.h"
#include "platform/qt/Contrast.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace foundation;

namespace {

QImage Filled(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// The image is cleared first because a new QImage has undefined content, and pixels the widget
// leaves alone would otherwise differ from run to run.
QImage Render(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

TEST(BitmapHolder, TilesCoverTheAreaWithTheLastOnesCut) {
  // A 25 by 15 area with 10 by 10 tiles needs columns of 10, 10 and 5 and rows of 10 and 5, which
  // makes six tiles.
  const std::vector<QRect> tiles = TileRects({10, 10}, QRect(0, 0, 25, 15));
  std::vector<int> widths, heights;
  for (const QRect& t : tiles) {
    // The top row alone gives the widths and the left column alone gives the heights.
    if (t.top() == 0) widths.push_back(t.width());
    if (t.left() == 0) heights.push_back(t.height());
  }
  EXPECT_EQ(widths, (std::vector<int>{10, 10, 5}));
  EXPECT_EQ(heights, (std::vector<int>{10, 5}));
  EXPECT_EQ(tiles.size(), 6u);
  // An area away from the origin is cut at its own edges.
  EXPECT_EQ(TileRects({10, 10}, QRect(5, 5, 25, 15)).back(), QRect(25, 15, 5, 5));
  // A tile without width gives no tiles, as a step of 0 would never get across the area.
  EXPECT_TRUE(TileRects({0, 10}, QRect(0, 0, 25, 15)).empty());
}

TEST(BitmapHolder, TellsLinksInRegistrationOrderAndLetsThemGo) {
  auto holder = std::make_unique<TBitmapHolder>();
  std::vector<int> told;
  TLinkChange first, second;
  first.OnChange = [&](QObject* sender) {
    EXPECT_EQ(sender, holder.get());
    told.push_back(1);
  };
  second.OnChange = [&](QObject*) { told.push_back(2); };
  holder->RegisterChanges(&first);
  holder->RegisterChanges(&second);
  EXPECT_EQ(first.Sender(), holder.get());
  holder->SetBitmap(Filled({4, 4}, Qt::red));
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  {
    // A link takes itself off the holder when it is destroyed, so the count falls from 3 to 2
    // without a call.
    TLinkChange shortLived;
    holder->RegisterChanges(&shortLived);
    EXPECT_EQ(holder->ClientCount(), 3);
  }
  EXPECT_EQ(holder->ClientCount(), 2);
  holder->UnRegisterChanges(&first);
  EXPECT_EQ(first.Sender(), nullptr);
  holder->UnRegisterChanges(&first); // not registered: nothing
  // The second link is still registered, so the dying holder has to clear the link's pointer to
  // it.
  holder.reset();
  EXPECT_EQ(second.Sender(), nullptr);
}

TEST(Paneles, OwnBitmapWinsAndClearingItFollowsTheHolderAgain) {
  TBitmapHolder holder;
  holder.SetBitmap(Filled({8, 8}, Qt::green));
  TPaneles panel;
  panel.SetBevelOuter(bvNone);
  panel.resize(30, 20);
  panel.SetBitmapHolder(&holder);
  // The point 25, 15 lies outside the first 8 by 8 tile, so the colour there shows that the
  // picture is repeated.
  EXPECT_EQ(Render(panel).pixelColor(25, 15), QColor(Qt::green));
  panel.SetBitmap(Filled({8, 8}, Qt::blue));
  EXPECT_EQ(Render(panel).pixelColor(25, 15), QColor(Qt::blue));
  // A picture of its own takes the panel off the holder, and setting a null image registers it
  // again.
  EXPECT_EQ(holder.ClientCount(), 0);
  panel.SetBitmap(QImage());
  EXPECT_EQ(holder.ClientCount(), 1);
  holder.SetBitmap(Filled({8, 8}, Qt::yellow));
  EXPECT_EQ(Render(panel).pixelColor(25, 15), QColor(Qt::yellow));
  // Without any picture the panel shows its colour.
  panel.SetBitmapHolder(nullptr);
  panel.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(Render(panel).pixelColor(25, 15), QColor(1, 2, 3));
}

TEST(Paneles, ForgetsAHolderThatIsDestroyed) {
  // Declared outside the block so that the panel outlives the holder. Drawing it afterwards must
  // work without the old pointer.
  TPaneles panel;
  {
    TBitmapHolder holder;
    panel.SetBitmapHolder(&holder);
  }
  EXPECT_EQ(panel.BitmapHolder(), nullptr);
  panel.resize(10, 10);
  Render(panel);
}

TEST(GradPanel, GradientEndsAreExactlyTheColours) {
  TGradPanel panel;
  panel.resize(60, 46);
  // Color1 belongs to the bottom row, 45, and Color2 to the top row, 0. Both ends must match
  // exactly, without a rounding error.
  panel.SetColor1(0xFFC4C8);
  panel.SetColor2(0xEEE8C8);
  const QImage image = Render(panel);
  for (int x : {0, 30, 59}) {
    EXPECT_EQ(image.pixelColor(x, 0), ToQColor(0xEEE8C8)); // Color2 at the top
    EXPECT_EQ(image.pixelColor(x, 45), ToQColor(0xFFC4C8));
  }
  // A middle row that differs from the top rules out a flat fill.
  EXPECT_NE(image.pixelColor(30, 22), image.pixelColor(30, 0));

  QImage across = Filled({40, 5}, Qt::white);
  QPainter painter(&across);
  GradientFill(painter, across.rect(), RGB(255, 0, 0), RGB(0, 0, 255), gmHorizontal);
  painter.end();
  EXPECT_EQ(across.pixelColor(0, 2), QColor(255, 0, 0));
  EXPECT_EQ(across.pixelColor(39, 2), QColor(0, 0, 255));
}

TEST(GradPanel, WithoutTheGradientItIsAPlainPanelWithItsCaption) {
  TGradPanel gradient;
  TPanel plain;
  // The cast gives both list elements the same pointer type, without which the braced list would
  // not compile.
  for (TPanel* panel : {static_cast<TPanel*>(&gradient), &plain}) {
    panel->resize(120, 30);
    panel->SetCaption("Caption W");
  }
  gradient.SetShowGradient(false);
  EXPECT_EQ(Render(gradient), Render(plain));
  const QImage image = Render(plain);
  // Raised bevel: highlight at the top left, shadow at the bottom right.
  EXPECT_EQ(image.pixelColor(0, 10), ToQColor(clSystemColor | 20));
  EXPECT_EQ(image.pixelColor(119, 10), ToQColor(clBtnShadow));
  // The caption is drawn in the middle.
  bool ink = false;
  // Looks along the middle row for one pixel that is not the face colour, so the test does not
  // depend on the font's exact shapes.
  for (int x = 30; x < 90; ++x)
    ink |= image.pixelColor(x, 15) != ToQColor(clBtnFace);
  EXPECT_TRUE(ink);
}

} // namespace

namespace {

TEST(VclPanel, ACaptionReadsOnThePanelsOwnColourWhateverTheTextColour) {
  TPanel panel;
  const QColor face = ToQColor(panel.Color());
  // While the palette's text colour reads well on the face, the caption uses it unchanged.
  EXPECT_EQ(panel.CaptionColour(), panel.palette().color(QPalette::WindowText));
  // A dark skin's light text on the panel's own light face.
  QPalette light = panel.palette();
  light.setColor(QPalette::WindowText, QColor("#e3e5e8"));
  panel.setPalette(light);
  EXPECT_TRUE(platform::Readable(panel.CaptionColour(), face));
  // Black, not a grey shade of the skin's text: the captions are small and thin.
  EXPECT_EQ(panel.CaptionColour(), QColor(Qt::black));
}

} // namespace
