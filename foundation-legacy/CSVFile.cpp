/*
 * Reads separated-value records one at a time from a stream, and edits them by rewriting
 * everything from the edited offset to the end. After a move, vRecordStart is where the current
 * record begins and the stream position is where the next one begins. ReadRecordForward advances
 * the position only, so its callers set vRecordStart themselves. Backward moves use a list of
 * record starts, which WriteAt drops before it changes the stream. A file opened for writing is
 * edited in memory and reaches the disk in Close.
 */
#include "foundation-legacy/CSVFile.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace legacy {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

} // namespace

TCSVFile::TCSVFile(const fs::path& FileName, TOpenMode OpenMode, bool InMemory)
    : vFilename(FileName), vOpenMode(OpenMode), vIsInternalStream(true) {
  // A pipe would hang the read, and an edit would put a file in the place of the pipe or device.
  if (const std::string kind = platform::NotRegularFileReason(FileName); !kind.empty())
    throw ECSVFileError("Cannot open " + FileName.string() + ". " + kind);
  // With an error code the test gives false for a missing file instead of throwing.
  std::error_code ec;
  const bool exists = fs::is_regular_file(FileName, ec);
  if (OpenMode == omRead && !exists) throw ECSVFileError("File not found " + FileName.string());
  // An edit works on a copy that replaces the file whole on Close.
  vCached = InMemory || OpenMode == omWrite;
  if (vCached) {
    FMemory = std::make_unique<foundation::TQuarnMemStream>();
    if (exists) {
      try {
        FMemory->LoadFromFile(FileName);
      } catch (const std::exception& e) {
        throw ECSVFileError(e.what());
      }
    }
    FOwnedStream = std::make_unique<TMemStreamRef>(*FMemory);
    // Counting the new file as modified makes Close write it even when no record was added.
    FModified = OpenMode == omWrite && !exists; // a missing file is created
  } else {
    try {
      FOwnedStream = std::make_unique<TReadCachedStream>(FileName);
    } catch (const std::exception& e) {
      throw ECSVFileError(e.what());
    }
  }
  vStream = FOwnedStream.get();
  First();
}

// vIsInternalStream stays false, so edits go directly to the caller's stream and Close merely lets
// go of it.
TCSVFile::TCSVFile(TStream& Stream) : vOpenMode(omWrite), vStream(&Stream) { First(); }

TCSVFile::~TCSVFile() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor cannot report; callers that edit call Close() themselves.
  }
}

void TCSVFile::Close() {
  if (!vStream) return;
  // A failed WriteAt sets omRead, so a memory copy that was changed halfway is not written over
  // the file.
  const bool writeBack = vIsInternalStream && vCached && vOpenMode == omWrite && FModified;
  std::string bytes;
  if (writeBack)
    bytes.assign(reinterpret_cast<const char*>(FMemory->Memory()),
                 static_cast<size_t>(FMemory->Size()));
  // The stream is cleared before the file is written, so a second Close, such as the destructor's
  // after a failed write, returns at once.
  vStream = nullptr;
  FOwnedStream.reset();
  FMemory.reset();
  if (writeBack && !platform::WriteFileAtomic(vFilename, bytes))
    throw ECSVFileError("Error closing file");
}

TStream& TCSVFile::Stream() {
  if (!vStream) throw ECSVFileError("Stream not open");
  return *vStream;
}

// --- Reading records ---

void TCSVFile::ReadRecordForward() {
  // Reads from the position to the end of one record, then past the line breaks after it. The
  // variable quotes is above 0 only directly behind a double quote, which is how a doubled quote
  // is told from one that opens a field.
  TStream& stream = Stream();
  vFields.clear();
  std::string field;
  bool inQuotes = false;
  int quotes = 0;
  char c;
  while (stream.Read(&c, 1) == 1) {
    if (c == Separator) {
      quotes = 0;
      if (inQuotes) {
        field += c;
      } else {
        vFields.push_back(std::move(field));
        // A moved-from string has no defined content, so it is emptied before the next field.
        field.clear();
      }
    } else if (c == '"') {
      const bool reopens = !inQuotes;
      inQuotes = !inQuotes;
      // A quote that reopens directly behind a closing one stands for one character: "a""b" is
      // read as a"b, and """" as a single quote.
      if (quotes > 0 && reopens) {
        field += '"';
        quotes = 0;
      } else {
        ++quotes;
      }
    } else if (IsLineBreak(c)) {
      quotes = 0;
      if (!inQuotes) break;
      field += c;
    } else {
      quotes = 0;
      field += c;
    }
  }
  // The last field is added even when nothing was read, so a record has at least one field; an
  // empty stream gives one empty field.
  vFields.push_back(std::move(field));
  SkipLineBreaks();
}

void TCSVFile::SkipLineBreaks() {
  TStream& stream = Stream();
  char c;
  while (stream.Read(&c, 1) == 1) {
    if (!IsLineBreak(c)) {
      // This character already belongs to the next record, so it is given back.
      stream.Seek(-1, soCurrent);
      return;
    }
  }
}

// The scan moves the stream position and does not put it back; callers seek afterwards.
int64_t TCSVFile::RecordStartBefore(int64_t Offset) {
  TStream& stream = Stream();
  const int64_t size = stream.Size();
  // A caller's stream may have changed behind the reader's back; the separator may have changed
  // how quotes pair up.
  if (size != FStartsStreamSize || Separator != FStartsSeparator) ForgetRecordStarts();
  // Line breaks at the start of the stream belong to no kept record: with two of them before the
  // text a,b the first kept start is 2, and a search before offset 2 gives 0.
  if (FStartsScannedTo < 0) {
    stream.SetPosition(0);
    SkipLineBreaks();
    FStartsScannedTo = stream.Position();
    FStartsStreamSize = size;
    FStartsSeparator = Separator;
  }
  if (FStartsScannedTo < Offset && FStartsScannedTo < size) {
    // ReadRecordForward overwrites vFields, so the current record's fields are set aside during
    // the scan, which goes on from where the last one stopped.
    const std::vector<std::string> fields = vFields;
    stream.SetPosition(FStartsScannedTo);
    while (FStartsScannedTo < Offset && FStartsScannedTo < size) {
      FRecordStarts.push_back(FStartsScannedTo);
      ReadRecordForward();
      FStartsScannedTo = stream.Position();
    }
    vFields = fields;
  }
  // Finds the first start at or after Offset; the one before it is the answer. With starts 0, 10
  // and 25, Offset 25 gives 10 and Offset 26 gives 25.
  const auto after = std::lower_bound(FRecordStarts.begin(), FRecordStarts.end(), Offset);
  return after == FRecordStarts.begin() ? 0 : *std::prev(after);
}

void TCSVFile::ForgetRecordStarts() {
  FRecordStarts.clear();
  FStartsScannedTo = -1;
  FStartsStreamSize = -1;
}

void TCSVFile::First() {
  TStream& stream = Stream();
  Row = 0;
  stream.SetPosition(0);
  vRecordStart = 0;
  ReadRecordForward();
  // The header is taken only here, so a new Separator or an edited first record reaches FindColumn
  // after the next First.
  vHeader = vFields;
}

void TCSVFile::Next() {
  if (Eof()) throw ECSVFileError("end of file reached");
  // Must be taken before the read, which moves the position on to the following record.
  vRecordStart = Position();
  ++Row;
  ReadRecordForward();
}

void TCSVFile::Previous() {
  if (Bof()) throw ECSVFileError("Beginning of file reached");
  const int64_t current = vRecordStart;
  const int64_t previous = RecordStartBefore(current);
  Stream().SetPosition(previous);
  ReadRecordForward();
  vRecordStart = previous;
  Stream().SetPosition(current);
}

void TCSVFile::Last() {
  const int64_t size = Size();
  const int64_t last = RecordStartBefore(size);
  Stream().SetPosition(last);
  ReadRecordForward();
  vRecordStart = last;
  Stream().SetPosition(size);
}

void TCSVFile::FirstDataLine() {
  First();
  Next();
}

bool TCSVFile::Bof() { return vRecordStart == 0 || Position() == 0; }
bool TCSVFile::Eof() { return Position() == Size(); }
int64_t TCSVFile::Position() { return Stream().Position(); }
int64_t TCSVFile::Size() { return Stream().Size(); }

// --- Fields ---

std::string TCSVFile::GetField(int FieldNo) const {
  if (FieldNo < 0)
    throw ECSVFileError("Field index too low. Field Queried = " + std::to_string(FieldNo));
  if (FieldNo >= GetFieldCount())
    throw ECSVFileError("Field index too high\n\rField Queried = " + std::to_string(FieldNo) +
                        "\r\nFields in row = " + std::to_string(GetFieldCount() - 1));
  return platform::AnsiToUtf8(vFields[static_cast<size_t>(FieldNo)]);
}

// When header names repeat, the first matching column is returned.
int TCSVFile::FindColumn(const std::string& Name) const {
  for (size_t i = 0; i < vHeader.size(); ++i)
    if (platform::SameTextAscii(platform::AnsiToUtf8(vHeader[i]), Name)) return static_cast<int>(i);
  return -1;
}

std::string TCSVFile::Cell(const std::string& ColumnName) {
  const int col = FindColumn(ColumnName);
  if (col < 0) throw std::runtime_error("Column not found: " + ColumnName);
  return Cell(col);
}

std::string TCSVFile::Cell(int Col) {
  platform::Assert(Col >= 0 && Col < GetFieldCount(),
                   "TCSVFile.Cell - Column index out of range: " + std::to_string(Col));
  return GetField(Col);
}

std::string TCSVFile::Cell(const std::string& ColumnName, int iRow) {
  platform::Assert(iRow >= 0, "TCSVFile.Cell - Negative row: " + std::to_string(iRow));
  // Each call reads again from the first record, so fetching many rows this way gets slower with
  // every row; a row past the end makes Next raise.
  First();
  for (int i = 0; i < iRow; ++i)
    Next();
  return Cell(ColumnName);
}

std::string TCSVFile::Cell(int Col, int iRow) {
  platform::Assert(iRow >= 0, "TCSVFile.Cell - Negative row: " + std::to_string(iRow));
  First();
  for (int i = 0; i < iRow; ++i)
    Next();
  return Cell(Col);
}

int TCSVFile::RowCount() {
  First();
  // The first record counts whatever it holds: records whose first fields are Id, empty and 7 give
  // 2.
  int count = 1;
  while (!Eof()) {
    Next();
    if (!vFields.empty() && !vFields[0].empty()) ++count;
  }
  return count;
}

std::vector<std::string> TCSVFile::GetColumn(int Column) {
  std::vector<std::string> column;
  First();
  for (;;) {
    column.push_back(Column >= 0 && Column < GetFieldCount() ? GetField(Column) : std::string());
    // Tested after the field is taken, because Eof is already true while the last record is
    // current.
    if (Eof()) break;
    Next();
  }
  return column;
}

// Index 0 is the first record, so header text can match too. A match leaves its record current.
int TCSVFile::FindText(int Column, const std::string& Text) {
  First();
  for (int index = 0;; ++index) {
    if (Column >= 0 && Column < GetFieldCount() && GetField(Column) == Text) return index;
    if (Eof()) return -1;
    Next();
  }
}

int TCSVFile::FindText(const std::string& ColumnName, const std::string& Text) {
  const int col = FindColumn(ColumnName);
  if (col < 0) throw std::runtime_error(ColumnName + " column not found!");
  return FindText(col, Text);
}

void TCSVFile::FindFirst(const std::string& SubStr, int& FoundAtRow, int& FoundAtCol) {
  FoundAtRow = FoundAtCol = -1;
  const int rows = RowCount();
  First();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < GetFieldCount(); ++c) {
      if (platform::SameTextAscii(GetField(c), SubStr)) {
        FoundAtRow = r;
        FoundAtCol = c;
        return;
      }
    }
    if (Eof()) return;
    Next();
  }
}

std::string TCSVFile::AsText() {
  const int64_t size = Size();
  return ReadRange(0, size);
}

void TCSVFile::AutodetectSeparator(const std::string& PreSeparatorWord) {
  std::string text = AsText();
  std::string word = PreSeparatorWord;
  // Lowering touches only A to Z and keeps the length, so offsets still fit: in ID;Name the word
  // id makes the separator a semicolon. A word that ends the text has no character behind it and
  // changes nothing.
  std::transform(text.begin(), text.end(), text.begin(), LowerAscii);
  std::transform(word.begin(), word.end(), word.begin(), LowerAscii);
  const size_t at = word.empty() ? std::string::npos : text.find(word);
  if (at != std::string::npos && at + word.size() < text.size()) Separator = text[at + word.size()];
}

// --- Editing ---

void TCSVFile::RequireWrite() {
  // Called for its check alone: a closed file is reported as not open before the mode is looked
  // at.
  Stream();
  if (vOpenMode != omWrite) throw ECSVFileError("Stream must be open in write mode");
}

// Leaves the position behind the bytes read, so callers must take any offset they need from
// Position() first.
std::string TCSVFile::ReadRange(int64_t From, int64_t To) {
  TStream& stream = Stream();
  std::string bytes(static_cast<size_t>(std::max<int64_t>(0, To - From)), '\0');
  stream.SetPosition(From);
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  return bytes;
}

void TCSVFile::WriteAt(int64_t Offset, const std::string& Bytes) {
  TStream& stream = Stream();
  ForgetRecordStarts();
  try {
    // Cuts off the old tail, so a shorter result leaves no stale bytes at the end. Whatever is to
    // survive behind Offset must therefore be read beforehand and passed in Bytes.
    stream.SetSize(Offset);
    stream.SetPosition(Offset);
    stream.WriteBuffer(Bytes.data(), Bytes.size());
  } catch (const std::exception&) {
    vOpenMode = omRead;
    throw ECSVFileError("Cannot write to stream, switching to read only mode");
  }
  FModified = true;
}

std::string TCSVFile::RecordLine(const std::vector<std::string>& RecordData) const {
  std::string line;
  for (size_t i = 0; i < RecordData.size(); ++i) {
    const std::string& field = RecordData[i];
    if (i > 0) line += Separator;
    if (field.find_first_of(std::string{Separator, '\r', '\n', '"'}) == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  // The fields a, empty, empty are written as just a. A field that itself ends in the separator
  // was quoted above, ends in a quote and so is not cut.
  while (!line.empty() && line.back() == Separator)
    line.pop_back();
  return line;
}

void TCSVFile::Append(const std::vector<std::string>& RecordData) {
  RequireWrite();
  const int64_t size = Size();
  std::string bytes;
  if (size > 0 && !IsLineBreak(ReadRange(size - 1, size)[0])) bytes = "\r\n";
  WriteAt(size, bytes + RecordLine(RecordData));
}

void TCSVFile::Insert(const std::vector<std::string>& RecordData, bool InsertBefore) {
  RequireWrite();
  // Position() is the start of the next record, which is the place directly after the current one.
  const int64_t at = InsertBefore ? vRecordStart : Position();
  const std::string after = ReadRange(at, Size());
  std::string bytes;
  // Needed behind a last record without a line break: inserting c after a,b gives at 3 and, with
  // CR LF in front, recordStart 5.
  if (at > 0 && !IsLineBreak(ReadRange(at - 1, at)[0])) bytes = "\r\n";
  const int64_t recordStart = at + static_cast<int64_t>(bytes.size());
  WriteAt(at, bytes + RecordLine(RecordData) + "\r\n" + after);
  Stream().SetPosition(recordStart);
  vRecordStart = recordStart;
  ReadRecordForward();
}

void TCSVFile::Replace(const std::vector<std::string>& RecordData) {
  RequireWrite();
  // The tail starts at the next record and must be read before WriteAt cuts the stream at
  // vRecordStart.
  const std::string after = ReadRange(Position(), Size());
  WriteAt(vRecordStart, RecordLine(RecordData) + "\r\n" + after);
  Stream().SetPosition(vRecordStart);
  ReadRecordForward();
}

void TCSVFile::Delete() {
  RequireWrite();
  const std::string after = ReadRange(Position(), Size());
  WriteAt(vRecordStart, after);
  Stream().SetPosition(vRecordStart);
  // After the last record is deleted nothing is left to read, and the current record becomes one
  // empty field at the end of the stream.
  ReadRecordForward();
}

} // namespace legacy
