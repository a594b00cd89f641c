#pragma once
// One plain sequence with its title line: read from a FASTA, SEQ or TXT file (the first record of
// a FASTA file), written as FASTA (optionally wrapped), SEQ or TXT.
#include "sequence/ReadBasicSample.h"

#include <string>
#include <string_view>

namespace sequence {

// The text of a FASTA, SEQ or TXT file as UTF-8 (8-bit text by the code-page rule). False, with
// the reason in the log, for a file that cannot be read or holds NUL bytes (a chromatogram, a
// program: not a text file).
bool ReadSequenceFileText(const std::string& FullFileName, foundation::TRamLog& Log,
                          std::string& Text);
// Title lines of a FASTA text, the empty lines left out: the lines that begin with ">", and the
// first line when it holds a ">" further on (a ">" inside a title or a sequence line starts no
// record).
int CountFastaTitles(std::string_view Text);
// Removes blanks and control characters at both ends.
std::string TrimText(std::string_view Text);
// True when the file is a regular, readable file with an extension the FASTA readers take; else
// logs why.
bool CheckFastaFile(const std::string& FullFileName, foundation::TRamLog& Log);

// End of the line that holds position From: its first CR or LF, or the end of the text.
size_t FastaLineEnd(std::string_view Text, size_t From);

// Cleans the bases of one record in place: they are written over the file's text behind the
// reading position (cleaning never lengthens text), so that a sequence costs no more memory than
// its file. Line breaks are passed over as if the lines were joined: the result is what cleaning
// the joined lines would give (after trimming the N runs at both ends of the joined text, with
// CleanEnds).
class TFastaBasesBuilder {
public:
  // The bases go into Text from Start on.
  TFastaBasesBuilder(char* Text, size_t Start, bool CleanEnds)
      : FText(Text), FStart(Start), FEnd(Start), FCleanEnds(CleanEnds) {}
  // Lines, with or without their line breaks; a view into Text at or after everything added
  // before.
  void Add(std::string_view Lines);
  // Characters of the joined text that the ends trimming keeps (blanks and digits included).
  size_t RawChars() const;
  // Ends the record: its bases are Text[Start, the result).
  size_t Finish();

private:
  char* FText;
  size_t FStart, FEnd; // bases written so far: FText[FStart, FEnd)
  bool FCleanEnds;
  bool FStarted = false;  // a character other than N has been met
  size_t FLeading = 0;    // the leading N run, written in case nothing else follows
  size_t FRawChars = 0;   // characters after the leading N run
  size_t FTrailingNs = 0; // length of the N run at the end so far
};

class TFastaObj : public TBasicSample {
public:
  explicit TFastaObj(foundation::TRamLog* aLog);

  int RowLength = 70;        // bases per row of a wrapped FASTA file
  bool AllowProtein = false; // handed on by TMultiFasta; cleaning does not consult it

  // Gaps, blanks, line breaks and digits go; letters outside the nucleotide alphabet become N.
  void SetBases(std::string_view Value) override;

  bool LoadFromFile(const std::string& FullFileName, bool CleanEnds);
  // Bases a reader has cleaned already (TFastaBasesBuilder), taken without another copy.
  void SetCleanBases(std::string&& Bases) { FBases = std::move(Bases); }

  void SaveAsFasta(const std::string& sFileName, bool Wrap);
  void SaveAsSEQ(const std::string& sFileName);
  void SaveAsTxt(const std::string& sFileName);
  // Writes to the sample's own file in the format of its extension.
  // False (and an error in the log) when the name has no FASTA, SEQ or TXT extension.
  bool Save_AutoDetect();
  void Save(bool Wrap);

private:
  bool LoadText(std::string& Text, bool CleanEnds);
};

} // namespace sequence
