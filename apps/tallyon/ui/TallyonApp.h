#pragma once
// The program's start: application, crash reports, the main window with its late start, the
// message loop; the settings are saved once however the program ends.

namespace tallyon {

int RunTallyon(int argc, char** argv);

} // namespace tallyon
