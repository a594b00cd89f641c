#pragma once
// Assembly jobs for the window tests: lines placed by hand (bases, offset, qualities, trusted
// range) and the base colours the settings window gives a job.
#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/CubeStream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dnawelto_testing {

// The letter colours of the samples' own defaults, as the settings window hands them to a job.
inline void SetDefaultColours(assembly::TAsmJobAbst& job) {
  job.BaseColorA = 0x00C000;
  job.BaseColorC = 0xFF0000;
  job.BaseColorG = 0x000000;
  job.BaseColorT = 0x0000FF;
  job.BaseColorN = 0x808080;
  job.BaseColorGap = 0x587694;
}

// A trace-less read of the given bases at column Offset, every base with quality Qv, its first
// TrimLeft and last TrimRight bases untrusted.
inline std::unique_ptr<sequence::TCubeStream> MakeRead(foundation::TRamLog& log,
                                                       const std::string& bases, int offset,
                                                       const std::string& name, int TrimLeft = 0,
                                                       int TrimRight = 0, int Qv = 40) {
  auto read = std::make_unique<sequence::TCubeStream>(&log);
  read->SetFileName("/data/" + name + ".fasta");
  read->SetNoOfBases(static_cast<int>(bases.size()));
  read->ResetAllCells();
  read->SetBases(bases);
  for (int b = 1; b <= read->NoOfBases(); ++b) {
    read->setQV(b, Qv);
    read->setBaseGr(b, b <= TrimLeft || b > read->NoOfBases() - TrimRight);
  }
  read->SetQVExist(true);
  read->SetAsmOffset(offset);
  return read;
}

using testing_support::RandomBases;

} // namespace dnawelto_testing
