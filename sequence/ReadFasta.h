#pragma once
// One plain sequence with its title line: read from a FASTA, SEQ or TXT file (the first record of
// a FASTA file), written as FASTA (optionally wrapped), SEQ or TXT.
#include "sequence/ReadBasicSample.h"

#include <string>
#include <vector>

namespace sequence {

// Lines of 8-bit text (CR LF, CR or LF), the empty lines left out.
std::vector<std::string> ReadNonEmptyLines(const std::string& FullFileName);
// Number of lines that begin with Marker (">" for FASTA titles, "//" for GenBank record ends).
int CountLinesBeginningWith(const std::vector<std::string>& Lines, std::string_view Marker);
// Title lines of a FASTA text: the lines that begin with ">", and the first line when it holds a
// ">" further on (a ">" inside a title or a sequence line starts no record).
int CountFastaTitles(const std::vector<std::string>& Lines);
// Removes blanks and control characters at both ends.
std::string TrimText(std::string_view Text);
// True when the file exists and has an extension the FASTA readers take; else logs why.
bool CheckFastaFile(const std::string& FullFileName, foundation::TRamLog& Log);

class TFastaObj : public TBasicSample {
public:
  explicit TFastaObj(foundation::TRamLog* aLog);

  int RowLength = 70;        // bases per row of a wrapped FASTA file
  bool AllowProtein = false; // handed on by TMultiFasta; cleaning does not consult it

  // Gaps, blanks, line breaks and digits go; letters outside the nucleotide alphabet become N.
  void SetBases(std::string_view Value) override;

  bool LoadFromFile(const std::string& FullFileName, bool CleanEnds);

  void SaveAsFasta(const std::string& sFileName, bool Wrap);
  void SaveAsSEQ(const std::string& sFileName);
  void SaveAsTxt(const std::string& sFileName);
  // Writes to the sample's own file in the format of its extension.
  // False (and an error in the log) when the name has no FASTA, SEQ or TXT extension.
  bool Save_AutoDetect();
  void Save(bool Wrap);

private:
  bool LoadLines(const std::string& FullFileName, bool CleanEnds);
};

} // namespace sequence
