/*
 * The out-of-line method of the shared results table, which ends by throwing.
 */
#include "apps/pipeline/TorvaneTable.h"

namespace pipeline {

void TTorvaneTable::SetBlastHeader() {
  throw legacy::EStringTableError("SetBlastHeader not implemented!");
}

} // namespace pipeline
