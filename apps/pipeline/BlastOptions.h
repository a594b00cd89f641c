#pragma once
// The BLAST+ search parameters shared by every BLAST task, the lists the parameter window offers,
// and the command of one program built from them. A command is an argv vector (what runs) with
// its one-line text (what the log and the project file show): the quoted program path followed by
// its options. Numbers are always written with '.', whatever the locale.
//
// DELTA-BLAST runs deltablast (blastp knows no such task). PHI-BLAST would need psiblast with a
// pattern file; it is not offered, and parameters that still ask for it give no command.
#include <string>
#include <utility>
#include <vector>

namespace platform {
class IniFile;
}

namespace pipeline {

enum class TBlastType;

// A gap-cost pair: open and extend costs; (0, 0) is "Linear".
using TGapCost = std::pair<int, int>;

enum class TNtOptimize { Megablast, DcMegablast, Blastn };
enum class TProtProgram { BlastP, PsiBlast, PhiBlast, DeltaBlast };

inline constexpr const char* kEntrezPrompt = "Enter an Entrez query to limit search...";

// One list entry with the value it writes.
struct TBlastChoice {
  const char* Caption;
  const char* Value;
};

// The lists of the parameter window.
const std::vector<TBlastChoice>& NucleotideDatabases();         // 17 entries (entry 14: separator)
const std::vector<TBlastChoice>& TranslatedDatabases();         // 14 entries of tblastn/tblastx
const std::vector<TBlastChoice>& ProteinDatabases();            // the protein tab
const std::vector<TBlastChoice>& BlastXDatabases();             // the BlastX tab (same codes)
const std::vector<TBlastChoice>& RepeatSpecies();               // 15 organisms and their tax IDs
const std::vector<TBlastChoice>& GeneticCodes(bool BlastXList); // 13 codes
const std::vector<std::string>& MaxTargetEntries();             // "10" ... "20000"
const std::vector<std::string>& MatchMismatchEntries();         // "1,-2" ... "1,-1"
const std::vector<std::string>& MatrixEntries();                // PAM30 ... BLOSUM45
const std::vector<std::string>& CompAdjustEntries();            // the four adjustments

// Word sizes of the nucleotide tab for an optimisation, and the index selected after a refill.
const std::vector<std::string>& NtWordSizes(TNtOptimize Optimize);
int NtWordSizeDefault(TNtOptimize Optimize);
// Gap costs of the nucleotide tab (megablast or the others) and of a protein matrix (index into
// MatrixEntries); the index selected after a refill.
const std::vector<TGapCost>& NtGapCosts(TNtOptimize Optimize);
int NtGapCostDefault(TNtOptimize Optimize);
const std::vector<TGapCost>& MatrixGapCosts(int Matrix);
inline constexpr int kMatrixGapCostDefault = 4;
// "Existence: " + open (right-aligned in two) + " Extension: " + extend; "Linear" for (0, 0).
std::string GapCostText(const TGapCost& Cost);
// The shortest general form with up to 15 significant digits, always with '.'.
std::string FormatBlastFloat(double Value);

// The window's state; defaults are those of a first start.
struct TBlastParams {
  // Nucleotide Blast
  int DatabaseNt = 0;
  std::string EntrezNt = kEntrezPrompt;
  TNtOptimize Optimize = TNtOptimize::Megablast;
  int MaxTargetNt = 2;
  bool ShortQueriesNt = false;
  double ExpectNt = 10;
  int WordSizeNt = 3;
  bool LowComplNt = false;
  bool SpeciesRepeats = false;
  int Species = 0;
  bool LookupNt = true;
  bool LowerCaseNt = false;
  int MatchMismatchNt = 0;
  int GapCostsNt = 0;
  // Protein Blast
  int DatabaseProt = 0;
  std::string EntrezProt = kEntrezPrompt;
  std::string PhiPattern;
  double PsiThreshold = 0.005;
  TProtProgram ProtProgram = TProtProgram::BlastP;
  int MaxTargetProt = 2;
  bool ShortQueriesProt = true;
  double ExpectProt = 10;
  int WordSizeProt = 1;
  bool LowComplProt = false;
  bool LookupProt = false;
  bool LowerCaseProt = false;
  int MatrixProt = 3;
  int GapCostsProt = 4;
  int CompAdjProt = 2;
  // BlastX
  int DatabaseX = 0;
  std::string EntrezX = kEntrezPrompt;
  int GenCodeX = 0;
  int MaxTargetX = 2;
  double ExpectX = 10;
  int WordSizeX = 1;
  bool LowComplX = true;
  bool LookupX = true;
  bool LowerCaseX = false;
  int MatrixX = 3;
  int GapCostsX = 4;
  // TBlastN and TBlastX share these
  int DatabaseTr = 0;
  std::string EntrezTr = kEntrezPrompt;
  int MaxTargetTr = 2;
  double ExpectTr = 10;
  int WordSizeTr = 1;
  // TBlastN
  bool LowComplTrNt = true;
  bool LookupTrNt = false;
  bool LowerCaseTrNt = false;
  int MatrixTrNt = 3;
  int GapCostsTrNt = 4;
  int CompAdjTrNt = 2;
  // TBlastX
  int GenCodeTrX = 0;
  bool LowComplTrX = false;
  bool LookupTrX = false;
  bool LowerCaseTrX = true;
  int MatrixTrX = 3;

  // Sections "BlastN" ... "TBlastX" of the INI file; indices outside their lists (a hand-edited
  // file) fall back to the default.
  void Load(const platform::IniFile& Ini);
  void Save(platform::IniFile& Ini) const;
};

struct TBlastCommand {
  std::vector<std::string> Argv;
  // The quoted program path and the options, as shown and recorded.
  std::string Text;
  // Why there is no command (empty Argv).
  std::string Error;
};

// The program file of a type: blastn, blastx, tblastn, tblastx; for the protein tab psiblast
// (PSI-BLAST), deltablast (DELTA-BLAST) or blastp.
std::string BlastProgramName(TBlastType Type, const TBlastParams& Params);
// The command of one program; ProgFolder ends with '/' (or is empty: the program from PATH).
TBlastCommand BuildBlastCommand(TBlastType Type, const TBlastParams& Params,
                                const std::string& ProgFolder);

} // namespace pipeline
