#pragma once
// The routines of the file and text module that need the desktop: the folder picker and the
// clipboard.
#include "foundation/ui/csSystemUi.h"

#include <QFileDialog>

#include <string>

namespace legacy {

// Folder picker titled Caption starting at Folder; on OK Folder receives the choice. Either way
// Folder ends with a delimiter afterwards (an empty one stays empty). True when confirmed.
bool SelectFolder(const std::string& Caption, std::string& Folder,
                  QFileDialog::Options Options = QFileDialog::ShowDirsOnly);

// The clipboard's text; empty when it holds none.
std::string GetClipboardText();
// Puts the text on the clipboard, up to Attempts tries 30 ms apart; true on success.
using foundation::SetClipboardText;

} // namespace legacy
