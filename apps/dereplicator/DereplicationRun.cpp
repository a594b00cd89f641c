/*
 * Builds the cd-hit-est command from the options, runs it and passes its output on line by line.
 * CommandLineArgs is the one source of the arguments: the readable text and the argument vector
 * both derive from it, so a new option belongs there. The vector holds unquoted arguments for
 * RunCdHit, whereas the test script passes them through ShellQuotedLine to keep each one whole.
 */
#include "apps/dereplicator/DereplicationRun.h"

#include "foundation-legacy/ShellRoutines.h"
#include "foundation/ccIO.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace dereplicator {

// The ranges join without gaps from 75 to 100, so 95 gives 8 and 80 gives 5. Anything else throws,
// and because CommandLineArgs calls this, no argument list is made for such an identity.
int WordLength(int IdentityPercent) {
  if (IdentityPercent >= 91 && IdentityPercent <= 100) return 8;
  if (IdentityPercent >= 88 && IdentityPercent <= 90) return 7;
  if (IdentityPercent >= 85 && IdentityPercent <= 87) return 6;
  if (IdentityPercent >= 80 && IdentityPercent <= 84) return 5;
  if (IdentityPercent >= 75 && IdentityPercent <= 79) return 4;
  throw std::invalid_argument("Invalid -c parameter!");
}

std::string PercentAsFraction(int Percent) {
  // Whole numbers of percent: exact in decimal, so no binary fraction can cut a digit away.
  const bool negative = Percent < 0;
  // Widened before the sign changes, because negating the smallest int would overflow.
  const long long p = negative ? -static_cast<long long>(Percent) : Percent;
  std::string text = (negative ? "-" : "") + std::to_string(p / 100);
  const long long cents = p % 100;
  if (cents != 0) {
    // Both digits are written first, so 5 becomes "0.05"; a trailing zero then goes, and 90
    // becomes "0.9". 100 leaves no remainder and stays "1".
    std::string decimals = {static_cast<char>('0' + cents / 10),
                            static_cast<char>('0' + cents % 10)};
    if (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

std::vector<std::string> CommandLineArgs(const TDereplicateOptions& o) {
  std::vector<std::string> a;
  const auto add = [&a](const char* option, const std::string& value) {
    a.emplace_back(option);
    a.push_back(value);
  };
  const auto num = [](int v) { return std::to_string(v); };
  add("-l", num(o.MinLength));
  add("-c", PercentAsFraction(o.Identity));
  add("-n", num(WordLength(o.Identity)));
  // The switch is inverted: fast clustering passes 0. The same holds for -B, where 0 keeps the
  // sequences in memory.
  add("-g", o.FastClustering ? "0" : "1");
  add("-r", o.BothStrands ? "1" : "0");
  if (o.GlobalIdentity) {
    add("-G", "1");
  } else {
    add("-G", "0");
    add("-s", PercentAsFraction(o.LengthDiffPercent));
    add("-S", num(o.LengthDiffBases));
    add("-aL", PercentAsFraction(o.CoverLongerPercent));
    add("-AL", num(o.CoverLongerBases));
    add("-aS", PercentAsFraction(o.CoverShorterPercent));
    add("-AS", num(o.CoverShorterBases));
    add("-A", num(o.CoverBoth));
    add("-uL", PercentAsFraction(o.UnmatchedLongerPercent));
    add("-uS", PercentAsFraction(o.UnmatchedShorterPercent));
    add("-U", num(o.UnmatchedBases));
  }
  add("-B", o.SequencesInRam ? "0" : "1");
  add("-M", num(o.MaxMemoryMb));
  add("-T", o.AllCores ? "0" : num(o.Cores));
  add("-p", o.PrintOverlap ? "1" : "0");
  add("-d", num(o.DescriptionLength));
  add("-b", num(o.Bandwidth));
  add("-t", num(o.Tolerance));
  add("-match", num(o.MatchScore));
  add("-mismatch", num(o.MismatchScore));
  add("-gap", num(o.GapOpenScore));
  add("-gap-ext", num(o.GapExtScore));
  add("-i", o.InputFile);
  add("-o", o.OutputFile);
  return a;
}

std::string CommandLineParams(const TDereplicateOptions& Options) {
  const std::vector<std::string> args = CommandLineArgs(Options);
  std::string text;
  for (size_t i = 0; i < args.size(); ++i) {
    // A file name is recognised by the option before it, so -i and -o must stay directly in front
    // of their values.
    const bool fileName = i > 0 && (args[i - 1] == "-i" || args[i - 1] == "-o");
    text += fileName ? " \"" + args[i] + "\"" : " " + args[i];
  }
  return text;
}

std::vector<std::string> BuildArgv(const std::string& Program, const TDereplicateOptions& Options) {
  std::vector<std::string> argv{Program};
  for (std::string& arg : CommandLineArgs(Options))
    argv.push_back(std::move(arg));
  return argv;
}

std::string ShellQuotedLine(const std::vector<std::string>& Argv) {
  std::string line;
  for (const std::string& arg : Argv) {
    if (!line.empty()) line += ' ';
    // An empty argument is not plain: it has to appear as '' or the shell would drop it.
    const bool plain =
        !arg.empty() && arg.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "abcdefghijklmnopqrstuvwxyz"
                                              "0123456789-_./:=+,") == std::string::npos;
    if (plain) {
      line += arg;
      continue;
    }
    line += '\'';
    for (const char c : arg) {
      // Nothing can be escaped within single quotes, so a quote closes the string, adds an escaped
      // quote and opens it again: it's becomes 'it'\''s'.
      if (c == '\'')
        line += "'\\''";
      else
        line += c;
    }
    line += '\'';
  }
  return line;
}

std::string OutputNameOf(const std::string& InputFile) {
  return foundation::AppendToFileName(InputFile, "-Dereplicated");
}

std::string ClusterFileOf(const std::string& OutputFile) { return OutputFile + ".clstr"; }

std::string FindCdHitProgram(const std::string& SystemFolder) {
  std::error_code ec;
  const fs::path own = fs::path(SystemFolder) / "che";
  // With the error code a failed check counts as absent instead of throwing, and the search path
  // is tried next.
  if (fs::is_regular_file(own, ec)) return own.string();
  return platform::FindProgramOnPath("cd-hit-est").string();
}

std::string CmdLineTesterScript(const std::vector<std::string>& Argv) {
  return "#!/bin/sh\nclear\n" + ShellQuotedLine(Argv) +
         "\nprintf 'Press Enter to continue...'\nread dummy\n";
}

bool WriteCmdLineTester(const std::string& Folder, const std::vector<std::string>& Argv,
                        std::string& Error) {
  const fs::path script = fs::path(Folder) / "CmdLineTester.sh";
  if (!platform::WriteFileAtomic(script, CmdLineTesterScript(Argv), &Error)) return false;
  std::error_code ec;
  // The add option keeps the permissions the file already has. If this step fails the result is
  // false, though the script is already written.
  fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add, ec);
  if (ec) Error = ec.message();
  return !ec;
}

int RunCdHit(const std::vector<std::string>& Argv,
             const std::function<void(const std::string&)>& OnLine,
             const std::function<bool()>& Stop) {
  std::string pending;
  const auto flush = [&](bool all) {
    size_t end;
    // A chunk can end inside a line, so the rest waits in pending. When it ends between CR and LF,
    // the CR closes the line and the LF opening the next chunk yields an empty one, which is
    // dropped.
    while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      // A CR LF pair ends one line.
      const size_t next = pending.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
      pending.erase(0, next);
      if (!line.empty() && OnLine) OnLine(line);
    }
    if (all && !pending.empty()) {
      if (OnLine) OnLine(pending);
      pending.clear();
    }
  };
  // Once Stop has answered true it is not asked again, and the result becomes -2 whatever the exit
  // code.
  bool stopped = false;
  const int code = legacy::CaptureConsoleOutput(
      Argv,
      [&](const std::string& chunk) {
        pending += chunk;
        flush(false);
      },
      true, false, 100, [&] { return stopped = stopped || (Stop && Stop()); });
  // Hands over a last line that has no line end.
  flush(true);
  return stopped ? -2 : code;
}

} // namespace dereplicator
