#pragma once
// How long the tutorial strip shows one row: a time per word plus a reading pause, and a fixed
// time for the blank row that separates groups of messages.
#include <string>

namespace foundation {

// The blank row (one space).
inline constexpr const char* kBlankRow = " ";
inline constexpr int kDefaultTimePerWord = 320; // milliseconds per word
inline constexpr int kReadingPause = 1500;      // milliseconds after the words
inline constexpr int kBlankRowTime = 3500;

// Milliseconds the row stays: words x TimePerWord + 1500, or 3500 for the blank row.
int MessageDisplayTime(const std::string& Row, int TimePerWord);

} // namespace foundation
