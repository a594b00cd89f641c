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

// One character as UTF-8.
std::string CharToUtf8(char32_t cp);

std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);

// Number of characters (code points; a malformed byte counts as one).
size_t CharCount(std::string_view utf8);

// True when every byte is below 0x80, so that bytes and characters coincide.
bool IsAscii(std::string_view bytes);

// Case folding for comparisons that ignore case: the capitals of ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic become small letters; other characters stay. A character and
// its folded form have the same UTF-8 length.
char32_t FoldChar(char32_t cp);
// The text with every character folded; malformed bytes are kept. The result is as long as the
// text, with each character at the same offset, so offsets found in it hold for the text.
std::string FoldCase(std::string_view text);
// Byte offset of the first occurrence of sub in text at or after from, ignoring case; npos when
// there is none (an empty sub is found at from).
size_t FindIgnoringCase(std::string_view text, std::string_view sub, size_t from = 0);

} // namespace platform
