/*
 * Paints a gradient as one-pixel strips, each filled with the colour GradientColorAt gives for its
 * position. The panel repaints only when a setting really changes.
 */
#include "foundation/ui/cvGradientPanel.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QPainter>

namespace foundation {

void GradientFill(QPainter& painter, const QRect& rect, TColor ColorFrom, TColor ColorTo,
                  int Mode) {
  // Every mode other than gmVertical runs left to right.
  const bool vertical = Mode == gmVertical;
  // One strip per pixel: a vertical fill 100 pixels high takes 100 steps, and an empty rectangle
  // takes none.
  const int steps = vertical ? rect.height() : rect.width();
  for (int i = 0; i < steps; ++i) {
    const QColor color = ToQColor(GradientColorAt(ColorFrom, ColorTo, i, steps));
    if (vertical)
      painter.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), color);
    else
      painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), color);
  }
}

void GradientFillControl(QWidget* Control, TColor ColorFrom, TColor ColorTo, int Mode,
                         std::uint8_t) {
  // Qt sets this attribute while a paint event is being delivered, so a call at another time
  // returns before creating a painter.
  if (!Control || !Control->testAttribute(Qt::WA_WState_InPaintEvent)) return;
  QPainter painter(Control);
  GradientFill(painter, Control->rect(), ColorFrom, ColorTo, Mode);
}

TGradPanel::TGradPanel(QWidget* parent) : TPanel(parent) {}

void TGradPanel::SetShowGradient(bool value) {
  if (value == FShowGrad) return;
  FShowGrad = value;
  update();
}

void TGradPanel::SetColor1(TColor value) {
  if (value == FColor1) return;
  FColor1 = value;
  update();
}

void TGradPanel::SetColor2(TColor value) {
  if (value == FColor2) return;
  FColor2 = value;
  update();
}

void TGradPanel::Paint(QPainter& painter) {
  TPanel::Paint(painter);
  // Drawn after the base panel, so it covers that painting; FColor2 comes first because it is the
  // top colour.
  if (FShowGrad) GradientFill(painter, rect(), FColor2, FColor1, gmVertical);
}

} // namespace foundation
