#pragma once
// The small chart of the read statistics: data series painted into the control's own picture as
// bars, dots, anti-aliased connected lines, horizontal steps, whiskers and value labels over an
// X axis of data-point indexes and a Y axis of values. The picture is what the control shows and
// what the report saves as PNG. The workbench and the cluster viewer draw all their charts with it.
#include "apps/quillon/ReadStatistics.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QByteArray;
class QPainter;

namespace quillon {

enum TPlotType { plDotValues, plDots, plHorizLine, plConnLines, plBar, plWisker };

// A set of plot types.
class TPlotTypes {
public:
  constexpr TPlotTypes() = default;
  constexpr TPlotTypes(std::initializer_list<TPlotType> types) {
    for (TPlotType t : types)
      bits_ |= Bit(t);
  }
  constexpr bool Has(TPlotType t) const { return (bits_ & Bit(t)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TPlotTypes& operator+=(TPlotType t) {
    bits_ |= Bit(t);
    return *this;
  }
  constexpr TPlotTypes& operator-=(TPlotType t) {
    bits_ &= ~Bit(t);
    return *this;
  }
  constexpr bool operator==(const TPlotTypes&) const = default;

private:
  static constexpr unsigned Bit(TPlotType t) { return 1u << unsigned(t); }
  unsigned bits_ = 0;
};

// One data series; index 0 of the points is the first X position.
class TCurve {
public:
  std::string Legend = "Legend";
  QColor Color = Qt::black;                   // lines, outlines and legend text
  QColor ClrFillWisk = QColor(255, 255, 153); // fill of bars
  TDataPoints DataPoints;
  TDataPoints DataPoints2; // the other end of whiskers and bars
  TPlotTypes PlotType{plConnLines};
};

struct TAxis {
  int LengthDp = 0;         // extent in data units
  int LengthPx = 0;         // extent in pixels
  double ScaleFactor = 1.0; // pixels per data unit
  double FTickEvery = 1.0;  // data units between ticks, computed at each drawing
  // Data units between ticks asked for by the caller; 0, a step finer than the automatic one
  // (the X extent div 50, the Y extent div 10, at least 1) or one over half the extent: the
  // automatic step.
  int TickEvery = 0;
  int Offset = 0;                  // added to the tick value shown
  std::vector<std::string> Labels; // tick labels used when ShowTickValues is off
  bool ShowTickValues = true;
  QColor Color = Qt::black;
  int PixSize = 0;  // pixels reserved for the axis labels
  std::string Name; // axis title
};

// Wu's anti-aliased line on the picture: each touched pixel becomes (1 - w) x old + w x Color.
void DrawWuLine(QImage& Image, const QColor& Color, double X1, double Y1, double X2, double Y2);

// A copy of a control as it paints itself; raises "Cannot copy control image. Control is NIL!"
// for no control.
QImage ControlToBitmap(QWidget* Control);
// The same copy encoded as PNG.
QByteArray ControlToPng(QWidget* Control);

class TFastQChart : public QWidget {
  Q_OBJECT

public:
  explicit TFastQChart(QWidget* parent = nullptr);
  ~TFastQChart() override;

  // ---- Settings (a change shows at the next DrawGraph) ----
  bool Zebra() const { return FZebra; }
  void SetZebra(bool v) { FZebra = v; }
  bool VerticalGuides() const { return FVerticalGuides; }
  void SetVerticalGuides(bool v) { FVerticalGuides = v; }
  bool LegendInside() const { return FLegendInside; }
  void SetLegendInside(bool v) { FLegendInside = v; }
  bool DrawLegend() const { return FDrawLegend; }
  void SetDrawLegend(bool v) { FDrawLegend = v; }
  // Fit the Y extent to the largest value of the series.
  bool ScaleDownYAxis() const { return FScaleDownYAxis; }
  void SetScaleDownYAxis(bool v) { FScaleDownYAxis = v; }
  int PointSize() const { return FPointSize; } // half size of a dot
  void SetPointSize(int v) { FPointSize = v; }
  int LabelSpacing() const { return FLabelSpacing; }
  void SetLabelSpacing(int v) { FLabelSpacing = v; }
  QColor VertGuideClr() const { return FVertGuideClr; }
  void SetVertGuideClr(const QColor& c) { FVertGuideClr = c; }
  QColor BkgColor() const { return FBkgColor; }
  void SetBkgColor(const QColor& c) { FBkgColor = c; }
  QColor ZebraColor() const { return FZebraColor; }
  void SetZebraColor(const QColor& c) { FZebraColor = c; }
  // Points sit in the middle of their X slot.
  bool ShiftHalfTick() const { return FShiftHalfTick; }
  void SetShiftHalfTick(bool v) { FShiftHalfTick = v; }
  int LegendSpacing() const { return FLegendSpacing; }
  void SetLegendSpacing(int v) { FLegendSpacing = v; }
  bool ShowLabelRect() const { return FShowLabelRect; }
  void SetShowLabelRect(bool v) { FShowLabelRect = v; }
  // Off by default. On: drawing a series without points raises "Empty data point for curve N"
  // (N counted from 1), as the cluster viewer wants.
  bool EmptyCurveAssertion() const { return FEmptyCurveAssertion; }
  void SetEmptyCurveAssertion(bool v) { FEmptyCurveAssertion = v; }

  TAxis XAxis;
  TAxis YAxis;

  // ---- Layout of the last drawing ----
  int Ground() const { return FGround; } // y of the X axis
  QRect GraphRect() const { return FGraphRect; }
  int TextHeight() const { return FTextHeight; }
  QRect LegendRect() const { return FLegendRect; }

  // ---- Series (owned) ----
  const std::vector<std::unique_ptr<TCurve>>& Curves() const { return FCurves; }
  int CurveCount() const { return static_cast<int>(FCurves.size()); }
  TCurve& Curve(int Index) const;
  TCurve* CreateCurve();
  TCurve* CreateCurve(const std::string& LegendText, const QColor& Color, TPlotTypes PlotType);
  // Removes every series and draws the empty chart.
  void Clear();

  // Paints the whole chart into the picture. Raises for a bar series without second points or
  // without the half-slot shift; the series after it are then not drawn.
  void DrawGraph();
  // The picture of the last drawing.
  const QImage& Picture() const { return FPicture; }
  // Writes the picture as a PNG file (through a temporary file); false when it cannot.
  bool SaveAsPng(const std::filesystem::path& FileName) const;
  // A demonstration: three series of 40 points.
  void FakeData();

  QSize sizeHint() const override { return {400, 200}; }
  QSize minimumSizeHint() const override { return {120, 80}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Layout(QPainter& Painter);
  void ComputeExtents();
  void DrawXAxis(QPainter& Painter);
  void DrawYAxis(QPainter& Painter);
  void DrawLegendBox(QPainter& Painter);
  void DrawCurve(QPainter& Painter, const TCurve& Curve, int Number);

  bool FZebra = false;
  bool FVerticalGuides = true;
  bool FLegendInside = false;
  bool FDrawLegend = true;
  bool FScaleDownYAxis = true;
  int FPointSize = 2;
  int FLabelSpacing = 5;
  QColor FVertGuideClr{237, 237, 237};
  QColor FBkgColor = Qt::white;
  QColor FZebraColor{242, 242, 243};
  bool FShiftHalfTick = true;
  int FLegendSpacing = 6;
  bool FShowLabelRect = false;
  bool FEmptyCurveAssertion = false;

  int FGround = 0;
  QRect FGraphRect;
  int FTextHeight = 0;
  QRect FLegendRect;
  double FHalfSlot = 0; // the half-slot shift of the last drawing

  std::vector<std::unique_ptr<TCurve>> FCurves;
  QImage FPicture;
};

} // namespace quillon
