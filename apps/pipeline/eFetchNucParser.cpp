/*
 * Binds a loaded answer's root as the list of its records.
 */
#include "apps/pipeline/eFetchNucParser.h"

namespace pipeline {

TXMLGBSetType GetGBSet(TXmlDocument& Doc) { return TXMLGBSetType(Doc.BindRoot("GBSet")); }

} // namespace pipeline
