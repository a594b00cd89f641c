#pragma once
// The program's start: application, application object, the two windows, the message loop.

namespace tarifex {

int RunTarifex(int argc, char** argv);

} // namespace tarifex
