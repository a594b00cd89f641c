/*
 * Turns RTF bytes into paragraphs of coloured, bold or plain runs in one pass. Run walks the
 * braces and keeps a stack of formats, ControlWord splits off a word and its number, and Apply
 * changes the format or emits text. Text reaches the current line through AddDecoded, which merges
 * neighbours of equal format; hex-escaped bytes wait in a buffer first, so they must be flushed
 * before other text or a line end. Parsing stops when the outermost group closes, and a failed
 * parse leaves no lines.
 */
#include "platform/RtfReader.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace platform {
namespace {

// Format in force inside one group. It is copied at '{' and restored at '}', so a change made in a
// group ends with it, and a nested group inherits skip.
struct GroupState {
  std::uint32_t color = 0;
  bool bold = false;
  bool skip = false; // inside a destination whose text is not document text
  int unicodeSkip = 1;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::size_t kMaxGroupDepth = 1000;

class Parser {
public:
  Parser(std::string_view rtf, std::vector<RtfLine>& lines) : FText(rtf), FLines(lines) {}

  bool Run() {
    std::vector<GroupState> stack;
    GroupState state;
    std::size_t& i = FPos;
    while (i < FText.size()) {
      const char c = FText[i];
      if (c == '{') {
        // Real documents nest a few levels; a file of nothing but braces is refused before its
        // group stack outgrows the file.
        if (stack.size() >= kMaxGroupDepth) return false;
        stack.push_back(state);
        FDepth = stack.size();
        ++i;
        // The backslash-star mark counts directly after the brace; it flags a destination that a
        // reader may ignore, so the whole group is skipped.
        if (FText.compare(i, 2, "\\*") == 0) state.skip = true;
      } else if (c == '}') {
        if (stack.empty()) return false;
        // Compared before the pop: the table ends with the group that held \colortbl, not with a
        // group nested in it.
        if (FInColorTable && stack.size() == FColorTableDepth) FInColorTable = false;
        state = stack.back();
        stack.pop_back();
        FDepth = stack.size();
        ++i;
        if (stack.empty()) {
          FinishDocument();
          return true;
        }
      } else if (c == '\\') {
        ++i;
        ControlWord(state);
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else {
        ++i;
        if (state.skip) {
          // Each semicolon closes one colour. A table that begins with ";" therefore gets an entry
          // 0, which keeps later entries at the index that \cf uses.
          if (FInColorTable && c == ';') EndColorEntry();
          continue;
        }
        AddText(state, std::string(1, c));
      }
    }
    return false; // the outer group never closed
  }

private:
  std::string_view FText;
  std::vector<RtfLine>& FLines;
  std::size_t FPos = 0;
  std::size_t FDepth = 0;
  RtfLine FCurrent;
  bool FLineOpen = false;
  std::string FPendingBytes; // \'hh bytes of one run, decoded together
  GroupState FPendingState;
  int FPendingSkip = 0; // characters still to skip after a \uN
  std::vector<std::uint32_t> FColors;
  bool FInColorTable = false;
  std::uint32_t FColorEntry = 0;
  std::size_t FColorTableDepth = 0;

  void AddText(const GroupState& state, const std::string& utf8) {
    FlushBytes();
    AddDecoded(state, utf8);
  }

  void AddDecoded(const GroupState& state, const std::string& utf8) {
    if (FPendingSkip > 0) {
      --FPendingSkip;
      return;
    }
    FLineOpen = true;
    if (!FCurrent.empty() && FCurrent.back().color == state.color &&
        FCurrent.back().bold == state.bold)
      FCurrent.back().text += utf8;
    else
      FCurrent.push_back(RtfRun{utf8, state.color, state.bold});
  }

  void AddByte(const GroupState& state, unsigned char byte) {
    if (FPendingSkip > 0) {
      --FPendingSkip;
      return;
    }
    // A buffer holds bytes of one format, remembered in FPendingState, so they keep that format
    // even if their group closes before they are decoded.
    if (!FPendingBytes.empty() &&
        (FPendingState.color != state.color || FPendingState.bold != state.bold))
      FlushBytes();
    FPendingState = state;
    FPendingBytes += static_cast<char>(byte);
  }

  void FlushBytes() {
    if (FPendingBytes.empty()) return;
    const std::string bytes = std::move(FPendingBytes);
    FPendingBytes.clear();
    AddDecoded(FPendingState, AnsiToUtf8(bytes));
  }

  void EndLine() {
    FlushBytes();
    FLines.push_back(std::move(FCurrent));
    FCurrent.clear();
    FLineOpen = false;
  }

  void FinishDocument() {
    FlushBytes();
    // Adds a last paragraph that has no \par. After a closing \par the flag is false, so no extra
    // empty line appears.
    if (FLineOpen) EndLine();
  }

  void EndColorEntry() {
    FColors.push_back(FColorEntry);
    FColorEntry = 0;
  }

  void ControlWord(GroupState& state) {
    std::size_t& i = FPos;
    if (i >= FText.size()) return;
    const char c = FText[i];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i;
      ControlSymbol(state, c);
      return;
    }
    const std::size_t start = i;
    // For "\cf2 Text" the word is "cf", the number 2, and the one space after it is swallowed.
    // Text such as "\b  x" keeps its second space.
    while (i < FText.size() && std::isalpha(static_cast<unsigned char>(FText[i])))
      ++i;
    const std::string_view word = FText.substr(start, i - start);
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    if (i < FText.size() && FText[i] == '-') {
      negative = true;
      ++i;
    }
    while (i < FText.size() && std::isdigit(static_cast<unsigned char>(FText[i]))) {
      hasParam = true;
      // Further digits are consumed but ignored once the value reaches 1000000000, which keeps it
      // below ten thousand million.
      if (param < 1000000000) param = param * 10 + (FText[i] - '0');
      ++i;
    }
    if (negative) param = -param;
    if (i < FText.size() && FText[i] == ' ') ++i; // the delimiter belongs to the word
    Apply(state, word, hasParam, param);
  }

  void ControlSymbol(GroupState& state, char c) {
    if (c == '\'') {
      const int hi = FPos < FText.size() ? HexValue(FText[FPos]) : -1;
      const int lo = FPos + 1 < FText.size() ? HexValue(FText[FPos + 1]) : -1;
      // FPos still stands after the quote, so the malformed digits are read as ordinary text.
      if (hi < 0 || lo < 0) return;
      FPos += 2;
      if (!state.skip) AddByte(state, static_cast<unsigned char>(hi * 16 + lo));
      return;
    }
    if (state.skip) return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
      AddText(state, std::string(1, c));
      break;
    case '~':
      AddText(state, "\xC2\xA0");
      break;
    case '_':
      AddText(state, "\xE2\x80\x91");
      break;
    case '\r':
    case '\n':
      EndLine();
      break; // a backslash before a line break is a paragraph
    default:
      break; // optional hyphen and the like
    }
  }

  void Apply(GroupState& state, std::string_view word, bool hasParam, long param) {
    if (word == "colortbl") {
      state.skip = true;
      FInColorTable = true;
      FColorTableDepth = FDepth;
      FColors.clear();
      return;
    }
    if (FInColorTable && state.skip) {
      // Red goes in the low byte, as in RtfRun: \red255\green0\blue1 gives 0x0100FF.
      if (word == "red") FColorEntry = (FColorEntry & ~0xFFu) | (param & 0xFF);
      if (word == "green") FColorEntry = (FColorEntry & ~0xFF00u) | ((param & 0xFF) << 8);
      if (word == "blue") FColorEntry = (FColorEntry & ~0xFF0000u) | ((param & 0xFF) << 16);
      return;
    }
    if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict" ||
        word == "header" || word == "footer" || word == "object" || word == "filetbl" ||
        word == "listtable" || word == "listoverridetable" || word == "generator") {
      state.skip = true;
      return;
    }
    if (word == "uc") {
      // Handled before the skip test and stored in the group state, so the former count returns
      // when the group closes.
      state.unicodeSkip = hasParam && param >= 0 ? static_cast<int>(param) : 1;
      return;
    }
    if (state.skip) return;
    if (word == "par" || word == "line") {
      EndLine();
    } else if (word == "tab") {
      AddText(state, "\t");
    } else if (word == "cf") {
      FlushBytes();
      // Index 0, a negative index and one past the table all give colour 0. With three entries, 1
      // and 2 are looked up.
      state.color = param > 0 && static_cast<std::size_t>(param) < FColors.size()
                        ? FColors[static_cast<std::size_t>(param)]
                        : 0;
    } else if (word == "b") {
      FlushBytes();
      // \b and \b1 switch bold on, \b0 switches it off.
      state.bold = !hasParam || param != 0;
    } else if (word == "plain") {
      FlushBytes();
      state.bold = false;
      state.color = 0;
    } else if (word == "u" && hasParam) {
      // The number is a signed 16-bit value: -10179 becomes the unit 0xD83D.
      AddUnicode(state, static_cast<std::uint16_t>(static_cast<std::int16_t>(param)));
    }
  }

  void AddUnicode(const GroupState& state, std::uint16_t unit) {
    FlushBytes();
    FPendingSkip = 0;
    if (unit >= 0xD800 && unit < 0xDC00) {
      FHighSurrogate = unit;
    } else if (unit >= 0xDC00 && unit < 0xE000 && FHighSurrogate) {
      std::string utf8;
      // Units 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(utf8, 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      AddDecoded(state, utf8);
      FHighSurrogate = 0;
    } else {
      std::string utf8;
      // A surrogate without its partner stands for no character.
      AppendUtf8(utf8, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
      AddDecoded(state, utf8);
      FHighSurrogate = 0;
    }
    // Set last, or AddDecoded would drop the character itself. It also applies after a high
    // surrogate, so the fallback between the two halves is not taken as text.
    FPendingSkip = state.unicodeSkip; // the fallback characters that follow
  }

  char32_t FHighSurrogate = 0;
};

} // namespace

bool LooksLikeRtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

bool ReadRtf(std::string_view rtf, std::vector<RtfLine>& lines) {
  lines.clear();
  if (!LooksLikeRtf(rtf)) return false;
  Parser parser(rtf, lines);
  if (!parser.Run()) {
    lines.clear();
    return false;
  }
  return true;
}

} // namespace platform
