/*
 * Gives the base sequence a clearing that also resets the parent type, and a gap removal that ends
 * in SetBases.
 */
#include "foundation-legacy/ReadFasta.h"

#include <algorithm>

namespace legacy {

void TFastaObj::Clear() {
  sequence::TFastaObj::Clear();
  ResetFileFormat();
}

void TFastaObj::ResetFileFormat() { SetParentType(sequence::bfNone); }

void TFastaObj::RemoveAllGaps() {
  std::string bases = Bases();
  std::erase(bases, '-');
  SetBases(bases);
}

void TFastaObj::Save2() { SaveAsFasta(FileName(), true); }

} // namespace legacy
