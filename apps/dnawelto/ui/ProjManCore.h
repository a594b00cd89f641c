#pragma once
// The Project Manager's rules that need no window: task captions, output names, the checks run
// before a job starts, the Job List's clean-up, the quality presets, the direction test and the
// naming rules of the conversion page. The window (FrmManager) only wires them to its controls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dnawelto {

// ---- Tasks (their numbering and kinds: TaskIDs.h) ----
namespace projman {
bool IsAssemblyLikeTask(int TaskID); // 1-8
} // namespace projman
// The window caption of a task; empty for the IDs that leave the caption.
std::string ManagerCaptionOfTask(int TaskID);
// The tutorial's advice after an assembly (or sets of a batch) failed.
inline constexpr const char* kFailureAdvice1 = "For some reason your samples cannot be assembled. "
                                               "Don't be disappointed. Usually this can be easily "
                                               "fixed.";
inline constexpr const char* kFailureAdvice2 = "First thing to try is to relax the parameters. "
                                               "Press the 'Optimize for Low quality samples' "
                                               "button then try again.";

// The file-type filter of the Sample Explorer.
inline constexpr const char* kManagerFileTypes =
    "All supported "
    "files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*."
    "gb;*.gen;*.GbWithParts;*.WeltoProj|DNA Welto projects|*.WeltoProj|Chromatograms (ABI, "
    "SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|ABI chromatograms|*.ABI;*.Ab;*.Ab1;*.ab!|SCF "
    "chromatograms|*.SCF|Plain sequences (FASTA, SEQ, TXT, "
    "GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;*.GbWithParts|FASTA "
    "files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|GenBank "
    "files|*.gb;*.gen;*.GbWithParts|CSV file|*.csv|All files|*.*";

// ---- Output names ----
inline constexpr const char* kProjectExtension = ".WeltoProj";
inline constexpr int kMaxFullPath = 260;    // longer project paths are refused
inline constexpr int kPathWarnLength = 256; // longer ones are shown in red
inline constexpr const char* kPathTooLongLabel =
    "Your contig name is too long. The complete path cannot be longer than 250 characters.";
inline constexpr const char* kPathTooLongError =
    "Your contig name is too long. CRLF Microsoft Windows does not allow files with path longer "
    "than 260 characters!\r\nShorten the name or move the files in a different folder (that has "
    "shorter name).";

struct ROutputNames {
  std::string PathText; // the output-folder box
  std::string NameText; // the contig-name box
  bool AppendPrefix = true;
  int ContigFormat = 0; // 0 FASTA, 1 SEQ, 2 TXT

  std::string ProjectPath() const;
  std::string ProjectOnlyName() const;
  std::string ProjectFullName() const;
  std::string ContigPrefix() const;
  std::string ContigExtension() const;
};
// The first MaxLength characters (not bytes) of a name.
std::string TruncateProjectName(const std::string& Name, int MaxLength);
// Characters typed into the name box that may not stand in a file name become '_'.
std::string CleanTypedProjectName(const std::string& Name);
// The characters the keyboard refuses in the name box and in the folder box.
bool RefusedInNameBox(char32_t Ch);
bool RefusedInPathBox(char32_t Ch);

// ---- Checks before a run ----
enum TNameProblem { npNone, npInvalidPath, npCannotCreate, npInvalidName, npTooLong };
struct RNameCheck {
  TNameProblem Problem = npNone;
  std::string Message; // the error text for the user
};
// The project-name checks, in their order; creates the output folder on the way.
RNameCheck CheckProjectName(const ROutputNames& Names);

// The warning when two neighbouring entries differ in type (FASTA-family extensions count as
// one); nothing when all agree.
std::optional<std::string> DifferentFileTypes(const std::vector<std::string>& Entries);
// One multi-FASTA or multi-GenBank entry, or a reference, is enough; else two entries.
bool EnoughSamples(const std::vector<std::string>& Entries, bool WithReference);
inline constexpr const char* kNotEnoughSamples =
    "NOT ENOUGH SAMPLES! CRLFCRLF You need at least two samples to create a contig. Please drag "
    "and drop the samples you want to assemble into the Job List!";

// Drops missing, unsupported and duplicate entries (messages through Report) and returns them
// cleaned: 100 or more entries are sorted and made unique silently.
std::vector<std::string> CleanJobList(std::vector<std::string> Entries,
                                      const std::function<void(const std::string&)>& Report);
// The Job List's advice after a change, one line per tutorial message.
std::vector<std::string> JobListAdvice(size_t Count);

// ---- Options ----
struct RQualityPreset {
  const char* Caption;
  int IdentPerc, WordSize, MinOverlap, GoodBases, Window, GoodQV;
};
// "Very low", "Low", "Normal" and "High quality samples", in that order.
const std::vector<RQualityPreset>& QualityPresets();

enum TDirection { drForward, drReverse, drUndetermined, drTooShort, drNoName };
// The direction test: the character at Position (1-based) of Name.
TDirection DirectionOf(const std::string& Name, int Position);
// The test label's text: the name, a line break, Position-1 spaces and "^".
std::string DirectionPointer(const std::string& Name, int Position);
std::string DirectionText(TDirection Direction);

// The conversion page's choices and their interplay.
enum TNameStart { nsOrigName, nsUserDefined, nsNothing };
enum TNameEnd { neIncrement, neComment, neNothing };
enum TCommentKind { ckOriginal, ckFileName, ckNone };
struct RConversionOptions {
  TNameStart Start = nsOrigName;
  std::string UserName = "Sample_";
  TNameEnd End = neIncrement;
  bool SubFolder = true;
  bool MultiFasta = true;
  bool RemVectors = true;
  bool TrimEnds = true;
  TCommentKind Comments = ckOriginal;
  bool ExtraSepar = true;
  int WrapAfter = 80;

  // Each choice as a click makes it, with the rules that follow it.
  void ChooseStart(TNameStart Value);
  void ChooseEnd(TNameEnd Value);
  void ChooseMultiFasta(bool Value);
  // Whether the naming groups and "No comments" can be chosen, and the overwrite warning.
  bool NamingEnabled() const { return !MultiFasta; }
  bool OverwriteWarning() const;
};
// "Choose..." is not a preset; the five presets of the conversion page by caption.
const std::vector<std::string>& ConversionPresetNames();
// Applies a preset (false for an unknown caption).
bool ApplyConversionPreset(const std::string& Name, RConversionOptions& Options);

} // namespace dnawelto
