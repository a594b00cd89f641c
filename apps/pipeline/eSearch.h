#pragma once
// The search task, the usual first task of a pipeline: one E-utilities search request for a
// term in one NCBI database; the IDs that NCBI returns go into the output column, one ID per
// data row. Later tasks read that column row by row.
//
// Block level after those of TTask and TeUtilsTask: Term, Field, Database, DateType, RelDate
// (counted 8-bit), MaxResults (signed 32-bit), an empty counted string (reserved), 1024 zero
// bytes. A whole search block is at most 9999 bytes.
#include "apps/pipeline/eUtilsTask.h"

namespace pipeline {

class TESearch : public TeUtilsTask {
public:
  TESearch(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  // The message of the last failing test of Output column, Database, Search term.
  std::string ValidateUserInput() override;
  // True when IDs were written.
  bool Start() override;
  // Sends the request; the answer text (empty when the download failed).
  std::string QueryNcbi();

  std::string Term = "escherichia coli";
  std::string Field = "Organism"; // empty: none
  std::string Database = "Genome";
  std::string DateType; // empty: none
  std::string RelDate;  // days; empty: none
  int32_t MaxResults = 100;

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  // Writes the IDs into the output column (OutCol: its index, -1 when missing).
  void WriteIds(const std::vector<std::string>& Ids, int OutCol);
};

} // namespace pipeline
