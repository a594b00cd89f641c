/*
 * Binds a loaded taxonomy document to its typed taxon list.
 */
#include "apps/pipeline/eFetchTaxParser.h"

namespace pipeline {

TXMLTaxaSetType GetTaxaSet(TXmlDocument& Doc) { return TXMLTaxaSetType(Doc.BindRoot("TaxaSet")); }

} // namespace pipeline
