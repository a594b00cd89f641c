#pragma once
// The older generation's plain sequence: the newer library's FASTA object with this generation's
// clearing, gap removal and saving.
#include "sequence/ReadFasta.h"

namespace legacy {

class TFastaObj : public sequence::TFastaObj {
public:
  using sequence::TFastaObj::TFastaObj;

  void Clear() override;
  // The file format becomes bfNone.
  void ResetFileFormat();
  // Every "-" goes; the bases are stored again through the cleaning setter.
  void RemoveAllGaps() override;
  // SaveAsFasta (wrapped) to the object's own file name.
  void Save2();
};

} // namespace legacy
