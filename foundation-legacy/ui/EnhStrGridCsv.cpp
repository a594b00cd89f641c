/*
 * Loads CSV text into a string grid by way of a memory stream and the CSV reader. The records are
 * counted first, then the reader returns to the first one and the rows are filled in order.
 */
#include "foundation-legacy/ui/EnhStrGridCsv.h"

#include "foundation-legacy/CSVFile.h"
#include "foundation-legacy/Stream.h"
#include "foundation/cmStreamMem.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/Assert.h"

namespace legacy {

void ImportCSV(foundation::TEnhStrGrid& Grid, const std::string& CsvText, char Separator) {
  platform::Assert(!CsvText.empty(), "Empty CSV text!");
  foundation::TQuarnMemStream memory;
  memory.WriteStringANoLen(CsvText);
  TMemStreamRef stream(memory);
  TCSVFile csv(stream);
  csv.Separator = Separator;
  const int rows = csv.RowCount();
  csv.First();
  const int cols = csv.FieldCount();
  // One record with one fixed row would leave no free row, so the fixed row goes before the grid
  // is resized.
  if (rows <= Grid.FixedRows()) Grid.SetFixedRows(0);
  if (cols <= Grid.FixedCols()) Grid.SetFixedCols(0);
  Grid.SetColCount(cols);
  Grid.SetRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    // A shorter record leaves its remaining cells unwritten; fields beyond the first record's
    // count are ignored.
    for (int col = 0; col < cols && col < csv.FieldCount(); ++col)
      Grid.SetCells(col, row, csv.Fields(col));
    if (!csv.Eof()) csv.Next();
  }
}

} // namespace legacy
