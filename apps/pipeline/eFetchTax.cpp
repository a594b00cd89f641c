/*
 * Fills the ticked columns from taxonomy records, then adds lineage columns built from all records
 * together. Start makes one pass over the rows: it sets the shared member InputID, downloads the
 * record, checks that it is the one taxon asked for, and passes it through SetValues and
 * ColumnsToRow into the row. WriteLineages runs only after that pass, because it compares the
 * records with each other; it sets InputID again for each row to find the record file by
 * XmlFileName.
 */
#include "apps/pipeline/eFetchTax.h"

#include "apps/pipeline/LineageComparer.h"
#include "apps/pipeline/TorvaneTable.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <utility>

namespace pipeline {
namespace {

// Name and caption of every selectable column, in the order of the block.
constexpr std::array<std::pair<const char*, const char*>, 32> kColumns{{
    {"GenbankCommonName", "Genbank Common Name"},
    {"GenbankAcronym", "Genbank Acronym"},
    {"BlastName", "Blast Name"},
    {"ScientificName", "Scientific Name"},
    {"Rank", "Scientific Name Rank"},
    {"GCId", "GeneticCode ID"},
    {"GCName", "GeneticCode Name"},
    {"MGCId", "MitoGeneticCode ID"},
    {"MGCName", "MitoGeneticCode Name"},
    {"UpdateDate", "Update Date"},
    {"AkaTaxIDs", "Aka TaxIDs"},
    {"EquivalentName", "Equivalent name"},
    {"Synonym", "Synonym"},
    {"Acronym", "Acronym"},
    {"Misspelling", "Misspelling"},
    {"Includes", "Includes"},
    {"CommonName", "Common name"},
    {"Inpart", "Inpart"},
    {"Misnomer", "Misnomer"},
    {"Teleomorph", "Teleomorph"},
    {"GenbankSynonym", "Genbank synonym"},
    {"Anamorph", "Anamorph"},
    {"GenbankAnamorph", "Genbank anamorph"},
    {"ClassCDE", "ClassCDE / Display name"},
    {"CitPubmedID", "Cit Pubmed ID"},
    {"ModifierID", "Modifier ID"},
    {"ModifierType", "Modifier type"},
    {"ModifierName", "Modifier name"},
    {"ModifierGBHidden", "Modifier GB hidden"},
    {"RModifierID", "RModifier ID"},
    {"RModifierTaxID", "RModifier TaxID"},
    {"Lineage", "Lineage"},
}};

// The value lists of OtherNames in the order they are added; the column name is the tag.
constexpr std::array<const char*, 12> kNameLists{
    "EquivalentName", "Synonym", "Acronym",  "Misspelling", "Anamorph",       "Includes",
    "CommonName",     "Inpart",  "Misnomer", "Teleomorph",  "GenbankSynonym", "GenbankAnamorph"};

} // namespace

TEFetchTax::TEFetchTax(TTorvaneTable* Table, TTaskLog* aLog) : TEFetch(Table, aLog) {
  UseKeptRecords("taxonomy", "taxonomy_ID");
  // As this runs in the constructor, the virtual call reaches this class's version and not one of
  // a subclass.
  DefineColumns();
  SetMagicNumber("eFetchTaxonomy001");
}

const TTaskClass& TEFetchTax::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TEFetchTax>(
      "NCBI Fetch Taxonomy", "eFetchTaxon", "Returns taxonomy data for a list of input IDs");
  return c;
}

void TEFetchTax::DefineColumns() { AddColumns(kColumns, false); }

std::string TEFetchTax::DownloadRecord() { return FetchXmlRecord("&complexity=0&retmode=xml"); }

bool TEFetchTax::Start() {
  TTask::Start();
  Aborted = false;
  // Tested before the first request, so a run whose lineage stage would lack its files stops
  // before it downloads anything.
  if (!SaveTempData)
    throw std::runtime_error("\"Save temporary data\" must be active for eFetch Taxonomy!");
  if (!FindInputColumn()) return false;

  {
    // The enclosing block ends the life of this document before WriteLineages loads the record
    // files.
    TXmlDocument doc;
    const int rows = TrvTable->RowCount() - 1;
    for (int i = 1; i <= rows; ++i) {
      if (Aborted) break;
      InputID = TrvTable->getCell(i, ColInputPos);
      if (CellIsEmpty(InputID)) continue;
      const std::string answer = DownloadRecord();
      if (!AnswerUsable(answer, i)) continue;
      try {
        doc.LoadFromXML(answer);
        const TXMLTaxaSetType set = GetTaxaSet(doc);
        // The first item is read further down only after the number of taxa has passed this check.
        if (!SingleResult(set.Count(), i)) continue;
        Pause();
        const TXMLTaxonType taxon = set.Items(0);
        // The identifiers are compared as text, not as numbers: an InputID of "09606" does not
        // match a TaxId of "9606". A mismatch is logged with its row, and the row gets none of the
        // record's values.
        if (taxon.TaxId() != InputID) {
          Log->AddError("TaxID doesn't match! " + taxon.TaxId() + " / " + InputID + ". (line " +
                        std::to_string(i) + ")");
          continue;
        }
        // Cleared only once the record is accepted, and before SetValues, so that nothing gathered
        // for an earlier taxon is written into this row.
        ClearColumnValues();
        SetValues(taxon);
        ColumnsToRow(i);
      } catch (const EXmlError& e) {
        // An XML error ends the work on this row only; the document is loaded anew for the next
        // one.
        RowAnswerFailed(i, InputID, e.what());
        continue;
      }
      ReportProgress(i + 1, TrvTable->RowCount() - 1);
    }
  }
  Log->AddInfo("EFetch done.");
  // An aborted run gets no lineage columns, while the rows finished so far keep their values.
  if (Aborted) return RowsResult(true);
  WriteLineages();
  return RowsResult(true);
}

// Gathers the values in two ways: a field that occurs once goes under its column name, a repeated
// one goes through AddSubColumn with its position k. The row itself is not touched here; that is
// left to ColumnsToRow.
void TEFetchTax::SetValues(const TXMLTaxonType& Taxon) {
  const TXMLOtherNamesType names = Taxon.OtherNames();
  const TXMLGeneticCodeType code = Taxon.GeneticCode();
  const TXMLMitoGeneticCodeType mito = Taxon.MitoGeneticCode();
  SetColumnValue("ScientificName", Taxon.ScientificName());
  SetColumnValue("Rank", Taxon.Rank());
  SetColumnValue("GCId", code.GCId());
  SetColumnValue("GCName", code.GCName());
  SetColumnValue("MGCId", mito.MGCId());
  SetColumnValue("MGCName", mito.MGCName());
  SetColumnValue("UpdateDate", Taxon.UpdateDate());
  SetColumnValue("GenbankCommonName", names.GenbankCommonName());
  SetColumnValue("GenbankAcronym", names.GenbankAcronym());
  SetColumnValue("BlastName", names.BlastName());

  // Each tag serves both as the XML element name and as the column name, so an entry of kNameLists
  // has to fit both. Two Synonym elements give the positions 0 and 1; a tag that the record lacks
  // adds nothing.
  for (const char* tag : kNameLists) {
    const TXmlTextList list = names.Values(tag);
    for (int k = 0; k < list.Count(); ++k)
      AddSubColumn(tag, k, list.Items(k));
  }
  const TXMLNameTypeList display = names.Name();
  for (int k = 0; k < display.Count(); ++k)
    AddSubColumn("ClassCDE", k, display.Items(k).DispName());
  const TXMLCitationsType citations = Taxon.Citations();
  for (int k = 0; k < citations.Count(); ++k)
    AddSubColumn("CitPubmedID", k, citations.Items(k).CitPubmedId());
  const TXMLModifiersType modifiers = Taxon.Modifiers();
  // Pairs each column with the getter that reads it; std::function lets a member function be
  // called with the modifier as its argument, so one loop serves all the modifier columns.
  const std::pair<const char*, std::function<std::string(const TXMLModifierType&)>> fields[] = {
      {"ModifierID", &TXMLModifierType::ModId},
      {"ModifierType", &TXMLModifierType::ModType},
      {"ModifierName", &TXMLModifierType::ModName},
      {"ModifierGBHidden", &TXMLModifierType::ModGBhidden},
      {"RModifierID", &TXMLModifierType::RModId},
      {"RModifierTaxID", &TXMLModifierType::RTaxId},
  };
  // Runs column by column: two modifiers give ModifierID 0 and 1, then ModifierType 0 and 1, and
  // so on. The same k in different columns means the same modifier.
  for (const auto& [name, field] : fields)
    for (int k = 0; k < modifiers.Count(); ++k)
      AddSubColumn(name, k, field(modifiers.Items(k)));
  const TXmlTextList aka = Taxon.AkaTaxIds();
  for (int k = 0; k < aka.Count(); ++k)
    AddSubColumn("AkaTaxIDs", k, aka.Items(k));
}

void TEFetchTax::WriteLineages() {
  // The two vectors run in parallel: files[n] is the record file of table row rows[n]. With
  // identifiers in rows 1 and 3 and an empty row 2, rows holds 1 and 3.
  std::vector<std::string> files;
  std::vector<int> rows;
  for (int i = 1; i < TrvTable->RowCount(); ++i) {
    InputID = TrvTable->getCell(i, ColInputPos);
    if (CellIsEmpty(InputID)) continue;
    // A row is listed for its identifier alone, also when its record was rejected or failed during
    // the pass.
    files.push_back(XmlFileName());
    rows.push_back(i);
  }
  TLineageComparer comparer(Log);
  // The comparer is told the number of records before it loads them, and the numbered passes run
  // in the order of their suffixes. Trimming and the index for unranked entries follow, on the
  // lined-up result.
  comparer.SetInputItems(static_cast<int>(files.size()));
  comparer.LoadXMLs(files);
  comparer.Master2Child_1();
  comparer.Child2Master_2();
  comparer.Master2Child_3();
  comparer.TrimEmptyLines();
  comparer.AddNoRankIndex();
  // A column names the entry of its record, so a skipped record moves no lineage to another row.
  for (int c = 1; c < comparer.ColCount(); ++c) {
    // Source is the position in files, so it leads back to the table row: with rows holding 1 and
    // 3, Source 1 means row 3. A position out of range raises an exception through at() instead of
    // writing to a wrong row.
    const int row = rows.at(static_cast<size_t>(comparer.Header[static_cast<size_t>(c)].Source));
    for (int j = 0; j < comparer.RowCount(); ++j)
      SetRowCell(row, "Lineage + " + comparer.Rank(j, c), comparer.SciName(j, c));
  }
}

} // namespace pipeline
