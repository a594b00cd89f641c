#pragma once
// Text, number, file-name and time routines of the read workbench, shared with the programs that
// show its statistics (rounding, cut decimals, numbered part files).
#include "foundation-legacy/Round51.h"

#include <cstdint>
#include <string>

namespace legacy {

bool IsAsciiDigit(char32_t ch);
// Name and the longest run of digits at the end of Text.
void SplitTrailingNumber(const std::string& Text, std::string& Name, std::string& Number);
// The number plus one, keeping the leading zeros (0009 -> 0010, 99 -> 100); a text of zeros only
// keeps its width (0 -> 1, 00 -> 01). An empty text raises " is not a valid number!".
std::string IncrementNumberText(const std::string& Digits);
std::string NextNumberedName(const std::string& Text);
// The shortest text of X with "." as point, cut (not rounded) after Decimals digits; with 0
// decimals cut before the point (KeepPoint keeps the point: "12.").
std::string FloatToTextCut(int Decimals, double X);
std::string FloatToTextCutKeepPoint(int Decimals, double X);
// "$" put in front unless there, parsed as hexadecimal; "HexToInt - Empty hex string!" for "".
int64_t HexToInt(const std::string& Text);
double PercentOf(int64_t Total, int64_t Part);
// Integer part plus 1 when the fraction is above 0.
int RoundUpFraction(double X);

// Folder + name + NextNumberedName(trailing number) + extension: reads.fastq -> reads0.fastq.
std::string IncrementFileName(const std::string& Path);
// Folder + name + Number padded with "0" to Width digits + extension.
std::string NumberedFileName(const std::string& Path, int64_t Number, int Width);

void SplitSeconds(int64_t Secs, int64_t& Days, int64_t& Hours, int64_t& Minutes, int64_t& Seconds);
// "250ms", "1.5sec", or the duration text of whole seconds from one minute on.
std::string FormatMilliseconds(int64_t Ms);

} // namespace legacy
