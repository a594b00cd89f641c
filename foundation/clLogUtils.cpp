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
