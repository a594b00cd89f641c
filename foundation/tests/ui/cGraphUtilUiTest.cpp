/*
 * Checks how system colours follow the palette and how colour values convert to and from QColor.
 * The palette, the colour source and the style sheet belong to the whole process, so the tests put
 * them back.
 */
#include "foundation/ui/cGraphUtilUi.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(GraphUtilUi, SystemColoursFollowThePaletteOnceAsked) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  QApplication::setPalette(palette);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u); // the defaults until then
  UsePaletteSystemColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(10, 20, 30));
  EXPECT_EQ(ToQColor(clBtnFace), QColor(10, 20, 30));
  // 50 is a percentage: 10, 20, 30 become 5, 10, 15.
  EXPECT_EQ(DarkenColor(clBtnFace, 50), RGB(5, 10, 15));
  SetSystemColorSource(nullptr);
  QApplication::setPalette(saved);

  // Red sits in the lowest byte: 223 is DF and 88 is 58, giving 0x0058DF.
  EXPECT_EQ(FromQColor(QColor(223, 88, 0)), 0x0058DFu);
  EXPECT_EQ(ToQColor(0x5E005E), QColor(94, 0, 94));
}

TEST(GraphUtilUi, StyleSheetIsACustomStyle) {
  EXPECT_FALSE(CustomStyleActive());
  qApp->setStyleSheet(QStringLiteral("QWidget { color: black; }"));
  EXPECT_TRUE(CustomStyleActive());
  qApp->setStyleSheet(QString());
}

} // namespace
} // namespace foundation
