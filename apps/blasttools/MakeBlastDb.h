#pragma once
// Dravin's engine: the makeblastdb command line from the window's fields, as an argv vector (a
// value with blanks stays one argument) and as the text shown to the user.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace blasttools {

// Fields that do not fit together; the text is for the user.
class EMakeBlastDbInput : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TMakeBlastDbOptions {
  // The folder of the BLAST+ programs (with or without a trailing '/').
  std::string BlastFolder;
  bool Nucleotide = true;
  bool Protein = false;
  std::string InputName;
  std::string InputType = "fasta";
  std::string Title;
  bool ParseSeqIds = false;
  bool HashIndex = false;
  std::string MaskData;
  std::string MaskId;
  std::string MaskDesc;
  bool GiMask = false;
  std::string GiMaskName;
  std::string OutName;
  // In megabytes.
  int MaxFileSizeMb = 1024;
  std::string LogFile;
  int TaxId = 0;
  std::string TaxMapFile;
};

// BlastFolder with a trailing '/' + "makeblastdb" ("/makeblastdb" for an empty folder).
std::string GetMakeBlastDbPath(const std::string& BlastFolder);

// The program and its arguments; an input name with blanks is passed in double quotes, the form
// in which makeblastdb takes it as one file. Raises EMakeBlastDbInput for fields that do not fit
// together.
std::vector<std::string> BuildCommandLine(const TMakeBlastDbOptions& Options);

// The line as the user reads it: the program, the input, the output and the mapping file in
// double quotes, as is every other value with a blank in it.
std::string CommandLineText(const std::vector<std::string>& Argv);

// The output name that goes with an input: its folder + its name without the extension.
std::string OutputNameOf(const std::string& InputName);

// Runs the line, handing every output line (stdout and stderr together) to OnLine as it comes;
// Stop is asked while it runs (it may process window messages) and ends the run. The exit code;
// -1 when the program could not start (the reason goes to OnLine), -2 when stopped.
int RunMakeBlastDb(const std::vector<std::string>& Argv,
                   const std::function<void(const std::string&)>& OnLine,
                   const std::function<bool()>& Stop);

} // namespace blasttools
