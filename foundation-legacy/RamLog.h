#pragma once
// The older library's in-memory log: one raw line per message, the level tag "#1#".."#6#"
// (Verbose, Hints, Info, Paths, Warnings, Errors), "#b#" (bold) or "#7#" (plain) followed by the
// message, with line breaks turned into blanks and the indent in front. The raw lines have the
// newer library's format (foundation::TRamLog), so lines pass between the two generations as
// they are. Every message is also passed, unfiltered, to an attached view (the window's rich log),
// which applies its own verbosity.
#include <filesystem>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace legacy {

// Message levels. A message of level n passes a verbosity v when v <= n; 7 and more let none of
// the six levels through. Bold and plain messages pass at every verbosity.
enum TLogLevel : int {
  lvlVerbose = 1,
  lvlHints = 2,
  lvlInfo = 3,
  lvlPaths = 4,
  lvlWarnings = 5,
  lvlErrors = 6,
};

// "Verbose", "Hints", "Info", "Paths", "Warnings", "Errors"; "Invalid" for any other number.
std::string VerbosityAsString(int level);

// The raw-line tag of a level (1..6), of a bold and of a plain line.
std::string LevelPrefix(int level);
inline constexpr const char* kBoldPrefix = "#b#";
inline constexpr const char* kPlainPrefix = "#7#";

// What a log shows its messages in (TRichLog); no Qt here.
class TLogView {
public:
  virtual ~TLogView() = default;
  virtual void AddVerb(const std::string& Mesaj) = 0;
  virtual void AddHint(const std::string& Mesaj) = 0;
  virtual void AddInfo(const std::string& Mesaj) = 0;
  virtual void AddPath(const std::string& Mesaj) = 0;
  virtual void AddWarn(const std::string& Mesaj) = 0;
  virtual void AddError(const std::string& Mesaj) = 0;
  virtual void AddBold(const std::string& Mesaj) = 0;
  virtual void AddMsg(const std::string& Mesaj) = 0;
  virtual void Clear() = 0;
  virtual void SetVerbosity(int Level) = 0;
};

class TRamLog {
public:
  TRamLog() = default;
  virtual ~TRamLog() = default;
  TRamLog(const TRamLog&) = delete;
  TRamLog& operator=(const TRamLog&) = delete;

  // Blanks put in front of every line added from now on.
  int Indent = 0;
  // The attached view or null; not owned.
  TLogView* RichLog = nullptr;

  int Verbosity() const { return FVerbosity; }
  // Sets the log's verbosity and that of the attached view.
  void SetVerbosity(int Level);

  // Stored when the verbosity lets the level through; always passed to the view.
  void AddVerb(const std::string& Mesaj);
  void AddHint(const std::string& Mesaj);
  void AddInfo(const std::string& Mesaj);
  void AddPath(const std::string& Mesaj);
  void AddWarn(const std::string& Mesaj);
  void AddError(const std::string& Mesaj);
  // Always stored and passed on.
  void AddBold(const std::string& Mesaj);
  void AddMsg(const std::string& Mesaj);
  // The level routine of MsgType (1..6); any other number adds nothing.
  void AddMsgLvl(const std::string& Mesaj, int MsgType);

  // Indent 0, no lines, the view cleared too.
  void Clear();
  int Count() const { return static_cast<int>(FLog.size()); }
  const std::vector<std::string>& Lines() const { return FLog; }
  // The raw line from its fourth character on.
  std::string GetLineContent(int Line) const;

  // The content of every line joined with CR LF (no final CR LF).
  std::string GetText() const;
  std::string Text() const { return GetText(); }
  // Adds the text as a plain message.
  void SetText(const std::string& Value) { AddMsg(Value); }
  // The raw lines, each followed by CR LF.
  std::string Data() const;
  // Replaces the raw lines by those of the text and shows them again in the view.
  void SetData(const std::string& Value);

  std::string GetVerbose() const { return GetByLevel('1'); }
  std::string GetHints() const { return GetByLevel('2'); }
  std::string GetInfo() const { return GetByLevel('3'); }
  std::string GetPath() const { return GetByLevel('4'); }
  std::string GetWarnings() const { return GetByLevel('5'); }
  std::string GetErrors() const { return GetByLevel('6'); }
  std::string GetMsg() const { return GetByLevel('7'); }
  // GetText restricted to the lines whose tag holds Level; an empty raw line gives an empty line
  // in every level, a one-character one in none.
  std::string GetByLevel(char Level) const;

  // GetText as UTF-8 without a byte-order mark, replacing the file; the folder is not created
  // (raises foundation::EFileError when the file cannot be written).
  void SaveToFile(const std::filesystem::path& FullPath) const;

  // No lines, then the text as an Info message.
  void AssignString(const std::string& s);
  // The lines of Data as raw lines; the view is not told.
  void AssignData(const std::string& Data);
  // The other log's raw lines in place of these; Indent and the view stay.
  void Assign(const TRamLog& RamLog);
  // Indent := LogIndent (it stays), then every raw line of the other log is added again through
  // the operation its tag names, so this log's verbosity, indent and view apply. Lines with an
  // unknown tag are skipped; a line without a tag (shorter than two characters) is added as an
  // empty plain line.
  void Append(const TRamLog& RamLog, int LogIndent);
  // The same for the newer library's log, whose raw lines have the same format.
  void Append(const foundation::TRamLog& RamLog, int LogIndent);

private:
  void AddLine(const std::string& prefix, const std::string& Mesaj);
  void AddLevel(int level, const std::string& Mesaj);
  void AppendRawLines(const std::vector<std::string>& lines, int LogIndent);

  std::vector<std::string> FLog;
  int FVerbosity = lvlVerbose;
};

} // namespace legacy
