#pragma once
// "Paint on desktop": the grid drawn over the whole screen, above every window, in one-pixel
// lines whatever the grid's line width. It is a window of its own that lets every click through
// and shows nothing but its lines (a shape of the lines, so no compositing manager is needed);
// "Clear" closes it and the screen is as it was.
#include <QRect>
#include <QWidget>

namespace tallyon {

class TDesktopGrid : public QWidget {
  Q_OBJECT
public:
  explicit TDesktopGrid(QWidget* parent = nullptr);

  // Covers Area (the screen) with cells of DistanceX x DistanceY and shows itself.
  void PaintOver(const QRect& Area, int DistanceX, int DistanceY);
  // Hides the lines.
  void Clear();

  int DistanceX() const { return FDistanceX; }
  int DistanceY() const { return FDistanceY; }
  static constexpr int kLineWidth = 1;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int FDistanceX = 40;
  int FDistanceY = 40;
};

} // namespace tallyon
