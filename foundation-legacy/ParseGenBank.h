#pragma once
// The older generation's GenBank records: a record (with the newer library's naming and FASTA
// export) whose body is parsed line by line by keyword, and the multi-record file that marks
// every record as a part.
//
// The older parser fills DEFINITION (its first line), VERSION (up to the first blank),
// SOURCE.Default, the lineage of a bacterial, archaeal or eukaryotic organism (kept in
// SOURCE.Organism.Data), the FEATURES qualifiers organism, strain, isolate, clone, gene and
// product, and ORIGIN; the other fields stay empty.
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ParseGenBankW.h"

#include <memory>
#include <string>
#include <vector>

namespace legacy {

class TGbkObj : public sequence::TGbkObjExp {
public:
  using sequence::TGbkObjExp::TGbkObjExp;

  // ParseBody, then the body lines are emptied.
  void Parse() override;
  // A record of a multi-record file: its text as body lines, then Parse.
  void ParseRecord(std::string_view Body) override;
  // Parses the body lines held (AddRawData) into the record's fields.
  void ParseBody();

  // Line tests and values of the body (0-based line indexes).
  // The first 12 characters, blanks removed, equal Keyword.
  static bool IsKeywordLine(const std::string& Line, const std::string& Keyword);
  // The first 12 characters are blanks.
  static bool IsContinuationLine(const std::string& Line);
  // The text from column 13 on.
  static std::string LineValue(const std::string& Line);
  // LineValue of line i, plus " " and the value of the next line when that is a continuation
  // line and not "//".
  std::string LineValueJoined(size_t i) const;
  // The value of a FEATURES qualifier ("/organism=") in the collected feature lines.
  std::string QualifierValue(const std::vector<std::string>& FeatureLines,
                             const std::string& Key) const;

private:
  void ParseSource(size_t i);
  void ParseFeatures(size_t i);
  void ParseOrigin(size_t i);
};

class TMultiGbk : public sequence::TMultiGbk {
public:
  using sequence::TMultiGbk::TMultiGbk;

  // The records, each parsed by ParseBody, all marked as parts.
  bool LoadFromFile(const std::string& FullFileName);
  void MarkAllAsParts();
  TGbkObj& getBank(int Index);
  // Replaces the record at Index (below Count, else an internal error).
  void setBank(int Index, std::unique_ptr<TGbkObj> Gbk);

protected:
  std::unique_ptr<sequence::TGbkObjExp> NewRecord() override;
};

} // namespace legacy
