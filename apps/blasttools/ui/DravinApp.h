#pragma once
// Dravin's start ("Database builder"): application, identity and crash reports, the window, the
// message loop.

namespace blasttools {

int RunDravin(int argc, char** argv);

} // namespace blasttools
