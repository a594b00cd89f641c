/*
 * Keeps log messages as tagged raw lines in FLog and mirrors them to an attached view. The level
 * routines meet in AddLevel, which filters what is stored but not what the view gets; bold and
 * plain messages skip that filter. Reading routines cut the three-character tag off again, while
 * Data and SetData carry the raw lines with their tags. Appending another log replays its lines
 * through the adding routines, whereas assigning replaces FLog directly.
 */
#include "foundation-legacy/RamLog.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace legacy {

std::string VerbosityAsString(int level) {
  switch (level) {
  case lvlVerbose:
    return "Verbose";
  case lvlHints:
    return "Hints";
  case lvlInfo:
    return "Info";
  case lvlPaths:
    return "Paths";
  case lvlWarnings:
    return "Warnings";
  case lvlErrors:
    return "Errors";
  default:
    return "Invalid";
  }
}

// One tag format for both generations: level n of this log is level n - 1 of the newer one.
std::string LevelPrefix(int level) {
  // There is no range check here; AddLevel's callers pass only 1 to 6.
  return foundation::TRamLog::LevelTag(static_cast<foundation::TLogVerb>(level - 1));
}

void TRamLog::SetVerbosity(int Level) {
  // Applies to later messages only; lines already stored are not filtered again.
  FVerbosity = Level;
  if (RichLog) RichLog->SetVerbosity(Level);
}

void TRamLog::AddLine(const std::string& prefix, const std::string& Mesaj) {
  // A negative Indent counts as 0, as the cast to size_t would make it a huge length. With Indent
  // 2 an Info message "a" becomes "#3#  a". Line breaks are replaced so that one message stays one
  // raw line when Data is split again.
  FLog.push_back(prefix + std::string(static_cast<size_t>(std::max(Indent, 0)), ' ') +
                 foundation::ReplaceEnters(Mesaj, " "));
}

void TRamLog::AddLevel(int level, const std::string& Mesaj) {
  // At verbosity 5 an Info message (3) is not stored, as 5 <= 3 is false, yet the view below still
  // gets it, without indent and with its line breaks.
  if (FVerbosity <= level) AddLine(LevelPrefix(level), Mesaj);
  if (!RichLog) return;
  switch (level) {
  case lvlVerbose:
    RichLog->AddVerb(Mesaj);
    break;
  case lvlHints:
    RichLog->AddHint(Mesaj);
    break;
  case lvlInfo:
    RichLog->AddInfo(Mesaj);
    break;
  case lvlPaths:
    RichLog->AddPath(Mesaj);
    break;
  case lvlWarnings:
    RichLog->AddWarn(Mesaj);
    break;
  default:
    RichLog->AddError(Mesaj);
    break;
  }
}

void TRamLog::AddVerb(const std::string& Mesaj) { AddLevel(lvlVerbose, Mesaj); }
void TRamLog::AddHint(const std::string& Mesaj) { AddLevel(lvlHints, Mesaj); }
void TRamLog::AddInfo(const std::string& Mesaj) { AddLevel(lvlInfo, Mesaj); }
void TRamLog::AddPath(const std::string& Mesaj) { AddLevel(lvlPaths, Mesaj); }
void TRamLog::AddWarn(const std::string& Mesaj) { AddLevel(lvlWarnings, Mesaj); }
void TRamLog::AddError(const std::string& Mesaj) { AddLevel(lvlErrors, Mesaj); }

void TRamLog::AddBold(const std::string& Mesaj) {
  // Goes to AddLine directly, past the verbosity test in AddLevel.
  AddLine(kBoldPrefix, Mesaj);
  if (RichLog) RichLog->AddBold(Mesaj);
}

void TRamLog::AddMsg(const std::string& Mesaj) {
  AddLine(kPlainPrefix, Mesaj);
  if (RichLog) RichLog->AddMsg(Mesaj);
}

void TRamLog::AddMsgLvl(const std::string& Mesaj, int MsgType) {
  if (MsgType >= lvlVerbose && MsgType <= lvlErrors) AddLevel(MsgType, Mesaj);
}

void TRamLog::Clear() {
  // The verbosity and the attached view stay.
  Indent = 0;
  FLog.clear();
  if (RichLog) RichLog->Clear();
}

std::string TRamLog::GetLineContent(int Line) const {
  // A negative Line turns into a huge index, so at() throws for it as for one past the end.
  const std::string& raw = FLog.at(static_cast<size_t>(Line));
  // The tag takes three characters; "#7#" alone is an empty message. The indent is part of the
  // content.
  return raw.size() > 3 ? raw.substr(3) : std::string();
}

namespace {

// Lines joined with CR LF, no break after the last.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

} // namespace

std::string TRamLog::GetText() const {
  std::vector<std::string> contents;
  contents.reserve(FLog.size());
  for (int i = 0; i < Count(); ++i)
    contents.push_back(GetLineContent(i));
  return JoinCrLf(contents);
}

std::string TRamLog::GetByLevel(char Level) const {
  std::vector<std::string> contents;
  for (const std::string& raw : FLog) {
    if (raw.empty())
      contents.emplace_back();
    else if (raw.size() >= 2 && raw[1] == Level)
      contents.push_back(raw.size() > 3 ? raw.substr(3) : std::string());
  }
  return JoinCrLf(contents);
}

std::string TRamLog::Data() const {
  std::string data;
  for (const std::string& raw : FLog)
    data += raw + "\r\n";
  return data;
}

void TRamLog::SetData(const std::string& Value) {
  AssignData(Value);
  if (!RichLog) return;
  RichLog->Clear();
  // The lines go straight to the view; the Add routines would store each of them in FLog a second
  // time. The log's own verbosity is not applied.
  for (const std::string& raw : FLog) {
    const std::string content = raw.size() > 3 ? raw.substr(3) : std::string();
    // Lines too short for a tag are shown as plain, and so are unknown tags, which AppendRawLines
    // skips instead.
    const char tag = raw.size() >= 2 ? raw[1] : '7';
    switch (tag) {
    case '1':
      RichLog->AddVerb(content);
      break;
    case '2':
      RichLog->AddHint(content);
      break;
    case '3':
      RichLog->AddInfo(content);
      break;
    case '4':
      RichLog->AddPath(content);
      break;
    case '5':
      RichLog->AddWarn(content);
      break;
    case '6':
      RichLog->AddError(content);
      break;
    case 'b':
      RichLog->AddBold(content);
      break;
    default:
      RichLog->AddMsg(content);
      break;
    }
  }
}

void TRamLog::SaveToFile(const std::filesystem::path& FullPath) const {
  // A bare file name has no parent path and skips the folder test.
  if (FullPath.has_parent_path() && !foundation::FolderExists(FullPath.parent_path()))
    throw foundation::EFileError("Folder does not exist:\r\n" + FullPath.parent_path().string());
  foundation::StringToFile(FullPath, GetText(), true, false);
}

void TRamLog::AssignString(const std::string& s) {
  FLog.clear();
  // The Info message passes the usual filter, so with a verbosity above 3 the log ends up empty.
  // The view is not cleared and gets the message in addition.
  AddInfo(s);
}

void TRamLog::AssignData(const std::string& Data) { FLog = platform::SplitLines(Data); }

void TRamLog::Assign(const TRamLog& RamLog) {
  if (&RamLog != this) FLog = RamLog.FLog;
}

// The lines must not be this log's own FLog, because AddLine's push_back would invalidate the
// running loop; Append passes a copy for that reason.
void TRamLog::AppendRawLines(const std::vector<std::string>& lines, int LogIndent) {
  Indent = LogIndent;
  for (const std::string& raw : lines) {
    if (raw.size() < 2) {
      AddMsg("");
      continue;
    }
    // The source's indent is part of the content and adds to the new one: "#3# x" with LogIndent 2
    // is stored with three blanks before the x.
    const std::string content = raw.size() > 3 ? raw.substr(3) : std::string();
    switch (raw[1]) {
    case 'b':
      AddBold(content);
      break;
    case '7':
      AddMsg(content);
      break;
    default:
      // The digit becomes the level, '3' - '0' = 3, and passes this log's verbosity again.
      if (raw[1] >= '1' && raw[1] <= '6') AddLevel(raw[1] - '0', content);
      break;
    }
  }
}

void TRamLog::Append(const TRamLog& RamLog, int LogIndent) {
  // A copy, so that a log can append itself.
  const std::vector<std::string> lines = RamLog.FLog;
  AppendRawLines(lines, LogIndent);
}

void TRamLog::Append(const foundation::TRamLog& RamLog, int LogIndent) {
  AppendRawLines(RamLog.Lines(), LogIndent);
}

} // namespace legacy
