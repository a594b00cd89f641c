/*
 * Converts between UTF-8 and Windows-1252 and chooses between them by testing the bytes. Reading
 * tries UTF-8 first and writing tries Windows-1252 first, and each falls back to the other
 * encoding for the whole text, so one string is not a mix of both.
 */
#include "platform/CodePage.h"

#include "platform/Utf8.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F; the holes keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = DecodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Win1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80)
      out += c;
    else if (b < 0xA0)
      AppendUtf8(out, kHigh[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

bool Utf8ToWin1252(std::string_view utf8, std::string& out) {
  // Built aside, so that out keeps its old value when a later character fails.
  std::string result;
  result.reserve(utf8.size());
  char32_t cp;
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) return false;
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      result += static_cast<char>(cp);
      continue;
    }
    bool found = false;
    for (size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] == cp) {
        // The table index gives the byte back: U+20AC is at index 0 and becomes 0x80.
        result += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  out = std::move(result);
  return true;
}

std::string AnsiToUtf8(std::string_view bytes) {
  // A lone byte 0xE9 is not valid UTF-8 and is converted, while the pair C3 A9 is valid and stays.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Win1252ToUtf8(bytes);
}

void AnsiToUtf8InPlace(std::string& bytes) {
  if (!IsValidUtf8(bytes)) bytes = Win1252ToUtf8(bytes);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  if (Utf8ToWin1252(utf8, out)) return out;
  // A single character outside the code page, or malformed input, returns the entire text
  // unchanged.
  return std::string(utf8);
}

} // namespace platform
