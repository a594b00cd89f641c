#pragma once
// Quillon's start: the application, its title, the main window and the deferred start-up with
// the file of the command line.
namespace quillon {
int RunQuillon(int argc, char** argv);
}
