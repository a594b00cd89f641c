/*
 * Fetches one assembly summary per data row and spreads its properties over the columns of that
 * row. Start checks the columns it needs, then for each row requests the answer, drops empty or
 * error answers and passes the rest to WriteRow. WriteRow collects the values in the task's column
 * list, FColumns, by column name, and only at the end does ColumnsToRow carry them into the table.
 * That list is shared by all rows, so it has to be emptied before each one. In update mode
 * UpdateRow runs in between, to compare dates and deal with an outdated genome folder.
 */
#include "apps/pipeline/eSummary.h"

#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/eLink.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/WebDownload.h"
#include "platform/Assert.h"

#include <array>
#include <utility>

namespace pipeline {
namespace {

// Part of the stored block's layout: reader and writer both use it, so a new value no longer fits
// blocks written before.
constexpr int64_t kSummaryPadding = 256;

// Name and caption of every selectable column, in the order of the block.
constexpr std::array<std::pair<const char*, const char*>, 45> kColumns{{
    {"RsUid", "RefSeq ID"},
    {"GbUid", "GenBank ID"},
    {"FTPGenBank", "GenBank FTP folder"},
    {"FTPRefSeq", "RefSeq FTP folder"},
    {"AssemblyAcc", "Assembly Accesion"},
    {"AssemblyName", "Assembly Name"},
    {"Taxid", "Tax ID"},
    {"ChainId", "Chain ID"},
    {"LastMajorRel", "Last Major Rel"},
    {"Organism", "Organism"},
    {"EnsemblName", "Ensembl Name"},
    {"UCSCName", "UCSC Name"},
    {"SpeciesTaxid", "Species Tax ID"},
    {"SpeciesName", "Species Name"},
    {"AssemblyType", "Assembly Type"},
    {"AssemblyClass", "Assembly Class"},
    {"AssemblyStatus", "Assembly Status"},
    {"Coverage", "Coverage"},
    {"WGS", "WGS"},
    {"BioSampleAccn", "Bio Sample Accn"},
    {"BioSampleId", "Bio Sample ID"},
    {"Biosrc_InfraspLst", "Infrasp"},
    {"Biosrc_Sex", "Biosrc Sex        "},
    {"Biosrc_Isolate", "Biosrc Isolate"},
    {"PartialGenomeRep", "Partial Genome Representation"},
    {"Primary", "Primary"},
    {"AssemblyDescr", "Assembly Descr"},
    {"ReleaseLevel", "Release Level"},
    {"AsmReleaseDate", "Asm Release Date"},
    {"SeqReleaseDate", "Seq Release Date"},
    {"AsmUpdateDate", "Asm Update Date"},
    {"NCBIReleaseDate", "NCBI Release Date"},
    {"SubmissionDate", "Submission Date"},
    {"LastUpdateDate", "Last Update Date"},
    {"SubmitterOrg", "Submitter Org"},
    {"RefSeqCateg", "Ref Seq Categ"},
    {"AnomalousList", "Anomalous List"},
    {"Syn_Genbank", "Synonym Genbank"},
    {"Syn_RefSeq", "Synonym RefSeq"},
    {"Syn_Similarity", "Synonym Similarity"},
    {"SortOrder", "Sort Order"},
    {"Status", "Status"},
    {"GenomeRepres", "Genome Repres"},
    {"PropertyList", "Other ASM properties"},
    {"AsmDateUpdated", "ASM date updated"},
}};

// "Status", "Genome Repres" and "Other ASM properties" from the property list.
struct TPropertyValues {
  // Holds one of "latest", "replaced" or "suppressed"; when several occur, the last one in the
  // list wins.
  std::string Status;
  std::string GenomeRepres;
  // Every remaining item, each followed by a comma, so a filled text ends with a comma.
  std::string Other;
};

// Sorts each item into one of three texts. The status words must match exactly, while the genome
// representation is found by a part of the item. The items "latest", "full-genome-representation"
// and "latest_refseq" give Status "latest", GenomeRepres "full-genome-representation" and Other
// "latest_refseq,".
TPropertyValues SplitProperties(const TXMLPropertyListType& Properties) {
  TPropertyValues values;
  for (int k = 0; k < Properties.Count(); ++k) {
    const std::string item = Properties.Items(k);
    if (item == "latest" || item == "replaced" || item == "suppressed")
      values.Status = item;
    else if (item.find("genome-representation") != std::string::npos)
      values.GenomeRepres = item;
    else
      values.Other += item + ",";
  }
  return values;
}

} // namespace

TESummary::TESummary(TTorvaneTable* Table, TTaskLog* aLog) : TeUtilsTask(Table, aLog) {
  DBFrom = "Assembly";
  DBTo = kMeaninglessHere;
  ColInput = "assembly_ID";
  ColOutput = kMeaninglessHere;
  // Called here and not left to the base constructor, because a virtual call made there would not
  // reach this class's version.
  DefineColumns();
  SetMagicNumber("TESummary002");
}

const TTaskClass& TESummary::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TESummary>(
      "NCBI Summary", "eSummary",
      "Responds to a list of UIDs from a given database with the corresponding document "
      "summaries.");
  return c;
}

// Adds the columns in the order of kColumns. Stored projects load them by position, so moving or
// inserting an entry would attach saved settings to the wrong column. The name is the key that
// SetValues uses; the caption is what ClearRowCells looks for in the table.
void TESummary::DefineColumns() {
  for (const auto& [name, caption] : kColumns)
    AddColumn(name, caption);
  // Needs the filled list, so it has to follow the loop.
  FColumns.front().Show = true;
}

std::string TESummary::ValidateUserInput() {
  std::string msg;
  // Each test overwrites the message of the one before, so with several empty fields the user is
  // told about the last.
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (DBFrom.empty()) msg = "\"Database\" field is empty!";
  return msg;
}

std::string TESummary::RequestSummary(const std::string& ID) {
  const std::string url =
      RequestUrl("esummary.fcgi",
                 "db=" + legacy::UrlEncode(DBFrom) + "&id=" + legacy::UrlEncode(ID) + NcbiLogin());
  std::string answer;
  if (!DownloadAnswer(url, answer)) Log->AddError("Cannot download " + url);
  return answer;
}

// Works row by row, and trouble with one row (no answer, an NCBI error, unreadable XML) skips that
// row without ending the run. Only a missing column stops everything, and that is found out before
// the first request.
bool TESummary::Start() {
  TTask::Start();
  // Stays -1 outside update mode; WriteRow uses it only in update mode.
  int dateCol = -1;
  if (UpdateMode) {
    dateCol = TrvTable->FindColumn(kColAsmUpdateDate);
    if (dateCol < 0) {
      Log->AddError("Cannot run in update mode because the Asm Update Date column was not found!");
      return false;
    }
  }
  // A project of another version may have renamed the columns (they load by position).
  if (RColumn* updated = ColumnByName("AsmDateUpdated")) updated->Show = UpdateMode;
  const int inCol = TrvTable->FindColumn(ColInput);
  if (inCol < 0) {
    legacy::ShowError(TaskName() + " - " + ColInput + " column does not exist!");
    return false;
  }

  TXmlDocument doc;
  // RowCount includes the header in row 0, so data rows run from 1 to RowCount - 1.
  const int rows = TrvTable->RowCount() - 1;
  for (int i = 1; i <= rows; ++i) {
    if (Aborted) break;
    // With UpdateFrom at 5, rows 1 to 4 are skipped; the default 0 skips none.
    if (UpdateMode && i < UpdateFrom) continue;
    const std::string id = TrvTable->getCell(i, inCol);
    if (CellIsEmpty(id)) continue;
    const std::string answer = RequestSummary(id);
    if (answer.empty()) {
      Log->AddWarn("Empty NCBI answer for ID " + id + " (line " + std::to_string(i) + ")");
      continue;
    }
    if (CheckNcbiError(answer)) continue;
    Pause();

    bool written = false;
    try {
      written = WriteRow(doc, answer, i, id, dateCol);
    } catch (const EXmlError& e) {
      // Caught inside the loop, so that one bad answer does not cost the remaining rows.
      RowAnswerFailed(i, id, e.what());
    }
    // Still false after an exception or an answer without a summary; such rows report no progress
    // and save no answer.
    if (!written) continue;
    // Counts the header as well, so the end is reached exactly: in a table of 11 rows the last
    // data row, 10, reports 11 of 11.
    ReportProgress(i + 1, TrvTable->RowCount());
    if (SaveTempData) SaveAnswer("ESummary/" + AnswerFileStem(id) + ".xml", answer);
  }
  return RowsResult(true);
}

bool TESummary::WriteRow(TXmlDocument& Doc, const std::string& Answer, int Row,
                         const std::string& ID, int DateCol) {
  Doc.LoadFromXML(Answer);
  // A copy, not a reference: DocumentSummary returns a reference into a temporary object that is
  // gone after this statement.
  const TXMLDocumentSummaryTypeList summaries =
      GetESummaryResult(Doc).DocumentSummarySet().DocumentSummary();
  if (summaries.Count() == 0) {
    Log->AddWarn("The XML for ID " + ID + " is empty!");
    return false;
  }
  // Further summaries in the same answer are ignored.
  const TXMLDocumentSummaryType summary = summaries.Items(0);
  // The order matters from here on. Clearing must come before UpdateRow, which may set
  // "AsmDateUpdated", and SetValues leaves that column alone, so the mark survives until
  // ColumnsToRow.
  ClearColumnValues();
  if (UpdateMode) UpdateRow(Row, TrvTable->getCell(Row, DateCol), summary);
  SetValues(summary, Answer);
  const TXMLInfraspeciesListType infraspecies = summary.Biosource().InfraspeciesList();
  // The column is looked up first because a loaded project may have renamed it. Each list entry
  // supplies one sub-column: the type, such as "strain", names it and the value fills it.
  if (ColumnByName("Biosrc_InfraspLst"))
    for (int k = 0; k < infraspecies.Count(); ++k)
      AddSubColumn("Biosrc_InfraspLst", infraspecies.Items(k).Sub_type(),
                   infraspecies.Items(k).Sub_value());
  ColumnsToRow(Row);
  return true;
}

// Covers every column of kColumns except "Biosrc_InfraspLst", which WriteRow fills with
// sub-columns, and "AsmDateUpdated", which belongs to UpdateRow. The names must match those in
// kColumns. The two FTP folders differ only in the type attribute of their element, so each is cut
// out by its complete opening tag. Of the anomalous entries only the first one's Pubmed is kept,
// with a comma after it; an empty list gives an empty text.
void TESummary::SetValues(const TXMLDocumentSummaryType& Summary, const std::string& Answer) {
  const TXMLBiosourceType biosource = Summary.Biosource();
  const TXMLSynonymType synonym = Summary.Synonym();
  const TXMLAnomalousListType anomalous = Summary.AnomalousList();
  const TPropertyValues properties = SplitProperties(Summary.PropertyList());
  const std::pair<const char*, std::string> values[] = {
      {"RsUid", Summary.RsUid()},
      {"GbUid", Summary.GbUid()},
      {"FTPGenBank", legacy::CopyBetween(Answer, "<FtpPath type=\"GenBank\">", "</FtpPath>")},
      {"FTPRefSeq", legacy::CopyBetween(Answer, "<FtpPath type=\"RefSeq\">", "</FtpPath>")},
      {"AssemblyAcc", Summary.AssemblyAccession()},
      {"AssemblyName", Summary.AssemblyName()},
      {"Taxid", Summary.Taxid()},
      {"ChainId", Summary.ChainId()},
      {"LastMajorRel", Summary.LastMajorReleaseAccession()},
      {"Organism", Summary.Organism()},
      {"EnsemblName", Summary.EnsemblName()},
      {"UCSCName", Summary.UCSCName()},
      {"SpeciesTaxid", Summary.SpeciesTaxid()},
      {"SpeciesName", Summary.SpeciesName()},
      {"AssemblyType", Summary.AssemblyType()},
      {"AssemblyClass", Summary.AssemblyClass()},
      {"AssemblyStatus", Summary.AssemblyStatus()},
      {"Coverage", Summary.Coverage()},
      {"WGS", Summary.WGS()},
      {"BioSampleAccn", Summary.BioSampleAccn()},
      {"BioSampleId", Summary.BioSampleId()},
      {"Biosrc_Sex", biosource.Sex()},
      {"Biosrc_Isolate", biosource.Isolate()},
      {"PartialGenomeRep", Summary.PartialGenomeRepresentation()},
      {"Primary", Summary.Primary()},
      {"AssemblyDescr", Summary.AssemblyDescription()},
      {"ReleaseLevel", Summary.ReleaseLevel()},
      {"AsmReleaseDate", Summary.AsmReleaseDate()},
      {"SeqReleaseDate", Summary.SeqReleaseDate()},
      {"AsmUpdateDate", Summary.AsmUpdateDate()},
      {"NCBIReleaseDate", Summary.NCBIReleaseDate()},
      {"SubmissionDate", Summary.SubmissionDate()},
      {"LastUpdateDate", Summary.LastUpdateDate()},
      {"SubmitterOrg", Summary.SubmitterOrganization()},
      {"RefSeqCateg", Summary.RefSeq_category()},
      {"AnomalousList", anomalous.Count() > 0 ? anomalous.Items(0).Pubmed() + "," : ""},
      {"Syn_Genbank", synonym.Genbank()},
      {"Syn_RefSeq", synonym.RefSeq()},
      {"Syn_Similarity", synonym.Similarity()},
      {"SortOrder", Summary.SortOrder()},
      {"Status", properties.Status},
      {"GenomeRepres", properties.GenomeRepres},
      {"PropertyList", properties.Other},
  };
  for (const auto& [name, value] : values)
    SetColumnValue(name, value);
}

void TESummary::UpdateRow(int Row, const std::string& OldDate,
                          const TXMLDocumentSummaryType& Summary) {
  // Done even when the date has not changed, since WriteRow fills the row again afterwards. "Local
  // genome folder" is not a column of this task, so its cell is still there to be read below.
  ClearRowCells(Row);
  // The dates are texts of one fixed format ("2020/05/01 00:00"), compared as such.
  if (OldDate.empty() || !(OldDate < Summary.AsmUpdateDate())) return;
  SetColumnValue("AsmDateUpdated", "Yes");
  const int col = TrvTable->FindColumn(kColLocalGenomeFolder);
  if (col < 0) {
    Log->AddInfo("Running in UpdateMode: \"Local genome folder\" column not found.");
    return;
  }
  const std::string folder = TrvTable->getCell(Row, col);
  if (CellIsEmpty(folder)) return;
  std::string renamed;
  // The cell is emptied on every outcome but NotRenamed, so that the row stops naming a folder
  // that was set aside. After NotRenamed it keeps its text.
  if (RenameObsoleteFolder(folder, renamed) != TObsoleteFolder::NotRenamed)
    TrvTable->setCell(Row, col, "");
}

void TESummary::ClearRowCells(int aRow) {
  // Row 0 holds the captions by which the columns are found; clearing it would lose them.
  platform::Assert(aRow > 0, "Not in header");
  for (const RColumn& column : FColumns) {
    const int target = column.SubCols.empty() ? TrvTable->FindColumn(column.Descr)
                                              : TrvTable->FindColumnStart(column.Descr);
    // Columns that the table does not have are passed over.
    if (target >= 0) TrvTable->setCell(aRow, target, "");
  }
}

// ---------------------------------------------------------------- the block

void TESummary::ReadFields() {
  // The base level comes first in the block, so it must be read first, just as WriteFields writes
  // it.
  TeUtilsTask::ReadFields();
  UpdateFrom = MemStream->ReadInteger();
  MemStream->ReadPadding(kSummaryPadding);
}

void TESummary::WriteFields() {
  TeUtilsTask::WriteFields();
  MemStream->WriteInteger(UpdateFrom);
  MemStream->WritePadding(kSummaryPadding);
}

} // namespace pipeline
