#pragma once
// The read sets of a batch assembly: one set per sub-folder of a master folder, or the files of a
// list grouped by a key taken from their names (a fixed character range, or the part before or
// after a separator). Files or folders that form no set are kept as unpaired.
#include "assembly/AsmJobTypes.h"

#include <string>
#include <vector>

namespace dnawelto {

enum TPatternType { ptFixed, ptSeparator };
enum TPatternLocation { plStart, plEnd };

// Path, or "name (2).ext", "name (3).ext" ... when the path is one of Inputs: a batch output
// never replaces one of the batch's own input files (an earlier output picked up again).
std::string NameBesideInputs(const std::string& Path, const std::vector<std::string>& Inputs);

class TBatchSets {
public:
  std::string Filter; // ';'-separated masks of the files of a folder set
  std::string Separator;
  assembly::TBatchType BatchType = assembly::baManual;
  TPatternType PatternType = ptFixed;
  TPatternLocation PatLocation = plStart;
  int SelStart = 0;                                     // 1-based first key character (fixed part)
  int SelStop = 0;                                      // 1-based position just after the key
  const std::vector<std::string>* InputFiles = nullptr; // not owned
  std::string InputFolder;
  std::vector<std::vector<std::string>> Sets; // full paths
  int TotalSets = 0;
  std::vector<std::string> UnPaired; // files (pattern) or folders with a trailing '/' (folders)

  void ResetSets();
  // Raises "MakeSets - Invalid batch type!" for baManual.
  void MakeSets();
  void SetsFromFolders();
  void SetsFromPattern();

  std::string PatternGetFixedPart(const std::string& FileName) const;
  std::string GetPart1(const std::string& FileName) const;
  std::string GetPart2(const std::string& FileName) const;

  std::vector<std::string> ShowSets() const;
  // ShowSets with a CR LF after every line.
  std::string ShowSetsS() const;
  // "Set 01 " + the set's folder name (folders) or first file's bare name (pattern).
  std::string GetSetName(int Index) const;
  std::string GetSetFolder(int Index) const;

private:
  void CheckSetIndex(int Index) const;
};

} // namespace dnawelto
