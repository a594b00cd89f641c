#pragma once
// Reader and in-place editor of separated-value files, one record at a time through a stream:
// the file itself, a memory copy of it, or a caller's stream. Records end at any run of CR and LF
// outside quotes (so blank lines are skipped); fields are separated by Separator and may be
// enclosed in double quotes, inside which the separator and line breaks are ordinary characters
// and two double quotes stand for one. Fields are 8-bit text: GetField widens them by the
// code-page rule; written fields are taken as bytes.
//
// An edited file is always edited in a memory copy that replaces the file (through a temporary
// file) on Close() or in the destructor, so an interrupted edit never leaves half a file behind.
#include "foundation-legacy/Stream.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace foundation {
class TQuarnMemStream;
}

namespace legacy {

class ECSVFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TOpenMode { omRead, omWrite };

class TCSVFile {
public:
  // omRead: the file must exist (ECSVFileError "File not found " + FileName); InMemory reads it
  // into memory first. omWrite: a missing file is created; the file is worked on in memory.
  TCSVFile(const std::filesystem::path& FileName, TOpenMode OpenMode, bool InMemory);
  // Works on the caller's stream (not freed), which may be edited.
  explicit TCSVFile(TStream& Stream);
  // Close(), without raising.
  ~TCSVFile();
  TCSVFile(const TCSVFile&) = delete;
  TCSVFile& operator=(const TCSVFile&) = delete;

  // Writes an edited memory copy back to its file; raises ECSVFileError "Error closing file".
  void Close();

  char Separator = ',';
  // 0 at First, +1 by every Next (Previous and Last leave it).
  int Row = 0;

  // --- Navigation (ECSVFileError "Stream not open" after Close) ---
  void First();
  // ECSVFileError "end of file reached" at the end.
  void Next();
  // ECSVFileError "Beginning of file reached" at the first record. The position is left at the
  // start of the record that was current, so a following Next reads it again.
  void Previous();
  // The last record; the position is left at the end (Eof).
  void Last();
  void FirstDataLine();
  bool Bof();
  // True once the position is at the end, which is already so while the last record is current.
  bool Eof();
  int64_t Position();
  int64_t Size();

  // --- Fields ---
  // ECSVFileError "Field index too high..." / "Field index too low..." outside the record.
  std::string GetField(int FieldNo) const;
  std::string Fields(int FieldNo) const { return GetField(FieldNo); }
  int GetFieldCount() const { return static_cast<int>(vFields.size()); }
  int FieldCount() const { return GetFieldCount(); }
  // Index of the header field equal to Name ignoring case; -1 when none.
  int FindColumn(const std::string& Name) const;
  // Raises std::runtime_error "Column not found: " + ColumnName.
  std::string Cell(const std::string& ColumnName);
  // Asserts 0 <= Col < FieldCount.
  std::string Cell(int Col);
  // Record iRow (0 = the first) made current first.
  std::string Cell(const std::string& ColumnName, int iRow);
  std::string Cell(int Col, int iRow);
  // The first record and every following one whose first field is not empty; the cursor is left
  // at the last record.
  int RowCount();
  // Field Column of every record (a record without it gives an empty text).
  std::vector<std::string> GetColumn(int Column);
  // Index of the first record whose field Column equals Text (case-sensitive); -1 when none.
  int FindText(int Column, const std::string& Text);
  // Raises std::runtime_error ColumnName + " column not found!".
  int FindText(const std::string& ColumnName, const std::string& Text);
  // The first field equal to SubStr ignoring case, searched record by record; -1, -1 when none.
  void FindFirst(const std::string& SubStr, int& FoundAtRow, int& FoundAtCol);
  // The whole stream as bytes; the position is left at the end.
  std::string AsText();
  // Takes the character right behind the first occurrence of the word (ignoring case) as the
  // separator; the separator stays when the word does not occur. Call First afterwards.
  void AutodetectSeparator(const std::string& PreSeparatorWord);

  // --- Editing (ECSVFileError "Stream must be open in write mode" when read-only) ---
  // The record at the end, after a CR LF when the stream does not end with a line break; its
  // trailing empty fields are dropped and no line break follows.
  void Append(const std::vector<std::string>& RecordData);
  // The record (followed by CR LF) before or after the current one; it becomes current.
  void Insert(const std::vector<std::string>& RecordData, bool InsertBefore);
  // The record (followed by CR LF) in place of the current one; it becomes current.
  void Replace(const std::vector<std::string>& RecordData);
  // Removes the current record and the line breaks after it; the next record becomes current.
  void Delete();

  // A record as written: fields quoted when they hold the separator, CR, LF or a double quote
  // (double quotes doubled), joined by the separator, trailing separators removed.
  std::string RecordLine(const std::vector<std::string>& RecordData) const;

private:
  TStream& Stream();
  void ReadRecordForward();
  void SkipLineBreaks();
  // Start of the last record that starts before Offset (0 when none). The starts are found by
  // reading forward from the file's start once and kept, so walking backwards stays linear.
  int64_t RecordStartBefore(int64_t Offset);
  void ForgetRecordStarts();
  void RequireWrite();
  std::string ReadRange(int64_t From, int64_t To);
  void WriteAt(int64_t Offset, const std::string& Bytes);

  std::filesystem::path vFilename;
  TOpenMode vOpenMode = omRead;
  bool vCached = false;
  bool vIsInternalStream = false;
  TStream* vStream = nullptr;
  std::unique_ptr<foundation::TQuarnMemStream> FMemory;
  std::unique_ptr<TStream> FOwnedStream;
  int64_t vRecordStart = 0;
  std::vector<std::string> vFields;
  std::vector<std::string> vHeader;
  bool FModified = false;
  // Every record start below FStartsScannedTo, in order, for the stream size and separator they
  // were found with (an edit forgets them).
  std::vector<int64_t> FRecordStarts;
  int64_t FStartsScannedTo = -1;
  int64_t FStartsStreamSize = -1;
  char FStartsSeparator = ',';
};

} // namespace legacy
