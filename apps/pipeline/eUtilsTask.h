#pragma once
// The common base of every task that talks to the NCBI E-utilities: the identification suffix of
// every request, the recognition of NCBI's error answers, the one place where answers are
// downloaded, and the selectable output columns. Each task declares the answer fields it can
// write (DefineColumns); the user ticks those wanted; per row the task fills the values and
// writes the ticked ones into the results table, repeated values as numbered sub-columns.
//
// Block level, after the TTask level: SaveTempData (0xFF/0x00), DelayInterval, DBFrom and DBTo
// (counted 8-bit), the column count N, N x (Name, Descr as counted UTF-8, Show), 1024 zero bytes.
// Values and sub-columns exist only during a run.
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace pipeline {

inline constexpr const char* kMeaninglessHere = "Meaningless here";

// One repeated value of a column in the current row.
struct RSubColumn {
  std::string Sufix;
  std::string Value;
};

// One selectable output column.
struct RColumn {
  std::string Name;  // the answer's field; the key under which the task sets the value
  std::string Descr; // the table column's caption and the label in the settings window
  std::string Value; // the current row's value
  bool Show = false; // ticked by the user: only shown columns are written
  std::vector<RSubColumn> SubCols;

  void AddChild(const std::string& Sufix, const std::string& Value) {
    SubCols.push_back({Sufix, Value});
  }
  // Sets the value of the sub-column whose suffix names the same table column (ASCII case
  // ignored), or appends one. Rows refill the same sub-columns, so the list stays as long as
  // the distinct columns and every one of them is written once per row.
  void SetChild(const std::string& Sufix, const std::string& Value);
  // Removes every sub-column.
  void ClearChildren();

private:
  std::unordered_map<std::string, size_t> FSubIndex;
};

using TColumns = std::vector<RColumn>;

// A sub-value for a column that the task never declared.
class EColumnError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Fetches Url as text; false when the download failed (Text is then empty).
using TFetchText = std::function<bool(const std::string& Url, std::string& Text)>;

// The web download, with window messages processed while it waits; Abort (asked while it
// waits) cancels it. After a failed download Text holds the error page the server sent, if any.
bool WebDownloadText(const std::string& Url, std::string& Text,
                     const std::function<bool()>& Abort = {});

// Text made safe as the stem of a file name in a folder: the characters that file names refuse
// become ReplaceWith, never "." or "..", at most 200 bytes.
std::string SafeFileStem(const std::string& Text, const std::string& ReplaceWith = " ");
// The stem of the file that keeps the answer for ID: SafeFileStem, followed by "~" and a short
// hash of ID when making it safe changed it, so that IDs such as "A/1" and "A:1" never share a
// file.
std::string AnswerFileStem(const std::string& ID);
// True when Answer is one of NCBI's error pages or error answers (as CheckNcbiError knows them).
bool IsNcbiErrorAnswer(const std::string& Answer);

class TeUtilsTask : public TTask {
public:
  TeUtilsTask(TTorvaneTable* Table, TTaskLog* aLog);

  // Every column's value and sub-columns go.
  void Clear() override;

  // "&email=" + ReportEmail + "&toolname=" + ReportName, both URL-encoded.
  std::string NcbiLogin() const;
  // True (with its lines logged) when Answer is one of NCBI's error answers.
  bool CheckNcbiError(const std::string& Answer);

  // --- The columns ---
  const TColumns& Columns() const { return FColumns; }
  TColumns& Columns() { return FColumns; }
  // Appends a hidden column with no value.
  void AddColumn(const std::string& Name, const std::string& Descr);
  // The first column of that name (ASCII case ignored); null when none.
  RColumn* ColumnByName(const std::string& Name);
  // Unknown names are ignored.
  void SetColumnValue(const std::string& Name, const std::string& Value);
  // Empties every value, also of the sub-columns, which stay.
  void ClearColumnValues();
  // A repeated value of column Name: an empty value is dropped (except for "Lineage"); the suffix
  // "0" means none. Raises EColumnError "Column <Name> does not exist!".
  void AddSubColumn(const std::string& Name, const std::string& Sufix, const std::string& Value);
  // The same with the decimal index as suffix (index 0: the caption's own column).
  void AddSubColumn(const std::string& Name, int Index, const std::string& Value);
  // Writes the shown columns into data row aRow, adding missing table columns in the order they
  // are first written; a sub-column goes to "Descr: Sufix" (or Descr for an empty suffix).
  void ColumnsToRow(int aRow);
  // Finds or adds column ColName and writes the cell of data row aRow.
  void SetRowCell(int aRow, const std::string& ColName, const std::string& Value);

  std::string DBFrom;
  std::string DBTo;
  // Set from the program's NCBI settings before each run; not stored in the block.
  std::string ReportName;
  std::string ReportEmail;
  // The service's base address; requests append "/entrez/eutils/...". A setting of the program.
  std::string EUtilitiesUrl;
  // Ends the two server messages of CheckNcbiError. A setting of the program.
  std::string NcbiContact;
  // How answers are fetched; empty: WebDownloadText.
  TFetchText FetchText;

protected:
  // Declares the selectable columns (AddColumn calls); tasks with such columns call it from
  // their constructor.
  virtual void DefineColumns() {}

  void ReadFields() override;
  void WriteFields() override;

  // EUtilitiesUrl + "/entrez/eutils/" + Service + "?" + Query.
  std::string RequestUrl(const std::string& Service, const std::string& Query) const;
  // Fetches Url; false (Text empty) when the download failed. An error page of NCBI's that came
  // with a failed download is the answer (true), so that CheckNcbiError names it. An address that
  // the download refuses counts as a failed download and is logged.
  bool DownloadAnswer(const std::string& Url, std::string& Text);
  // The pause between two requests: DelayInterval milliseconds.
  void Pause() const;
  // Writes Text to ProjectPath + RelativeName, replacing the file, creating the folder.
  void SaveAnswer(const std::string& RelativeName, const std::string& Text) const;

  // What became of a folder that an update found obsolete.
  enum class TObsoleteFolder { Renamed, Missing, OutsideProject, NotRenamed };
  // Renames Folder (a full path inside the project folder) to its own name + "-Obsolete" in the
  // same parent, merging into such a folder when one exists. NewPath: the new path with a
  // trailing '/'. A folder elsewhere is left alone, with a warning; one that cannot be moved is
  // left alone with an error, counted for RowsResult (NotRenamed).
  TObsoleteFolder RenameObsoleteFolder(const std::string& Folder, std::string& NewPath);

  // A row whose answer could not be read (not XML, or not the expected answer): logged with its
  // row and ID and counted; nothing is written into the row and the run goes on.
  void RowAnswerFailed(int Row, const std::string& ID, const std::string& Why);
  // Result, or false with the counts logged when rows failed or obsolete folders could not be
  // renamed during this run.
  bool RowsResult(bool Result);

  TColumns FColumns;

private:
  int FFailedRows = 0;
  int FFailedFolders = 0;
};

} // namespace pipeline
