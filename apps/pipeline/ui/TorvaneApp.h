#pragma once
// The program's start: one instance per user (a later start hands its file over), the crash
// reporter, the font, the main window and the message loop.

namespace pipeline {

int RunTorvane(int argc, char** argv);

} // namespace pipeline
