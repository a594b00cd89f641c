/*
 * Reads and writes typed values in one section of an INI file, turning colours, fonts and dates
 * into text that stays readable in the file. The constructor settles the path, either the caller's
 * or that of the current application object, and sees to the folder. The typed Read and Write
 * calls add FSection to the key and hand over to platform::IniFile, so SetSection redirects the
 * calls that come after it. Colours and dates pass through the free conversion pairs first; each
 * pair has to stay inverse, or stored settings would come back as their defaults.
 */
#include "foundation/ccINIFile.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace foundation {

namespace {

struct NamedColor {
  TColor color;
  const char* name;
};

// A system colour is an index with the clSystemColor bits set, so it can't be confused with the
// plain RGB entry of the same number.
constexpr TColor Sys(int index) { return clSystemColor | static_cast<TColor>(index); }

// Both conversions scan from the top, so the first entry with a matching value or name wins. Index
// 25 has no entry, so Sys(25) is written as a hexadecimal number.
constexpr std::array kColorNames = {
    NamedColor{clBlack, "clBlack"},
    NamedColor{clMaroon, "clMaroon"},
    NamedColor{clGreen, "clGreen"},
    NamedColor{clOlive, "clOlive"},
    NamedColor{clNavy, "clNavy"},
    NamedColor{clPurple, "clPurple"},
    NamedColor{clTeal, "clTeal"},
    NamedColor{clGray, "clGray"},
    NamedColor{clSilver, "clSilver"},
    NamedColor{clRed, "clRed"},
    NamedColor{clLime, "clLime"},
    NamedColor{clYellow, "clYellow"},
    NamedColor{clBlue, "clBlue"},
    NamedColor{clFuchsia, "clFuchsia"},
    NamedColor{clAqua, "clAqua"},
    NamedColor{clWhite, "clWhite"},
    NamedColor{0xC0DCC0, "clMoneyGreen"},
    NamedColor{0xF0CAA6, "clSkyBlue"},
    NamedColor{0xF0FBFF, "clCream"},
    NamedColor{0xA4A0A0, "clMedGray"},
    NamedColor{clNone, "clNone"},
    NamedColor{clDefault, "clDefault"},
    NamedColor{Sys(0), "clScrollBar"},
    NamedColor{Sys(1), "clBackground"},
    NamedColor{Sys(2), "clActiveCaption"},
    NamedColor{Sys(3), "clInactiveCaption"},
    NamedColor{Sys(4), "clMenu"},
    NamedColor{Sys(5), "clWindow"},
    NamedColor{Sys(6), "clWindowFrame"},
    NamedColor{Sys(7), "clMenuText"},
    NamedColor{Sys(8), "clWindowText"},
    NamedColor{Sys(9), "clCaptionText"},
    NamedColor{Sys(10), "clActiveBorder"},
    NamedColor{Sys(11), "clInactiveBorder"},
    NamedColor{Sys(12), "clAppWorkSpace"},
    NamedColor{Sys(13), "clHighlight"},
    NamedColor{Sys(14), "clHighlightText"},
    NamedColor{Sys(15), "clBtnFace"},
    NamedColor{Sys(16), "clBtnShadow"},
    NamedColor{Sys(17), "clGrayText"},
    NamedColor{Sys(18), "clBtnText"},
    NamedColor{Sys(19), "clInactiveCaptionText"},
    NamedColor{Sys(20), "clBtnHighlight"},
    NamedColor{Sys(21), "cl3DDkShadow"},
    NamedColor{Sys(22), "cl3DLight"},
    NamedColor{Sys(23), "clInfoText"},
    NamedColor{Sys(24), "clInfoBk"},
    NamedColor{Sys(26), "clHotLight"},
    NamedColor{Sys(27), "clGradientActiveCaption"},
    NamedColor{Sys(28), "clGradientInactiveCaption"},
    NamedColor{Sys(29), "clMenuHighlight"},
    NamedColor{Sys(30), "clMenuBar"},
};

// Runs while the base class is being constructed, so it takes the path as an argument and touches
// no member.
std::string ResolveIniPath(const std::string& forcedPath) {
  return forcedPath.empty() ? TQuarnIniFile::ProgramIniFile() : forcedPath;
}

using namespace std::chrono;
// Day 0 of a date-time value: 1.0 is 1899-12-31 and 2.0 is 1900-01-01.
constexpr sys_days kDateTimeEpoch = sys_days{year{1899} / December / 30};

} // namespace

std::string ColorToString(TColor color) {
  for (const NamedColor& named : kColorNames)
    if (named.color == color) return named.name;
  // Nine characters and the terminator fit easily; 0x123456, which has no name, becomes
  // "$00123456".
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", color);
  return text;
}

bool StringToColor(const std::string& text, TColor& color) {
  for (const NamedColor& named : kColorNames)
    if (platform::SameTextAscii(text, named.name)) {
      color = named.color;
      return true;
    }
  int64_t value = 0;
  // The range admits a 32-bit value written as signed or unsigned. On failure color keeps what the
  // caller put there.
  if (!platform::IniFile::TextToInt64(text, value) || value < INT32_MIN || value > UINT32_MAX)
    return false;
  color = static_cast<TColor>(value);
  return true;
}

std::string DateToText(double dateTime) {
  // floor drops the time of day towards the past, also before day 0: 1.75 gives 1899-12-31, and
  // -0.25 gives 1899-12-29, where a plain cast would give day 0.
  const year_month_day date{kDateTimeEpoch + days{static_cast<int64_t>(std::floor(dateTime))}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

bool TextToDate(const std::string& text, double& dateTime) {
  int y = 0;
  unsigned m = 0;
  unsigned d = 0;
  char tail = 0;
  // The fourth conversion exists to catch trailing text: "2024-01-05x" fills tail, gives 4 and is
  // refused.
  if (std::sscanf(text.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) != 3) return false;
  const year_month_day date{year{y}, month{m}, day{d}};
  // The pattern accepts any numbers, so impossible dates such as 2023-02-29 are stopped here.
  if (!date.ok()) return false;
  dateTime = static_cast<double>((sys_days{date} - kDateTimeEpoch).count());
  return true;
}

// --- TQuarnIniFile ---

std::string TQuarnIniFile::ProgramIniFile() {
  const TAppData* app = CurrentAppData();
  platform::Assert(app != nullptr, "AppName is empty!");
  return app->IniFile();
}

// A bare file name has no parent folder and must skip ForceDirectories, which asserts a non-empty
// path. Of its results, 0 (already there) and 1 (created) are both fine.
TQuarnIniFile::TQuarnIniFile(const std::string& SectionName, const std::string& ForcedPath)
    : platform::IniFile(ResolveIniPath(ForcedPath)), FSection(SectionName) {
  const std::filesystem::path folder = FileName().parent_path();
  if (!folder.empty() && ForceDirectories(folder) < 0)
    MsgBugReport("Cannot create folder: " + folder.string(), "TQuarnIniFile.Create");
}

std::string TQuarnIniFile::Read(const std::string& Ident, const std::string& Default) const {
  return ReadString(FSection, Ident, Default);
}
std::string TQuarnIniFile::Read(const std::string& Ident, const char* Default) const {
  return ReadString(FSection, Ident, Default);
}
int TQuarnIniFile::Read(const std::string& Ident, int Default) const {
  return ReadInteger(FSection, Ident, Default);
}
bool TQuarnIniFile::Read(const std::string& Ident, bool Default) const {
  return ReadBool(FSection, Ident, Default);
}
double TQuarnIniFile::Read(const std::string& Ident, double Default) const {
  return ReadFloat(FSection, Ident, Default);
}
void TQuarnIniFile::Write(const std::string& Ident, const std::string& Value) {
  WriteString(FSection, Ident, Value);
}
// Without this overload a string literal would convert to bool rather than to std::string, and
// Write(Ident, "text") would store a boolean.
void TQuarnIniFile::Write(const std::string& Ident, const char* Value) {
  WriteString(FSection, Ident, Value);
}
void TQuarnIniFile::Write(const std::string& Ident, int Value) {
  WriteInteger(FSection, Ident, Value);
}
void TQuarnIniFile::Write(const std::string& Ident, bool Value) {
  WriteBool(FSection, Ident, Value);
}
void TQuarnIniFile::Write(const std::string& Ident, double Value) {
  WriteFloat(FSection, Ident, Value);
}
bool TQuarnIniFile::ValueExists(const std::string& Ident) const {
  return platform::IniFile::ValueExists(FSection, Ident);
}

TColor TQuarnIniFile::ReadColor(const std::string& Ident, TColor Default) const {
  // Default travels as text too, so a missing key yields Default again by way of StringToColor,
  // and unreadable text yields it directly.
  TColor color = Default;
  return StringToColor(Read(Ident, ColorToString(Default)), color) ? color : Default;
}

void TQuarnIniFile::WriteColor(const std::string& Ident, TColor Value) {
  Write(Ident, ColorToString(Value));
}

void TQuarnIniFile::Write(const std::string& Ident, const FontStruct& Font) {
  Write(Ident, "");
  Write(Ident + "Name", Font.Name);
  WriteColor(Ident + "Color", Font.Color);
  Write(Ident + "Size", Font.Size);
  Write(Ident + "Style", Font.Style);
}

FontStruct TQuarnIniFile::Read(const std::string& Ident) const {
  FontStruct font;
  // The name key decides whether a font was stored; the plain Ident key that Write also sets is
  // not consulted.
  if (!ValueExists(Ident + "Name")) return font;
  font.Name = Read(Ident + "Name", "Arial");
  font.Color = ReadColor(Ident + "Color", 0);
  font.Size = Read(Ident + "Size", 8);
  font.Style = Read(Ident + "Style", 0);
  return font;
}

void TQuarnIniFile::WriteDate_(const std::string& Ident, double Value) {
  Write(Ident, DateToText(Value));
}

double TQuarnIniFile::ReadDate_(const std::string& Ident, double Default) const {
  double date = Default;
  return TextToDate(Read(Ident, ""), date) ? date : Default;
}

// Stores the number itself, so the time of day survives, which WriteDate_ drops.
void TQuarnIniFile::WriteDateEx(const std::string& Ident, double Value) { Write(Ident, Value); }

double TQuarnIniFile::ReadDateEx(const std::string& Ident, double Default) const {
  return Read(Ident, Default);
}

// Reads the program's file from disk, whatever path an object was given, so values still held by a
// live object are not in it. FileToString throws when the file can't be read.
std::string TQuarnIniFile::AsString() { return FileToString(ProgramIniFile()); }

} // namespace foundation
