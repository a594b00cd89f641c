/*
 * Builds reads from plain strings and hands them to an assembly job, so a test can state its input
 * as bases, offset and one quality value. MakeLine creates a free-standing read; the Job fixture
 * passes such reads to its job and returns references for further changes. FakeTable stands in for
 * the mutation table and records the calls made on it for later checks.
 */
#pragma once
// Sample lines and a job for the assembly tests.
#include "assembly/AsmJobAbstract.h"
#include "assembly/MutationTable.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // Bases are numbered from 1, so the last index is NoOfBases() itself; an empty string sets
  // nothing.
  for (int b = 1; b <= line->NoOfBases(); ++b)
    line->setQV(b, qv);
  // With qv 0 the zeros are still written above, but the read is flagged as having no qualities.
  line->SetQVExist(qv > 0);
  line->SetAsmOffset(offset);
  return line;
}

using testing_support::RandomBases;

// A mutation table that keeps what it is given.
class FakeTable : public assembly::IMutationTable {
public:
  int Cols = 0;
  std::vector<std::vector<std::string>> Rows;
  std::map<int, std::string> Headers;
  std::map<int, int> Widths;

  void Reset(int ColCount) override {
    Cols = ColCount;
    // Row 0 exists from the start and holds the headers: after Reset(3) RowCount() is 1, and the
    // first AddRow() creates row 1.
    Rows.assign(1, std::vector<std::string>(static_cast<size_t>(ColCount)));
    Headers.clear();
  }
  int RowCount() const override { return static_cast<int>(Rows.size()); }
  void AddRow() override { Rows.emplace_back(static_cast<size_t>(Cols)); }
  // The column comes first in the arguments, but Rows is indexed by row first; at() throws for a
  // cell outside the table.
  void SetCell(int Col, int Row, const std::string& Text) override { Rows.at(Row).at(Col) = Text; }
  void SetHeaderCell(int Col, const std::string& Text) override {
    Headers[Col] = Text;
    SetCell(Col, 0, Text);
  }
  void SetColWidth(int Col, int Width) override { Widths[Col] = Width; }
};

class Job : public ::testing::Test {
protected:
  // Declared before job, which keeps its address: members are built in this order and destroyed in
  // reverse.
  foundation::TRamLog log;
  assembly::TAsmJobAbst job{&log};

  sequence::TCubeStream& AddLine(const std::string& bases, int offset = 0, int qv = 30,
                                 const std::string& name = "read") {
    // The job takes over the read, so the reference is good only while the job holds it.
    return *job.getCub(job.Add(MakeLine(log, bases, offset, qv, name)));
  }
  sequence::TCubeStream& AddReference(const std::string& bases, int offset = 0) {
    auto& line = AddLine(bases, offset, 30, "reference");
    // Set after the read was added, so Add() itself sees an ordinary read.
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
