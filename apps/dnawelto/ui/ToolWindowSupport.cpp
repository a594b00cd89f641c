/*
 * Builds the shared sequence font and passes requests of the tool windows on to the main window
 * through its hooks. Each hook is tested before it is called, since it may not be set.
 */
#include "apps/dnawelto/ui/ToolWindowSupport.h"

#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccIO.h"
#include "platform/Folders.h"

namespace dnawelto {

QFont SequenceMemoFont(bool Bold) {
  QFont font("Courier New");
  // The style hint and the fixed pitch steer Qt to another equal-width font where Courier New is
  // missing, so the bases stay in columns.
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  font.setBold(Bold);
  return font;
}

std::string SampleExplorerFolder() {
  const auto& hooks = MainWindowHooks();
  std::string folder = hooks.SampleExplorerFolder ? hooks.SampleExplorerFolder() : "";
  if (folder.empty()) folder = platform::DocumentsFolder().string();
  return foundation::TrailPathDelimiter(folder);
}

void RefreshSampleExplorer() {
  if (MainWindowHooks().RefreshSampleExplorer) MainWindowHooks().RefreshSampleExplorer();
}

void ShowTasksWindow() {
  if (MainWindowHooks().ShowTasksWindow) MainWindowHooks().ShowTasksWindow();
}

void ShowTasksIfAutoOpen() {
  if (MainWindowHooks().ShowTasksIfAutoOpen) MainWindowHooks().ShowTasksIfAutoOpen();
}

} // namespace dnawelto
