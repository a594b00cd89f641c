#pragma once
// A GenBank record with naming options, a GenBank text writer and FASTA export.
#include "sequence/ParseGenBankR.h"

namespace sequence {

// Which record fields make up the names of exported files (all by default).
struct TGbkNameFields {
  bool Organism = true, Definit = true, Strain = true, Clone = true, Isolate = true, Gene = true,
       Product = true, Version = true;
  bool IgnoreProduct = true; // no product in the name when a gene is there
};

class TGbkObjExp : public TGbkObj {
public:
  explicit TGbkObjExp(foundation::TRamLog* aLog);

  bool Wrap = true; // wrap FASTA output at 70 bases
  bool NameUse_Strain = true;
  bool NameUse_Clone = true;
  bool NameUse_Isolate = true;
  bool NameUse_Gene = true;
  bool NameUse_Product = true;
  bool NameUse_Organism = true;
  bool NameUse_Version = true;
  bool NameUse_Definit = true;
  bool IgnoreProduct = true; // no product in the name when a gene is there

  void SetNameFields(const TGbkNameFields& Fields);
  void Clear() override;
  void GenerateComment() override;

  std::string AsText() const;
  void SaveAsFasta(const std::string& FullFileName);
  // Writes Folder + the name made of the record's fields + ".FASTA"; the name is kept as one
  // file inside Folder.
  void SaveAsFasta_AutoName(const std::string& Folder);
  std::string GenerateNameFromField() const;
  std::string GenerateNameFromFile(const std::string& Nume) const;

private:
  void WriteFasta(const std::string& FullFileName, const std::string& CommentText);
};

} // namespace sequence
