#pragma once
// Log levels shared by the in-memory log and the rich-text log, and the small pieces of text
// handling both of them apply to a message before it becomes lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Ordinals are stored in project files and INI files: keep the order.
enum TLogVerb : int {
  lvVerbose = 0,
  lvHints = 1,
  lvInfos = 2,
  lvImportant = 3,
  lvWarnings = 4,
  lvErrors = 5,
};

constexpr int LogVerbCount = 6;

// "Verbose", "Hints", "Info", ...; raises std::invalid_argument("Invalid verbosity") for any other
// value.
std::string VerbosityToText(TLogVerb verbosity);

// True when a message of the given level is shown or stored under that verbosity.
inline bool PassesVerbosity(TLogVerb level, TLogVerb verbosity) { return level >= verbosity; }

// Colour (0x00BBGGRR) in which the rich log shows a level; plain and bold lines are black.
std::uint32_t LevelColor(TLogVerb level);
constexpr std::uint32_t LogPlainColor = 0x000000;

// Splits text into lines the way a string list takes its text: at CR, LF or CR LF; no line for
// the empty text and no extra empty line after a final break.
std::vector<std::string> SplitLogLines(std::string_view text);

// What every display of the log (the rich-text control, a test double) can be asked to do. The
// in-memory log mirrors its lines to one of these; it never owns it.
class TLogDisplay {
public:
  virtual ~TLogDisplay() = default;
  virtual void AddVerb(const std::string& Mesaj) = 0;
  virtual void AddHint(const std::string& Mesaj) = 0;
  virtual void AddInfo(const std::string& Mesaj) = 0;
  virtual void AddImpo(const std::string& Mesaj) = 0;
  virtual void AddWarn(const std::string& Mesaj) = 0;
  virtual void AddError(const std::string& Mesaj) = 0;
  // Black, no verbosity test.
  virtual void AddMsg(const std::string& Mesaj) = 0;
  virtual void AddBold(const std::string& Mesaj) = 0;
  virtual void AddEmptyRow() = 0;
  virtual void Clear() = 0;
  // Asks the display to repaint.
  virtual void Update() = 0;

  // The level routine of MsgType.
  void AddMsg(const std::string& Mesaj, TLogVerb MsgType);
};

} // namespace foundation
