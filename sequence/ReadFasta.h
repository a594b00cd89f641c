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

// The bases of one record built line by line, the same as cleaning the joined lines (and, with
// CleanEnds, trimming the N runs at both ends of the joined text first) would give, without
// holding the joined text: a sequence may be as big as its file.
class TFastaBasesBuilder {
public:
  explicit TFastaBasesBuilder(bool CleanEnds) : FCleanEnds(CleanEnds) {}
  // Room for the bases of this many bytes of text (an upper bound: cleaning never adds).
  void Reserve(size_t Bytes) { FBases.reserve(Bytes); }
  void Add(std::string_view Line);
  // Characters of the joined text that the ends trimming keeps (blanks and digits included).
  size_t RawChars() const;
  // The cleaned bases (no gaps); the builder is spent.
  std::string Take();

private:
  bool FCleanEnds;
  bool FStarted = false;  // a character other than N has been met
  std::string FLeading;   // the leading N run, kept in case nothing else follows
  std::string FBases;     // cleaned bases so far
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
  // Takes the bases a builder made (already clean), without another copy.
  void TakeBases(TFastaBasesBuilder& Builder) { FBases = Builder.Take(); }

  void SaveAsFasta(const std::string& sFileName, bool Wrap);
  void SaveAsSEQ(const std::string& sFileName);
  void SaveAsTxt(const std::string& sFileName);
  // Writes to the sample's own file in the format of its extension.
  // False (and an error in the log) when the name has no FASTA, SEQ or TXT extension.
  bool Save_AutoDetect();
  void Save(bool Wrap);

private:
  bool LoadText(std::string_view Text, bool CleanEnds);
};

} // namespace sequence
