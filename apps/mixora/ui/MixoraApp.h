#pragma once
// The program's start: application, start-up checks, one instance per user, the main window and
// the message loop.
namespace mixora {

int RunMixora(int argc, char** argv);

} // namespace mixora
