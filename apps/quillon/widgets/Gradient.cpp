/*
 * Builds colour gradients as small images and shows them stretched over a widget. GradientRamp
 * turns two colours into 256 entries, GradientPattern picks an entry for each pixel by a rule that
 * depends on the style, and UpdatePattern runs both and keeps the result in fPattern. Setters that
 * affect the pattern rebuild it at once or, between BeginUpdate and EndUpdate, mark it as not
 * ready so that the outermost EndUpdate rebuilds it once. Shape and border are applied at paint
 * time and need just a repaint.
 */
#include "apps/quillon/widgets/Gradient.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// a x b / c rounded to the nearest integer, halves away from zero (the system's MulDiv).
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  // 255 x 50 / 100 is 127.5 and gives 128, and -255 gives -128. The rounding relies on a positive
  // c; the callers here pass 100.
  const long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

struct RGBi {
  int r, g, b;
};

RGBi Split(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QRgb Pixel(int r, int g, int b) { return qRgb(r & 0xFF, g & 0xFF, b & 0xFF); }

// Distance from (cx, cy), rounded, never above 255.
int Dist(int x, int y, int cx, int cy) {
  const double d = std::hypot(double(x - cx), double(y - cy));
  return std::min(255, int(std::lround(d)));
}

QImage Blank(int w, int h) { return QImage(w, h, QImage::Format_RGB32); }

// Fills the pattern from an index rule; indexes are kept inside the ramp.
template <class Rule> QImage Build(int w, int h, const TGradientColors& c, Rule rule) {
  QImage image = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x)
      line[x] = c[size_t(std::clamp(rule(x, y), 0, 255))];
  }
  return image;
}

// A radial pattern of W x H whose quadrant [0, qw) x [0, qh) holds the distances from (cx, cy)
// and is mirrored to the right (MirrorX) and down (MirrorY).
QImage Radial(int w, int h, int cx, int cy, bool mirrorX, bool mirrorY, const TGradientColors& c) {
  return Build(w, h, c, [&](int x, int y) {
    // At a width of 362, column 181 maps to 180 and column 361 to 0, so the halves meet at the
    // centre. The farthest corner is 254.6 away from it, which rounds to 255, the last index of
    // the ramp.
    if (mirrorX && x >= w / 2) x = w - 1 - x;
    if (mirrorY && y >= h / 2) y = h - 1 - y;
    return Dist(x, y, cx, cy);
  });
}

} // namespace

TGradientColors GradientRamp(const QColor& Begin, const QColor& End, int Shift, int Rotation) {
  RGBi s = Split(Begin);
  RGBi e = Split(End);
  const int k = std::clamp(Shift, -100, 100);
  // Shift 50 on a channel going from 0 to 200 moves the begin to 100; shift -50 moves the end to
  // 100, as MulDiv then returns -100. At 100 or -100 both colours are equal and the ramp is flat.
  if (k > 0) {
    s = {s.r + MulDiv(e.r - s.r, k, 100), s.g + MulDiv(e.g - s.g, k, 100),
         s.b + MulDiv(e.b - s.b, k, 100)};
  } else if (k < 0) {
    e = {e.r + MulDiv(e.r - s.r, k, 100), e.g + MulDiv(e.g - s.g, k, 100),
         e.b + MulDiv(e.b - s.b, k, 100)};
  }
  const RGBi d = {e.r - s.r, e.g - s.g, e.b - s.b};
  // Rotation 50 gives r = 128 and m = 127: the ramp reaches the end colour at index 127 and is
  // back at the begin colour at 255. Rotation -50 gives n = 128: it starts at the end colour,
  // reaches the begin colour at 128 and returns. At 100 m is 0 and at -100 n is 255, but the
  // branch that would divide by zero is then not entered.
  const int r = MulDiv(255, std::clamp(Rotation, -100, 100), 100);
  TGradientColors ramp{};
  for (int i = 0; i < 256; ++i) {
    if (r == 0) {
      ramp[size_t(i)] = Pixel(s.r + i * d.r / 255, s.g + i * d.g / 255, s.b + i * d.b / 255);
    } else if (r > 0) {
      const int m = 255 - r;
      if (i < m)
        ramp[size_t(i)] = Pixel(s.r + i * d.r / m, s.g + i * d.g / m, s.b + i * d.b / m);
      else
        ramp[size_t(i)] =
            Pixel(s.r + d.r * (255 - i) / r, s.g + d.g * (255 - i) / r, s.b + d.b * (255 - i) / r);
    } else {
      const int n = -r;
      if (i <= n)
        ramp[size_t(i)] = Pixel(e.r - i * d.r / n, e.g - i * d.g / n, e.b - i * d.b / n);
      else
        ramp[size_t(i)] =
            Pixel(e.r - d.r * (255 - i) / (255 - n), e.g - d.g * (255 - i) / (255 - n),
                  e.b - d.b * (255 - i) / (255 - n));
    }
  }
  return ramp;
}

// The image sizes are chosen so that the rules run through the ramp about one index per pixel;
// paintEvent stretches the result. gsReflectedH, for instance, falls from 255 in the top row to 0
// in rows 255 and 256 and climbs back to 255 in row 511. gsCustom gives a null image, since
// UpdatePattern handles that style itself.
QImage GradientPattern(TGradientStyle Style, const TGradientColors& c) {
  switch (Style) {
  case gsRadialC:
    return Radial(362, 362, 180, 180, true, true, c);
  case gsRadialT:
    return Radial(362, 181, 180, 0, true, false, c);
  case gsRadialB:
    return Radial(362, 181, 180, 180, true, false, c);
  case gsRadialL:
    return Radial(181, 362, 0, 180, false, true, c);
  case gsRadialR:
    return Radial(181, 362, 180, 180, false, true, c);
  case gsRadialTL:
    return Radial(181, 181, 0, 0, false, false, c);
  case gsRadialTR:
    return Radial(181, 181, 180, 0, false, false, c);
  case gsRadialBL:
    return Radial(181, 181, 0, 180, false, false, c);
  case gsRadialBR:
    return Radial(181, 181, 180, 180, false, false, c);
  case gsLinearH:
    return Build(256, 1, c, [](int x, int) { return x; });
  case gsLinearV:
    return Build(1, 256, c, [](int, int y) { return y; });
  case gsReflectedH:
    return Build(1, 512, c, [](int, int y) { return y < 256 ? 255 - y : y - 256; });
  case gsReflectedV:
    return Build(512, 1, c, [](int x, int) { return x < 256 ? 255 - x : x - 256; });
  case gsDiagonalLF:
    return Build(128, 129, c, [](int x, int y) { return x + y; });
  case gsDiagonalLB:
    return Build(128, 129, c, [](int x, int y) { return y - x + 127; });
  case gsDiagonalRF:
    return Build(256, 256, c, [](int x, int y) { return x + y > 254 ? x + y - 255 : 255 - x - y; });
  case gsDiagonalRB:
    return Build(256, 256, c, [](int x, int y) { return std::abs(x - y); });
  case gsArrowL:
    return Build(129, 256, c, [](int x, int y) { return y < 128 ? 255 - y - x : y - x; });
  case gsArrowR:
    return Build(129, 256, c, [](int x, int y) { return y < 128 ? x - y + 127 : x + y - 128; });
  case gsArrowU:
    return Build(256, 129, c, [](int x, int y) { return x < 128 ? 255 - y - x : x - y; });
  case gsArrowD:
    return Build(256, 129, c, [](int x, int y) { return x < 128 ? y - x + 127 : y + x - 128; });
  case gsDiamond:
    return Build(256, 256, c, [](int x, int y) {
      if (y < 128) return x < 128 ? 255 - y - x : x - y;
      return x < 128 ? y - x : y + x - 255;
    });
  case gsButterfly:
    return Build(256, 256, c, [](int x, int y) {
      if (y < 128) return x < 128 ? x - y + 128 : 383 - y - x;
      return x < 128 ? x + y - 128 : y - x + 128;
    });
  case gsRadialRect:
    return Build(512, 512, c, [](int x, int y) { return std::min({x, y, 511 - x, 511 - y}); });
  case gsCustom:
    break;
  }
  return {};
}

// ---- TGradient ----

TGradient::TGradient(QWidget* parent) : QWidget(parent) {
  fColorEnd = foundation::ToQColor(foundation::clBtnFace);
  fBorderColor = foundation::ToQColor(foundation::clSystemColor | 10); // active border
  resize(100, 100);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  UpdatePattern();
}

TGradient::~TGradient() = default;

void TGradient::SetColorBegin(const QColor& Value) {
  // Cleared even when the colour is the same: setting a colour by hand ends the use of the system
  // colours.
  fUseSysColors = false;
  if (Value == fColorBegin) return;
  fColorBegin = Value;
  UpdatePattern();
}

void TGradient::SetColorEnd(const QColor& Value) {
  fUseSysColors = false;
  if (Value == fColorEnd) return;
  fColorEnd = Value;
  UpdatePattern();
}

void TGradient::SetUseSysColors(bool Value) {
  if (Value)
    UpdateSysColors();
  else
    fUseSysColors = false;
}

void TGradient::SetStyle(TGradientStyle Value) {
  if (Value == fStyle) return;
  fStyle = Value;
  UpdatePattern();
}

void TGradient::SetShift(int Value) {
  // Clamped before the comparison, so 150 on a shift of 100 causes no rebuild.
  Value = std::clamp(Value, -100, 100);
  if (Value == fShift) return;
  fShift = Value;
  UpdatePattern();
}

void TGradient::SetRotation(int Value) {
  Value = std::clamp(Value, -100, 100);
  if (Value == fRotation) return;
  fRotation = Value;
  UpdatePattern();
}

void TGradient::SetShape(TShapeType Value) {
  if (Value == fShape) return;
  fShape = Value;
  // Other shapes can leave parts of the control uncovered, so Qt has to paint the background
  // there.
  setAttribute(Qt::WA_OpaquePaintEvent, fShape == stRectangle);
  update();
}

void TGradient::SetReverse(bool Value) {
  if (Value == fReverse) return;
  fReverse = Value;
  UpdatePattern();
}

void TGradient::SetBorderColor(const QColor& Value) {
  if (Value == fBorderColor) return;
  fBorderColor = Value;
  update();
}

void TGradient::SetBorderWidth(int Value) {
  if (Value == fBorderWidth) return;
  fBorderWidth = std::max(Value, 0);
  update();
}

void TGradient::BeginUpdate() { ++UpdateCount; }

// Calls nest, and the rebuild happens only if a change has marked the pattern as not ready. An
// EndUpdate without its BeginUpdate leaves the count at 0.
void TGradient::EndUpdate() {
  if (UpdateCount > 0) --UpdateCount;
  if (UpdateCount == 0 && !fPatternReady) UpdatePattern();
}

void TGradient::InvalidatePattern() { UpdatePattern(); }

bool TGradient::CopyPatternTo(QImage* Bitmap) const {
  // Inside a batch the answer is false even if nothing has changed, and Bitmap stays as it was.
  if (!fPatternReady || UpdateCount > 0 || !Bitmap) return false;
  *Bitmap = fPattern.copy();
  return true;
}

void TGradient::UpdateSysColors() {
  // The fields are written directly, because the colour setters would clear fUseSysColors. Without
  // a valid second colour both ends become the same and later palette changes are no longer
  // followed.
  BeginUpdate();
  fColorBegin = foundation::ToQColor(foundation::clSystemColor | 2); // active caption
  const QColor second = foundation::ToQColor(foundation::clSystemColor | 27);
  fUseSysColors = second.isValid();
  fColorEnd = fUseSysColors ? second : fColorBegin;
  fPatternReady = false;
  EndUpdate();
}

void TGradient::UpdatePattern() {
  // Marked before the batch test, so that EndUpdate knows there is work to do; until then
  // paintEvent draws nothing.
  fPatternReady = false;
  if (UpdateCount > 0) return;
  QColor s = fColorBegin;
  QColor e = fColorEnd;
  // Swaps local copies, so the colour properties keep the order the caller gave them.
  if (fReverse) std::swap(s, e);
  fColors = GradientRamp(s, e, fShift, fRotation);
  if (fStyle == gsCustom) {
    if (OnCustom) {
      OnCustom(*this, fColors, fPattern);
    } else {
      // The two colours as a checker, before the shift.
      fPattern = QImage(2, 2, QImage::Format_RGB32);
      fPattern.setPixel(0, 0, s.rgb());
      fPattern.setPixel(1, 1, s.rgb());
      fPattern.setPixel(1, 0, e.rgb());
      fPattern.setPixel(0, 1, e.rgb());
    }
  } else {
    fPattern = GradientPattern(fStyle, fColors);
  }
  fPatternReady = true;
  update();
}

void TGradient::paintEvent(QPaintEvent*) {
  if (!fPatternReady || fPattern.isNull()) return;
  QPainter p(this);
  const int b = fBorderWidth;
  if (b == 0 && fShape == stRectangle) {
    p.drawImage(rect(), fPattern);
    return;
  }
  // The outline runs along the area's edges, half of the pen inside: an area of the control's
  // size less one pen width keeps the whole border on the control on every side.
  QRect area(b / 2, b / 2, width() - b, height() - b);
  // The square is centred: an area of 90 by 60 gives a side of 60, moved 15 to the right.
  if (fShape == stSquare || fShape == stRoundSquare || fShape == stCircle) {
    const int side = std::min(area.width(), area.height());
    area = QRect(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2,
                 side, side);
  }
  const int corner = std::min(area.width(), area.height()) / 4;
  QPainterPath shape;
  switch (fShape) {
  case stRoundRect:
  case stRoundSquare:
    shape.addRoundedRect(area, corner / 2.0, corner / 2.0);
    break;
  case stEllipse:
  case stCircle:
    shape.addEllipse(area);
    break;
  default:
    shape.addRect(area);
  }
  if (fShape == stRectangle) {
    p.drawImage(area, fPattern);
  } else {
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(shape);
    p.drawImage(area, fPattern);
    // Lifted before the outline is drawn, because the outer half of the pen lies outside the shape
    // and would be cut off.
    p.setClipping(false);
  }
  if (b > 0) {
    p.setPen(QPen(fBorderColor, b));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
  }
}

void TGradient::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours set by hand survive a palette change, since their setters have cleared the flag.
  if (fUseSysColors && event->type() == QEvent::PaletteChange) UpdateSysColors();
}

void TGradient::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TGradient::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(*this);
}

} // namespace quillon
