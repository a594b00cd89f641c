// The gradient control: the colour ramp with shift and rotation, the patterns of the styles, the
// painted pixels, updates and the custom pattern.
#include "apps/quillon/widgets/Gradient.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

QRgb Grey(int v) { return qRgb(v, v, v); }

QImage Shot(TGradient& g) { return g.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

TEST(GradientRamp, RunsFromBeginToEndWithShiftAndRotation) {
  const TGradientColors plain = GradientRamp(Qt::black, Qt::white, 0, 0);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(plain[size_t(i)], Grey(i)) << i;

  // Shift 50 moves the begin colour half way (rounded); -50 moves the end colour back.
  EXPECT_EQ(GradientRamp(Qt::black, Qt::white, 50, 0)[0], Grey(128));
  EXPECT_EQ(GradientRamp(Qt::black, Qt::white, 50, 0)[255], Grey(255));
  EXPECT_EQ(GradientRamp(Qt::black, Qt::white, -50, 0)[255], Grey(127));

  // Rotation 100: from the end colour back to the begin colour over the whole ramp.
  const TGradientColors back = GradientRamp(Qt::black, Qt::white, 0, 100);
  EXPECT_EQ(back[0], Grey(255));
  EXPECT_EQ(back[255], Grey(0));
  EXPECT_EQ(back[100], Grey(155));
  // Rotation -100: from the end colour down to the begin colour.
  const TGradientColors down = GradientRamp(QColor(0, 0, 200), QColor(200, 0, 0), 0, -100);
  EXPECT_EQ(down[0], qRgb(200, 0, 0));
  EXPECT_EQ(down[255], qRgb(0, 0, 200));
  // Rotation 50 (r = 128): up to the end colour at 127, then back.
  const TGradientColors peak = GradientRamp(Qt::black, Qt::white, 0, 50);
  EXPECT_EQ(peak[0], Grey(0));
  EXPECT_EQ(peak[127], Grey(255));
  EXPECT_EQ(peak[255], Grey(0));
}

TEST(GradientPattern, EachStyleHasItsSize) {
  const TGradientColors c = GradientRamp(Qt::black, Qt::white, 0, 0);
  const struct {
    TGradientStyle style;
    int w, h;
  } sizes[] = {{gsRadialC, 362, 362},    {gsRadialT, 362, 181},    {gsRadialB, 362, 181},
               {gsRadialL, 181, 362},    {gsRadialR, 181, 362},    {gsRadialTL, 181, 181},
               {gsRadialTR, 181, 181},   {gsRadialBL, 181, 181},   {gsRadialBR, 181, 181},
               {gsLinearH, 256, 1},      {gsLinearV, 1, 256},      {gsReflectedH, 1, 512},
               {gsReflectedV, 512, 1},   {gsDiagonalLF, 128, 129}, {gsDiagonalLB, 128, 129},
               {gsDiagonalRF, 256, 256}, {gsDiagonalRB, 256, 256}, {gsArrowL, 129, 256},
               {gsArrowR, 129, 256},     {gsArrowU, 256, 129},     {gsArrowD, 256, 129},
               {gsDiamond, 256, 256},    {gsButterfly, 256, 256},  {gsRadialRect, 512, 512}};
  for (const auto& s : sizes)
    EXPECT_EQ(GradientPattern(s.style, c).size(), QSize(s.w, s.h)) << s.style;

  // A few pixels: the begin colour at the radial centre and in the middle of the reflected
  // pattern, distances from the corner, the diagonal sums.
  EXPECT_EQ(GradientPattern(gsRadialC, c).pixel(180, 180), Grey(0));
  EXPECT_EQ(GradientPattern(gsRadialC, c).pixel(181, 181), Grey(0));
  EXPECT_EQ(GradientPattern(gsRadialC, c).pixel(0, 180), Grey(180));
  EXPECT_EQ(GradientPattern(gsRadialTL, c).pixel(30, 40), Grey(50));
  EXPECT_EQ(GradientPattern(gsReflectedH, c).pixel(0, 255), Grey(0));
  EXPECT_EQ(GradientPattern(gsReflectedH, c).pixel(0, 0), Grey(255));
  EXPECT_EQ(GradientPattern(gsReflectedH, c).pixel(0, 511), Grey(255));
  EXPECT_EQ(GradientPattern(gsDiagonalLF, c).pixel(127, 128), Grey(255));
  EXPECT_EQ(GradientPattern(gsDiagonalRB, c).pixel(10, 200), Grey(190));
  EXPECT_EQ(GradientPattern(gsRadialRect, c).pixel(300, 500), Grey(11));
}

TEST(Gradient, PaintsTheRampStretchedOverTheControl) {
  TGradient g;
  g.resize(256, 20);
  g.SetColorBegin(Qt::black);
  g.SetColorEnd(Qt::white);
  g.SetStyle(gsLinearH);
  const QImage shot = Shot(g);
  for (int x = 0; x < 256; ++x)
    EXPECT_EQ(shot.pixel(x, 10), Grey(x)) << x;

  // Reverse swaps the colours.
  g.SetReverse(true);
  const QImage reversed = Shot(g);
  EXPECT_EQ(reversed.pixel(0, 10), Grey(255));
  EXPECT_EQ(reversed.pixel(255, 10), Grey(0));

  // Stretched over twice the width, each ramp entry covers two pixels.
  g.SetReverse(false);
  g.resize(512, 10);
  const QImage wide = Shot(g);
  EXPECT_EQ(wide.pixel(200, 5), Grey(100));
  EXPECT_EQ(wide.pixel(201, 5), Grey(100));
}

TEST(Gradient, SettingsAreClampedAndDefaultsHold) {
  TGradient g;
  EXPECT_EQ(g.Style(), gsRadialC);
  EXPECT_EQ(g.ColorBegin(), QColor(Qt::white));
  EXPECT_EQ(g.size(), QSize(100, 100));
  EXPECT_TRUE(g.PatternReady());
  g.SetShift(120);
  EXPECT_EQ(g.Shift(), 100);
  g.SetRotation(-150);
  EXPECT_EQ(g.Rotation(), -100);
  g.SetUseSysColors(true);
  EXPECT_TRUE(g.UseSysColors());
  g.SetColorEnd(Qt::red);
  EXPECT_FALSE(g.UseSysColors());
}

TEST(Gradient, CustomStyleCheckersTheColoursOrAsksTheHandler) {
  TGradient g;
  g.SetColorBegin(Qt::blue);
  g.SetColorEnd(Qt::yellow);
  g.SetShift(50); // the checker takes the colours before the shift
  g.SetStyle(gsCustom);
  const QImage shot = Shot(g);
  EXPECT_EQ(shot.pixel(25, 25), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(75, 75), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(75, 25), qRgb(255, 255, 0));
  EXPECT_EQ(shot.pixel(25, 75), qRgb(255, 255, 0));

  int calls = 0;
  g.OnCustom = [&](TGradient&, const TGradientColors& colors, QImage& pattern) {
    ++calls;
    pattern = QImage(1, 1, QImage::Format_RGB32);
    pattern.setPixel(0, 0, colors[255]);
  };
  g.InvalidatePattern();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Shot(g).pixel(50, 50), qRgb(255, 255, 0));
}

TEST(Gradient, UpdatesRebuildOnceAtTheEnd) {
  TGradient g;
  g.BeginUpdate();
  g.BeginUpdate();
  g.SetStyle(gsLinearV);
  g.SetColorBegin(Qt::black);
  QImage copy;
  EXPECT_FALSE(g.PatternReady());
  EXPECT_FALSE(g.CopyPatternTo(&copy));
  g.EndUpdate();
  EXPECT_FALSE(g.PatternReady());
  g.EndUpdate();
  ASSERT_TRUE(g.CopyPatternTo(&copy));
  EXPECT_EQ(copy.size(), QSize(1, 256));
  EXPECT_EQ(copy.pixel(0, 0), Grey(0));
  EXPECT_FALSE(g.CopyPatternTo(nullptr));
}

TEST(Gradient, ShapesClipThePatternAndDrawTheBorder) {
  QWidget parent;
  parent.setAutoFillBackground(true);
  QPalette pal = parent.palette();
  pal.setColor(QPalette::Window, QColor(10, 200, 10));
  parent.setPalette(pal);
  parent.resize(120, 100);
  auto* g = new TGradient(&parent);
  g->setGeometry(0, 0, 120, 100);
  g->SetColorBegin(Qt::white);
  g->SetColorEnd(Qt::white);
  g->SetShape(stCircle);
  g->SetBorderWidth(4);
  g->SetBorderColor(Qt::red);
  const QImage shot = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(2, 2), qRgb(10, 200, 10));     // outside the circle: the parent shows
  EXPECT_EQ(shot.pixel(60, 50), qRgb(255, 255, 255)); // inside: the pattern
  EXPECT_EQ(shot.pixel(60, 3), qRgb(255, 0, 0));      // the border at the top of the circle
}

TEST(Gradient, TheBorderIsAsThickOnEverySide) {
  for (const int width : {1, 2, 3, 4}) {
    TGradient g;
    g.resize(120, 100);
    g.SetColorBegin(Qt::white);
    g.SetColorEnd(Qt::white);
    g.SetBorderWidth(width);
    g.SetBorderColor(Qt::red);
    const QImage shot = Shot(g);
    auto redRun = [&](int x, int y, int dx, int dy) {
      int n = 0;
      for (; x >= 0 && y >= 0 && x < 120 && y < 100 && shot.pixel(x, y) == qRgb(255, 0, 0);
           x += dx, y += dy)
        ++n;
      return n;
    };
    const int left = redRun(0, 50, 1, 0);
    EXPECT_GE(left, width / 2) << width;
    EXPECT_EQ(redRun(119, 50, -1, 0), left) << width;
    EXPECT_EQ(redRun(60, 0, 0, 1), left) << width;
    EXPECT_EQ(redRun(60, 99, 0, -1), left) << width;
  }
}
