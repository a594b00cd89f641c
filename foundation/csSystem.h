#pragma once
// Machine and process facts: names, rights, memory figures, byte-size texts and the plain-text
// system report. Clipboard and fonts are in foundation/ui/csSystemUi.h.
#include <cstdint>
#include <optional>
#include <string>

namespace foundation {

// The machine's host name.
std::string ComputerName();
// The user's login name, trimmed and in upper case.
std::string CurrentUserName();

// Administrator rights: running as root.
bool HasAdminRights();

namespace testing_hooks {
// HasAdminRights answers Value from now on (tests run as root and as users alike);
// std::nullopt restores the real answer.
void SetAdminRights(std::optional<bool> Value);
} // namespace testing_hooks
// "64bit" or "32bit": the bitness of this build.
std::string AppBitnessText();
// Text followed by a TAB, to the diagnostic output (stderr).
void DebugOutput(const std::string& Text);
// Raises a test exception so that the crash reporter can be tried.
[[noreturn]] void GenerateCrash();

// The general float text (15 significant digits, '.'), cut (not rounded) after Decimals digits;
// an exponent is kept. Asserts "Float number is NAN!".
std::string FloatToStrDot(uint8_t Decimals, long double Value);
// "0 Bytes", "<n> bytes", then KB, MB, GB with the decimals cut, " Huge size!" from 2^40 on.
std::string FormatByteSize(int Decimals, int64_t Size);

// Returns freed heap memory to the system.
void TrimWorkingSet();

// Physical memory, from /proc/meminfo.
uint64_t TotalRamBytes();
uint64_t AvailableRamBytes();
std::string TotalRamText();
std::string AvailableRamText();
int MemoryLoadPercent();

// 4 commit limit (RAM + swap), 5 commit available, 6 address space of the process, 7 of it not
// in use; other kinds 0. Values in bytes.
uint64_t MemoryStatusValue(uint8_t Kind);
std::string MemoryStatusText(uint8_t Kind);

// Counters of this process, from /proc/self: 1 resident set, 2 page faults, 3 peak resident set,
// 4..7 pool sizes (none on Linux: 0), 8 private data, 9 peak virtual size; 0 when unreadable.
// Other kinds throw std::invalid_argument.
uint64_t ProcessMemoryCounter(uint8_t Kind);
std::string PeakWorkingSetText();
std::string WorkingSetText();

// What the report needs to know about the screens (from the window system).
struct TScreenSummary {
  int Monitors = 0;
  int Width = 0;
  int Height = 0;
};

// The plain-text system report (CR LF line ends); the application object must exist.
std::string BuildSystemReport(const TScreenSummary& screens);

} // namespace foundation
