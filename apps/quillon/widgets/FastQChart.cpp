/*
 * Paints data series into an in-memory picture that the widget then shows and saves as PNG.
 * DrawGraph is the centre: it makes a fresh FPicture, Layout places the ground line and graph
 * rectangle, ComputeExtents derives the pixel scales from the data, and the axis, legend and curve
 * painters read those results, so the order is fixed. A paint event just copies the finished
 * picture, so changed data or settings stay unseen until the next DrawGraph. Connected lines
 * bypass the painter and blend straight into FPicture.
 */
#include "apps/quillon/widgets/FastQChart.h"

#include "foundation-legacy/Round51.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/qt/Contrast.h"
#include "platform/qt/UiFont.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace quillon {
namespace {

// A caller's step is taken only when it is not finer than the automatic one (the axis then keeps
// at most about MostTicks ticks, however far the data reach) and still leaves a labelled tick
// above zero (a step of 10 on a count of 3 would label only the 0).
int TickStep(int Asked, int Extent, int MostTicks) {
  // With an extent of 250 and MostTicks of 50 the automatic step is 5: asking for 10 gives 10,
  // asking for 3 gives 5, and asking for 200 gives 5 too, because twice 200 exceeds the extent.
  // The lower bound of 1 keeps the tick loops moving when the extent is small.
  const int automatic = std::max(Extent / MostTicks, 1);
  return Asked > automatic && Asked * 2 <= Extent ? Asked : automatic;
}

int R51(double x) { return static_cast<int>(legacy::round51(x)); }

// The chart's font at a size in points, laid out for 96 dpi whatever the picture's resolution.
QFont ChartFont(int points) {
  QFont font = platform::UiFont();
  font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
  return font;
}

// Text with its top left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text) {
  p.drawText(x, y + p.fontMetrics().ascent(), text);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

// The outline of exactly the pixels of r in the pen's colour.
void Outline(QPainter& p, const QRect& r) {
  // drawRect with a one-pixel pen covers one column and one row more than the rectangle's size,
  // hence the shrink by 1. A rectangle one pixel wide or high would shrink to nothing, so it is
  // filled instead.
  if (r.width() <= 1 || r.height() <= 1)
    p.fillRect(r, p.pen().color());
  else
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// One pixel blended with the colour at weight w.
void Plot(QImage& image, int x, int y, const QColor& c, double w) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || w <= 0) return;
  w = std::min(w, 1.0);
  const QRgb old = image.pixel(x, y);
  auto mix = [w](int o, int n) { return int(std::nearbyint((1 - w) * o + w * n)); };
  image.setPixel(
      x, y, qRgb(mix(qRed(old), c.red()), mix(qGreen(old), c.green()), mix(qBlue(old), c.blue())));
}

double Frac(double x) { return x - std::floor(x); }

} // namespace

void DrawWuLine(QImage& Image, const QColor& Color, double X1, double Y1, double X2, double Y2) {
  const bool steep = std::abs(Y2 - Y1) > std::abs(X2 - X1);
  // A line taller than wide has its coordinates exchanged, so that the walk takes one step per
  // pixel along the longer direction and leaves no gaps; plot exchanges them back.
  if (steep) {
    std::swap(X1, Y1);
    std::swap(X2, Y2);
  }
  if (X1 > X2) {
    std::swap(X1, X2);
    std::swap(Y1, Y2);
  }
  auto plot = [&](int x, int y, double w) {
    if (steep)
      Plot(Image, y, x, Color, w);
    else
      Plot(Image, x, y, Color, w);
  };
  const double dx = X2 - X1;
  const double dy = Y2 - Y1;
  // After the exchange dy is no larger than dx in size, so a dx of 0 means that both ends coincide
  // and the gradient is 0 too.
  const double gradient = dx == 0 ? dy : dy / dx;

  // First end.
  double xend = std::nearbyint(X1);
  double yend = Y1 + gradient * (xend - X1);
  // The share of the end pixel that the line covers: from X1 = 10.25 to the pixel's edge at 10.5
  // it is 0.25. An end at a whole coordinate gets 0.5.
  double xgap = 1 - Frac(X1 + 0.5);
  const int xpxl1 = int(xend);
  const int ypxl1 = int(std::floor(yend));
  plot(xpxl1, ypxl1, (1 - Frac(yend)) * xgap);
  plot(xpxl1, ypxl1 + 1, Frac(yend) * xgap);
  double intery = yend + gradient;

  // Second end.
  xend = std::nearbyint(X2);
  yend = Y2 + gradient * (xend - X2);
  xgap = Frac(X2 + 0.5);
  const int xpxl2 = int(xend);
  const int ypxl2 = int(std::floor(yend));
  plot(xpxl2, ypxl2, (1 - Frac(yend)) * xgap);
  plot(xpxl2, ypxl2 + 1, Frac(yend) * xgap);

  // Only the part inside the picture is walked, however far outside the ends lie.
  const int limit = steep ? Image.height() : Image.width();
  const int from = std::max(xpxl1 + 1, 0);
  const int to = std::min(xpxl2, limit);
  // Skipped columns still count for the height: with the first end at -10 the walk starts at 0
  // instead of -9, so nine gradients are added at once.
  intery += gradient * (from - (xpxl1 + 1));
  for (int x = from; x < to; ++x) {
    const int y = int(std::floor(intery));
    plot(x, y, 1 - Frac(intery));
    plot(x, y + 1, Frac(intery));
    intery += gradient;
  }
}

QImage ControlToBitmap(QWidget* Control) {
  platform::Assert(Control != nullptr, "Cannot copy control image. Control is NIL!");
  QImage image(Control->size(), QImage::Format_RGB32);
  image.fill(Control->palette().color(Control->backgroundRole()));
  Control->render(&image);
  return image;
}

QByteArray ControlToPng(QWidget* Control) {
  const QImage image = ControlToBitmap(Control);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// ---- TFastQChart ----

TFastQChart::TFastQChart(QWidget* parent) : QWidget(parent) {
  XAxis.LengthDp = 100;
  XAxis.PixSize = 12;
  YAxis.LengthDp = 50;
  YAxis.PixSize = 25;
  // Qt then skips erasing the widget before a paint, which is why paintEvent has to cover the
  // whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TFastQChart::~TFastQChart() = default;

TCurve& TFastQChart::Curve(int Index) const {
  platform::Assert(Index >= 0 && Index < CurveCount(), "Curve index out of range");
  return *FCurves[size_t(Index)];
}

TCurve* TFastQChart::CreateCurve() {
  // Each series is a separate heap object, so the returned pointer stays valid when the vector
  // grows. Clear and FakeData destroy the series and end that.
  FCurves.push_back(std::make_unique<TCurve>());
  return FCurves.back().get();
}

TCurve* TFastQChart::CreateCurve(const std::string& LegendText, const QColor& Color,
                                 TPlotTypes PlotType) {
  TCurve* curve = CreateCurve();
  curve->Legend = LegendText;
  curve->Color = Color;
  curve->PlotType = PlotType;
  return curve;
}

void TFastQChart::Clear() {
  FCurves.clear();
  DrawGraph();
}

// Needs FPicture at its final size and leaves the 7-point font on the painter for the axis labels.
// The ground line leaves room for what goes below it: with a height of 200, a PixSize of 12, a
// label spacing of 5 and no legend underneath, it lies at 200 - (12 + 5 + 15) = 168.
void TFastQChart::Layout(QPainter& Painter) {
  Painter.setFont(ChartFont(7));
  FTextHeight = Painter.fontMetrics().boundingRect("Tp").height() + 3;
  const int w = FPicture.width();
  const int h = FPicture.height();
  if (FLegendInside || !FDrawLegend)
    FGround = h - (XAxis.PixSize + FLabelSpacing + 15);
  else
    FGround = h - (XAxis.PixSize + FLabelSpacing + FTextHeight + 2 * FLegendSpacing);
  FGraphRect = QRect(QPoint(YAxis.PixSize - FLabelSpacing, FLabelSpacing),
                     QPoint(w - FLabelSpacing, FGround));
}

// Needs the rectangle from Layout. A series of 100 points gives an X extent of 103, which leaves
// free room at the right; without points the former extent stays. The highest value starts at 0,
// so series without a positive value leave the Y extent alone.
void TFastQChart::ComputeExtents() {
  size_t longest = 0;
  int64_t highest = 0;
  for (const auto& c : FCurves) {
    longest = std::max(longest, c->DataPoints.size());
    for (int64_t v : c->DataPoints)
      highest = std::max(highest, v);
    // The upper ends of whiskers and bars must fit in the graph too.
    if (c->PlotType.Has(plWisker) || c->PlotType.Has(plBar))
      for (int64_t v : c->DataPoints2)
        highest = std::max(highest, v);
  }
  if (longest > 0) XAxis.LengthDp = R51(double(longest) * 1.03);
  if (FScaleDownYAxis && highest > 0) YAxis.LengthDp = R51(double(highest) * 1.03);
  // A caller's extent of 0 would make the scale infinite.
  XAxis.LengthDp = std::max(XAxis.LengthDp, 1);
  YAxis.LengthDp = std::max(YAxis.LengthDp, 1);
  XAxis.LengthPx = FGraphRect.right() - FGraphRect.left();
  YAxis.LengthPx = FGraphRect.bottom() - FGraphRect.top();
  XAxis.ScaleFactor = double(XAxis.LengthPx) / XAxis.LengthDp;
  YAxis.ScaleFactor = double(YAxis.LengthPx) / YAxis.LengthDp;
  // Half the width of one data point, 2 pixels at a scale of 4. It moves ticks and points to the
  // middle of their slot, and DrawCurve also uses it as half the width of bars and whisker caps.
  FHalfSlot = FShiftHalfTick ? XAxis.ScaleFactor / 2 : 0;
  XAxis.FTickEvery = TickStep(XAxis.TickEvery, XAxis.LengthDp, 50);
  YAxis.FTickEvery = TickStep(YAxis.TickEvery, YAxis.LengthDp, 10);
}

void TFastQChart::DrawXAxis(QPainter& Painter) {
  const int left = FGraphRect.left();
  if (FShowLabelRect) {
    Painter.setPen(QColor(192, 192, 192));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(left, FGround + 1, XAxis.LengthPx, XAxis.PixSize + FLabelSpacing);
  }
  Painter.setPen(Qt::black);
  Line(Painter, left, FGround, FGraphRect.right(), FGround);
  // With a scale of zero or less x would not move to the right, and the tick loop below could not
  // end.
  if (XAxis.LengthPx <= 0) return;

  const double step = XAxis.FTickEvery;
  if (FZebra) {
    // Every other tick slot is striped.
    const int slot = std::max(1, R51(step * XAxis.ScaleFactor));
    for (int i = 0;; i += 2) {
      const int x = left + R51(i * step * XAxis.ScaleFactor);
      if (x >= FGraphRect.right()) break;
      Painter.fillRect(
          QRect(x, FLabelSpacing, std::min(slot, FGraphRect.right() - x), FGround - FLabelSpacing),
          FZebraColor);
    }
  }

  const QColor labelColour = platform::ReadableOn(XAxis.Color, FBkgColor);
  QPen guide(FVertGuideClr, 1, Qt::DotLine);
  int labelEnd = std::numeric_limits<int>::min(); // right edge of the last label drawn
  for (double v = 0;; v += step) {
    const int x = left + R51(v * XAxis.ScaleFactor + FHalfSlot);
    // Up to the graph's right edge, so that the last points get their ticks too.
    if (x > FGraphRect.right()) break;
    Painter.setPen(Qt::black);
    Line(Painter, x, FGround + 3, x, FGround);
    if (FVerticalGuides) {
      Painter.setPen(guide);
      Line(Painter, x, FGround - 5, x, 3 * FLabelSpacing);
    }
    QString label;
    // Offset shifts the numbers shown but not the lookup in Labels, which goes by the data index.
    // An index past the end of Labels leaves the tick without text.
    if (XAxis.ShowTickValues)
      label = QString::number(R51(v + XAxis.Offset));
    else if (const int i = R51(v); i >= 0 && size_t(i) < XAxis.Labels.size())
      label = QString::fromStdString(XAxis.Labels[size_t(i)]);
    // A label that would run into the one before it is left out.
    const int labelWidth = Painter.fontMetrics().horizontalAdvance(label);
    // After a label ending at 60, one starting at 62 is dropped and one starting at 63 is drawn.
    // Since labelEnd starts at the smallest int, the first label that is not empty passes this
    // test.
    if (!label.isEmpty() && x - labelWidth / 2 > labelEnd + 2) {
      Painter.setPen(labelColour);
      TextOut(Painter, x - labelWidth / 2, FGround + XAxis.PixSize / 2, label);
      labelEnd = x - labelWidth / 2 + labelWidth;
    }
  }
  if (!XAxis.Name.empty()) {
    const QString name = QString::fromStdString(XAxis.Name);
    Painter.setPen(platform::ReadableOn(QColor(128, 128, 128), FBkgColor));
    TextOut(Painter, FPicture.width() - 4 - Painter.fontMetrics().horizontalAdvance(name),
            FGround + 18, name);
  }
}

void TFastQChart::DrawYAxis(QPainter& Painter) {
  const int left = FGraphRect.left();
  Painter.setPen(Qt::black);
  Line(Painter, left, FGround, left, FLabelSpacing);
  const QColor labelColour = platform::ReadableOn(YAxis.Color, FBkgColor);
  // v is the distance down from the graph's top, so the value shown is LengthDp - v. With an
  // extent of 103 and a step of 10, v = 103 lands on the ground line and stands for 0, v = 93
  // stands for 10, and the last, v = 3, for 100.
  for (double v = YAxis.LengthDp; v > 0; v -= YAxis.FTickEvery) {
    const int y = R51(v * YAxis.ScaleFactor) + FLabelSpacing;
    Painter.setPen(Qt::black);
    Line(Painter, left - 3, y, left + 1, y);
    if (YAxis.ShowTickValues) {
      Painter.setPen(labelColour);
      TextOut(Painter, 5, y - 6,
              QString::fromStdString(legacy::FloatToTextCut(1, YAxis.LengthDp - v)));
    }
  }
  // These labels go by data unit, not by tick: entry i stands i units above the ground line, and
  // empty entries hold the place of units without text.
  if (!YAxis.ShowTickValues) {
    Painter.setPen(labelColour);
    for (size_t i = 0; i < YAxis.Labels.size(); ++i)
      if (!YAxis.Labels[i].empty())
        TextOut(Painter, 5, R51(FGround - double(i) * YAxis.ScaleFactor) - 6,
                QString::fromStdString(YAxis.Labels[i]));
  }
}

void TFastQChart::DrawLegendBox(QPainter& Painter) {
  Painter.setFont(ChartFont(8));
  const QFontMetrics fm = Painter.fontMetrics();
  QPen box(Qt::blue, 1, Qt::DotLine);
  if (FLegendInside) {
    int widest = 0;
    for (const auto& c : FCurves)
      widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(c->Legend)));
    const int left = FGraphRect.left() + 20;
    FLegendRect =
        QRect(QPoint(left, 20), QPoint(left + widest + 3 + 2 * FLegendSpacing,
                                       20 + 2 * FLegendSpacing + CurveCount() * FTextHeight));
    Painter.setPen(box);
    Painter.setBrush(FBkgColor);
    Painter.drawRect(FLegendRect);
    for (int i = 0; i < CurveCount(); ++i) {
      Painter.setPen(platform::ReadableOn(FCurves[size_t(i)]->Color, FBkgColor));
      TextOut(Painter, left + FLegendSpacing, 20 + FLegendSpacing + i * FTextHeight,
              QString::fromStdString(FCurves[size_t(i)]->Legend));
    }
  } else {
    QString all;
    for (const auto& c : FCurves)
      all += QString::fromStdString(c->Legend) + "  ";
    const int width = fm.horizontalAdvance(all) + 3 * FLegendSpacing;
    const int h = FPicture.height();
    FLegendRect = QRect(QPoint((XAxis.LengthPx - width) / 2, h - FTextHeight - FLegendSpacing),
                        QPoint((XAxis.LengthPx - width) / 2 + width, h - 1));
    Painter.setPen(box);
    Painter.setBrush(FBkgColor);
    Painter.drawRect(FLegendRect);
    int x = FLegendRect.left() + FLegendSpacing;
    for (const auto& c : FCurves) {
      const QString text = QString::fromStdString(c->Legend) + "  ";
      Painter.setPen(platform::ReadableOn(c->Color, FBkgColor));
      TextOut(Painter, x, FLegendRect.top() + 3, text);
      x += fm.horizontalAdvance(text);
    }
  }
  // A brush left on would make the drawRect calls in DrawCurve paint over the fill of bars and
  // dots.
  Painter.setBrush(Qt::NoBrush);
  Painter.setFont(ChartFont(7));
}

// Works point by point, each plot type over those tested before it, so a value label lies above
// the bar of the same point. Number serves the error message alone.
void TFastQChart::DrawCurve(QPainter& Painter, const TCurve& Curve, int Number) {
  if (FEmptyCurveAssertion)
    platform::Assert(!Curve.DataPoints.empty(),
                     [&] { return "Empty data point for curve " + std::to_string(Number); });
  if (Curve.PlotType.Has(plBar)) {
    platform::Assert(!Curve.DataPoints2.empty(),
                     "The graph is set to \"plBar\" but the second data point matrix is empty!");
    // A bar reaches from FHalfSlot left of its point to FHalfSlot right of it, so without the
    // shift it would have no width.
    platform::Assert(FShiftHalfTick,
                     "The graph is set to \"plBar\" but ShiftHalfTick is set to false!");
  }
  const double D = FHalfSlot;
  const double scale = XAxis.ScaleFactor;
  const int left = FGraphRect.left();
  const QColor readable = platform::ReadableOn(Curve.Color, FBkgColor);
  double prevX = 0;
  int prevY = 0;
  for (size_t i = 0; i < Curve.DataPoints.size(); ++i) {
    const double x = left + D + double(i) * scale;
    const int xi = R51(x);
    const int64_t value = Curve.DataPoints[i];
    const int y = FGround - R51(double(value) * YAxis.ScaleFactor);
    // A point without a partner in DataPoints2 takes the ground line as its other end.
    const int y2 = i < Curve.DataPoints2.size()
                       ? FGround - R51(double(Curve.DataPoints2[i]) * YAxis.ScaleFactor)
                       : FGround;
    // Set anew for each point, because a value label leaves another pen on the painter.
    Painter.setPen(Curve.Color);
    if (Curve.PlotType.Has(plWisker)) {
      Line(Painter, xi, y, xi, y2);
      Line(Painter, R51(x - D), y, R51(x + D), y);
      Line(Painter, R51(x - D), y2, R51(x + D), y2);
    }
    if (Curve.PlotType.Has(plBar)) {
      if (scale > 1.5) {
        const int top = std::min(y, y2);
        // The bottom row itself is left out: ends at 40 and 50 fill rows 40 to 49, which spares
        // the ground line. Equal ends get one extra row, so that the bar stays visible.
        const int bottom = std::max(y, y2) + (y == y2 ? 1 : 0);
        // One column less on the right, because the next bar begins at R51(x + D).
        const QRect bar(QPoint(R51(x - D), top), QPoint(R51(x + D) - 1, bottom - 1));
        Painter.fillRect(bar, Curve.ClrFillWisk);
        if (scale > 9) Outline(Painter, bar);
      } else {
        Line(Painter, xi, y, xi, y2);
      }
    }
    if (Curve.PlotType.Has(plConnLines)) {
      // The first point is joined to itself, so a series of one point still leaves a mark.
      if (i == 0) {
        prevX = x;
        prevY = y;
      }
      DrawWuLine(FPicture, Curve.Color, prevX, prevY, x, y);
    }
    if (Curve.PlotType.Has(plDots) && value > 0) {
      const int p = FPointSize;
      Painter.fillRect(QRect(xi - p, y - p, 2 * p + 1, 2 * p + 1), QColor(255, 255, 153));
      Painter.drawRect(QRect(xi - p, y - p, 2 * p, 2 * p));
    }
    if (Curve.PlotType.Has(plHorizLine)) {
      // The step is one slot long and so ends where the next point's step begins; in narrow slots
      // it starts at the point itself.
      const double start = scale > 1.5 ? x - D : x;
      Line(Painter, R51(start), y, R51(start + scale), y);
    }
    if (Curve.PlotType.Has(plDotValues) && value > 0) {
      Painter.setFont(ChartFont(5));
      Painter.setPen(readable);
      TextOut(Painter, xi + FPointSize + 2, y - FPointSize - 9, QString::number(value));
      Painter.setFont(ChartFont(7));
    }
    prevX = x;
    prevY = y;
  }
}

void TFastQChart::DrawGraph() {
  FPicture = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  FPicture.fill(FBkgColor);
  FLegendRect = QRect();
  // The painter lives inside this block, so it has ended before update() is called and before a
  // later drawing replaces FPicture. After an exception the part drawn so far is still shown.
  try {
    QPainter painter(&FPicture);
    Layout(painter);
    ComputeExtents();
    DrawXAxis(painter);
    DrawYAxis(painter);
    if (!FCurves.empty() && FDrawLegend) DrawLegendBox(painter);
    for (int i = 0; i < CurveCount(); ++i)
      DrawCurve(painter, *FCurves[size_t(i)], i + 1);
  } catch (...) {
    update();
    throw;
  }
  update();
}

bool TFastQChart::SaveAsPng(const std::filesystem::path& FileName) const {
  // Encoding in memory first means that a picture that cannot be encoded, such as the null one
  // before the first drawing, returns false without touching the file.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!FPicture.save(&buffer, "PNG")) return false;
  return platform::WriteFileAtomic(FileName, std::string_view(png.constData(), size_t(png.size())));
}

void TFastQChart::FakeData() {
  FCurves.clear();
  XAxis.Offset = 1;
  YAxis.PixSize = 30;
  XAxis.Labels.clear();
  YAxis.Labels.clear();
  for (int i = 0; i < 100; ++i) {
    XAxis.Labels.push_back(std::to_string(i));
    YAxis.Labels.push_back(i % 10 == 0 ? "Y:" + std::to_string(i) : std::string());
  }
  // A fixed seed: the demonstration looks the same every time.
  QRandomGenerator random(40);
  TCurve* whiskers = CreateCurve("Wiskers", Qt::black, {plWisker});
  TCurve* bars = CreateCurve("Bars", QColor(221, 221, 0), {plBar});
  bars->ClrFillWisk = Qt::yellow;
  TCurve* before = CreateCurve("Before", QColor(0, 128, 0), {plDots});
  // The upper bound of bounded is excluded: low is 5 to 14, and the whisker's other end lies 10 to
  // 24 above it. The order of these calls matters, as each takes the next number of the seeded
  // sequence.
  for (int i = 0; i < 40; ++i) {
    const int low = int(random.bounded(5, 15));
    whiskers->DataPoints.push_back(low);
    whiskers->DataPoints2.push_back(low + int(random.bounded(10, 25)));
    const int bar = int(random.bounded(8, 20));
    bars->DataPoints.push_back(bar);
    bars->DataPoints2.push_back(bar + int(random.bounded(3, 10)));
    before->DataPoints.push_back(i + 1);
  }
  DrawGraph();
}

void TFastQChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FBkgColor);
  if (!FPicture.isNull()) painter.drawImage(0, 0, FPicture);
}

void TFastQChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Just the first series is looked at: while it has no points, the old picture stays at its old
  // size.
  if (!FCurves.empty() && !FCurves.front()->DataPoints.empty()) {
    try {
      DrawGraph();
    } catch (const std::exception&) {
      // A series the caller has not finished filling: the next DrawGraph shows it.
    }
  }
}

} // namespace quillon
