/*
 * Keeps an INI file in memory as sections with their lines and writes the whole model back on
 * saving. The constructor runs Load(), which sorts the lines into section headers, entries, raw
 * lines and the preamble. Reads go through FindSection() and FindEntry() and parse the stored text
 * at each call; the typed writes format their value and end in WriteString(). Changes set
 * modified_, which a successful Save() clears and the destructor tests, while refused_ blocks
 * saving for the object's whole life.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/TextLines.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b]))
    ++b;
  while (e > b && blank(s[e - 1]))
    --e;
  return std::string(s.substr(b, e - b));
}

// Replaces character by character, so a CR LF pair becomes two blanks.
std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

} // namespace

// Bytes outside A-Z compare exactly, so accented letters in UTF-8 text that differ in case are
// different names.
bool SameTextAscii(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

IniFile::IniFile(fs::path fileName) : fileName_(std::move(fileName)) { Load(); }

IniFile::~IniFile() {
  // Calls Save() and not UpdateFile(), because an exception leaving a destructor would end the
  // program. Code that has to react to a failed save calls one of them itself beforehand.
  if (modified_) Save();
}

void IniFile::Load() {
  std::string reason;
  const int fd = OpenRegularFileForReading(fileName_, &reason);
  // Without a reason the model just stays empty and refused_ stays false, so a later save may
  // still write the file.
  if (fd < 0) {
    // A pipe would block the open; neither it nor a folder is read or replaced.
    if (!reason.empty()) {
      refused_ = true;
      lastError_ = fileName_.string() + ": " + reason;
      UI().MessageBox("The settings file cannot be used. " + lastError_, ApplicationTitle(),
                      MB_OK | MB_ICONWARNING);
    }
    return;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // The mark has to go before parsing; otherwise a '[' at the start of the file would not be the
  // first character of its line and the header would be missed.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  const std::string text = AnsiToUtf8(bytes);

  Section* current = nullptr;
  for (std::string_view rawLine : SplitLineViews(text)) {
    const std::string line = Trim(rawLine);
    // Blank lines are not stored. ToText() puts its own empty line between sections.
    if (line.empty()) continue;
    if (line.front() == '[' && line.find(']') != std::string::npos) {
      // The name ends at the first ']': in "[ Main ]" that is index 7, so six characters are taken
      // and trimmed to "Main".
      const std::string name = Trim(std::string_view(line).substr(1, line.find(']') - 1));
      current = FindSection(name);
      // A repeated header continues the section already there, so both parts become one when
      // saved. Growing the vector can move the sections, but current is set anew whenever that
      // happens.
      if (!current) current = &sections_.emplace_back(Section{name, {}});
      continue;
    }
    Line entry;
    // Only the first '=' separates, so "a=b=c" gives the key "a" and the value "b=c".
    const size_t eq = line.find('=');
    if (line.front() != ';' && line.front() != '#' && eq != std::string::npos) {
      entry.key = Trim(std::string_view(line).substr(0, eq));
      entry.value = Trim(std::string_view(line).substr(eq + 1));
      entry.isEntry = true;
    } else {
      entry.raw = std::string(rawLine);
    }
    // Lines before the first header go to the preamble even when they look like entries; no read
    // finds them, but they are written back.
    if (current)
      current->lines.push_back(std::move(entry));
    else
      preamble_.emplace_back(rawLine);
  }
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
  for (const Section& s : sections_)
    if (SameTextAscii(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
  // Casting const away is allowed because this object is not const; both overloads share one
  // search.
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

// The first match wins when a key occurs twice. Raw lines are skipped, as their key is empty.
const IniFile::Line* IniFile::FindEntry(const Section& section, const std::string& key) {
  for (const Line& l : section.lines)
    if (l.isEntry && SameTextAscii(l.key, key)) return &l;
  return nullptr;
}

// The pointer leads into the model and holds only until the next change to it. Null means that the
// section or the key is missing, while an empty value gives a valid pointer to an empty string.
const std::string* IniFile::FindValue(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const Line* l = FindEntry(*s, key);
  return l ? &l->value : nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? *v : defaultValue;
}

// Takes off the sign, then the base prefix, and parses the rest as unsigned: "-0x10" becomes "10"
// in base 16, so 16, and returns -16. The whole text must be used up, so "12a" and a bare "0x"
// fail. On failure value is left untouched.
bool IniFile::TextToInt64(const std::string& text, int64_t& value) {
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() > 1 && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The negative range reaches one further than the positive one: 9223372036854775808 is accepted
  // only with a minus sign.
  const uint64_t limit =
      static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Negating while still unsigned avoids the signed overflow that the smallest int64_t would
  // cause.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int64_t IniFile::ReadInt64(const std::string& section, const std::string& key,
                           int64_t defaultValue) const {
  const std::string* v = FindValue(section, key);
  int64_t value;
  // value has no initial content and is read only after a successful parse.
  return v && TextToInt64(*v, value) ? value : defaultValue;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key,
                         int defaultValue) const {
  const int64_t v = ReadInt64(section, key, defaultValue);
  // A number too large for int gives the default instead of a cut-off value: 3000000000 is above
  // 2147483647.
  const bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(v) : defaultValue;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
  // Text that is no integer, such as "yes", gives the default.
  return ReadInt64(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key,
                          double defaultValue) const {
  const std::string* v = FindValue(section, key);
  if (!v || v->empty()) return defaultValue;
  std::string s = *v;
  // Files written under a comma locale hold "1,5".
  if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
  // std::from_chars accepts no leading '+', so it is stepped over. It ignores the locale, hence
  // the change to '.' above; "1.234,5" already holds a '.', keeps its comma and gives the default.
  const char* begin = s.data() + (s.front() == '+' ? 1 : 0);
  double value = 0;
  const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
  return value;
}

std::string IniFile::FloatToText(double value) {
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string cleanKey = OneLine(Trim(key));
  const std::string cleanValue = OneLine(value);
  AddSection(section);
  Section* s = FindSection(section);
  if (const Line* l = FindEntry(*s, cleanKey)) {
    // An equal value leaves modified_ alone, so writing back unchanged settings does not make the
    // destructor rewrite the file.
    if (l->value == cleanValue) return;
    const_cast<Line*>(l)->value = cleanValue;
  } else {
    s->lines.push_back(Line{cleanKey, cleanValue, {}, true});
  }
  modified_ = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteInt64(const std::string& section, const std::string& key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToText(value));
}

bool IniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindValue(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  // A missing section gives the same empty list as one without entries; SectionExists() tells them
  // apart.
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.isEntry) keys.push_back(l.key);
  return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.isEntry) lines.push_back(l.key + "=" + l.value);
  return lines;
}

void IniFile::AddSection(const std::string& section) {
  if (FindSection(section)) return;
  sections_.push_back(Section{OneLine(Trim(section)), {}});
  modified_ = true;
}

// Removes the section with its comments and raw lines; a missing one changes nothing and does not
// set modified_.
void IniFile::EraseSection(const std::string& section) {
  const auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&](const Section& s) { return SameTextAscii(s.name, section); });
  if (it == sections_.end()) return;
  sections_.erase(it);
  modified_ = true;
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
  Section* s = FindSection(section);
  if (!s) return;
  const auto it = std::find_if(s->lines.begin(), s->lines.end(), [&](const Line& l) {
    return l.isEntry && SameTextAscii(l.key, key);
  });
  if (it == s->lines.end()) return;
  s->lines.erase(it);
  modified_ = true;
}

std::string IniFile::ToText() const {
  std::string text;
  for (const std::string& raw : preamble_)
    text += raw + "\r\n";
  for (size_t i = 0; i < sections_.size(); ++i) {
    // The empty line separates a section from what precedes it, so a file without a preamble
    // starts directly with its first header.
    if (i > 0 || !preamble_.empty()) text += "\r\n";
    text += "[" + sections_[i].name + "]\r\n";
    for (const Line& l : sections_[i].lines)
      text += (l.isEntry ? l.key + "=" + l.value : l.raw) + "\r\n";
  }
  return text;
}

bool IniFile::Save() {
  if (refused_) return false; // lastError_ says why
  // On failure modified_ keeps its value, so pending changes are tried again by the next save or
  // by the destructor.
  if (!WriteFileAtomic(fileName_, ToText(), &lastError_)) return false;
  lastError_.clear();
  modified_ = false;
  return true;
}

void IniFile::UpdateFile() {
  if (!Save()) throw EIniFileException("Cannot save INI file: " + lastError_);
}

} // namespace platform
