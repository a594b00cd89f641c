#pragma once
// A small writer of rich text (RTF) for logs and quotes: lines of coloured, optionally bold runs
// in one font. Qt has no RTF support, and these files must open in any word processor.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One stretch of text in one format. Colour is 0x00BBGGRR (red in the low byte).
struct RtfRun {
  std::string text; // UTF-8
  std::uint32_t color = 0;
  bool bold = false;
  bool operator==(const RtfRun&) const = default;
};

// One paragraph.
using RtfLine = std::vector<RtfRun>;

class RtfWriter {
public:
  explicit RtfWriter(std::string fontName = "Tahoma", int fontSizePoints = 8);

  void AddLine(RtfLine line);
  void AddLine(std::string_view text, std::uint32_t color, bool bold);

  // The whole document: header with font and colour tables, then one \par per line. Text is
  // escaped: \ { } as control symbols, tab as \tab, other characters outside ASCII as \uN with
  // '?' as the fallback, other control characters dropped.
  std::string Document() const;

private:
  std::string FFontName;
  int FFontSize;
  std::vector<RtfLine> FLines;
};

// The RTF form of plain text (escaped as in Document).
std::string RtfEscape(std::string_view utf8);

} // namespace platform
