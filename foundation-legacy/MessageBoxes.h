#pragma once
// Message boxes of the older library, captioned with the program's short name (the program file's
// name without folder and extension), through platform::UI(). The texts' "CRLF" markers become
// line breaks. An empty text shows nothing.
#include <string>

namespace legacy {

// The program file's name without folder and extension.
std::string ProgramShortName();

// Error icon, caption short name + " - Error".
void ShowError(const std::string& Text);
// Warning icon, caption short name + " - Warning".
void ShowWarning(const std::string& Text);
// Information icon, caption short name; a title goes above the text as its headline.
void ShowInfo(const std::string& Text, const std::string& Title);
void ShowInfo(const std::string& Text);
// Error box captioned "Error in " + Where, with the request to report the error.
void MsgBugReport(const std::string& Where, const std::string& Text);

// The end signal of a long operation: 1100 Hz for 120 ms, a 20 ms pause, 16000 Hz for 70 ms.
void BeepDone();

} // namespace legacy
