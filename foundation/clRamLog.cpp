/*
 * Stores log messages as strings whose first three characters are a tag, and passes new messages
 * on to a display when one is attached. Messages with a level go through AddLevel, which informs
 * the display, updates the warning flag and only then lets the verbosity decide about storage;
 * plain and bold messages skip that test. Export and the text and rich-text writers work from the
 * raw lines alone, getting text and level back through TextOfRawLine and LevelOfRawLine. The tag
 * format is therefore shared by all of them and by the saved streams.
 */
#include "foundation/clRamLog.h"

#include "foundation/ccIO.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/RtfWriter.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <stdexcept>

namespace foundation {

std::string TRamLog::LevelTag(TLogVerb level) {
  if (level < lvVerbose || level > lvErrors) throw std::invalid_argument("Invalid verbosity");
  // The digit is the ordinal plus one, so lvWarnings (4) gives "#5#". LevelOfRawLine holds the
  // reverse mapping and saved logs contain these tags, so the two must stay in step.
  return "#" + std::to_string(static_cast<int>(level) + 1) + "#";
}

void TRamLog::AddRaw(const std::string& tag, const std::string& Mesaj) {
  // A negative Indent counts as 0; cast to size_t unclamped, it would ask for an enormous string.
  // Each line of a multi-line message gets the tag and the indent, so that every raw line can be
  // read on its own.
  const std::string prefix = tag + std::string(static_cast<std::size_t>(std::max(Indent, 0)), ' ');
  for (const std::string& line : platform::SplitLines(Mesaj))
    RawLines.push_back(prefix + line);
}

void TRamLog::AddLevel(TLogVerb level, const std::string& Mesaj) {
  // The display and the flag come before the verbosity test: with verbosity lvErrors a warning is
  // not stored, yet it is still passed to the display and sets HasWarnings.
  if (RichLog) RichLog->AddMsg(Mesaj, level);
  if (level >= lvWarnings) HasWarnings = true;
  if (PassesVerbosity(level, FVerbosity)) AddRaw(LevelTag(level), Mesaj);
}

void TRamLog::AddVerb(const std::string& Mesaj) { AddLevel(lvVerbose, Mesaj); }
void TRamLog::AddHint(const std::string& Mesaj) { AddLevel(lvHints, Mesaj); }
void TRamLog::AddInfo(const std::string& Mesaj) { AddLevel(lvInfos, Mesaj); }
void TRamLog::AddImpo(const std::string& Mesaj) { AddLevel(lvImportant, Mesaj); }
void TRamLog::AddWarn(const std::string& Mesaj) { AddLevel(lvWarnings, Mesaj); }
void TRamLog::AddError(const std::string& Mesaj) { AddLevel(lvErrors, Mesaj); }

void TRamLog::AddMsg(const std::string& Mesaj) {
  if (RichLog) RichLog->AddMsg(Mesaj);
  AddRaw(PlainTag, Mesaj);
}

void TRamLog::AddBold(const std::string& Mesaj) {
  if (RichLog) RichLog->AddBold(Mesaj);
  AddRaw(BoldTag, Mesaj);
}

void TRamLog::AddMsgInt(const std::string& Mesaj, std::int64_t i) {
  AddInfo(Mesaj + std::to_string(i));
}

void TRamLog::AddMsgLvl(const std::string& Mesaj, TLogVerb MsgType) {
  // Tested before AddLevel because, with no display attached, a value such as 9 would set
  // HasWarnings before LevelTag threw, and -1 would be dropped silently as being below the
  // verbosity.
  if (MsgType < lvVerbose || MsgType > lvErrors) throw std::invalid_argument("Invalid verbosity");
  AddLevel(MsgType, Mesaj);
}

void TRamLog::AddEmptyRow() {
  if (RichLog) RichLog->AddEmptyRow();
  RawLines.emplace_back(EmptyRow);
}

void TRamLog::Clear(bool ClearVisualLog) {
  Indent = 0;
  HasWarnings = false;
  RawLines.clear();
  if (ClearVisualLog && RichLog) RichLog->Clear();
}

void TRamLog::Update() {
  if (RichLog) RichLog->Update();
}

std::string TRamLog::Text_() const {
  std::string text;
  for (std::size_t i = 0; i < RawLines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += TextOfRawLine(RawLines[i]);
  }
  return text;
}

// Only the stored lines are replaced. HasWarnings and Indent keep their values, the current indent
// is applied to the new text, and the display adds the text to what it already shows.
void TRamLog::SetText_(const std::string& Value) {
  RawLines.clear();
  AddMsg(Value);
}

void TRamLog::Append(const TRamLog& RamLog) {
  if (&RamLog == this) {
    // A vector must not be given iterators into itself as the source of an insert, since growing
    // it invalidates them; hence the copy.
    const std::vector<std::string> copy = RawLines;
    RawLines.insert(RawLines.end(), copy.begin(), copy.end());
    return;
  }
  RawLines.insert(RawLines.end(), RamLog.RawLines.begin(), RamLog.RawLines.end());
}

void TRamLog::ExportTo(TLogDisplay& aRichLog) const {
  for (const std::string& line : RawLines) {
    // An empty row is a single character, too short for LevelOfRawLine, which would fail its
    // assertion.
    if (line.size() >= 2)
      aRichLog.AddMsg(TextOfRawLine(line), LevelOfRawLine(line));
    else
      aRichLog.AddMsg(line);
  }
}

void TRamLog::importRawData(const std::string& RamLogRawLines) {
  for (const std::string& line : platform::SplitLines(RamLogRawLines)) {
    RawLines.push_back(line);
    // Empty lines and empty rows are stored but not passed to the display.
    if (!RichLog || line.empty() || line == EmptyRow) continue;
    // A one-character line has no tag to read a level from: show it as it is.
    if (line.size() < 2)
      RichLog->AddMsg(line);
    else
      RichLog->AddMsg(TextOfRawLine(line), LevelOfRawLine(line));
  }
}

namespace {
constexpr int kStreamReserved = 16;
}

void TRamLog::SaveToStream(TQuarnMemStream& Stream) const {
  Stream.WriteStringA(StreamHeader);
  Stream.WriteInteger(Count());
  Stream.WritePadding(kStreamReserved);
  for (const std::string& line : RawLines)
    Stream.WriteStringU(line);
}

void TRamLog::LoadFromStream(TQuarnMemStream& Stream) {
  if (Stream.ReadStringA() != StreamHeader) throw std::runtime_error("Invalid log header!");
  const int32_t count = Stream.ReadInteger();
  Stream.ReadPadding(kStreamReserved);
  // Lines are collected here first and joined to RawLines only after the last one was read, so an
  // exception halfway leaves the log as it was. A negative count reserves nothing, skips the loop
  // and adds no lines.
  std::vector<std::string> lines;
  // Every line takes at least its four count bytes: a damaged count cannot reserve more.
  const int64_t left = Stream.Size() - Stream.Position();
  lines.reserve(static_cast<std::size_t>(std::clamp<int64_t>(count, 0, left / 4)));
  for (int32_t i = 0; i < count; ++i)
    lines.push_back(Stream.ReadStringU());
  RawLines.insert(RawLines.end(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
}

void TRamLog::SaveAsTextFile(const std::filesystem::path& FullPath) const {
  StringToFile(FullPath, Text_(), true, false);
}

void TRamLog::SaveAsRtfFile(const std::filesystem::path& FullPath) const {
  platform::RtfWriter writer;
  for (const std::string& raw : RawLines) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. Counting
    // the empty row as plain also keeps its single character away from LevelOfRawLine below.
    const bool plain = raw == EmptyRow || raw.rfind(PlainTag, 0) == 0;
    const bool bold = raw.rfind(BoldTag, 0) == 0;
    writer.AddLine(TextOfRawLine(raw),
                   plain || bold ? LogPlainColor : LevelColor(LevelOfRawLine(raw)), bold);
  }
  StringToFile(FullPath, writer.Document(), true, false);
}

TLogVerb TRamLog::LevelOfRawLine(const std::string& line) {
  platform::Assert(line.size() >= 2, "Line is too short: " + line);
  // Only the second character is examined. '3', the '7' of plain lines, the 'b' of bold lines and
  // anything unknown all end in the default case as info.
  switch (line[1]) {
  case '1':
    return lvVerbose;
  case '2':
    return lvHints;
  case '4':
    return lvImportant;
  case '5':
    return lvWarnings;
  case '6':
    return lvErrors;
  default:
    return lvInfos;
  }
}

std::string TRamLog::TextOfRawLine(const std::string& line) {
  // The indent is kept as part of the text: "#3#  ab" gives "  ab". A line of three characters or
  // fewer, such as a bare tag or an empty row, gives the empty string.
  return line.size() > 3 ? line.substr(3) : std::string();
}

} // namespace foundation
