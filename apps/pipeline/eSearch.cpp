/*
 * Fills the output column with the IDs that one NCBI search returns. Start sends the request
 * through QueryNcbi, gives up on an empty or error answer, takes the hit count and then the IDs
 * from the raw answer text, and hands the IDs to WriteIds, which rebuilds the column or, in update
 * mode, appends to it. The settings behind the request are kept in the task's block, where
 * ReadFields and WriteFields must follow the same order.
 */
#include "apps/pipeline/eSearch.h"

#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/WebDownload.h"
#include "platform/Assert.h"

#include <charconv>

namespace pipeline {
namespace {

// ReadFields and WriteFields must agree on this size, or whatever follows the block is read from
// the wrong place.
constexpr int64_t kSearchPadding = 1024;
constexpr int32_t kMaxSearchBlock = 9999;

// The decimal number of Text; -1 when it is not one.
int64_t CountOf(const std::string& Text) {
  int64_t value = -1;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // Parsing stops at the first character that is no digit, so the end position is tested too:
  // "250" gives 250, while "250x", an empty text or a number beyond 64 bits gives -1.
  return error == std::errc() && end == Text.data() + Text.size() ? value : -1;
}

} // namespace

TESearch::TESearch(TTorvaneTable* Table, TTaskLog* aLog) : TeUtilsTask(Table, aLog) {
  ColInput = kMeaninglessHere;
  ColOutput = "Genome_ID";
  DBFrom = kMeaninglessHere;
  DBTo = kMeaninglessHere;
  SetMagicNumber("TESearch002");
}

const TTaskClass& TESearch::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TESearch>(
      "Search for IDs in NCBI databases", "eSearch",
      "Obtains a list of IDs matching the specified search term in a NCBI database");
  return c;
}

std::string TESearch::ValidateUserInput() {
  std::string msg;
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (Database.empty()) msg = "\"Database\" field is empty!";
  if (Term.empty()) msg = "\"Search term\" field is empty!";
  return msg;
}

// Optional parts are left out when empty. The default settings give db, term, field=Organism,
// retmax=100 and retmode=xml, without datetype and reldate, followed by the login part.
std::string TESearch::QueryNcbi() {
  std::string query = "db=" + legacy::UrlEncode(Database) + "&term=" + legacy::UrlEncode(Term);
  if (!Field.empty()) query += "&field=" + legacy::UrlEncode(Field);
  if (!DateType.empty()) query += "&datetype=" + legacy::UrlEncode(DateType);
  if (!RelDate.empty()) query += "&reldate=" + legacy::UrlEncode(RelDate);
  query += "&retmax=" + std::to_string(MaxResults) + "&retmode=xml" + NcbiLogin();
  const std::string url = RequestUrl("esearch.fcgi", query);
  std::string answer;
  if (!DownloadAnswer(url, answer)) Log->AddError("Cannot download eSearch result!   " + url);
  return answer;
}

bool TESearch::Start() {
  TTask::Start();
  bool result = true;
  const int outCol = TrvTable->FindColumn(ColOutput);
  const std::string answer = QueryNcbi();
  // Saved before the tests below, so that an answer they reject can still be looked at.
  if (SaveTempData) SaveAnswer("eSearch-" + AnswerFileStem(Term) + ".xml", answer);
  if (answer.empty()) {
    Log->AddWarn("Empty NCBI answer!");
    return false;
  }
  if (CheckNcbiError(answer)) return false;

  const legacy::TTSL counts = legacy::ExtractXmlTagTexts(answer, "Count");
  if (counts.empty()) {
    Log->AddError("\"Count\" field could not be extracted from XML!");
    return false;
  }
  // Only the first "Count" is used; a text that is no number becomes -1 and ends the run like zero
  // hits.
  const int64_t total = CountOf(counts.front());
  if (total < 1) {
    Log->AddWarn("Your search returned zero IDs!");
    Log->AddInfo("eSearch done.");
    return false;
  }
  Log->AddInfo("Total IDs: " + std::to_string(total));
  AddEmptyRow(*Log);

  // The count covers all hits, but retmax limits the IDs: 250 hits with MaxResults at 100 log 250
  // and bring at most 100 IDs.
  const legacy::TTSL ids = legacy::ExtractXmlTagTexts(answer, "id");
  if (ids.empty()) {
    Log->AddError(" No IDs found!");
    result = false;
  } else {
    WriteIds(ids, outCol);
  }
  Log->AddInfo("eSearch done.");
  return result;
}

void TESearch::WriteIds(const std::vector<std::string>& Ids, int OutCol) {
  if (UpdateMode && OutCol >= 0) {
    // Only the IDs that the table does not hold yet, appended in answer order.
    for (const std::string& id : Ids) {
      if (TrvTable->FindText(OutCol, id) >= 0) continue;
      TrvTable->setCell(TrvTable->AddRow(), OutCol, id);
    }
    return;
  }
  // One row more than there are IDs, for the header: 3 IDs need 4 rows. Update mode without an
  // output column also ends up here, so OutCol may be -1 and the column is addressed by name.
  TrvTable->SetRowCount(static_cast<int>(Ids.size()) + 1);
  TrvTable->AddColumnData(ColOutput, Ids);
}

// ---------------------------------------------------------------- the block

void TESearch::ReadFields() {
  TeUtilsTask::ReadFields();
  platform::Assert(StreamSize <= kMaxSearchBlock, std::to_string(StreamSize));
  Term = ReadStringA();
  Field = ReadStringA();
  Database = ReadStringA();
  DateType = ReadStringA();
  RelDate = ReadStringA();
  MaxResults = MemStream->ReadInteger();
  // The read keeps the position in step with the empty string that WriteFields puts here.
  ReadStringA(); // reserved
  MemStream->ReadPadding(kSearchPadding);
}

void TESearch::WriteFields() {
  TeUtilsTask::WriteFields();
  WriteStringA(Term);
  WriteStringA(Field);
  WriteStringA(Database);
  WriteStringA(DateType);
  WriteStringA(RelDate);
  MemStream->WriteInteger(MaxResults);
  WriteStringA("");
  MemStream->WritePadding(kSearchPadding);
}

} // namespace pipeline
