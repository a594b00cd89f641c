#pragma once
// A plain-text memo with line, word, search, sort and clean-up operations and an insert /
// overwrite typing mode (the Insert key toggles it).
//
// Text() joins the lines with CR LF, and character indices count positions in that text (a line
// break counts two), as the edit control of the form designer does. Lines() are the lines of
// that text; a final line break opens no further line. Adding a line (AddString) leaves the text
// ending with a line break.
#include "foundation/cvMemo.h"

#include <QPlainTextEdit>

#include <filesystem>
#include <string>
#include <vector>

namespace foundation {

enum TTypeMode { tmInsert, tmOverwrite };
enum TSearchOption { soIgnoreCase = 1, soFromStart = 2, soWrap = 4 };

class TQuarnMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TQuarnMemo(QWidget* parent = nullptr);

  // --- Text, lines, selection ---
  std::string Text() const;
  // Line breaks (CR LF, CR, LF) become the memo's own.
  void SetText(const std::string& text);
  std::vector<std::string> Lines() const;
  // Each line followed by a line break.
  void SetLines(const std::vector<std::string>& lines);
  int LineCount() const { return static_cast<int>(Lines().size()); }
  int SelStart() const;
  int SelLength() const;
  void SetSel(int start, int length);
  std::string SelText() const;

  bool CursorAfterSearch() const { return FCursAfter; }
  void SetCursorAfterSearch(bool value) { FCursAfter = value; }
  TTypeMode TypeMode() const { return FTypeMode; }
  void SetTypeMode(TTypeMode value);
  // soIgnoreCase | soWrap at first.
  int SearchOptions = soIgnoreCase | soWrap;

  // --- Operations ---
  // False when the file is missing or locked (the text stays).
  bool LoadFromFile(const std::filesystem::path& FileName);
  void AddString(const std::string& aText);
  void AddInteger(long long Number);
  void AddEntry(const std::string& aText, long long Number);
  // An empty line, 20 underscores and an empty line.
  void AddSeparator();
  bool Search(const std::string& SrcStr);
  std::string GetWordUnderCaret() const;
  std::string SelectWordUnderCaret();
  int CountWords() const;
  int CountNonEmptyLines() const;
  // Character index where the line begins; -1 past the last line. A negative line raises
  // std::out_of_range.
  int LineToCharNo(int Line) const;
  int CurLineToCharNo() const { return LineToCharNo(0); }
  // The line that holds the character; a negative index raises std::out_of_range.
  int CharToLine(int CharNo) const;
  // The character at a point of the memo (negative coordinates count as 0; 65536 and more raise
  // std::out_of_range).
  int CursorToChar(QPoint MousePosition) const;
  int ConvertCaretToChar() const;
  void MoveCaretToChar(int CharIndex);
  int CurrentLine() const;
  // The caret to the start of its line.
  void MoveCursorAtEOL();
  void LineUp();
  void LineDown();
  void SwapLines(int x, int y);
  void SelectLine(int Line);
  void SelectLine(const std::string& aText);
  void SelectCurrentLine();
  void RemoveSelection();
  int FindLine(const std::string& aText) const;
  void SetMargins(int LeftMargin, int RightMargin, int TopBottomMargin);
  // Characters of the average width that fit in a line.
  int LineLenght() const;
  int MaxVisLines() const;
  int VisibleLines() const;
  int FirstVisibleLine() const;
  void CenterInView(int LineNum);
  void CenterInView();
  void ScrollAtEnd();
  // The caret after the first character.
  void ScrollAtTop();
  // Letters compared without case, in the user's locale.
  void SortLines();
  void Randomize();
  void CopyToClipboardAll();
  void RemoveEmptyLines();
  void RemoveEmptyLinesEx();
  void RemoveLastEmptyLine();
  int RemoveDuplicates();
  int RemoveLines(const std::string& BadWord);
  int KeepLines(const std::string& KeepText);
  void KeepFirstLines(int HowManyLines);
  void Trim();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  // Qt's document positions (a line break counts one) and character indices.
  int ToIndex(int position) const;
  int ToPosition(int index) const;
  // The word and, when asked, where its span lies.
  std::string WordUnderCaret(int* selStart, int* selLength) const;

  bool FCursAfter = false;
  TTypeMode FTypeMode = tmInsert;
};

} // namespace foundation
