/*
 * Binds a loaded PubMed document to its typed root element.
 */
#include "apps/pipeline/eFetchPubmedParser.h"

namespace pipeline {

TXMLPubmedArticleSetType GetPubmedArticleSet(TXmlDocument& Doc) {
  return TXMLPubmedArticleSetType(Doc.BindRoot("PubmedArticleSet"));
}

} // namespace pipeline
