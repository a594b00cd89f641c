/*
 * Binds a loaded link answer to the typed root that reading starts from.
 */
#include "apps/pipeline/eLinkParser.h"

namespace pipeline {

TXMLELinkResultType GetELinkResult(TXmlDocument& Doc) {
  return TXMLELinkResultType(Doc.BindRoot("eLinkResult"));
}

} // namespace pipeline
