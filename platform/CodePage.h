#pragma once
// 8-bit text in "the system code page". One rule everywhere: bytes that are valid UTF-8 are read as
// UTF-8, anything else as Windows-1252; text is written as Windows-1252 when every character fits,
// else as UTF-8. Files made on Windows read correctly and nothing is lost on a round trip.
#include <string>
#include <string_view>

namespace platform {

bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five holes of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 controls of the same number, so that every byte converts and back.
std::string Win1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. Returns false (and leaves out unchanged) when a character does not fit
// or the input is not valid UTF-8.
bool Utf8ToWin1252(std::string_view utf8, std::string& out);

// Reads 8-bit text from a file or stream: UTF-8 when valid, else Windows-1252.
std::string AnsiToUtf8(std::string_view bytes);
// The same, in place: valid UTF-8 (every plain ASCII file) is left as it is, without a copy.
void AnsiToUtf8InPlace(std::string& bytes);

// Writes text as 8-bit: Windows-1252 when every character fits, else UTF-8 unchanged.
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace platform
