/*
 * Binds a loaded summary answer to its typed root.
 */
#include "apps/pipeline/eSummaryParser.h"

namespace pipeline {

TXMLESummaryResultType GetESummaryResult(TXmlDocument& Doc) {
  return TXMLESummaryResultType(Doc.BindRoot("eSummaryResult"));
}

} // namespace pipeline
