// The table commands of the main window.
#include "MainWindowFixture.h"

#include "apps/pipeline/ui/TorvaneGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

class TableCommands : public pipeline_test::MainWindowFixture {};

// One long session: every step works on the table the previous one left, so the expected row
// counts and numbers change if a step is moved or added.
TEST_F(TableCommands, RowsColumnsCsvAndSorting) {
  OpenWindow();
  ui.Clear();
  const std::string csv =
      testing_support::WriteTestFile("in.csv", "Name,Size\r\nb10,N/A\r\nb9,3\r\n").string();
  // The file dialog takes its reply from this queue, so the path is pushed before each import or
  // export.
  answers.push_back(csv);
  form->ImportCSV(false);
  const pipeline::TTorvaneTable& table = form->Table();
  EXPECT_EQ(table.CopyRow(0), (std::vector<std::string>{"No.", "Name", "Size"}));
  // The model leaves out the header that the table counts as row 0: model row 0 is table row 1.
  EXPECT_EQ(form->Grid->Model().rowCount(), 2);

  form->Grid->setCurrentIndex(form->Grid->Model().index(0, 1));
  // Both the file order and plain text order put b10 first, so b9 on top proves a natural sort.
  form->SortByCurrentColumn(); // natural order: b9 before b10
  EXPECT_EQ(table.getCell(1, 1), "b9");
  // Sorting renumbers: b9 was row 2 in the file and now carries 1.
  EXPECT_EQ(table.getCell(1, 0), "1");

  form->Grid->setCurrentIndex(form->Grid->Model().index(0, 2));
  // Column 2 is Size. The b10 row holds N/A there and goes, leaving the header and b9, hence 2.
  form->DelNA();
  EXPECT_EQ(table.RowCount(), 2);

  form->NewRow();
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.getCell(2, 0), "2");
  form->Grid->setCurrentIndex(form->Grid->Model().index(0, 0));
  // Model row 0 is b9. The new row numbered 2 moves up and must be renumbered to 1.
  form->DelRow();
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.getCell(1, 0), "1");

  form->Grid->setCurrentIndex(form->Grid->Model().index(0, 0));
  form->DelCol(); // "No." goes, and the next renumbering brings it back first
  EXPECT_EQ(table.FindColumn("No."), -1);
  form->NewRow();
  EXPECT_EQ(table.FindColumn("No."), 0);

  form->edtNewCol->setText("Notes");
  form->AddNewColumn();
  EXPECT_GE(table.FindColumn("Notes"), 0);
  EXPECT_EQ(form->Grid->Model().columnCount(), table.ColCount());

  answers.push_back(csv);
  form->ImportCSV(true); // appending keeps the columns
  // The file has no Notes column, so finding it shows that the table was extended and not
  // replaced.
  EXPECT_GE(table.FindColumn("Notes"), 0);

  const std::string out = (testing_support::TestHome() / "out.csv").string();
  answers.push_back(out);
  form->ExportCSV();
  EXPECT_TRUE(std::filesystem::exists(out));

  form->ClearTable();
  // An empty table still keeps its header row and one column; the counts do not fall to 0.
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
}

} // namespace

namespace {

// The menu and the tool bar show some commands under captions and keys of their own.
TEST_F(TableCommands, MenuItemsAndToolBarCaptions) {
  OpenWindow();
  // The menu entries are separate QAction objects, found by object name, so their texts and keys
  // can differ from those of the form's own actions.
  auto* sort = form->findChild<QAction*>("actSortColMenu");
  auto* newRow = form->findChild<QAction*>("actNewRowMenu");
  ASSERT_TRUE(sort && newRow);
  EXPECT_EQ(sort->text(), "Sor&t by column");
  EXPECT_EQ(form->actSortCol->text(), "Sor&t by selected column");
  EXPECT_EQ(newRow->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
  EXPECT_EQ(form->actNewRow->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
  const int rows = form->Table().RowCount();
  // Triggering the menu's action shows that it runs the real command and is not just a caption.
  newRow->trigger();
  EXPECT_EQ(form->Table().RowCount(), rows + 1);

  auto* bar = form->findChild<QToolBar*>("tlbTable");
  ASSERT_TRUE(bar);
  // The short caption sits on the button, not on the action, whose full text is checked at the
  // end. The cast gives null when the bar holds no tool button for the action.
  auto* clear = qobject_cast<QToolButton*>(bar->widgetForAction(form->actClearTbl));
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->text(), "C&lear");
  auto* delRow = qobject_cast<QToolButton*>(bar->widgetForAction(form->actDelRow));
  ASSERT_TRUE(delRow);
  EXPECT_EQ(delRow->text(), "Delete &row");
  EXPECT_EQ(form->actClearTbl->text(), "C&lear table");
}

} // namespace
