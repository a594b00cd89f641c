#pragma once
// Varnex without its window: the options of its command line, the conversion run they drive,
// the command line that the generator window composes, and the generator's stored values.
// No Qt: a command-line run never loads the GUI libraries.
#include "apps/converters/CmdLineParser.h"

#include <string>
#include <vector>

namespace converters {

inline constexpr const char* kVarnexName = "Varnex";
inline constexpr const char* kVarnexTitle = "Varnex - A Batch DNA Sample Converter";
inline constexpr const char* kVarnexRegistryKey = "Software\\Tumbra\\Varnex";
inline constexpr const char* kTesterMarker = "ViziZora.wrk";
// The output formats of the generator's list, in its order.
inline const std::vector<std::string> kOutputFormats = {"FASTA", "SEQ", "TXT", "SCF"};

// What the window's fields hold; the setters of the three trimming values clamp like the spin
// edits (1..100, 1..512, 1..255).
struct TVarnexSettings {
  std::string InputFile;
  std::string OutputFolder; // may be relative or empty (the current folder)
  std::string OutputFormat;
  bool TrimEnds = false;
  bool WriteLog = true;
  int GoodBasesNr = 75;
  int WindLength = 18;
  int GoodQVTresh = 25;

  void SetGoodBasesNr(int Value);
  void SetWindLength(int Value);
  void SetGoodQVTresh(int Value);
  void SetDefaultTrimming();
};

// Declares the options of Varnex's command line on a reader, in their order.
void DeclareVarnexOptions(TCommandLineReader& Reader);
// How to call Varnex: a usage line and the option list.
std::string VarnexUsage();

class TVarnexRun {
public:
  TVarnexSettings Settings;
  std::string RunLog;     // the run's text (the memo and the log file)
  std::string OutputFile; // empty until the run got that far
  std::string Caption;    // the window caption after a successful load
  bool ParseFailed = false;
  bool Failed = false;

  // The whole run from the arguments (argv without the program): exit code 0 on success, 1 on
  // any failure (a parse error, a number that is none, a file that does not load or save).
  int RunFromArguments(const std::vector<std::string>& Arguments);
  // Reads the options into Settings (a non-numeric number raises EConvertError).
  void ReadOptions(TCommandLineReader& Reader);
  // Steps from the output folder on: converts, writes the run log; false on failure.
  bool Convert();

  // The output folder made absolute against the current folder, with a trailing '/'.
  std::string OutputFolderPath() const;
  // Appends Text to "Varnex.Log" in the output folder (or the program's folder when that does
  // not exist) when WriteLog is set.
  void WriteRunLog(const std::string& Text) const;
};

// The output folder of the settings made absolute against the current folder, with a trailing
// '/' (the current folder when empty).
std::string OutputFolderPathOf(const TVarnexSettings& Settings);

// The generator's command line: the program name, then each option after two blanks, the input
// file and the output folder in double quotes (single quotes when the name holds a double quote).
// "" when one of them holds both kinds of quote, which no command line can quote.
std::string GenerateCommandLine(const TVarnexSettings& Settings, const std::string& ProgramName);
// The caption of the field that holds both kinds of quote ("Input file", "Output folder"), or "".
std::string UnquotableField(const TVarnexSettings& Settings);
// The same command as a shell script: the program by its absolute path and every value quoted
// so that no character of a path is interpreted by the shell.
std::string GenerateShellScript(const TVarnexSettings& Settings, const std::string& ProgramPath);
// Where "Write command line" offers to put the script: "test.sh" in the output folder.
std::string DefaultScriptPath(const TVarnexSettings& Settings);
// Writes the script as FileName, executable; its path, or "" when it cannot be written (after a
// message).
std::string WriteShellScript(const std::string& Script, const std::string& FileName);
// A text in single quotes for the shell.
std::string ShellQuote(const std::string& Text);

// The generator's last input file and output folder ("Input", "Output" of the key store).
std::string ReadStoredInput();
std::string ReadStoredOutput();
void StoreGeneratorValues(const std::string& Input, const std::string& Output);

// The tester marker file lies in the program's folder.
bool IsVarnexTester();

} // namespace converters
