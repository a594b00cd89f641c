/*
 * Turns names, numbers, file paths and times into text, and some text back into numbers. The
 * routines share no state, so they can be called in any order. The naming ones build on each
 * other: a text is split into name and trailing digits, the digits are incremented as text, and
 * IncrementFileName applies this to the stem between folder and extension.
 */
#include "foundation-legacy/WorkbenchRoutines.h"

#include "foundation-legacy/FileRoutines.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace legacy {

bool IsAsciiDigit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

// Scans backwards from the end, so digits inside the name stay there: a1b22 gives a1b and 22. Name
// must not be the same string as Text, because it is assigned before Number is cut from Text.
void SplitTrailingNumber(const std::string& Text, std::string& Name, std::string& Number) {
  size_t start = Text.size();
  while (start > 0 && IsAsciiDigit(static_cast<unsigned char>(Text[start - 1])))
    --start;
  Name = Text.substr(0, start);
  Number = Text.substr(start);
}

std::string IncrementNumberText(const std::string& Digits) {
  if (Digits.empty()) throw std::invalid_argument(" is not a valid number!");
  for (char c : Digits)
    if (!IsAsciiDigit(static_cast<unsigned char>(c)))
      throw std::invalid_argument(Digits + " is not a valid number!");
  // Decimal addition on the text itself: any length, and the width stays unless it overflows.
  std::string result = Digits;
  size_t i = result.size();
  while (i > 0) {
    --i;
    if (result[i] != '9') {
      ++result[i];
      return result;
    }
    result[i] = '0';
  }
  // Reached only when every digit was 9 and has become 0.
  return "1" + result;
}

std::string NextNumberedName(const std::string& Text) {
  if (Text.empty()) return "0";
  std::string name;
  std::string number;
  SplitTrailingNumber(Text, name, number);
  if (number.empty()) return Text + "0";
  return name + IncrementNumberText(number);
}

namespace {

std::string ShortestText(double X) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", X);
  std::string text = buffer;
  // The C locale may print a decimal comma, but CutText searches for a point.
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

std::string CutText(int Decimals, double X, bool KeepPoint) {
  std::string text = ShortestText(X);
  const size_t point = text.find('.');
  // Whole numbers have no point to cut at, and cutting 1.5e+20 would lose its exponent, so both
  // come back unchanged.
  if (point == std::string::npos || text.find_first_of("eE") != std::string::npos) return text;
  // For 3.14159 and 2 decimals the point is at 1, so 1 + 1 + 2 = 4 characters stay: 3.14.
  if (Decimals > 0) return text.substr(0, std::min(text.size(), point + 1 + size_t(Decimals)));
  return text.substr(0, KeepPoint ? point + 1 : point);
}

} // namespace

std::string FloatToTextCut(int Decimals, double X) { return CutText(Decimals, X, false); }

std::string FloatToTextCutKeepPoint(int Decimals, double X) { return CutText(Decimals, X, true); }

int64_t HexToInt(const std::string& Text) {
  if (Text.empty()) throw std::invalid_argument("HexToInt - Empty hex string!");
  const std::string digits = Text[0] == '$' ? Text.substr(1) : Text;
  size_t used = 0;
  int64_t value = 0;
  try {
    // Parsed as unsigned so that all 64 bits can be used: FFFFFFFFFFFFFFFF gives -1. A larger
    // value throws and ends in the error below.
    value = static_cast<int64_t>(std::stoull(digits, &used, 16));
  } catch (const std::exception&) {
    used = 0;
  }
  // stoull stops quietly at the first foreign character and accepts a sign or a leading space, so
  // these are checked here.
  if (digits.empty() || used != digits.size() || digits[0] == '-' || digits[0] == '+' ||
      digits[0] == ' ')
    throw std::invalid_argument("'$" + digits + "' is not a valid integer value");
  return value;
}

double PercentOf(int64_t Total, int64_t Part) {
  return static_cast<double>(Part) * 100.0 / static_cast<double>(Total);
}

int RoundUpFraction(double X) {
  const double whole = std::trunc(X);
  return static_cast<int>(whole) + (X - whole > 0 ? 1 : 0);
}

namespace {

struct RPathParts {
  std::string Folder, Name, Ext;
};

RPathParts SplitPath(const std::string& Path) {
  const std::filesystem::path p(Path);
  std::string folder = p.parent_path().string();
  // parent_path drops the closing slash except at the root; the callers join the parts by plain
  // concatenation.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return {folder, p.stem().string(), p.extension().string()};
}

} // namespace

std::string IncrementFileName(const std::string& Path) {
  const RPathParts parts = SplitPath(Path);
  std::string name;
  std::string number;
  SplitTrailingNumber(parts.Name, name, number);
  return parts.Folder + name + NextNumberedName(number) + parts.Ext;
}

std::string NumberedFileName(const std::string& Path, int64_t Number, int Width) {
  const RPathParts parts = SplitPath(Path);
  std::string digits = std::to_string(Number);
  if (static_cast<int>(digits.size()) < Width)
    digits.insert(0, static_cast<size_t>(Width) - digits.size(), '0');
  return parts.Folder + parts.Name + digits + parts.Ext;
}

// 90061 seconds give 1 day, 25 % 24 = 1 hour, 1501 - 1440 - 60 = 1 minute and 1 second.
void SplitSeconds(int64_t Secs, int64_t& Days, int64_t& Hours, int64_t& Minutes, int64_t& Seconds) {
  Days = Secs / 86400;
  Hours = Secs / 3600 % 24;
  Minutes = Secs / 60 - Days * 1440 - Hours * 60;
  Seconds = Secs - Days * 86400 - Hours * 3600 - Minutes * 60;
}

std::string FormatMilliseconds(int64_t Ms) {
  if (Ms < 1000) return std::to_string(Ms) + "ms";
  if (Ms < 60000) return FloatToTextCut(3, static_cast<double>(Ms) / 1000.0) + "sec";
  return FormatDuration(Ms / 1000);
}

} // namespace legacy
