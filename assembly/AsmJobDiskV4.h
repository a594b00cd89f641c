#pragma once
// The reader of "4.00.01" project files.
#include "assembly/AsmJobDiskV3.h"

namespace assembly {

class TAsmJobPersistV4 : public TAsmJobPersistV3 {
public:
  using TAsmJobPersistV3::TAsmJobPersistV3;

  // The rest of a file whose magic and version have been read. Damage gives false with
  // "  <name> is corrupted!".
  bool LoadProjectV4(foundation::TQuarnMemStream& Stream);

private:
  bool ReadV4(foundation::TQuarnMemStream& Stream);
};

} // namespace assembly
