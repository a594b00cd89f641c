#pragma once
// The taxonomy fetch task: for every identifier of the input column the Taxonomy record is
// fetched and kept as a record file, and the fields the user ticked are written into the
// identifier's row. At the end the lineage comparer lines up the saved records rank by rank, and
// every line becomes a column "Lineage + " + rank in the rows of the records.
#include "apps/pipeline/eFetch.h"
#include "apps/pipeline/eFetchTaxParser.h"

namespace pipeline {

class TEFetchTax : public TEFetch {
public:
  TEFetchTax(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  std::string ValidateUserInput() override { return ValidateInputAndDatabase(); }
  // Raises when SaveTempData is off (the lineage stage reads the record files); false when the
  // input column is missing; true otherwise.
  bool Start() override;

protected:
  // The 32 selectable columns, none shown at first.
  void DefineColumns() override;

private:
  // One efetch request for InputID, always kept as its record file.
  std::string DownloadRecord();
  void SetValues(const TXMLTaxonType& Taxon);
  // Writes the lined-up lineages of the saved records into their rows.
  void WriteLineages();
};

} // namespace pipeline
