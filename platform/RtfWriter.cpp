#include "platform/RtfWriter.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace platform {
namespace {

void AppendUnicode(std::string& out, char32_t cp) {
  // \uN takes a signed 16-bit value; characters beyond the BMP go as a surrogate pair.
  auto unit = [&out](unsigned u) {
    out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
  };
  if (cp > 0xFFFF) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

std::string ColorEntry(std::uint32_t color) {
  return "\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) +
         "\\blue" + std::to_string((color >> 16) & 0xFF) + ";";
}

} // namespace

std::string RtfEscape(std::string_view text) {
  // Text that is not UTF-8 is taken as 8-bit, as everywhere else.
  const std::string converted = IsValidUtf8(text) ? std::string() : AnsiToUtf8(text);
  const std::string_view utf8 = IsValidUtf8(text) ? text : std::string_view(converted);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(utf8, i, cp);
    i += length > 0 ? length : 1; // valid by now; never stall
    if (length == 0) cp = 0xFFFD;
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20 || cp == 0x7F) {
      // Line breaks and other controls have no place inside a run.
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      AppendUnicode(out, cp);
    }
  }
  return out;
}

RtfWriter::RtfWriter(std::string fontName, int fontSizePoints)
    : FFontName(std::move(fontName)), FFontSize(std::max(fontSizePoints, 1)) {}

void RtfWriter::AddLine(RtfLine line) { FLines.push_back(std::move(line)); }

void RtfWriter::AddLine(std::string_view text, std::uint32_t color, bool bold) {
  FLines.push_back(RtfLine{RtfRun{std::string(text), color, bold}});
}

std::string RtfWriter::Document() const {
  // Colour table: index 0 is "auto"; every colour used gets its own entry, in order of use.
  std::vector<std::uint32_t> colors;
  for (const RtfLine& line : FLines)
    for (const RtfRun& run : line)
      if (std::find(colors.begin(), colors.end(), run.color & 0xFFFFFF) == colors.end())
        colors.push_back(run.color & 0xFFFFFF);

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 " +
                    RtfEscape(FFontName) + ";}}\r\n{\\colortbl ;";
  for (std::uint32_t color : colors)
    out += ColorEntry(color);
  out += "}\r\n\\viewkind4\\pard\\f0\\fs" + std::to_string(FFontSize * 2) + "\r\n";
  for (const RtfLine& line : FLines) {
    for (const RtfRun& run : line) {
      const auto index =
          std::find(colors.begin(), colors.end(), run.color & 0xFFFFFF) - colors.begin();
      out += "\\cf" + std::to_string(index + 1) + (run.bold ? "\\b " : "\\b0 ");
      out += RtfEscape(run.text);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

} // namespace platform
