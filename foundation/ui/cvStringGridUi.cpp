/*
 * Adds sorting, clipboard transfer, match highlighting, centred text and a clickable header to the
 * base text grid. Data operations go to a TEnhCellTable that the base class holds, while this
 * layer supplies the clipboard text, the position and the repaint handling. Painting enters
 * through DrawCell, which picks the sorted header, centred text or the base drawing. A mouse
 * release over the fixed header row either calls OnSort or, when no handler is set, sorts the
 * table directly.
 */
#include "foundation/ui/cvStringGridUi.h"

#include "platform/UserInteraction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QtGlobal>

namespace foundation {

namespace {

constexpr int kDrawLimit = 2000;
const QColor kSortBox(0xF0, 0xA8, 0x80);
const QColor kSortMarker(0x00, 0x00, 0x80);
const QColor kHighlight(0xA0, 0xA0, 0xC0);

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Busy cursor and suspended repaints for the length of a sort.
class SortScope {
public:
  // The destructor makes the matching EndUpdate call, so repainting resumes and the cursor is
  // restored even when the sort throws.
  explicit SortScope(TBaseStrGrid& grid) : grid_(grid) {
    platform::UI().SetBusyCursor(true);
    grid_.BeginUpdate();
  }
  ~SortScope() {
    grid_.EndUpdate();
    platform::UI().SetBusyCursor(false);
  }

private:
  TBaseStrGrid& grid_;
};

} // namespace

// The base is built first and owns the table; table_ is a typed, non-owning pointer to that same
// object. The static_cast holds because a TEnhCellTable was handed over just above.
TEnhStrGrid::TEnhStrGrid(QWidget* parent)
    : TBaseStrGrid(parent, std::make_unique<TEnhCellTable>()),
      table_(static_cast<TEnhCellTable*>(&TBaseStrGrid::Table())) {
  SetDrawingStyle(gdsGradient);
  editorPrevRow_ = Row();
  editorPrevCol_ = Col();
}

// Only a changed value costs a repaint. An empty string turns highlighting off, see DrawCell.
void TEnhStrGrid::SetHighlightString(const std::string& value) {
  if (value == highlight_) return;
  highlight_ = value;
  InvalidateGrid();
}

void TEnhStrGrid::SortColumn(int columnToSort) {
  SortScope scope(*this);
  table_->SortColumn(columnToSort);
}

void TEnhStrGrid::CopySel2Clipboard(char32_t delimiter) {
  SetClipboardText(GetSelectionContent(delimiter));
}

void TEnhStrGrid::CopyColumn() { SetClipboardText(table_->ColumnText(Col())); }

// Pasting starts at the top left corner of the selection, whereas ImportColumnFromClpbrd starts at
// the current cell. Both pass the row before the column.
void TEnhStrGrid::PasteFromClipboard() {
  table_->PasteText(ClipboardText(), Selection().Top, Selection().Left);
}

void TEnhStrGrid::ImportColumnFromClpbrd() { table_->ImportColumn(ClipboardText(), Row(), Col()); }

// Any non-zero number of fixed rows drops to 0, so a grid with two comes back with one.
void TEnhStrGrid::ToggleHeader() { SetFixedRows(FixedRows() == 0 ? 1 : 0); }

void TEnhStrGrid::Help() {
  if (OnSort && mouseSort_ == msSortShiftClick)
    platform::UI().MessageBox("Press SHIFT while clicking the top row to sort the grid.",
                              platform::ApplicationTitle(),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Turns each CR LF pair into one space, so "a\r\nb" is stored as "a b"; a lone CR or LF stays. The
// text is stored before OnEndEdit runs, so the handler reads the joined version.
void TEnhStrGrid::EndEdit(int aCol, int aRow) {
  const std::string text = Cells(aCol, aRow);
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineBreak = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    joined += lineBreak ? ' ' : text[i];
    if (lineBreak) ++i;
  }
  SetCells(aCol, aRow, joined);
  editorPrevCol_ = aCol;
  editorPrevRow_ = aRow;
  if (OnEndEdit) OnEndEdit(*this, editorPrevCol_, editorPrevRow_);
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool TEnhStrGrid::IsCentered(int aCol) const {
  // centerCols_ centres every column; otherwise a column beyond the end of CenteredColumns counts
  // as not centred.
  return centerCols_ || (!CenteredColumns.empty() &&
                         aCol < static_cast<int>(CenteredColumns.size()) && CenteredColumns[aCol]);
}

void TEnhStrGrid::DrawCell(int aCol, int aRow, const QRect& rect, TGridDrawState state) {
  if (!DefaultDrawing()) return TBaseStrGrid::DrawCell(aCol, aRow, rect, state);
  const std::string_view text = Table().Cell(aCol, aRow);
  if (aRow == 0 && aCol == SortedCol()) return DrawSortedHeader(rect, text);
  // The whole cell text must match exactly, including case.
  if (!highlight_.empty() && highlight_ == text) {
    BrushColor() = kHighlight;
    Canvas()->fillRect(rect, kHighlight);
  }
  FontColor() = Qt::black;
  if (text.empty() || !IsCentered(aCol)) return TBaseStrGrid::DrawCell(aCol, aRow, rect, state);
  // A non-empty list of the wrong length disables centring here even when centerCols_ is set.
  if (!CenteredColumns.empty() && static_cast<int>(CenteredColumns.size()) != ColCount()) {
    // An exception cannot leave a paint handler; the cell is drawn plain and the fault logged.
    qWarning("CenteredColumns array <> ColCount");
    return TBaseStrGrid::DrawCell(aCol, aRow, rect, state);
  }
  std::string shown(text);
  // The limit counts UTF-16 units, not bytes: 2500 units become the first 2000 plus three dots.
  if (QString::fromStdString(shown).size() > kDrawLimit)
    shown = QString::fromStdString(shown).left(kDrawLimit).toStdString() + "...";
  // Text 40 wide in a cell of 100 starts 30 pixels in; text wider than the cell starts at its left
  // edge instead of before it.
  const int x = rect.left() + std::max(0, (rect.width() - TextWidth(shown)) / 2);
  DrawCellText(rect, x, TextTop(rect), shown);
}

void TEnhStrGrid::DrawSortedHeader(const QRect& rect, std::string_view text) {
  QPainter* canvas = Canvas();
  FontColor() = Qt::black;
  DrawCellText(rect, rect.left() + 10, TextTop(rect), text);
  const int left = rect.left();
  // Both corners are inclusive, so the box is 7 pixels wide and ends before the text, which starts
  // at 10.
  canvas->fillRect(QRect(QPoint(left + 1, 2), QPoint(left + 7, DefaultRowHeight() - 3)), kSortBox);
  const int rows[5] = {7, 6, 5, 6, 7};
  for (int i = 0; i < 5; ++i) {
    // For sdUp the dots lie at y 7, 6, 5, 6, 7, a peak; mirrored by 12 - y they become 5, 6, 7, 6,
    // 5, a tip pointing down.
    const int y = sortDirection_ == sdUp ? rows[i] : 12 - rows[i];
    canvas->fillRect(QRect(left + 2 + i, y, 1, 1), kSortMarker);
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TEnhStrGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  TBaseStrGrid::MouseUp(button, shift, x, y);
  const TGridCoord cell = MouseCoord(x, y);
  if (cell.Y == 0 && cell.X >= 0 && FixedRows() > 0) {
    const QRect rect = CellRect(cell.X, 0);
    // Leaves out 8 pixels at either border: with left 100 and width 60, x from 109 to 151 counts.
    const bool inside = x > rect.left() + 8 && x < rect.left() + rect.width() - 8;
    const bool sortClick = mouseSort_ == msSortClick ||
                           (mouseSort_ == msSortShiftClick && (shift & Qt::ShiftModifier));
    if (inside && sortClick) {
      if (OnSort)
        OnSort(*this, cell.X, cell.Y);
      else
        SortColumn(cell.X);
    }
  }
  if (mouseSwitch_ && (shift & Qt::AltModifier)) ToggleHeader();
}

} // namespace foundation
