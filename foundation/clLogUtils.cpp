/*
 * Maps a log level to its caption, its colour and the display routine that shows it, and cuts
 * message text into lines. The three mappings switch over the enumerators with no default case, so
 * a number cast to the enum that matches none of them drops out of the switch and reaches the
 * throw.
 */
#include "foundation/clLogUtils.h"

#include <stdexcept>

namespace foundation {

std::string VerbosityToText(TLogVerb verbosity) {
  switch (verbosity) {
  case lvVerbose:
    return "Verbose";
  case lvHints:
    return "Hints";
  case lvInfos:
    return "Info";
  case lvImportant:
    return "Important";
  case lvWarnings:
    return "Warnings";
  case lvErrors:
    return "Errors";
  }
  throw std::invalid_argument("Invalid verbosity");
}

std::uint32_t LevelColor(TLogVerb level) {
  switch (level) {
  case lvVerbose:
  case lvHints:
    return 0x808080;
  case lvInfos:
    return 0x000000;
  case lvImportant:
    return 0x5E005E;
  case lvWarnings:
    return 0x0058DF;
  case lvErrors:
    return 0x0000FF;
  }
  throw std::invalid_argument("Invalid verbosity");
}

std::vector<std::string> SplitLogLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR directly followed by LF is one break, so the LF is skipped as well: "a\r\nb" gives "a"
    // and "b". LF followed by CR counts as two breaks, and "a\n\rb" gives "a", "" and "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void TLogDisplay::AddMsg(const std::string& Mesaj, TLogVerb MsgType) {
  switch (MsgType) {
  case lvVerbose:
    AddVerb(Mesaj);
    return;
  case lvHints:
    AddHint(Mesaj);
    return;
  case lvInfos:
    AddInfo(Mesaj);
    return;
  case lvImportant:
    AddImpo(Mesaj);
    return;
  case lvWarnings:
    AddWarn(Mesaj);
    return;
  case lvErrors:
    AddError(Mesaj);
    return;
  }
  throw std::invalid_argument("Invalid verbosity");
}

} // namespace foundation
