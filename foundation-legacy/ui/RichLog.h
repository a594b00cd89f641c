#pragma once
// The older library's rich-text log: a control that shows messages in the colours of their level
// (Verbose and Hints grey, Info black, Paths blue, Warnings orange, Errors red; bold and plain
// messages black), filtered by its own verbosity (2 after construction, so Verbose is hidden).
// It is what a TRamLog of this library passes its messages to. The batched appending, the lines
// and the rich-text file are those of the newer library's log control.
#include "foundation-legacy/RamLog.h"
#include "foundation/ui/clRichLog.h"

#include <filesystem>
#include <string>

namespace legacy {

// The rich-edit base of the log: whole lines appended at the end.
class TQuarnRichEdit : public foundation::TRichLog {
  Q_OBJECT

public:
  explicit TQuarnRichEdit(QWidget* AOwner = nullptr);

  // The text with every CR and LF turned into a blank, as one line (AddFormated).
  void Add(const std::string& s);
  // The text with every #0 turned into a blank, as new black lines (one per line of the text).
  void AddFormated(const std::string& s);
  // Scrolls to the end once the pending lines are laid out (posted).
  void ScrollDown();

protected:
  // Appends one line (line breaks already removed) in a colour.
  void AddLineColored(const std::string& s, foundation::TColor Color, bool Bold);
};

class TRichLog : public TQuarnRichEdit, public TLogView {
  Q_OBJECT

public:
  explicit TRichLog(QWidget* AOwner = nullptr);

  using TQuarnRichEdit::Indent;

  int Verbosity() const { return FVerbosity; }
  void SetVerbosity(int Level) override { FVerbosity = Level; }
  // The local time and a blank before every message.
  bool InsertTime() const { return FInsertTime; }
  void SetInsertTime(bool Value) { FInsertTime = Value; }

  // Appends one line in the colour, whatever the verbosity: Indent blanks, the time when
  // InsertTime is on, the message with its line breaks turned into blanks.
  void AddColorMsg(const std::string& Mesaj, foundation::TColor Culoare);

  // A non-empty message that passes the verbosity, in its level's colour.
  void AddVerb(const std::string& Mesaj) override;
  void AddHint(const std::string& Mesaj) override;
  void AddInfo(const std::string& Mesaj) override;
  void AddPath(const std::string& Mesaj) override;
  void AddWarn(const std::string& Mesaj) override;
  void AddError(const std::string& Mesaj) override;
  // Black, at any verbosity, also when empty.
  void AddMsg(const std::string& Mesaj) override;
  void AddBold(const std::string& Mesaj) override;
  void Clear() override;
  // The newer log's Important level is this log's Paths.
  void AddImpo(const std::string& Mesaj) override { AddPath(Mesaj); }
  // An empty line (the Indent blanks), without the time.
  void AddEmptyRow() override;

  // Levels 1 to 6; any other number adds nothing.
  void AddMsgLvl(const std::string& Mesaj, int MsgType);
  // Every line of the text file through AddMsgLvl (EFileError when it cannot be read).
  void AddFromFile(const std::filesystem::path& FileName, int MsgType);
  // Today's date in black, without the time.
  void AddDateStamp();
  // Every level and plain line of the log, without the time; bold lines are not shown.
  void Append(const TRamLog& RamLog);
  // The content as rich text, when the path can be written (else the write test's message).
  void SaveAsRtf(const std::filesystem::path& FullPath);
  // Appends the plain text to the file (StringToFile), when the path can be written.
  void AppendToFile(const std::filesystem::path& FullPath);

private:
  void AddLevel(int Level, const std::string& Mesaj);

  int FVerbosity = lvlHints;
  bool FInsertTime = false;
};

// Level colours (0x00BBGGRR).
foundation::TColor LevelColor(int Level);

// Puts the log's text on the clipboard (10 attempts).
void CopyToClipboard(const TRamLog& RamLog);

} // namespace legacy
