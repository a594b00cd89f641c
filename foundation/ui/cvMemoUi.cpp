/*
 * Gives Qt's plain text editor character indexes in which a line break counts as two (CR LF),
 * while the document itself stores one. ToIndex and ToPosition translate between the two, and
 * selection, caret and search methods work through them. The line operations read Lines(), change
 * the vector and write it back with SetLines; that replaces the whole document, so the caret
 * returns to the start and the undo history is lost. Methods that must keep the caret save it
 * beforehand.
 */
#include "foundation/ui/cvMemoUi.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/cvListBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace foundation {

namespace {

// Every line break as the document keeps it.
QString Normalised(const std::string& text) {
  QString q = QString::fromStdString(text);
  // CR LF must be replaced before the lone CR, or each pair would become two breaks: "a\r\nb\rc"
  // turns into three lines, not four.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return q;
}

// The last line gets a break too, so the document ends with an empty block: two lines make three
// blocks.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

void RangeError() { throw std::out_of_range("Range check error"); }

} // namespace

TQuarnMemo::TQuarnMemo(QWidget* parent) : QPlainTextEdit(parent) {}

// Adds one for each break before the position. In "ab", "cd" the c is at document position 3 in
// block 1, so its index is 4: a 0, b 1, CR 2, LF 3.
int TQuarnMemo::ToIndex(int position) const {
  return position + document()->findBlock(position).blockNumber();
}

// The inverse of ToIndex, found by walking the blocks from the top. For "ab", "cd" the first line
// covers indexes 0 to 2 and the second starts at 4. Index 3, between CR and LF, is past the first
// line and gives 3 - 4 = -1 in the second, which is raised to 0: the start of "cd", position 3.
int TQuarnMemo::ToPosition(int index) const {
  const int total = document()->characterCount() - 1;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const int start = block.position() + block.blockNumber();
    const int end = start + block.length() - 1; // the line's last index, before its break
    // The last block takes any index beyond the text, and the clamp then puts it at the end of the
    // document. A negative index ends at 0.
    if (index <= end || !block.next().isValid())
      return std::clamp(block.position() + std::max(0, index - start), 0,
                        std::min(total, block.position() + block.length() - 1));
  }
  return 0;
}

std::string TQuarnMemo::Text() const {
  QString text = toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text.toStdString();
}

void TQuarnMemo::SetText(const std::string& text) { setPlainText(Normalised(text)); }

std::vector<std::string> TQuarnMemo::Lines() const { return TextToStringList(Text()); }

void TQuarnMemo::SetLines(const std::vector<std::string>& lines) { SetText(JoinLines(lines)); }

int TQuarnMemo::SelStart() const { return ToIndex(textCursor().selectionStart()); }

// A break inside the selection counts as two: from b to c in "ab", "cd" the length is 5 - 1 = 4.
int TQuarnMemo::SelLength() const {
  const QTextCursor cursor = textCursor();
  return ToIndex(cursor.selectionEnd()) - ToIndex(cursor.selectionStart());
}

// The caret ends up behind the selected text, with the anchor at start. Indexes past the text are
// clamped by ToPosition, and a negative length just places the caret.
void TQuarnMemo::SetSel(int start, int length) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(ToPosition(start));
  cursor.setPosition(ToPosition(start + std::max(0, length)), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

std::string TQuarnMemo::SelText() const {
  QString text = textCursor().selectedText();
  // Qt marks breaks in a selected text with the paragraph separator, not with a line feed.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

// Keeps the mode and the editor's overwrite flag in step; changing one alone would make the Insert
// key toggle out of phase.
void TQuarnMemo::SetTypeMode(TTypeMode value) {
  FTypeMode = value;
  setOverwriteMode(value == tmOverwrite);
}

void TQuarnMemo::keyPressEvent(QKeyEvent* event) {
  // The modifiers must match exactly, so Shift+Insert still reaches the editor's own handling.
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
    SetTypeMode(FTypeMode == tmInsert ? tmOverwrite : tmInsert);
    return;
  }
  if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
    selectAll();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Takes only the plain text of a paste or drop, with its breaks unified, and replaces the
// selection.
void TQuarnMemo::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  textCursor().insertText(Normalised(source->text().toStdString()));
}

bool TQuarnMemo::LoadFromFile(const std::filesystem::path& FileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec) || FileIsLocked(FileName)) return false;
  SetText(FileToString(FileName));
  return true;
}

// Writes through its own cursor, so a selection elsewhere in the text survives. Adding "x" and
// then "y" to an empty memo gives "x\ny\n"; adding "y" to a text "x" without a final break gives
// "x\ny".
void TQuarnMemo::AddString(const std::string& aText) {
  const QString all = toPlainText();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // Like a line list: after a line break the new line comes with its own.
  if (all.isEmpty() || all.endsWith(QLatin1Char('\n')))
    cursor.insertText(Normalised(aText) + QLatin1Char('\n'));
  else
    cursor.insertText(QLatin1Char('\n') + Normalised(aText));
}

void TQuarnMemo::AddInteger(long long Number) { AddString(std::to_string(Number)); }

void TQuarnMemo::AddEntry(const std::string& aText, long long Number) {
  AddString(aText + std::to_string(Number));
}

// The breaks in the string put an empty line above the bar. After a text ending in a break, the
// one AddString adds leaves an empty line below it too.
void TQuarnMemo::AddSeparator() { AddString("\r\n____________________\r\n"); }

bool TQuarnMemo::Search(const std::string& SrcStr) {
  QString text = toPlainText();
  // With CR LF in place, offsets in this string are the control's own indexes and can go straight
  // to SetSel. SrcStr can match across lines if it contains CR LF.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QString find = QString::fromStdString(SrcStr);
  const Qt::CaseSensitivity cs =
      (SearchOptions & soIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // Continues behind the selection, so repeating the call moves on from the match it selected
  // last.
  const int from = (SearchOptions & soFromStart) ? 0 : SelStart() + SelLength();
  qsizetype found = text.indexOf(find, from, cs);
  // The second pass covers the text before the caret when wrapping is on.
  if (found < 0 && (SearchOptions & (soFromStart | soWrap))) found = text.indexOf(find, 0, cs);
  if (found >= 0) {
    const int at = static_cast<int>(found);
    if (FCursAfter)
      MoveCaretToChar(at + static_cast<int>(find.size()));
    else
      SetSel(at, static_cast<int>(find.size()));
  }
  CenterInView();
  return found >= 0;
}

// selStart and selLength must be given together or both be null, since only selStart is tested.
// They receive a range in the control's indexes.
std::string TQuarnMemo::WordUnderCaret(int* selStart, int* selLength) const {
  const int line = CharToLine(SelStart());
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return "";
  const QString text = block.text();
  const int offset = std::clamp(SelStart() - LineToCharNo(line), 0, static_cast<int>(text.size()));
  // WordAt works on whole code points, while the editor counts UTF-16 units. A character that
  // takes two units before the caret makes the offsets differ, so the caret is converted on the
  // way in and the word's start on the way out.
  const std::u32string text32 = text.toStdU32String();
  int start = 0;
  const QString word = QString::fromStdU32String(
      WordAt(text32, static_cast<int>(text.left(offset).toStdU32String().size()), start));
  if (selStart) {
    *selStart = LineToCharNo(line) +
                static_cast<int>(QString::fromStdU32String(text32.substr(0, start)).size());
    *selLength = static_cast<int>(word.size());
  }
  return word.toStdString();
}

std::string TQuarnMemo::GetWordUnderCaret() const { return WordUnderCaret(nullptr, nullptr); }

std::string TQuarnMemo::SelectWordUnderCaret() {
  // Stays -1 when there is no valid line, and the selection is then left alone.
  int start = -1;
  int length = 0;
  const std::string word = WordUnderCaret(&start, &length);
  if (start >= 0) SetSel(start, length);
  return word;
}

int TQuarnMemo::CountWords() const { return foundation::CountWords(Text()); }

int TQuarnMemo::CountNonEmptyLines() const {
  const std::vector<std::string> lines = Lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); }));
}

// Gives the index of the line's first character: -1 for a line past the end, an exception for a
// negative one.
int TQuarnMemo::LineToCharNo(int Line) const {
  if (Line < 0) RangeError();
  const QTextBlock block = document()->findBlockByNumber(Line);
  if (!block.isValid()) return -1;
  return block.position() + block.blockNumber();
}

// An index past the text gives the last line, since ToPosition clamps it; a negative one raises.
int TQuarnMemo::CharToLine(int CharNo) const {
  if (CharNo < 0) RangeError();
  return document()->findBlock(ToPosition(CharNo)).blockNumber();
}

// The point is relative to the viewport. Negative coordinates are moved to the edge, while those
// of 65536 or more raise.
int TQuarnMemo::CursorToChar(QPoint MousePosition) const {
  if (MousePosition.x() >= 65536 || MousePosition.y() >= 65536) RangeError();
  const QPoint at(std::max(0, MousePosition.x()), std::max(0, MousePosition.y()));
  return ToIndex(cursorForPosition(at).position());
}

int TQuarnMemo::ConvertCaretToChar() const { return CursorToChar(cursorRect().center()); }

void TQuarnMemo::MoveCaretToChar(int CharIndex) { SetSel(CharIndex, 0); }

// Lines are paragraphs of the document; a wrapped paragraph counts as one.
int TQuarnMemo::CurrentLine() const { return textCursor().blockNumber(); }

void TQuarnMemo::MoveCursorAtEOL() { MoveCaretToChar(LineToCharNo(CurrentLine())); }

void TQuarnMemo::SwapLines(int x, int y) {
  if (x == y) return;
  std::vector<std::string> lines = Lines();
  if (x < 0 || y < 0 || x >= static_cast<int>(lines.size()) || y >= static_cast<int>(lines.size()))
    return;
  std::swap(lines[x], lines[y]);
  SetLines(lines);
}

void TQuarnMemo::LineUp() {
  const int line = CurrentLine();
  if (line <= 0 || line >= LineCount()) return;
  // Taken before the swap, because SetLines resets the caret. With "ab", "cde" and the caret
  // before e, the column is 6 - 4 = 2; after the swap the caret goes to 0 + 2, again before e.
  const int column = SelStart() - LineToCharNo(line);
  SwapLines(line, line - 1);
  // The caret goes with its line.
  MoveCaretToChar(LineToCharNo(line - 1) + column);
}

void TQuarnMemo::LineDown() {
  const int line = CurrentLine();
  if (line + 1 >= LineCount()) return;
  const int column = SelStart() - LineToCharNo(line);
  SwapLines(line, line + 1);
  MoveCaretToChar(LineToCharNo(line + 1) + column);
}

// Selects the text without its break. A line out of range is ignored, and the check comes before
// LineToCharNo because that raises on a negative number.
void TQuarnMemo::SelectLine(int Line) {
  const QTextBlock block = document()->findBlockByNumber(Line);
  if (Line < 0 || !block.isValid()) return;
  SetSel(LineToCharNo(Line), static_cast<int>(block.text().size()));
}

void TQuarnMemo::SelectLine(const std::string& aText) {
  const int line = FindLine(aText);
  if (line >= 0) SelectLine(line);
}

void TQuarnMemo::SelectCurrentLine() { SelectLine(CharToLine(SelStart())); }

// Deletes nothing: the selection is dropped and the caret goes to the start of the text.
void TQuarnMemo::RemoveSelection() { MoveCaretToChar(0); }

int TQuarnMemo::FindLine(const std::string& aText) const {
  return foundation::FindLine(Lines(), aText);
}

void TQuarnMemo::SetMargins(int LeftMargin, int RightMargin, int TopBottomMargin) {
  setViewportMargins(LeftMargin, TopBottomMargin, RightMargin, TopBottomMargin);
}

int TQuarnMemo::LineLenght() const {
  return viewport()->width() / std::max(1, fontMetrics().averageCharWidth());
}

int TQuarnMemo::MaxVisLines() const {
  return viewport()->height() / std::max(1, fontMetrics().height());
}

// Uses the height of the whole widget, frame included, where MaxVisLines uses the viewport.
int TQuarnMemo::VisibleLines() const {
  return std::abs(height() / std::max(1, fontMetrics().height()));
}

// The editor's vertical scroll bar counts rows of text rather than pixels.
int TQuarnMemo::FirstVisibleLine() const { return verticalScrollBar()->value(); }

void TQuarnMemo::CenterInView(int LineNum) {
  const int h = std::max(1, fontMetrics().height());
  const int v = static_cast<int>(std::nearbyint(static_cast<double>(viewport()->height()) / h));
  const int m = static_cast<int>(std::nearbyint(v / 2.0));
  int wanted = LineNum;
  if (v > 1) wanted = LineNum + 1 <= m ? 0 : LineNum + 1 - m;
  if (wanted != FirstVisibleLine()) verticalScrollBar()->setValue(wanted);
}

void TQuarnMemo::CenterInView() { CenterInView(CurrentLine()); }

void TQuarnMemo::ScrollAtEnd() {
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

void TQuarnMemo::ScrollAtTop() {
  MoveCaretToChar(1);
  ensureCursorVisible();
}

void TQuarnMemo::SortLines() {
  std::vector<std::string> lines = Lines();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The stable sort keeps lines that differ only in case in their previous order.
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
  });
  SetLines(lines);
}

void TQuarnMemo::Randomize() {
  std::vector<std::string> lines = Lines();
  // Needed before the range is built: size() - 1 would wrap around for an empty list.
  if (lines.empty()) return;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
  for (size_t i = 0; i < lines.size(); ++i)
    std::swap(lines[i], lines[pick(random)]);
  SetLines(lines);
}

// copy() takes the selection, so everything is selected first; the user's own selection and caret
// are lost.
void TQuarnMemo::CopyToClipboardAll() {
  selectAll();
  copy();
  MoveCaretToChar(0);
}

void TQuarnMemo::RemoveEmptyLines() {
  std::vector<std::string> lines = Lines();
  // Written back only when a line was removed, so otherwise caret and undo history survive.
  if (std::erase_if(lines, [](const std::string& line) { return line.empty(); }) > 0)
    SetLines(lines);
}

void TQuarnMemo::RemoveEmptyLinesEx() {
  // Trimming first empties lines made of blanks, so that they are removed as well.
  Trim();
  RemoveEmptyLines();
}

void TQuarnMemo::RemoveLastEmptyLine() { SetText(RemoveLastEnter(Text())); }

int TQuarnMemo::RemoveDuplicates() {
  std::vector<std::string> lines = Lines();
  const int removed = RemoveDuplicateLines(lines);
  if (removed > 0) SetLines(lines);
  return removed;
}

int TQuarnMemo::RemoveLines(const std::string& BadWord) {
  std::vector<std::string> lines = Lines();
  const int removed = FilterLines(lines, BadWord, false);
  if (removed > 0) SetLines(lines);
  return removed;
}

int TQuarnMemo::KeepLines(const std::string& KeepText) {
  std::vector<std::string> lines = Lines();
  const int removed = FilterLines(lines, KeepText, true);
  if (removed > 0) SetLines(lines);
  return removed;
}

// Keeping 3 of five lines drops the last two. Zero or a negative number empties the memo, and a
// number at or above the line count changes nothing.
void TQuarnMemo::KeepFirstLines(int HowManyLines) {
  std::vector<std::string> lines = Lines();
  if (static_cast<int>(lines.size()) <= HowManyLines) return;
  lines.resize(std::max(0, HowManyLines));
  SetLines(lines);
}

// Writes the lines back even if none changed, so the caret always returns to the start.
void TQuarnMemo::Trim() {
  std::vector<std::string> lines = Lines();
  TrimLines(lines);
  SetLines(lines);
}

} // namespace foundation
