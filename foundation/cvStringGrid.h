#pragma once
// The enhanced table: its grid file (versions "0002" and "0003"), the column-width file, CSV and
// HTML export, paste and column import, and sorting by a column in natural order. No widgets, so
// that jobs can fill and save tables; the enhanced grid widget shows one.
#include "foundation/cvStringGridBase.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace foundation {

enum TSortDirection { sdUp, sdDown };

namespace gridutil {

// Natural order: digit runs compare by value, letters without regard to case. <0, 0, >0.
int CompareLogical(std::string_view a, std::string_view b);

} // namespace gridutil

class TEnhCellTable : public TCellTable {
public:
  // Sort toggle shared by all columns: the first sort leaves descending order.
  bool Ascending = true;
  int SortedCol = -1;
  // Field separator of the grid file.
  char32_t Delimiter = U'\u00FF';
  std::string Tag1, Tag2, Tag3, Tag4, Tag5;

  // Sorts the rows below the fixed rows by the column's text (natural order, texts only; the
  // objects stay in their rows), then flips Ascending and reverses when it became False.
  void SortColumn(int columnToSort);

  // Grid file. Save stores the name in FileName first; false when the file cannot be written.
  bool Save() { return SaveToFile(FileName()); }
  bool SaveToFile(const std::filesystem::path& fileName);
  bool LoadFromFile(const std::filesystem::path& fileName);
  // The whole table as delimited text (UTF-8, no byte-order mark).
  bool SaveAsCsv(const std::filesystem::path& fileName, char32_t delimiter) const;
  // The inverse of GetAllContent: lines to rows, delimited fields to columns; the table takes
  // the size of the text. False, with the table unchanged, when the rows times the widest row
  // would need far more cells than the text has bytes.
  bool SetAllContent(std::string_view text, char32_t delimiter);
  bool LoadFromCsv(const std::filesystem::path& fileName, char32_t delimiter);

  // Column-width file: "Column widths", ColCount, one width a line, CR LF.
  bool SaveHeaderWidths(const std::filesystem::path& fileName) const;
  bool LoadHeaderWidths(const std::filesystem::path& fileName);

  // Cells of the rectangle, each followed by the delimiter, the last of a row by CR LF.
  std::string GetContent(const TGridRect& rect, char32_t delimiter) const;
  std::string GetAllContent(char32_t delimiter) const {
    return GetContent(WholeGridRect(), delimiter);
  }
  TGridRect WholeGridRect() const { return {0, 0, ColCount() - 1, RowCount() - 1}; }
  // The HTML table of the rectangle; tableWidth is the grid control's width in pixels.
  std::string GetContentAsHTML(const TGridRect& rect, int splitEvery, int tableWidth) const;
  // Texts of every row of the column, each followed by CR LF.
  std::string ColumnText(int col) const;

  // Clipboard text into the table: lines end at CR (or a lone LF), TAB separates cells; text
  // after the last line end is ignored; cells outside the table are dropped.
  void PasteText(std::string_view text, int topRow, int leftCol);
  // One line per row into the column from startRow on; the table grows to hold every line.
  void ImportColumn(std::string_view text, int startRow, int col);
};

} // namespace foundation
