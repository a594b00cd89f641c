#pragma once
// The window-placement and splitter values of the BLAST database tools' INI files: keys made of
// a control's name and a suffix, in the file's current section.
#include "foundation-legacy/ui/QuarnIniFile.h"

class QSplitter;
class QWidget;

namespace blasttools {

// A window: name + "-WindowState" (0 normal, 1 minimised, 2 maximised), then a maximised one is
// put back to normal; every control: "-Top", "-Left", "-ClWidth", "-ClHeight" (client area).
void WriteFormPlacement(legacy::TQuarnIniFile& Ini, QWidget* Control);
// Applies each of the four values only when its key exists, then a window's state.
void ReadFormPlacement(legacy::TQuarnIniFile& Ini, QWidget* Control);

// Under the splitter's name, the position of its handle.
void WriteSplitterPos(legacy::TQuarnIniFile& Ini, QSplitter* Splitter);
void ReadSplitterPos(legacy::TQuarnIniFile& Ini, QSplitter* Splitter);

// A date stored as "YYYY-MM-DD" under Name in the current section; Default when missing or no
// date. (The section argument is not used.)
double ReadDateTime(const legacy::TQuarnIniFile& Ini, const std::string& Section,
                    const std::string& Name, double Default);

} // namespace blasttools
