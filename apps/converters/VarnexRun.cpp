/*
 * Runs one sample conversion from command-line options and composes the same command as text for
 * the generator window. RunFromArguments declares the options, copies them into Settings and calls
 * Convert, which makes the output folder, loads the input through TSmplImporter, saves its first
 * sample and writes the run log. Convert works from Settings alone, so it can also be called
 * without arguments having been parsed. The remaining functions turn the same settings into a
 * command line or a shell script and keep the generator's last paths in the key store.
 */
#include "apps/converters/VarnexRun.h"

#include "apps/converters/SmplImporter.h"
#include "oldlib/OldRoutines.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace converters {

namespace {

const char* const CrLf = "\r\n";

} // namespace

// ---------------------------------------------------------------- settings

void TVarnexSettings::SetGoodBasesNr(int Value) { GoodBasesNr = std::clamp(Value, 1, 100); }
// A value out of range moves to the nearest bound instead of being refused: 600 becomes 512 and -5
// becomes 1. The fields are public, so a direct assignment skips this.
void TVarnexSettings::SetWindLength(int Value) { WindLength = std::clamp(Value, 1, 512); }
void TVarnexSettings::SetGoodQVTresh(int Value) { GoodQVTresh = std::clamp(Value, 1, 255); }

// The same three numbers stand as initial values in TVarnexSettings and as option defaults in
// DeclareVarnexOptions; change them together. TrimEnds is left as it is.
void TVarnexSettings::SetDefaultTrimming() {
  GoodBasesNr = 75;
  WindLength = 18;
  GoodQVTresh = 25;
}

// ReadOptions fetches the values by these names, and the two generators spell them out again, so a
// renamed option must change in each of these places.
void DeclareVarnexOptions(TCommandLineReader& Reader) {
  Reader.AddFileOption("InputFile", "The input sample. The following input formats are "
                                    "supported: SCF, ABI, FASTA, SEQ, TXT, GBK.");
  // Without the option the output goes to the current folder (the program's folder is often
  // not writable here).
  Reader.AddStringOption("OutputFolder",
                         "The folder where the output file will be written. Default=current "
                         "folder.",
                         "");
  Reader.AddStringOption(
      "OutputFormat", "The following output formats are supported: SCF, FASTA, SEQ, TXT, GBK.", "");
  Reader.AddIntOption("GoodBasesNo", "GoodBasesNo parameter for trimming engine.", 75);
  Reader.AddIntOption("WindLength", "WindowLength parameter for trimming engine.", 18);
  Reader.AddIntOption("GoodQVTresh", "GoodQVTresh parameter for trimming engine.", 25);
  Reader.AddFlagOption("TrimEnds",
                       "The program will automatically trim low quality ends (if the input "
                       "sample has QV info embedded).",
                       false);
  // Off unless given, although WriteLog starts as true in TVarnexSettings: ReadOptions overwrites
  // that initial value.
  Reader.AddFlagOption("WriteLog",
                       "Write details about how the conversion went. Useful to see possible "
                       "errors you may have during conversion. The log will be written in the "
                       "output folder.",
                       false);
}

// The list comes from a reader filled by the same declarations as a real run, so the help text
// follows the options.
std::string VarnexUsage() {
  TCommandLineReader reader;
  DeclareVarnexOptions(reader);
  return "Usage: Varnex --InputFile=FILE --OutputFormat=FASTA|SEQ|TXT|SCF [options]\n"
         "Without arguments Varnex shows its command-line generator, which needs a display.\n"
         "Options:\n" +
         reader.OptionList();
}

// ---------------------------------------------------------------- the run

int TVarnexRun::RunFromArguments(const std::vector<std::string>& Arguments) {
  // The blank lines set this run apart from earlier ones in the log file, which is appended to.
  RunLog = std::string(CrLf) + CrLf;
  TCommandLineReader reader;
  // Paths begin with "/": only "-" starts an option.
  reader.AllowSlashPrefix = false;
  // Set before the arguments are handed over and the options declared, so that an error raised in
  // either step is noticed. The message itself is not used.
  reader.OnError = [this](const std::string&) { ParseFailed = true; };
  reader.SetArguments(Arguments);
  DeclareVarnexOptions(reader);
  ReadOptions(reader);
  // The conversion is tried even after a parse error; the output may then exist although the exit
  // code is 1.
  const bool converted = Convert();
  return converted && !ParseFailed ? 0 : 1;
}

void TVarnexRun::ReadOptions(TCommandLineReader& Reader) {
  Settings.InputFile = Reader.GetString("InputFile");
  Settings.OutputFolder = Reader.GetString("OutputFolder");
  Settings.OutputFormat = Reader.GetString("OutputFormat");
  Settings.WriteLog = Reader.GetFlag("WriteLog");
  Settings.SetGoodBasesNr(Reader.GetInt("GoodBasesNo"));
  Settings.SetWindLength(Reader.GetInt("WindLength"));
  Settings.SetGoodQVTresh(Reader.GetInt("GoodQVTresh"));
  Settings.TrimEnds = Reader.GetFlag("TrimEnds");
}

// The path is normalised as text, so the folder need not exist yet. With "/home/u" as current
// folder, "out/../res" gives "/home/u/res/".
std::string OutputFolderPathOf(const TVarnexSettings& Settings) {
  std::error_code ec;
  const fs::path folder = Settings.OutputFolder.empty() ? fs::current_path(ec)
                                                        : fs::absolute(Settings.OutputFolder, ec);
  return oldlib::TrailPathDelimiter(folder.lexically_normal().string());
}

std::string TVarnexRun::OutputFolderPath() const { return OutputFolderPathOf(Settings); }

void TVarnexRun::WriteRunLog(const std::string& Text) const {
  if (!Settings.WriteLog) return;
  // Convert also logs when the output folder could not be created; the text then goes to the
  // program's folder.
  const std::string folder =
      oldlib::FolderExists(OutputFolderPath()) ? OutputFolderPath() : oldlib::GetAppFolder();
  oldlib::StringToFile(folder + kVarnexName + ".Log", Text, false, true);
}

// Failed is set to the opposite of the result on both ways out.
bool TVarnexRun::Convert() {
  if (RunLog.empty()) RunLog = std::string(CrLf) + CrLf;
  const std::string folder = OutputFolderPath();
  if (!oldlib::CreateFolder(folder)) {
    RunLog += "Cannot create folder: " + folder;
    WriteRunLog(RunLog);
    Failed = true;
    return false;
  }
  // The format becomes the extension, and SaveByExtension chooses the writer by it: "/d/a.ab1"
  // with "SEQ" gives "a.SEQ" in the output folder. An extension it does not know ends as a failed
  // save.
  OutputFile = folder + oldlib::ExtractOnlyName(Settings.InputFile) + "." + Settings.OutputFormat;

  // Declared outside the try block, so its log can still be read after an exception.
  TSmplImporter importer;
  // These must precede Load, which copies them into each sample it creates.
  importer.GoodBasesNr = Settings.GoodBasesNr;
  importer.WindLength = Settings.WindLength;
  importer.GoodQVTresh = Settings.GoodQVTresh;
  RunLog += "File: " + Settings.InputFile + CrLf;
  bool saved = false;
  try {
    if (importer.Load(Settings.InputFile)) {
      // A successful Load leaves at least one sample, so index 0 exists. Of a file with several
      // records, the first is converted, and the output is named after the input file, without the
      // "_Multi_0" suffix.
      TCubObj& sample = importer.Sample(0);
      sample.TrimOnSave = Settings.TrimEnds;
      // The input file is never written over.
      if (!platform::IsSameFile(OutputFile, Settings.InputFile))
        saved = sample.SaveByExtension(OutputFile);
      // Also reached when the output would be the input itself, such as "a.SCF" converted to SCF
      // in its own folder: saved is then still false.
      if (!saved) RunLog += "ERROR: Cannot save: " + OutputFile;
      Caption = std::string(kVarnexName) + ".     Output: " + OutputFile;
    }
  } catch (const std::exception& e) {
    // An internal error of the sample ends this conversion.
    RunLog += std::string("ERROR: ") + e.what() + CrLf;
    saved = false;
  }
  RunLog += importer.Log.ErrorText();
  WriteRunLog(RunLog);
  Failed = !saved;
  return saved;
}

// ---------------------------------------------------------------- the generator

std::string UnquotableField(const TVarnexSettings& Settings) {
  // Receives the quoted text because QuoteForText needs a target; just its true or false matters
  // here. The input file is tested first, so it is the one named when both fields fail.
  std::string quoted;
  if (!TCommandLineReader::QuoteForText(Settings.InputFile, quoted)) return "Input file";
  if (!TCommandLineReader::QuoteForText(Settings.OutputFolder, quoted)) return "Output folder";
  return "";
}

std::string GenerateCommandLine(const TVarnexSettings& Settings, const std::string& ProgramName) {
  std::string input, output;
  if (!TCommandLineReader::QuoteForText(Settings.InputFile, input) ||
      !TCommandLineReader::QuoteForText(Settings.OutputFolder, output))
    return "";
  std::string line =
      ProgramName + "  --InputFile=" + input + "  --OutputFormat=" + Settings.OutputFormat;
  // An empty folder is left out, so the command writes to whatever folder is current when it is
  // run.
  if (!Settings.OutputFolder.empty()) line += "  --OutputFolder=" + output;
  // The trimming numbers are written just when trimming is on. Both flags are spelled out even
  // when off, so the command does not lean on the option defaults.
  if (Settings.TrimEnds)
    line += "  --enable-TrimEnds  --GoodBasesNo=" + std::to_string(Settings.GoodBasesNr) +
            "  --WindLength=" + std::to_string(Settings.WindLength) +
            "  --GoodQVTresh=" + std::to_string(Settings.GoodQVTresh);
  else
    line += "  --disable-TrimEnds";
  line += Settings.WriteLog ? "  --enable-WriteLog" : "  --disable-WriteLog";
  return line;
}

// Inside single quotes the shell treats nothing as special but the closing quote. Each quote in
// the text therefore closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty text gives '', which still counts as a value.
std::string ShellQuote(const std::string& Text) {
  std::string quoted = "'";
  for (char c : Text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// Paths holding both kinds of quote work here, although GenerateCommandLine returns "" for them.
// The option name stays outside the quotes; the shell joins it and the quoted value into one
// argument.
std::string GenerateShellScript(const TVarnexSettings& Settings, const std::string& ProgramPath) {
  std::string line = ShellQuote(ProgramPath) + " --InputFile=" + ShellQuote(Settings.InputFile) +
                     " --OutputFormat=" + ShellQuote(Settings.OutputFormat);
  if (!Settings.OutputFolder.empty())
    line += " --OutputFolder=" + ShellQuote(Settings.OutputFolder);
  if (Settings.TrimEnds)
    line += " --enable-TrimEnds --GoodBasesNo=" + std::to_string(Settings.GoodBasesNr) +
            " --WindLength=" + std::to_string(Settings.WindLength) +
            " --GoodQVTresh=" + std::to_string(Settings.GoodQVTresh);
  else
    line += " --disable-TrimEnds";
  line += Settings.WriteLog ? " --enable-WriteLog" : " --disable-WriteLog";
  return "#!/bin/sh\n" + line + "\n";
}

std::string DefaultScriptPath(const TVarnexSettings& Settings) {
  return OutputFolderPathOf(Settings) + "test.sh";
}

std::string WriteShellScript(const std::string& Script, const std::string& FileName) {
  // The output folder, offered first, may not exist before the first run; a folder that cannot
  // be made is reported by the write.
  oldlib::CreateFolder(fs::path(FileName).parent_path().string());
  if (!oldlib::StringToFile(FileName, Script, true, true)) return "";
  // Executable for whoever may read it.
  std::error_code ec;
  const fs::perms perms = fs::status(FileName, ec).permissions();
  // Execute permission is added where read permission exists, and the other bits stay: 0644
  // becomes 0755 and 0600 becomes 0700. An error in this step is ignored and the path is still
  // returned, since the script has been written.
  fs::perms exec = fs::perms::none;
  if ((perms & fs::perms::owner_read) != fs::perms::none) exec |= fs::perms::owner_exec;
  if ((perms & fs::perms::group_read) != fs::perms::none) exec |= fs::perms::group_exec;
  if ((perms & fs::perms::others_read) != fs::perms::none) exec |= fs::perms::others_exec;
  fs::permissions(FileName, exec, fs::perm_options::add, ec);
  return FileName;
}

std::string ReadStoredInput() {
  platform::Registry reg;
  // Used when the key does not open, and handed to ReadString as the default for the value.
  // Nothing here checks that the file exists.
  const std::string fallback =
      (platform::HomeFolder() / "DNA Welto/samples/Sequence A.scf").string();
  return reg.OpenKeyReadOnly(kVarnexRegistryKey) ? reg.ReadString("Input", fallback) : fallback;
}

std::string ReadStoredOutput() {
  platform::Registry reg;
  const std::string fallback = (platform::HomeFolder() / "output/").string();
  return reg.OpenKeyReadOnly(kVarnexRegistryKey) ? reg.ReadString("Output", fallback) : fallback;
}

// When the key cannot be opened the values are dropped without a message, so the next start offers
// the earlier ones or the fallbacks.
void StoreGeneratorValues(const std::string& Input, const std::string& Output) {
  platform::Registry reg;
  if (!reg.OpenKey(kVarnexRegistryKey, true)) return;
  reg.WriteString("Input", Input);
  reg.WriteString("Output", Output);
}

bool IsVarnexTester() {
  // With the error code, a folder that cannot be examined gives false instead of an exception.
  std::error_code ec;
  return fs::exists(platform::ProgramFolder() / kTesterMarker, ec);
}

} // namespace converters
