#pragma once
// The dereplication run: CD-HIT's options for nucleotide sequences, the command line made of
// them (an argv vector for the run, a text for the user), the program that runs it and the
// cluster file it leaves.
#include <functional>
#include <string>
#include <vector>

namespace dereplicator {

// The options with the window's defaults; the comments name the controls and CD-HIT's options.
struct TDereplicateOptions {
  int MinLength = 10;                      // spnL, -l
  int Identity = 90;                       // spnC, -c as a fraction, -n derived
  bool FastClustering = true;              // chkGFast, -g 0 (else -g 1)
  bool BothStrands = false;                // chkR, -r 1 (else -r 0)
  bool GlobalIdentity = true;              // radG1 / radG0, -G 1 / -G 0
  int LengthDiffPercent = 0;               // spnS1, -s as a fraction
  int LengthDiffBases = 999999;            // spnS2, -S
  int CoverLongerPercent = 0;              // spnAL1, -aL as a fraction
  int CoverLongerBases = 999999;           // spnAL2, -AL
  int CoverShorterPercent = 1;             // spn_aS, -aS as a fraction
  int CoverShorterBases = 999999;          // spnAS2, -AS
  int CoverBoth = 0;                       // spnA, -A
  int UnmatchedLongerPercent = 100;        // spnUL, -uL as a fraction
  int UnmatchedShorterPercent = 100;       // spnUS, -uS as a fraction
  int UnmatchedBases = 999999;             // spnU, -U
  bool SequencesInRam = true;              // chkB, -B 0 (else -B 1)
  int MaxMemoryMb = 1024;                  // spnM, -M
  bool AllCores = false;                   // radCoreAll / radT2, -T 0 / -T Cores
  int Cores = 1;                           // radT
  bool PrintOverlap = true;                // chkP, -p 1 (else -p 0)
  int DescriptionLength = 0;               // spnD, -d
  int Bandwidth = 20;                      // spnB, -b
  int Tolerance = 2;                       // spnT, -t
  int MatchScore = 2;                      // spnMatch, -match
  int MismatchScore = -2;                  // spnMismatch, -mismatch
  int GapOpenScore = -6;                   // spnGapOpen, -gap
  int GapExtScore = -1;                    // spnGapExt, -gap-ext
  std::string InputFile = "Input.fasta";   // edtClusterInp, -i
  std::string OutputFile = "Output.fasta"; // edtClusterOut, -o
};

// Word length for an identity threshold in percent: 91..100 gives 8, 88..90 7, 85..87 6,
// 80..84 5, 75..79 4; anything else raises std::invalid_argument "Invalid -c parameter!".
int WordLength(int IdentityPercent);

// A percentage as a fraction with "." and at most 2 decimals, cut, in its shortest form:
// 90 gives "0.9", 100 "1", 1 "0.01", 0 "0".
std::string PercentAsFraction(int Percent);

// CD-HIT's arguments in their order (without the program), each value its own argument; the
// local-identity options only without global identity.
std::vector<std::string> CommandLineArgs(const TDereplicateOptions& Options);

// The arguments as the user reads them: each preceded by a blank, the input and output names in
// double quotes (" -l 10 -c 0.9 ... -i \"Input.fasta\" -o \"Output.fasta\"").
std::string CommandLineParams(const TDereplicateOptions& Options);

// The program followed by CommandLineArgs.
std::vector<std::string> BuildArgv(const std::string& Program, const TDereplicateOptions& Options);

// The argv as a POSIX shell line: every argument that is not plain letters, digits and "-_./:="
// is put in single quotes, so that the line runs exactly this argv.
std::string ShellQuotedLine(const std::vector<std::string>& Argv);

// The output name for an input: "-Dereplicated" inserted before the extension.
std::string OutputNameOf(const std::string& InputFile);

// CD-HIT's cluster file for an output name: the name + ".clstr".
std::string ClusterFileOf(const std::string& OutputFile);

// The clustering program: "che" in SystemFolder when it is there, else "cd-hit-est" found on
// the PATH; "" when neither exists.
std::string FindCdHitProgram(const std::string& SystemFolder);

// The bytes of the tester's script: a shell script that clears the screen, runs the argv and
// waits for Enter.
std::string CmdLineTesterScript(const std::vector<std::string>& Argv);
// Writes that script as Folder/"CmdLineTester.sh" (replacing one through a temporary file),
// executable by its owner. False, with the reason in Error, when it cannot be written.
bool WriteCmdLineTester(const std::string& Folder, const std::vector<std::string>& Argv,
                        std::string& Error);

// Runs the argv, handing its output (stdout and stderr together) to OnLine line by line as it
// comes; Stop is asked every few milliseconds while it runs (it may process window messages)
// and ends the run when true. The exit code; -2 when stopped. Raises legacy::EOSError when the
// program cannot be started.
int RunCdHit(const std::vector<std::string>& Argv,
             const std::function<void(const std::string&)>& OnLine,
             const std::function<bool()>& Stop);

} // namespace dereplicator
