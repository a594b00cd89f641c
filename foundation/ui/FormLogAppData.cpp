/*
 * Ties the log window's life to the application object: the constructor creates the window and
 * loads its saved place, and freeing it in the destructor triggers the save.
 */
#include "foundation/ui/FormLogAppData.h"

#include "foundation/ui/FormLog.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/ccINIFileVcl.h"
#include "platform/Assert.h"

namespace foundation {

TAppDataEx* AppData = nullptr;

TAppDataEx::TAppDataEx(const std::string& aAppName, const std::string& WindowClassName)
    : TAppData(aAppName, WindowClassName) {
  platform::Assert(LogWindow() == nullptr, "frmLog already created!");
  CreateLogWindow();
  TfrmLog* log = LogWindow();
  log->OnSavePosition = [](TfrmLog& window) { SaveFormToIniVcl(&window, false); };
  LoadFormFromIniVcl(log, false);
  platform::Assert(MainForm() != log, "The Log should not be the MainForm");
}

// Runs before the TAppData destructor, so the base object still exists during the save.
TAppDataEx::~TAppDataEx() { FreeLogWindow(); }

} // namespace foundation
