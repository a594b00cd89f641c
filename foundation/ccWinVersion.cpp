/*
 * Describes the running system from uname() and /etc/os-release; the functions that interpret a
 * machine name or os-release text take it as an argument, so they don't depend on the host.
 */
#include "foundation/ccWinVersion.h"

#include <fstream>
#include <sstream>
#include <sys/utsname.h>

namespace foundation {

bool IsVistaOrLater() { return true; }

bool IsWindowsNT() { return true; }

std::string ArchitectureTextOf(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return "AMD 64bit";
  // Accepts i386 to i686: the second character is not checked.
  if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "Intel 32bit";
  if (machine == "aarch64" || machine == "arm64") return "ARM 64bit";
  // Must come after the 64-bit test, since "arm64" also starts with "arm"; "armv7l" ends up here.
  if (machine.rfind("arm", 0) == 0) return "ARM 32bit";
  return "Unknown architecture";
}

std::string ArchitectureText() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown architecture";
  return ArchitectureTextOf(u.machine);
}

std::string PrettyNameOfOsRelease(const std::string& osReleaseText) {
  std::istringstream in(osReleaseText);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // An empty value doesn't end the search; a later line may still supply the name.
    if (!value.empty()) return value;
  }
  return "Linux";
}

std::string WindowsVersionText() {
  std::ifstream file("/etc/os-release");
  std::ostringstream text;
  // An unreadable file leaves the text empty, and the name falls back to "Linux".
  text << file.rdbuf();
  std::string result = PrettyNameOfOsRelease(text.str());
  utsname u{};
  if (uname(&u) == 0)
    result += std::string(" (") + u.sysname + " " + u.release + ", " + u.machine + ")";
  return result;
}

} // namespace foundation
