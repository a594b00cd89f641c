/*
 * Draws and drives a scrolling text grid whose cells live in a separate table object. Selection by
 * key or mouse is turned into a target cell, SelectCell is asked for leave, and MoveCurrentTo then
 * updates cursor, anchor, selection and scroll position. The table reports changes through
 * OnChange, which brings the positions back in range before a repaint. Painting collects the
 * visible columns and rows as spans, draws the cells and then the lines; canvas_ is set just
 * during that pass, and the drawing helpers depend on it. Fixed columns and rows stay put, while
 * leftCol_ and topRow_ say where the scrolling part begins.
 */
#include "foundation/ui/cvStringGridBaseUi.h"

#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstring>

namespace foundation {

using platform::Assert;

namespace {

constexpr int kHintLimit = 2000;
// Pixels on either side of a column edge that still grab it.
constexpr int kSizingMargin = 2;
// Seven bytes of text and one byte of length fill the 64-bit key used in DrawCellText.
constexpr std::size_t kCachedTextMax = 7;
constexpr qsizetype kTextCacheLimit = 4096;

// Table text is read as UTF-8. The length is passed along, so the view needs no terminating zero.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The cell editor: Enter keeps the text, Escape drops it, leaving the editor keeps it.
class CellEditor : public QLineEdit {
public:
  CellEditor(QWidget* parent, std::function<void(bool)> close)
      : QLineEdit(parent), close_(std::move(close)) {}

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return close_(true);
    if (event->key() == Qt::Key_Escape) return close_(false);
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    close_(true);
  }

private:
  std::function<void(bool)> close_;
};

} // namespace

// Takes over the table; a null pointer gives the grid an empty one of its own, so table_ can be
// used without a check.
TBaseStrGrid::TBaseStrGrid(QWidget* parent, std::unique_ptr<TCellTable> table)
    : QAbstractScrollArea(parent),
      table_(table ? std::move(table) : std::make_unique<TCellTable>()) {
  color_ = palette().color(QPalette::Base);
  fixedColor_ = palette().color(QPalette::Button);
  colorTextDis_ = palette().color(QPalette::Disabled, QPalette::Text);
  options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected |
             goColSizing | goRowMoving | goRowSelect | goThumbTracking;
  setFocusPolicy(Qt::StrongFocus);
  // Moves must arrive without a pressed button too, for the sizing cursor and the content hints.
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport, so paintEvent has to fill the whole update area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  resize(380, 280);
  table_->OnChange = [this](TTableChange what) { TableChanged(what); };
  // The sizes the text grid takes when its window is first created.
  table_->SetDefaultColWidth(80);
  defaultRowHeight_ = 15;
  initialized_ = true;
  ClampPositions();
  UpdateScrollBars();
}

// The callback captures this, so it is cut before the members are destroyed and the table cannot
// call into a dying grid.
TBaseStrGrid::~TBaseStrGrid() { table_->OnChange = nullptr; }

// ---------------------------------------------------------------------------------------------
// Layout

void TBaseStrGrid::SetDefaultRowHeight(int height) {
  // A height below 1 becomes 1. A real change goes through TableChanged because it alters how many
  // rows fit and so how far the grid may scroll.
  height = std::max(height, 1);
  if (height == defaultRowHeight_) return;
  defaultRowHeight_ = height;
  TableChanged(TTableChange::Layout);
}

void TBaseStrGrid::SetGridLineWidth(int width) {
  gridLineWidth_ = std::max(width, 0);
  TableChanged(TTableChange::Layout);
}

void TBaseStrGrid::SetOptions(TGridOptions options) {
  options_ = options;
  // Without tracking, the bars report a new value only when the thumb is let go.
  verticalScrollBar()->setTracking(options & goThumbTracking);
  horizontalScrollBar()->setTracking(options & goThumbTracking);
  // goRowSelect and goRangeSelect shape the selection, so it is derived again from anchor and
  // cursor.
  selection_ = SelectionOf(anchor_, {col_, row_});
  RequestRepaint();
}

void TBaseStrGrid::SetDefaultDrawing(bool value) {
  defaultDrawing_ = value;
  RequestRepaint();
}

void TBaseStrGrid::SetDrawingStyle(TGridDrawingStyle style) {
  drawingStyle_ = style;
  RequestRepaint();
}

void TBaseStrGrid::SetColor(const QColor& color) {
  color_ = color;
  RequestRepaint();
}

void TBaseStrGrid::SetFixedColor(const QColor& color) {
  fixedColor_ = color;
  RequestRepaint();
}

QString TBaseStrGrid::Hint() const { return viewport()->toolTip(); }

void TBaseStrGrid::SetHint(const QString& hint) {
  // The mouse is over the viewport, so the tip has to be set there; Hint reads it back from the
  // same place.
  viewport()->setToolTip(hint);
  setToolTip(hint);
}

int TBaseStrGrid::FixedWidth() const {
  int width = 0;
  for (int c = 0; c < FixedCols(); ++c)
    width += ColWidths(c) + gridLineWidth_;
  return width;
}

// Counts whole rows only, and no more than remain from topRow_. With 100 pixels below the fixed
// rows and a pitch of 16, 6 rows fit; if only 3 remain, the result is 3.
int TBaseStrGrid::VisibleRowCount() const {
  const int fit = std::max(0, (viewport()->height() - FixedHeight()) / RowPitch());
  return std::max(0, std::min(fit, RowCount() - topRow_));
}

int TBaseStrGrid::VisibleColCount() const {
  const int avail = viewport()->width() - FixedWidth();
  int used = 0, count = 0;
  for (int c = leftCol_; c < ColCount(); ++c) {
    used += ColWidths(c) + gridLineWidth_;
    // A column counts once its body fits, even if its line is cut off. With widths of 80, a line
    // of 1 and 160 pixels, the second column ends at 161 and is left out; 161 pixels would take
    // both.
    if (used - gridLineWidth_ > avail) break;
    ++count;
  }
  return count;
}

// The top row that puts the last row at the bottom of the view: 20 rows with 6 fitting give 14,
// showing rows 14 to 19. A fit of at least 1 keeps the last row reachable in a very low viewport.
int TBaseStrGrid::MaxTopRow() const {
  const int fit = std::max(1, (viewport()->height() - FixedHeight()) / RowPitch());
  return std::max(FixedRows(), RowCount() - fit);
}

int TBaseStrGrid::MaxLeftCol() const {
  const int avail = viewport()->width() - FixedWidth();
  // Starting at the last column keeps it reachable even when it is wider than the view.
  int used = 0, left = ColCount() - 1;
  for (int c = ColCount() - 1; c >= FixedCols(); --c) {
    used += ColWidths(c) + gridLineWidth_;
    if (used - gridLineWidth_ > avail) break;
    left = c;
  }
  return std::max(FixedCols(), left);
}

void TBaseStrGrid::SetTopRow(int aRow) {
  // Callers may ask for a row out of range. MaxTopRow is at least FixedRows, as std::clamp
  // requires of its bounds.
  aRow = std::clamp(aRow, FixedRows(), MaxTopRow());
  if (aRow == topRow_) return;
  topRow_ = aRow;
  UpdateScrollBars();
  RequestRepaint();
}

void TBaseStrGrid::SetLeftCol(int aCol) {
  aCol = std::clamp(aCol, FixedCols(), MaxLeftCol());
  if (aCol == leftCol_) return;
  leftCol_ = aCol;
  UpdateScrollBars();
  RequestRepaint();
}

void TBaseStrGrid::UpdateScrollBars() {
  // Setting ranges and values can call scrollContentsBy, which would copy half-updated bar values
  // back into topRow_ and leftCol_. The flag stops that.
  syncingScrollBars_ = true;
  QScrollBar* v = verticalScrollBar();
  // Bar value 0 stands for the first scrolling row, so FixedRows is subtracted here and added back
  // in scrollContentsBy.
  v->setRange(0, MaxTopRow() - FixedRows());
  v->setPageStep(std::max(1, VisibleRowCount()));
  v->setValue(topRow_ - FixedRows());
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, MaxLeftCol() - FixedCols());
  h->setPageStep(std::max(1, VisibleColCount()));
  h->setValue(leftCol_ - FixedCols());
  syncingScrollBars_ = false;
}

// The bars count rows and columns, not pixels, so the pixel offsets are ignored and the viewport
// is repainted whole.
void TBaseStrGrid::scrollContentsBy(int, int) {
  if (syncingScrollBars_) return;
  topRow_ = FixedRows() + verticalScrollBar()->value();
  leftCol_ = FixedCols() + horizontalScrollBar()->value();
  // The editor sits at a fixed place in the viewport while its cell scrolls away, so its text is
  // kept and it is closed.
  if (editor_) HideEditor(true);
  RequestRepaint();
}

// Brings the stored positions back into the table after its size or the view has changed. Cursor
// and anchor come first, because the selection is derived from them.
void TBaseStrGrid::ClampPositions() {
  const int lastRow = RowCount() - 1, lastCol = ColCount() - 1;
  row_ = std::clamp(row_, FixedRows(), lastRow);
  col_ = std::clamp(col_, FixedCols(), lastCol);
  anchor_.Y = std::clamp(anchor_.Y, FixedRows(), lastRow);
  anchor_.X = std::clamp(anchor_.X, FixedCols(), lastCol);
  selection_ = SelectionOf(anchor_, {col_, row_});
  topRow_ = std::clamp(topRow_, FixedRows(), MaxTopRow());
  leftCol_ = std::clamp(leftCol_, FixedCols(), MaxLeftCol());
}

void TBaseStrGrid::TableChanged(TTableChange what) {
  // A change of cell text cannot move anything, so it needs just the repaint.
  if (what != TTableChange::Cells) {
    ClampPositions();
    UpdateScrollBars();
  }
  RequestRepaint();
}

void TBaseStrGrid::RequestRepaint() {
  // Requests made under BeginUpdate are dropped here; the last EndUpdate makes up for them with
  // one repaint.
  if (updateLock_ == 0) viewport()->update();
}

// Gives -1 for a row scrolled off above, past the end or below the view. A row cut off at the
// bottom still has a top.
int TBaseStrGrid::RowTop(int aRow) const {
  int y = -1;
  if (aRow >= 0 && aRow < FixedRows())
    y = aRow * RowPitch();
  else if (aRow >= topRow_ && aRow < RowCount())
    y = FixedHeight() + (aRow - topRow_) * RowPitch();
  return y < viewport()->height() ? y : -1;
}

int TBaseStrGrid::ColumnLeft(int aCol) const {
  int x = -1;
  if (aCol >= 0 && aCol < FixedCols()) {
    x = 0;
    for (int c = 0; c < aCol; ++c)
      x += ColWidths(c) + gridLineWidth_;
  } else if (aCol >= leftCol_ && aCol < ColCount()) {
    x = FixedWidth();
    // The sum stops at the right edge of the view, so a far column costs no more than the visible
    // ones; the check below then turns it into -1.
    for (int c = leftCol_; c < aCol && x < viewport()->width(); ++c)
      x += ColWidths(c) + gridLineWidth_;
  }
  return x < viewport()->width() ? x : -1;
}

// Empty when the cell is not on screen. The rectangle leaves out the grid lines and may reach past
// the right or bottom edge.
QRect TBaseStrGrid::CellRect(int aCol, int aRow) const {
  const int x = ColumnLeft(aCol), y = RowTop(aRow);
  if (x < 0 || y < 0) return {};
  return QRect(x, y, ColWidths(aCol), defaultRowHeight_);
}

TGridCoord TBaseStrGrid::MouseCoord(int x, int y) const {
  TGridCoord none{-1, -1};
  if (x < 0 || y < 0) return none;
  // Above FixedHeight the pixel maps straight to a fixed row; below it, counting starts again at
  // topRow_.
  int row = y < FixedHeight() ? y / RowPitch() : topRow_ + (y - FixedHeight()) / RowPitch();
  if (row >= RowCount()) return none;
  // Shared by both searches, so the scrolling columns continue where the fixed ones ended.
  int pos = 0;
  auto findIn = [&](int from, int to) {
    for (int c = from; c < to && pos < viewport()->width(); ++c) {
      // The line after a column belongs to it: with a first column 80 wide and a line of 1, x 80
      // still hits it and x 81 hits the next.
      pos += ColWidths(c) + gridLineWidth_;
      if (x < pos) return c;
    }
    return -1;
  };
  int col = findIn(0, FixedCols());
  if (col < 0) col = findIn(leftCol_, ColCount());
  if (col < 0) return none;
  return {col, row};
}

// Looks only in the band of the fixed rows and returns the column whose right edge is near x, or
// -1.
int TBaseStrGrid::SizingColumnAt(int x, int y) const {
  if (y >= FixedHeight()) return -1;
  int pos = 0;
  auto edgeIn = [&](int from, int to) {
    for (int c = from; c < to && pos < viewport()->width(); ++c) {
      pos += ColWidths(c);
      // The leftmost edge in reach wins. With a width of 80, x 78 to 82 finds column 0; if a line
      // of 1 and a column of width 0 follow, its edge is at 81 and x 83 finds that one.
      if (std::abs(x - pos) <= kSizingMargin) return c;
      pos += gridLineWidth_;
    }
    return -1;
  };
  const int fixed = edgeIn(0, FixedCols());
  return fixed >= 0 ? fixed : edgeIn(leftCol_, ColCount());
}

// Scrolls as little as needed to show the cell; fixed rows and columns are in view anyway.
void TBaseStrGrid::ScrollInView(int aCol, int aRow) {
  if (aRow >= FixedRows()) {
    // If 6 rows fit, row 10 below the view becomes the bottom one: topRow_ is set to 10 - 6 + 1 =
    // 5.
    const int fit = std::max(1, (viewport()->height() - FixedHeight()) / RowPitch());
    if (aRow < topRow_)
      SetTopRow(aRow);
    else if (aRow >= topRow_ + fit)
      SetTopRow(aRow - fit + 1);
  }
  if (aCol >= FixedCols()) {
    if (aCol < leftCol_) {
      SetLeftCol(aCol);
    } else {
      // The leftmost column that still shows aCol whole.
      const int avail = viewport()->width() - FixedWidth();
      int used = ColWidths(aCol), left = aCol;
      // Steps left while whole columns still fit beside aCol. Reaching leftCol_ means aCol is
      // already in full view; a column wider than the view ends up leftmost.
      while (left > leftCol_ && used + gridLineWidth_ + ColWidths(left - 1) <= avail) {
        used += gridLineWidth_ + ColWidths(left - 1);
        --left;
      }
      if (left > leftCol_) SetLeftCol(left);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Current cell and selection

TGridRect TBaseStrGrid::SelectionOf(TGridCoord anchor, TGridCoord current) const {
  // The anchor may lie on any side of the cursor, so the corners are sorted.
  TGridRect r{std::min(anchor.X, current.X), std::min(anchor.Y, current.Y),
              std::max(anchor.X, current.X), std::max(anchor.Y, current.Y)};
  if (options_ & goRowSelect) {
    r.Left = FixedCols();
    r.Right = ColCount() - 1;
  }
  // Without either option the selection is the cursor cell. With goRowSelect alone, MoveCurrentTo
  // moves the anchor along, which leaves one row.
  if (!(options_ & goRangeSelect) && !(options_ & goRowSelect))
    r = {current.X, current.Y, current.X, current.Y};
  return r;
}

// Only asks and notifies; the cursor moves afterwards, in FocusCell or FindNext, when the answer
// is true.
bool TBaseStrGrid::SelectCell(int aCol, int aRow) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(*this, aCol, aRow, canSelect);
  if (OnCurPosChanged) OnCurPosChanged(*this);
  return canSelect;
}

bool TBaseStrGrid::FocusCell(int aCol, int aRow, bool extendSelection) {
  // Keys may aim one step or a whole page past the edge, so the target is brought back in range
  // before the handler sees it.
  aCol = std::clamp(aCol, FixedCols(), ColCount() - 1);
  aRow = std::clamp(aRow, FixedRows(), RowCount() - 1);
  if (!SelectCell(aCol, aRow)) return false;
  MoveCurrentTo(aCol, aRow, extendSelection);
  return true;
}

// Moves without asking SelectCell and without clamping, so callers must pass a valid cell. Rows
// and columns that have just been moved use it to take the cursor along.
void TBaseStrGrid::MoveCurrentTo(int aCol, int aRow, bool extendSelection) {
  // An open editor is committed before the cursor leaves and before scrolling shifts the cell
  // beneath it.
  if (editor_) HideEditor(true);
  col_ = aCol;
  row_ = aRow;
  // A kept anchor is what makes the selection grow; otherwise it restarts at the new cell.
  if (!extendSelection || !(options_ & goRangeSelect)) anchor_ = {aCol, aRow};
  selection_ = SelectionOf(anchor_, {aCol, aRow});
  ScrollInView(aCol, aRow);
  RequestRepaint();
}

void TBaseStrGrid::SetSelection(const TGridRect& rect) {
  // The top left corner becomes the anchor and the bottom right one the cursor. Neither SelectCell
  // nor scrolling is involved.
  anchor_ = {std::clamp(rect.Left, FixedCols(), ColCount() - 1),
             std::clamp(rect.Top, FixedRows(), RowCount() - 1)};
  col_ = std::clamp(rect.Right, FixedCols(), ColCount() - 1);
  row_ = std::clamp(rect.Bottom, FixedRows(), RowCount() - 1);
  const TGridOptions saved = options_;
  options_ |= goRangeSelect; // a selection set by code keeps its size
  selection_ = SelectionOf(anchor_, {col_, row_});
  options_ = saved;
  RequestRepaint();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TBaseStrGrid::VisibleSpans(std::vector<Span>& cols, std::vector<Span>& rows) const {
  // Fills both lists with the fixed part first and the scrolling part after it, in viewport
  // pixels. Spans leave out the grid lines, and the last one may reach past the edge.
  const int width = viewport()->width(), height = viewport()->height();
  int x = 0;
  auto addCols = [&](int from, int to) {
    // x must take the width of column c before c moves on, so the order of the two steps matters.
    for (int c = from; c < to && x < width; x += ColWidths(c) + gridLineWidth_, ++c)
      cols.push_back({c, x, ColWidths(c)});
  };
  addCols(0, FixedCols());
  addCols(leftCol_, ColCount());
  int y = 0;
  auto addRows = [&](int from, int to) {
    for (int r = from; r < to && y < height; y += RowPitch(), ++r)
      rows.push_back({r, y, defaultRowHeight_});
  };
  addRows(0, FixedRows());
  addRows(topRow_, RowCount());
}

void TBaseStrGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The drawing helpers paint through this pointer, and several do nothing while it is null.
  canvas_ = &painter;
  const QRect area = event->rect();
  painter.fillRect(area, color_);
  std::vector<Span> cols, rows;
  VisibleSpans(cols, rows);
  for (const Span& row : rows) {
    // Only rows touching the update area are drawn; the line below a row counts as part of it.
    if (row.pos > area.bottom() || row.pos + row.size + gridLineWidth_ <= area.top()) continue;
    // Default drawing keeps each text inside its row; owner drawing may paint where it likes.
    if (defaultDrawing_) painter.setClipRect(QRect(0, row.pos, viewport()->width(), row.size));
    for (const Span& col : cols) {
      if (col.pos > area.right() || col.pos + col.size + gridLineWidth_ <= area.left()) continue;
      PaintCell(col.index, row.index, QRect(col.pos, row.pos, col.size, row.size));
    }
  }
  // The lines lie outside the row rectangles, so the clip has to go before they are drawn.
  painter.setClipping(false);
  PaintGridLines(painter, cols, rows);
  canvas_ = nullptr;
}

// A line after each column and each row; the fixed and the scrolling parts by their options.
void TBaseStrGrid::PaintGridLines(QPainter& painter, const std::vector<Span>& cols,
                                  const std::vector<Span>& rows) {
  if (gridLineWidth_ <= 0 || cols.empty() || rows.empty()) return;
  const QColor fixedLine = palette().color(QPalette::Dark);
  const QColor line = palette().color(QPalette::Midlight).darker(115);
  // Lines stop at the last visible column and row instead of running on into empty space.
  const int right =
      std::min(viewport()->width(), cols.back().pos + cols.back().size + gridLineWidth_);
  const int bottom =
      std::min(viewport()->height(), rows.back().pos + rows.back().size + gridLineWidth_);
  const int fixedBottom = std::min(bottom, FixedHeight());
  const int fixedRight = std::min(right, FixedWidth());
  for (const Span& col : cols) {
    const int lx = col.pos + col.size;
    const bool fixedCol = col.index < FixedCols();
    // A fixed column's line runs down the full height, while a scrolling column gets the dark line
    // only beside the fixed rows. Its remaining length is drawn in the lighter colour below.
    if (options_ & goFixedVertLine)
      painter.fillRect(lx, 0, gridLineWidth_, fixedCol ? bottom : fixedBottom, fixedLine);
    if (!fixedCol && (options_ & goVertLine))
      painter.fillRect(lx, fixedBottom, gridLineWidth_, bottom - fixedBottom, line);
  }
  for (const Span& row : rows) {
    const int ly = row.pos + row.size;
    const bool fixedRow = row.index < FixedRows();
    if (options_ & goFixedHorzLine)
      painter.fillRect(0, ly, fixedRow ? right : fixedRight, gridLineWidth_, fixedLine);
    if (!fixedRow && (options_ & goHorzLine))
      painter.fillRect(fixedRight, ly, right - fixedRight, gridLineWidth_, line);
  }
}

// Works out the cell's state, fills the background, lets DrawCell add the content and puts the
// focus frame on top.
void TBaseStrGrid::PaintCell(int aCol, int aRow, const QRect& rect) {
  TGridDrawState state = 0;
  const bool fixed = aRow < FixedRows() || aCol < FixedCols();
  if (fixed) {
    state |= gdFixed;
  } else {
    const bool focused = aCol == col_ && aRow == row_;
    const bool inSelection = aCol >= selection_.Left && aCol <= selection_.Right &&
                             aRow >= selection_.Top && aRow <= selection_.Bottom;
    if (focused) state |= gdFocused;
    // The focused cell keeps its normal colours inside a selection unless one of these options
    // asks for the highlight.
    if (inSelection && (!focused || (options_ & (goDrawFocusSelected | goRowSelect))))
      state |= gdSelected;
  }
  if (defaultDrawing_) {
    const QPalette& pal = palette();
    if (fixed) {
      // The colours are kept in members because DrawCellText and the focus frame read them later.
      brushColor_ = fixedColor_;
      fontColor_ = pal.color(QPalette::ButtonText);
    } else if (state & gdSelected) {
      brushColor_ = pal.color(QPalette::Highlight);
      fontColor_ = pal.color(QPalette::HighlightedText);
    } else {
      brushColor_ = color_;
      fontColor_ = pal.color(QPalette::Text);
    }
    if (fixed && drawingStyle_ == gdsGradient) {
      QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
      gradient.setColorAt(0, fixedColor_.lighter(110));
      gradient.setColorAt(1, fixedColor_.darker(108));
      canvas_->fillRect(rect, gradient);
    } else {
      canvas_->fillRect(rect, brushColor_);
    }
  }
  DrawCell(aCol, aRow, rect, state);
  // A selected row already shows where the cursor is, so goRowSelect gets no frame.
  if (defaultDrawing_ && (state & gdFocused) && hasFocus() && !(options_ & goRowSelect)) {
    canvas_->setPen(QPen(fontColor_, 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, hence the reduction.
    canvas_->drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

// OnDrawCell runs after the default text and so paints over it. Without default drawing the
// handler starts from the plain grid background.
void TBaseStrGrid::DrawCell(int aCol, int aRow, const QRect& rect, TGridDrawState state) {
  if (defaultDrawing_) DrawCellText(rect, rect.left() + 2, TextTop(rect), table_->Cell(aCol, aRow));
  if (OnDrawCell) OnDrawCell(*this, aCol, aRow, rect, state);
}

// Short texts are laid out once and drawn from a cache; longer or too wide ones take the slower
// path, which clips to the cell.
void TBaseStrGrid::DrawCellText(const QRect& rect, int x, int y, std::string_view text) {
  if (text.empty() || !canvas_) return;
  if (canvas_->pen().color() != fontColor_) canvas_->setPen(fontColor_);
  // right() is the last pixel inside: a cell at 0 with width 80 and text from 2 has 79 - 2 + 1 =
  // 78 pixels.
  const int room = rect.right() - x + 1;
  if (text.size() <= kCachedTextMax) {
    // On a little-endian machine the text fills the low bytes and the length stays in the top one,
    // so "ab" and "ab" followed by a zero byte have different keys.
    quint64 key = quint64(text.size()) << 56;
    std::memcpy(&key, text.data(), text.size());
    auto it = textCache_.constFind(key);
    if (it == textCache_.cend()) {
      // The cache is emptied whole when full, which needs no record of which entries were used
      // last.
      if (textCache_.size() >= kTextCacheLimit) textCache_.clear();
      QStaticText laidOut(ToQString(text));
      laidOut.setTextFormat(Qt::PlainText);
      // Laid out with the painter's font now, so the size tested below matches what is drawn. The
      // colour comes from the pen and is not part of the entry.
      laidOut.prepare(QTransform(), canvas_->font());
      it = textCache_.insert(key, laidOut);
    }
    // The paint loop clips to the row, so only the width has to fit.
    if (it->size().width() <= room) return canvas_->drawStaticText(x, y, *it);
  }
  const QRect box(x, y, room, rect.bottom() - y + 1);
  canvas_->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(text));
}

int TBaseStrGrid::TextTop(const QRect& rect) const {
  // During painting the painter's font counts, otherwise the widget's. With a height of 15, ascent
  // 10 and descent 3, the text starts 1 pixel down.
  const QFontMetrics metrics = canvas_ ? QFontMetrics(canvas_->font()) : fontMetrics();
  return rect.top() + (rect.height() - metrics.ascent() - metrics.descent()) / 2;
}

int TBaseStrGrid::TextWidth(std::string_view text) const {
  return fontMetrics().horizontalAdvance(ToQString(text));
}

void TBaseStrGrid::FillCell(int aCol, int aRow, const QColor& color) {
  const QRect rect = CellRect(aCol, aRow);
  // Works only during painting. Columns are painted from left to right, so the extra 4 pixels
  // cover the end of what was drawn before this cell.
  if (canvas_ && !rect.isEmpty()) canvas_->fillRect(rect.adjusted(-4, 0, 0, 0), color);
}

void TBaseStrGrid::FillCell(const QRect& rect, const QColor& color, TGridDrawState state) {
  // Selected cells are left alone so that their highlight survives.
  if (canvas_ && !(state & gdSelected)) canvas_->fillRect(rect.adjusted(-4, 0, 0, 0), color);
}

void TBaseStrGrid::InvalidateCell(int aCol, int aRow) {
  const QRect rect = CellRect(aCol, aRow);
  if (!rect.isEmpty() && updateLock_ == 0) viewport()->update(rect);
}

void TBaseStrGrid::InvalidateGrid() { RequestRepaint(); }

void TBaseStrGrid::InvalidateRow(int aRow) {
  const int y = RowTop(aRow);
  // A whole pitch is updated, so the line below the row is redrawn with it.
  if (y >= 0 && updateLock_ == 0) viewport()->update(QRect(0, y, viewport()->width(), RowPitch()));
}

void TBaseStrGrid::InvalidateCol(int aCol) {
  const int x = ColumnLeft(aCol);
  if (x >= 0 && updateLock_ == 0)
    viewport()->update(QRect(x, 0, ColWidths(aCol) + gridLineWidth_, viewport()->height()));
}

void TBaseStrGrid::BeginUpdate() {
  // Calls may be nested; only the outermost pair switches updates off and on.
  if (updateLock_++ == 0) viewport()->setUpdatesEnabled(false);
}

void TBaseStrGrid::EndUpdate() {
  // A surplus call is ignored, which keeps the counter from going below zero.
  if (updateLock_ == 0) return;
  if (--updateLock_ == 0) {
    viewport()->setUpdatesEnabled(true);
    // Repaint requests were dropped during the lock, so the whole grid is redrawn.
    InvalidateGrid();
  }
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

void TBaseStrGrid::Clear() { table_->Clear(); }

void TBaseStrGrid::ClearAll() { table_->ClearAll(); }

void TBaseStrGrid::HeaderCell(int aCol, std::string_view value, bool autoSize) {
  table_->HeaderCell(aCol, value);
  if (autoSize) ResizeColHeader(aCol);
}

// Appends a row and moves it into place: with 10 rows and belowRow 3, row 10 is added and moved to
// 4, and the old rows 4 to 9 shift down.
void TBaseStrGrid::InsertRow(int belowRow) {
  // The new row may not land among the fixed ones.
  Assert(belowRow + 1 >= FixedRows());
  SetRowCount(RowCount() + 1);
  table_->MoveRow(RowCount() - 1, belowRow + 1);
  SetRow(belowRow + 1);
  ClearRow(belowRow + 1);
}

// The same steps as InsertRow, for columns.
void TBaseStrGrid::InsertColumn(int afterColumn) {
  Assert(afterColumn + 1 >= FixedCols());
  SetColCount(ColCount() + 1);
  table_->MoveColumn(ColCount() - 1, afterColumn + 1);
  SetCol(afterColumn + 1);
  table_->ClearCol(afterColumn + 1);
}

void TBaseStrGrid::AddRowAndFocus() {
  SetRowCount(RowCount() + 1);
  SetRow(RowCount() - 1);
  ClearRow(RowCount() - 1);
}

// Removes the row and then puts the cursor back on the same row number if that still exists.
void TBaseStrGrid::DeleteRow(int aRow) {
  // The object has to be freed while aRow still refers to its row.
  if (ownObjects_) FreeObject(aRow);
  const int remembered = row_;
  ClearRow(aRow);
  // When only fixed rows are left, the row is emptied but kept.
  if (FixedRows() < RowCount()) table_->RemoveRow(aRow);
  if (remembered > 0 && remembered < RowCount()) SetRow(remembered);
  FixFixedRow();
}

void TBaseStrGrid::DeleteCurrentRow() {
  // With fewer than three rows the current one is only emptied, so this method does not take the
  // grid below two rows.
  if (row_ >= FixedRows() && RowCount() >= 3)
    DeleteRow(row_);
  else
    ClearRow(row_);
}

void TBaseStrGrid::DeleteSelectedRows() {
  if (IsEmpty()) return;
  // DeleteRow moves the cursor and with it selection_, so the loop needs its own copy. Going from
  // bottom to top keeps the numbers of the rows still to be deleted valid.
  const TGridRect sel = selection_;
  for (int r = sel.Bottom; r >= sel.Top; --r)
    DeleteRow(r);
  InvalidateGrid();
}

void TBaseStrGrid::DeleteCol(int aCol) {
  // An object at the cursor row in this column blocks the deletion, and the user is told.
  if (Objects(aCol, row_)) {
    platform::UI().MessageBox("Cannot delete this column.", platform::ApplicationTitle(),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  const int remembered = col_;
  table_->ClearCol(aCol);
  table_->RemoveColumn(aCol);
  if (remembered < ColCount()) SetCol(remembered);
}

void TBaseStrGrid::FreeObject(int line) {
  delete Objects(0, line);
  // The pointer is cleared at once, so a second call deletes null, which does nothing.
  SetObjects(0, line, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Cursor row

int TBaseStrGrid::CursorPosition() const {
  // Demands a filled grid and a cursor below the header. GetCursorPosition is the lenient form: it
  // moves the cursor off row 0 or returns 0.
  Assert(!IsEmpty(), "TBaseStrGrid.getCursorPos: Grid is empty!");
  Assert(row_ != 0, "getCursorPos: The first row is the header!");
  return row_;
}

void TBaseStrGrid::SetCursorPosition(int value) {
  if (RowCount() == 1) return;
  Assert(value >= 0, "TBaseStrGrid.setCursorPos - Row < 0");
  // Setting the present row again raises no event.
  if (value == row_) return;
  SetRow(value);
  if (OnCurPosChanged) OnCurPosChanged(*this);
}

int TBaseStrGrid::GetCursorPosition() { return row_ == 0 ? EnsureCursorRow() : row_; }

// Moves a cursor on row 0 to row 1 and returns the row; 0 means the grid is empty or still being
// built.
int TBaseStrGrid::EnsureCursorRow() {
  if (!initialized_) return 0; // still being created
  if (row_ > 0) return row_;
  if (IsEmpty()) return 0;
  SetRow(1);
  return row_;
}

void TBaseStrGrid::MoveCursorDown() {
  if (row_ < RowCount() - 1) SetRow(row_ + 1);
}

void TBaseStrGrid::MoveCursorUp() {
  if (row_ > 0 && row_ - 1 >= FixedRows()) SetRow(row_ - 1);
}

// Swaps the current row with the one above. At the first scrolling row it beeps and returns false,
// so fixed rows keep their place.
bool TBaseStrGrid::MoveSelectedUp() {
  if (row_ <= FixedRows()) {
    BeepShort();
    return false;
  }
  table_->MoveRow(row_, row_ - 1);
  // The cursor goes with the row it is on.
  MoveCurrentTo(col_, row_ - 1, false);
  return true;
}

bool TBaseStrGrid::MoveSelectedDown() {
  // The last row has nothing below it to change places with.
  if (row_ < FixedRows() || row_ >= RowCount() - 1) {
    BeepShort();
    return false;
  }
  table_->MoveRow(row_, row_ + 1);
  MoveCurrentTo(col_, row_ + 1, false);
  return true;
}

void TBaseStrGrid::SelectAll() {
  if (!(options_ & goRangeSelect)) return;
  // Takes all rows below row 0 but keeps the selected columns.
  SetSelection({selection_.Left, 1, selection_.Right, RowCount() - 1});
}

bool TBaseStrGrid::FindNext(std::string_view text, bool caseSens) {
  // SelectCell is handed to the search, so the move below goes to MoveCurrentTo, which does not
  // ask as FocusCell would.
  const auto found = table_->FindNextCell({col_, row_}, text, caseSens,
                                          [this](int c, int r) { return SelectCell(c, r); });
  if (!found) return false;
  MoveCurrentTo(found->X, found->Y, false);
  return true;
}

QPoint TBaseStrGrid::FindText(QPoint, std::string_view, bool) const { return QPoint(-1, -1); }

void TBaseStrGrid::SetBottomRow(int aRow) {
  // With 6 visible rows, row 10 at the bottom puts row 5 at the top. SetTopRow still limits the
  // result.
  int top = aRow - VisibleRowCount() + 1;
  if (top < 0) top = FixedRows() + 1;
  if (top >= RowCount()) return;
  SetTopRow(top);
}

bool TBaseStrGrid::RowIsVisible(int aRow) const {
  // Also accepts the row after the last whole one, which may be partly in view. Fixed rows lie
  // before topRow_ and give false.
  return topRow_ <= aRow && aRow <= topRow_ + VisibleRowCount();
}

void TBaseStrGrid::SetProportionalScroll() {
  QScrollBar* bar = verticalScrollBar();
  // A range of 90 over 100 rows gives a page step of 90 * 5 / 100 = 4. UpdateScrollBars sets its
  // own page step, so this lasts until its next call.
  bar->setPageStep(std::max(1, (bar->maximum() - bar->minimum()) * 5 / RowCount()));
  bar->update();
}

bool TBaseStrGrid::IsVerticalScrollVisible() const {
  // isVisibleTo tells whether the bar would show with the grid, so the answer holds while the grid
  // itself is hidden.
  return verticalScrollBar()->isVisibleTo(this);
}

bool TBaseStrGrid::IsHorizontalScrollVisible() const {
  return horizontalScrollBar()->isVisibleTo(this);
}

// ---------------------------------------------------------------------------------------------
// Column widths

void TBaseStrGrid::ResizeColHeader(int aCol) {
  // Sets the width to the header text plus space on both sides, kept within 20 to 300; this can
  // also narrow the column.
  SetColWidths(aCol, std::clamp(TextWidth(table_->Cell(aCol, 0)) + 2 * headerCellSp_, 20, 300));
}

void TBaseStrGrid::ResizeColText(int aCol) {
  int widest = 0;
  for (int r = 0; r < RowCount(); ++r)
    widest = std::max(widest, TextWidth(table_->Cell(aCol, r)));
  // Widest text 10 gives 20 + 6 = 26, and 400 is cut to 300.
  const int width = std::clamp(std::max(widest, 20) + 6, 20, 300);
  // Only widens, so a column set wider by hand or by its header keeps its width.
  if (width > ColWidths(aCol)) SetColWidths(aCol, width);
}

void TBaseStrGrid::ResizeColHeaders() {
  for (int c = 0; c < ColCount(); ++c)
    ResizeColHeader(c);
}

void TBaseStrGrid::ResizeToFitAll() {
  for (int c = 0; c < ColCount(); ++c) {
    // The header goes first because it may narrow the column; the text then widens it if needed.
    // The other way round, the header could undo the text's width.
    ResizeColHeader(c);
    ResizeColText(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Settings that repaint

void TBaseStrGrid::SetStoredColor(QColor& field, const QColor& value) {
  if (field == value) return;
  field = value;
  InvalidateGrid();
}

void TBaseStrGrid::SetMouseContentHints(bool value) {
  contentHints_ = value;
  // viewportEvent drops tips while hints are off, so they are switched on as well. Switching off
  // clears the text of the last cell.
  if (value)
    SetShowHint(true);
  else
    SetHint(QString());
}

void TBaseStrGrid::SetAutoRowHeight(bool value) {
  autoRowHeight_ = value;
  ApplyAutoRowHeight();
}

void TBaseStrGrid::ApplyAutoRowHeight() {
  // Without a parent only the flag is stored; a later font change applies it once there is one.
  if (!autoRowHeight_ || !parentWidget()) return;
  viewport()->repaint();
  SetDefaultRowHeight(fontMetrics().height() + 3);
}

void TBaseStrGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The cache key holds the text but not the font, so layouts made with the old font would be
    // drawn again.
    textCache_.clear();
    ApplyAutoRowHeight();
  }
}

// ---------------------------------------------------------------------------------------------
// Hints

void TBaseStrGrid::ShowCellHint(int x, int y) {
  // One remembered cell for all grids, so that a hint is replaced only on a new cell.
  static TGridCoord lastHinted{-1, -1};
  const TGridCoord cell = MouseCoord(x, y);
  // Moves within one cell change nothing, so its tip can stay up.
  if (cell.X < 0 || cell.Y < 0 || cell == lastHinted) return;
  QString text = ToQString(table_->Cell(cell.X, cell.Y));
  // A text of more than 2000 characters becomes 2003 with the dots.
  if (text.size() > kHintLimit) text = text.left(kHintLimit) + "...";
  SetHint(text);
  // The tip on screen still shows the previous cell, so it is taken down.
  QToolTip::hideText();
  lastHinted = cell;
}

bool TBaseStrGrid::viewportEvent(QEvent* event) {
  // Returning true marks the event as handled, so Qt shows no tip.
  if (event->type() == QEvent::ToolTip && !showHint_) return true;
  return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TBaseStrGrid::keyPressEvent(QKeyEvent* event) { KeyDown(event); }

bool TBaseStrGrid::focusNextPrevChild(bool next) {
  // With goTabs, Tab moves between cells instead of leaving the grid.
  return (options_ & goTabs) ? false : QAbstractScrollArea::focusNextPrevChild(next);
}

void TBaseStrGrid::KeyDown(QKeyEvent* event) {
  // Other flags such as the keypad's are masked out so that the exact comparison with Ctrl below
  // works.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->key() == Qt::Key_Delete) {
    // Deleting rows takes precedence over clearing the cell.
    if (delKeyDeleteRows_) {
      DeleteSelectedRows();
    } else if (delKeyDelContent_ && row_ >= FixedRows() && col_ >= FixedCols()) {
      if (OnBeforeDelete) OnBeforeDelete(*this);
      SetCells(col_, row_, "");
      if (OnAfterDelete) OnAfterDelete(*this);
      // Stepping down lets repeated presses clear one cell after another.
      MoveCursorDown();
    }
    return;
  }
  // Ctrl alone ends here for every key; Ctrl together with Shift or Alt goes on to NavigationKey.
  if (mods == Qt::ControlModifier) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->key() == Qt::Key_C)
      clipboard->setText(ToQString(table_->Cell(col_, row_)));
    else if (event->key() == Qt::Key_V)
      SetCells(col_, row_, clipboard->text().toStdString());
    return;
  }
  NavigationKey(event);
}

// Computes a target that may lie outside the grid and leaves the limits to FocusCell.
void TBaseStrGrid::NavigationKey(QKeyEvent* event) {
  const bool extend = (event->modifiers() & Qt::ShiftModifier) && (options_ & goRangeSelect);
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  int c = col_, r = row_;
  switch (event->key()) {
  case Qt::Key_Up:
    --r;
    break;
  case Qt::Key_Down:
    ++r;
    break;
  case Qt::Key_Left:
    // With whole rows selected there is no column to move to, so the arrows scroll sideways by one
    // column.
    if (options_ & goRowSelect) return SetLeftCol(leftCol_ - 1);
    --c;
    break;
  case Qt::Key_Right:
    if (options_ & goRowSelect) return SetLeftCol(leftCol_ + 1);
    ++c;
    break;
  case Qt::Key_PageUp:
    r -= std::max(1, VisibleRowCount());
    break;
  case Qt::Key_PageDown:
    r += std::max(1, VisibleRowCount());
    break;
  // Home goes to the first scrolling column of the row, or with Ctrl to the first scrolling row of
  // the column.
  case Qt::Key_Home:
    (ctrl ? r : c) = ctrl ? FixedRows() : FixedCols();
    break;
  case Qt::Key_End:
    (ctrl ? r : c) = ctrl ? RowCount() - 1 : ColCount() - 1;
    break;
  case Qt::Key_Tab:
    if (!(options_ & goTabs)) return event->ignore();
    // Past the last column Tab wraps to the next row. On the last row FocusCell holds the row, so
    // the cursor returns to its first scrolling column.
    if (++c >= ColCount()) {
      c = FixedCols();
      ++r;
    }
    break;
  case Qt::Key_F2:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (options_ & goEditing) ShowEditor();
    return;
  default:
    // Typing a printable character opens the editor and replaces the cell's text with it.
    if ((options_ & goEditing) && !event->text().isEmpty() && event->text().at(0).isPrint()) {
      ShowEditor();
      // ShowEditor opens nothing when the cell is off screen, hence the check.
      if (editor_) editor_->setText(event->text());
      return;
    }
    return event->ignore();
  }
  FocusCell(c, r, extend);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TBaseStrGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  // Taking the focus also commits an open editor, through its focusOutEvent.
  setFocus(Qt::MouseFocusReason);
  // Borders are tested first, because a press near one also lies inside a header cell and could
  // start a column move.
  if (options_ & goColSizing) {
    const int col = SizingColumnAt(p.x(), p.y());
    if (col >= 0) {
      sizingCol_ = col;
      sizingStartX_ = p.x();
      // Width and mouse position at the press are the base for each later move, so rounding or
      // lost moves do not add up.
      sizingStartWidth_ = ColWidths(col);
      return;
    }
  }
  const TGridCoord cell = MouseCoord(p.x(), p.y());
  if (cell.X < 0 || cell.Y < 0) return;
  if (cell.X < FixedCols() && cell.Y >= FixedRows() && (options_ & goRowMoving)) {
    // Only the source is noted here; the row moves on release.
    movingRow_ = cell.Y;
    return;
  }
  if (cell.Y < FixedRows() && cell.X >= FixedCols() && (options_ & goColMoving)) {
    movingCol_ = cell.X;
    return;
  }
  if (cell.X < FixedCols() || cell.Y < FixedRows()) return;
  FocusCell(cell.X, cell.Y, event->modifiers() & Qt::ShiftModifier);
  selecting_ = true;
}

void TBaseStrGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (sizingCol_ >= 0) {
    // Pressed at x 200 on a column 80 wide, the mouse at 150 gives 30; further left the width
    // stops at 0.
    SetColWidths(sizingCol_, std::max(0, sizingStartWidth_ + p.x() - sizingStartX_));
  } else if (selecting_ && (event->buttons() & Qt::LeftButton) && (options_ & goRangeSelect)) {
    const TGridCoord cell = MouseCoord(p.x(), p.y());
    // Staying within the cursor cell asks SelectCell nothing.
    if (cell.X >= FixedCols() && cell.Y >= FixedRows() && !(cell == TGridCoord{col_, row_}))
      FocusCell(cell.X, cell.Y, true);
  } else {
    const bool onBorder = (options_ & goColSizing) && SizingColumnAt(p.x(), p.y()) >= 0;
    if (onBorder)
      viewport()->setCursor(Qt::SplitHCursor);
    else
      viewport()->unsetCursor();
  }
  MouseMove(event->modifiers(), p.x(), p.y());
}

void TBaseStrGrid::mouseReleaseEvent(QMouseEvent* event) {
  sizingCol_ = -1;
  selecting_ = false;
  const QPoint p = event->position().toPoint();
  DropMovedLine(p.x(), p.y());
  MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TBaseStrGrid::DropMovedLine(int x, int y) {
  // Both sources are cleared first, so a release without a pending move, or a drop that is
  // refused, leaves nothing behind.
  const int fromRow = std::exchange(movingRow_, -1);
  const int fromCol = std::exchange(movingCol_, -1);
  const TGridCoord target = MouseCoord(x, y);
  // Outside the cells the target is -1, which fails this test just as a fixed row does.
  if (fromRow >= 0 && target.Y >= FixedRows() && target.Y != fromRow) {
    table_->MoveRow(fromRow, target.Y);
    // Rows between source and target have shifted, so the cursor's number is translated by
    // MovedIndex.
    MoveCurrentTo(col_, TCellTable::MovedIndex(row_, fromRow, target.Y), false);
  }
  if (fromCol >= 0 && target.X >= FixedCols() && target.X != fromCol) {
    table_->MoveColumn(fromCol, target.X);
    MoveCurrentTo(TCellTable::MovedIndex(col_, fromCol, target.X), row_, false);
  }
}

void TBaseStrGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // Opens on the current cell, which the first click of the pair has normally just set.
  if ((options_ & goEditing) && event->button() == Qt::LeftButton) ShowEditor();
}

void TBaseStrGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (popupMenu_) popupMenu_->popup(event->globalPos());
}

void TBaseStrGrid::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TBaseStrGrid::MouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (contentHints_) ShowCellHint(x, y);
}

void TBaseStrGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A taller view lowers MaxTopRow, so a grid scrolled to its end is pulled back to fill the
  // space.
  ClampPositions();
  UpdateScrollBars();
  if (OnResize) OnResize(*this);
}

// ---------------------------------------------------------------------------------------------
// Cell editor

void TBaseStrGrid::ShowEditor() {
  // At most one editor exists at a time.
  if (!(options_ & goEditing) || editor_) return;
  const QRect rect = CellRect(col_, row_);
  if (rect.isEmpty()) return;
  // The text goes back to this cell on closing, whatever the cursor is by then.
  editorCell_ = {col_, row_};
  // As a child of the viewport the editor shares the coordinates of CellRect.
  editor_ = new CellEditor(viewport(), [this](bool commit) { HideEditor(commit); });
  editor_->setFrame(false);
  editor_->setGeometry(rect);
  editor_->setText(ToQString(table_->Cell(col_, row_)));
  editor_->show();
  editor_->setFocus();
}

void TBaseStrGrid::HideEditor(bool commit) {
  if (!editor_) return;
  // The member is cleared first: hiding the editor takes its focus, and focusOutEvent calls back
  // here with commit set. The null check ends that second call, so Escape really drops the text.
  QLineEdit* editor = std::exchange(editor_, nullptr);
  if (commit) SetCells(editorCell_.X, editorCell_.Y, editor->text().toStdString());
  editor->hide();
  // The call may come from the editor's own event handler, so it must outlive this method.
  editor->deleteLater();
  setFocus();
  EditorClosed(editorCell_.X, editorCell_.Y);
}

void TBaseStrGrid::EditorClosed(int, int) {}

} // namespace foundation
