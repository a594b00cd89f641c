#pragma once
// The rich-text log control: shows log lines coloured by level, filtered by its own verbosity.
// Lines are collected and added to the document in batches when the event loop runs, a limited
// number per pass, so that a long run logging many lines never stalls the window; every read of
// the lines and every save takes all pending lines in first.
#include "foundation/cGraphUtil.h"
#include "foundation/clLogUtils.h"

#include <QTextBlock>
#include <QTextEdit>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation {

class TRichLog : public QTextEdit, public TLogDisplay {
  Q_OBJECT

public:
  explicit TRichLog(QWidget* AOwner = nullptr);
  ~TRichLog() override;

  using TLogDisplay::AddMsg;

  // Fired by every AddWarn / AddError, even when the message was empty or filtered out.
  std::function<void(QObject* Sender)> OnError;
  std::function<void(QObject* Sender)> OnWarn;

  TLogVerb Verbosity() const { return FVerbosity; }
  void SetVerbosity(TLogVerb value) { FVerbosity = value; }
  // The verbosity as its ordinal; values out of range are clamped to the nearest level.
  int VerbosityAsInt() const { return static_cast<int>(FVerbosity); }
  void SetVerbosityAsInt(int value);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  bool InsertDate() const { return FInsertDate; }
  void SetInsertDate(bool value) { FInsertDate = value; }
  bool InsertTime() const { return FInsertTime; }
  void SetInsertTime(bool value) { FInsertTime = value; }

  // The level routines: a non-empty message that passes the verbosity, in the level's colour.
  void AddVerb(const std::string& Mesaj) override;
  void AddHint(const std::string& Mesaj) override;
  void AddInfo(const std::string& Mesaj) override;
  void AddImpo(const std::string& Mesaj) override;
  void AddWarn(const std::string& Mesaj) override;
  void AddError(const std::string& Mesaj) override;
  // Black, with no verbosity test.
  void AddMsg(const std::string& Mesaj) override;
  void AddBold(const std::string& Mesaj) override;
  void AddEmptyRow() override;
  void Clear() override;
  void Update() override;

  void AddInteger(std::int64_t i);
  void AddMsgInt(const std::string& Mesaj, std::int64_t i);
  // Today's date in the locale's short format, without time or date prefix.
  void AddDateStamp();
  // Every line of the text file (FileToTSL) through AddMsg(line, MsgType); EFileError when the
  // file cannot be read.
  void AddFromFile(const std::filesystem::path& FileName, TLogVerb MsgType);
  // Adds the message line by line in the colour (and boldness) given.
  void AddColored(const std::string& Mesaj, TColor Color, bool Bold = false);

  // Rich text with the lines' colours and boldness (EFileError passes to the caller).
  void SaveAsRtf(const std::filesystem::path& FullPath);
  // Appends the plain text (every line followed by CR LF) as UTF-8 without a byte-order mark
  // (EFileError passes to the caller).
  void AppendToFile(const std::filesystem::path& FullPath);
  // False when the file does not exist or cannot be read; else replaces the lines by the file's
  // (our rich text with its colours, or plain text) and returns True.
  bool LoadFromFile(const std::filesystem::path& FullPath);
  void RemoveLastEmptyRows();
  void CopyAll();
  void ScrollToEnd();

  // The lines shown (pending ones included).
  int LineCount();
  std::string Line(int index);
  std::vector<std::string> Lines();
  // Colour and boldness of the first character of a line (black, not bold for an empty line).
  TColor LineColor(int index);
  bool LineBold(int index);

  // Adds the pending lines now.
  void FlushPending();

protected:
  // Spaces put in front of every line.
  int Indent = 0;

  // Adds exactly one line (also an empty one), decorated like every other; the text holds no
  // line break.
  void AddLine(const std::string& line, TColor Color, bool Bold);

private:
  struct PendingLine {
    QString text;
    TColor color;
    bool bold;
  };

  TLogVerb FVerbosity = lvInfos;
  bool FAutoScroll = true;
  bool FInsertDate = false;
  bool FInsertTime = false;
  std::vector<PendingLine> FPending;
  std::size_t FPendingDone = 0; // lines of FPending already added
  bool FFlushQueued = false;
  bool FScrollQueued = false;

  void AddLevel(TLogVerb level, const std::string& Mesaj);
  QString DecoratedLine(const std::string& line) const;
  void AddPending(std::size_t maxLines);
  void FlushSome();
  void AppendLines(const PendingLine* lines, std::size_t count);
  QTextBlock BlockAt(int index);
  std::string PlainText();
};

} // namespace foundation
