#pragma once
// One plain DNA sequence read from or written to a FASTA, SEQ or TXT file: its bases, its FASTA
// header line and its file name; and the GC content and cleaning routines of the probe-mix
// designer.
#include "oldlib/OldRamLog.h"

#include <string>

namespace oldlib {

// File types of a plain sequence file.
enum TSeqFileType : int { sfTXT = 0, sfSEQ = 1, sfFASTA = 2, sfNone = 6 };

// ".fasta", ".fsta", ".fna", ".fas", ".fsa", ".fst", ".fts", ".fa" (letter case ignored).
bool IsFastaExtension(const std::string& FileName);
// A FASTA extension, ".seq" or ".txt"; sfNone for any other name.
TSeqFileType SeqFileTypeOf(const std::string& FileName);

// Blanks and line breaks removed, upper case.
std::string CleanSequence(const std::string& Sequence);
// Only the letters A-Z and a-z are kept; every one that is not an upper-case IUPAC code
// (A B C D G H K M N R S T U V W Y) becomes N.
std::string FilterBases(const std::string& Text);
// Percent of C and G in the cleaned sequence; -1 for an empty one.
double GCPercent(const std::string& Sequence);

class TSimpleSeqObj {
public:
  TSimpleSeqObj() { Clear(); }

  std::string FileName;
  TSeqFileType FileType = sfNone;
  int RowLength = 70;
  std::string ExtraComment; // appended to the header when writing
  bool IsMultiFasta = false;
  TRamLog Log;

  const std::string& Bases() const { return FBases; }
  // Cleaned, then every "^" and "-" removed.
  void SetBases(const std::string& Value);
  const std::string& Comment() const { return FComment; }
  // Trimmed; empty gives the generated comment; "> " put in front when it does not start with
  // ">"; line breaks and control characters removed.
  void SetComment(const std::string& Value);
  int NoOfBases() const { return static_cast<int>(FBases.size()); }
  std::string ScreenName() const;

  void Clear();
  // "> " + ScreenName + ExtraComment (a blank put before ExtraComment when it has none).
  void GenerateComment();
  bool LoadFromFile(const std::string& aFileName);
  bool SaveAsFasta(const std::string& aFileName);
  // The bases only, wrapped like the body of a FASTA file.
  bool SaveAsSeq(const std::string& aFileName);
  // FASTA, SEQ or TXT by the name's extension; another extension shows an error box and gives
  // false. Before writing, the target must be writable (else a message box and false).
  bool Save_AutoDetect(const std::string& aFileName);

private:
  std::string FBases;
  std::string FComment;
};

} // namespace oldlib
