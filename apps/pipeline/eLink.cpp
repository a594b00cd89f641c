/*
 * Finds, for each identifier in an input column, the linked identifiers in another NCBI database
 * and writes them to an output column. Start drives the rows: RequestLinks asks the service, and
 * WriteRow picks the link set of the database pair. It then either joins the links in one cell or,
 * in update mode with an earlier link present, has UpdateRow compare old and new. Joined cells are
 * split into rows only after the loop, when no row index is in use any more. ReadFields and
 * WriteFields keep the settings in a fixed binary order.
 */
#include "apps/pipeline/eLink.h"

#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/eLinkParser.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"

namespace pipeline {
namespace {

// ReadFields and WriteFields have to use the same length; a change would shift whatever follows in
// blocks that are already stored.
constexpr int64_t kLinkPadding = 256;

void TurnNucleotideIntoNuccore(std::string& Db) {
  if (platform::SameTextAscii(Db, "nucleotide")) Db = "nuccore";
}

// True when a link's ID equals OldLink; that ID is then emptied in the answer, so that it does
// not count as a new link.
bool MatchOldLink(const TXMLLinkTypeList& Links, const std::string& OldLink) {
  for (int k = 0; k < Links.Count(); ++k) {
    // This is a local handle, but the change has to reach the document: UpdateRow fetches the
    // links again through Items(k) and skips the emptied one.
    TXMLIdType id = Links.Items(k).Id();
    if (id.Text() == OldLink) {
      id.SetText("");
      return true;
    }
  }
  return false;
}

} // namespace

TELink::TELink(TTorvaneTable* Table, TTaskLog* aLog) : TeUtilsTask(Table, aLog) {
  // The two names also form the link name looked for later: "Genome_Assembly" matches
  // "genome_assembly", since case is ignored there.
  DBFrom = "Genome";
  DBTo = "Assembly";
  ColInput = "Genome_ID";
  ColOutput = "Assembly_ID";
  SetMagicNumber("TELink002");
}

const TTaskClass& TELink::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TELink>(
      "Get linked IDs in NCBI databases", "eLink",
      "For an ID in a NCBI database returns the coresponding ID in another NCBI database");
  return c;
}

std::string TELink::ValidateUserInput() {
  std::string msg;
  // Each test overwrites the message of the one before, so with ColInput and DBTo both empty only
  // DBTo is reported. An empty result means that all four fields are filled.
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (DBFrom.empty()) msg = "\"DBFrom\" field is empty!";
  if (DBTo.empty()) msg = "\"DBTo\" field is empty!";
  return msg;
}

std::string TELink::RequestLinks(const std::string& ID) {
  // Start keeps to this by skipping empty cells before it asks.
  platform::Assert(!ID.empty(), "ID parameter is empty!");
  // The members themselves are changed, which FindLinkSetDb relies on: with DBFrom "Nucleotide"
  // and DBTo "protein" it looks for "nuccore_protein" after the request.
  TurnNucleotideIntoNuccore(DBTo);
  TurnNucleotideIntoNuccore(DBFrom);
  std::string query = "db=" + legacy::UrlEncode(DBTo) + "&dbfrom=" + legacy::UrlEncode(DBFrom) +
                      "&id=" + legacy::UrlEncode(ID) + NcbiLogin() +
                      "&cmd=" + legacy::UrlEncode(Cmd);
  if (!Term.empty()) query += "&term=" + legacy::UrlEncode(Term);
  const std::string url = RequestUrl("elink.fcgi", query);
  std::string answer;
  // A failed download is logged and does not raise; Start tests the returned text and skips the
  // row when it is empty.
  if (!DownloadAnswer(url, answer)) Log->AddError("Cannot download eLing result!   " + url);
  return answer;
}

bool TELink::Start() {
  TTask::Start();
  Aborted = false;
  const int inCol = TrvTable->FindColumn(ColInput);
  const int outCol = TrvTable->FindColumnCreate(ColOutput);
  const int stsCol = TrvTable->FindColumnCreate(kColLinkUpdateSts);
  if (inCol < 0) {
    Log->AddError(TaskName() + " - " + ColInput + " column does not exist!");
    return false;
  }

  TXmlDocument doc;
  const int rows = TrvTable->RowCount() - 1; // rows appended by the run are not visited
  try {
    for (int i = 1; i <= rows; ++i) {
      if (Aborted) break;
      const std::string id = TrvTable->getCell(i, inCol);
      if (CellIsEmpty(id)) {
        TrvTable->setCell(i, outCol, "N/A");
        continue;
      }
      const std::string previous = TrvTable->getCell(i, outCol);
      // Outside update mode a filled cell is left alone, so a repeated run asks only for the gaps.
      // The test is for an empty string, so "N/A" counts as filled.
      if (!UpdateMode && !previous.empty()) continue;

      const std::string answer = RequestLinks(id);
      Pause();
      // Saved before the answer is checked, so empty answers and error replies are passed on for
      // saving as well.
      if (SaveTempData) SaveAnswer("ELink/" + AnswerFileStem(id) + ".xml", answer);
      ReportProgress(i + 1, TrvTable->RowCount());
      if (answer.empty()) {
        Log->AddWarn("Empty NCBI answer for ID " + id + " (line " + std::to_string(i) + ")");
        continue;
      }
      if (CheckNcbiError(answer)) continue;

      try {
        WriteRow(doc, answer, i, id, previous, inCol, outCol, stsCol);
      } catch (const EXmlError& e) {
        RowAnswerFailed(i, id, e.what());
      }
    }
  } catch (...) {
    // Exceptions other than EXmlError from WriteRow end the run: the closing line is still logged,
    // the exception goes on unchanged, and the joined cells are not split.
    Log->AddInfo("ELink done.");
    throw;
  }
  Log->AddInfo("ELink done.");
  // After an abort the joined lists stay as they are, also when it came during the last row.
  if (!Aborted) TrvTable->MultiplicateRows(ColOutput, ",");
  return RowsResult(true);
}

// The three ways of finding nothing differ: without a LinkSet the output cell stays as it is,
// without a LinkSetDb it becomes "N/A", and without a set for this database pair it stays as it is
// again.
void TELink::WriteRow(TXmlDocument& Doc, const std::string& Answer, int Row, const std::string& ID,
                      const std::string& Previous, int InCol, int OutCol, int StsCol) {
  Doc.LoadFromXML(Answer);
  const TXMLLinkSetTypeList sets = GetELinkResult(Doc).LinkSet();
  if (sets.Count() == 0) {
    Log->AddWarn(" eLink returned no LinkSet results for ID " + ID);
    return;
  }
  const TXMLLinkSetDbTypeList dbs = sets.Items(0).LinkSetDb();
  if (dbs.Count() == 0) {
    Log->AddWarn(" eLink returned no LinkSetDB results for ID " + ID);
    TrvTable->setCell(Row, OutCol, "N/A");
    return;
  }
  const int db = FindLinkSetDb(dbs);
  if (db < 0) {
    Log->AddVerb(" No link found for ID " + ID);
    return;
  }
  const TXMLLinkTypeList links = dbs.Items(db).Link();
  // In update mode a row without an earlier link has nothing to compare, so it is filled as in a
  // first run.
  if (!UpdateMode || CellIsEmpty(Previous)) {
    std::string joined;
    for (int k = 0; k < links.Count(); ++k)
      joined += links.Items(k).Id().Text() + ",";
    // Links 12 and 15 are joined to "12,15,", and the last comma is cut off to give "12,15"; the
    // comma is what Start later splits at.
    TrvTable->setCell(Row, OutCol, foundation::RemoveLastChar(joined));
  } else {
    UpdateRow(Row, ID, Previous, links, InCol, OutCol, StsCol);
  }
}

// Compares the whole name without regard to case, so a longer name that merely begins with the
// pair is no match. Returns -1 when no set fits.
int TELink::FindLinkSetDb(const TXMLLinkSetDbTypeList& Dbs) const {
  const std::string name = DBFrom + "_" + DBTo;
  for (int k = 0; k < Dbs.Count(); ++k)
    if (platform::SameTextAscii(Dbs.Items(k).LinkName(), name)) return k;
  return -1;
}

void TELink::UpdateRow(int Row, const std::string& ID, const std::string& OldLink,
                       const TXMLLinkTypeList& Links, int InCol, int OutCol, int StsCol) {
  // Has to come before the loop, because it empties the matched ID. With old link 12 and links 12
  // and 15, the row becomes "Same" and only 15 gets a new row; with old link 9 it becomes
  // "Obsolete" and both are treated as new.
  if (MatchOldLink(Links, OldLink)) {
    TrvTable->setCell(Row, StsCol, "Same");
  } else {
    TrvTable->setCell(Row, StsCol, "Obsolete");
    SetObsoleteFolderAside(Row);
  }
  for (int k = 0; k < Links.Count(); ++k) {
    const std::string linked = Links.Items(k).Id().Text();
    if (linked.empty()) continue;
    const int holder = TrvTable->FindText(OutCol, linked);
    // A link found in a row of the same input ID is already listed; one found under another input
    // ID still gets its own row.
    if (holder >= 0 && TrvTable->getCell(holder, InCol) == ID) continue;
    const int added = TrvTable->AddRow();
    TrvTable->setCell(added, OutCol, linked);
    TrvTable->setCell(added, InCol, ID);
    TrvTable->setCell(added, StsCol, "NEW");
  }
}

void TELink::SetObsoleteFolderAside(int Row) {
  const int col = TrvTable->FindColumn(kColLocalGenomeFolder);
  if (col < 0) {
    Log->AddInfo("Running in UpdateMode: Local genome folder column not found!");
    return;
  }
  const std::string cell = TrvTable->getCell(Row, col);
  if (cell.empty()) return;
  std::string renamed;
  // A successful rename stores the new name and NotRenamed leaves the cell unchanged; any other
  // result replaces the cell with "Obsolete".
  const TObsoleteFolder result = RenameObsoleteFolder(cell, renamed);
  if (result == TObsoleteFolder::Renamed)
    TrvTable->setCell(Row, col, renamed);
  else if (result != TObsoleteFolder::NotRenamed)
    TrvTable->setCell(Row, col, "Obsolete");
}

// ---------------------------------------------------------------- the block

void TELink::ReadFields() {
  // The stream is read by position, so the base fields, Cmd, Term and the padding must come in the
  // order in which WriteFields puts them.
  TeUtilsTask::ReadFields();
  Cmd = ReadStringU();
  Term = ReadStringU();
  MemStream->ReadPadding(kLinkPadding);
}

void TELink::WriteFields() {
  TeUtilsTask::WriteFields();
  MemStream->WriteStringU(Cmd);
  MemStream->WriteStringU(Term);
  MemStream->WritePadding(kLinkPadding);
}

} // namespace pipeline
