#pragma once
// The counting grid: a panel that draws vertical lines every DistanceX and horizontal lines every
// DistanceY pixels over the size of the whole screen, in the grid colour, LineWidth wide. Its
// background is the window's transparent colour, so that only the lines stay visible over what
// lies behind the window.
#include <QColor>
#include <QRegion>
#include <QWidget>

namespace tallyon {

// RGB 204, 34, 170: visible on light and dark images alike.
inline const QColor kGridColor(204, 34, 170);
// The colour the window makes see-through.
inline const QColor kTransparentColor(Qt::cyan);

// The lines of a grid over a Width x Height area as rectangles, LineWidth thick with the pen
// centred on the line as a painter draws it.
QRegion GridLinesRegion(int Width, int Height, int DistanceX, int DistanceY, int LineWidth);

// Draws the lines of a grid over a Width x Height area (the screen's size).
void PaintGridLines(class QPainter& Painter, int Width, int Height, int DistanceX, int DistanceY,
                    int LineWidth);

class TCellGrid : public QWidget {
  Q_OBJECT
public:
  explicit TCellGrid(QWidget* parent = nullptr);

  int DistanceX() const { return FDistanceX; }
  int DistanceY() const { return FDistanceY; }
  int LineWidth() const { return FLineWidth; }
  // Each repaints when the value changes; distances below 2 and widths below 1 are raised.
  void SetDistanceX(int Value);
  void SetDistanceY(int Value);
  void SetLineWidth(int Value);

  // The size the lines are laid out over: the screen the grid is on.
  QSize LayoutSize() const;
  // The lines in the control's own coordinates, cut to the control.
  QRegion LinesRegion() const;

signals:
  // After a property has changed (the window follows with its see-through area).
  void Changed();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Repaints and tells the window when the value changes.
  void Assign(int& Field, int Value);

  int FDistanceX = 40;
  int FDistanceY = 40;
  int FLineWidth = 1;
};

} // namespace tallyon
