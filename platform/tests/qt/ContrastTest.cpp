/*
 * Checks the contrast ratio and the colour choices that rest on it, then the measuring of text in
 * a window that was really drawn. The first tests are pure colour arithmetic; the last needs a
 * running QApplication, because it shows widgets and reads their pixels from a grabbed image.
 */
#include "platform/qt/Contrast.h"

#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  // 21 is the largest possible ratio, (1 + 0.05) / (0 + 0.05); the order of the two colours must
  // not matter.
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor("#336699"), QColor("#336699")), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
  // These neighbouring greys hold the limit in place: #777777 reaches about 4.48 on white and
  // fails, #767676 about 4.54 and passes.
  EXPECT_FALSE(Readable(QColor("#777777"), Qt::white));
  EXPECT_TRUE(Readable(QColor("#767676"), Qt::white));
}

TEST(Contrast, PlainTextOnKeepsReadableTextElseTakesBlackOrWhite) {
  EXPECT_EQ(PlainTextOn(QColor("#336699"), Qt::white), QColor("#336699"));
  EXPECT_EQ(PlainTextOn(QColor("#e3e5e8"), QColor("#f0f0f0")), QColor(Qt::black));
  EXPECT_EQ(PlainTextOn(Qt::black, QColor("#1e1f22")), QColor(Qt::white));
}

TEST(Contrast, ReadableOnKeepsTheHueAndMovesAwayFromTheBackground) {
  const QColor link(0, 0, 255);
  EXPECT_EQ(ReadableOn(link, Qt::white), link); // already readable
  const QColor dark("#2b2d31");
  const QColor shade = ReadableOn(link, dark);
  EXPECT_TRUE(Readable(shade, dark));
  // Only the lightness may move: up on a dark background, down on a light one as checked below.
  EXPECT_EQ(shade.hslHue(), link.hslHue());
  EXPECT_GT(shade.lightness(), link.lightness());
  const QColor onLight = ReadableOn(QColor("#ffcc00"), Qt::white);
  EXPECT_TRUE(Readable(onLight, Qt::white));
  EXPECT_LT(onLight.lightness(), QColor("#ffcc00").lightness());
}

TEST(TextContrast, LabelsAreMeasuredOnWhatTheyAreDrawnOn) {
  QWidget window;
  window.setObjectName("window");
  // A filled white window gives the labels, which paint no background of their own, a known colour
  // behind them.
  window.setAutoFillBackground(true);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Qt::white);
  window.setPalette(palette);
  auto* layout = new QVBoxLayout(&window);
  auto* dark = new QLabel("Readable text", &window);
  dark->setObjectName("dark");
  dark->setStyleSheet("color: black;");
  auto* pale = new QLabel("Pale text", &window);
  pale->setObjectName("pale");
  pale->setStyleSheet("color: #c0c0c0;");
  auto* empty = new QLabel(&window);
  layout->addWidget(dark);
  layout->addWidget(pale);
  layout->addWidget(empty);
  window.resize(200, 100);
  window.show();
  // Lets the show and layout events run, so that the labels have their places before the window is
  // grabbed.
  QApplication::processEvents();
  const auto texts = testing_support::MeasureTexts(window, window, window.grab().toImage());
  ASSERT_EQ(texts.size(), 2u); // the empty label has nothing to read
  EXPECT_EQ(texts[0].Widget, "window/dark");
  EXPECT_EQ(texts[0].Background, QColor(Qt::white));
  // Black on white is 21 by arithmetic, but this ratio is measured on drawn text, so the bound
  // leaves room. The pale grey comes to about 1.8.
  EXPECT_GT(texts[0].Ratio, 15.0);
  EXPECT_LT(texts[1].Ratio, kMinTextContrast);
  const QString report = testing_support::LowContrastReport(texts);
  EXPECT_TRUE(report.startsWith("window/pale 'Pale text' ")) << report.toStdString();
  // One line end means one entry: the readable label is not reported.
  EXPECT_EQ(report.count('\n'), 1);
}

} // namespace
} // namespace platform
