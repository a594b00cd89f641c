/*
 * Builds efetch requests for the identifier in InputID, downloads and stores the answers, and
 * decides whether an answer can be used. A task calls FindInputColumn once, then for each row sets
 * InputID and, if wanted, the range before it fetches. The raw text goes through AnswerUsable
 * before parsing, and the number of parsed records through SingleResult. InputID is shared by the
 * request, the record file's name and the warnings, so it must not change while a row is being
 * handled.
 */
#include "apps/pipeline/eFetch.h"

#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/WebDownload.h"
#include "platform/Assert.h"

namespace pipeline {

TEFetch::TEFetch(TTorvaneTable* Table, TTaskLog* aLog) : TeUtilsTask(Table, aLog) {
  DBTo = "Meaningless";
}

void TEFetch::UseKeptRecords(const std::string& Database, const std::string& InputColumn) {
  SaveTempData = true;
  DBFrom = Database;
  ColInput = InputColumn;
  ColOutput = kMeaninglessHere;
  DBTo = kMeaninglessHere;
}

void TEFetch::AddColumns(std::span<const std::pair<const char*, const char*>> Columns,
                         bool ShowFirst) {
  for (const auto& [name, caption] : Columns)
    AddColumn(name, caption);
  // front() is the first column of the whole list, so the list must not be empty here.
  if (ShowFirst) FColumns.front().Show = true;
}

std::string TEFetch::FetchXmlRecord(const std::string& Params) {
  const std::string answer = FetchRecord(Params, false);
  // The answer is stored before any check, so an empty or an error answer also lands in the file.
  if (SaveTempData) SaveRecord(XmlFileName(), answer);
  return answer;
}

std::string TEFetch::ValidateUserInput() {
  std::string msg;
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (DBFrom.empty()) msg = "\"Database\" field is empty!";
  return msg;
}

std::string TEFetch::ValidateInputAndDatabase() const {
  std::string msg;
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  // A later test overwrites an earlier message: with both fields empty the user reads about
  // Database.
  if (DBFrom.empty()) msg = "\"Database\" field is empty!";
  return msg;
}

std::string TEFetch::RecordFileName(const std::string& Extension) const {
  return ProjectPath + SafeFileStem("EFetch_" + DBFrom) + "/" + AnswerFileStem(InputID) + Extension;
}

std::string TEFetch::FetchRecord(const std::string& Params, bool WithRange) {
  platform::Assert(!InputID.empty(), "ID parameter is empty!");
  std::string query =
      "db=" + legacy::UrlEncode(DBFrom) + "&id=" + legacy::UrlEncode(InputID) + Params;
  // Half a range is no range: with SeqStart "100" and an empty SeqStop neither parameter is sent,
  // and the whole record is requested.
  if (WithRange && !SeqStart.empty() && !SeqStop.empty())
    query +=
        "&seq_start=" + legacy::UrlEncode(SeqStart) + "&seq_stop=" + legacy::UrlEncode(SeqStop);
  const std::string url = RequestUrl("efetch.fcgi", query + NcbiLogin());
  std::string text;
  if (!DownloadAnswer(url, text)) Log->AddError("Cannot download " + url);
  return text;
}

void TEFetch::SaveRecord(const std::string& FileName, const std::string& Text) const {
  legacy::StringToFile(FileName, Text, true, true);
}

bool TEFetch::FindInputColumn() {
  ColInputPos = TrvTable->FindColumn(ColInput);
  if (ColInputPos >= 0) return true;
  legacy::ShowError(TaskName() + "\r\n" + "Input column (" + ColInput + ") not found!");
  return false;
}

bool TEFetch::AnswerUsable(const std::string& Answer, int Row) {
  if (Answer.empty()) {
    Log->AddWarn("Empty NCBI answer for ID " + InputID + " (line " + std::to_string(Row) + ")");
    return false;
  }
  // CheckNcbiError returns true for an error answer, hence the negation.
  return !CheckNcbiError(Answer);
}

bool TEFetch::SingleResult(int Count, int Row) {
  if (Count > 1) {
    Log->AddWarn("More than one result found in XML file.");
    return false;
  }
  if (Count == 0) {
    Log->AddWarn("No results in XML result for ID " + InputID + " (Row: " + std::to_string(Row) +
                 ")");
    return false;
  }
  return true;
}

} // namespace pipeline
