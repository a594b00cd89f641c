/*
 * Lets the user drag a bar to resize the sibling widget beside it. A press looks up that widget,
 * records its size and the mouse coordinate, and installs an application-wide event filter; moves
 * turn the mouse offset into a new size and a bar offset; the release applies the size and ends
 * the drag, while Escape ends it without applying a pending one. A non-null FControl marks a
 * running drag, so the move, release and key handlers test it first. Depending on the style, the
 * widget follows the mouse or a line widget shows where the bar would land.
 */
#include "foundation/ui/cvSplitter.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace foundation {

namespace {

// The line that follows the mouse in the rsLine and rsPattern styles: drawn over the parent's
// children, blind to the mouse.
class TSplitterLine : public QWidget {
public:
  TSplitterLine(QWidget* parent, bool pattern) : QWidget(parent), pattern_(pattern) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (pattern_) {
      // A checkered pattern of black and white.
      painter.fillRect(rect(), Qt::white);
      painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    } else {
      painter.fillRect(rect(), QColor(0, 0, 0, 160));
    }
  }

private:
  bool pattern_;
};

// indexOf looks at the layout's own items only, so a control inside a nested layout counts as not
// laid out here.
bool InLayoutOf(const QWidget& parent, QWidget& control) {
  return parent.layout() && parent.layout()->indexOf(&control) >= 0;
}

} // namespace

TQuarnSplitter::TQuarnSplitter(QWidget* parent) : QWidget(parent) {
  // The split cursor must be in place before SetAlign, because UpdateCursorForAlign leaves other
  // shapes alone.
  setCursor(Qt::SplitHCursor);
  resize(FDesignSize);
  SetAlign(alLeft);
}

TQuarnSplitter::~TQuarnSplitter() {
  // The bar may die in mid-drag. The line is a child of the parent, not of the bar, so it is
  // deleted here; the QPointer is null if the parent has already destroyed it.
  qApp->removeEventFilter(this);
  delete FLine.data();
}

void TQuarnSplitter::SetAlign(TAlign value) {
  FAlign = value;
  if (Vertical())
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  else if (AlignedBar())
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  UpdateCursorForAlign();
  updateGeometry();
}

void TQuarnSplitter::UpdateCursorForAlign() {
  const Qt::CursorShape shape = cursor().shape();
  if (shape != Qt::SplitHCursor && shape != Qt::SplitVCursor) return;
  setCursor(FAlign == alTop || FAlign == alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TQuarnSplitter::SetBeveled(bool value) {
  FBeveled = value;
  update();
}

void TQuarnSplitter::SetColor(TColor value) {
  FColor = value;
  update();
}

void TQuarnSplitter::SetMinSize(int value) {
  if (value < 1) throw std::out_of_range("Range check error");
  FMinSize = value;
}

void TQuarnSplitter::SetWidth(int value) {
  // sizeHint reports the design size; a resize alone would be undone when a layout next places the
  // bar.
  FDesignSize.setWidth(value);
  resize(value, height());
  updateGeometry();
}

void TQuarnSplitter::SetHeight(int value) {
  FDesignSize.setHeight(value);
  resize(width(), value);
  updateGeometry();
}

int TQuarnSplitter::Position() const {
  if (Vertical()) return x();
  if (AlignedBar()) return y();
  return 0;
}

void TQuarnSplitter::SetPosition(int value) {
  QWidget* control = FindControl();
  if (!control) return;
  const int delta = value - Position();
  // A left bar moved from 100 to 130 widens its control by 30, a right bar narrows it by 30. Only
  // zero limits the size here; FMinSize and snapping belong to drags.
  const int size = ControlSize(*control) + (FAlign == alLeft || FAlign == alTop ? delta : -delta);
  ApplySize(*control, std::max(0, size));
}

// Hit-tests one point beside the bar against the siblings and returns the first match in child
// order, or null.
QWidget* TQuarnSplitter::FindControl() const {
  QWidget* parent = parentWidget();
  if (!parent || !AlignedBar()) return nullptr;
  // The point just before the bar.
  const QRect bar = geometry();
  QPoint point;
  switch (FAlign) {
  case alTop:
    point = {bar.left(), bar.top() - 1};
    break;
  case alBottom:
    point = {bar.left(), bar.bottom() + 1};
    break;
  case alLeft:
    point = {bar.left() - 1, bar.top()};
    break;
  default:
    point = {bar.right() + 1, bar.top()};
    break;
  }
  // Layout spacing plays the part of the controls' margins.
  const int margin = parent->layout() ? std::max(0, parent->layout()->spacing()) : 0;
  const bool before = FAlign == alTop || FAlign == alLeft;
  for (QObject* child : parent->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // The moving line is also a child of the parent and could cover the point, so it is passed
    // over.
    if (!control || control == this || control == FLine || control->isWindow() ||
        control->isHidden() || !control->isEnabled())
      continue;
    QRect bounds = control->geometry();
    if (Vertical())
      bounds.adjust(-margin, 0, margin, 0);
    else
      bounds.adjust(0, -margin, 0, margin);
    // A control of no thickness still counts as one pixel.
    if (bounds.width() == 0) {
      if (before)
        bounds.setLeft(bounds.left() - 1);
      else
        bounds.setWidth(1);
    }
    if (bounds.height() == 0) {
      if (before)
        bounds.setTop(bounds.top() - 1);
      else
        bounds.setHeight(1);
    }
    if (bounds.contains(point)) return control;
  }
  return nullptr;
}

int TQuarnSplitter::ControlSize(const QWidget& control) const {
  return Vertical() ? control.width() : control.height();
}

// Holds the size at FMinSize and pulls the split back by the same amount. A left bar with start
// size 100, minimum 30 and offset -90 gets size 30 and split -70.
void TQuarnSplitter::CalcSplitSize(int offset, int& newSize, int& split) const {
  split = offset;
  const bool grows = FAlign == alLeft || FAlign == alTop;
  int size = grows ? FStartSize + split : FStartSize - split;
  newSize = std::max(size, FMinSize);
  if (size != newSize) split += grows ? newSize - size : size - newSize;
}

bool TQuarnSplitter::AcceptNewSize(int& NewSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, NewSize, accept);
  // The handler has seen the unsnapped size. CalcSplitSize stops at FMinSize, so dragging to that
  // limit is what collapses the control.
  if (accept && FAutoSnap && NewSize <= FMinSize) NewSize = 0;
  return accept;
}

void TQuarnSplitter::ApplySize(QWidget& control, int newSize) {
  QWidget* parent = parentWidget();
  if (parent && InLayoutOf(*parent, control)) {
    // In a layout an aligned control keeps its size along the axis; the layout places the rest.
    if (Vertical())
      control.setFixedWidth(newSize);
    else
      control.setFixedHeight(newSize);
    parent->layout()->activate();
    return;
  }
  QRect bounds = control.geometry();
  const int delta = newSize - ControlSize(control);
  switch (FAlign) {
  case alTop:
    bounds.setHeight(newSize);
    move(x(), y() + delta);
    break;
  case alBottom:
    // setTop keeps the bottom edge, so a delta of 10 raises the top by 10 and adds 10 to the
    // height.
    bounds.setTop(bounds.top() - delta);
    break;
  case alLeft:
    bounds.setWidth(newSize);
    move(x() + delta, y());
    break;
  default:
    bounds.setLeft(bounds.left() - delta);
    break;
  }
  control.setGeometry(bounds);
}

void TQuarnSplitter::UpdateControlSize() {
  // Moves that leave the size alone raise no OnMoved, and after rsUpdate the release has nothing
  // left to apply.
  if (!FControl || FNewSize == FOldSize) return;
  ApplySize(*FControl, FNewSize);
  repaint();
  if (OnMoved) OnMoved(this);
  FOldSize = FNewSize;
}

void TQuarnSplitter::ShowLine() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  if (!FLine) FLine = new TSplitterLine(parent, FResizeStyle == rsPattern);
  // The bar itself stays put in these styles, so the line is the bar's rectangle shifted by the
  // split.
  QRect line = geometry();
  line.translate(Vertical() ? QPoint(FSplit, 0) : QPoint(0, FSplit));
  FLine->setGeometry(line);
  FLine->raise();
  FLine->show();
}

void TQuarnSplitter::HideLine() {
  if (FLine) FLine->hide();
}

void TQuarnSplitter::FinishSplit() {
  HideLine();
  // Deleting the line lets the next drag create one for the style then set.
  delete FLine.data();
  FControl = nullptr;
  qApp->removeEventFilter(this);
  if (OnMoved) OnMoved(this);
}

void TQuarnSplitter::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  FControl = FindControl();
  if (!FControl) return;
  // Global coordinates, because the bar moves under the mouse in rsUpdate and local ones would
  // shift with it.
  const QPoint global = event->globalPosition().toPoint();
  FDownPos = Vertical() ? global.x() : global.y();
  FStartSize = ControlSize(*FControl);
  // The size applied last is the control's own, so a release on the spot changes nothing.
  FOldSize = FStartSize;
  CalcSplitSize(0, FNewSize, FSplit);
  // Escape goes to whichever widget has the focus, so the filter sits on the application.
  qApp->installEventFilter(this);
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) ShowLine();
}

void TQuarnSplitter::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (!(event->buttons() & Qt::LeftButton) || !FControl) return;
  const QPoint global = event->globalPosition().toPoint();
  int newSize = 0;
  int split = 0;
  CalcSplitSize((Vertical() ? global.x() : global.y()) - FDownPos, newSize, split);
  // A refused size leaves the last accepted size and split in force for the release.
  if (!AcceptNewSize(newSize)) return;
  FNewSize = newSize;
  FSplit = split;
  if (FResizeStyle == rsUpdate)
    UpdateControlSize();
  else if (FResizeStyle == rsLine || FResizeStyle == rsPattern)
    ShowLine();
}

void TQuarnSplitter::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (!FControl) return;
  HideLine();
  // This must come before FinishSplit, which clears FControl.
  UpdateControlSize();
  FinishSplit();
}

bool TQuarnSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (FControl && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Sizes already applied by rsUpdate stay; the key is swallowed so that nothing else reacts to
    // it.
    FinishSplit();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TQuarnSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(),
                   CustomStyleActive() ? palette().color(QPalette::Button) : ToQColor(FColor));
  if (FBeveled) {
    QRect frame = rect();
    // The ends are pushed outside the bar so that only the long sides show: on a bar 3 wide,
    // shadow falls in column 0 and light in column 2.
    if (Vertical())
      frame.adjust(1, -2, -1, 2);
    else
      frame.adjust(-2, 1, 2, -1);
    frame.translate(1, 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    frame.translate(-2, -2);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
  }
  // The painter is closed first so that the handler can open its own on the bar.
  painter.end();
  if (OnPaint) OnPaint(this);
}

} // namespace foundation
