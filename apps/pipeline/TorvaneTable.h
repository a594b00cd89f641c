#pragma once
// The results table that all tasks of the pipeline share: a string table that names the four
// columns several tasks use.
#include "foundation-legacy/StringTable.h"

#include <string>

namespace pipeline {

inline constexpr const char* kColAssemblyId = "Assembly_ID";
inline constexpr const char* kColTaxonomyId = "Taxonomy_ID";
inline constexpr const char* kColStrain = "Infrasp: strain";
inline constexpr const char* kColExistsInImg = "Exists in IMG";

class TTorvaneTable : public legacy::TStringTable {
public:
  bool AsmIdExists() const { return FindColumn(kColAssemblyId) >= 0; }
  bool TaxIdExists() const { return FindColumn(kColTaxonomyId) >= 0; }
  // Find or add the column; its index.
  int AddStrainCol() { return FindColumnCreate(kColStrain); }
  int AddExistsImgCol() { return FindColumnCreate(kColExistsInImg); }

  // The cells of row Rw in the four columns (a missing column raises the table's errors).
  std::string AsmID(int Rw) const { return getCellByCol(Rw, kColAssemblyId); }
  void SetAsmID(int Rw, const std::string& Value) { setCellByCol(Rw, kColAssemblyId, Value); }
  std::string TaxID(int Rw) const { return getCellByCol(Rw, kColTaxonomyId); }
  void SetTaxID(int Rw, const std::string& Value) { setCellByCol(Rw, kColTaxonomyId, Value); }
  std::string Strain(int Rw) const { return getCellByCol(Rw, kColStrain); }
  void SetStrain(int Rw, const std::string& Value) { setCellByCol(Rw, kColStrain, Value); }
  std::string InIMG(int Rw) const { return getCellByCol(Rw, kColExistsInImg); }
  void SetInIMG(int Rw, const std::string& Value) { setCellByCol(Rw, kColExistsInImg, Value); }

  // Raises "SetBlastHeader not implemented!".
  [[noreturn]] void SetBlastHeader();
};

} // namespace pipeline
