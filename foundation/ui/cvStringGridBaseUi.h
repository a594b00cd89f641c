#pragma once
// The text grid control of the library: a scroll area that shows a TCellTable cell by cell, with
// fixed rows and columns, a current cell and selection, owner drawing per cell, column sizing,
// row editing, a cursor row, searching and cell hints. Only the visible cells are painted, so
// that grids of 100,000 columns scroll as fast as small ones.
#include "foundation/cvStringGridBase.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QStaticText>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QMenu;
class QPainter;

namespace foundation {

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };

class TBaseStrGrid : public QAbstractScrollArea {
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(TBaseStrGrid& sender)>;
  using TDrawCellEvent = std::function<void(TBaseStrGrid& sender, int aCol, int aRow,
                                            const QRect& rect, TGridDrawState state)>;
  using TSelectCellEvent =
      std::function<void(TBaseStrGrid& sender, int aCol, int aRow, bool& canSelect)>;

  // The grid shows `table` (a plain TCellTable when none is given).
  explicit TBaseStrGrid(QWidget* parent = nullptr, std::unique_ptr<TCellTable> table = nullptr);
  ~TBaseStrGrid() override;

  TCellTable& Table() { return *table_; }
  const TCellTable& Table() const { return *table_; }

  // --- The platform grid -------------------------------------------------------------------
  int RowCount() const { return table_->RowCount(); }
  void SetRowCount(int value) { table_->SetRowCount(value); }
  int ColCount() const { return table_->ColCount(); }
  void SetColCount(int value) { table_->SetColCount(value); }
  int FixedRows() const { return table_->FixedRows(); }
  void SetFixedRows(int value) { table_->SetFixedRows(value); }
  int FixedCols() const { return table_->FixedCols(); }
  void SetFixedCols(int value) { table_->SetFixedCols(value); }
  std::string Cells(int aCol, int aRow) const { return std::string(table_->Cell(aCol, aRow)); }
  void SetCells(int aCol, int aRow, std::string_view text) { table_->SetCell(aCol, aRow, text); }
  TCellObject* Objects(int aCol, int aRow) const { return table_->Object(aCol, aRow); }
  void SetObjects(int aCol, int aRow, TCellObject* o) { table_->SetObject(aCol, aRow, o); }
  int ColWidths(int aCol) const { return table_->ColWidth(aCol); }
  void SetColWidths(int aCol, int width) { table_->SetColWidth(aCol, width); }
  int DefaultColWidth() const { return table_->DefaultColWidth(); }
  void SetDefaultColWidth(int width) { table_->SetDefaultColWidth(width); }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool value);
  TGridDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TGridDrawingStyle style);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  QColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(const QColor& color);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }
  QString Hint() const;
  void SetHint(const QString& hint);
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

  // Current cell and selection; moving there asks SelectCell first.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int aRow) { FocusCell(col_, aRow, false); }
  void SetCol(int aCol) { FocusCell(aCol, row_, false); }
  bool FocusCell(int aCol, int aRow, bool extendSelection);
  TGridRect Selection() const { return selection_; }
  void SetSelection(const TGridRect& rect);
  int TopRow() const { return topRow_; }
  void SetTopRow(int aRow);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int aCol);
  // Non-fixed rows and columns that are fully visible.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // The cell's rectangle in the viewport; empty when it is scrolled out of view.
  QRect CellRect(int aCol, int aRow) const;
  // The cell under a viewport point; (-1, -1) outside the cells.
  TGridCoord MouseCoord(int x, int y) const;
  // The painter of the paint in progress (null outside painting), for owner drawing.
  QPainter* Canvas() const { return canvas_; }
  // Colours the default drawing has chosen for the cell being drawn.
  QColor& BrushColor() { return brushColor_; }
  QColor& FontColor() { return fontColor_; }

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TNotifyEvent OnResize;

  // --- Operations of the text grid ---------------------------------------------------------
  int HeaderSpacing() const { return headerCellSp_; }
  void SetHeaderSpacing(int value) { headerCellSp_ = value; }
  const std::string& FileName() const { return table_->FileName(); }
  void SetFileName(std::string name) { table_->SetFileName(std::move(name)); }
  bool DelKeyDeleteRows() const { return delKeyDeleteRows_; }
  void SetDelKeyDeleteRows(bool value) { delKeyDeleteRows_ = value; }
  bool DelDeletesContent() const { return delKeyDelContent_; }
  void SetDelDeletesContent(bool value) { delKeyDelContent_ = value; }
  bool MouseDuplicateLine() const { return mouseInsert_; }
  void SetMouseDuplicateLine(bool value) { mouseInsert_ = value; }
  bool MouseContentHints() const { return contentHints_; }
  void SetMouseContentHints(bool value);
  bool OwnObjects() const { return ownObjects_; }
  void SetOwnObjects(bool value) { ownObjects_ = value; }
  bool AutoRowHeight() const { return autoRowHeight_; }
  void SetAutoRowHeight(bool value);
  QColor ColorCursor() const { return colorCursor_; }
  void SetColorCursor(const QColor& c) { SetStoredColor(colorCursor_, c); }
  QColor CursorTextColor() const { return colorCursorText_; }
  void SetCursorTextColor(const QColor& c) { SetStoredColor(colorCursorText_, c); }
  QColor ColorTextDisabled() const { return colorTextDis_; }
  void SetColorTextDisabled(const QColor& c) { SetStoredColor(colorTextDis_, c); }
  QColor ColorTextEnabled() const { return colorEnabled_; }
  void SetColorTextEnabled(const QColor& c) { SetStoredColor(colorEnabled_, c); }
  int Count() const { return table_->Count(); }

  TNotifyEvent OnBeforeDelete;
  TNotifyEvent OnAfterDelete;
  TNotifyEvent OnCurPosChanged;

  virtual void Clear();
  void ClearAll();
  bool IsEmpty() const { return table_->IsEmpty(); }
  virtual TCellObject* GetItem(int index) const { return table_->GetItem(index); }
  void HeaderCell(int aCol, std::string_view value, bool autoSize);
  void InsertRow(int belowRow);
  void InsertColumn(int afterColumn);
  void AddRowAndFocus();
  void ClearRow(int aRow) { table_->ClearRow(aRow); }
  virtual void DeleteRow(int aRow);
  void DeleteCurrentRow();
  void DeleteSelectedRows();
  virtual void DeleteCol(int aCol);
  void FreeObject(int line);
  void ClearObjAssignment() { table_->ClearObjAssignment(); }
  void FixFixedRow() { table_->FixFixedRow(); }
  int CursorPosition() const;
  void SetCursorPosition(int value);
  // The current data row, making row 1 current when the header row is current.
  int GetCursorPosition();
  // The current row when it is a data row; else makes row 1 current and returns it; 0 for an
  // empty grid and while the grid is being created.
  int EnsureCursorRow();
  void MoveCursorDown();
  void MoveCursorUp();
  bool MoveSelectedUp();
  bool MoveSelectedDown();
  void SelectAll();
  int SelCount() const { return std::abs(selection_.Bottom - selection_.Top); }
  bool FindNext(std::string_view text, bool caseSens);
  QPoint FindText(QPoint startPoint, std::string_view text, bool caseSens) const;
  int FindOnRow(int aRow, std::string_view text, bool caseSens) const {
    return table_->FindOnRow(aRow, text, caseSens);
  }
  int FindOnCol(int aColumn, std::string_view text, bool caseSens) const {
    return table_->FindOnCol(aColumn, text, caseSens);
  }
  int FindUniqueEntries(int byColumn) const { return table_->FindUniqueEntries(byColumn); }
  void ShowCellHint(int x, int y);
  void InvalidateCell(int aCol, int aRow);
  void InvalidateGrid();
  void InvalidateRow(int aRow);
  void InvalidateCol(int aCol);
  void InvalidateCurRow() { InvalidateRow(row_); }
  void SetBottomRow(int aRow);
  bool RowIsVisible(int aRow) const;
  void SetProportionalScroll();
  bool IsVerticalScrollVisible() const;
  bool IsHorizontalScrollVisible() const;
  void ResizeColHeader(int aCol);
  void ResizeColText(int aCol);
  void ResizeColHeaders();
  void ResizeToFitAll();
  // Fills a cell's rectangle, widened 4 pixels to the left; the second form does nothing for a
  // selected cell. They paint on Canvas(), so they act only from owner drawing.
  void FillCell(int aCol, int aRow, const QColor& color);
  void FillCell(const QRect& rect, const QColor& color, TGridDrawState state);
  // Suspends repainting until the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateLock_ > 0; }

  // The cell editor (with goEditing).
  bool EditorMode() const { return editor_ != nullptr; }
  void ShowEditor();
  void HideEditor(bool commit = true);

protected:
  virtual bool SelectCell(int aCol, int aRow);
  // Draws one cell; the default draws its text. Canvas() is the painter.
  virtual void DrawCell(int aCol, int aRow, const QRect& rect, TGridDrawState state);
  virtual void KeyDown(QKeyEvent* event);
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  // After the editor has closed on the given cell.
  virtual void EditorClosed(int aCol, int aRow);
  // The platform grid's own key handling (moving the current cell).
  void NavigationKey(QKeyEvent* event);
  // Text drawn at (x, y) clipped to the rectangle, in FontColor().
  void DrawCellText(const QRect& rect, int x, int y, std::string_view text);
  // The top of one line of text centred in the cell on the font's ascent and descent, so that
  // accents, descenders and underscores stay inside the row.
  int TextTop(const QRect& rect) const;
  int TextWidth(std::string_view text) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

private:
  void TableChanged(TTableChange what);
  void ClampPositions();
  void UpdateScrollBars();
  int RowPitch() const { return defaultRowHeight_ + gridLineWidth_; }
  int FixedHeight() const { return FixedRows() * RowPitch(); }
  int FixedWidth() const;
  // Viewport position of a row's top or a column's left edge; -1 when out of view.
  int RowTop(int aRow) const;
  int ColumnLeft(int aCol) const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  void ScrollInView(int aCol, int aRow);
  TGridRect SelectionOf(TGridCoord anchor, TGridCoord current) const;
  // Makes a cell current without asking SelectCell, and scrolls it into view.
  void MoveCurrentTo(int aCol, int aRow, bool extendSelection);
  // Moves a row or column by the mouse; the current cell goes with it.
  void DropMovedLine(int x, int y);
  // The column whose right border is under x in the fixed rows, or -1.
  int SizingColumnAt(int x, int y) const;
  void PaintCell(int aCol, int aRow, const QRect& rect);
  // A visible row or column: its index, viewport position and size.
  struct Span {
    int index, pos, size;
  };
  void VisibleSpans(std::vector<Span>& cols, std::vector<Span>& rows) const;
  void PaintGridLines(QPainter& painter, const std::vector<Span>& cols,
                      const std::vector<Span>& rows);
  void SetStoredColor(QColor& field, const QColor& value);
  void ApplyAutoRowHeight();
  void RequestRepaint();

  std::unique_ptr<TCellTable> table_;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  TGridOptions options_ = 0;
  bool defaultDrawing_ = true;
  TGridDrawingStyle drawingStyle_ = gdsThemed;
  QColor color_;
  QColor fixedColor_;
  bool showHint_ = true;
  QMenu* popupMenu_ = nullptr;

  int row_ = 1;
  int col_ = 1;
  TGridCoord anchor_{1, 1};
  TGridRect selection_{1, 1, 1, 1};
  int topRow_ = 1;
  int leftCol_ = 1;

  QPainter* canvas_ = nullptr;
  QColor brushColor_;
  QColor fontColor_;
  int updateLock_ = 0;
  bool syncingScrollBars_ = false;
  int sizingCol_ = -1;
  int sizingStartX_ = 0;
  int sizingStartWidth_ = 0;
  bool selecting_ = false;
  int movingRow_ = -1;
  int movingCol_ = -1;
  // Laid-out short texts (up to 7 bytes, keyed by their bytes), so that repainting many small
  // cells does not lay out the same text again and again.
  QHash<quint64, QStaticText> textCache_;
  QLineEdit* editor_ = nullptr;
  TGridCoord editorCell_;

  bool initialized_ = false;
  int headerCellSp_ = 7;
  bool delKeyDeleteRows_ = false;
  bool delKeyDelContent_ = false;
  QColor colorCursor_{0, 0, 0x80};
  QColor colorCursorText_{0xFF, 0xFF, 0};
  QColor colorTextDis_;
  QColor colorEnabled_{0, 0, 0};
  bool mouseInsert_ = false;
  bool contentHints_ = false;
  bool ownObjects_ = false;
  bool autoRowHeight_ = true;
};

} // namespace foundation
