/*
 * Draws one alignment line as an arrow widget whose position and width follow the line. Generate
 * reads the line through Cube and feeds the setters, which store each length in bases and refresh
 * its pixel copy through ToScreen. SetScale renews those copies, and paintEvent works from them
 * alone, so a length must go through its setter to show. Cube has to be set before Generate runs.
 */
#include "apps/dnawelto/ui/ContigMapArrow.h"

#include "platform/Assert.h"
#include "sequence/Cube.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace dnawelto {

namespace {

// fromRgb ignores the alpha byte, so these six-digit values give opaque colours.
QColor Hex(QRgb Rgb) { return QColor::fromRgb(Rgb); }

constexpr QRgb kGreyParts = 0x808080;

} // namespace

TArrowShape::TArrowShape(QWidget* AOwner) : QWidget(AOwner) {
  hide();
  FPen = QPen(Hex(0xE60000));
  FBrush = QBrush(Hex(0xFF7800), Qt::SolidPattern);
  setGeometry(FVarfScreen, 0, 500, 2 * (hSharp + hTail) + 1);
  setCursor(Qt::CrossCursor);
}

// At scale 0.5, 5 bases give 2.5 and become 2 pixels, while 7 give 3.5 and become 4. Start and
// length are rounded separately, so their sum can differ by a pixel from the rounded end.
int TArrowShape::ToScreen(int Bases) const {
  return static_cast<int>(std::nearbyint(Bases * FScale));
}

void TArrowShape::SetVarfX(int Value) {
  FVarf = Value;
  FVarfScreen = ToScreen(Value);
  move(FVarfScreen, y());
}

void TArrowShape::SetLengthBases(int Value) {
  FLengthBases = Value;
  FLungimeScrn = ToScreen(Value);
  resize(FLungimeScrn, height());
}

void TArrowShape::SetGrayLeft(int Value) {
  if (Value == FGrayLeft) return;
  FGrayLeft = Value;
  FGrayLeftScrn = ToScreen(Value);
}

void TArrowShape::SetGrayRight(int Value) {
  if (Value == FGrayRight) return;
  FGrayRight = Value;
  FGrayRightScrn = ToScreen(Value);
}

void TArrowShape::SetScale(double x) {
  if (x == FScale) return;
  FScale = x;
  SetLengthBases(FLengthBases);
  SetVarfX(FVarf);
  // The grey setters return early when the number of bases is unchanged, so calling them here
  // would leave the pixel values at the old scale.
  FGrayLeftScrn = ToScreen(FGrayLeft);
  FGrayRightScrn = ToScreen(FGrayRight);
}

void TArrowShape::SetSense(TArrowSens Value) {
  // An unchanged sense keeps the colours: a new arrow stays in its creation colours while it
  // points left.
  if (Value == FSens) return;
  FSens = Value;
  QRgb pen, brush;
  // The contig and reference colours take precedence over the sense, which decides only for the
  // remaining lines.
  if (Cube && Cube->IsContig) {
    pen = 0x2020CC, brush = 0x6060FF;
  } else if (Cube && Cube->IsReference) {
    pen = 0xCC22AA, brush = 0xF9C0F9;
  } else if (Value == asRight) {
    pen = 0x09CC20, brush = 0x30EE40;
  } else {
    pen = 0xE60000, brush = 0xFF7800;
  }
  FPen.setColor(Hex(pen));
  FBrush.setColor(Hex(brush));
  update();
}

void TArrowShape::SetIsActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  update();
}

void TArrowShape::SetBrush(const QBrush& Value) {
  FBrush = Value;
  StyleChanged();
}

void TArrowShape::SetPen(const QPen& Value) {
  FPen = Value;
  StyleChanged();
}

void TArrowShape::Generate() {
  platform::Assert(Cube != nullptr, "TArrowShape.Generate - Cube=NIL");
  const int bases = Cube->NoOfBases();
  if (Cube->IsContig) {
    int first = 0, last = 0;
    for (int i = 1; i <= bases; ++i)
      if (Cube->getBase(i) != u'.') {
        // Bases are numbered from 1, so 0 can mean that none was found yet. A contig of nothing
        // but dots keeps its former position and length.
        if (first == 0) first = i;
        last = i;
      }
    if (first > 0) {
      SetVarfX(first);
      SetLengthBases(last - first);
    }
  } else {
    SetVarfX(Cube->AsmOffset());
    SetLengthBases(bases);
  }
  SetSense(Cube->Reversed() ? asLeft : asRight);
  // Both grey ends count the trimmed bases, so that a read without trimmed ends has none.
  SetGrayLeft(Cube->GoodQVStart() - 1);
  // With 500 bases and the last good one at 470, 30 are grey; a good start at 21 makes 20 grey on
  // the left.
  SetGrayRight(bases - Cube->LastGoodBase());

  std::string hint;
  if (Cube->IsContig) {
    hint = "Contig";
  } else {
    hint = "Sample: " + Cube->ShortName() + "\r\n" + "[" +
           (FSens == asRight ? "Forward" : "Reverse") + "]";
  }
  if (Cube->IsReference) hint += "\r\n[Reference]";
  if (FActive) hint += "\r\n[Selected]";
  setToolTip(QString::fromStdString(hint));
  show();
}

void TArrowShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = FLungimeScrn;
  const int GL = FGrayLeftScrn;
  const int GR = FGrayRightScrn;
  // With the default sizes the shaft takes rows 3 to 5, the tip lies on row 4 and the head spans
  // rows 0 to 8, filling the widget's height of 9.
  const int y1 = VY + hSharp;
  const int y2 = VY + hSharp + 2 * hTail;
  const int ymid = VY + hSharp + hTail;
  const int ybot = VY + 2 * hSharp + 2 * hTail;

  // Grey ends: rows y1 up to (not including) hSharp + 2 hTail + 1, columns From up to To.
  const int greyBottom = hSharp + 2 * hTail + 1;
  auto grey = [&](int From, int To) {
    if (To > From && greyBottom > y1)
      p.fillRect(QRect(From, y1, To - From, greyBottom - y1), Hex(kGreyParts));
  };
  if (FSens == asRight) {
    // The grey reaches 4 pixels under the head, which is drawn over it later, so that no gap shows
    // beside the slanted tip. With W 200 and GR 20 it starts at 176 and the tip is at 180.
    if (GR > 0) grey(W - GR - 4, W);
    if (GL > 0) grey(0, GL);
  } else {
    if (GR > 0) grey(W - GR, W);
    if (GL >= 1) grey(0, GL + 4);
  }

  QBrush brush(FBrush.color(), FActive ? Qt::VerPattern : Qt::SolidPattern);
  p.setBrush(brush);
  p.setPen(FPen);
  QPolygon shape;
  if (FSens == asRight) {
    const int T = GR > 0 ? W - GR : W;
    const int tail = GL > 0 ? GL : 0;
    shape << QPoint(T, ymid) << QPoint(T, ymid) << QPoint(T - 13, VY) << QPoint(T - 10, y1)
          << QPoint(tail, y1) << QPoint(tail, y2) << QPoint(T - 10, y2) << QPoint(T - 13, ybot)
          << QPoint(T, ymid);
  } else {
    // Mirror image of the right arrow: with GL 10 the tip is at 10, the head's corners are at 23
    // and the shaft starts at 20.
    const int a = GL >= 1 ? GL : 0;
    const int E = GR > 0 ? W - GR : W;
    shape << QPoint(a, ymid) << QPoint(a, ymid) << QPoint(a + 13, VY) << QPoint(a + 10, y1)
          << QPoint(E, y1) << QPoint(E, y2) << QPoint(a + 10, y2) << QPoint(a + 13, ybot)
          << QPoint(a, ymid);
  }
  p.drawPolygon(shape);
}

void TArrowShape::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(this, event);
}

void TArrowShape::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that took the press, even outside it, so the rect test lets
  // the user cancel a click by dragging off.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick(this);
}

} // namespace dnawelto
