#pragma once
// The summary task: for every data row, the ID of its input column is sent to the E-utilities
// summary service, and the assembly properties that the user ticked are written into columns of
// the same table. The answer is read as an assembly document summary; the GenBank and RefSeq FTP
// folders are cut from the raw answer text. In update mode an assembly whose "Asm Update Date"
// is newer than the table's is marked "Yes" in "ASM date updated", and the genome folder that
// the row names is set aside with the suffix "-Obsolete".
//
// Block level after those of TTask and TeUtilsTask: UpdateFrom (signed 32-bit), 256 zero bytes.
#include "apps/pipeline/eSummaryParser.h"
#include "apps/pipeline/eUtilsTask.h"

namespace pipeline {

inline constexpr const char* kColAsmUpdateDate = "Asm Update Date";

class TESummary : public TeUtilsTask {
public:
  TESummary(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  // The message of the last failing test of Input column, Output column, Database.
  std::string ValidateUserInput() override;
  // True when the run went through or was aborted; false when a missing column stopped it
  // before the first row.
  bool Start() override;

  // In update mode the first data row processed (rows above it are skipped).
  int32_t UpdateFrom = 0;

protected:
  // The 45 selectable columns; only "RefSeq ID" is shown at first.
  void DefineColumns() override;
  void ReadFields() override;
  void WriteFields() override;

private:
  // Reads the answer of one row into the row's cells; false when it holds no summary. Raises
  // EXmlError for an answer that is not a summary answer.
  bool WriteRow(TXmlDocument& Doc, const std::string& Answer, int Row, const std::string& ID,
                int DateCol);
  // One request; the answer text, empty when the download failed.
  std::string RequestSummary(const std::string& ID);
  // Empties the cells of the task's columns in row aRow.
  void ClearRowCells(int aRow);
  // Update mode: compares the update dates and sets an outdated genome folder aside.
  void UpdateRow(int Row, const std::string& OldDate, const TXMLDocumentSummaryType& Summary);
  // Stores every column's value for the summary (Answer: its raw text, for the FTP folders).
  void SetValues(const TXMLDocumentSummaryType& Summary, const std::string& Answer);
};

} // namespace pipeline
