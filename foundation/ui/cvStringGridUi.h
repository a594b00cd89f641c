/*
 * Couples a grid widget to a TEnhCellTable. Sorting helpers, file, CSV and HTML calls are
 * forwarded through table_, while the widget keeps what belongs to screen and mouse: the
 * highlight, the centring, the sort mode and the event callbacks. Because the forwarders
 * dereference table_ without a test, the constructor has to set it before any of them runs. The
 * overrides of DrawCell, MouseUp and EditorClosed are the points where the base grid hands control
 * to this class.
 */
#pragma once
// The enhanced text grid: the grid file, CSV, clipboard and HTML export, sorting by a header
// click, centred columns, a highlighted value and saved column widths. The formats live in
// TEnhCellTable, so that jobs without widgets write the same files.
#include "foundation/cvStringGrid.h"
#include "foundation/ui/cvStringGridBaseUi.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation {

enum TMouseSortType { msNoSort, msSortClick, msSortShiftClick };

class TEnhStrGrid : public TBaseStrGrid {
  Q_OBJECT

public:
  using TCellEvent = std::function<void(TEnhStrGrid& sender, int aCol, int aRow)>;

  explicit TEnhStrGrid(QWidget* parent = nullptr);

  TEnhCellTable& Table() { return *table_; }
  const TEnhCellTable& Table() const { return *table_; }

  // This accessor and the reference-returning ones below expose the table's own field: an
  // assignment through them takes effect in the table at once, and neither re-sorts nor repaints
  // by itself.
  bool& Ascending() { return table_->Ascending; }
  int SortedCol() const { return table_->SortedCol; }
  char32_t& Delimiter() { return table_->Delimiter; }
  std::string& Tag1() { return table_->Tag1; }
  std::string& Tag2() { return table_->Tag2; }
  std::string& Tag3() { return table_->Tag3; }
  std::string& Tag4() { return table_->Tag4; }
  std::string& Tag5() { return table_->Tag5; }

  TMouseSortType MouseSort() const { return mouseSort_; }
  void SetMouseSort(TMouseSortType value) { mouseSort_ = value; }
  bool MouseEditHeader() const { return mouseSwitch_; }
  void SetMouseEditHeader(bool value) { mouseSwitch_ = value; }
  bool ForceKeepHeaders() const { return forceKeepHdr_; }
  void SetForceKeepHeaders(bool value) { forceKeepHdr_ = value; }
  const std::string& HighlightString() const { return highlight_; }
  void SetHighlightString(const std::string& value);
  bool CenterAllColumns() const { return centerCols_; }
  // Repaints at once, unlike a change to the public CenteredColumns vector, after which the caller
  // has to invalidate the grid.
  void SetCenterAllColumns(bool value) {
    centerCols_ = value;
    InvalidateGrid();
  }
  // Per-column centring, used when CenterAllColumns is off; empty or ColCount long.
  std::vector<bool> CenteredColumns;
  // The widget's own record of the direction, separate from the table's Ascending;
  // SetSortDirection changes only this one.
  TSortDirection SortDirection() const { return sortDirection_; }

  TCellEvent OnSort;
  TCellEvent OnEndEdit;
  TCellEvent OnLinkClick;

  void SortColumn(int columnToSort);
  void SwapRowText(int i, int j) { table_->SwapRowText(i, j); }
  void ReverseOrder() { table_->ReverseOrder(); }
  bool Save() { return table_->Save(); }
  bool SaveToFile(const std::filesystem::path& fileName) { return table_->SaveToFile(fileName); }
  bool LoadFromFile(const std::filesystem::path& fileName) {
    return table_->LoadFromFile(fileName);
  }
  bool SaveAsCsv(const std::filesystem::path& fileName, char32_t delimiter) {
    return table_->SaveAsCsv(fileName, delimiter);
  }
  bool SaveHeaderWidths(const std::filesystem::path& fileName) const {
    return table_->SaveHeaderWidths(fileName);
  }
  bool LoadHeaderWidths(const std::filesystem::path& fileName) {
    return table_->LoadHeaderWidths(fileName);
  }
  std::string GetContent(const TGridRect& rect, char32_t delimiter) const {
    return table_->GetContent(rect, delimiter);
  }
  std::string GetAllContent(char32_t delimiter) const { return table_->GetAllContent(delimiter); }
  // The selection belongs to the widget, so it is read here and passed to the table as a plain
  // rectangle.
  std::string GetSelectionContent(char32_t delimiter) const {
    return table_->GetContent(Selection(), delimiter);
  }
  void CopySel2Clipboard(char32_t delimiter);
  void CopyColumn();
  void PasteFromClipboard();
  void ImportColumnFromClpbrd();
  // The widget's current width goes along as the third argument, so the same cells can give
  // different HTML after a resize.
  std::string GetContentAsHTML(const TGridRect& rect, int splitEvery) const {
    return table_->GetContentAsHTML(rect, splitEvery, width());
  }
  // Covers the whole grid; its argument is handed on as splitEvery of the overload above.
  std::string GetContentAsHTML(int truncate) const {
    return GetContentAsHTML(WholeGridRect(), truncate);
  }
  TGridRect WholeGridRect() const { return table_->WholeGridRect(); }
  void ToggleHeader();
  void Help();
  // Existing flags are kept and new columns start uncentred: {true, false} with four columns
  // becomes {true, false, false, false}. When the grid has shrunk, the surplus flags are cut off.
  void ExpandCenteredColumns() { CenteredColumns.resize(ColCount(), false); }
  void EndEdit(int aCol, int aRow);

protected:
  void SetSortDirection(TSortDirection value) { sortDirection_ = value; }
  void DrawCell(int aCol, int aRow, const QRect& rect, TGridDrawState state) override;
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
  // Leads the base grid's notice of a closed editor into EndEdit, which is public and can also be
  // called directly.
  void EditorClosed(int aCol, int aRow) override { EndEdit(aCol, aRow); }

private:
  bool IsCentered(int aCol) const;
  void DrawSortedHeader(const QRect& rect, std::string_view text);

  // A const method can still change the table, since constness covers the pointer and not what it
  // points to.
  TEnhCellTable* table_;
  TMouseSortType mouseSort_ = msNoSort;
  bool mouseSwitch_ = false;
  bool forceKeepHdr_ = false;
  std::string highlight_;
  bool centerCols_ = true;
  TSortDirection sortDirection_ = sdUp;
  int editorPrevRow_ = 0;
  int editorPrevCol_ = 0;
};

} // namespace foundation
