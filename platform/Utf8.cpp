/*
 * Converts between UTF-8 bytes and code points, and builds counting, case folding and searching on
 * that. Loops over whole texts step with the lossless decoder, which takes at least one byte and
 * so always advances. Malformed bytes travel as code points from the low surrogate range, which
 * the strict decoder refuses and the encoder turns back into single bytes.
 */
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace platform {

size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& cp) {
  const auto b0 = static_cast<uint8_t>(bytes[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // below 0x80, and is refused.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refusing surrogates also keeps the lossless marks unambiguous: ED B2 80 would otherwise decode
  // to U+DC80, the mark for a lone byte 0x80, and be written back as one byte instead of three.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

size_t DecodeUtf8Lossless(std::string_view bytes, size_t i, char32_t& cp) {
  const size_t len = DecodeUtf8(bytes, i, cp);
  if (len != 0) return len;
  // ASCII bytes always decode, so the byte here is 0x80 or more and the result lies in U+DC80 to
  // U+DCFF.
  cp = 0xDC00 + static_cast<uint8_t>(bytes[i]);
  return 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
    // This range must be tested before the three-byte branch, which would also accept it and write
    // three bytes.
    out += static_cast<char>(cp - 0xDC00);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string CharToUtf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::u32string Utf8ToU32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  char32_t cp;
  for (size_t i = 0; i < utf8.size();) {
    i += DecodeUtf8Lossless(utf8, i, cp);
    out += cp;
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text)
    AppendUtf8(out, cp);
  return out;
}

size_t CharCount(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  size_t count = 0;
  char32_t cp;
  for (size_t i = 0; i < utf8.size(); ++count)
    i += DecodeUtf8Lossless(utf8, i, cp);
  return count;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

char32_t FoldChar(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp < 0xC0) return cp;
  // U+00D7 is the multiplication sign, which has no small form.
  if (cp <= 0xDE && cp != 0xD7) return cp + 32;                   // Latin-1
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131) { // Latin Extended-A pairs
    const bool oddPairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    return oddPairs ? (cp % 2 == 1 ? cp + 1 : cp) : (cp % 2 == 0 ? cp + 1 : cp);
  }
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32; // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                // Cyrillic
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++i;
    } else {
      // A malformed byte passes FoldChar unchanged and comes back as the same byte, so the offsets
      // after it do not shift.
      i += DecodeUtf8Lossless(text, i, cp);
      AppendUtf8(out, FoldChar(cp));
    }
  }
  return out;
}

size_t FindIgnoringCase(std::string_view text, std::string_view sub, size_t from) {
  // Both texts are folded in full on every call. The byte offset from fits the folded text because
  // folding keeps lengths; one past the end gives npos.
  return FoldCase(text).find(FoldCase(sub), from);
}

} // namespace platform
