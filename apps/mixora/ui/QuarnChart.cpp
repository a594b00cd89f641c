/*
 * Paints a dot chart into an in-memory image and saves it as a bitmap. The public fields are set
 * first, SetProbeCount derives the width from them, and Prepare allocates the image and draws the
 * axes; then each NextProbe moves the current column to the right and PlotValue adds dots to it.
 * The drawing steps open their own painters on the shared image, so a helper may be called only
 * while no other painter is active on it.
 */
#include "apps/mixora/ui/QuarnChart.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace mixora {

QFont TQuarnChart::ChartFont(bool Bold) const {
  QFont font("Arial");
  // Turns points into pixels at 96 dpi with integer division, so 8 gives 10; 6 is the floor.
  font.setPixelSize(std::max(6, FontSize * 4 / 3));
  font.setBold(Bold);
  return font;
}

int TQuarnChart::LabelHeight() const { return QFontMetrics(ChartFont()).height(); }

void TQuarnChart::Prepare() {
  FImage = QImage(std::max(1, Width), std::max(1, Height), QImage::Format_RGB888);
  Clear();
  FCurentX = LeftMargin + 5;
  DrawAxes();
}

void TQuarnChart::Clear() { FImage.fill(BackColor); }

void TQuarnChart::SetProbeCount(int N) {
  const int d = AutoSpacing ? 4 : ProbeDistance;
  // With automatic spacing, a label height of 12 and 10 probes this is 16 * 11 + 40 + 130 = 346
  // pixels.
  Width = (d + LabelHeight()) * (N + 1) + LeftMargin + 130;
}

void TQuarnChart::NextProbe(const QString& Label) {
  CurrentLabel = Label;
  FCurentX += AutoSpacing ? LabelHeight() + 4 : ProbeDistance;
  DrawLabel(FCurentX, true, Label);
  QPainter p(&FImage);
  p.setPen(ProbeLineColor);
  p.drawLine(FCurentX, Baseline(), FCurentX, TopMargin);
}

void TQuarnChart::PlotValue(int X, int Kind, double Value) {
  // A column too near the right end gets neither a dot nor a red label.
  if (X >= PlotWidth() - 3) return;
  // At height 900, bottom distance 270, top margin 10 and YMax 50 the scale is 620 / 50 = 12.4, so
  // 20 lands at 630 - 248 = 382.
  if (X > LeftMargin && Value >= 0 && Value <= YMax)
    DrawDot(X, int(std::lround(Baseline() - Value * Scale())), Kind);
  else
    DrawLabel(FCurentX, false, CurrentLabel);
}

void TQuarnChart::DrawDot(int X, int Y, int Kind) {
  const int s = DotSize, h = s / 2;
  QColor colour = QColor(0, 0, 255);
  // The kinds sit side by side to hide each other less: at size 2 a dot is 4 pixels wide and the
  // shift is 3.
  int shift = 3;
  if (Kind == 2) colour = QColor(0, 255, 0), shift = 0;
  if (Kind == 1) colour = QColor(255, 0, 0), shift = -3;
  QPainter p(&FImage);
  p.fillRect(QRect(QPoint(X - h + shift, Y - h), QPoint(X + s + shift, Y + s)), colour);
}

void TQuarnChart::DrawLabel(int X, bool Black, const QString& Text) {
  QPainter p(&FImage);
  p.setFont(ChartFont());
  // A darker red than the dots, so that the label stays readable on white.
  p.setPen(Black ? TextColor : QColor(0xC8, 0, 0));
  const QFontMetrics metrics(p.font());
  const int textWidth = metrics.horizontalAdvance(Text);
  p.save();
  p.translate(X + metrics.ascent() / 2 - 1, Height - 3);
  p.rotate(-90);
  p.drawText(0, 0, Text);
  p.restore();
  const int top = Height - 3 - textWidth - 4;
  // A label that reaches up to the axis leaves no room for the connecting line.
  if (top > Baseline() + 4) {
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(X, Baseline() + 4, X, top);
  }
}

void TQuarnChart::DrawYLabel(int Y, const QString& Text) {
  QPainter p(&FImage);
  p.setFont(ChartFont());
  p.setPen(TextColor);
  const QFontMetrics metrics(p.font());
  const int w = metrics.horizontalAdvance(Text);
  p.drawText(LeftMargin - 4 - w, Y + metrics.ascent() / 2 - 1, Text);
}

void TQuarnChart::DrawAxes() {
  const double scale = Scale();
  if (scale > 0)
    for (double y = TopMargin; y < Baseline(); y += 2 * scale) {
      {
        // This painter has to end before DrawYLabel opens its own on the same image, hence the
        // inner block.
        QPainter p(&FImage);
        p.setPen(GridColor);
        p.drawLine(LeftMargin + 1, int(y), Width - LeftMargin - 7, int(y));
      }
      DrawYLabel(int(y), QString::number(std::lround(YMax - (y - TopMargin) / scale)));
    }
  QPainter p(&FImage);
  p.setPen(Qt::black);
  const int base = Baseline();
  p.drawLine(LeftMargin - 8, base, Width - LeftMargin, base);
  p.drawLine(Width - LeftMargin, base, Width - LeftMargin - 10, base - 4);
  p.drawLine(Width - LeftMargin, base, Width - LeftMargin - 10, base + 4);
  p.drawLine(LeftMargin, base + 8, LeftMargin, TopMargin - 8);
  p.setPen(TickColor);
  // With a step of zero y would never advance and the loop would not end.
  if (scale > 0 && TickStep > 0)
    for (double y = TopMargin; y <= base; y += TickStep * scale)
      p.drawLine(LeftMargin - 3, int(y), LeftMargin - 1, int(y));
  p.setPen(ThresholdColor);
  const int threshold = int(std::lround(base - ThresholdValue * scale));
  p.drawLine(LeftMargin + 1, threshold, Width - LeftMargin - 7, threshold);
  p.setFont(ChartFont(true));
  p.setPen(TextColor);
  const QFontMetrics metrics(p.font());
  p.drawText(Width - LeftMargin - metrics.horizontalAdvance(XTitle), base + 8 + metrics.ascent(),
             XTitle);
  p.save();
  p.translate(5 + metrics.ascent(), TopMargin + metrics.horizontalAdvance(YTitle));
  p.rotate(-90);
  p.drawText(0, 0, YTitle);
  p.restore();
}

bool TQuarnChart::SaveBmp(const QString& FileName) const { return FImage.save(FileName, "BMP"); }

} // namespace mixora
