#pragma once
// Column-based reader of one GenBank flat-file record: only the fields listed in TBank, each from
// the first block of its keyword.
#include "sequence/ReadBasicSample.h"

#include <string>
#include <string_view>
#include <vector>

namespace sequence {

struct ROrganism {
  std::string Default; // the organism name
  std::string Data;    // the taxonomic lineage
};

struct TSource {
  std::string Default; // the text of the SOURCE line
  ROrganism Organism;
};

struct TFeatures {
  std::string Default; // the text after the FEATURES keyword
  std::string organism, isolate, clone, mol_type, strain, note, gene, codon_start, transl_table,
      product, protein_id, db_xref, translation;
};

struct TReference {
  std::string authors, title, journal, pubmed;
};

struct RReferences {
  std::string Default; // the text of the first REFERENCE line
  std::vector<TReference> RefList;
};

struct TBank {
  std::string LOCUS, DEFINITION, ACCESSION, VERSION, KEYWORDS, ORIGIN, COMMENT;
  TSource SOURCE;
  TFeatures FEATURES;
  RReferences REFERENCE;
};

class TGbkObj : public TBasicSample {
public:
  explicit TGbkObj(foundation::TRamLog* aLog);

  TBank Records;

  int GetNoOfBases() const override;
  const std::string& Bases() override { return Records.ORIGIN; }
  void Clear() override;

  void AddRawData(const std::string& sLine);
  // Parses the raw lines, then empties them. A qualifier whose quoted value would continue past
  // the end of the features block raises std::out_of_range.
  virtual void Parse();
  // Parses the lines of one record's text (CR LF, CR or LF line ends), as Parse does, reading
  // them where they are.
  void ParseText(std::string_view Body);
  // How a multi-record file has one record parsed: ParseText. A record kind that parses its
  // body lines in a Parse of its own takes them from the text here.
  virtual void ParseRecord(std::string_view Body) { ParseText(Body); }
  // The whole file as one record. Problems are logged; the text result is always empty.
  std::string LoadFromFile(const std::string& FullFileName);

protected:
  std::vector<std::string> FBody; // the raw lines (AddRawData)

private:
  // The lines of a keyword's block: a range of the text being parsed.
  struct TBlock {
    size_t first = 0, end = 0; // bytes [first, end)
    bool found() const { return end > first; }
  };
  std::string_view FText; // the text being parsed
  TBlock FindBlock(std::string_view Keyword) const;
  std::string_view BlockText(const TBlock& Block) const {
    return FText.substr(Block.first, Block.end - Block.first);
  }
  std::string JoinedText(std::string_view Keyword, size_t Column) const;
  void ParseSource();
  void ParseFeatures();
  std::string ParseFeaturesSub(const TBlock& Block, std::string_view Qualifier);
  void ParseOrigin();
};

} // namespace sequence
