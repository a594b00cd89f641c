// The results grid over the table: long cells, the delete key, the rows a run announces.
#include "ModelSignals.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/ui/TorvaneGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using pipeline::TTorvaneGrid;
using pipeline::TTorvaneTable;

namespace {

class ResultsGrid : public ::testing::Test {
protected:
  void SetUp() override {
    // Table row 0 is the header, so model row r shows table row r + 1.
    table.ImportCSV(std::vector<std::string>{"No.,Text", "1,short", "2,x"}, ",");
    grid.AssignTable(&table);
  }
  // Opens the cell's editor, lets Change alter its text, and commits it as the view does.
  void EditCell(int row, int col, const std::function<void(QWidget*)>& Change) {
    // Drives the delegate by hand in the order a view uses: create, fill, change, write back. The
    // grid need not be visible, and the editor is deleted when the function returns.
    const QModelIndex index = grid.Model().index(row, col);
    QStyleOptionViewItem option;
    auto* delegate = grid.itemDelegate();
    std::unique_ptr<QWidget> editor(delegate->createEditor(grid.viewport(), option, index));
    delegate->setEditorData(editor.get(), index);
    Change(editor.get());
    delegate->setModelData(editor.get(), &grid.Model(), index);
  }

  TTorvaneTable table;
  // Declared after the table so that it is destroyed first, while the table it was given still
  // exists.
  TTorvaneGrid grid;
};

TEST_F(ResultsGrid, LongCellsAreShownCutButEditedWhole) {
  // Both lengths exceed the 4000 characters shown. 40000 also exceeds the 32767 that a QLineEdit
  // accepts by default, so an editor of that kind would cut the text without notice.
  for (const int length : {5000, 40000}) {
    // The marker at the end is what any cut would lose first.
    const std::string whole = std::string(length - 3, 'A') + "END";
    table.setCell(2, 1, whole);
    grid.RefreshData();
    const QModelIndex index = grid.Model().index(1, 1);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString().size(), 4000);
    EXPECT_EQ(index.data(Qt::EditRole).toString().toStdString(), whole);

    // An editor filled from the display text would write 4000 characters back here and destroy the
    // rest of the cell.
    EditCell(1, 1, [](QWidget*) {}); // opened and closed without a change
    EXPECT_EQ(table.getCell(2, 1), whole) << length;

    EditCell(1, 1, [](QWidget* editor) {
      // Either kind of editor may be created, so the change is applied to whichever one it is.
      if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(line->text() + "!");
      if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->setPlainText(plain->toPlainText() + "!");
    });
    EXPECT_EQ(table.getCell(2, 1), whole + "!") << length;
  }
}

TEST_F(ResultsGrid, TheHeaderIsRowZeroAndDeleteEmptiesOneCell) {
  EXPECT_EQ(grid.Model().rowCount(), 2);
  EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Text");
  grid.setCurrentIndex(grid.Model().index(0, 1));
  // Sent directly to the grid, so the test depends on neither focus nor a shown window.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&grid, &del);
  EXPECT_EQ(table.getCell(1, 1), "");
  EXPECT_EQ(table.getCell(1, 0), "1");
  EXPECT_EQ(table.RowCount(), 3);

  TTorvaneGrid unbound;
  // Refreshing before AssignTable is an error and throws.
  EXPECT_THROW(unbound.RefreshData(), std::runtime_error);
}

TEST_F(ResultsGrid, ARunsRowsAreAnnouncedWithoutResets) {
  // Created after SetUp, so the grid's first filling is not counted.
  pipeline_test::ModelSignals seen(grid.Model());
  // The new column gets index 2. The grid learns of it at the first RefreshRows, which is why a
  // single column insertion is expected for all 50 rounds.
  const int col = table.AddColumn("New");
  for (int i = 0; i < 50; ++i) {
    const int row = table.AddRow();
    table.setCell(row, col, std::to_string(i));
    // Takes the table's row number, and comes after setCell so that the announced row already has
    // its value.
    grid.RefreshRows(row);
  }
  EXPECT_EQ(seen.resets, 0);
  EXPECT_EQ(seen.rowsInserted, 50);
  EXPECT_EQ(seen.columnsInserted, 1);
  EXPECT_EQ(grid.Model().rowCount(), 52);
  EXPECT_EQ(grid.Model().columnCount(), 3);
  // Each signal covers the new row and the one before it.
  EXPECT_EQ(seen.lastTop, 50);
  // The last row added is table row 52, which is model row 51; it holds "49" because the loop
  // counts from 0.
  EXPECT_EQ(seen.lastBottom, 51);
  EXPECT_EQ(grid.Model().index(51, 2).data().toString(), "49");

  // Rows taken away are announced too.
  table.RemoveRow(1);
  grid.RefreshRows(1);
  EXPECT_EQ(grid.Model().rowCount(), 51);
}

} // namespace

namespace {

TEST_F(ResultsGrid, FindNextGoesOnFromTheCurrentCellAndWraps) {
  table.ImportCSV(std::vector<std::string>{"A,B", "Listeria,x", "y,listeria", "z,w"}, ",");
  grid.RefreshData();
  grid.setCurrentIndex(grid.Model().index(0, 0));
  // The start cell matches too, since false ignores case, but the search begins after it and so
  // reaches (1, 1).
  ASSERT_TRUE(grid.FindNext("listeria", false));
  EXPECT_EQ(grid.currentIndex(), grid.Model().index(1, 1));
  ASSERT_TRUE(grid.FindNext("listeria", false)); // from the last match on, round to the first
  EXPECT_EQ(grid.currentIndex(), grid.Model().index(0, 0));
  ASSERT_TRUE(grid.FindNext("listeria", true));
  EXPECT_EQ(grid.currentIndex(), grid.Model().index(1, 1));
  EXPECT_FALSE(grid.FindNext("absent", false));
  // A failed search leaves the current cell where it was.
  EXPECT_EQ(grid.currentIndex(), grid.Model().index(1, 1));
}

} // namespace
