/*
 * Forwards the folder picker and the clipboard read to the base library, adding only the trailing
 * delimiter, which is applied after a cancel as well.
 */
#include "foundation-legacy/ui/FileRoutinesUi.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/ui/ccIOUi.h"

namespace legacy {

bool SelectFolder(const std::string& Caption, std::string& Folder, QFileDialog::Options Options) {
  const bool confirmed = foundation::SelectFolder(Folder, Caption, Options);
  Folder = TrailPathDelimiter(Folder);
  return confirmed;
}

std::string GetClipboardText() { return foundation::GetClipboardText(); }

} // namespace legacy
