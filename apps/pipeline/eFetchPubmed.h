#pragma once
// The PubMed fetch task: for every identifier of the input column the PubMed record is fetched
// and the bibliographic fields the user ticked are written into the identifier's row.
#include "apps/pipeline/eFetch.h"
#include "apps/pipeline/eFetchPubmedParser.h"

namespace pipeline {

class TEFetchPubmed : public TEFetch {
public:
  TEFetchPubmed(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  std::string ValidateUserInput() override { return ValidateInputAndDatabase(); }
  // True when the run went through or was aborted; false when the input column is missing.
  bool Start() override;

protected:
  // The 18 selectable columns; only the article title is shown at first.
  void DefineColumns() override;

private:
  // One efetch request for InputID, kept as its record file with SaveTempData.
  std::string DownloadRecord();
  void SetValues(const TXMLPubmedArticleType& Article);
};

} // namespace pipeline
