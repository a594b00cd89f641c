/*
 * Paints a coloured panel from the back forwards: background, bevels, then caption, each over the
 * one before. The setters for bevels and border go through BevelsChanged, which recomputes the
 * contents margins before repainting. InnerRect reads those margins, so the caption and the child
 * layouts share the area that the painted frame leaves free.
 */
#include "foundation/ui/VclPanel.h"

#include "foundation/ui/cGraphUtilUi.h"
#include "platform/qt/Contrast.h"

#include <QPainter>

namespace foundation {

namespace {

// A bvSpace bevel takes up its width too, although it draws no lines.
int BevelSize(TBevelCut cut, int width) { return cut == bvNone ? 0 : width; }

// Shrinks rect by the width on each side unless the cut is bvNone, so that whatever is painted
// next starts inside this bevel.
void PaintBevel(QPainter& painter, QRect& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  const QColor highlight = ToQColor(clSystemColor | 20);
  const QColor shadow = ToQColor(clBtnShadow);
  if (cut == bvLowered)
    Frame3D(painter, rect, shadow, highlight, width);
  else if (cut == bvRaised)
    Frame3D(painter, rect, highlight, shadow, width);
  else
    rect.adjust(width, width, -width, -width);
}

} // namespace

void Frame3D(QPainter& painter, QRect& Rect, const QColor& Top, const QColor& Bottom, int Width) {
  // Each pass draws a ring one pixel thick and moves inwards, so a width of 2 turns a 10 x 10
  // rectangle into 6 x 6. The size test ends the loop when the frame is thicker than the area.
  for (int i = 0; i < Width && Rect.width() > 0 && Rect.height() > 0; ++i) {
    painter.fillRect(QRect(Rect.left(), Rect.top(), 1, Rect.height()), Top);
    painter.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), 1), Top);
    painter.fillRect(QRect(Rect.right(), Rect.top(), 1, Rect.height()), Bottom);
    painter.fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width(), 1), Bottom);
    Rect.adjust(1, 1, -1, -1);
  }
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the area before painting, so Paint, in derived panels as well, must cover
  // every pixel or old content shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The default raised outer bevel already needs a margin of 1.
  UpdateMargins();
}

void TPanel::SetCaption(const QString& value) {
  FCaption = value;
  update();
}

void TPanel::SetShowCaption(bool value) {
  FShowCaption = value;
  update();
}

void TPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  update();
}

void TPanel::SetColor(TColor value) {
  FColor = value;
  update();
}

void TPanel::SetBevelInner(TBevelCut value) {
  FBevelInner = value;
  BevelsChanged();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  FBevelOuter = value;
  BevelsChanged();
}

void TPanel::SetBevelWidth(int value) {
  // A bevel is switched off with bvNone, not with a width of 0.
  FBevelWidth = std::max(1, value);
  BevelsChanged();
}

void TPanel::SetBorderWidth(int value) {
  FBorderWidth = std::max(0, value);
  BevelsChanged();
}

void TPanel::BevelsChanged() {
  UpdateMargins();
  update();
}

void TPanel::UpdateMargins() {
  // Must add up to what PaintBevels draws, or children would overlap the frame. With both bevels
  // cut, a bevel width of 2 and a border of 3, the margin is 2 + 3 + 2 = 7.
  const int m =
      BevelSize(FBevelOuter, FBevelWidth) + FBorderWidth + BevelSize(FBevelInner, FBevelWidth);
  setContentsMargins(m, m, m, m);
}

QRect TPanel::InnerRect() const { return contentsRect(); }

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void TPanel::Paint(QPainter& painter) {
  PaintBackground(painter, rect());
  PaintBevels(painter);
  PaintCaption(painter);
}

QColor TPanel::CaptionColour() const {
  const QColor text =
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  // The panel paints its own colour whatever a skin's text colour is: the text must read on it.
  return isEnabled() ? platform::PlainTextOn(text, ToQColor(FColor)) : text;
}

void TPanel::PaintBackground(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, ToQColor(FColor));
}

void TPanel::PaintBevels(QPainter& painter) {
  QRect frame = rect();
  PaintBevel(painter, frame, FBevelOuter, FBevelWidth);
  const QColor own = ToQColor(FColor);
  // With the same colour on all sides the frame becomes a flat border, and frame shrinks to where
  // the inner bevel begins. It also covers whatever background a derived panel painted there.
  Frame3D(painter, frame, own, own, FBorderWidth);
  PaintBevel(painter, frame, FBevelInner, FBevelWidth);
}

void TPanel::PaintCaption(QPainter& painter) {
  if (!FShowCaption || FCaption.isEmpty()) return;
  int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
  if (FAlignment == taLeftJustify)
    flags |= Qt::AlignLeft;
  else if (FAlignment == taRightJustify)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignHCenter;
  painter.setFont(font());
  painter.setPen(CaptionColour());
  painter.drawText(InnerRect(), flags, FCaption);
}

} // namespace foundation
