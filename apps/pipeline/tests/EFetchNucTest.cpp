// The nucleotide and protein fetch tasks against the fake E-utilities: their requests, the record
// files, the columns they write (single values, references, lists, the feature table), the rows
// they skip and the real GBSeq answer read as Biopython reads it.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eFetchNuc.h"
#include "foundation-legacy/CachedFileStream.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;
namespace fs = std::filesystem;

namespace {

// Holds a nucleotide and a protein fetch task that share one table and one log. A test fills the
// table, registers answers with the fake server, starts a task and then checks requests, cells,
// messages and files.
class FetchNuc : public EUtilsTest {
protected:
  FetchNuc() {
    Wire(nuc);
    Wire(prot);
  }

  // Takes the column's internal name such as "GBSeq_keywords", while Cell below takes the header
  // text written into the table, such as "Keywords".
  void Show(TEFetchNuc& task, const std::string& name) { task.ColumnByName(name)->Show = true; }
  void ShowAll(TEFetchNuc& task) {
    for (RColumn& column : task.Columns())
      column.Show = true;
  }
  // Row 0 is the header, so row 1 is the first record. A missing column gives "<no column>", which
  // keeps it apart from an existing column with an empty cell.
  std::string Cell(int row, const std::string& column) const {
    const int c = table.FindColumn(column);
    return c < 0 ? "<no column>" : table.getCell(row, c);
  }

  TEFetchNuc nuc{&table, &log};
  TEFetchProt prot{&table, &log};
};

// Start of each expected request; the tests append the database name, the identifier and the
// remaining parameters.
const char* const kRequestFrame = "/entrez/eutils/efetch.fcgi?db=";

// Features source, gene and CDS; two references, the second without a PubMed ID; keywords a, b.
std::string ThreeFeatureRecord() {
  // The record is deliberately uneven: only the gene has an interval and a 5' partial mark, only
  // source and CDS have qualifiers, and only the CDS has a cross-reference. A column's value can
  // thus be traced to a single feature, and the escaped "&lt;5" must come back as "<5".
  return GBSeqAnswer(
      "<GBSeq_locus>L1</GBSeq_locus><GBSeq_length>937</GBSeq_length>"
      "<GBSeq_primary-accession>ACC1</GBSeq_primary-accession>"
      "<GBSeq_keywords><GBKeyword>a</GBKeyword><GBKeyword>b</GBKeyword></GBSeq_keywords>"
      "<GBSeq_references><GBReference><GBReference_pubmed>111</GBReference_pubmed></GBReference>"
      "<GBReference><GBReference_title>Direct</GBReference_title></GBReference>"
      "</GBSeq_references>"
      "<GBSeq_comment-set><GBComment><GBComment_type>Note</GBComment_type><GBComment_paragraphs>"
      "<GBCommentParagraph>first</GBCommentParagraph></GBComment_paragraphs></GBComment>"
      "<GBComment><GBComment_paragraphs><GBCommentParagraph>second</GBCommentParagraph>"
      "</GBComment_paragraphs></GBComment></GBSeq_comment-set>"
      "<GBSeq_struc-comments><GBStrucComment><GBStrucComment_name>Assembly-Data"
      "</GBStrucComment_name></GBStrucComment></GBSeq_struc-comments>"
      "<GBSeq_feature-table>"
      "<GBFeature><GBFeature_key>source</GBFeature_key><GBFeature_location>1..937"
      "</GBFeature_location><GBFeature_quals><GBQualifier><GBQualifier_name>organism"
      "</GBQualifier_name><GBQualifier_value>Bos</GBQualifier_value></GBQualifier>"
      "</GBFeature_quals></GBFeature>"
      "<GBFeature><GBFeature_key>gene</GBFeature_key><GBFeature_location>&lt;5..700"
      "</GBFeature_location><GBFeature_partial5 value=\"true\"/><GBFeature_intervals>"
      "<GBInterval><GBInterval_from>5</GBInterval_from><GBInterval_to>700</GBInterval_to>"
      "<GBInterval_iscomp value=\"false\"/></GBInterval></GBFeature_intervals></GBFeature>"
      "<GBFeature><GBFeature_key>CDS</GBFeature_key><GBFeature_location>10..600"
      "</GBFeature_location><GBFeature_quals><GBQualifier><GBQualifier_name>gene"
      "</GBQualifier_name><GBQualifier_value>b2g</GBQualifier_value></GBQualifier>"
      "</GBFeature_quals><GBFeature_xrefs><GBXref><GBXref_dbname>GeneID</GBXref_dbname>"
      "<GBXref_id>42</GBXref_id></GBXref></GBFeature_xrefs></GBFeature>"
      "</GBSeq_feature-table>");
}

} // namespace

TEST_F(FetchNuc, RequestsWithAndWithoutTheRangeAndTheRecordFiles) {
  EXPECT_EQ(nuc.ValidateUserInput(), "");
  ASSERT_EQ(nuc.Columns().size(), 43u);
  // The four rows cover a full range, a stop without a start, the placeholder N/A and an
  // identifier with characters that do not fit a file name.
  Table({"nucleotide_ID;start;stop", "X1;1;100", "X2;;7", "N/A;1;2", "a/b|c;;"});
  fake.Serve("efetch.fcgi", ThreeFeatureRecord());
  nuc.SeqStartCol = "start";
  nuc.SeqStopCol = "stop";
  ASSERT_TRUE(nuc.Start());
  const std::string frame = std::string(kRequestFrame) + "nuccore&id=";
  // Four rows give three requests, since N/A is not sent. X2 has only a stop value, so both range
  // parameters are left out.
  EXPECT_EQ(fake.Requests(),
            (std::vector<std::string>{
                frame + "X1&complexity=0&rettype=gb&retmode=xml&seq_start=1&seq_stop=100"
                        "&email=E&toolname=T",
                frame + "X2&complexity=0&rettype=gb&retmode=xml&email=E&toolname=T",
                frame + "a/b|c&complexity=0&rettype=gb&retmode=xml&email=E&toolname=T"}));
  // A new task shows only the primary accession.
  EXPECT_EQ(table.GetHeaderRow(),
            (legacy::TStringRow{"nucleotide_ID", "start", "stop", "Primary accession"}));
  EXPECT_EQ(Cell(1, "Primary accession"), "ACC1");
  // The skipped N/A row stays in the table with an empty cell, so later records keep their row
  // numbers.
  EXPECT_EQ(Cell(3, "Primary accession"), "");
  // The answer is stored byte for byte as it was received.
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_nuccore/X1.xml"), ThreeFeatureRecord());
  // The identifier names a file inside the record folder, never a path.
  EXPECT_TRUE(fs::exists(Project() + "EFetch_nuccore/" + AnswerFileStem("a/b|c") + ".xml"));
  EXPECT_EQ(Infos().back(), "EFetch done.");

  fake.ClearAnswers();
  Table({"protein_ID", "P1"});
  fake.Serve("efetch.fcgi", ThreeFeatureRecord());
  prot.SeqStartCol = "start"; // one end only: no range
  ASSERT_TRUE(prot.Start());
  // The protein task differs in its database and in the return type gp instead of gb.
  EXPECT_EQ(fake.Requests().back(), std::string(kRequestFrame) +
                                        "protein&id=P1&complexity=0&rettype=gp&retmode=xml"
                                        "&email=E&toolname=T");
  EXPECT_TRUE(fs::exists(Project() + "EFetch_protein/P1.xml"));
}

TEST_F(FetchNuc, FeatureTableReferencesListsAndComments) {
  Table({"nucleotide_ID", "X1"});
  fake.Serve("efetch.fcgi", ThreeFeatureRecord());
  ShowAll(nuc);
  // The two sequence columns are switched off again because they stand for files of their own; the
  // FASTA one causes an extra download, as a later test shows.
  nuc.ColumnByName("GBSeq_sequenceF")->Show = false;
  nuc.ColumnByName("GBSeq_sequenceG")->Show = false;
  ASSERT_TRUE(nuc.Start());
  // Repeated elements are treated in different ways: of the keywords a and b the last one stays,
  // while references and comments are joined with "; ". Features are numbered by their place in
  // the table, with the first left bare: source, gene 1, CDS 2. The blanks at the start of some
  // headers and the double blank before 5' are part of the names.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Keywords", "b"},
      {"GB PubMed reference", "111; Other, "},
      {"Seq length", "937"},
      {"Feature table: source", "1..937"},
      {"Feature table: gene 1", "<5..700"},
      {"Feature table: gene 1  5'", "true"},
      {"Feature table: CDS 2", "10..600"},
      {" Interval from", "5"},
      {" Interval is comp", "false"},
      {" Feature qualifier name: organism", "Bos"},
      {" Feature qualifier name: gene", "b2g"},
      {" Feature xrefs db: GeneID", "42"},
      {"Comment set", "Note first; second"},
      {"Struc comments", "Assembly-Data"},
      {"Comment", ""},
  };
  for (const auto& [column, value] : expected)
    EXPECT_EQ(Cell(1, column), value) << column;
  // FindColumn reports a missing column with a negative number.
  EXPECT_LT(table.FindColumn("Feature table: gene 1  3'"), 0); // no mark, no column
  // The record is longer than MaxFeatTable: no export exists, the table is written anyway.
  EXPECT_EQ(LinesOf('2'), (std::vector<std::string>{"The feature table is not exported as GFF; "
                                                    "it is written into the table."}));
}

TEST_F(FetchNuc, EveryRowRefillsTheSameSubColumns) {
  Table({"nucleotide_ID", "X1", "X2"});
  // Each answer is tied to an identifier, so the two rows get records with different features.
  fake.Serve("efetch.fcgi", ThreeFeatureRecord(), {{"id", "X1"}});
  fake.Serve("efetch.fcgi",
             GBSeqAnswer("<GBSeq_feature-table><GBFeature><GBFeature_key>source</GBFeature_key>"
                         "<GBFeature_location>1..5</GBFeature_location></GBFeature>"
                         "</GBSeq_feature-table>"),
             {{"id", "X2"}});
  Show(nuc, "GBSeq_featureTable");
  Show(nuc, "GBFeature_quals");
  ASSERT_TRUE(nuc.Start());
  // The first row must still hold its own values after the second record has been processed.
  EXPECT_EQ(Cell(1, "Feature table: CDS 2"), "10..600");
  EXPECT_EQ(Cell(2, "Feature table: source"), "1..5");
  // Columns of the first record only are emptied in the second row.
  EXPECT_EQ(Cell(2, "Feature table: CDS 2"), "");
  EXPECT_EQ(Cell(2, " Feature qualifier name: gene"), "");
  // The first record gives four sub-columns: source, gene 1, its 5' mark and CDS 2. The second
  // record's source feature reuses the existing one, so the number does not grow.
  EXPECT_EQ(nuc.ColumnByName("GBSeq_featureTable")->SubCols.size(), 4u);
}

TEST_F(FetchNuc, RealSizedRecordWithThousandsOfFeatures) {
  std::string features;
  // Feature k lies at k+1..k+50 and has the tag T followed by k. The last one, k = 2999, therefore
  // gives 3000..3049 and T2999.
  const int count = 3000;
  for (int k = 0; k < count; ++k)
    features += "<GBFeature><GBFeature_key>gene</GBFeature_key><GBFeature_location>" +
                std::to_string(k + 1) + ".." + std::to_string(k + 50) +
                "</GBFeature_location><GBFeature_intervals><GBInterval><GBInterval_from>" +
                std::to_string(k + 1) +
                "</GBInterval_from></GBInterval></GBFeature_intervals><GBFeature_quals>"
                "<GBQualifier><GBQualifier_name>locus_tag</GBQualifier_name><GBQualifier_value>T" +
                std::to_string(k) +
                "</GBQualifier_value></GBQualifier></GBFeature_quals>"
                "</GBFeature>";
  const std::string answer =
      GBSeqAnswer("<GBSeq_length>250000</GBSeq_length><GBSeq_sequence>" + std::string(250000, 'a') +
                  "</GBSeq_sequence><GBSeq_feature-table>" + features + "</GBSeq_feature-table>");
  Table({"nucleotide_ID", "BIG1", "BIG2"});
  // Without a filter the same answer serves both identifiers, so the second row repeats the full
  // load on columns that already exist.
  fake.Serve("efetch.fcgi", answer);
  ShowAll(nuc);
  ASSERT_NO_THROW(ASSERT_TRUE(nuc.Start()));
  EXPECT_EQ(Cell(2, "Feature table: gene 2999"), "3000..3049");
  // Interval and qualifier columns are shared by the features of a record, so the last feature's
  // value remains.
  EXPECT_EQ(Cell(2, " Interval from"), "3000");
  EXPECT_EQ(Cell(2, " Feature qualifier name: locus_tag"), "T2999");
  EXPECT_EQ(LinesOf('2').size(), 1u); // the hint once per run
}

TEST_F(FetchNuc, RowsWithoutOneRecordAreSkippedWithTheirMessages) {
  // Each identifier names its case: an empty body, two records, a set without records and an error
  // element.
  Table({"nucleotide_ID", "EMPTY", "TWO", "NONE", "ERR"});
  fake.Serve("efetch.fcgi", "", {{"id", "EMPTY"}});
  fake.Serve("efetch.fcgi",
             "<GBSet><GBSeq><GBSeq_locus>1</GBSeq_locus></GBSeq><GBSeq></GBSeq></GBSet>",
             {{"id", "TWO"}});
  fake.Serve("efetch.fcgi", "<?xml version=\"1.0\"?><GBSet></GBSet>", {{"id", "NONE"}});
  fake.Serve("efetch.fcgi", "<eFetchResult><ERROR>ID list is empty</ERROR></eFetchResult>",
             {{"id", "ERR"}});
  // These rows are skipped without failing the run, unlike an answer that cannot be parsed, which
  // makes Start return false.
  ASSERT_TRUE(nuc.Start());
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"Empty NCBI answer for ID EMPTY (line 1)",
                                      "More than one result found in XML file.",
                                      "No results in XML result for ID NONE (Row: 3)"}));
  // The service's own error text is logged as an error, whereas the other three cases are
  // warnings.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"ID list is empty"}));
  // No row gave a record, so the accession column was not even added.
  EXPECT_EQ(table.GetHeaderRow(), (legacy::TStringRow{"nucleotide_ID"}));
}

TEST_F(FetchNuc, FailedDownloadsNameTheRequestAndLeaveEmptyRecords) {
  // Nothing is served, so every download fails; lower-case n/a is an identifier.
  Table({"nucleotide_ID", "n/a"});
  // Showing the FASTA column adds a second download, which comes before the XML request in the
  // expected errors.
  Show(nuc, "GBSeq_sequenceF");
  ASSERT_TRUE(nuc.Start());
  const std::string request =
      "Cannot download " + fake.BaseUrl() + kRequestFrame + "nuccore&id=n/a&complexity=0&rettype=";
  EXPECT_EQ(Errors(), (std::vector<std::string>{request + "fasta&retmode=text&email=E&toolname=T",
                                                request + "gb&retmode=xml&email=E&toolname=T"}));
  // After the failed XML download the row is also reported as an empty answer, so one cause leaves
  // both an error and a warning.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Empty NCBI answer for ID n/a (line 1)"}));
  // Failed downloads still leave files, but empty ones. The name goes through AnswerFileStem
  // because the slash in "n/a" would otherwise be read as a folder.
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_nuccore/" + AnswerFileStem("n/a") + ".fasta"), "");
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_nuccore/" + AnswerFileStem("n/a") + ".xml"), "");
  EXPECT_EQ(table.ColCount(), 1);
}

TEST_F(FetchNuc, AnErrorPageIsNeverKeptAsARecordFile) {
  Table({"nucleotide_ID", "X1"});
  // Only the FASTA request gets the 503 page; the XML request is answered normally, so the row can
  // still be filled.
  fake.Serve("efetch.fcgi", ServiceUnavailablePage(), {{"rettype", "fasta"}}, 503);
  fake.Serve("efetch.fcgi", ThreeFeatureRecord());
  Show(nuc, "GBSeq_sequenceF");
  ASSERT_TRUE(nuc.Start());
  // The file is empty instead of holding the text of the error page, which could be mistaken for
  // sequence data.
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_nuccore/X1.fasta"), "");
  const std::vector<std::string> errors = Errors();
  // This has to be an ASSERT, since the next line reads the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("NCBI server is down!")) << errors[0];
  EXPECT_EQ(Cell(1, "Primary accession"), "ACC1");
}

TEST_F(FetchNuc, FastaFileAndTheRefusedGenBankFileOfProteins) {
  Table({"nucleotide_ID", "X1"});
  fake.Serve("efetch.fcgi", ">X1\nACGT\n", {{"rettype", "fasta"}});
  fake.Serve("efetch.fcgi", ThreeFeatureRecord());
  Show(nuc, "GBSeq_sequenceF");
  ASSERT_TRUE(nuc.Start());
  // The cell holds the path of the FASTA file, not the sequence itself.
  EXPECT_EQ(Cell(1, "DNA sequence (as Fasta)"), Project() + "EFetch_nuccore/X1.fasta");
  EXPECT_EQ(ReadFileBytes(Project() + "EFetch_nuccore/X1.fasta"), ">X1\nACGT\n");

  // The first row has no identifier, which puts P1 in row 2.
  Table({"protein_ID", "", "P1", "P2"});
  Show(prot, "GBSeq_sequenceG");
  // The exception is caught by hand because its message is checked too; FAIL reports a run that
  // ends without one.
  try {
    prot.Start();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Sequence cannot be downloaded as GBK when Protein DB is selected!");
  }
  // The closing message is logged even though the run ended with an exception.
  EXPECT_EQ(Infos().back(), "EFetch done.");
  EXPECT_EQ(Cell(2, "protein_ID"), "P1");
  // The exception comes before record values are written, so the table keeps its input and gains
  // no accession column.
  EXPECT_LT(table.FindColumn("Primary accession"), 0);
}

TEST_F(FetchNuc, MissingInputColumnShowsTheErrorBox) {
  Table({"other", "X1"});
  EXPECT_FALSE(nuc.Start());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "NCBI Fetch Nucleotide\r\nInput column (nucleotide_ID) not found!");
  // The input column is checked before the first download, so a wrong table causes no traffic.
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(FetchNuc, RealAnswerReadsAsBiopythonReadsIt) {
  const std::string file = EntrezFile("nucleotide1.xml");
  // The expected values come from a reference reading of the same file, so they are not typed in
  // by hand.
  const nlohmann::json ref = EntrezReference("gbseq", file);
  Table({"nucleotide_ID", "X60065.1"});
  fake.ServeFile("efetch.fcgi", file);
  ShowAll(nuc);
  ASSERT_TRUE(nuc.Start());
  // Pairs a table header with its key in the reference. Keys ending in "_last" stand for repeated
  // elements, of which the table keeps the last value.
  const std::vector<std::pair<std::string, std::string>> singles = {
      {"Locus", "GBSeq_locus"},
      {"Seq length", "GBSeq_length"},
      {"Strandedness", "GBSeq_strandedness"},
      {"Moltype", "GBSeq_moltype"},
      {"Topology", "GBSeq_topology"},
      {"Division", "GBSeq_division"},
      {"Update date", "GBSeq_update-date"},
      {"Create date", "GBSeq_create-date"},
      {"Definition", "GBSeq_definition"},
      {"Primary accession", "GBSeq_primary-accession"},
      {"Accession version", "GBSeq_accession-version"},
      {"Source", "GBSeq_source"},
      {"Organism", "GBSeq_organism"},
      {"Taxonomy", "GBSeq_taxonomy"},
      {"Keywords", "keywords_last"},
      {"Other seq IDs", "other_seqids_last"},
      {"GB PubMed reference", "references"},
  };
  for (const auto& [column, key] : singles)
    EXPECT_EQ(Cell(1, column), ref.at(key).get<std::string>()) << column;
  const auto& features = ref.at("features");
  // The number is fixed so that an empty feature list cannot let the loop below pass without
  // checking anything.
  ASSERT_EQ(features.size(), 7u);
  for (size_t k = 0; k < features.size(); ++k) {
    const std::string key = features[k][0].get<std::string>();
    // Builds the header by the same rule as the task: the bare key for the first feature, then key
    // and position, so a gene at index 1 becomes "gene 1".
    const std::string column = "Feature table: " + (k == 0 ? key : key + " " + std::to_string(k));
    EXPECT_EQ(Cell(1, column), features[k][1].get<std::string>()) << column;
  }
  // Features share one column per qualifier name, so the reference holds the last value for each
  // name.
  for (const auto& [name, value] : ref.at("last_qualifiers").items())
    EXPECT_EQ(Cell(1, " Feature qualifier name: " + name), value.get<std::string>()) << name;
}

TEST_F(FetchNuc, BlocksEndWithTheColumnLevelUnderTheirMagic) {
  Show(prot, "GBSeq_keywords");
  prot.SeqStartCol = "start"; // lives with the object only
  const auto file = testing_support::TestHome() / "p.bin";
  {
    // The inner block destroys the stream before the file is read back, so buffered bytes are on
    // disk by then.
    legacy::TWriteCachedStream out(file);
    prot.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  // Four bytes come before the 14-character tag, which joins the class name with 002.
  EXPECT_EQ(bytes.substr(4, 14), "TEFetchProt002");
  // The block ends with 1024 zero bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 1024), std::string(1024, '\0'));
  // The source database, a second counted string and the number 43 stand directly behind one
  // another; 43 is also the column count checked in the first test. Changing this order would make
  // existing blocks unreadable.
  EXPECT_NE(bytes.find(Counted("protein") + Counted(kMeaninglessHere) + LE32(43)),
            std::string::npos);
  TEFetchProt loaded(&table, &log);
  legacy::TReadCachedStream in(file);
  ASSERT_TRUE(loaded.ReadFrom(in));
  EXPECT_TRUE(loaded.ColumnByName("GBSeq_keywords")->Show);
  // This column is shown by default, and saving another choice must not lose it.
  EXPECT_TRUE(loaded.ColumnByName("GBSeq_primaryAccession")->Show);
  // The start column was set before saving but comes back empty, because it is not part of the
  // block.
  EXPECT_EQ(loaded.SeqStartCol, "");
  // A nucleotide block is not a protein block.
  TEFetchNuc other(&table, &log);
  // The first stream has already been read, so the refusal is tested with a new one from the
  // beginning of the file. A foreign block is reported by the return value, not by an exception.
  legacy::TReadCachedStream again(file);
  EXPECT_FALSE(other.ReadFrom(again));
}

namespace {
// The base alone, for its own checks.
class BareFetch : public TEFetch {
public:
  using TEFetch::TEFetch;
  // Borrows the nucleotide task's class so that the base can be used as an object of its own.
  const TTaskClass& Class() const override { return TEFetchNuc::StaticClass(); }
};
} // namespace

TEST_F(FetchNuc, BaseChecksAndRecordFileNames) {
  BareFetch base(&table, &log);
  EXPECT_EQ(base.DBTo, "Meaningless");
  // Validation returns one message at a time; the database is reported first, and the input column
  // shows up once the database is set.
  EXPECT_EQ(base.ValidateUserInput(), "\"Database\" field is empty!");
  base.ColOutput = "out";
  base.DBFrom = "nuccore";
  EXPECT_EQ(base.ValidateUserInput(), "\"Input column\" field is empty!");
  base.ProjectPath = "/P/";
  base.InputID = "NC_000913.3";
  EXPECT_EQ(base.XmlFileName(), "/P/EFetch_nuccore/NC_000913.3.xml");
  EXPECT_EQ(base.FastaFileName(), "/P/EFetch_nuccore/NC_000913.3.fasta");
  EXPECT_EQ(base.GbkFileName(), "/P/EFetch_nuccore/NC_000913.3.gbk");
  // An identifier of two dots would name the parent folder. The stem adds a prefix and a suffix,
  // so the result is an ordinary file name inside the record folder.
  base.InputID = "..";
  EXPECT_EQ(base.XmlFileName(), "/P/EFetch_nuccore/_..~a3d4a70d.xml");
  // The descendants need no output column.
  nuc.DBFrom.clear();
  EXPECT_EQ(nuc.ValidateUserInput(), "\"Database\" field is empty!");
}

TEST_F(FetchNuc, MalformedAnswerCostsOnlyItsRow) {
  // The casts give the list a single pointer type; the protein task derives from the nucleotide
  // one, so both run through the same checks.
  for (TEFetchNuc* task : {static_cast<TEFetchNuc*>(&nuc), static_cast<TEFetchNuc*>(&prot)}) {
    // Answers and log are emptied for each task, or the second pass would also count the first
    // pass's errors.
    fake.ClearAnswers();
    log.Clear();
    // The header is taken from the task itself because the two tasks expect different input
    // columns.
    Table({task->ColInput, "1", "2", "3"});
    fake.Serve("efetch.fcgi", GBSeqAnswer("<GBSeq_primary-accession>P1</GBSeq_primary-accession>"),
               {{"id", "1"}});
    // The elements are never closed, so the parser rejects the answer of the middle row.
    fake.Serve("efetch.fcgi", "<GBSet><GBSeq>", {{"id", "2"}});
    fake.Serve("efetch.fcgi", GBSeqAnswer("<GBSeq_primary-accession>P3</GBSeq_primary-accession>"),
               {{"id", "3"}});
    // Start reports failure although rows 1 and 3 are fetched and written; the return value alone
    // does not mean that the table is unchanged.
    EXPECT_FALSE(task->Start()) << task->DBFrom;
    EXPECT_EQ(table.GetColumnData("Primary accession"), (std::vector<std::string>{"P1", "", "P3"}));
    const std::vector<std::string> errors = Errors();
    // One bad row gives two errors: its own message with identifier and line, then a summary with
    // the number of skipped rows.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Unreadable NCBI answer for ID 2 (line 2): The XML answer is "
                                      "not well-formed"))
        << errors[0];
    EXPECT_EQ(errors[1], "1 row was skipped: its answer could not be read.");
    EXPECT_EQ(Infos().back(), "EFetch done.");
  }
  // Two tasks with three rows each make six requests. ClearAnswers leaves the request list alone,
  // so it covers both passes.
  EXPECT_EQ(fake.Requests().size(), 6u);
}
