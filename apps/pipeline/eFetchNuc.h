#pragma once
// The nucleotide and protein fetch tasks: for every identifier of the input column the record is
// fetched as GBSeq XML, and the fields the user ticked are written into the identifier's row:
// single values, the PubMed references, cross-references, alternative sequences and the whole
// feature table with its intervals and qualifiers spread over sub-columns. On request the record
// is also kept as FASTA text and as a GenBank flat file, whose paths go into the table.
#include "apps/pipeline/eFetch.h"
#include "apps/pipeline/eFetchNucParser.h"

namespace pipeline {

class TEFetchNuc : public TEFetch {
public:
  TEFetchNuc(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  std::string ValidateUserInput() override { return ValidateInputAndDatabase(); }
  // True when the run went through or was aborted; false when the input column is missing.
  bool Start() override;

  // Records with more feature-table items than this would have their table exported as GFF.
  int32_t MaxFeatTable = 10;

protected:
  // The 43 selectable columns; only "Primary accession" is shown at first.
  void DefineColumns() override;

private:
  // One efetch request for InputID with RetType, and the row's range.
  std::string DownloadRecord(const std::string& RetType);
  // A FASTA or GenBank text record: empty (with the error logged) when NCBI answered with an
  // error page.
  std::string DownloadTextRecord(const std::string& RetType);
  bool FastaColumnShown() const;
  bool GbkColumnShown() const;
  // Fetches the FASTA and GenBank texts that are shown into their record files.
  void FetchSideRecords();
  // Stores every value of the record.
  void SetValues(const TXMLGBSeqType& Seq);
  void AddFeatures(const TXMLGBSeqType& Seq);

  // The export hint is logged once per run.
  bool FExportHinted = false;
};

class TEFetchProt : public TEFetchNuc {
public:
  TEFetchProt(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }
};

} // namespace pipeline
