#pragma once
// Kelvane's start: application, identity and crash reports, the window, the message loop.

namespace blasttools {

int RunKelvane(int argc, char** argv);

} // namespace blasttools
