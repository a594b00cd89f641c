#pragma once
// The string grid's CSV import of the older library (ImportCSV of TEnhStrGrid): CSV text read
// with the library's CSV reader into the grid, one record a row.
#include <string>

namespace foundation {
class TEnhStrGrid;
}

namespace legacy {

// Asserts a non-empty text ("Empty CSV text!"). The grid gets as many rows as the reader counts
// records (the first and every following one whose first field is not empty) and as many
// columns as the first record has fields; row 0 receives the first record, each following row
// the next one. The header row stays fixed only when rows follow it.
void ImportCSV(foundation::TEnhStrGrid& Grid, const std::string& CsvText, char Separator);

} // namespace legacy
