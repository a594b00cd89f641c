#pragma once
// The overview strip of the contig editor: one arrow per line of the assembly, scaled so that
// all columns fit the width, and a light rectangle over the columns the grid shows. Dragging the
// rectangle scrolls the grid; clicking an arrow selects its read.
#include "apps/dnawelto/ui/ContigMapArrow.h"

#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

namespace dnawelto {

// Sender, and the first grid column the rectangle now covers.
using TOnUserDrag = std::function<void(QObject* Sender, int ColStart)>;
using TArrowClick = std::function<void(QObject* Sender, sequence::TCubeObj* Cube)>;

// The "visible window" rectangle: a filled box with a one-pixel outline that hands its mouse
// events to the map.
class TViewRectShape : public QWidget {
  Q_OBJECT
public:
  explicit TViewRectShape(QWidget* parent);
  QColor BrushColor{0x80, 0xB9, 0xDB};
  QColor PenColor{Qt::white};
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TContigMap : public QScrollArea {
  Q_OBJECT
public:
  explicit TContigMap(QWidget* AOwner = nullptr);
  ~TContigMap() override;

  // True until the owner has added all arrows: nothing is scaled in between.
  bool Initializing = true;

  // Takes the arrow; returns its index.
  int AddArrow(TArrowShape* Arrow);
  int AddArrowUpdate(TArrowShape* Arrow);
  TArrowShape* GetArrow(const sequence::TCubeObj* Cube) const;
  TArrowShape* Arrows(int Index) const;
  int Count() const { return static_cast<int>(FArrows.size()); }
  // Frees the sample's arrow; returns its former index.
  int RemoveArrow(const sequence::TCubeObj* Cube);
  void ClearArrows();
  void SetActive(const sequence::TCubeObj* Cube);
  void ScrollTo(const sequence::TCubeObj* Cube);

  void RescaleArrows();
  // The grid shows Length columns from StartBase on.
  void SetViewer(int StartBase, int Length);
  void AdjustHeight();
  // The height that shows every arrow, up to the map's largest height.
  int WantedHeight() const;
  void RegenerateArrows();
  void RepaintAll();

  int ArrowsSpace() const { return FSpaceArrows; }
  void SetArrowsSpace(int Value);
  int GridCols() const { return FGridCols; }
  void SetGridCols(int Value);
  int LastArrowBottom() const;
  int Bottom() const { return y() + height(); }
  double FactorScalare() const { return FFactorScalare; }
  int ClientWidth() const;
  int ClientHeight() const;

  TOnUserDrag OnUserDrag;
  TArrowClick OnArrowClick;

  // The surface the arrows and the rectangle lie on.
  QWidget* Content;
  TViewRectShape* CurViewWnd;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int FGridCols = 500;
  int FSpaceArrows = 10;
  std::vector<std::unique_ptr<TArrowShape>> FArrows;
  int FViewLengthBas = 5;
  double FFactorScalare = 1.0;
  int MouseSpotX = 0;
  bool DragingViewer = false;

  void ViewMouseDown(QMouseEvent* event);
  void ViewMouseMove(QMouseEvent* event);
  void ViewMouseUp(QMouseEvent* event);
  void ArrowMouseDown(TArrowShape* Arrow, QMouseEvent* event);
  void RecomputeViewWidth();
  void UpdateContentSize();
};

} // namespace dnawelto
