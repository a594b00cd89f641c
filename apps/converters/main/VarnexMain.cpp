// Varnex: converts one sample file as its command line says; without arguments it shows the
// command-line generator. The conversion runs without Qt; the window is in the module
// VarnexGui.so beside the program, loaded only when a window is shown.
#include "apps/converters/VarnexRun.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The window: generator mode (Run null) or a finished run shown in tester mode.
int ShowWindow(int argc, char** argv, const converters::TVarnexRun* Run) {
  const std::string module = (platform::ProgramFolder() / "VarnexGui.so").string();
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::cerr << "Varnex: cannot load its window (" << dlerror() << ")\n";
    return 1;
  }
  using TEntry = int (*)(int, char**, const converters::TVarnexRun*);
  auto entry = reinterpret_cast<TEntry>(dlsym(handle, "VarnexShowWindow"));
  if (entry == nullptr) {
    std::cerr << "Varnex: " << module << " has no window\n";
    return 1;
  }
  return entry(argc, argv, Run);
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.empty()) {
    // The generator is a window; without a display say how to call the program instead.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
      std::cerr << converters::VarnexUsage();
      return 1;
    }
    return ShowWindow(argc, argv, nullptr);
  }

  platform::SetApplicationTitle(converters::kVarnexTitle);
  converters::TVarnexRun run;
  int code = 1;
  try {
    code = run.RunFromArguments(arguments);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  if (code != 0)
    std::cerr << run.RunLog.substr(run.RunLog.find_first_not_of("\r\n") == std::string::npos
                                       ? run.RunLog.size()
                                       : run.RunLog.find_first_not_of("\r\n"))
              << '\n';
  if (converters::IsVarnexTester()) ShowWindow(argc, argv, &run);
  return code;
}
