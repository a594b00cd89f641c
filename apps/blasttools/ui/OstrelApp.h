#pragma once
// Ostrel's start: application, identity and crash reports, the window, the message loop.

namespace blasttools {

int RunOstrel(int argc, char** argv);

} // namespace blasttools
