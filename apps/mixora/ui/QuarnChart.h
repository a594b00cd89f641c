#pragma once
// The hit-map chart: an off-screen 24-bit picture with a Y axis of percent values, one vertical
// line per probe with a rotated label under the X axis, and a dot per target value (green, red
// or blue by kind). A value outside the axis marks its probe's label red.
#include <QColor>
#include <QImage>
#include <QString>

namespace mixora {

class TQuarnChart {
public:
  QColor BackColor = Qt::black;
  QColor TextColor = Qt::black;
  QColor TickColor{0x90, 0xA0, 0xA0};
  QColor GridColor{0xB0, 0xB0, 0xB0};
  QColor ThresholdColor{0xFF, 0x78, 0x00};
  QColor ProbeLineColor{0xF0, 0xF0, 0xF0};
  QString XTitle = "X";
  QString YTitle = "Y";
  int FontSize = 8;
  int DotSize = 2;
  double YMax = 50;
  int BottomDistance = 50;
  int ProbeDistance = 7;
  bool AutoSpacing = true;
  int LeftMargin = 40;
  int TopMargin = 10;
  double TickStep = 1;
  double ThresholdValue = 20;
  QString CurrentLabel;

  int Width = 5, Height = 5;
  int CurentX() const { return FCurentX; }
  const QImage& Picture() const { return FImage; }

  int Baseline() const { return Height - BottomDistance; }
  int PlotHeight() const { return Height - BottomDistance - TopMargin; }
  int PlotWidth() const { return Width - 2 * LeftMargin; }
  double Scale() const { return PlotHeight() / YMax; }
  int LabelHeight() const;

  void Prepare();
  void Clear();
  void SetProbeCount(int N);
  void NextProbe(const QString& Label);
  void PlotAtCurrent(int Kind, double Value) { PlotValue(FCurentX, Kind, Value); }
  void PlotValue(int X, int Kind, double Value);
  void DrawDot(int X, int Y, int Kind);
  void DrawLabel(int X, bool Black, const QString& Text);
  void DrawYLabel(int Y, const QString& Text);
  void DrawAxes();
  // As a 24-bit bitmap file.
  bool SaveBmp(const QString& FileName) const;

private:
  QImage FImage;
  int FCurentX = 0;
  QFont ChartFont(bool Bold = false) const;
};

} // namespace mixora
