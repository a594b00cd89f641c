#pragma once
// A two-colour gradient background: the routine for any control's paint event, and a panel
// that shows one (top to bottom from Color2 to Color1) over its whole client area.
#include "foundation/ui/VclPanel.h"

#include <cstdint>

namespace foundation {

// Mode: 0 left to right, 1 top to bottom.
enum TGradientMode { gmHorizontal = 0, gmVertical = 1 };

// A gradient over the rectangle: its first row (or column) is ColorFrom and its last ColorTo,
// exactly. System colours raise std::out_of_range.
void GradientFill(QPainter& painter, const QRect& rect, TColor ColorFrom, TColor ColorTo, int Mode);

// The gradient over a control's client area. Call it from the control's own paint event (any
// other time the control has nothing to paint on, and nothing happens). Alpha is kept for the
// callers that pass it; the colours are drawn opaque.
void GradientFillControl(QWidget* Control, TColor ColorFrom, TColor ColorTo, int Mode,
                         std::uint8_t Alpha);

class TGradPanel : public TPanel {
  Q_OBJECT
public:
  explicit TGradPanel(QWidget* parent = nullptr);

  bool ShowGradient() const { return FShowGrad; }
  void SetShowGradient(bool value);
  // The bottom colour.
  TColor Color1() const { return FColor1; }
  void SetColor1(TColor value);
  // The top colour.
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor value);

protected:
  void Paint(QPainter& painter) override;

private:
  bool FShowGrad = true;
  TColor FColor1 = 0xD6D6D6;
  TColor FColor2 = 0xFFA4A4;
};

} // namespace foundation
