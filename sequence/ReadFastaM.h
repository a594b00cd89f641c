#pragma once
// A list of FASTA records: read from a multi-FASTA file, written as one multi-FASTA file, or
// split into one FASTA file per record with naming options.
#include "sequence/ReadFasta.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sequence {

class TMultiFasta {
public:
  explicit TMultiFasta(foundation::TRamLog* aLog);

  std::vector<std::unique_ptr<TFastaObj>> List;
  foundation::TRamLog* RamLog; // not owned
  std::string FileName;
  std::string CleanedVectors;
  int RowLength = 70;
  // Naming of Split2Fasta.
  std::string Name_CustomName;
  bool Name_UseIncrement = false;
  bool Name_UseOrigName = true;
  bool Name_UseComments = false;
  std::string OutputFolder; // with a trailing '/'
  bool AllowProtein = false;
  bool ExtraSeparator = false; // an empty line between records when writing
  bool NoComments = false;     // write the bases only
  // Bases per line of the written files (GetAllSequences, Split2Fasta); 0: one line per record.
  int WrapAfter = 0;
  // File names Split2Fasta must not use (files already in OutputFolder that must stay).
  std::set<std::string> ReservedNames;

  void Clear();
  void FreeAllObjects();
  void SetCapacity(int Total);
  void Add(std::unique_ptr<TFastaObj> Fasta);
  void Add(const std::string& FullFileName, const std::string& Bases, const std::string& Comments);

  bool LoadFromFile(const std::string& FullFileName, bool CleanEnds);
  void Save();
  void SaveToFile(const std::string& FullFileName);
  std::string GetAllSequences() const;
  void UseNameAsComment();
  void Split2Fasta();

  int Count() const { return static_cast<int>(List.size()); }
  TFastaObj& getFasta(int Index);

private:
  bool LoadRecords(bool CleanEnds);
  std::string SplitFileName(int Index) const;
  // The file name of a record for Split2Fasta, unlike every name in Used (which it joins).
  std::string UniqueVisibleName(int Index, std::set<std::string>& Used) const;
};

} // namespace sequence
