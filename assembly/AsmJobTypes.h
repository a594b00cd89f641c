#pragma once
// Enumerations of an assembly job and the record of one contig edit. The project file stores each
// enumeration as one byte, so their ordinal values are fixed.
#include "sequence/CubeBase.h"

#include <cstdint>
#include <vector>

namespace assembly {

enum TBatchType : uint8_t { baManual, baBatchFold, baBatchPtrn };
enum TMutationType : uint8_t {
  mtNone,
  mtMutSame1,
  mtMutSame2,
  mtMutHaplo3,
  mtMutDiff4,
  mtMutDiff5
};
enum TViewerType : uint8_t { viSingleChroma, viContigAsm };
enum TTrustType : uint8_t { trUntrusted, trTrusted };
enum TInvalidFileOp : uint8_t { opNothing, opCopy, opMove };

// One edit of a contig cell. An entry whose EdtBase is 0 is cancelled.
struct REdit {
  char16_t EdtBase = 0;  // the base the user put into the contig
  char16_t OrigBase = 0; // the contig base before the edit
  sequence::TMismStat Mismatch = sequence::msNormal;
};
static_assert(sizeof(REdit) == 6);

// Edits are known by their 1-based number: edit e is entry e - 1.
using TEditMatrix = std::vector<REdit>;

} // namespace assembly
