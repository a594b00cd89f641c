/*
 * Runs the nucleotide and protein fetches row by row: Start reads an identifier and its optional
 * range, stores the ticked text records, then downloads the XML record and parses it. SetValues
 * and AddFeatures collect the record's fields in the column list, and ColumnsToRow writes them
 * into the row. The column names in kColumns are the keys that tie these steps together, so a name
 * must be spelled alike in the table and in the calls that store values. The protein task reuses
 * the whole run and differs in its settings, and DBFrom selects the protein branches.
 */
#include "apps/pipeline/eFetchNuc.h"

#include "apps/pipeline/TorvaneTable.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace pipeline {
namespace {

// Name and caption of every selectable column, in the order of the block.
constexpr std::array<std::pair<const char*, const char*>, 43> kColumns{{
    {"GBSeq_primaryAccession", "Primary accession"},
    {"GBSeq_entryVersion", "Entry version"},
    {"GBSeq_accessionVersion", "Accession version"},
    {"GBSeq_organism", "Organism"},
    {"GBSeq_source", "Source"},
    {"GBSeq_locus", "Locus"},
    {"GBSeq_length", "Seq length"},
    {"GBSeq_sequenceF", "DNA sequence (as Fasta)"},
    {"GBSeq_sequenceG", "DNA sequence (as Gkb)"},
    {"GBSeq_strandedness", "Strandedness"},
    {"GBSeq_moltype", "Moltype"},
    {"GBSeq_topology", "Topology"},
    {"GBSeq_division", "Division"},
    {"GBReference", "GB PubMed reference"},
    {"GBSeq_updateDate", "Update date"},
    {"GBSeq_definition", "Definition"},
    {"GBSeq_project", "Project"},
    {"GBSeq_segment", "Segment"},
    {"GBSeq_primary", "Primary"},
    {"GBSeq_sourceDb", "Source db"},
    {"GBSeq_databaseReference", "Database ref"},
    {"GBSeq_contig", "Contig"},
    {"GBSeq_taxonomy", "Taxonomy"},
    {"GBSeq_createdate", "Create date"},
    {"GBSeq_updaterelease", "Update release"},
    {"GBSeq_createrelease", "Create release"},
    {"GBSeq_comment", "Comment"},
    {"GBSeq_commentset", "Comment set"},
    {"GBSeq_struccomments", "Struc comments"},
    {"GBSeq_otherSeqids", "Other seq IDs"},
    {"GBSeq_secondaryAccessions", "Secondary accessions"},
    {"GBSeq_keywords", "Keywords"},
    {"GBSeq_altSeq", "Alt seq"},
    {"GBSeq_xrefs", "Xrefs"},
    {"GBSeq_featureTable", "Feature table"},
    {"GBInterval_from", " Interval from"},
    {"GBInterval_to", " Interval to"},
    {"GBInterval_accession", " Interval accession"},
    {"GBInterval_iscomp", " Interval is comp"},
    {"GBInterval_point", " Interval point"},
    {"GBInterval_interbp", " Interval interbp"},
    {"GBFeature_xrefs", " Feature xrefs db"},
    {"GBFeature_quals", " Feature qualifier name"},
}};

// The texts of the items of a list of structured comments, one item after the other.
std::string ItemTexts(const TXmlNode& List, const char* ItemTag) {
  // Items with no text are left out, so no empty separators appear: items reading "a b", "" and
  // "c" give "a b; c".
  std::string joined;
  for (const pugi::xml_node& item : List.Children(ItemTag)) {
    const std::string text = TXmlNode(item).JoinedTexts(" ");
    if (text.empty()) continue;
    if (!joined.empty()) joined += "; ";
    joined += text;
  }
  // When no item contributed text, whatever text the list element itself gives is used instead.
  return joined.empty() ? List.JoinedTexts(" ") : joined;
}

// The last item of a list of texts; empty for an empty list.
std::string LastItem(const TXmlTextList& List) {
  // The count is tested first because Items raises EXmlError for index -1, which would cost the
  // whole row.
  return List.Count() > 0 ? List.Items(List.Count() - 1) : std::string();
}

// The closing line of a run, however the run ends.
class TDoneLine {
public:
  explicit TDoneLine(TTaskLog* Log) : FLog(Log) {}
  // Runs when Start leaves its scope, so the line is logged after a normal end, an abort and an
  // exception that passes through Start.
  ~TDoneLine() { FLog->AddInfo("EFetch done."); }
  // A copy would log the closing line a second time, so copying is ruled out.
  TDoneLine(const TDoneLine&) = delete;
  TDoneLine& operator=(const TDoneLine&) = delete;

private:
  // Not owned; the log must outlive this object.
  TTaskLog* FLog;
};

} // namespace

TEFetchNuc::TEFetchNuc(TTorvaneTable* Table, TTaskLog* aLog) : TEFetch(Table, aLog) {
  SetMagicNumber("eFetchNucCore002");
  ColInput = "nucleotide_ID";
  ColOutput = kMeaninglessHere;
  DBFrom = "nuccore";
  DBTo = kMeaninglessHere;
  MaxFeatTable = 10;
  // A virtual call inside a constructor does not reach a derived class, so the protein task also
  // gets its columns from TEFetchNuc::DefineColumns.
  DefineColumns();
}

const TTaskClass& TEFetchNuc::StaticClass() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TTaskClass c =
      MakeTaskClass<TEFetchNuc>("NCBI Fetch Nucleotide", "eFetchNucCore",
                                "Returns formatted data records for a list of input IDs");
  return c;
}

TEFetchProt::TEFetchProt(TTorvaneTable* Table, TTaskLog* aLog) : TEFetchNuc(Table, aLog) {
  // The base constructor has already put in the nucleotide settings; these assignments replace
  // them, while the columns and the two meaningless fields stay as they were set there.
  ColInput = "protein_ID";
  DBFrom = "protein";
  SetMagicNumber("TEFetchProt002");
}

const TTaskClass& TEFetchProt::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TEFetchProt>(
      "NCBI Fetch Protein", "eFetchProt", "Returns formated data records for a list of input IDs");
  return c;
}

void TEFetchNuc::DefineColumns() { AddColumns(kColumns, true); }

std::string TEFetchNuc::DownloadRecord(const std::string& RetType) {
  // For a FASTA record of nuccore the query starts
  // "db=nuccore&id=...&complexity=0&rettype=fasta&retmode=text"; FetchRecord then adds the range
  // when both ends are set.
  return FetchRecord("&complexity=0" + RetType, true);
}

// The column is looked up by name, so its place in the list does not matter; a list without it
// counts as not shown.
bool TEFetchNuc::FastaColumnShown() const {
  for (const RColumn& column : FColumns)
    if (column.Name == "GBSeq_sequenceF") return column.Show;
  return false;
}

bool TEFetchNuc::GbkColumnShown() const {
  for (const RColumn& column : FColumns)
    if (column.Name == "GBSeq_sequenceG") return column.Show;
  return false;
}

std::string TEFetchNuc::DownloadTextRecord(const std::string& RetType) {
  std::string text = DownloadRecord(RetType);
  // An error page of NCBI's is no record: it is logged, and the file is written empty as after a
  // failed download.
  if (IsNcbiErrorAnswer(text)) {
    CheckNcbiError(text);
    text.clear();
  }
  return text;
}

// Runs before the XML request of the same row and depends on InputID, SeqStart and SeqStop being
// set for that row. The FASTA file is written first, so it already exists when the GenBank branch
// throws for the protein database.
void TEFetchNuc::FetchSideRecords() {
  if (FastaColumnShown())
    SaveRecord(FastaFileName(), DownloadTextRecord("&rettype=fasta&retmode=text"));
  if (GbkColumnShown()) {
    // This exception leaves Start and ends the run, because the call stands outside the try block
    // there. It occurs at the first row with an identifier.
    if (DBFrom == "protein")
      throw std::runtime_error("Sequence cannot be downloaded as GBK when Protein DB is selected!");
    SaveRecord(GbkFileName(), DownloadTextRecord("&rettype=gb&retmode=text"));
  }
}

bool TEFetchNuc::Start() {
  TTask::Start();
  Aborted = false;
  FExportHinted = false;
  // Tested before the closing-line object exists, so a run without its input column does not log
  // "EFetch done.".
  if (!FindInputColumn()) return false;

  const TDoneLine done(Log);
  TXmlDocument doc;
  // Row 0 is skipped, so data rows are 1 to RowCount - 1: a RowCount of 4 gives rows 1, 2 and 3.
  const int rows = TrvTable->RowCount() - 1;
  for (int i = 1; i <= rows; ++i) {
    // Aborting takes effect between rows; a row already begun is finished first.
    if (Aborted) break;
    InputID = TrvTable->getCell(i, ColInputPos);
    // Skipping here also keeps the assertion on an empty InputID in FetchRecord from being reached
    // by a blank cell.
    if (CellIsEmpty(InputID)) continue;
    // Cleared for each row so that the range of an earlier row cannot slip into this request.
    SeqStart.clear();
    SeqStop.clear();
    // Both captions are needed. If one of the two cells is empty, FetchRecord sends no range and
    // the full record comes back.
    if (!SeqStartCol.empty() && !SeqStopCol.empty()) {
      SeqStart = TrvTable->getCellByCol(i, SeqStartCol);
      SeqStop = TrvTable->getCellByCol(i, SeqStopCol);
    }
    FetchSideRecords();

    // The protein database is asked for "gp" and the others for "gb"; the XML answer is read
    // through the same GBSet classes either way.
    const std::string retType =
        DBFrom == "protein" ? "&rettype=gp&retmode=xml" : "&rettype=gb&retmode=xml";
    const std::string answer = DownloadRecord(retType);
    // Stored before AnswerUsable, so the file shows what the service sent even when the row is
    // then skipped.
    if (SaveTempData) SaveRecord(XmlFileName(), answer);
    if (!AnswerUsable(answer, i)) continue;

    // Malformed XML or a wrong root element costs only this row: the handler reports it and the
    // loop goes on with the next identifier.
    try {
      doc.LoadFromXML(answer);
      const TXMLGBSetType set = GetGBSet(doc);
      if (!SingleResult(set.Count(), i)) continue;
      Pause();
      // Must come before SetValues and AddFeatures; otherwise values of the previous record could
      // remain where this one has none.
      ClearColumnValues();
      // seq points into the tree of doc, so it has to be used up before the next LoadFromXML.
      // Index 0 is valid because SingleResult has let exactly one record through.
      const TXMLGBSeqType seq = set.Items(0);
      SetValues(seq);
      AddFeatures(seq);
      ColumnsToRow(i);
    } catch (const EXmlError& e) {
      RowAnswerFailed(i, InputID, e.what());
      continue;
    }
    // Counts the header row too, so the last row reports RowCount of RowCount. Rows left by an
    // earlier continue report nothing.
    ReportProgress(i + 1, TrvTable->RowCount());
  }
  return RowsResult(true);
}

void TEFetchNuc::SetValues(const TXMLGBSeqType& Seq) {
  // The two sequence entries hold the paths of the record files, not the sequence itself. A field
  // the record lacks arrives as empty text.
  const std::pair<const char*, std::string> values[] = {
      {"GBSeq_taxonomy", Seq.GBSeq_taxonomy()},
      {"GBSeq_locus", Seq.GBSeq_locus()},
      {"GBSeq_length", Seq.GBSeq_length()},
      {"GBSeq_sequenceF", FastaFileName()},
      {"GBSeq_sequenceG", GbkFileName()},
      {"GBSeq_strandedness", Seq.GBSeq_strandedness()},
      {"GBSeq_moltype", Seq.GBSeq_moltype()},
      {"GBSeq_topology", Seq.GBSeq_topology()},
      {"GBSeq_division", Seq.GBSeq_division()},
      {"GBSeq_definition", Seq.GBSeq_definition()},
      {"GBSeq_project", Seq.GBSeq_project()},
      {"GBSeq_segment", Seq.GBSeq_segment()},
      {"GBSeq_organism", Seq.GBSeq_organism()},
      {"GBSeq_primary", Seq.GBSeq_primary()},
      {"GBSeq_sourceDb", Seq.GBSeq_sourcedb()},
      {"GBSeq_databaseReference", Seq.GBSeq_databasereference()},
      {"GBSeq_contig", Seq.GBSeq_contig()},
      {"GBSeq_primaryAccession", Seq.GBSeq_primaryaccession()},
      {"GBSeq_entryVersion", Seq.GBSeq_entryversion()},
      {"GBSeq_accessionVersion", Seq.GBSeq_accessionversion()},
      {"GBSeq_source", Seq.GBSeq_source()},
      {"GBSeq_struccomments", ItemTexts(Seq.GBSeq_struccomments(), "GBStrucComment")},
      {"GBSeq_updateDate", Seq.GBSeq_updatedate()},
      {"GBSeq_createdate", Seq.GBSeq_createdate()},
      {"GBSeq_updaterelease", Seq.GBSeq_updaterelease()},
      {"GBSeq_createrelease", Seq.GBSeq_createrelease()},
      {"GBSeq_comment", Seq.GBSeq_comment()},
      {"GBSeq_commentset", ItemTexts(Seq.GBSeq_commentset(), "GBComment")},
  };
  for (const auto& [name, value] : values)
    SetColumnValue(name, value);

  // The references are joined in document order, with a filler for those lacking a PubMed number:
  // "123", none and "456" give "123; Other, 456; ". The closing separator stays.
  std::string references;
  const TXMLGBSeq_referencesType refs = Seq.GBSeq_references();
  for (int k = 0; k < refs.Count(); ++k) {
    const std::string pubmed = refs.Items(k).GBReference_pubmed();
    references += pubmed.empty() ? std::string("Other, ") : pubmed + "; ";
  }
  SetColumnValue("GBReference", references);

  // Of these three lists just the last item is kept, not the whole list.
  SetColumnValue("GBSeq_otherSeqids", LastItem(Seq.GBSeq_otherseqids()));
  SetColumnValue("GBSeq_secondaryAccessions", LastItem(Seq.GBSeq_secondaryaccessions()));
  SetColumnValue("GBSeq_keywords", LastItem(Seq.GBSeq_keywords()));

  // Alternative sequences are labelled by their index from 0, whereas the cross-references below
  // are labelled by database name.
  const TXMLGBSeq_altseqType alt = Seq.GBSeq_altseq();
  for (int k = 0; k < alt.Count(); ++k)
    AddSubColumn("GBSeq_altSeq", k, alt.Items(k).GBAltSeqData_name());
  const TXMLGBXrefListType xrefs = Seq.GBSeq_xrefs();
  for (int k = 0; k < xrefs.Count(); ++k)
    AddSubColumn("GBSeq_xrefs", xrefs.Items(k).GBXref_dbname(), xrefs.Items(k).GBXref_id());
}

void TEFetchNuc::AddFeatures(const TXMLGBSeqType& Seq) {
  // No GFF export exists: the feature table goes into the table as for every record.
  if (std::atol(Seq.GBSeq_length().c_str()) > MaxFeatTable && !FExportHinted) {
    Log->AddHint("The feature table is not exported as GFF; it is written into the table.");
    FExportHinted = true;
  }
  // An absent feature table gives an empty list, and the loop adds no sub-columns.
  const TXMLGBSeq_featuretableType features = Seq.GBSeq_featuretable();
  for (int k = 0; k < features.Count(); ++k) {
    const TXMLGBFeatureType feature = features.Items(k);
    // The number is the feature's position in the whole table, not among features of its key:
    // source, gene, CDS, gene become "source", "gene 1", "CDS 2", "gene 3".
    const std::string label =
        k == 0 ? feature.GBFeature_key() : feature.GBFeature_key() + " " + std::to_string(k);
    AddSubColumn("GBSeq_featureTable", label, feature.GBFeature_location());
    AddSubColumn("GBSeq_featureTable", label, feature.GBFeature_operator());
    // The partial flags get labels of their own, such as "CDS 2  5'", and hold "true", "false" or
    // nothing.
    AddSubColumn("GBSeq_featureTable", label + "  5'", feature.GBFeature_partial5().Value());
    AddSubColumn("GBSeq_featureTable", label + "  3'", feature.GBFeature_partial3().Value());

    const TXMLGBFeature_intervalsType intervals = feature.GBFeature_intervals();
    // j starts again at 0 for each feature, so the first intervals of all features share the label
    // 0, and the label does not tell which feature an interval belongs to.
    for (int j = 0; j < intervals.Count(); ++j) {
      const TXMLGBIntervalType interval = intervals.Items(j);
      AddSubColumn("GBInterval_from", j, interval.GBInterval_from());
      AddSubColumn("GBInterval_to", j, interval.GBInterval_to());
      AddSubColumn("GBInterval_accession", j, interval.GBInterval_accession());
      AddSubColumn("GBInterval_iscomp", j, interval.GBInterval_iscomp().Value());
      AddSubColumn("GBInterval_point", j, interval.GBInterval_point());
      AddSubColumn("GBInterval_interbp", j, interval.GBInterval_interbp().Value());
    }
    const TXMLGBXrefListType xrefs = feature.GBFeature_xrefs();
    for (int j = 0; j < xrefs.Count(); ++j)
      AddSubColumn("GBFeature_xrefs", xrefs.Items(j).GBXref_dbname(), xrefs.Items(j).GBXref_id());
    const TXMLGBFeature_qualsType quals = feature.GBFeature_quals();
    // Labelled by the qualifier's name alone, so equal names in different features share a label.
    for (int j = 0; j < quals.Count(); ++j)
      AddSubColumn("GBFeature_quals", quals.Items(j).GBQualifier_name(),
                   quals.Items(j).GBQualifier_value());
  }
}

} // namespace pipeline
