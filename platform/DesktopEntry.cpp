/*
 * Builds the text of desktop entries in two layers of escaping. DesktopExecLine quotes arguments
 * for the Exec syntax, and DesktopEntryText then escapes the finished value for the file, so
 * callers pass unescaped values to it. An argument a$b becomes "a\$b" in the first layer and
 * "a\\$b" in the file.
 */
#include "platform/DesktopEntry.h"

namespace platform {

std::string DesktopEntryEscape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string DesktopExecArgument(const std::string& arg) {
  // An empty argument is written as "", otherwise it would vanish from the line.
  bool needsQuotes = arg.empty();
  std::string inner;
  for (const char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      inner += '\\';
      needsQuotes = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\'' || c == '>' || c == '<' ||
               c == '~' || c == '|' || c == '&' || c == ';' || c == '*' || c == '?' || c == '#' ||
               c == '(' || c == ')') {
      needsQuotes = true;
    }
    // Doubling keeps a literal %f from being read as a field code; it needs no quotes.
    if (c == '%') inner += '%';
    inner += c;
  }
  return needsQuotes ? '"' + inner + '"' : inner;
}

std::string DesktopExecLine(const std::vector<std::string>& argv, const std::string& fieldCodes) {
  std::string line;
  for (const auto& a : argv) {
    if (!line.empty()) line += ' ';
    line += DesktopExecArgument(a);
  }
  // Added without quoting, so that the percent signs stay single and keep their meaning.
  if (!fieldCodes.empty()) line += ' ' + fieldCodes;
  return line;
}

std::string DesktopEntryText(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string text = "[Desktop Entry]\n";
  for (const auto& [key, value] : keys)
    text += key + "=" + DesktopEntryEscape(value) + "\n";
  return text;
}

std::string DesktopFileComponent(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return {};
  std::string out;
  for (const char c : name)
    out += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  return out;
}

} // namespace platform
