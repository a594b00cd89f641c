#pragma once
// One line of the assembly on the contig map: an arrow placed and sized by the line's alignment
// columns, pointing right for a forward read and left for a reversed one, with its trimmed ends
// in grey. Lengths are kept in bases and in pixels (bases x Scale, rounded halves to even).
#include <QBrush>
#include <QPen>
#include <QWidget>

#include <functional>

namespace sequence {
class TCubeObj;
}

namespace dnawelto {

enum TArrowSens { asLeft, asRight };

class TArrowShape : public QWidget {
  Q_OBJECT
public:
  explicit TArrowShape(QWidget* AOwner = nullptr);

  // The line shown (not owned).
  sequence::TCubeObj* Cube = nullptr;
  int hTail = 1;  // half height of the shaft
  int hSharp = 3; // height of the head beyond the shaft
  int VY = 0;     // top

  TArrowSens Sense() const { return FSens; }
  void SetSense(TArrowSens Value);
  const QBrush& Brush() const { return FBrush; }
  void SetBrush(const QBrush& Value);
  const QPen& Pen() const { return FPen; }
  void SetPen(const QPen& Value);
  int LengthBases() const { return FLengthBases; }
  void SetLengthBases(int Value);
  int VarfX() const { return FVarf; }
  void SetVarfX(int Value);
  double Scale() const { return FScale; }
  void SetScale(double x);
  bool IsActive() const { return FActive; }
  void SetIsActive(bool Value);
  int GrayLeft() const { return FGrayLeft; }
  void SetGrayLeft(int Value);
  int GrayRight() const { return FGrayRight; }
  void SetGrayRight(int Value);
  int Bottom() const { return y() + height(); }

  // Pixel values of the lengths.
  int LengthScreen() const { return FLungimeScrn; }
  int VarfScreen() const { return FVarfScreen; }
  int GrayLeftScreen() const { return FGrayLeftScrn; }
  int GrayRightScreen() const { return FGrayRightScrn; }

  // Position, length, sense, trimmed ends and hint from the line.
  void Generate();
  void StyleChanged() { update(); }

  std::function<void(TArrowShape* Sender)> OnClick;
  std::function<void(TArrowShape* Sender, QMouseEvent* event)> OnMouseDown;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  int FLengthBases = 10;
  int FLungimeScrn = 10;
  int FVarf = 2;
  int FVarfScreen = 2;
  int FGrayLeft = 10;
  int FGrayLeftScrn = 10;
  int FGrayRight = 10;
  int FGrayRightScrn = 10;
  QPen FPen;
  QBrush FBrush;
  TArrowSens FSens = asLeft;
  double FScale = 1.0;
  bool FActive = false;

  int ToScreen(int Bases) const;
};

} // namespace dnawelto
