/*
 * Turns messages into single coloured lines of a rich-text control. The level methods meet in
 * AddLevel, which drops what the verbosity hides and picks the colour; AddColorMsg then adds the
 * optional time, and AddLineColored removes line breaks before the inherited AddLine takes the
 * line. AddMsg and AddBold skip the verbosity test. Append sends the lines of a stored log down
 * the same path, with the time prefix suspended by a scope guard.
 */
#include "foundation-legacy/ui/RichLog.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>

namespace legacy {
namespace {

constexpr foundation::TColor kBlack = 0x000000;

QDateTime NowAsQt() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Now().time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count());
}

std::string LongTimeText() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  // In Qt time formats "t" is the time zone, which a bare QTime does not carry. Removing it can
  // leave a blank at the end, so "HH:mm:ss t" needs the later trimmed() to become "HH:mm:ss".
  format.remove(QLatin1Char('t'));
  return QLocale().toString(NowAsQt().time(), format.trimmed()).toStdString();
}

// Switches the time prefix off while alive.
class TimeOff {
public:
  // FWas is initialised before the body changes the flag, so the destructor puts back the caller's
  // setting, also when an exception leaves the scope.
  explicit TimeOff(TRichLog& log) : FLog(log), FWas(log.InsertTime()) { log.SetInsertTime(false); }
  ~TimeOff() { FLog.SetInsertTime(FWas); }

private:
  TRichLog& FLog;
  bool FWas;
};

} // namespace

foundation::TColor LevelColor(int Level) {
  switch (Level) {
  case lvlVerbose:
  case lvlHints:
    return 0x808080;
  case lvlPaths:
    return 0xFF0000;
  // With red in the low byte, 0x0058DF is red DF, green 58, blue 00, an orange. lvlInfo has no
  // case and takes the default black.
  case lvlWarnings:
    return 0x0058DF;
  case lvlErrors:
    return 0x0000FF;
  default:
    return kBlack;
  }
}

// --- TQuarnRichEdit ---

TQuarnRichEdit::TQuarnRichEdit(QWidget* AOwner) : foundation::TRichLog(AOwner) {
  foundation::TRichLog::Clear();
}

void TQuarnRichEdit::Add(const std::string& s) { AddFormated(ReplaceEnters(s, " ")); }

// A text holding line breaks becomes as many lines (Add has turned them into blanks before).
void TQuarnRichEdit::AddFormated(const std::string& s) {
  if (s.empty())
    AddLine(s, kBlack, false);
  else
    AddColored(s, kBlack);
}

void TQuarnRichEdit::AddLineColored(const std::string& s, foundation::TColor Color, bool Bold) {
  std::string line = ReplaceEnters(s, " ");
  std::replace(line.begin(), line.end(), '\0', ' ');
  AddLine(line, Color, Bold);
}

void TQuarnRichEdit::ScrollDown() {
  // A queued call runs from the event loop after the current code has returned, so the view does
  // not move until then.
  QMetaObject::invokeMethod(this, &TQuarnRichEdit::ScrollToEnd, Qt::QueuedConnection);
}

// --- TRichLog ---

TRichLog::TRichLog(QWidget* AOwner) : TQuarnRichEdit(AOwner) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QTextEdit::NoWrap);
}

void TRichLog::AddColorMsg(const std::string& Mesaj, foundation::TColor Culoare) {
  const std::string line = FInsertTime ? LongTimeText() + " " + Mesaj : Mesaj;
  AddLineColored(line, Culoare, false); // the indent goes in front of the time
}

void TRichLog::AddLevel(int Level, const std::string& Mesaj) {
  // At verbosity 2 a message of level 1 is dropped and levels 2 to 6 pass. Empty messages stop
  // here too, which is why an empty row has to go through AddMsg.
  if (FVerbosity <= Level && !Mesaj.empty()) AddColorMsg(Mesaj, LevelColor(Level));
}

void TRichLog::AddVerb(const std::string& Mesaj) { AddLevel(lvlVerbose, Mesaj); }
void TRichLog::AddHint(const std::string& Mesaj) { AddLevel(lvlHints, Mesaj); }
void TRichLog::AddInfo(const std::string& Mesaj) { AddLevel(lvlInfo, Mesaj); }
void TRichLog::AddPath(const std::string& Mesaj) { AddLevel(lvlPaths, Mesaj); }
void TRichLog::AddWarn(const std::string& Mesaj) { AddLevel(lvlWarnings, Mesaj); }
void TRichLog::AddError(const std::string& Mesaj) { AddLevel(lvlErrors, Mesaj); }

void TRichLog::AddMsg(const std::string& Mesaj) { AddColorMsg(Mesaj, kBlack); }

void TRichLog::AddBold(const std::string& Mesaj) {
  const std::string line = FInsertTime ? LongTimeText() + " " + Mesaj : Mesaj;
  AddLineColored(line, kBlack, true);
}

// The qualified name is needed: a plain Clear() would call this override again without end.
void TRichLog::Clear() { foundation::TRichLog::Clear(); }

void TRichLog::AddEmptyRow() {
  TimeOff off(*this);
  AddMsg("");
}

void TRichLog::AddMsgLvl(const std::string& Mesaj, int MsgType) {
  // Only known levels go on. Without this test a number such as 9 would pass the verbosity
  // comparison and show up in black.
  switch (MsgType) {
  case lvlVerbose:
  case lvlHints:
  case lvlInfo:
  case lvlPaths:
  case lvlWarnings:
  case lvlErrors:
    AddLevel(MsgType, Mesaj);
    break;
  default:
    break;
  }
}

void TRichLog::AddFromFile(const std::filesystem::path& FileName, int MsgType) {
  // Empty lines of the file do not appear, because AddLevel drops empty messages.
  for (const std::string& line : FileToTSL(FileName))
    AddMsgLvl(line, MsgType);
}

void TRichLog::AddDateStamp() {
  TimeOff off(*this);
  AddColorMsg(QLocale().toString(NowAsQt().date(), QLocale::ShortFormat).toStdString(), kBlack);
}

void TRichLog::Append(const TRamLog& RamLog) {
  TimeOff off(*this);
  for (const std::string& raw : RamLog.Lines()) {
    // The level digit is the second character, so a shorter line has none.
    if (raw.size() < 2) continue;
    // The message starts at the fourth character. A raw line with '3' in second place and "abc"
    // from the fourth on becomes "abc" at level 3. With exactly three characters the content is
    // empty: '7' then gives a blank line, a level digit gives nothing.
    const std::string content = raw.size() > 3 ? raw.substr(3) : std::string();
    if (raw[1] == '7')
      AddMsg(content);
    else if (raw[1] >= '1' && raw[1] <= '6')
      AddLevel(raw[1] - '0', content);
  }
}

void TRichLog::SaveAsRtf(const std::filesystem::path& FullPath) {
  if (CanWriteToFolderMsg(FullPath)) foundation::TRichLog::SaveAsRtf(FullPath);
}

void TRichLog::AppendToFile(const std::filesystem::path& FullPath) {
  if (!CanWriteToFolderMsg(FullPath)) return;
  std::string text;
  // The last line gets its CR LF too, so text appended later starts on a line of its own.
  for (const std::string& line : Lines())
    text += line + "\r\n";
  StringToFile(FullPath, text, false, false);
}

void CopyToClipboard(const TRamLog& RamLog) { foundation::SetClipboardText(RamLog.GetText(), 10); }

} // namespace legacy
