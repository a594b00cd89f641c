#pragma once
// A sizing bar between aligned controls. Dragging it resizes the control just before it: the
// one above a top-aligned bar, left of a left-aligned one, below a bottom-aligned one, right of
// a right-aligned one.
//
// The bar and the control it sizes are siblings. In a box layout the control gets a fixed size
// along the bar's axis (as an aligned control of a form has); without a layout the control's
// geometry changes and a top- or left-aligned bar follows its edge.
#include "foundation/cGraphUtil.h"
#include "foundation/ui/VclControls.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace foundation {

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// May change NewSize and refuse the size by clearing Accept.
using TCanResizeEvent = std::function<void(QObject* Sender, int& NewSize, bool& Accept)>;

class TQuarnSplitter : public QWidget {
  Q_OBJECT
public:
  explicit TQuarnSplitter(QWidget* parent = nullptr);
  ~TQuarnSplitter() override;

  TAlign Align() const { return FAlign; }
  // Top and bottom bars lie across (their height is the thickness), left and right ones upright.
  void SetAlign(TAlign value);
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool value) { FAutoSnap = value; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int MinSize() const { return FMinSize; }
  // 1 or more; smaller values raise std::out_of_range.
  void SetMinSize(int value);
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }

  // The bar's own size when it is laid out (the thickness is the width of a left or right bar
  // and the height of a top or bottom bar). Also resizes the bar at once.
  void SetWidth(int value);
  void SetHeight(int value);
  QSize sizeHint() const override { return FDesignSize; }

  // Its left (left and right bars) or top (top and bottom bars); 0 for other alignments.
  int Position() const;
  // Moves the bar to a position by resizing the control it sizes, as a drag there would (without
  // the events of a drag). Nothing when there is no such control.
  void SetPosition(int value);

  // The control a press would size: the parent's visible, enabled child just before the bar.
  QWidget* FindControl() const;
  // True between a press on a found control and the release or Escape.
  bool Sizing() const { return FControl != nullptr; }

  TCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  // After the bar has painted itself.
  TNotifyEvent OnPaint;

protected:
  // OnCanResize decides; an accepted size at or below MinSize becomes 0 with AutoSnap.
  virtual bool AcceptNewSize(int& NewSize);
  // Ends sizing: hides the moving line, forgets the control, fires OnMoved.
  virtual void FinishSplit();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Vertical() const { return FAlign == alLeft || FAlign == alRight; }
  bool AlignedBar() const { return FAlign >= alTop && FAlign <= alRight; }
  int ControlSize(const QWidget& control) const;
  // New size and split for a mouse offset along the bar's axis.
  void CalcSplitSize(int offset, int& newSize, int& split) const;
  void ApplySize(QWidget& control, int newSize);
  void UpdateControlSize();
  void ShowLine();
  void HideLine();
  void UpdateCursorForAlign();

  TAlign FAlign = alLeft;
  bool FAutoSnap = true;
  bool FBeveled = false;
  TColor FColor = clBtnFace;
  QPointer<QWidget> FControl;
  int FDownPos = 0;   // global mouse coordinate along the axis at the press
  int FStartSize = 0; // the control's size at the press
  int FMinSize = 1;
  int FNewSize = 0;
  int FOldSize = -1;
  TResizeStyle FResizeStyle = rsUpdate;
  int FSplit = 0;
  QPointer<QWidget> FLine; // the moving line of rsLine and rsPattern, a child of the parent
  QSize FDesignSize{3, 100};
};

} // namespace foundation
