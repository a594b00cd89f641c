/*
 * Fills the ticked bibliographic columns of a table from PubMed records, with one request per
 * identifier. Start walks the rows, puts the identifier into the shared member InputID, which the
 * request in DownloadRecord is made for, and parses the answer into one reused XML document.
 * SetValues only gathers values under their column names; ColumnsToRow then moves them into the
 * row, so the gathered values have to be cleared before each record.
 */
#include "apps/pipeline/eFetchPubmed.h"

#include "apps/pipeline/TorvaneTable.h"

#include <array>
#include <utility>

namespace pipeline {
namespace {

// Name and caption of every selectable column, in the order of the block; the blanks of the
// captions are part of the table's headers.
constexpr std::array<std::pair<const char*, const char*>, 18> kColumns{{
    {"ArticleTitle", " Article Title    "},
    {"DateCompleted", "Date Completed"},
    {"DateRevised", " Revised"},
    {"Authors", "Authors                    "},
    {"Journal", " Journal    "},
    {"JournalDate", "Journal Date"},
    {"Status", "Status"},
    {"NumberOfRef", "References #"},
    {"Abstract", "Abstract             "},
    {"Country", "Journal Country"},
    {"NlmUniqueID", "Journal NlmID"},
    {"PubModel", "Journal Model"},
    {"ISSNLinking", "ISSN Link"},
    {"Owner", "Owner"},
    {"OwnerNote", "Owner Note"},
    {"PublicationStatus", "Publication Status"},
    {"ArticleIdList", "Article Id List"},
    {"PMID", "PMID"},
}};

// The dot is written whatever the parts hold: "Mar" and "2004" give "Mar.2004", and a date without
// both parts gives ".".
std::string MonthYear(const TXMLDateType& Date) { return Date.Month() + "." + Date.Year(); }

} // namespace

TEFetchPubmed::TEFetchPubmed(TTorvaneTable* Table, TTaskLog* aLog) : TEFetch(Table, aLog) {
  UseKeptRecords("pubmed", "Pubmed_ID");
  // A virtual call inside a constructor runs this class's own version, even when the object being
  // built belongs to a subclass.
  DefineColumns();
  SetMagicNumber("eFetchPubmed002");
}

const TTaskClass& TEFetchPubmed::StaticClass() {
  // Built once, on the first call; later calls return a reference to the same object.
  static const TTaskClass c = MakeTaskClass<TEFetchPubmed>(
      "NCBI Fetch PubMed", "eFetchPubmed", "Returns publication data for a list of input IDs");
  return c;
}

void TEFetchPubmed::DefineColumns() { AddColumns(kColumns, true); }

std::string TEFetchPubmed::DownloadRecord() { return FetchXmlRecord("&retmode=xml"); }

bool TEFetchPubmed::Start() {
  TTask::Start();
  Aborted = false;
  if (!FindInputColumn()) return false;

  TXmlDocument doc;
  // Row 0 is left out: with a row count of 5, i runs from 1 to 4.
  const int rows = TrvTable->RowCount() - 1;
  for (int i = 1; i <= rows; ++i) {
    // The flag is looked at between rows only, so a row in progress is finished and the rows
    // before it keep their values.
    if (Aborted) break;
    InputID = TrvTable->getCell(i, ColInputPos);
    if (CellIsEmpty(InputID)) continue;
    const std::string answer = DownloadRecord();
    if (!AnswerUsable(answer, i)) continue;
    ReportProgress(i + 1, TrvTable->RowCount());
    Pause();

    // SetValues sets ArticleIdList only when the record has identifiers; without clearing, the
    // entry of an earlier record could end up in this row.
    ClearColumnValues();
    try {
      doc.LoadFromXML(answer);
      const TXMLPubmedArticleTypeList articles = GetPubmedArticleSet(doc).PubmedArticle();
      for (int k = 0; k < articles.Count(); ++k) {
        SetValues(articles.Items(k));
        ColumnsToRow(i);
      }
    } catch (const EXmlError& e) {
      // Caught inside the loop, so an unreadable answer or a wrong root costs this row only and
      // the run goes on.
      RowAnswerFailed(i, InputID, e.what());
    }
  }
  Log->AddInfo(TaskName() + " done.");
  return RowsResult(true);
}

void TEFetchPubmed::SetValues(const TXMLPubmedArticleType& Article) {
  const TXMLMedlineCitationType citation = Article.MedlineCitation();
  const TXMLPubmedDataType data = Article.PubmedData();
  const TXMLArticleType article = citation.Article();
  const TXMLMedlineJournalInfoType journalInfo = citation.MedlineJournalInfo();

  SetColumnValue("PublicationStatus", data.PublicationStatus());
  const TXMLArticleIdListType ids = data.ArticleIdList();
  if (ids.Count() > 0) SetColumnValue("ArticleIdList", ids.Items(0).IdType());
  SetColumnValue("Owner", citation.Owner());
  SetColumnValue("Status", citation.Status());
  SetColumnValue("DateCompleted", MonthYear(citation.DateCompleted()));
  SetColumnValue("JournalDate", MonthYear(article.Journal().JournalIssue().PubDate()));
  SetColumnValue("DateRevised", citation.DateRevised().Year());
  SetColumnValue("NumberOfRef", citation.NumberOfReferences());
  // The identifier itself; its Version attribute is no PubMed ID.
  SetColumnValue("PMID", citation.PMID().Value());
  SetColumnValue("ArticleTitle", article.ArticleTitle());
  SetColumnValue("Journal", article.Journal().Title());
  SetColumnValue("PubModel", article.PubModel());
  SetColumnValue("Abstract", "");
  // Every author is followed by ", ", the last one too: Ann Lee and Bo Kim give "Ann Lee, Bo Kim,
  // ".
  std::string authors;
  const TXMLAuthorListType list = article.AuthorList();
  for (int k = 0; k < list.Count(); ++k)
    authors += list.Items(k).ForeName() + " " + list.Items(k).LastName() + ", ";
  SetColumnValue("Authors", authors);
  SetColumnValue("Country", journalInfo.Country());
  SetColumnValue("NlmUniqueID", journalInfo.NlmUniqueID());
  SetColumnValue("ISSNLinking", journalInfo.ISSNLinking());
}

} // namespace pipeline
