#pragma once
// Freedesktop desktop entries (*.desktop): the per-user stand-in for shortcuts, file associations
// and start at login. Values are escaped so that no name or path can add keys or change what the
// Exec line runs.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A string value: backslash, newline, tab and carriage return escaped.
std::string DesktopEntryEscape(const std::string& value);

// One Exec argument, quoted when needed, with '"', '`', '$' and '\' escaped inside the quotes and
// '%' doubled, so that it reaches the program as exactly this one argument.
std::string DesktopExecArgument(const std::string& arg);

// The Exec value (before DesktopEntryEscape) for a program and its arguments; field codes such
// as "%f" are appended as given.
std::string DesktopExecLine(const std::vector<std::string>& argv,
                            const std::string& fieldCodes = "");

// "[Desktop Entry]" followed by the keys in the given order (values escaped here), LF line ends.
std::string DesktopEntryText(const std::vector<std::pair<std::string, std::string>>& keys);

// A name usable as one file-name component: '/' and control characters become '_', and the
// names "." and ".." are refused (empty result).
std::string DesktopFileComponent(const std::string& name);

} // namespace platform
