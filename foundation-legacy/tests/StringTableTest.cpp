/*
 * Pins down the string table: cell access, its own text format, sorting, reshaping, CSV in both
 * directions and the lookup of columns by name. Row 0 holds the column names, so a table with one
 * data row has a RowCount of 2 and its data starts at index 1. Small tables come from MakeTable,
 * and Rows copies a whole table out so that two can be compared. Error texts are compared in full,
 * so rewording a message means changing it here too.
 */
#include "foundation-legacy/StringTable.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using legacy::TStringTable;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Header a, b, c and the given data rows.
TStringTable MakeTable(const std::vector<legacy::TStringRow>& data) {
  TStringTable table;
  // A new table already has one unnamed column. The first call names that one and the next two add
  // theirs, which gives three columns and not four.
  table.FindColumnCreate("a");
  table.FindColumnCreate("b");
  table.FindColumnCreate("c");
  // AddRow returns the index of the row it appended, and setRow fills that row.
  for (const auto& row : data)
    table.setRow(table.AddRow(), row);
  return table;
}

std::vector<legacy::TStringRow> Rows(const TStringTable& table) {
  std::vector<legacy::TStringRow> rows;
  for (int r = 0; r < table.RowCount(); ++r)
    rows.push_back(table.CopyRow(r));
  return rows;
}

} // namespace

TEST(StringTable, NewTableAndItsFirstColumn) {
  TStringTable table;
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(table.FindColumnCreate("ID"), 0);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(table.AddColumn("Name"), 1);
  EXPECT_EQ(table.FindColumn("name"), 1);
  EXPECT_EQ(table.FindColumnStart("NA"), 1);
  EXPECT_EQ(table.FindColumn("none"), -1);
  // Zero rows still leave a readable cell: the table falls back to a single column, and the names
  // are gone.
  table.SetRowCount(0);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(table.getCell(0, 0), "");
}

TEST(StringTable, CellErrorsSayWhatIsWrong) {
  TStringTable table = MakeTable({{"1", "2", "3"}});
  // The table has rows 0 and 1 and columns 0 to 2, so row 2 and column 3 are the first ones out of
  // range.
  EXPECT_EQ(MessageOf([&] { table.getCell(1, -1); }), "-1");
  EXPECT_EQ(MessageOf([&] { table.getCell(1, 3); }), "GetCell - aCol above ColCount!");
  EXPECT_EQ(MessageOf([&] { table.getCell(2, 0); }), "Row index above RowCount!");
  EXPECT_EQ(MessageOf([&] { table.getCell(-1, 0); }), "Row index below zero!");
  EXPECT_EQ(MessageOf([&] { table.setCell(1, -1, ""); }), "SetCell - aCol is zero!");
  EXPECT_EQ(MessageOf([&] { table.setCell(1, 3, ""); }), "SetCell - aCol (3) above ColCount (3)!");
  // When reading, an unknown name ends in the same message as column -1 above; when writing, the
  // message names the column.
  EXPECT_EQ(MessageOf([&] { table.getCellByCol(1, "x"); }), "-1");
  EXPECT_EQ(MessageOf([&] { table.setCellByCol(1, "x", ""); }), "Column not found: x");
  EXPECT_EQ(MessageOf([&] { table.setRow(2, {}); }), "Index above RowCount!");
  EXPECT_THROW(table.setRow(1, {"1", "2", "3", "4"}), std::out_of_range);
  EXPECT_EQ(MessageOf([&] { table.GetColumnData("x"); }), "GetColumn. Column x not found");
  EXPECT_EQ(MessageOf([&] { table.FindText("x", ""); }),
            "FindText failed because x column was not found");
  // Two items are refused although RowCount is 2, because the header is not among the rows to be
  // filled.
  EXPECT_EQ(MessageOf([&] {
              table.AddColumnData("d", {"1", "2"});
            }),
            "Row count is different than numbers of items to add!");
  EXPECT_EQ(MessageOf([&] { table.AppendCsvSmart({}, ","); }), "Not implemented!");
  // After all the failed calls the three values are still in place, with an empty fourth cell
  // behind them.
  EXPECT_EQ(Rows(table)[1], (legacy::TStringRow{"1", "2", "3", ""}));
}

TEST(StringTable, TableTextFormatByteForByte) {
  TStringTable table = MakeTable({{"x1", "two\r\nlines", ""}, {"tab\there", "", "end "}});
  const fs::path file = TestHome() / "project" / "results.trv";
  table.SaveToFile(file);
  // After the version line come the column count and the row count, header included. Cells are
  // parted by TABs and rows by CRLF, with no line break after the last row. A TAB, CR or LF inside
  // a cell becomes one space each, which is why "two" and "lines" end up two spaces apart.
  const std::string expected = "v1.0.0\r\n3\r\n3\r\n0\r\n"
                               "a\tb\tc\r\n"
                               "x1\ttwo  lines\t\r\n"
                               "tab here\t\tend ";
  EXPECT_EQ(ReadFileBytes(file), expected);
  EXPECT_EQ(table.FileName, file);

  TStringTable loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file));
  EXPECT_EQ(Rows(loaded),
            (std::vector<legacy::TStringRow>{
                {"a", "b", "c"}, {"x1", "two  lines", ""}, {"tab here", "", "end "}}));
  // Save takes no path: it writes back to the file the table was loaded from.
  loaded.Save();
  EXPECT_EQ(ReadFileBytes(file), expected);

  // A one-column table with an empty last cell loads back too.
  TStringTable single;
  single.FindColumnCreate("only");
  single.AddRow();
  single.SaveToFile(TestHome() / "single.trv");
  ASSERT_TRUE(single.LoadFromFile(TestHome() / "single.trv"));
  // The saved text ends right after the header's line break, and that empty rest must still count
  // as the second row.
  EXPECT_EQ(single.RowCount(), 2);
}

TEST(StringTable, LoadRefusesWhatIsNoTable) {
  TStringTable table = MakeTable({{"1", "2", "3"}});
  // A foreign version line or a missing file is answered with false and a bare table of one cell.
  // Damage behind the right version line raises instead, as the list below shows.
  EXPECT_FALSE(table.LoadFromFile(WriteTestFile("other.trv", "v2.0.0\r\n1\r\n1\r\n0\r\nx")));
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_FALSE(table.LoadFromFile(TestHome() / "missing.trv"));
  // The counts are no number, negative, or too large for the text that follows. In the fifth case
  // they are plausible, but the last row holds one cell where two columns were announced.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"v1.0.0\r\nx\r\n1\r\n0\r\na", "Invalid ColCount!"},
      {"v1.0.0\r\n1\r\n-2\r\n0\r\na", "Invalid RowCount!"},
      {"v1.0.0\r\n999999999\r\n1\r\n0\r\na", "Invalid ColCount!"},
      {"v1.0.0\r\n1\r\n999999999\r\n0\r\na", "Invalid RowCount!"},
      {"v1.0.0\r\n2\r\n2\r\n0\r\na\tb\r\nc", "Invalid ColumnsArray count."},
      // Counts that fit the file one by one but not together: 3 rows of 60 columns need 118 TABs.
      {"v1.0.0\r\n60\r\n3\r\n0\r\n" + std::string(59, '\t') + "\r\n\r\n", "Invalid RowCount!"},
  };
  for (const auto& [text, message] : bad)
    EXPECT_EQ(MessageOf([&] { table.LoadFromFile(WriteTestFile("bad.trv", text)); }), message)
        << text;
}

TEST(StringTable, SortsInNaturalOrderBothWays) {
  TStringTable table = MakeTable({{"item10", "", ""}, {"item9", "", ""}, {"Item1", "", ""}});
  // Runs of digits are compared as numbers, so item9 comes before item10, and case is ignored. The
  // header stays in row 0.
  table.Sort(0);
  EXPECT_EQ(table.getColumn(0), (legacy::TStringRow{"a", "Item1", "item9", "item10"}));
  // Sorting by the same column again reverses the direction, so a repeated call does not repeat
  // the order.
  table.Sort(0);
  EXPECT_EQ(table.getColumn(0), (legacy::TStringRow{"a", "item10", "item9", "Item1"}));
  table.Sort(0);
  EXPECT_EQ(table.getColumn(0), (legacy::TStringRow{"a", "Item1", "item9", "item10"}));
}

TEST(StringTable, RowsAndColumnsMoveAsTold) {
  TStringTable table = MakeTable({{"p;q;r", "x", "N/A"}, {"s;", "y", ""}, {"t", "N/A", ""}});
  // "p;q;r" becomes three rows that share their other cells, while "s;" only loses its delimiter.
  // The result counts the added rows: three data rows have become five.
  EXPECT_EQ(table.MultiplicateRows("A", ";"), 2);
  EXPECT_EQ(table.getColumn(0), (legacy::TStringRow{"a", "p", "q", "r", "s", "t"}));
  EXPECT_EQ(table.getColumn(1), (legacy::TStringRow{"b", "x", "x", "x", "y", "N/A"}));
  // Only column 1 is looked at, so the t row goes and the rows with N/A in column 2 stay.
  table.RemoveNAs(1);
  EXPECT_EQ(table.RowCount(), 5);
  // Column c goes: its data was nothing but N/A and empty cells, and a header name alone does not
  // keep a column.
  table.RemoveEmptyCols();
  EXPECT_EQ(table.ColCount(), 2);
  // The numbers form a new column 0, so a and b are at 1 and 2 from here on.
  table.NumberRows();
  EXPECT_EQ(table.getRow(0), (legacy::TStringRow{"No.", "a", "b"}));
  EXPECT_EQ(table.getColumn(0), (legacy::TStringRow{"No.", "1", "2", "3", "4"}));
  // The new column goes behind the given index and the result is its own index, hence 2 for 1.
  EXPECT_EQ(table.InsertColumn("mid", 1), 2);
  EXPECT_EQ(table.getRow(1), (legacy::TStringRow{"1", "p", "", "x"}));
  // Row 1 is doubled, which moves the q row from 2 to 3. The header cannot be doubled: index 0
  // raises.
  table.InsertRow(1);
  EXPECT_EQ(table.getRow(2), table.getRow(1));
  EXPECT_THROW(table.InsertRow(0), platform::EAssertionFailed);
  // The last row takes the place of row 1 and does not push the others down, so q is still found
  // at 3.
  table.MoveLastRow(1);
  EXPECT_EQ(table.getCell(1, 1), "s");
  EXPECT_EQ(table.FindText(1, "q"), 3);
  table.RemoveCol(0);
  EXPECT_EQ(table.getRow(0), (legacy::TStringRow{"a", "mid", "b"}));
  // The 11 characters are "a mid b", the CRLF, and the s of the moved row with the space before
  // its empty mid cell.
  EXPECT_EQ(table.GetAllRows().substr(0, 11), "a mid b\r\ns ");

  TStringTable empty;
  empty.FindColumnCreate("keep");
  empty.AddColumn("gone");
  // Without data rows both columns are empty, yet the first one stays.
  empty.RemoveEmptyCols();
  EXPECT_EQ(empty.ColCount(), 1);
  EXPECT_EQ(empty.getCell(0, 0), "keep");
}

TEST(StringTable, CsvExportReplacesDelimitersAndQuotesLineBreaks) {
  TStringTable table = MakeTable({{"a;b", "say \"hi\"", "x,y"}, {"line1\r\nline2", "\x01z", ""}});
  // A delimiter inside a cell is swapped, not quoted: with ';' the cell "a;b" becomes "a,b", and
  // with ',' the cell "x,y" becomes "x;y". Quotes and line breaks put the cell in quotes, inner
  // quotes are doubled, and the control character is dropped.
  EXPECT_EQ(table.GetContent(';'), "a;b;c\r\n"
                                   "a,b;\"say \"\"hi\"\"\";x,y\r\n"
                                   "\"line1\r\nline2\";z;\r\n");
  EXPECT_EQ(table.GetContent(','), "a,b,c\r\n"
                                   "a;b,\"say \"\"hi\"\"\",x;y\r\n"
                                   "\"line1\r\nline2\",z,\r\n");
}

TEST(StringTable, CsvRoundTripWithQuotedFieldsAndLineBreaks) {
  // No cell contains a comma, since the export would replace it and the tables would differ.
  TStringTable table = MakeTable({{"1", "two\r\nlines", "say \"hi\""}, {"2", "", "plain"}});
  const fs::path file = TestHome() / "table.csv";
  table.SaveAsCsv(file, ',');

  TStringTable fromFile;
  fromFile.ImportCSV(file, ',');
  EXPECT_EQ(Rows(fromFile), Rows(table));

  TStringTable fromLines;
  // Here the quoted cell spans two list lines, which have to be joined again with CRLF.
  fromLines.ImportCSV(legacy::FileToTSL(file), ",");
  EXPECT_EQ(Rows(fromLines), Rows(table));

  TStringTable appended = MakeTable({{"x", "y", "z"}, {"u", "v", "w"}});
  // AppendCSV adds to the side, not below: row 1 grows from three cells to six.
  appended.AppendCSV(legacy::FileToTSL(file), ",");
  EXPECT_EQ(appended.getRow(1),
            (legacy::TStringRow{"x", "y", "z", "1", "two\r\nlines", "say \"hi\""}));
}

TEST(StringTable, ImportCsvKeepsEveryRecordAndTheWidestRow) {
  // A record whose first field is empty, and the widest record in the middle.
  const fs::path file = WriteTestFile("uneven.csv", "h1,h2\r\n,b\r\n1,2,3,4\r\n\r\nlast\r\n");
  TStringTable table;
  table.ImportCSV(file, ',');
  // The blank line is no record, which leaves four. The widest record sets four columns, and
  // shorter rows are filled with empty cells.
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.ColCount(), 4);
  EXPECT_EQ(table.getRow(1), (legacy::TStringRow{"", "b", "", ""}));
  EXPECT_EQ(table.getRow(2), (legacy::TStringRow{"1", "2", "3", "4"}));
  EXPECT_EQ(table.getRow(3), (legacy::TStringRow{"last", "", "", ""}));

  TStringTable fromLines;
  // From lines, the first one sets the width. A shorter row is filled up and an empty surplus
  // field is dropped, but a surplus field with text raises.
  fromLines.ImportCSV(std::vector<std::string>{"a,b,c", "1,2", "x,y,z,"}, ",");
  EXPECT_EQ(fromLines.ColCount(), 3);
  EXPECT_EQ(fromLines.getRow(1), (legacy::TStringRow{"1", "2", ""}));
  EXPECT_EQ(fromLines.getRow(2), (legacy::TStringRow{"x", "y", "z"}));
  EXPECT_THROW(fromLines.ImportCSV(std::vector<std::string>{"a,b", "1,2,3"}, ","),
               platform::EAssertionFailed);
}

TEST(StringTable, ImportCsvRefusesPaddingManyTimesTheFile) {
  // 16,001 short records and one of 16,000 fields (266 KB): padded, 256 million cells (8 GB).
  std::string wide;
  for (int f = 0; f < 16000; ++f)
    wide += f == 0 ? "abcdefghijklmn" : ",abcdefghijklmn";
  std::string text;
  for (int r = 0; r < 16001; ++r)
    text += "1\n";
  text += wide + "\n";
  const fs::path file = WriteTestFile("wide.csv", text);
  EXPECT_EQ(fs::file_size(file) / 1024, 265u);
  TStringTable table = MakeTable({{"1", "2", "3"}});
  EXPECT_EQ(MessageOf([&] { table.ImportCSV(file, ','); }),
            file.string() + " cannot be read as a table: its rows differ too much in width (16002 "
                            "rows, the widest with 16000 fields).");
  // The previous contents do not outlive the refusal.
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);

  // The same from lines: a wide first line over many short ones.
  std::vector<std::string> lines(16001, "1");
  lines.insert(lines.begin(), wide);
  EXPECT_THROW(table.ImportCSV(lines, ","), legacy::EStringTableError);
  TStringTable appended = MakeTable({{"1", "2", "3"}});
  EXPECT_THROW(appended.AppendCSV(lines, ","), legacy::EStringTableError);

  // A short preamble over a wide table is read.
  std::string ragged = "title\n";
  for (int r = 0; r < 3000; ++r)
    ragged += "a,b,c,d,e,f,g,h,i,j\n";
  table.ImportCSV(WriteTestFile("ragged.csv", ragged), ',');
  EXPECT_EQ(table.RowCount(), 3001);
  EXPECT_EQ(table.ColCount(), 10);
}

TEST(StringTable, ColumnsAreFoundByNameAfterEveryKindOfHeaderChange) {
  TStringTable table = MakeTable({{"1", "2", "3"}});
  EXPECT_EQ(table.FindColumn("B"), 1);
  // Writing to row 0 renames a column, and the lookup must forget the old name at once.
  table.setCell(0, 1, "renamed");
  EXPECT_EQ(table.FindColumn("b"), -1);
  EXPECT_EQ(table.FindColumn("RENAMED"), 1);
  // Index -1 puts the column in front, so every later one moves up by one.
  table.InsertColumn("first", -1);
  EXPECT_EQ(table.FindColumn("first"), 0);
  EXPECT_EQ(table.FindColumn("c"), 3);
  table.RemoveCol(0);
  EXPECT_EQ(table.FindColumn("c"), 2);
  // A header row changed through the reference the table handed out.
  legacy::TStringRow& header = table.GetHeaderRow();
  // This lookup comes between taking the reference and writing through it, so names remembered
  // from it would be out of date two lines further on.
  EXPECT_EQ(table.FindColumn("a"), 0);
  header[0] = "x";
  EXPECT_EQ(table.FindColumn("a"), -1);
  EXPECT_EQ(table.FindColumn("x"), 0);
  // The first of two equal names wins, also for columns added one by one.
  EXPECT_EQ(table.InsertColumn("dup", 2), 3);
  EXPECT_EQ(table.FindColumnCreate("DUP"), 3);
  // Columns 0 to 3 are taken, so n0 lands at 4, n7 at 11 and n1999 at 2003.
  for (int k = 0; k < 2000; ++k)
    EXPECT_EQ(table.FindColumnCreate("n" + std::to_string(k)), 4 + k);
  EXPECT_EQ(table.FindColumn("N1999"), 2003);
  EXPECT_EQ(table.FindColumnCreate("n7"), 11);
  table.SetColCount(3);
  EXPECT_EQ(table.FindColumn("n7"), -1);
  table.Clear();
  EXPECT_EQ(table.FindColumn("x"), -1);
  // Clear leaves one unnamed column, which takes this name, hence index 0 and not 1.
  EXPECT_EQ(table.FindColumnCreate("y"), 0);
  EXPECT_EQ(table.FindColumn("Y"), 0);
}
