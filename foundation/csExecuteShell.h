#pragma once
// Opening documents, folders and web pages with the desktop's default programs (xdg-open, started
// with an argv vector; never a shell). Web addresses are limited to http, https, ftp and mailto.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation {

// Starts a program detached; errorCode gets the errno of a failed start. The default spawns it;
// tests install a recorder so that nothing is opened for real.
using TProgramLauncher =
    std::function<bool(const std::vector<std::string>& argv,
                       const std::filesystem::path& workingFolder, int& errorCode)>;
// nullptr restores the default launcher.
void SetProgramLauncher(TProgramLauncher launcher);
bool LaunchProgram(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder,
                   int& errorCode);

// The error text for a shell result code (see ShellExecuteWithMessages).
std::string ShellErrorText(int code, const std::string& FileName);
inline constexpr const char* kAddressRefused =
    "Only web addresses (http, https, ftp, mailto) can be opened!\r\n";

// True for an address of one of the allowed web schemes.
bool IsAllowedWebAddress(const std::string& url);
// True when text starts with a URI scheme ("name:").
bool HasUriScheme(const std::string& text);

// Splits a parameter text at blanks; double quotes group blanks into one argument. Nothing else
// is interpreted.
std::vector<std::string> SplitParams(const std::string& params);

// Opens FileName: a program of ours (beside our executable or in "system") is started with
// Params (in its own folder); any other file, a folder or a web address is handed to the
// desktop's default program. On failure, with ShowErrors,
// shows the matching error text. Addresses of other schemes (file:, javascript:, ...) are refused.
bool ShellExecuteWithMessages(const std::string& FileName, const std::string& Params,
                              bool ShowErrors, int ShowCmd);
// Replaces every double quote by "%22" and opens the address.
bool OpenUrl(const std::string& Url);
// Opens an existing folder in the file manager.
void ShellExplore(const std::string& Folder);
// Opens the file's folder in the file manager; false when the file does not exist or the file
// manager cannot be started.
bool SelectInExplorer(const std::string& FileName);

} // namespace foundation
