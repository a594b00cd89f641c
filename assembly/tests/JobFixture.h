#pragma once
// Sample lines and a job for the assembly tests.
#include "assembly/AsmJobAbstract.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace asm_testing {

using testing_support::MessageOf;

// A read of the given bases, each with the QV given (0: the read has no qualities).
inline std::unique_ptr<sequence::TCubeStream> MakeLine(foundation::TRamLog& log,
                                                       const std::string& bases, int offset = 0,
                                                       int qv = 30,
                                                       const std::string& name = "read") {
  auto line = std::make_unique<sequence::TCubeStream>(&log);
  line->SetFileName("/data/" + name + ".ab1");
  line->SetNoOfBases(static_cast<int>(bases.size()));
  line->ResetAllCells();
  line->SetBases(bases);
  for (int b = 1; b <= line->NoOfBases(); ++b)
    line->setQV(b, qv);
  line->SetQVExist(qv > 0);
  line->SetAsmOffset(offset);
  return line;
}

// Deterministic pseudo-random bases.
inline std::string RandomBases(int length, uint32_t seed) {
  std::string bases;
  for (int i = 0; i < length; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bases += "ACGT"[(seed >> 24) & 3];
  }
  return bases;
}

class Job : public ::testing::Test {
protected:
  foundation::TRamLog log;
  assembly::TAsmJobAbst job{&log};

  sequence::TCubeStream& AddLine(const std::string& bases, int offset = 0, int qv = 30,
                                 const std::string& name = "read") {
    return *job.getCub(job.Add(MakeLine(log, bases, offset, qv, name)));
  }
  sequence::TCubeStream& AddReference(const std::string& bases, int offset = 0) {
    auto& line = AddLine(bases, offset, 30, "reference");
    line.IsReference = true;
    return line;
  }
  sequence::TCubeStream& AddContig(const std::string& bases) {
    auto& line = AddLine(bases, 0, 30, "contig");
    line.IsContig = true;
    return line;
  }
};

} // namespace asm_testing
