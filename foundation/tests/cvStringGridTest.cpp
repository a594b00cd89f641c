/*
 * Checks the table behind a string grid without its window: cell storage, moves, searches,
 * sorting, the grid's own file format, text and HTML export, and pasting. Cells are addressed
 * column first, then row. Most tests fill a small table, change it through one operation and
 * compare cells, attached objects or file bytes. The file tests also save and load again into a
 * fresh table, and feed in broken files to see what state a refused load leaves behind.
 */
#include "foundation/cvStringGrid.h"

#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Ends a field in the grid file. It takes two bytes in UTF-8 and the single byte FF in 8-bit
// files.
const std::string kDel = "\xC3\xBF"; // U+00FF in UTF-8

// A table of the given rows (first row = header), sized to fit.
void Fill(TCellTable& t, const std::vector<std::vector<std::string>>& rows) {
  // Both counts come first because SetCell asserts on a cell outside the table. The first row sets
  // the width, so later rows may be shorter but not longer.
  t.SetColCount(static_cast<int>(rows[0].size()));
  t.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      t.SetCell(c, r, rows[r][c]);
}

// Starts below the fixed rows, so the header is not part of the result.
std::vector<std::string> Column(const TCellTable& t, int col) {
  std::vector<std::string> out;
  for (int r = t.FixedRows(); r < t.RowCount(); ++r)
    out.emplace_back(t.Cell(col, r));
  return out;
}

// The delimiter also follows the last field: it ends fields rather than separating them.
std::string Fields(const std::vector<std::string>& fields) {
  std::string s;
  for (const auto& f : fields)
    s += f + kDel;
  return s;
}

// ---------------------------------------------------------------------------------------------

TEST(CellText, InlineHeapCopyAndMove) {
  // The lengths 7 and 8 lie on either side of the change from storage inside the cell to the heap,
  // so copy and move run through both forms.
  for (const std::string& text :
       std::vector<std::string>{"", "A", "1234567", "12345678", std::string(5000, 'x')}) {
    TCellText cell(text);
    EXPECT_EQ(cell.View(), text);
    TCellText copy = cell;
    TCellText moved = std::move(cell);
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(moved.View(), text);
    // Reading a moved-from cell is intended here: the class promises to leave it empty.
    EXPECT_TRUE(cell.Empty());
    copy = moved;
    // Changing the copy must not reach the cell it came from, even when both held a long text on
    // the heap.
    copy.Assign("other");
    EXPECT_EQ(moved.View(), text);
  }
  // The view points into the cell's own buffer. Assign has to copy the 19 characters before it
  // releases or overwrites the old 20.
  TCellText self(std::string(20, 's'));
  self.Assign(self.View().substr(1)); // a text taken from the cell itself
  EXPECT_EQ(self.View(), std::string(19, 's'));
  EXPECT_EQ(TCellText("1234567").HeapBytes(), 0u);
  EXPECT_GT(TCellText("12345678").HeapBytes(), 8u);
}

TEST(CellTable, CountsFixedRowsAndBounds) {
  TCellTable t;
  // A new table starts with five rows, one of them fixed.
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(t.FixedRows(), 1);
  t.SetRowCount(1); // fewer rows than fixed ones: the fixed count gives way
  EXPECT_EQ(t.FixedRows(), 0);
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_THROW(t.SetFixedRows(1), platform::EAssertionFailed);
  // Reading outside the table gives an empty text, but writing there asserts.
  EXPECT_EQ(t.Cell(99, 99), "");
  EXPECT_THROW(t.SetCell(99, 0, "x"), platform::EAssertionFailed);
  t.SetRowCount(3);
  // Once there are rows below the header again, FixFixedRow restores the fixed row; with a single
  // row, as at the end of this test, it leaves none.
  t.FixFixedRow();
  EXPECT_EQ(t.FixedRows(), 1);
  EXPECT_FALSE(t.IsEmpty());
  t.SetRowCount(2);
  t.RemoveRow(1); // the last data row: one row, no fixed row
  t.FixFixedRow();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.FixedRows(), 0);
}

TEST(CellTable, GetItemAssertsItsIndex) {
  TCellTable t;
  TCellObject object;
  // GetItem looks in column 0, so the object is attached there.
  t.SetObject(0, 2, &object);
  EXPECT_EQ(t.GetItem(2), &object);
  try {
    // Row 0 is the header and can't be an item. The second case, 5, is one past the last row, and
    // its message adds the row count.
    t.GetItem(0);
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Index: 0");
  }
  try {
    t.GetItem(5);
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Index: 5. RowCount:5");
  }
}

TEST(CellTable, HeaderCellAssertsTheColumn) {
  TCellTable t;
  // Column 4 is the last of the five a new table has, so 5 is the first to be refused.
  t.HeaderCell(4, "Pos");
  EXPECT_EQ(t.Cell(4, 0), "Pos");
  try {
    t.HeaderCell(5, "x");
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Invalid number of columns!");
  }
}

TEST(CellTable, RowAndColumnMovesCarryTextsAndObjects) {
  TCellTable t;
  Fill(t, {{"h0", "h1", "h2"}, {"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  TCellObject objA, objG;
  t.SetObject(0, 1, &objA);
  t.SetObject(2, 3, &objG);
  // Row 3 goes in at 1 and the rows between move down: g, a, d. objA moves to row 2 with its text,
  // objG to row 1.
  t.MoveRow(3, 1);
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"g", "a", "d"}));
  EXPECT_EQ(t.Object(0, 2), &objA);
  // The order is now h2, h0, h1, which puts objG in column 0 and objA in column 1.
  t.MoveColumn(2, 0);
  EXPECT_EQ(t.Cell(0, 0), "h2");
  EXPECT_EQ(t.Object(0, 1), &objG);
  EXPECT_EQ(t.Object(1, 2), &objA);
  // The column h2 goes, and objA returns to column 0 with the shift.
  t.RemoveColumn(0);
  EXPECT_EQ(t.ColCount(), 2);
  EXPECT_EQ(t.Cell(0, 0), "h0");
  EXPECT_EQ(t.Object(0, 2), &objA);
}

// A wide grid whose texts lie in its first column holds one word per row; a text written far
// right widens the storage and survives moves, and shrinking the grid drops it.
TEST(CellTable, ColumnsRightOfTheLastTextCostNothing) {
  TCellTable t;
  // About 36 million cells; the bound below allows one stored cell per row, 600 in all.
  t.SetSize(60001, 600);
  for (int r = 0; r < 600; ++r)
    t.SetCell(0, r, "name");
  EXPECT_LE(t.CellBytes(), 600u * sizeof(TCellText));
  EXPECT_EQ(t.Cell(60000, 599), "");
  t.SetCell(50000, 599, ""); // an empty text stores nothing
  EXPECT_LE(t.CellBytes(), 600u * sizeof(TCellText));

  t.SetSize(10, 3);
  t.SetCell(6, 2, "far");
  EXPECT_EQ(t.Cell(6, 2), "far");
  EXPECT_EQ(t.Cell(0, 2), "name");
  t.MoveColumn(9, 1); // the empty last column comes in at 1: the texts move right
  EXPECT_EQ(t.Cell(7, 2), "far");
  EXPECT_EQ(t.Cell(1, 2), "");
  // Brings the far text into row 0, where FindOnRow looks for it next.
  t.SwapRowText(2, 0);
  EXPECT_EQ(t.Cell(7, 0), "far");
  EXPECT_EQ(t.FindOnRow(0, "FAR", false), 7);
  // An empty search text matches the first empty cell, here the column that was moved in at 1.
  EXPECT_EQ(t.FindOnRow(0, "", false), 1);
  t.SetColCount(5);
  // Widening again must show an empty cell, not the text that was cut off at column 7.
  t.SetColCount(10);
  EXPECT_EQ(t.Cell(7, 0), "");
  EXPECT_EQ(t.Cell(0, 0), "name");
}

TEST(CellTable, FindOnRowColAndUniqueEntries) {
  TCellTable t;
  Fill(t, {{"Name", "x"}, {"abc", "1"}, {"ABC", "2"}, {"def", "3"}, {"abc", "4"}});
  // The last argument makes case count: "ABC" is then row 2, otherwise "abc" in row 1 comes first.
  EXPECT_EQ(t.FindOnCol(0, "ABC", true), 2);
  EXPECT_EQ(t.FindOnCol(0, "ABC", false), 1);
  EXPECT_EQ(t.FindOnCol(0, "ab", false), -1); // whole text, not a part
  EXPECT_EQ(t.FindOnRow(3, "3", true), 1);
  // Rows 0..3 checked against later rows: Name, def counted; both abc/ABC repeat below.
  EXPECT_EQ(t.FindUniqueEntries(0), 2);
  // All five texts differ, yet the answer is 4, because the last row has no later row to be
  // compared with and is not counted.
  EXPECT_EQ(t.FindUniqueEntries(1), 4);
}

TEST(CellTable, FindNextSearchesOnAndWrapsToTheFirstDataCell) {
  TCellTable t;
  Fill(t, {{"h", "h", "h"}, {"x", "hit", "y"}, {"x", "y", "HIT"}});
  // From here on column 0 and row 0 are out of the search, so the first cell to look at is {1, 1}.
  t.SetFixedCols(1);
  auto any = [](int, int) { return true; };
  // From the first hit the search goes on to the next one...
  EXPECT_EQ(t.FindNextCell({1, 1}, "hit", false, any), (TGridCoord{2, 2}));
  // ...and from the last cell it wraps to the first non-fixed cell, inclusive.
  EXPECT_EQ(t.FindNextCell({2, 2}, "hit", false, any), (TGridCoord{1, 1}));
  // Case matters when asked; a sole match at the start cell is found after the wrap.
  EXPECT_EQ(t.FindNextCell({2, 2}, "HIT", true, any), (TGridCoord{2, 2}));
  EXPECT_FALSE(t.FindNextCell({1, 1}, "none", false, any));
  // Cells that may not be selected are passed over.
  auto notFirst = [](int c, int r) { return !(c == 1 && r == 1); };
  EXPECT_EQ(t.FindNextCell({2, 2}, "hit", false, notFirst), (TGridCoord{2, 2}));
}

// Headers and row titles are never search results, wherever the search starts.
TEST(CellTable, FindNextNeverLooksInFixedRowsOrColumns) {
  TCellTable t;
  // Four fixed cells hold "key"; the only match among the data is {2, 2}.
  Fill(t, {{"key", "key", "x"}, {"key", "y", "z"}, {"key", "z", "KEY"}});
  t.SetFixedCols(1);
  auto any = [](int, int) { return true; };
  struct Case {
    TGridCoord from;
    std::optional<TGridCoord> found;
  };
  // Two of the searches start in fixed cells, {0, 0} and {0, 2}, and must still end at the data
  // cell.
  const Case cases[] = {{{0, 0}, TGridCoord{2, 2}},
                        {{2, 2}, TGridCoord{2, 2}},
                        {{1, 1}, TGridCoord{2, 2}},
                        {{0, 2}, TGridCoord{2, 2}},
                        {{2, 1}, TGridCoord{2, 2}}};
  for (const Case& c : cases)
    EXPECT_EQ(t.FindNextCell(c.from, "key", false, any), c.found) << c.from.X << "," << c.from.Y;
  EXPECT_FALSE(t.FindNextCell({1, 1}, "key", true, any)); // only the fixed cells hold "key"
}

// ---------------------------------------------------------------------------------------------

TEST(NaturalSort, CompareLogical) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Runs of digits compare as numbers, so 9 comes before 10 and 02 equals 2. Case is ignored, for
  // É too. The last pair doesn't fit in 64 bits, so the digits can't simply be converted to such
  // an integer first.
  const Case cases[] = {{"item9", "item10", -1},
                        {"Item2", "item9", -1},
                        {"abc", "ABC", 0},
                        {"a02", "a2", 0},
                        {"a2b", "a2a", 1},
                        {"x", "x1", -1},
                        {"1a", "a", -1},
                        {"Éa", "éb", -1},
                        {"99999999999999999999", "100000000000000000000", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(gridutil::CompareLogical(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapped arguments must give the opposite sign, or a sort using this comparison would have no
    // defined order.
    EXPECT_EQ(gridutil::CompareLogical(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(NaturalSort, FirstSortDescendingSecondAscendingObjectsStay) {
  TEnhCellTable t;
  Fill(t, {{"Name", "n"}, {"item10", "a"}, {"item9", "b"}, {"Item2", "c"}});
  TCellObject obj;
  t.SetObject(0, 1, &obj);
  // The rows already lie in descending order, so this sort leaves them as they are. The next call
  // on the same column turns them round, and column 1 follows its rows.
  t.SortColumn(0);
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"item10", "item9", "Item2"}));
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"a", "b", "c"}));
  t.SortColumn(0);
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"Item2", "item9", "item10"}));
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(t.Cell(0, 0), "Name");
  EXPECT_EQ(t.SortedCol, 0);
  // Unlike MoveRow, sorting carries the texts alone: the object is still at row 1, now beside
  // "Item2".
  EXPECT_EQ(t.Object(0, 1), &obj);
}

// ---------------------------------------------------------------------------------------------

class GridFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The cells hold the troublesome cases of the format: the delimiter itself, a leading quote
    // and an empty text.
    Fill(t, {{"A", "B"}, {"x" + kDel + "y", "\"q"}, {"", "z"}});
    t.SetColWidth(0, 50);
    t.SetColWidth(1, 70);
    t.Tag1 = "t1";
    t.Tag5 = "t5";
  }
  TEnhCellTable t;
};

TEST_F(GridFile, SavesVersion3ByteForByte) {
  const auto path = TestHome() / "grid.dat";
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_EQ(t.FileName(), path.string());
  // The order is mark, version, five tags, row count, column count, one width per column, then the
  // cells row by row. The delimiter inside "x", "y" is written as a blank; kept as it is, it would
  // add a field and shift those behind it.
  EXPECT_EQ(ReadFileBytes(path), Fields({"QRN", "0003", "t1", "", "", "", "t5", "3", "2", "50",
                                         "70", "A", "B", "x y", "\"q", "", "z"}));
}

TEST_F(GridFile, RoundTripKeepsTagsWidthsAndCells) {
  const auto path = TestHome() / "grid.dat";
  ASSERT_TRUE(t.SaveToFile(path));
  // A fresh table, so that the values below can come only from the file.
  TEnhCellTable u;
  ASSERT_TRUE(u.LoadFromFile(path));
  EXPECT_EQ(u.FileName(), path.string());
  EXPECT_EQ(u.Tag1, "t1");
  EXPECT_EQ(u.Tag5, "t5");
  EXPECT_EQ(u.RowCount(), 3);
  EXPECT_EQ(u.FixedRows(), 1);
  EXPECT_EQ(u.ColWidth(1), 70);
  EXPECT_EQ(u.Cell(0, 1), "x y");
  EXPECT_EQ(u.Cell(1, 1), "\"q"); // a leading quote is text, not quoting
  EXPECT_EQ(u.Cell(1, 2), "z");
}

TEST_F(GridFile, LoadsVersion2AndLeavesTheTags) {
  // Version 2 has one unused field where version 3 has five tags, so Tag1 keeps its value from
  // SetUp. The line break inside a cell is ordinary text, since only the delimiter ends a field.
  const auto path = WriteTestFile(
      "old.dat", Fields({"QRN", "0002", "skip", "2", "2", "33", "x", "H1", "H2", "a\r\nb", "c"}));
  ASSERT_TRUE(t.LoadFromFile(path));
  EXPECT_EQ(t.Tag1, "t1");
  EXPECT_EQ(t.ColWidth(0), 33);
  // A width that can't be read falls back to 40 and does not refuse the file, unlike an unreadable
  // row count.
  EXPECT_EQ(t.ColWidth(1), 40); // not a number
  EXPECT_EQ(t.Cell(1, 0), "H2");
  EXPECT_EQ(t.Cell(0, 1), "a\r\nb");
  EXPECT_EQ(t.Cell(1, 1), "c");
}

TEST_F(GridFile, Reads8BitFilesWhoseDelimiterIsByteFF) {
  // The literal is split because a hex escape takes in all hex digits that follow: "\xFF0002"
  // would be a single escape. Byte FF can't occur in valid UTF-8, which marks the file as 8-bit
  // text.
  const auto path = WriteTestFile("ansi.dat", "QRN\xFF"
                                              "0002\xFF\xFF"
                                              "1\xFF"
                                              "1\xFF"
                                              "9\xFF"
                                              "caf\xE9\xFF");
  ASSERT_TRUE(t.LoadFromFile(path));
  EXPECT_EQ(t.Cell(0, 0), "caf\xC3\xA9");
}

TEST_F(GridFile, RefusesBadFiles) {
  // In order: a wrong mark, an unknown version, a count that is no number, counts far beyond the
  // file, 3 * 2 = 6 cells announced with four present, no rows, and a mark without its delimiter.
  const std::vector<std::string> bad = {
      Fields({"QRX", "0003"}),
      Fields({"QRN", "0004", "", "", "", "", "", "1", "1", "9", "a"}),
      Fields({"QRN", "0003", "", "", "", "", "", "many", "1", "9", "a"}),
      // counts that the file does not back: refused before anything is sized
      Fields({"QRN", "0003", "", "", "", "", "", "2000000000", "2000000000", "9"}),
      Fields({"QRN", "0002", "", "3", "2", "9", "9", "a", "b", "c", "d"}),
      Fields({"QRN", "0003", "", "", "", "", "", "0", "1", "9"}),
      "QRN",
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    const auto path = WriteTestFile("bad" + std::to_string(i), bad[i]);
    EXPECT_FALSE(t.LoadFromFile(path)) << i;
    // A refused load does not keep the old three rows: the table is left with one.
    EXPECT_EQ(t.RowCount(), 1) << i;
  }
  EXPECT_FALSE(t.LoadFromFile(TestHome() / "missing.dat"));
  // The name is taken over even when the file can't be loaded.
  EXPECT_EQ(t.FileName(), (TestHome() / "missing.dat").string());
}

TEST_F(GridFile, ColumnWidthFile) {
  const auto path = TestHome() / "widths.txt";
  ASSERT_TRUE(t.SaveHeaderWidths(path));
  EXPECT_EQ(ReadFileBytes(path), "Column widths\r\n2\r\n50\r\n70\r\n");
  t.SetColWidth(0, 10);
  ASSERT_TRUE(t.LoadHeaderWidths(path));
  EXPECT_EQ(t.ColWidth(0), 50);
  // The first file has a width more than the table has columns, the second no readable count, the
  // third one width for a count of two. Column 0 stays at 50 even for the third, so the whole file
  // is checked before a width is applied.
  for (const std::string bytes : {"Column widths\r\n3\r\n1\r\n2\r\n3\r\n", "Column widths\r\nx\r\n",
                                  "Column widths\r\n2\r\n5\r\n"}) {
    EXPECT_FALSE(t.LoadHeaderWidths(WriteTestFile("w.txt", bytes))) << bytes;
    EXPECT_EQ(t.ColWidth(0), 50);
  }
  EXPECT_FALSE(t.LoadHeaderWidths(TestHome() / "none.txt"));
}

TEST_F(GridFile, ReplacingSaveKeepsTheModeAndLeavesNoTemporaryFile) {
  const auto path = WriteTestFile("g.dat", "old");
  // 0640 is set by hand, so that the mode seen after the save can be told to come from the
  // replaced file.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
  // A temporary file would lie in the same folder, its name made of a dot and the target's name.
  for (const auto& entry : std::filesystem::directory_iterator(TestHome()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".g.dat")) << entry.path();
}

// Every save makes the folders it needs; where none can be made, the save says so.
TEST_F(GridFile, SavesCreateMissingFolders) {
  // The parent is a plain file, so no folder can be made below it and the save has to return
  // false.
  const std::filesystem::path blocked = WriteTestFile("plain-file", "x") / "sub";
  // Wraps the three saves in one signature, so that the same two checks run for each of them.
  const std::vector<std::pair<const char*, std::function<bool(const std::filesystem::path&)>>>
      saves = {{"grid", [&](const auto& p) { return t.SaveToFile(p); }},
               {"csv", [&](const auto& p) { return t.SaveAsCsv(p, U','); }},
               {"widths", [&](const auto& p) { return t.SaveHeaderWidths(p); }}};
  for (const auto& [name, save] : saves) {
    // Two levels are missing for the first save: "new" and the folder below it.
    const auto path = TestHome() / "new" / name / "out.txt";
    EXPECT_TRUE(save(path)) << name;
    EXPECT_FALSE(ReadFileBytes(path).empty()) << name;
    EXPECT_FALSE(save(blocked / "out.txt")) << name;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(TextExport, DelimiterInsideCellsIsReplaced) {
  TEnhCellTable t;
  Fill(t, {{"a;b", "c,d"}, {"e\tf", ""}});
  // A cell can't hold the delimiter, as nothing is quoted: ';' turns into ',' and, in the next
  // check, ',' into ';'. The other one stays, and so does the tab. The last line gets its CR LF
  // too.
  EXPECT_EQ(t.GetContent(t.WholeGridRect(), U';'), "a,b;c,d\r\ne\tf;\r\n");
  EXPECT_EQ(t.GetContent(t.WholeGridRect(), U','), "a;b,c;d\r\ne\tf,\r\n");
  // The rectangle includes its far edges, so equal corners mean one cell.
  EXPECT_EQ(t.GetContent({1, 0, 1, 0}, U'\t'), "c,d\r\n");
}

TEST(TextExport, CsvRoundTrip) {
  TEnhCellTable t;
  // Empty cells at the end of a line and in a row that holds just one text must come back in their
  // places.
  Fill(t, {{"Pos", "Base", "Note"}, {"1", "A", ""}, {"10", "Ç", "long text here"}, {"", "", "x"}});
  const auto path = TestHome() / "table.csv";
  ASSERT_TRUE(t.SaveAsCsv(path, U','));
  EXPECT_EQ(ReadFileBytes(path), t.GetAllContent(U','));
  TEnhCellTable u;
  ASSERT_TRUE(u.LoadFromCsv(path, U','));
  // Asserted, not just expected: the loops below run over the counts of t and need u to have the
  // same size.
  ASSERT_EQ(u.RowCount(), t.RowCount());
  ASSERT_EQ(u.ColCount(), t.ColCount());
  EXPECT_EQ(u.FixedRows(), 1);
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < t.ColCount(); ++c)
      EXPECT_EQ(u.Cell(c, r), t.Cell(c, r)) << c << "," << r;
  EXPECT_EQ(u.GetAllContent(U','), t.GetAllContent(U','));
}

TEST(TextExport, CsvThatWouldSizeAHugeTableIsRefused) {
  // One line of 200,000 fields and 200,000 short lines: 4e10 cells from a 600 kB file.
  std::string text(200000, ',');
  text += "\r\n";
  for (int i = 0; i < 200000; ++i)
    text += "x\r\n";
  TEnhCellTable t;
  t.SetSize(2, 3);
  t.SetCell(1, 1, "kept");
  EXPECT_FALSE(t.LoadFromCsv(WriteTestFile("huge.csv", text), U','));
  // Size and text are untouched, so the check comes before the table is changed; a refused grid
  // file, by contrast, leaves one row.
  EXPECT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Cell(1, 1), "kept");
}

TEST(TextExport, HtmlLinesAsTabledWithEscapedText) {
  TEnhCellTable t;
  Fill(t, {{"A&B", "<h>"}, {"abcdefg", "\"q\""}, {"abcdef", ""}});
  t.SetColWidth(0, 80);
  t.SetColWidth(1, 64);
  // The 3 is the group length: "abcdefg" becomes "abc def g", and "abcdef" gets no blank at its
  // end. The text "q" with its quotes is three characters and stays whole, so groups are counted
  // before escaping. The fixed row gives th cells, which carry the column widths.
  EXPECT_EQ(t.GetContentAsHTML(t.WholeGridRect(), 3, 380),
            "<table width=\"380\" border=\"1\" align=\"center\">\r\n"
            "<tr>\r\n"
            "  <th width=\"80\" scope=\"col\">A&amp;B</th>\r\n"
            "  <th width=\"64\" scope=\"col\">&lt;h&gt;</th>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "  <td>abc def g</td>\r\n"
            "  <td>&quot;q&quot;</td>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "  <td>abc def</td>\r\n"
            "  <td></td>\r\n"
            "</tr>\r\n"
            "</table>");
  // Groups of length 0 can't divide a text, so this is asserted.
  EXPECT_THROW(t.GetContentAsHTML(t.WholeGridRect(), 0, 380), platform::EAssertionFailed);
}

// ---------------------------------------------------------------------------------------------

TEST(Paste, LinesAndTabsIntoTheTableWithoutGrowing) {
  TEnhCellTable t;
  Fill(t, {{"h", "h", "h"}, {"", "", ""}, {"", "", ""}});
  // The start is given as row, then column, the reverse of Cell. Both are 1 here; the next test
  // tells them apart.
  t.PasteText("a\tb\tc\td\r\ne\nf\tg\r\nlost\r\ntail", 1, 1);
  EXPECT_EQ(t.Cell(1, 1), "a");
  EXPECT_EQ(t.Cell(2, 1), "b"); // c and d fall outside
  EXPECT_EQ(t.Cell(1, 2), "e"); // a lone LF also ends a line
  EXPECT_EQ(t.RowCount(), 3);   // "f g" and "lost" fall below; the tail has no line end
  EXPECT_EQ(t.Cell(0, 1), "");
}

TEST(Paste, PositionsBeyond255AreReached) {
  TEnhCellTable t;
  t.SetSize(300, 300);
  // Row 270 and column 280 don't fit in a byte: cut to eight bits they would be 14 and 24, and the
  // text would land there.
  t.PasteText("x\ty\r\n", 270, 280);
  EXPECT_EQ(t.Cell(280, 270), "x");
  EXPECT_EQ(t.Cell(281, 270), "y");
}

TEST(Paste, ImportColumnGrowsTheTable) {
  TEnhCellTable t;
  t.SetSize(2, 3);
  // Three lines from row 2 need rows 2 to 4, so the table grows from three rows to five, unlike
  // with PasteText, which drops what doesn't fit.
  t.ImportColumn("1\r\n2\n3\r\n", 2, 1);
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"", "1", "2", "3"}));
  // The header row is included: rows 0 and 1 are empty and give the two bare line breaks at the
  // start.
  EXPECT_EQ(t.ColumnText(1), "\r\n\r\n1\r\n2\r\n3\r\n");
}

} // namespace
} // namespace foundation
