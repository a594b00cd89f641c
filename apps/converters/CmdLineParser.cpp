#include "apps/converters/CmdLineParser.h"

#include "platform/UserInteraction.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace converters {

namespace {

const char* const CrLf = "\r\n";
constexpr size_t ErrorContext = 100;

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(name, ec);
}

// The process's arguments without the program path.
std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\0') continue;
    args.push_back(raw.substr(start, i - start));
    start = i + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::string Quoted(const std::string& value) {
  const char quote = value.find('"') == std::string::npos ? '"' : '\'';
  return quote + value + quote;
}

} // namespace

int32_t StrToInt(const std::string& Text) {
  int32_t value = 0;
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  // One sign at most: "+-5" is no number.
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (Text.empty() || ec != std::errc() || ptr != last)
    throw EConvertError("'" + Text + "' is not a valid integer value");
  return value;
}

long double StrToFloat(const std::string& Text) {
  double value = 0;
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (Text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value))
    throw EConvertError("'" + Text + "' is not a valid floating point value");
  return value;
}

// ---------------------------------------------------------------- declaring and reading

TProperty& TCommandLineReader::Declare(const std::string& Name, const std::string& Description,
                                       TOptionKind Kind) {
  TProperty p;
  p.Name = Lower(Name);
  p.Description = Description;
  p.Kind = Kind;
  Properties.push_back(p);
  return Properties.back();
}

void TCommandLineReader::AddStringOption(const std::string& Name, const std::string& Description,
                                         const std::string& Default) {
  Declare(Name, Description, okString).StrValue = Default;
}

void TCommandLineReader::AddFileOption(const std::string& Name, const std::string& Description) {
  Declare(Name, Description, okFile);
}

void TCommandLineReader::AddIntOption(const std::string& Name, const std::string& Description,
                                      int32_t Default) {
  TProperty& p = Declare(Name, Description, okInt);
  p.IntValue = Default;
  p.StrValue = std::to_string(Default);
}

void TCommandLineReader::AddFlagOption(const std::string& Name, const std::string& Description,
                                       bool Default, char ShortName) {
  TProperty& p = Declare(Name, Description, okFlag);
  p.FlagValue = p.FlagDefault = Default;
  p.ShortName = ShortName;
}

TProperty& TCommandLineReader::Find(const std::string& Name) {
  if (!Parsed) ParseCommandLine();
  const std::string name = Lower(Name);
  for (TProperty& p : Properties)
    if (p.Name == name) return p;
  throw ECommandLineParseException("Property not found: " + name);
}

std::string TCommandLineReader::GetString(const std::string& Name) { return Find(Name).StrValue; }

int32_t TCommandLineReader::GetInt(const std::string& Name) {
  const TProperty& p = Find(Name);
  if (p.Kind != okInt) throw ECommandLineParseException("No integer property: " + Lower(Name));
  return p.IntValue;
}

bool TCommandLineReader::GetFlag(const std::string& Name) {
  const TProperty& p = Find(Name);
  if (p.Kind != okFlag) throw ECommandLineParseException("No flag property: " + Lower(Name));
  return p.FlagValue;
}

TProperty* TCommandLineReader::Lookup(const std::string& Name, bool FlagsOnly) {
  const std::string name = Lower(Name);
  for (TProperty& p : Properties)
    if ((!FlagsOnly || p.Kind == okFlag) && p.Name == name) return &p;
  return nullptr;
}

std::string TCommandLineReader::OptionList() const {
  std::string text;
  for (const TProperty& p : Properties) {
    text += "--" + p.Name;
    if (p.Kind != okFlag)
      text += "=";
    else if (p.ShortName != 0)
      text += std::string(" or -") + p.ShortName;
    text += "\t" + p.Description + CrLf;
  }
  return text;
}

// ---------------------------------------------------------------- parsing

void TCommandLineReader::SetArguments(std::vector<std::string> Arguments) {
  FArguments = std::move(Arguments);
  FArgumentsSet = true;
}

std::string TCommandLineReader::JoinArguments(const std::vector<std::string>& Arguments) {
  std::string text;
  for (const std::string& arg : Arguments) {
    if (!text.empty()) text += ' ';
    const size_t eq = arg.find('=');
    const bool option = arg.starts_with('-') && eq != std::string::npos;
    // A value that begins with a quote would otherwise open a quoted value.
    const std::string value = option ? arg.substr(eq + 1) : arg;
    const bool plain = arg.find(' ') == std::string::npos && !value.starts_with('"') &&
                       !value.starts_with('\'') && !arg.empty();
    if (plain)
      text += arg;
    else if (option)
      text += arg.substr(0, eq + 1) + Quoted(arg.substr(eq + 1));
    else
      text += Quoted(arg);
  }
  return text;
}

void TCommandLineReader::ParseCommandLine() {
  ParseText(JoinArguments(FArgumentsSet ? FArguments : ProcessArguments()));
}

void TCommandLineReader::ReportError(const std::string& Text, size_t Position) {
  std::string message;
  if (Properties.empty()) {
    message = "you are not allowed to use command line options starting with -";
  } else {
    message = "Parse error at this position: " +
              Text.substr(std::min(Position, Text.size()), ErrorContext) + CrLf +
              "The following command line options are valid: " + CrLf + OptionList();
  }
  if (OnError) OnError(message);
  if (ShowErrorsAutomatically)
    platform::UI().MessageBox(message, platform::ApplicationTitle(),
                              platform::MB_OK | platform::MB_ICONERROR);
}

void TCommandLineReader::Assign(TProperty* Option, const std::string& Value) {
  if (Option == nullptr) {
    Unnamed.push_back(Value);
    return;
  }
  Option->StrValue = Value;
  if (Option->Kind == okInt) Option->IntValue = StrToInt(Value);
  if (Option->Kind == okFloat) Option->FloatValue = StrToFloat(Value);
}

void TCommandLineReader::ParseText(const std::string& Text) {
  Unnamed.clear();
  for (TProperty& p : Properties)
    p.Found = false;
  Parsed = true;
  TProperty* current = nullptr;
  const size_t len = Text.size();
  size_t p = 0;
  while (p < len) {
    const char c = Text[p];
    if (c == ' ') {
      ++p;
      continue;
    }
    const bool slash = c == '/' && AllowSlashPrefix;
    if (c == '-' || slash) {
      current = nullptr;
      const bool isLong = slash || (p + 1 < len && Text[p + 1] == '-');
      if (isLong) {
        const size_t nameStart = p + (slash ? 1 : 2);
        size_t nameEnd = nameStart;
        while (nameEnd < len && Text[nameEnd] != ' ' && Text[nameEnd] != '=')
          ++nameEnd;
        const std::string name = Text.substr(nameStart, nameEnd - nameStart);
        const bool enable = StartsWithNoCase(name, "enable-");
        const bool disable = StartsWithNoCase(name, "disable-");
        if (enable || disable) {
          // An unknown switch is passed over silently.
          if (TProperty* flag = Lookup(name.substr(enable ? 7 : 8), true)) {
            flag->FlagValue = enable;
            flag->Found = true;
          }
        } else if (TProperty* option = Lookup(name, false)) {
          option->Found = true;
          if (option->Kind == okFlag)
            option->FlagValue = !option->FlagDefault;
          else
            current = option;
        } else {
          ReportError(Text, nameEnd);
        }
        p = nameEnd + 1;
      } else if (p + 1 < len && Text[p + 1] != ' ') {
        size_t q = p + 1;
        for (; q < len && Text[q] != ' '; ++q)
          for (TProperty& prop : Properties)
            if (prop.Kind == okFlag && prop.ShortName != 0 && prop.ShortName == Text[q]) {
              prop.FlagValue = !prop.FlagDefault;
              prop.Found = true;
            }
        p = q + 1;
      } else {
        ReportError(Text, p);
        p += 2;
      }
      continue;
    }

    // A value.
    const size_t start = p;
    std::string value;
    size_t end = 0;
    if (c == '"' || c == '\'') {
      end = Text.find(c, start + 1);
      if (end == std::string::npos) end = len;
      value = Text.substr(start + 1, end - start - 1);
    } else {
      end = Text.find(' ', start);
      if (end == std::string::npos) end = len;
      value = Text.substr(start, end - start);
      if (current != nullptr && current->Kind == okFile) {
        // A file name with blanks, unquoted: take words until a file of that name exists.
        while (!FileExists(value)) {
          size_t q = end;
          while (q < len && Text[q] == ' ')
            ++q;
          if (end >= len || q >= len) {
            Assign(current, Text.substr(start));
            return;
          }
          end = Text.find(' ', q);
          if (end == std::string::npos) end = len;
          value = Text.substr(start, end - start);
        }
      }
    }
    TProperty* option = current;
    current = nullptr;
    Assign(option, value);
    p = end + 1;
  }
}

} // namespace converters
