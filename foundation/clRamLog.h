#pragma once
// The in-memory log: level-tagged raw lines that travel inside project files and sample records,
// optionally mirrored to a display (the rich-text log of a window). Samples, importers and jobs
// receive it as aLog and keep a plain pointer; they never free it.
#include "foundation/clLogUtils.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace foundation {

class TQuarnMemStream;

class TRamLog {
public:
  TRamLog() = default;
  TRamLog(const TRamLog&) = delete;
  TRamLog& operator=(const TRamLog&) = delete;
  virtual ~TRamLog() = default;

  // The attached display (the window's rich log) or null; not owned.
  TLogDisplay* RichLog = nullptr;
  // Set by every warning or error since the last Clear.
  bool HasWarnings = false;

  // Lowest level that is still stored; the display filters with its own verbosity.
  TLogVerb Verbosity() const { return FVerbosity; }
  void SetVerbosity(TLogVerb value) { FVerbosity = value; }

  void AddVerb(const std::string& Mesaj);
  void AddHint(const std::string& Mesaj);
  void AddInfo(const std::string& Mesaj);
  void AddImpo(const std::string& Mesaj);
  void AddWarn(const std::string& Mesaj);
  void AddError(const std::string& Mesaj);
  // Always stored, whatever the verbosity.
  void AddMsg(const std::string& Mesaj);
  void AddBold(const std::string& Mesaj);
  void AddMsgInt(const std::string& Mesaj, std::int64_t i);
  void AddMsgLvl(const std::string& Mesaj, TLogVerb MsgType);
  void AddEmptyRow();

  void Clear(bool ClearVisualLog);
  void Update();

  // Number of raw lines.
  int Count() const { return static_cast<int>(RawLines.size()); }
  // The raw lines: tag, indent, text (an empty row is a single space).
  const std::vector<std::string>& Lines() const { return RawLines; }

  // The lines without their tags, joined with CR LF, no break after the last.
  std::string Text_() const;
  // Replaces the content by the text as a plain message (shown in the display too).
  void SetText_(const std::string& Value);

  // Appends the other log's raw lines unchanged; nothing is shown.
  void Append(const TRamLog& RamLog);
  // Shows every raw line in the display at its level; the log itself is unchanged.
  void ExportTo(TLogDisplay& aRichLog) const;
  // Appends raw lines (tags included) from text; shows them when a display is attached.
  void importRawData(const std::string& RamLogRawLines);

  // The log section of project files and sample records: the counted 8-bit header "\r\n#Log",
  // the Int32 line count, 16 zero bytes, then each raw line as a counted UTF-8 string.
  void SaveToStream(TQuarnMemStream& Stream) const;
  // Appends the stream's lines to the existing ones and shows nothing. A wrong header raises
  // std::runtime_error("Invalid log header!"); a damaged count or line raises the stream's error.
  // Either way the log keeps the lines it had.
  void LoadFromStream(TQuarnMemStream& Stream);

  // Writes Text_ as UTF-8 without a byte-order mark, replacing the file (EFileError on failure).
  void SaveAsTextFile(const std::filesystem::path& FullPath) const;
  // Writes the lines as rich text, each in the colour of its level (plain and bold lines black,
  // bold lines bold), replacing the file (EFileError on failure): an ".rtf" log when no rich
  // view is there to save itself.
  void SaveAsRtfFile(const std::filesystem::path& FullPath) const;

  // The level that a raw line's tag stands for; plain and bold lines count as info. A line of
  // fewer than two characters fails the assertion "Line is too short: " + line.
  static TLogVerb LevelOfRawLine(const std::string& line);
  // The raw line from its fourth character on.
  static std::string TextOfRawLine(const std::string& line);

  // Raw tags.
  static std::string LevelTag(TLogVerb level);
  static constexpr const char* PlainTag = "#7#";
  static constexpr const char* BoldTag = "#b#";
  static constexpr const char* EmptyRow = " ";
  static constexpr const char* StreamHeader = "\r\n#Log";

protected:
  // Spaces put after the tag of every stored line.
  int Indent = 0;
  std::vector<std::string> RawLines;

  void AddRaw(const std::string& tag, const std::string& Mesaj);

private:
  TLogVerb FVerbosity = lvVerbose;

  void AddLevel(TLogVerb level, const std::string& Mesaj);
};

} // namespace foundation
