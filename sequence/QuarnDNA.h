#pragma once
// Free DNA routines shared by the whole sequence layer: base letters, IUPAC complement, cleaning
// of pasted or loaded sequence text, word search on both strands, file types by extension and the
// engine parameter records. Positions are 1-based. Text is UTF-8; a "character" is one code point.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sequence {

enum TBioFileType : uint8_t { bfTXT, bfSEQ, bfFAS, bfSCF, bfABI, bfGBK, bfNone };

struct TFastaRec {
  std::string Comment; // the FASTA title line
  std::string Bases;
  std::string DetectedVectors; // names of the cut recognition sequences, joined by ", "
  std::string ParentName;      // full name of the file the record came from

  // ">" + Comment + CR LF + Bases (no line break after the bases).
  std::string AsSequence() const;
};

// End trimming.
struct REngTrim {
  int32_t GoodBasesNr = 0; // percent of a window's bases that must reach GoodQVTresh
  int32_t WindLength = 0;  // sliding window, in bases
  int32_t GoodQVTresh = 0; // QV from which a base counts as good
};

// Word search and overlap acceptance of the assembly.
struct REngAsm {
  int32_t WordSize = 0;   // length of the words two reads must share
  int32_t IdentProc = 0;  // smallest identity of an accepted overlap, percent
  int32_t MinOverlap = 0; // smallest accepted overlap, bases
};

// Double-peak detection.
struct REngSNP {
  int32_t ScanDistance = 0; // percent of the distance to the neighbouring base scanned
  int32_t AreaRatio = 0;    // smallest area of the second peak against the called one, percent
  int32_t OverlapArea = 0;  // smallest overlap of the second peak with the called one, percent
};

static_assert(sizeof(REngTrim) == 12 && sizeof(REngAsm) == 12 && sizeof(REngSNP) == 12);

void SetDefaultEngTrim(REngTrim& Rec);
void SetDefaultEngAsm(REngAsm& Rec);
void SetDefaultEngSNP(REngSNP& Rec);

// ---- Base letters ----
bool IsUpperCaseLetter(char32_t Ch);
// One of the IUPAC nucleotide letters A B C D G H K M N R S T V W Y, in either case.
bool IsIupacLetter(char Ch);
// What a chromatogram or GenBank reader logs (as a warning) once it has made such letters N.
inline constexpr const char* kInvalidBasesFixed =
    "   Invalid bases detected and automatically fixed.";
// Every byte that is not an IUPAC letter (a damaged byte, NUL, a gap) becomes "N"; true when one
// did.
bool ReplaceInvalidBases(std::string& Letters);
bool SameBaseNoCase(char32_t A, char32_t B);
// IUPAC complement; every character outside the table (N, S, W, gaps, ...) is returned unchanged.
char ComplementBase(char Ch);
char16_t ComplementBase(char16_t Ch);
// Reversed, then complemented; U/u become A/a; the length (in characters) never changes.
std::string ReverseComplement(std::string_view Text);
// Percent of C/G in the cleaned text; -1 when nothing is left after cleaning.
double GCPercent(std::string_view Text);

// ---- Sequence text ----
// Removes spaces, CR, LF and the digits 0-9; nothing else is touched.
std::string CleanSeqText(std::string_view Text);
// CleanSeqText, then every character outside the allowed set becomes "N" (nucleotides) or "?"
// (proteins).
std::string CleanSequence(std::string_view Text, bool Protein);
// Removes the leading and trailing runs of N/n; an all-N or empty text is returned unchanged.
std::string TrimNs(std::string_view Text);
std::string RemoveGaps(std::string_view Text);
// 1-based position of the first character of the upper-cased text that is not in Allowed, with
// that character in Ch; 0 when every character is allowed (Ch is then left as it was).
int FirstInvalidChar(std::string_view Text, std::string_view Allowed, std::string& Ch);

// ---- FASTA title lines ----
bool IsEmptyFastaHeader(std::string_view Line);
std::string AsFastaHeader(std::string_view Text);
std::string CommentToFastaHeader(std::string_view Text);

// ---- Searching ----
// True when a word of WordLen characters of Text occurs in Target. The words tried start at
// 1 .. Length(Text) - WordLen: the last possible word is never tried, so a text of WordLen
// characters or fewer never matches (callers are tuned to this window).
bool ContainsWordOf(std::string_view Target, std::string_view Text, int WordLen);
// 1: a word of Text is in Target; -1: a word of its reverse complement is; 0: neither.
int FindOnBothStrands(std::string_view Target, std::string_view Text, int WordLen);

// ---- File types (by extension, letter case ignored) ----
// The largest ABI or SCF file read. A capillary run's chromatogram, raw data included, is a few
// MB; a bigger file is damaged or something else, and is refused before it is loaded.
inline constexpr int64_t kMaxChromatogramFileSize = int64_t(64) << 20;
bool IsAbiFile(std::string_view FileName);
bool IsScfFile(std::string_view FileName);
bool IsTxtFile(std::string_view FileName);
bool IsSeqFile(std::string_view FileName);
bool IsFastaFile(std::string_view FileName);
bool IsGenBankFile(std::string_view FileName);
bool IsProjectFile(std::string_view FileName);
bool IsChromatogramFile(std::string_view FileName);
bool IsPlainSequenceFile(std::string_view FileName);
bool IsSequenceFile(std::string_view FileName);
TBioFileType GetBioFileType(std::string_view FileName);

// Record counts: -1 for a missing file; else the number of lines that begin with ">" (FASTA) or
// "//" (GenBank). Only line starts count, so "http://" in a GenBank file or a ">" inside a title
// is not taken for another record.
int CountFastaRecords(const std::filesystem::path& FileName);
// An end marker with nothing but blank lines before it (since the marker before) ends no record.
int CountGenBankRecords(const std::filesystem::path& FileName);
// False for a name of another type; else true for more than one record. A missing FASTA file
// raises the file-open error (std::runtime_error).
bool IsMultiFastaFile(const std::filesystem::path& FileName);
bool IsMultiGenBankFile(const std::filesystem::path& FileName);

// Records of a multi-record file are told apart by "[" + index (from 0, leading zeros to the
// digit count of Count - 1) + "] ": "[0] " for up to ten records, "[00] " .. "[11] " for twelve.
std::string RecordNamePrefix(int Index, int Count);
// The prefix put in front of the name part of a path (the folder stays as it is).
std::string PrefixRecordFileName(std::string_view FileName, int Index, int Count);

// Folder of the NGS sister programs: the whole suite is installed side by side, so the
// program's own folder.
std::string GetNgsToolsFolder();

// ---- 16-bit letters of binary records ----
// One character of a cell as UTF-8 text.
std::string CharToText(char16_t Ch);
// UTF-8 text to 16-bit letters (characters above U+FFFF become U+FFFD); a malformed byte becomes
// U+DC80..U+DCFF and is written back as the same byte.
std::u16string TextToChars(std::string_view Text);
std::string CharsToText(std::u16string_view Chars);

} // namespace sequence
