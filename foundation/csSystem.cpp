/*
 * Collects facts about the machine, the user and this process and turns them into numbers, texts
 * and one report. Memory figures are read afresh from /proc at each call, so two calls can differ;
 * a missing field counts as 0 and raises no error. Sizes are held in bytes until FloatToStrDot or
 * FormatByteSize makes the text. BuildSystemReport gathers the results of several of these
 * functions and needs the application object to exist first.
 */
#include "foundation/csSystem.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ccWinVersion.h"
#include "foundation/csShell.h"
#include "platform/Assert.h"
#include "platform/Folders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace foundation {
namespace {

// A "<Key>: <number> kB" field of a /proc file, in bytes; 0 when missing.
uint64_t ProcKbField(const char* file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow the key directly, so a longer field name with the same start does not
    // match; the size test keeps that index in range. "MemTotal: 16 kB" gives 16384.
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
        line[key.size()] == ':') {
      std::istringstream fields(line.substr(key.size() + 1));
      uint64_t kb = 0;
      fields >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

uint64_t MemInfo(const std::string& key) { return ProcKbField("/proc/meminfo", key); }
uint64_t SelfStatus(const std::string& key) { return ProcKbField("/proc/self/status", key); }

uint64_t PageFaults() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold blanks) start after the last ')'.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string f;
  uint64_t minflt = 0, majflt = 0;
  // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt
  for (int i = 1; i <= 10 && fields >> f; ++i) {
    if (i == 8) minflt = std::strtoull(f.c_str(), nullptr, 10);
    if (i == 10) majflt = std::strtoull(f.c_str(), nullptr, 10);
  }
  return minflt + majflt;
}

uint64_t AddressSpaceBytes() {
  rlimit lim{};
  // An unlimited or unreadable limit falls through to the fixed size.
  if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) return lim.rlim_cur;
  return uint64_t{1} << 47; // user address space of x86-64 and arm64 Linux
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  // Blank text ends here; below, a last non-blank character is sure to exist.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

std::string ComputerName() {
  char name[256] = {};
  // One byte is held back so the name stays zero-terminated even when cut.
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

std::string CurrentUserName() {
  std::string name;
  // getpwuid gives null for an id without an entry; the name then stays empty.
  if (const passwd* pw = getpwuid(geteuid())) name = pw->pw_name;
  name = Trim(name);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

namespace {
std::optional<bool>& AdminRightsOverride() {
  static std::optional<bool> value;
  return value;
}
} // namespace

// The override, when set, wins over the real test; std::nullopt brings back the check for
// effective user 0.
bool HasAdminRights() { return AdminRightsOverride().value_or(geteuid() == 0); }

void testing_hooks::SetAdminRights(std::optional<bool> Value) { AdminRightsOverride() = Value; }

std::string AppBitnessText() { return std::to_string(sizeof(void*) * 8) + "bit"; }

void DebugOutput(const std::string& Text) { std::cerr << Text << '\t' << std::endl; }

void GenerateCrash() {
  throw std::runtime_error("Crash test: this exception was raised on purpose.");
}

std::string FloatToStrDot(uint8_t Decimals, long double Value) {
  platform::Assert(!std::isnan(Value), "Float number is NAN!");
  char buf[64];
  // At most 15 significant digits, without trailing zeros; very large or small values come out
  // with an exponent, which is set aside while the decimals are cut.
  const auto r = std::to_chars(buf, buf + sizeof(buf), Value, std::chars_format::general, 15);
  std::string text(buf, r.ptr);
  std::replace(text.begin(), text.end(), ',', '.');
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  const size_t exp = text.find_first_of("eE", dot);
  const std::string exponent = exp == std::string::npos ? "" : text.substr(exp);
  std::string mantissa = text.substr(0, exp == std::string::npos ? text.size() : exp);
  // Decimals are cut, not rounded, and never padded: with 2, 1.999 gives 1.99 and 1.5 stays 1.5.
  // With 0 the dot is left last and is removed below.
  if (mantissa.size() > dot + 1 + Decimals) mantissa.resize(dot + 1 + Decimals);
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + exponent;
}

std::string FormatByteSize(int Decimals, int64_t Size) {
  // Limited before the cast, since 256 would wrap to 0 and -1 to 255.
  const auto dec = static_cast<uint8_t>(std::clamp(Decimals, 0, 255));
  if (Size == 0) return "0 Bytes";
  // Negative sizes end here as well: -5 gives "-5 bytes".
  if (Size < 1024) return std::to_string(Size) + " bytes";
  const auto size = static_cast<long double>(Size);
  // Each unit starts at its full size: 1536 gives "1.5 KB", 1048575 still counts as KB and 1048576
  // gives "1 MB".
  if (Size < 1048576) return FloatToStrDot(dec, size / 1024) + " KB";
  if (Size < 1073741824) return FloatToStrDot(dec, size / 1048576) + " MB";
  if (Size < 1099511627776LL) return FloatToStrDot(dec, size / 1073741824) + " GB";
  return " Huge size!";
}

// Hands free heap memory back to the system; blocks still in use are untouched.
void TrimWorkingSet() { malloc_trim(0); }

uint64_t TotalRamBytes() { return MemInfo("MemTotal"); }

uint64_t AvailableRamBytes() { return MemInfo("MemAvailable"); }

std::string TotalRamText() {
  return FloatToStrDot(2, static_cast<long double>(TotalRamBytes()) / 1073741824) + " GB";
}

std::string AvailableRamText() {
  return FormatByteSize(2, static_cast<int64_t>(AvailableRamBytes()));
}

int MemoryLoadPercent() {
  const uint64_t total = TotalRamBytes();
  // Kept at or below the total, as the unsigned difference would otherwise wrap. With 16 GB in all
  // and 4 GB available the result is 75.
  const uint64_t avail = std::min(AvailableRamBytes(), total);
  if (total == 0) return 0;
  return static_cast<int>(
      std::lround(100.0 * static_cast<double>(total - avail) / static_cast<double>(total)));
}

uint64_t MemoryStatusValue(uint8_t Kind) {
  switch (Kind) {
  case 4:
    return MemInfo("MemTotal") + MemInfo("SwapTotal");
  case 5:
    return MemInfo("MemAvailable") + MemInfo("SwapFree");
  case 6:
    return AddressSpaceBytes();
  case 7: {
    const uint64_t total = AddressSpaceBytes();
    // The same guard against wrapping: a VmSize above the limit gives 0.
    return total - std::min(total, SelfStatus("VmSize"));
  }
  default:
    return 0;
  }
}

std::string MemoryStatusText(uint8_t Kind) {
  // The unit stays MB whatever the size: 1572864 bytes give "1.5 MB".
  return FloatToStrDot(1, static_cast<long double>(MemoryStatusValue(Kind)) / 1048576) + " MB";
}

uint64_t ProcessMemoryCounter(uint8_t Kind) {
  switch (Kind) {
  case 1:
    return SelfStatus("VmRSS");
  case 2:
    return PageFaults();
  case 3:
    return SelfStatus("VmHWM");
  case 4:
  case 5:
  case 6:
  case 7:
    // These kinds are accepted but have no figure here, while an unknown kind throws.
    return 0;
  case 8:
    return SelfStatus("VmData");
  case 9:
    return SelfStatus("VmPeak");
  default:
    throw std::invalid_argument("Invalid memory counter " + std::to_string(Kind));
  }
}

std::string PeakWorkingSetText() {
  return FormatByteSize(2, static_cast<int64_t>(ProcessMemoryCounter(3)));
}

std::string WorkingSetText() {
  return FormatByteSize(2, static_cast<int64_t>(ProcessMemoryCounter(1)));
}

std::string BuildSystemReport(const TScreenSummary& screens) {
  TAppData* app = CurrentAppData();
  platform::Assert(app != nullptr, "BuildSystemReport: no application object");
  const std::string appDataFolder = app->AppDataFolder(true);
  const auto folder = [](const fs::path& p) { return platform::WithTrailingDelimiter(p).string(); };

  std::string r = "=< SYSTEM REPORT >=\r\n";
  r += "\r\n";
  r += " [APPLICATION]\r\n";
  r += "  Exe name: \t" + TAppData::ExePath() + "\r\n";
  r += "  AppDataFolder: " + appDataFolder + "\r\n";
  r += "  AppData.CurFolder: \t" + TAppData::CurFolder() + "\r\n";
  r += "  AppData.IniFile: \t" + app->IniFile() + "\r\n";
  r += "  Version: \t" + TAppData::GetVersionInfo(false);
  r += "\r\n\r\n";
  r += " [SYSTEM]\r\n";
  r += "  OS platform: \t\t" + WindowsVersionText() + "\r\n";
  r += "  OS architecture: \t" + ArchitectureText() + "\r\n";
  r += std::string("  App has admin rights: ") + (HasAdminRights() ? "True" : "False");
  r += "\r\n\r\n";
  r += " [HARDWARE]\r\n";
  r += "  Computer name: \t" + ComputerName() + "\r\n";
  r += "  User name: \t\t" + CurrentUserName() + "\r\n";
  // Screen data comes from the caller, since nothing here asks a display.
  r += "  Total monitors: \t" + std::to_string(screens.Monitors) +
       ". Screen res: " + std::to_string(screens.Width) + "x" + std::to_string(screens.Height) +
       "\r\n";
  r += "  Free space: \t\t" + DriveFreeSpaceText(platform::HomeFolder());
  r += "\r\n\r\n";
  // The Linux places that stand for the Windows shell folders.
  r += " [PATHS]\r\n";
  r += "  Windows: \t\t" + folder("/usr") + "\r\n";
  r += "  System: \t\t" + folder("/usr/bin") + "\r\n";
  r += "  Program Files: \t" + folder("/opt") + "\r\n";
  r += "  Program Files cmn: \t" + folder("/usr/share") + "\r\n";
  r += "  APPDATA: \t\t" + folder(platform::ConfigHomeFolder()) + "\r\n";
  r += "  LOCAL APPDATA: \t" + folder(DataHomeFolder()) + "\r\n";
  r += "  COMMON APPDATA: \t" + folder("/var/lib") + "\r\n";
  r += "  COMMON DOCUMENTS: \t" + folder("/usr/share/doc") + "\r\n";
  // The last line has no CR LF, so a caller that appends text must add one.
  r += "  PERSONAL: \t\t" + folder(platform::DocumentsFolder());
  return r;
}

} // namespace foundation
