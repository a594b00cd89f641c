#pragma once
// Operating-system version tests. The system runs on Linux, where every feature these tests
// guarded is present, so the "modern system" tests answer true; the texts describe the real
// system.
#include <string>

namespace foundation {

bool IsVistaOrLater();
bool IsWindowsNT();

// "Intel 32bit", "AMD 64bit", "ARM 32bit", "ARM 64bit" or "Unknown architecture" for the
// machine name the kernel reports (uname).
std::string ArchitectureText();
std::string ArchitectureTextOf(const std::string& machine);

// One line: the distribution's name from /etc/os-release and the kernel release, e.g.
// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64, x86_64)".
std::string WindowsVersionText();
// The distribution's PRETTY_NAME from os-release text ("Linux" when missing).
std::string PrettyNameOfOsRelease(const std::string& osReleaseText);

} // namespace foundation
