/*
 * Matches a command line against the declared options and stores the values in them.
 * ParseArguments takes a ready list and ParseText a single string; they differ in how a value is
 * delimited, but share BeginParse, ApplyLongOption, ApplyShortFlags and Assign. In both, the
 * option still waiting for its value is held in a local pointer, and a value that meets no waiting
 * option goes to Unnamed. Options must be declared before the first query, because that query
 * triggers the parse.
 */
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

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(name, ec);
}

// The process's arguments without the program path.
std::vector<std::string> ProcessArguments() {
  // Each argument in this file ends with a zero byte, so blanks and empty arguments survive
  // exactly as they were passed. If the file cannot be opened, the list is simply empty.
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

// The value without the quotes that enclose it whole ("a b" or 'a b'); else as it is.
std::string Unquoted(const std::string& value) {
  // The first repeat of the opening quote must be the last character. Thus "a b" loses its quotes,
  // while "a" "b" in one argument and a lone quote stay untouched.
  const bool enclosed = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
                        value.find(value[0], 1) == value.size() - 1;
  return enclosed ? value.substr(1, value.size() - 2) : value;
}

} // namespace

// from_chars accepts a minus but no plus, so one leading plus is skipped by hand. The whole text
// must be used up and fit in 32 bits: "+5" gives 5, while "12x", "+" and "2147483648" raise.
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

// The number is read with double precision and only then widened. from_chars also understands
// "inf" and "nan", which the finite test turns away.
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
  // The reference returned points into the vector and holds only until the next option is added,
  // so the Add methods use it at once and do not keep it.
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
  // The default is kept as text too, so GetString answers for an integer option that was not
  // given.
  p.StrValue = std::to_string(Default);
}

void TCommandLineReader::AddFlagOption(const std::string& Name, const std::string& Description,
                                       bool Default, char ShortName) {
  TProperty& p = Declare(Name, Description, okFlag);
  // The default is stored separately because naming the flag sets it to the opposite of the
  // default, not of its current value.
  p.FlagValue = p.FlagDefault = Default;
  p.ShortName = ShortName;
}

TProperty& TCommandLineReader::Find(const std::string& Name) {
  // The first query parses the command line, unless one of the parse methods has already run.
  // Numeric conversion errors can therefore come out of a plain getter.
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

// Unlike Find, this neither starts a parse nor raises: the parser itself uses it and needs a null
// for an unknown name.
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
  // Tells an empty list from none given, so that setting no arguments does not fall back to the
  // process's own. A parse already done is not repeated by this call.
  FArgumentsSet = true;
}

bool TCommandLineReader::QuoteForText(const std::string& Value, std::string& Quoted) {
  // Double quotes are tried first: my file becomes "my file", and a value holding a double quote
  // gets single ones. On false, Quoted is left as it was.
  for (const char quote : {'"', '\''})
    if (Value.find(quote) == std::string::npos) {
      Quoted = quote + Value + quote;
      return true;
    }
  return false;
}

void TCommandLineReader::ParseCommandLine() {
  ParseArguments(FArgumentsSet ? FArguments : ProcessArguments());
}

void TCommandLineReader::ReportError(const std::string& Context) {
  std::string message;
  if (Properties.empty()) {
    message = "you are not allowed to use command line options starting with -";
  } else {
    message = "Parse error at this position: " + Context.substr(0, ErrorContext) + CrLf +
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
  // The text is stored before it is converted, and a text that is no number raises EConvertError
  // out of the running parse.
  Option->StrValue = Value;
  if (Option->Kind == okInt) Option->IntValue = StrToInt(Value);
  if (Option->Kind == okFloat) Option->FloatValue = StrToFloat(Value);
}

// Clears what the last parse found, but not the option values: an option missing from the new
// command line keeps its earlier value. Parsed is set before any argument is read, so later
// queries do not start another parse.
void TCommandLineReader::BeginParse() {
  Unnamed.clear();
  for (TProperty& p : Properties)
    p.Found = false;
  Parsed = true;
}

// A null result has two meanings, a switch fully dealt with or a name not known, and Unknown tells
// them apart. A non-null result is an option that still needs its value.
TProperty* TCommandLineReader::ApplyLongOption(const std::string& Name, bool& Unknown) {
  Unknown = false;
  const bool enable = StartsWithNoCase(Name, "enable-");
  const bool disable = StartsWithNoCase(Name, "disable-");
  // The numbers 7 and 8 below are the lengths of "enable-" and "disable-". These prefixes set the
  // flag outright, whatever its default, and they are tested first, so an option declared with
  // such a beginning is not found by its full name.
  if (enable || disable) {
    // An unknown switch is passed over silently.
    if (TProperty* flag = Lookup(Name.substr(enable ? 7 : 8), true)) {
      flag->FlagValue = enable;
      flag->Found = true;
    }
    return nullptr;
  }
  TProperty* option = Lookup(Name, false);
  if (option == nullptr) {
    Unknown = true;
    return nullptr;
  }
  option->Found = true;
  if (option->Kind != okFlag) return option;
  // Working from the default makes repetition harmless: for a flag that is on by default, --name
  // turns it off however often it appears.
  option->FlagValue = !option->FlagDefault;
  return nullptr;
}

// Letters are compared with case, each one on its own, so -ab acts like -a -b. A letter that no
// flag uses is passed over without a report.
void TCommandLineReader::ApplyShortFlags(const std::string& Letters) {
  for (const char letter : Letters)
    for (TProperty& prop : Properties)
      if (prop.Kind == okFlag && prop.ShortName != 0 && prop.ShortName == letter) {
        prop.FlagValue = !prop.FlagDefault;
        prop.Found = true;
      }
}

// ---------------------------------------------------------------- the arguments as they are

size_t TCommandLineReader::AssignArgument(TProperty* Option,
                                          const std::vector<std::string>& Arguments, size_t Index,
                                          const std::string& Value) {
  std::string value = Unquoted(Value);
  if (Option != nullptr && Option->Kind == okFile) {
    // A file whose name really is in quotes keeps them.
    if (value != Value && FileExists(Value) && !FileExists(value)) value = Value;
    // A path with blanks given unquoted arrives as several arguments.
    if (!FileExists(value)) {
      std::string joined = value;
      // Tries ever longer joins until one names an existing file: "my", "run.txt" become "my
      // run.txt" if that exists. An argument starting with "-" ends the search. If nothing fits,
      // only the first piece is assigned and the rest are read as ordinary arguments.
      for (size_t next = Index + 1; next < Arguments.size() && !Arguments[next].starts_with('-');
           ++next) {
        joined += ' ' + Arguments[next];
        if (FileExists(joined)) {
          Assign(Option, joined);
          return next;
        }
      }
    }
  }
  Assign(Option, value);
  // The index returned is the last argument used, so the caller's loop goes on with the one after
  // it.
  return Index;
}

void TCommandLineReader::ParseArguments(const std::vector<std::string>& Arguments) {
  BeginParse();
  // The arguments from position At of argument I on, as the error message shows them.
  const auto context = [&](size_t I, size_t At) {
    std::string text = Arguments[I].substr(std::min(At, Arguments[I].size()));
    for (size_t j = I + 1; j < Arguments.size() && text.size() < ErrorContext; ++j)
      text += ' ' + Arguments[j];
    return text;
  };
  TProperty* current = nullptr;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& arg = Arguments[i];
    // While the slash prefix is allowed, an argument such as /data/x is read as an option name,
    // even right after --name. Written as --name=/data/x it stays a value, since only the first
    // character of an argument is tested.
    const bool slash = AllowSlashPrefix && arg.starts_with('/');
    if (!arg.starts_with('-') && !slash) {
      i = AssignArgument(current, Arguments, i, arg);
      current = nullptr;
      continue;
    }
    // A new option drops one still waiting, which then keeps the value it had.
    current = nullptr;
    if (slash || arg.starts_with("--")) {
      const size_t nameStart = slash ? 1 : 2;
      const size_t nameEnd = std::min(arg.find_first_of(" =", nameStart), arg.size());
      bool unknown = false;
      TProperty* option = ApplyLongOption(arg.substr(nameStart, nameEnd - nameStart), unknown);
      if (unknown) ReportError(context(i, nameEnd));
      // After a flag or an unknown name, option is null here, so the text behind "=" lands in
      // Unnamed.
      if (nameEnd < arg.size()) // "--name=value": the value is the rest of this argument
        i = AssignArgument(option, Arguments, i, arg.substr(nameEnd + 1));
      else
        current = option;
    } else if (arg.size() > 1) {
      ApplyShortFlags(arg.substr(1));
    } else {
      ReportError(context(i, 0));
    }
  }
}

// ---------------------------------------------------------------- a command line as one text

void TCommandLineReader::ParseText(const std::string& Text) {
  BeginParse();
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
    // This test also meets the character right after "=", so a value beginning with "-" must be
    // quoted in a text: --n="-5" gives -5, while --n=-5 reads 5 as a short flag.
    if (c == '-' || slash) {
      current = nullptr;
      const bool isLong = slash || (p + 1 < len && Text[p + 1] == '-');
      if (isLong) {
        const size_t nameStart = p + (slash ? 1 : 2);
        size_t nameEnd = nameStart;
        while (nameEnd < len && Text[nameEnd] != ' ' && Text[nameEnd] != '=')
          ++nameEnd;
        bool unknown = false;
        current = ApplyLongOption(Text.substr(nameStart, nameEnd - nameStart), unknown);
        if (unknown) ReportError(Text.substr(nameEnd));
        // Steps over the blank or "=" that ended the name, so the next round starts at the value.
        p = nameEnd + 1;
      } else if (p + 1 < len && Text[p + 1] != ' ') {
        const size_t end = std::min(Text.find(' ', p + 1), len);
        ApplyShortFlags(Text.substr(p + 1, end - p - 1));
        p = end + 1;
      } else {
        ReportError(Text.substr(p));
        p += 2;
      }
      continue;
    }

    // A value; a quote (also right after "=") starts a quoted value.
    const size_t start = p;
    std::string value;
    size_t end = 0;
    if (c == '"' || c == '\'') {
      end = Text.find(c, start + 1);
      // A quote that is never closed takes everything up to the end of the text.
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
          // With no words left to add, the whole rest of the text becomes the file name and
          // parsing ends. Words that look like options are taken in on the way, so an unquoted
          // name of a file that does not exist belongs last.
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
    // Skips the closing quote or the blank after the value; at the end of the text this passes len
    // and ends the loop.
    p = end + 1;
  }
}

} // namespace converters
