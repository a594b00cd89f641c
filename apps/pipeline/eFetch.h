#pragma once
// The common base of the four E-utilities fetch tasks (nucleotide, protein, taxonomy, PubMed):
// each reads the identifiers of its input column row by row, fetches one record per identifier
// from the efetch service, may keep it as a record file in the project folder and writes the
// fields the user ticked into the identifier's row. The fetch tasks add nothing to the block of
// TeUtilsTask: the fields below live as long as the task object.
//
// Record files: ProjectPath + "EFetch_" + DBFrom + "/" + the identifier + ".xml", ".fasta" or
// ".gbk". The identifier comes from a table cell, so it is made safe as a file name first.
#include "apps/pipeline/eUtilsTask.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace pipeline {

class TEFetch : public TeUtilsTask {
public:
  TEFetch(TTorvaneTable* Table, TTaskLog* aLog);

  // The message of the last failing test of Input column, Output column, Database.
  std::string ValidateUserInput() override;

  std::string XmlFileName() const { return RecordFileName(".xml"); }
  std::string FastaFileName() const { return RecordFileName(".fasta"); }
  std::string GbkFileName() const { return RecordFileName(".gbk"); }

  // The identifier of the current row.
  std::string InputID;
  // Sent as "&complexity=0" whatever it holds.
  int32_t Complexity = 0;
  // Captions of the columns that hold each row's range; empty = no range.
  std::string SeqStartCol;
  std::string SeqStopCol;

protected:
  // The settings of the tasks that parse the record files they keep: the files are always kept, and
  // neither an output column nor a target database is used.
  void UseKeptRecords(const std::string& Database, const std::string& InputColumn);
  // Appends the task's columns (name, caption); with ShowFirst the first one is shown.
  void AddColumns(std::span<const std::pair<const char*, const char*>> Columns, bool ShowFirst);

  // The test of the four tasks: Input column, then Database (the output column is not used).
  std::string ValidateInputAndDatabase() const;

  // One efetch request for InputID: "db=" + DBFrom + "&id=" + InputID + Params, the range
  // parameters when WithRange and both ends are set, the identification suffix. The answer text;
  // empty (with "Cannot download " + URL logged) when the download failed.
  std::string FetchRecord(const std::string& Params, bool WithRange);
  // FetchRecord without range, the answer kept as the XML record file when SaveTempData is set.
  std::string FetchXmlRecord(const std::string& Params);
  // Writes a record file (UTF-8, replacing, the folder created).
  void SaveRecord(const std::string& FileName, const std::string& Text) const;

  // ColInputPos := the input column; when it is missing, the error box of the fetch tasks and
  // false.
  bool FindInputColumn();
  // False (with the warning or the NCBI error logged) for an empty or an error answer of Row.
  bool AnswerUsable(const std::string& Answer, int Row);
  // True when the answer of Row holds exactly one record; otherwise the warning for more than one
  // or for none is logged.
  bool SingleResult(int Count, int Row);

  int32_t Strand = 0;
  std::string SeqStart;
  std::string SeqStop;
  int ColInputPos = -1;

private:
  std::string RecordFileName(const std::string& Extension) const;
};

} // namespace pipeline
