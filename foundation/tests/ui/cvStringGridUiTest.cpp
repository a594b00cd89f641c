/*
 * Exercises the string grid through its public calls and through key and mouse events, then checks
 * cells, cursor, column widths, clipboard and painted pixels. A shared fixture owns the grid and a
 * recording user interface, so message boxes and beeps end up in lists that the tests compare.
 * Cells are addressed column first, then row, and row 0 is normally the fixed header. Many tests
 * clear the fixed column or the row selection first, because both are on in a new grid. Painting
 * is checked by rendering the viewport into an image and reading single pixels.
 */
#include "foundation/ui/cvStringGridUi.h"

#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation {
namespace {

// Answers a message box at once with its default button, so no test waits for a user. Texts and
// beeps are kept in call order.
class RecordingUI : public platform::UserInteraction {
public:
  int MessageBox(const std::string& text, const std::string&, unsigned flags) override {
    boxes.push_back(text);
    return platform::DefaultButtonOf(flags);
  }
  void Beep(int frequencyHz, int durationMs) override {
    beeps.push_back({frequencyHz, durationMs});
  }
  void PlaySound(const std::filesystem::path&) override {}
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  std::vector<std::string> boxes;
  std::vector<std::pair<int, int>> beeps;
};

class GridTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::InstallUserInteraction(&ui);
    grid.resize(400, 300);
    grid.show();
  }
  // Runs before the members are destroyed, so the installed pointer never refers to a dead object.
  void TearDown() override { platform::InstallUserInteraction(nullptr); }

  // The first row sets the column count, so there must be at least one row and no later row should
  // be longer. The fixed rows and columns stay as they were.
  void Fill(const std::vector<std::vector<std::string>>& rows) {
    grid.SetColCount(static_cast<int>(rows[0].size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
        grid.SetCells(c, r, rows[r][c]);
  }
  // Starts below the fixed rows, so the header is missing from the result while FixedRows is 1.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> out;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
      out.push_back(grid.Cells(col, r));
    return out;
  }
  // Keys go to the grid itself, whereas mouse events go to its viewport, whose coordinates
  // CellRect uses.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(&grid, &event);
  }
  void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { Drag(at, at, mods); }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), grid.viewport()->mapToGlobal(QPointF(at)), button, buttons,
                      mods);
    QCoreApplication::sendEvent(grid.viewport(), &event);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    // A click passes the same point twice and therefore sends a press and a release with no move
    // between them.
    if (from != to) Mouse(QEvent::MouseMove, to, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
  }
  QImage Render() {
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    grid.viewport()->render(&image);
    return image;
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
  static void SetClipboard(const std::string& t) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(t));
  }

  RecordingUI ui;
  TEnhStrGrid grid;
};

TEST_F(GridTest, StartsLikeTheTextGrid) {
  // A second grid is needed because the fixture has already resized its own to 400 by 300.
  TEnhStrGrid fresh;
  EXPECT_EQ(fresh.width(), 380);
  EXPECT_EQ(fresh.height(), 280);
  EXPECT_EQ(fresh.ColWidths(0), 80);
  EXPECT_EQ(fresh.DefaultRowHeight(), 15);
  EXPECT_EQ(fresh.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                 goDrawFocusSelected | goColSizing | goRowMoving | goRowSelect |
                                 goThumbTracking);
  EXPECT_EQ(fresh.DrawingStyle(), gdsGradient);
  EXPECT_EQ(fresh.ColorCursor(), QColor(0, 0, 0x80));
  EXPECT_EQ(fresh.MouseSort(), msNoSort);
  EXPECT_EQ(fresh.SortedCol(), -1);
}

TEST_F(GridTest, CopyCellSelectionAndColumn) {
  Fill({{"H1", "H2"}, {"a", "b"}, {"c", "d"}});
  grid.SetFixedCols(0);
  grid.SetOptions(grid.Options() | goRangeSelect);
  grid.FocusCell(1, 2, false);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "d");
  // The order is left, top, right, bottom: columns 0 to 1 of rows 1 to 2.
  grid.SetSelection({0, 1, 1, 2});
  grid.CopySel2Clipboard(U'\t');
  EXPECT_EQ(Clipboard(), "a\tb\r\nc\td\r\n");
  grid.SetCol(0);
  grid.CopyColumn();
  // Unlike a copied selection of data rows, the column copy includes the header, and each line
  // ends with a line break.
  EXPECT_EQ(Clipboard(), "H1\r\na\r\nc\r\n");
}

TEST_F(GridTest, PasteIntoSelectionAndIntoTheCurrentCell) {
  Fill({{"H1", "H2", "H3"}, {"", "", ""}, {"", "", ""}});
  grid.SetFixedCols(0);
  grid.SetOptions(grid.Options() & ~goRowSelect);
  grid.FocusCell(1, 1, false);
  // Pasted from column 1, row 1, this block is one column too wide and one row too long. "lost"
  // would need column 3 and "below" row 3, so both are dropped and the grid does not grow.
  SetClipboard("p\tq\tlost\r\nr\r\nbelow\r\n");
  grid.PasteFromClipboard();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"p", "r"}));
  EXPECT_EQ(grid.Cells(2, 1), "q");
  EXPECT_EQ(grid.RowCount(), 3);
  // Ctrl+V goes the other way from the call above: the whole text lands in the current cell, line
  // break included, without being split.
  SetClipboard("whole\ntext");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.Cells(1, 1), "whole\ntext");
}

TEST_F(GridTest, DeleteRowsBySelectionAndKey) {
  Fill({{"H"}, {"1"}, {"2"}, {"3"}, {"4"}});
  grid.SetFixedCols(0);
  grid.SetOptions(grid.Options() | goRangeSelect);
  grid.SetSelection({0, 2, 0, 3});
  grid.DeleteSelectedRows();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "4"}));
  // With this option the Delete key removes the selected rows; the next test uses another option
  // under which it just empties the cell.
  grid.SetDelKeyDeleteRows(true);
  grid.SetSelection({0, 1, 0, 1});
  Key(Qt::Key_Delete);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"4"}));
  // The last data row: one row remains and it is no longer fixed.
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Cells(0, 0), "H");
}

TEST_F(GridTest, DeleteKeyEmptiesTheCellWithEvents) {
  Fill({{"H", "H"}, {"x", "a"}, {"x", "b"}});
  grid.SetDelDeletesContent(true);
  grid.FocusCell(1, 1, false);
  std::vector<std::string> log;
  // The handlers log the cell's text, which proves the order: "a" is still there before the
  // deletion and gone after it.
  grid.OnBeforeDelete = [&](TBaseStrGrid& g) { log.push_back("before " + g.Cells(1, 1)); };
  grid.OnAfterDelete = [&](TBaseStrGrid& g) { log.push_back("after " + g.Cells(1, 1)); };
  Key(Qt::Key_Delete);
  EXPECT_EQ(log, (std::vector<std::string>{"before a", "after "}));
  // After emptying row 1 the cursor steps down to the next row.
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, HeaderOnlyGridIsEmpty) {
  Fill({{"H"}, {"x"}});
  grid.SetRowCount(1);
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  // A single remaining row counts as empty even when it is not fixed and holds text, and deleting
  // the selected rows leaves it alone.
  EXPECT_TRUE(grid.IsEmpty());
  grid.DeleteSelectedRows();
  EXPECT_EQ(grid.Cells(0, 0), "H");
  try {
    grid.CursorPosition();
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "TBaseStrGrid.getCursorPos: Grid is empty!");
  }
  // On an empty grid this call returns 0, while CursorPosition raises an assertion.
  EXPECT_EQ(grid.GetCursorPosition(), 0);
}

TEST_F(GridTest, FindNextWrapsToTheFirstDataCellAndAsksSelectCell) {
  Fill({{"H", "H", "H"}, {"k", "key", "x"}, {"k", "x", "KEY"}});
  grid.SetOptions(grid.Options() & ~goRowSelect);
  int asked = 0;
  grid.OnCurPosChanged = [&](TBaseStrGrid&) { ++asked; };
  grid.FocusCell(2, 2, false);
  // The search starts after the current cell. From the last cell it wraps to column 1, row 1, and
  // the next call reaches "KEY", so case does not matter here. The cells with "k" do not contain
  // the text.
  ASSERT_TRUE(grid.FindNext("key", false));
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  ASSERT_TRUE(grid.FindNext("key", false));
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 2);
  // Every cell now refuses the cursor. The search goes round once, offers the match at column 1,
  // row 1 and then the one it started on, and gives up with the cursor unmoved. The position event
  // fires for refused cells too, which is why it can count them.
  grid.OnSelectCell = [](TBaseStrGrid&, int, int, bool& can) { can = false; };
  asked = 0;
  EXPECT_FALSE(grid.FindNext("key", false));
  EXPECT_EQ(asked, 2); // both matches were offered
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_FALSE(grid.FindNext("absent", true));
}

TEST_F(GridTest, DeleteColRefusesACellWithAnObject) {
  Fill({{"A", "B", "C"}, {"a", "b", "c"}});
  TCellObject object;
  // An object in any one cell blocks the deletion of its column. Column 1 therefore stays and a
  // message is shown, while column 2 carries none and goes.
  grid.SetObjects(1, 1, &object);
  grid.DeleteCol(1);
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"Cannot delete this column."}));
  EXPECT_EQ(grid.ColCount(), 3);
  grid.DeleteCol(2);
  EXPECT_EQ(grid.ColCount(), 2);
}

TEST_F(GridTest, MoveSelectedRowsAndTheShortSignal) {
  Fill({{"H"}, {"1"}, {"2"}, {"3"}});
  grid.SetFixedCols(0);
  grid.SetRow(1);
  // Row 1 is directly below the header, so it cannot move up; the refusal is a beep of 800 Hz for
  // 50 ms rather than a message.
  EXPECT_FALSE(grid.MoveSelectedUp());
  EXPECT_EQ(ui.beeps, (std::vector<std::pair<int, int>>{{800, 50}}));
  EXPECT_TRUE(grid.MoveSelectedDown());
  EXPECT_TRUE(grid.MoveSelectedDown());
  EXPECT_EQ(Column(0), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(grid.Row(), 3);
  // The new row goes in below the given one, at row 2, and takes the cursor with it.
  grid.InsertRow(1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"2", "", "3", "1"}));
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, MouseMovesRowsByTheFixedColumnAndSizesColumns) {
  Fill({{"", "H"}, {"", "1"}, {"", "2"}, {"", "3"}});
  grid.SetRow(1);
  // The press has to be in the fixed column to pick up a row. Row 1 is dropped at row 3, and the
  // two rows it passes move up by one.
  Drag(grid.CellRect(0, 1).center(), grid.CellRect(0, 3).center());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(grid.Row(), 3); // the cursor went with its row
  // One pixel past the header cell's right edge is the line between columns, where a drag changes
  // the width instead of moving or sorting.
  const int border = grid.CellRect(1, 0).right() + 1;
  Drag(QPoint(border, 5), QPoint(border + 30, 5));
  EXPECT_EQ(grid.ColWidths(1), 80 + 30);
}

TEST_F(GridTest, HeaderClickSortsAndShiftClickModeAsksForShift) {
  Fill({{"Name", "n"}, {"item10", "a"}, {"item9", "b"}, {"Item2", "c"}});
  grid.SetFixedCols(0);
  const QRect header = grid.CellRect(0, 0);
  Click(header.center());
  EXPECT_EQ(grid.SortedCol(), -1); // sorting is off after construction
  grid.SetMouseSort(msSortClick);
  Click(QPoint(header.left() + 5, header.center().y())); // inside the 8-pixel margin
  EXPECT_EQ(grid.SortedCol(), -1);
  Click(header.center());
  // The first click sorts downwards and the second reverses it. Digits compare as numbers, 10
  // above 9 above 2; as plain text "item9" would come before "item10" in this order.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"item10", "item9", "Item2"}));
  Click(header.center());
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Item2", "item9", "item10"}));

  grid.SetMouseSort(msSortShiftClick);
  std::vector<int> sorted;
  // Column and row are packed into one number, so column 1 of row 0 is logged as 10.
  grid.OnSort = [&](TEnhStrGrid&, int col, int row) { sorted.push_back(col * 10 + row); };
  Click(grid.CellRect(1, 0).center());
  EXPECT_TRUE(sorted.empty());
  Click(grid.CellRect(1, 0).center(), Qt::ShiftModifier);
  EXPECT_EQ(sorted, (std::vector<int>{10}));
  grid.Help();
  EXPECT_EQ(ui.boxes,
            (std::vector<std::string>{"Press SHIFT while clicking the top row to sort the grid."}));
}

TEST_F(GridTest, SortedHeaderMarkerAndHighlightArePainted) {
  Fill({{"Name", "n"}, {"b", "x"}, {"a", "y"}});
  grid.SetFixedCols(0);
  grid.SortColumn(0);
  grid.SetHighlightString("y");
  grid.SetOptions(grid.Options() & ~goRowSelect);
  // Keeps the cursor away from the cell with "y", whose background is checked below.
  grid.FocusCell(0, 1, false);
  const QImage image = Render();
  const int left = grid.CellRect(0, 0).left();
  const QColor navy(0, 0, 0x80);
  // The five points form a small roof with its tip at (4, 5), the marker of a descending sort. The
  // pixel at (2, 4) lies outside it and must show the header's background.
  for (const QPoint p : {QPoint(2, 7), QPoint(3, 6), QPoint(4, 5), QPoint(5, 6), QPoint(6, 7)})
    EXPECT_EQ(image.pixelColor(left + p.x(), p.y()), navy) << p.x() << "," << p.y();
  EXPECT_EQ(image.pixelColor(left + 2, 4), QColor(0xF0, 0xA8, 0x80));
  const QRect highlighted = grid.CellRect(1, 2); // "y" after the descending sort
  EXPECT_EQ(grid.Cells(1, 2), "y");
  // The corner is sampled because no letter reaches it, so the pixel is pure background.
  EXPECT_EQ(image.pixelColor(highlighted.right() - 1, highlighted.top() + 1),
            QColor(0xA0, 0xA0, 0xC0));
}

// Rows of an image that hold ink (pixels other than the background) inside a rectangle.
int InkRows(const QImage& image, const QRect& area, QColor background) {
  int rows = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != background) {
        // One differing pixel is enough for a row. The comparison is exact, so faint smoothed
        // edges count as ink as well.
        ++rows;
        break;
      }
  return rows;
}

TEST_F(GridTest, TextsStayWholeInFifteenPixelRows) {
  // These letters reach both extremes, the bar at the top and the underscore and tails at the
  // bottom, so clipping on either side loses ink rows.
  const QString text = QStringLiteral("_gy|");
  QFont desktopDefault(QStringLiteral("DejaVu Sans"));
  desktopDefault.setPointSize(9);
  for (const QFont& font : {QApplication::font(), desktopDefault}) {
    SCOPED_TRACE(font.family().toStdString());
    grid.setFont(font);
    grid.SetDefaultRowHeight(15);
    Fill({{"H"}, {"x"}, {text.toStdString()}});
    grid.SetFixedCols(0);
    grid.FocusCell(0, 1, false);
    const QImage image = Render();
    const QRect cell = grid.CellRect(0, 2);
    ASSERT_EQ(cell.height(), 15);
    // Taken near the right edge, clear of the text. The free image is filled with the same colour,
    // so both ink counts use one reference.
    const QColor background = image.pixelColor(cell.right() - 1, cell.top() + 1);

    // The same text drawn with nothing around it.
    QImage free(200, 60, QImage::Format_ARGB32);
    free.fill(background);
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 30, text);
    painter.end();
    const int whole = InkRows(free, free.rect(), background);
    // Guards against a font that draws nothing, for which the comparison below would pass with 0
    // on both sides.
    ASSERT_GE(whole, 8);
    EXPECT_EQ(InkRows(image, cell, background), whole);
    // The underscore is the widest ink below the baseline: a long run in the lowest ink rows.
    int lowest = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x < cell.left() + 20; ++x)
        if (image.pixelColor(x, y) != background) lowest = y;
    // Smoothing can spread the underscore over two pixel rows, so a column counts if either of the
    // two lowest rows has ink. A clipped underscore would leave just the narrow tails and the bar.
    int run = 0;
    for (int x = cell.left(); x < cell.left() + 20; ++x)
      if (image.pixelColor(x, lowest) != background ||
          image.pixelColor(x, lowest - 1) != background)
        ++run;
    EXPECT_GE(run, 5);
  }
}

TEST_F(GridTest, OwnerDrawingPaintsOnlyVisibleCells) {
  // With 100 rows this makes ten million cells, so painting must work from the visible range
  // instead of walking through them all.
  grid.SetColCount(100000);
  grid.SetRowCount(100);
  grid.SetDefaultColWidth(12);
  grid.SetDefaultRowHeight(12);
  grid.SetDefaultDrawing(false);
  int calls = 0;
  grid.OnDrawCell = [&](TBaseStrGrid& g, int, int, const QRect& rect, TGridDrawState) {
    ++calls;
    g.Canvas()->fillRect(rect, Qt::red);
  };
  grid.SetLeftCol(50000);
  EXPECT_EQ(grid.LeftCol(), 50000);
  const QImage image = Render();
  // Each cell takes 12 pixels plus a 1-pixel line. A viewport 390 wide gives 390 / 13 + 2 = 32
  // columns, the 2 leaving room for cells cut off at the edge.
  const int cols = grid.viewport()->width() / 13 + 2, rows = grid.viewport()->height() / 13 + 2;
  EXPECT_GT(calls, 0);
  EXPECT_LE(calls, cols * rows);
  const QRect cell = grid.CellRect(50001, 5);
  ASSERT_FALSE(cell.isEmpty());
  EXPECT_EQ(image.pixelColor(cell.center()), QColor(Qt::red));
  EXPECT_EQ(grid.MouseCoord(cell.center().x(), cell.center().y()), (TGridCoord{50001, 5}));
  // This column lies just left of the first scrolled one, and a cell out of view has an empty
  // rectangle.
  EXPECT_TRUE(grid.CellRect(49999, 5).isEmpty());
}

TEST_F(GridTest, ScrollingKeepsTheCurrentCellInViewAndBottomRow) {
  grid.SetColCount(3);
  grid.SetRowCount(200);
  grid.SetRow(150);
  EXPECT_TRUE(grid.RowIsVisible(150));
  EXPECT_GT(grid.TopRow(), 100);
  grid.SetBottomRow(120);
  EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 120);
  // Row 0 cannot be the bottom row, so the request is limited: the top row becomes the second data
  // row, not the first.
  grid.SetBottomRow(0);
  EXPECT_EQ(grid.TopRow(), grid.FixedRows() + 1);
  // Scrolling left the current row at 150, and the key moves on from there rather than from the
  // visible rows.
  Key(Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 151);
}

TEST_F(GridTest, CellHintsShowTheTextCutTo2000Characters) {
  // The 2500 characters are cut to 2000 and followed by three dots; the short text gets none.
  Fill({{"H", "H"}, {"short", std::string(2500, 'z')}});
  grid.SetMouseContentHints(true);
  const QRect longCell = grid.CellRect(1, 1);
  grid.ShowCellHint(longCell.center().x(), longCell.center().y());
  EXPECT_EQ(grid.Hint(), QString(2000, 'z') + "...");
  const QRect shortCell = grid.CellRect(0, 1);
  grid.ShowCellHint(shortCell.center().x(), shortCell.center().y());
  EXPECT_EQ(grid.Hint(), "short");
}

TEST_F(GridTest, ColumnSizingToHeaderAndText) {
  Fill({{"", "A much longer header text"}, {"x", "y"}});
  // Fitted widths are kept between 20 and 300: the empty header gives 20, and the 400 wide letters
  // below give 300.
  grid.ResizeColHeader(0);
  EXPECT_EQ(grid.ColWidths(0), 20); // clamped up
  grid.ResizeColHeader(1);
  EXPECT_GT(grid.ColWidths(1), 20 + 2 * 7);
  EXPECT_LE(grid.ColWidths(1), 300);
  grid.SetCells(0, 1, std::string(400, 'W'));
  grid.ResizeColText(0);
  EXPECT_EQ(grid.ColWidths(0), 300);
}

TEST_F(GridTest, EditorEndEditJoinsLines) {
  Fill({{"H", "H"}, {"a", "b"}});
  grid.SetOptions((grid.Options() | goEditing) & ~goRowSelect);
  grid.FocusCell(1, 1, false);
  std::vector<int> ended;
  grid.OnEndEdit = [&](TEnhStrGrid&, int c, int r) { ended.push_back(c * 10 + r); };
  grid.ShowEditor();
  ASSERT_TRUE(grid.EditorMode());
  // Closing the editor reports the end of editing once, with column 1 and row 1 packed as 11.
  grid.HideEditor(true);
  EXPECT_EQ(ended, (std::vector<int>{11}));
  grid.SetCells(1, 1, "two\r\nlines");
  // The carriage return and line feed together become one space, not two.
  grid.EndEdit(1, 1);
  EXPECT_EQ(grid.Cells(1, 1), "two lines");
}

TEST_F(GridTest, EnsureCursorRowLeavesTheHeaderRow) {
  Fill({{"H", "H"}, {"a", "b"}, {"c", "d"}});
  grid.FocusCell(1, 2, false);
  EXPECT_EQ(grid.EnsureCursorRow(), 2);
  grid.SetFixedRows(0);
  grid.FocusCell(1, 0, false);
  ASSERT_EQ(grid.Row(), 0);
  // With no fixed row the cursor can stand on row 0. Asking for the position is not a plain read
  // here: it moves the cursor to row 1 and returns that.
  EXPECT_EQ(grid.GetCursorPosition(), 1);
  EXPECT_EQ(grid.Row(), 1);
}

// The calls nest: after two begins the first end still leaves painting off, and the second turns
// it on again.
TEST_F(GridTest, UpdatesPauseUntilTheLastEndUpdate) {
  grid.BeginUpdate();
  grid.BeginUpdate();
  EXPECT_TRUE(grid.Updating());
  EXPECT_FALSE(grid.viewport()->updatesEnabled());
  grid.EndUpdate();
  EXPECT_TRUE(grid.Updating());
  grid.EndUpdate();
  EXPECT_FALSE(grid.Updating());
  EXPECT_TRUE(grid.viewport()->updatesEnabled());
  grid.EndUpdate(); // one too many does nothing
  EXPECT_FALSE(grid.Updating());
}

} // namespace
} // namespace foundation
