#pragma once
// The command-line reader: declares the options a program accepts, parses the command line once
// and answers typed queries. Long options with a value (--name=value, --name value), Boolean
// switches (--enable-name, --disable-name, --name, short -abc), an optional "/" prefix, quoted
// values, unquoted file names with blanks, and values that belong to no option. Parse errors are
// reported and parsing goes on; reading an option never declared raises. The program's own
// arguments are read as the list they are; a command line held as one text (a text box, the
// program's own files) is parsed by the same rules with quotes.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace converters {

class ECommandLineParseException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A text that is no number given to a numeric option ("'abc' is not a valid integer value").
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TOptionKind : uint8_t { okString = 0, okFile = 1, okInt = 2, okFloat = 3, okFlag = 4 };

struct TProperty {
  std::string Name; // lower case
  std::string Description;
  std::string StrValue;
  bool Found = false;
  TOptionKind Kind = okString;
  bool FlagValue = false;
  bool FlagDefault = false;
  char ShortName = 0;
  int32_t IntValue = 0;
  long double FloatValue = 0;
};

class TCommandLineReader {
public:
  std::vector<TProperty> Properties;
  std::vector<std::string> Unnamed;
  bool Parsed = false;
  bool AllowSlashPrefix = true;
  std::function<void(const std::string&)> OnError;
  // Errors go to the user (a message box, or stderr without a display) besides OnError.
  bool ShowErrorsAutomatically = true;

  void AddStringOption(const std::string& Name, const std::string& Description,
                       const std::string& Default);
  void AddFileOption(const std::string& Name, const std::string& Description);
  void AddIntOption(const std::string& Name, const std::string& Description, int32_t Default);
  void AddFlagOption(const std::string& Name, const std::string& Description, bool Default,
                     char ShortName = 0);

  std::string GetString(const std::string& Name);
  int32_t GetInt(const std::string& Name);
  bool GetFlag(const std::string& Name);

  // The arguments to parse in place of the process's own (argv without the program).
  void SetArguments(std::vector<std::string> Arguments);
  // Parses the arguments (the process's, from /proc/self/cmdline, unless set) as they are: each
  // argument is one option or one value, never split or joined into a text that is parsed again.
  void ParseCommandLine();
  // The same rules over an argument list: "--name=value" or "--name" then its value; a value
  // wholly enclosed in quotes loses them; a file name that does not exist takes the following
  // arguments joined by blanks when that names an existing file (a path with blanks unquoted).
  void ParseArguments(const std::vector<std::string>& Arguments);
  // Parses a command line held as one text (a text box, a line of the program's own files).
  void ParseText(const std::string& Text);
  // One line per option: "--" + name, "=" (or " or -x" for a flag with a short name), a tab
  // and the description.
  std::string OptionList() const;

  // The value in double quotes, or in single quotes when it holds a double quote, so that
  // ParseText reads it back whole; false when it holds both kinds (no quoting can hold it).
  static bool QuoteForText(const std::string& Value, std::string& Quoted);

private:
  std::vector<std::string> FArguments;
  bool FArgumentsSet = false;

  TProperty& Declare(const std::string& Name, const std::string& Description, TOptionKind Kind);
  TProperty& Find(const std::string& Name);
  TProperty* Lookup(const std::string& Name, bool FlagsOnly);
  // Context: up to 100 characters of the command line from where parsing stopped.
  void ReportError(const std::string& Context);
  void Assign(TProperty* Option, const std::string& Value);
  void BeginParse();
  // A long option's name: sets a flag (nullptr back) or gives the option that takes a value;
  // Unknown is set for a name that is no option.
  TProperty* ApplyLongOption(const std::string& Name, bool& Unknown);
  void ApplyShortFlags(const std::string& Letters);
  // Assigns the value of argument Index (quotes that enclose it whole removed); a file name may
  // take the following arguments. The index of the last argument used.
  size_t AssignArgument(TProperty* Option, const std::vector<std::string>& Arguments, size_t Index,
                        const std::string& Value);
};

// StrToInt / StrToFloat: a decimal text (the float with '.'), else EConvertError.
int32_t StrToInt(const std::string& Text);
long double StrToFloat(const std::string& Text);

} // namespace converters
