/*
 * Stacks alignment lines as arrows on a scrollable surface and keeps a draggable rectangle in step
 * with the grid's visible columns. RescaleArrows derives one factor, pixels per base, from the
 * span of the arrows; SetViewer uses it to turn a column into a pixel, and ViewMouseMove inverts
 * it to report a drag through OnUserDrag. Scaling, SetViewer, ScrollTo and RegenerateArrows do
 * nothing while Initializing is true, so an owner must clear it before calling them.
 */
#include "apps/dnawelto/ui/ContigMap.h"

#include "foundation/cmMath.h"
#include "platform/Assert.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <string>

namespace dnawelto {

using platform::Assert;

namespace {
constexpr int kMaxClientHeight = 160;
} // namespace

// ---------------------------------------------------------------- TViewRectShape

TViewRectShape::TViewRectShape(QWidget* parent) : QWidget(parent) {}

void TViewRectShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), BrushColor);
  p.setPen(PenColor);
  // drawRect paints its outline one pixel beyond the given width and height, so the box shrinks by
  // one to keep the right and bottom edges inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TViewRectShape::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
}

void TViewRectShape::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}

void TViewRectShape::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event);
}

// ---------------------------------------------------------------- TContigMap

TContigMap::TContigMap(QWidget* AOwner) : QScrollArea(AOwner) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setTracking(true);
  Content = new QWidget;
  Content->setAutoFillBackground(true);
  QPalette palette = Content->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xEA));
  Content->setPalette(palette);
  viewport()->setPalette(palette);
  // The surface follows the client width; its height grows with the arrows.
  setWidgetResizable(true);
  setWidget(Content);

  // Created before the arrows, the rectangle lies below them in the stacking order, so a press on
  // an arrow reaches the arrow.
  CurViewWnd = new TViewRectShape(Content);
  CurViewWnd->setObjectName(QStringLiteral("ViewRct"));
  CurViewWnd->setToolTip(QStringLiteral("Visible window"));
  CurViewWnd->setCursor(Qt::PointingHandCursor);
  CurViewWnd->setGeometry(1, 1, 100, 10);
  CurViewWnd->OnMouseDown = [this](QMouseEvent* e) { ViewMouseDown(e); };
  CurViewWnd->OnMouseMove = [this](QMouseEvent* e) { ViewMouseMove(e); };
  CurViewWnd->OnMouseUp = [this](QMouseEvent* e) { ViewMouseUp(e); };

  resize(500, 200);
  UpdateContentSize();
}

// Content is also the Qt parent of the arrows; deleting them here detaches them, so they are not
// deleted again along with Content.
TContigMap::~TContigMap() { FArrows.clear(); }

int TContigMap::ClientWidth() const { return viewport()->width(); }
int TContigMap::ClientHeight() const { return viewport()->height(); }

// ---------------------------------------------------------------- arrows

int TContigMap::AddArrow(TArrowShape* Arrow) {
  Arrow->setParent(Content);
  // Count() is still the new arrow's own index here. FSpaceArrows is one offset above the whole
  // stack, not a gap between arrows: with a height of 9 and a space of 10, the third arrow goes to
  // 9 * 2 + 10 = 28.
  Arrow->move(Arrow->x(), Arrow->height() * Count() + FSpaceArrows);
  Arrow->show();
  Arrow->OnMouseDown = [this](TArrowShape* sender, QMouseEvent* e) { ArrowMouseDown(sender, e); };
  FArrows.emplace_back(Arrow);
  setVisible(true);
  UpdateContentSize();
  return Count() - 1;
}

int TContigMap::AddArrowUpdate(TArrowShape* Arrow) {
  const int index = AddArrow(Arrow);
  RescaleArrows();
  AdjustHeight();
  return index;
}

void TContigMap::ArrowMouseDown(TArrowShape* Arrow, QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnArrowClick) OnArrowClick(this, Arrow->Cube);
}

TArrowShape* TContigMap::Arrows(int Index) const {
  Assert(Index >= 0 && Index < Count(), "Invalid index: " + std::to_string(Index));
  return FArrows[static_cast<size_t>(Index)].get();
}

// Cube must have an arrow here, whereas ScrollTo quietly skips a Cube it cannot find.
TArrowShape* TContigMap::GetArrow(const sequence::TCubeObj* Cube) const {
  Assert(!FArrows.empty(), "TContigMap.GetArrow - The list is empty!");
  for (const auto& arrow : FArrows)
    if (arrow->Cube == Cube) return arrow.get();
  Assert(false, "No arrow found this object!");
  return nullptr;
}

// Erasing the pointer deletes the widget, and later arrows drop one index. A Cube without an arrow
// gives -1, yet visibility, height and scale are still refreshed.
int TContigMap::RemoveArrow(const sequence::TCubeObj* Cube) {
  int index = -1;
  for (int i = 0; i < Count(); ++i)
    if (FArrows[static_cast<size_t>(i)]->Cube == Cube) index = i;
  if (index >= 0) FArrows.erase(FArrows.begin() + index);
  setVisible(!FArrows.empty());
  AdjustHeight();
  RescaleArrows();
  UpdateContentSize();
  return index;
}

void TContigMap::ClearArrows() {
  FArrows.clear();
  hide();
  UpdateContentSize();
}

void TContigMap::SetActive(const sequence::TCubeObj* Cube) {
  Assert(!FArrows.empty(), "TContigMap.SetActive - The list is empty!");
  for (const auto& arrow : FArrows)
    arrow->SetIsActive(arrow->Cube == Cube);
}

void TContigMap::ScrollTo(const sequence::TCubeObj* Cube) {
  if (Initializing || !Cube) return;
  for (const auto& arrow : FArrows)
    if (arrow->Cube == Cube) ensureWidgetVisible(arrow.get(), 0, 2);
}

// Generate works at the scale each arrow already has, so lines whose extent changed need
// RescaleArrows afterwards to fit the width again.
void TContigMap::RegenerateArrows() {
  if (Initializing) return;
  for (const auto& arrow : FArrows)
    arrow->Generate();
}

void TContigMap::RepaintAll() {
  for (const auto& arrow : FArrows)
    arrow->repaint();
}

void TContigMap::SetArrowsSpace(int Value) {
  if (Value == FSpaceArrows) return;
  FSpaceArrows = Value;
  for (int i = 0; i < Count(); ++i) {
    TArrowShape* arrow = FArrows[static_cast<size_t>(i)].get();
    arrow->move(arrow->x(), i * arrow->height() + Value);
  }
  UpdateContentSize();
}

void TContigMap::SetGridCols(int Value) {
  if (Value == FGridCols) return;
  FGridCols = Value;
  RescaleArrows();
}

int TContigMap::LastArrowBottom() const { return FArrows.empty() ? 0 : FArrows.back()->Bottom(); }

// ---------------------------------------------------------------- scale, view and height

void TContigMap::RescaleArrows() {
  if (Initializing || FArrows.empty()) return;
  int first = FArrows.front()->VarfX();
  int last = first + FArrows.front()->LengthBases();
  // Lines at 1 with length 400 and at 301 with length 700 give first 1 and last 1001; a client
  // width of 500 then makes 0.5 pixels per base.
  for (const auto& arrow : FArrows) {
    first = std::min(first, arrow->VarfX());
    last = std::max(last, arrow->VarfX() + arrow->LengthBases());
  }
  // Arrows of no length at all would make the scale infinite.
  FFactorScalare = double(ClientWidth()) / std::max(1, last - first);
  for (const auto& arrow : FArrows)
    arrow->SetScale(FFactorScalare);
  CurViewWnd->setGeometry(CurViewWnd->x(), 0, CurViewWnd->width(), ClientHeight() - 1);
  if (CurViewWnd->x() > ClientWidth() - 10)
    CurViewWnd->move(ClientWidth() - CurViewWnd->width(), CurViewWnd->y());
  RecomputeViewWidth();
}

// The width is the share of the grid's columns in view: 80 of 1000 columns in a client 500 pixels
// wide make 40 pixels.
void TContigMap::RecomputeViewWidth() {
  const int w = foundation::RoundHalfUp(FViewLengthBas *
                                        (static_cast<long double>(ClientWidth()) / FGridCols));
  CurViewWnd->resize(w, CurViewWnd->height());
}

void TContigMap::SetViewer(int StartBase, int Length) {
  if (Initializing) return;
  // Both limits depend on FGridCols, so a larger grid must be set with SetGridCols first.
  Assert(StartBase >= 0 && StartBase <= FGridCols,
         "TContigMap.SetViewer - Invalid StartBase: " + std::to_string(StartBase));
  Assert(Length >= 0 && Length <= FGridCols,
         "TContigMap.SetViewer - Invalid Length: " + std::to_string(Length));
  if (isHidden()) return;
  CurViewWnd->move(foundation::RoundHalfUp(StartBase * static_cast<long double>(FFactorScalare)),
                   CurViewWnd->y());
  FViewLengthBas = Length;
  RecomputeViewWidth();
  Content->repaint();
}

// Three arrows 9 pixels high under a space of 10 end at 37 and want 39 without a frame; twenty
// would want 192 and stop at 160, leaving the rest to scrolling.
int TContigMap::WantedHeight() const {
  return std::min(LastArrowBottom() + 2, kMaxClientHeight) + 2 * frameWidth();
}

void TContigMap::AdjustHeight() {
  resize(width(), WantedHeight());
  UpdateContentSize();
}

// CurViewWnd is left out because its height follows the viewport: in a viewport of 100 it is 99
// high, and counting it would ask for 101 and force scrolling.
void TContigMap::UpdateContentSize() {
  int bottom = 0;
  for (const QObject* child : Content->children())
    if (const auto* w = qobject_cast<const QWidget*>(child); w && w != CurViewWnd)
      bottom = std::max(bottom, w->y() + w->height());
  Content->setMinimumHeight(bottom + 2);
}

void TContigMap::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  UpdateContentSize();
  RescaleArrows();
}

// ---------------------------------------------------------------- dragging the rectangle

void TContigMap::ViewMouseDown(QMouseEvent* event) {
  MouseSpotX = static_cast<int>(event->position().x());
  DragingViewer = true;
}

void TContigMap::ViewMouseUp(QMouseEvent*) { DragingViewer = false; }

void TContigMap::ViewMouseMove(QMouseEvent* event) {
  if (!DragingViewer) return;
  // The event position is relative to the rectangle, which itself moves. At x 60, grabbed at 15
  // with the mouse now at 25, left becomes 70; at 0.5 pixels per base that reports column 140.
  int left = CurViewWnd->x() + static_cast<int>(event->position().x()) - MouseSpotX;
  if (left <= 0) left = 1;
  if (left + CurViewWnd->width() >= ClientWidth()) left = ClientWidth() - CurViewWnd->width();
  CurViewWnd->move(left, CurViewWnd->y());
  if (OnUserDrag)
    OnUserDrag(this, std::max(1, foundation::RoundHalfUp(
                                     left / static_cast<long double>(FFactorScalare))));
  Content->repaint();
}

} // namespace dnawelto
