#pragma once
// The lowest layer of the library: the standard message boxes and their captions, the busy
// cursor, acoustic signals, number, duration and byte-size texts, and small string routines.
//
// Text is UTF-8. Routines that count, pad, cut or give positions (PadRight, PadWithZeros,
// PadLeftWithText, LeadingZeros, InsertCharEvery, CopyFromTo, FirstChar, LastChar,
// RemoveLastChar, LastPosOfChar, PosInsensitive, FirstCharIs, ReplaceChar, CountChar,
// ReplaceNonAnsiChars) work on Unicode characters, so positions are 1-based character
// positions. The others look only for ASCII characters or whole substrings, where bytes and
// characters give the same result. Ignoring case folds letters as platform::FoldCase does
// (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic).
//
// Positions are 1-based. Number texts always use '.' as the decimal separator.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// --- Cursor ---
void CursorBusy();
void CursorDefault();
void EmptyDummy();

// --- Message boxes (through platform::UI(), captions from platform::ApplicationTitle()) ---

// Shows Text (after UnescapeEnters) with the buttons and icon of Flags (platform::MB_...);
// Caption empty means the application title. An empty Text shows nothing and returns 0; else
// the button pressed (platform::IDOK, ...).
int ShowMsgBox(const std::string& text, const std::string& caption = "", unsigned flags = 0);
void ShowInfo(const std::string& text);
void ShowInfo(const std::string& text, const std::string& caption);
void ShowWarning(const std::string& text);
void ShowError(const std::string& text);
void MsgBugReport(const std::string& text, const std::string& where);

// --- Numbers, durations and sizes ---
std::string Int2Str(int64_t value);
// Fixed-point text with `digits` decimals: the value is taken to 16 significant digits, then
// rounded to the decimals half away from zero. With removeZeros, trailing "0"s and then a
// trailing '.' go. Raises EAssertionFailed for digits < 1, NaN and infinities.
std::string FormatRealDigits(uint8_t digits, bool removeZeros, long double value);
// "0 Bytes", "<n> bytes", then KB, MB, GB and TB with `decimals` (1..255) decimals.
std::string FormatBytes(int decimals, int64_t size);
// A date-time span (days as the whole part): "2 days 3h:4m", "5m :12s". The sign is ignored.
std::string FormatDuration(double span);
std::string LeadingZeros(const std::string& text, int64_t maxValue);
std::string PadWithZeros(const std::string& text, int len);
std::string PadRight(const std::string& text, char32_t ch, int len);
// Pad is put in front until the text is at least len characters, then the first len
// characters are kept (a longer text is cut).
std::string PadLeftWithText(const std::string& text, const std::string& pad, int len);

// --- Strings ---
// Separator after every `count` characters except after the last group; asserts count >= 1.
std::string InsertCharEvery(char32_t separator, const std::string& text, int count);
void ReplaceChar(std::string& text, char32_t oldCh, char32_t newCh);
std::string ReplaceCharCopy(const std::string& text, char32_t oldCh, char32_t newCh);
// Every occurrence of oldText, ignoring case.
std::string ReplaceString(const std::string& text, const std::string& oldText,
                          const std::string& newText);
std::string RemoveSpaces(const std::string& text);
std::string RemoveEnters(const std::string& text);
std::string ReplaceEnters(const std::string& text, const std::string& newText);
std::string RemoveLastEnter(const std::string& text);
std::string RemoveLastSpace(const std::string& text);
std::string RemoveLastChar(const std::string& text);
std::string CopyBeforeLast(const std::string& text, const std::string& sub);
std::string RemoveDigits(const std::string& text);
std::string RemoveControlChars(const std::string& text);
std::string ReplaceNonAnsiChars(const std::string& text, char32_t ch);
std::string TrimEnters(const std::string& text);
// The text without the characters up to the blank (spaces and controls) at either end.
std::string_view TrimBlanks(std::string_view text);
// & < > and " as character entities; with apostrophe also ' (as "&apos;", which XML knows
// and HTML 4 does not).
std::string EscapeMarkup(std::string_view text, bool apostrophe);
// "CRLF " and " CRLF" become "CRLF", then every "CRLF" becomes a line break (CR LF).
std::string UnescapeEnters(const std::string& text);
// The pieces between delimiters; an empty text gives no piece.
std::vector<std::string> SplitToStringList(const std::string& text, const std::string& delimiter);
// The lines of text (CR, LF or CR LF); a final line break opens no further line.
std::vector<std::string> TextToStringList(const std::string& text);
std::string CopyAfterText(const std::string& text, const std::string& marker);
std::string CopyBeforeText(const std::string& text, const std::string& marker);
std::string CopyFromText(const std::string& text, const std::string& marker);
std::string CopyUntilText(const std::string& text, const std::string& marker);
// Characters from..to, both included, clipped to the text; empty when to < from.
std::string CopyFromTo(const std::string& text, int from, int to);
std::string FirstChar(const std::string& text);
std::string LastChar(const std::string& text);
bool FirstCharIs(const std::string& text, char32_t ch);
int LastPosOfChar(char32_t ch, const std::string& text);
int WordCount(const std::string& text);
int CountOccurrences(const std::string& sub, const std::string& text, bool caseSensitive);
// Characters equal to ch; the char overload counts bytes of 8-bit text.
int CountChar(char32_t ch, const std::string& text);
int CountChar(char ch, const std::string& text);
int PosInsensitive(const std::string& sub, const std::string& text);
// True when sub occurs (overlapping occurrences counted) more than n times.
bool OccursMoreThan(const std::string& sub, const std::string& text, int n);

// --- Sounds ---
// Plays a WAV file without waiting; nothing when the file does not exist.
void PlayWavFile(const std::filesystem::path& fileName);
void PlayBeep(int frequency, int duration);
void BeepAbort(); // an operation was aborted
void BeepError(); // nothing to select, action not possible
void BeepShort(); // a move that is not possible, such as past the edge of a grid

} // namespace foundation
