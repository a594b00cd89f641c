/*
 * Checks a string grid's text files, sorting, insertion and search, and at the end the hit marking
 * of the mismatch grid. Files are written to the test home and compared or read back into a new
 * grid, and message boxes are recorded instead of shown. Positions are given as column, then row,
 * and row 0 is the header that sorting leaves alone.
 */
#include "apps/mixora/EnhancedStrGrid.h"
#include "apps/mixora/MismatchGrid.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace mixora;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(EnhancedStrGrid, TextFileRoundTripAndItsLimits) {
  TEnhancedStrGrid grid;
  grid.SetSize(2, 3);
  grid.SetColWidth(0, 64);
  grid.SetCell(0, 0, "Name");
  grid.SetCell(1, 0, "Genus");
  grid.SetCell(0, 1, "a");
  grid.SetCell(1, 2, "x | y"); // holds the separator: does not survive
  const std::string file = (TestHome() / "Taxonomy.TAX").string();
  ASSERT_TRUE(grid.SaveToFile(file));
  // After the comment come the row count, the column count, one width for each column and the
  // rows. An empty cell still gets its separator.
  EXPECT_EQ(ReadFileBytes(file), std::string(TEnhancedStrGrid::FileComment) +
                                     "\r\n3\r\n2\r\n64\r\n80\r\nName | Genus | \r\na |  | \r\n"
                                     " | x | y | \r\n");
  TEnhancedStrGrid back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.RowCount(), 3);
  EXPECT_EQ(back.ColWidths(0), 64);
  EXPECT_EQ(back.Cells(1, 0), "Genus");
  EXPECT_EQ(back.Cells(1, 2), "x");
  EXPECT_EQ(back.FixedRows, 1);

  platform::ScopedRecordingUI ui;
  // A row count of 70000, a column count that is not a number, and five columns with a single
  // width.
  for (const char* bad : {"c\r\n70000\r\n2\r\n", "c\r\n3\r\nx\r\n", "c\r\n3\r\n5\r\n1\r\n"}) {
    const auto path = WriteTestFile("bad.TAX", bad);
    TEnhancedStrGrid g;
    EXPECT_FALSE(g.LoadFromFile(path.string())) << bad;
    EXPECT_EQ(g.RowCount(), 2);
  }
  EXPECT_EQ(ui.Boxes().size(), 3u);
}

TEST(EnhancedStrGrid, CellsAloneAndTheRowsOfAWholeFile) {
  TEnhancedStrGrid grid;
  grid.SetSize(2, 2);
  grid.SetCell(0, 0, "a");
  grid.SetCell(1, 1, "d");
  const std::string cells = (TestHome() / "cells.txt").string();
  const std::string whole = (TestHome() / "whole.TAX").string();
  ASSERT_TRUE(grid.SaveCells(cells));
  ASSERT_TRUE(grid.SaveToFile(whole));
  EXPECT_EQ(ReadFileBytes(cells), "a |  | \r\n | d | \r\n");
  for (const std::string& file : {cells, whole}) {
    TEnhancedStrGrid back;
    // A file of cells alone carries no counts, so the grid has to be sized before it is loaded.
    back.SetSize(2, 2);
    ASSERT_TRUE(back.LoadCells(file));
    EXPECT_EQ(back.Cells(0, 0), "a") << file;
    EXPECT_EQ(back.Cells(1, 1), "d") << file;
  }
}

TEST(EnhancedStrGrid, SortInsertAndFind) {
  TEnhancedStrGrid grid;
  EXPECT_EQ(grid.FixedRows, 1); // a new grid keeps its header row out of sorting
  EXPECT_EQ(grid.FixedCols, 0);
  grid.SetSize(2, 5);
  const char* names[] = {"Header", "delta", "Alpha", "charlie", "bravo"};
  for (int r = 0; r < 5; ++r) {
    grid.SetCell(0, r, names[r]);
    grid.SetCell(1, r, std::to_string(r));
  }
  grid.SortByColumn(0, true);
  EXPECT_EQ(grid.Cells(0, 0), "Header");
  EXPECT_EQ(grid.Cells(0, 1), "Alpha");
  EXPECT_EQ(grid.Cells(1, 1), "2"); // rows move whole
  EXPECT_EQ(grid.Cells(0, 4), "delta");
  grid.SortByColumn(0, false);
  EXPECT_EQ(grid.Cells(0, 1), "delta");
  // Descending order is delta, charlie, bravo, Alpha, which puts Alpha in row 4.
  EXPECT_EQ(grid.FindInCol(0, "ALPHA", false), 4);
  EXPECT_EQ(grid.FindInCol(0, "ALPHA", true), -1);
  grid.InsertRow(2);
  EXPECT_EQ(grid.RowCount(), 6);
  // The new row goes in below row 2, so bravo moves from 3 to 4.
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(grid.Cells(0, 4), "bravo");
  std::string line = "a | b", cell;
  grid.CutCell(line, cell);
  EXPECT_EQ(cell, "a");
  grid.CutCell(line, cell);
  // Without a separator nothing is cut, so the text of a last cell would not be found; saved rows
  // therefore end with one.
  EXPECT_EQ(cell, "");
  EXPECT_EQ(line, "b");
}

TEST(MismatchGrid, AValueAtTheThresholdIsAHit) {
  TMismatchGrid grid;
  grid.SetSize(3, 2);
  grid.SetValue(1, 1, 8.0L);
  // Only just above the threshold: the stored number decides, not a rounded one.
  grid.SetValue(2, 1, 8.01L);
  grid.MismatchThresh1 = 8;
  grid.MarkHits();
  EXPECT_EQ(grid.Cells(1, 1), "#");
  EXPECT_EQ(grid.Cells(2, 1), "");
}
