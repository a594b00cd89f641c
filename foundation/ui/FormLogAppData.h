#pragma once
// The application object of the programs that have the program-wide log window: it creates the
// window at start, restores its place from the INI file, and frees it at the end.
#include "foundation/ccAppData.h"

namespace foundation {

class TAppDataEx : public TAppData {
public:
  TAppDataEx(const std::string& aAppName, const std::string& WindowClassName);
  ~TAppDataEx() override;
};

// The program's application object; the main block fills it, the main window frees it.
extern TAppDataEx* AppData;

} // namespace foundation
