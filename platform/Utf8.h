#pragma once
// UTF-8 decoding and encoding shared by the text routines. Bytes that are not well-formed UTF-8
// decode one by one to U+DC80..U+DCFF and encode back to the same byte, so that a round trip
// through code points never loses data.
#include <string>
#include <string_view>

namespace platform {

// Decodes one well-formed sequence at bytes[i]; returns its length, or 0 when it is not well
// formed (cp is then undefined).
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& cp);

// Like DecodeUtf8, but a malformed byte gives U+DC00 + byte and length 1.
size_t DecodeUtf8Lossless(std::string_view bytes, size_t i, char32_t& cp);

// Appends cp as UTF-8; U+DC80..U+DCFF are written back as the single byte they stand for.
void AppendUtf8(std::string& out, char32_t cp);

std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);

// Number of characters (code points; a malformed byte counts as one).
size_t CharCount(std::string_view utf8);

// True when every byte is below 0x80, so that bytes and characters coincide.
bool IsAscii(std::string_view bytes);

} // namespace platform
