#pragma once
// A control filled with a colour gradient in one of 24 styles (linear, reflected, diagonal,
// radial from the centre, an edge or a corner, arrows, diamond, butterfly, concentric
// rectangles) or in a pattern the application builds. A small pattern is built once from a
// 256-entry colour ramp whenever a setting changes; painting only stretches it, so the control
// can be resized and repainted often at little cost. The workbench's progress bar is one.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

namespace quillon {

// The colour ramp: 256 pixels (blue, green, red, reserved in memory).
using TGradientColors = std::array<QRgb, 256>;

enum TGradientStyle {
  gsCustom,
  gsRadialC,
  gsRadialT,
  gsRadialB,
  gsRadialL,
  gsRadialR,
  gsRadialTL,
  gsRadialTR,
  gsRadialBL,
  gsRadialBR,
  gsLinearH,
  gsLinearV,
  gsReflectedH,
  gsReflectedV,
  gsDiagonalLF,
  gsDiagonalLB,
  gsDiagonalRF,
  gsDiagonalRB,
  gsArrowL,
  gsArrowR,
  gsArrowU,
  gsArrowD,
  gsDiamond,
  gsButterfly,
  gsRadialRect
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// The ramp from Begin to End: Shift (-100..100) moves one end colour towards the other,
// Rotation (-100..100) moves the ramp's far end inwards (it then falls back to the start).
TGradientColors GradientRamp(const QColor& Begin, const QColor& End, int Shift, int Rotation);
// The pattern of a style (not gsCustom) over the ramp.
QImage GradientPattern(TGradientStyle Style, const TGradientColors& Colors);

class TGradient : public QWidget {
  Q_OBJECT

public:
  using TCustomGradientEvent =
      std::function<void(TGradient& Sender, const TGradientColors& Colors, QImage& Pattern)>;
  using TNotifyEvent = std::function<void(TGradient& Sender)>;

  explicit TGradient(QWidget* parent = nullptr);
  ~TGradient() override;

  QColor ColorBegin() const { return fColorBegin; }
  void SetColorBegin(const QColor& Value); // switches UseSysColors off
  QColor ColorEnd() const { return fColorEnd; }
  void SetColorEnd(const QColor& Value); // switches UseSysColors off
  // The colours of the active window caption.
  bool UseSysColors() const { return fUseSysColors; }
  void SetUseSysColors(bool Value);
  TGradientStyle Style() const { return fStyle; }
  void SetStyle(TGradientStyle Value);
  int Shift() const { return fShift; }
  void SetShift(int Value); // clamped to -100..100
  int Rotation() const { return fRotation; }
  void SetRotation(int Value); // clamped to -100..100
  TShapeType Shape() const { return fShape; }
  void SetShape(TShapeType Value);
  bool Reverse() const { return fReverse; }
  void SetReverse(bool Value);
  QColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(const QColor& Value);
  int BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int Value);

  TCustomGradientEvent OnCustom;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Updates nest; the last EndUpdate rebuilds the pattern when it is not ready.
  void BeginUpdate();
  void EndUpdate();
  // Rebuilds the pattern now.
  void InvalidatePattern();
  // Copies the pattern when it is ready and no update is open.
  bool CopyPatternTo(QImage* Bitmap) const;
  bool PatternReady() const { return fPatternReady; }
  const QImage& Pattern() const { return fPattern; }
  // The ramp of the last build.
  const TGradientColors& Colors() const { return fColors; }
  // Takes the caption colours (UseSysColors on); without a second colour, both ends get the
  // first and UseSysColors goes off.
  void UpdateSysColors();

  QSize sizeHint() const override { return {100, 100}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void UpdatePattern();

  QColor fColorBegin = Qt::white;
  QColor fColorEnd;
  bool fUseSysColors = false;
  TGradientStyle fStyle = gsRadialC;
  int fShift = 0;
  int fRotation = 0;
  TShapeType fShape = stRectangle;
  bool fReverse = false;
  QColor fBorderColor;
  int fBorderWidth = 0;
  QImage fPattern;
  TGradientColors fColors{};
  int UpdateCount = 0;
  bool fPatternReady = false;
};

} // namespace quillon
