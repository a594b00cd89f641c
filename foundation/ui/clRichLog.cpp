/*
 * Queues log lines and moves them into the text document in batches. The Add routines end in
 * AddLine, which decorates the text at once and posts one FlushSome; each pass adds a limited
 * number of lines through AddPending and AppendLines and posts the next while any remain. Reading
 * and saving call FlushPending first, so they see the queued lines too. Each line is one text
 * block, which makes block numbers line numbers, and carries its logged colour beside the shade
 * drawn. LoadFromFile bypasses the queue and writes its lines straight into the document.
 */
#include "foundation/ui/clRichLog.h"

#include "foundation/ccIO.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "platform/Clock.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TextLines.h"
#include "platform/qt/Contrast.h"
#include "platform/qt/SignalColour.h"

#include <QDateTime>
#include <QLocale>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <span>

namespace foundation {
namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

QDateTime NowAsQt() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Now().time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count());
}

QString ShortDate() { return QLocale().toString(NowAsQt().date(), QLocale::ShortFormat); }

// The locale's long time format without the time zone.
QString LongTime() {
  // In a Qt time format 't' stands for the time zone; the trim in the return below removes the
  // blank it leaves behind.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return QLocale().toString(NowAsQt().time(), format.trimmed());
}

// The log is light paper in every skin. A line is drawn in a shade of its logged colour that
// reads on it (the hints' grey is too light); the logged colour itself is kept for the line's
// colour and the saved file.
const QColor kPaper(Qt::white);
// Qt leaves the property numbers from UserProperty upward to applications, so this one cannot
// collide with a built-in format property.
constexpr int kLoggedColour = QTextFormat::UserProperty + 1;

QTextCharFormat FormatOf(TColor color, bool bold) {
  QTextCharFormat format;
  format.setForeground(platform::ReadableOn(ToQColor(color), kPaper));
  format.setProperty(kLoggedColour, static_cast<qulonglong>(color));
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return format;
}

// Text that did not come through FormatOf, such as the "Log" the constructor puts in, lacks the
// property; its foreground is used instead.
TColor LoggedColour(const QTextCharFormat& Format) {
  if (Format.hasProperty(kLoggedColour))
    return static_cast<TColor>(Format.property(kLoggedColour).toULongLong());
  return FromQColor(Format.foreground().color());
}

// One line stays one block: CR and LF were split off before, other breaks become spaces.
QString OneLine(QString text) {
  // A paragraph separator or line feed passed to insertText would open another block and shift the
  // number of every line after it.
  return text.replace(QChar::LineSeparator, QLatin1Char(' '))
      .replace(QChar::ParagraphSeparator, QLatin1Char(' '))
      .replace(QLatin1Char('\n'), QLatin1Char(' '))
      .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Opens the next line at the cursor (the empty document's first block is the first line).
void StartLine(QTextCursor& cursor, bool& first, const QTextCharFormat& format) {
  // A new document already holds one block. Inserting another for the first line would leave an
  // empty row on top, so that block only gets the format.
  if (first)
    cursor.setBlockCharFormat(format);
  else
    cursor.insertBlock(QTextBlockFormat(), format);
  first = false;
}

} // namespace

TRichLog::TRichLog(QWidget* AOwner) : QTextEdit(AOwner) {
  // Logs need no undo history; keeping one would double the memory of a long run.
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setPlainText(QStringLiteral("Log"));
  platform::SetSignalColour(this, kPaper);
}

TRichLog::~TRichLog() = default;

void TRichLog::SetVerbosityAsInt(int value) {
  // Relies on lvVerbose being the lowest and lvErrors the highest level; clamping comes before the
  // cast so that no undefined level is stored.
  FVerbosity = static_cast<TLogVerb>(
      std::clamp(value, static_cast<int>(lvVerbose), static_cast<int>(lvErrors)));
}

// The verbosity is tested once, when the message arrives. Changing it later neither brings back a
// message dropped here nor hides a line already queued or shown.
void TRichLog::AddLevel(TLogVerb level, const std::string& Mesaj) {
  if (!Mesaj.empty() && PassesVerbosity(level, FVerbosity)) AddColored(Mesaj, LevelColor(level));
}

void TRichLog::AddVerb(const std::string& Mesaj) { AddLevel(lvVerbose, Mesaj); }
void TRichLog::AddHint(const std::string& Mesaj) { AddLevel(lvHints, Mesaj); }
void TRichLog::AddInfo(const std::string& Mesaj) { AddLevel(lvInfos, Mesaj); }
void TRichLog::AddImpo(const std::string& Mesaj) { AddLevel(lvImportant, Mesaj); }

void TRichLog::AddWarn(const std::string& Mesaj) {
  AddLevel(lvWarnings, Mesaj);
  // Called after the line was queued, so a handler that reads the log finds the warning there if
  // it passed the verbosity.
  if (OnWarn) OnWarn(this);
}

void TRichLog::AddError(const std::string& Mesaj) {
  AddLevel(lvErrors, Mesaj);
  if (OnError) OnError(this);
}

void TRichLog::AddMsg(const std::string& Mesaj) { AddColored(Mesaj, LogPlainColor); }

void TRichLog::AddBold(const std::string& Mesaj) { AddColored(Mesaj, LogPlainColor, true); }

void TRichLog::AddEmptyRow() {
  const bool date = FInsertDate, time = FInsertTime;
  // Switching the flags off for the call is enough because DecoratedLine runs inside it, not at
  // the later flush. Indent still applies.
  FInsertDate = FInsertTime = false;
  AddMsg(" ");
  FInsertDate = date;
  FInsertTime = time;
}

void TRichLog::AddDateStamp() {
  const bool date = FInsertDate, time = FInsertTime;
  FInsertDate = FInsertTime = false;
  AddColored(ShortDate().toStdString(), LogPlainColor);
  FInsertDate = date;
  FInsertTime = time;
}

void TRichLog::AddInteger(std::int64_t i) { AddInfo(std::to_string(i)); }

void TRichLog::AddMsgInt(const std::string& Mesaj, std::int64_t i) {
  AddInfo(Mesaj + std::to_string(i));
}

void TRichLog::AddFromFile(const std::filesystem::path& FileName, TLogVerb MsgType) {
  for (const std::string& line : FileToTSL(FileName))
    AddMsg(line, MsgType);
}

void TRichLog::Clear() {
  // Without this, lines still queued would appear in the cleared log. A FlushSome already posted
  // stays posted and finds nothing to do, so FFlushQueued is left as it is.
  FPending.clear();
  FPendingDone = 0;
  clear();
}

void TRichLog::Update() {
  FlushPending();
  viewport()->update();
}

// Builds the prefix from the inside out. With Indent 2 and both flags set, the result is two
// spaces, the date, a space, the time, two spaces and the line. The time is that of the call, not
// of the flush.
QString TRichLog::DecoratedLine(const std::string& line) const {
  QString text = ToQ(line);
  if (FInsertTime) text = LongTime() + QStringLiteral("  ") + text;
  if (FInsertDate) text = ShortDate() + QLatin1Char(' ') + text;
  if (Indent > 0) text = QString(Indent, QLatin1Char(' ')) + text;
  return text;
}

void TRichLog::AddColored(const std::string& Mesaj, TColor Color, bool Bold) {
  std::string message = Mesaj;
  std::replace(message.begin(), message.end(), '\0', ' ');
  for (const std::string& line : platform::SplitLines(message))
    AddLine(line, Color, Bold);
}

void TRichLog::AddLine(const std::string& line, TColor Color, bool Bold) {
  FPending.push_back(PendingLine{DecoratedLine(line), Color, Bold});
  // One posted call serves every line added before it runs: 5000 lines in a loop post a single
  // event. Until the event loop runs, the lines wait in FPending.
  if (!FFlushQueued) {
    FFlushQueued = true;
    QMetaObject::invokeMethod(this, &TRichLog::FlushSome, Qt::QueuedConnection);
  }
}

// The full size is only an upper bound; AddPending cuts it down to the lines not yet added.
void TRichLog::FlushPending() { AddPending(FPending.size()); }

void TRichLog::FlushSome() {
  // Reset before any work, as the posted call has now been used up; if it stayed set, AddLine
  // would never post another.
  FFlushQueued = false;
  // About 30 ms of layout per pass of the event loop; the rest follows in the next passes.
  constexpr std::size_t kLinesPerPass = 1000;
  AddPending(kLinesPerPass);
  // With 2500 lines queued, three passes add 1000, 1000 and 500, and other events get their turn
  // in between.
  if (FPendingDone < FPending.size()) {
    FFlushQueued = true;
    QMetaObject::invokeMethod(this, &TRichLog::FlushSome, Qt::QueuedConnection);
  }
}

// FPendingDone marks how far the queue has been taken in and never exceeds its size. Lines already
// added stay in the vector until the last one is done, which saves moving the remainder forward on
// each pass.
void TRichLog::AddPending(std::size_t maxLines) {
  const std::size_t count = std::min(maxLines, FPending.size() - FPendingDone);
  if (count == 0) return;
  AppendLines(FPending.data() + FPendingDone, count);
  FPendingDone += count;
  if (FPendingDone == FPending.size()) {
    FPending.clear();
    FPendingDone = 0;
  }
  if (FAutoScroll && !FScrollQueued) {
    // Posted, so that the scroll happens once the layout has caught up.
    FScrollQueued = true;
    QMetaObject::invokeMethod(this, &TRichLog::ScrollToEnd, Qt::QueuedConnection);
  }
}

void TRichLog::AppendLines(const PendingLine* lines, std::size_t count) {
  QTextDocument* doc = document();
  QTextCursor cursor(doc);
  cursor.movePosition(QTextCursor::End);
  // Groups the whole batch into one edit, so the layout is updated once and not after every
  // insertion.
  cursor.beginEditBlock();
  bool first = doc->isEmpty();
  for (const PendingLine& line : std::span(lines, count)) {
    const QTextCharFormat format = FormatOf(line.color, line.bold);
    StartLine(cursor, first, format);
    cursor.insertText(OneLine(line.text), format);
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
}

void TRichLog::ScrollToEnd() {
  // Lets the next batch post a scroll again; several batches before this call share one.
  FScrollQueued = false;
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Index counts from 0. An index out of range gives an invalid block, which callers must test for.
QTextBlock TRichLog::BlockAt(int index) {
  FlushPending();
  return document()->findBlockByNumber(index);
}

int TRichLog::LineCount() {
  FlushPending();
  // Qt keeps one block even in an empty document, so blockCount alone would report 1.
  return document()->isEmpty() ? 0 : document()->blockCount();
}

std::string TRichLog::Line(int index) {
  const QTextBlock block = BlockAt(index);
  return block.isValid() ? block.text().toStdString() : std::string();
}

std::vector<std::string> TRichLog::Lines() {
  std::vector<std::string> lines;
  const int count = LineCount();
  lines.reserve(static_cast<std::size_t>(count));
  // The count is tested only to skip the single block of an empty document.
  for (QTextBlock block = document()->begin(); block.isValid() && count > 0; block = block.next())
    lines.push_back(block.text().toStdString());
  return lines;
}

TColor TRichLog::LineColor(int index) {
  const QTextBlock block = BlockAt(index);
  // An empty line has no fragment to take a format from.
  if (!block.isValid() || block.begin().atEnd()) return clBlack;
  return LoggedColour(block.begin().fragment().charFormat());
}

bool TRichLog::LineBold(int index) {
  const QTextBlock block = BlockAt(index);
  if (!block.isValid() || block.begin().atEnd()) return false;
  return block.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
}

void TRichLog::RemoveLastEmptyRows() {
  FlushPending();
  QTextDocument* doc = document();
  while (!doc->isEmpty() && doc->lastBlock().text().isEmpty()) {
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    if (doc->blockCount() == 1) break;
    // At the start of the empty last block, the previous character is the break before it;
    // removing that joins the block to the one above. "a" followed by two empty rows takes two
    // rounds.
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

void TRichLog::CopyAll() {
  FlushPending();
  selectAll();
  copy();
}

// The last line gets its CR LF too, so text appended to the same file later starts on a new line.
std::string TRichLog::PlainText() {
  std::string text;
  for (const std::string& line : Lines())
    text += line + "\r\n";
  return text;
}

void TRichLog::AppendToFile(const std::filesystem::path& FullPath) {
  StringToFile(FullPath, PlainText(), false, false);
}

void TRichLog::SaveAsRtf(const std::filesystem::path& FullPath) {
  FlushPending();
  const QFont font = this->font();
  // A font sized in pixels reports a point size of -1. Its pixels are then converted at 96 per
  // inch: 16 pixels give 12 points, and 1 pixel, which would round down to 0, gives 1.
  const int points =
      font.pointSize() > 0 ? font.pointSize() : std::max(1, font.pixelSize() * 3 / 4);
  platform::RtfWriter writer(font.family().toStdString(), points);
  const int count = LineCount();
  for (QTextBlock block = document()->begin(); block.isValid() && count > 0; block = block.next()) {
    platform::RtfLine line;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // Stores the logged colour, not the shade drawn, so that loading the file works the shade
      // out afresh from the original.
      line.push_back(platform::RtfRun{it.fragment().text().toStdString(), LoggedColour(format),
                                      format.fontWeight() >= QFont::Bold});
    }
    writer.AddLine(std::move(line));
  }
  StringToFile(FullPath, writer.Document(), true, false);
}

bool TRichLog::LoadFromFile(const std::filesystem::path& FullPath) {
  std::error_code ec;
  // The overload with an error code reports a missing file as false where the other would throw.
  if (!std::filesystem::is_regular_file(FullPath, ec)) return false;
  std::vector<platform::RtfLine> lines;
  // A file that is not accepted as rich text is read again as plain text, each line becoming one
  // run in the plain colour.
  if (!platform::ReadRtf(ReadFileToString(FullPath), lines)) {
    try {
      for (const std::string& line : FileToTSL(FullPath))
        lines.push_back(platform::RtfLine{platform::RtfRun{line, LogPlainColor, false}});
    } catch (const EFileError&) {
      return false;
    }
  }
  // Only now, after reading has succeeded, are the old lines given up; a return of false above
  // leaves the log as it was.
  Clear();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  bool first = true;
  for (const platform::RtfLine& line : lines) {
    // An empty line has no run to take a format from, so a default one stands in for its block.
    const platform::RtfRun start = line.empty() ? platform::RtfRun{} : line.front();
    StartLine(cursor, first, FormatOf(start.color, start.bold));
    for (const platform::RtfRun& run : line)
      cursor.insertText(OneLine(ToQ(run.text)), FormatOf(run.color, run.bold));
  }
  cursor.endEditBlock();
  return true;
}

} // namespace foundation
