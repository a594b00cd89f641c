#pragma once
// The start of Dereplicator: the application, its look, the main window and the message loop.
namespace dereplicator {

// The program reads no command-line argument (a file name another program passes is ignored).
int RunDereplicator(int argc, char** argv);

} // namespace dereplicator
