/*
 * Holds the choice lists for the BLAST searches and turns a TBlastParams into a command line. The
 * parameters store positions in these lists instead of values, so the same list serves the range
 * check in Load and the lookup in the builders, and Save writes the bare position.
 * BuildBlastCommand picks the program name and one builder per search type; the builders append
 * options through TCommandBuilder, which keeps a text form and an argument list in step. A
 * position out of range falls back to a default, both when loading and when building.
 */
#include "apps/pipeline/BlastOptions.h"

#include "apps/pipeline/TaskBlast.h"
#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>

namespace pipeline {

// Built on first use and kept for the life of the program, so the reference stays valid. Settings
// files store the row number, so a row inserted in the middle or a new order changes what saved
// settings select; TranslatedDatabases also relies on the first 14 rows. The dashed row has an
// empty code and still counts as a row, which makes the human entry number 15.
const std::vector<TBlastChoice>& NucleotideDatabases() {
  static const std::vector<TBlastChoice> list = {
      {"Nucleotide collection (nr/nt)      ", "nr"},
      {"Reference mRNA sequences (refseq_rna)", "refseq_rna"},
      {"Reference genomic sequences (refseq_genomic)", "refseq_genomic"},
      {"NCBI Genomes (chromosome)", "chromosome"},
      {"Expressed sequence tags (est)", "est"},
      {"Genomic survey sequences (gss)", "gss"},
      {"High throughput genomic sequences (HTGS)", "htgs"},
      {"Patent sequences(pat)", "pat"},
      {"Protein Data Bank (pdb)", "pdb"},
      {"Human ALU repeat elements (alu_repeats)", "alu"},
      {"Sequence tagged sites (dbsts)", "dbsts"},
      {"Whole-genome shotgun reads (wgs)", "wgs"},
      {"Transcriptome Shotgun Assembly (TSA)", "tsa_nt"},
      {"16S ribosomal RNA sequences (Bacteria and Archaea)",
       "TL/16S_ribosomal_RNA_Bacteria_and_Archaea"},
      {"--------------------------------------------------", ""},
      {"Human genomic plus transcript (Human G+T)",
       "GPIPE/9606/current/all_contig+GPIPE/9606/current/rna"},
      {"Mouse genomic plus transcript (Mouse G+T)",
       "GPIPE/10090/current/all_contig+GPIPE/10090/current/rna"},
  };
  return list;
}

// Copies rows 0 to 13, up to the 16S entry, which leaves out the dashed row and the two genome
// rows after it, then replaces rows 0, 1 and 11. Row 11 gets a different code, while rows 0 and 1
// differ in the caption alone.
const std::vector<TBlastChoice>& TranslatedDatabases() {
  static const std::vector<TBlastChoice> list = [] {
    std::vector<TBlastChoice> l(NucleotideDatabases().begin(), NucleotideDatabases().begin() + 14);
    l[0] = {"Nucleotide collection (nr/nt)", "nr"};
    l[1] = {"Reference RNA sequences (refseq_rna)", "refseq_rna"};
    l[11] = {"Whole-genome shotgun contigs (wgs)", "Whole_Genome_Shotgun_contigs"};
    return l;
  }();
  return list;
}

const std::vector<TBlastChoice>& ProteinDatabases() {
  static const std::vector<TBlastChoice> list = {
      {"Non-redundant protein sequences (nr)", "nr"},
      {"Reference proteins (refseq_protein)", "refseq_protein"},
      {"Swissprot protein sequences(swissprot)", "swissprot"},
      {"Patented protein sequences(pat)", "pat"},
      {"Protein Data Bank proteins(pdb)", "pdb"},
      {"Environmental samples(env_nr)", "env_nr"},
  };
  return list;
}

// The codes and their order equal those of ProteinDatabases; the captions of rows 2 and 5 differ.
const std::vector<TBlastChoice>& BlastXDatabases() {
  static const std::vector<TBlastChoice> list = {
      {"Non-redundant protein sequences (nr)", "nr"},
      {"Reference proteins (refseq_protein)", "refseq_protein"},
      {"UniProtKB/Swiss-Prot(swissprot)", "swissprot"},
      {"Patented protein sequences(pat)", "pat"},
      {"Protein Data Bank proteins(pdb)", "pdb"},
      {"Metagenomic proteins(env_nr)", "env_nr"},
  };
  return list;
}

// The values are NCBI taxonomy ids, passed on as window_masker_taxid. BuildBlastN checks the index
// against a literal 15, the number of rows here, so both have to change together.
const std::vector<TBlastChoice>& RepeatSpecies() {
  static const std::vector<TBlastChoice> list = {
      {"Human", "9606"},
      {"Rodentia", "9989"},
      {"Arabidopsis thaliana", "3702"},
      {"Oryza sativa", "4530"},
      {"Mammalia", "40674"},
      {"Fungi", "4751"},
      {"Caenorhabditis elegans", "6239"},
      {"Caenorhabditis briggsae", "6238"},
      {"Anopheles gambiae", "7165"},
      {"Drosophila melanogaster", "7227"},
      {"Ciona intestinalis", "7719"},
      {"Danio rerio", "7955"},
      {"Thalassiosira pseudonana", "35128"},
      {"Fugu", "31032"},
      {"Chlamydomonas reinhardtii", "3055"},
  };
  return list;
}

// The row number is not the code: the list skips 7 and 8, so Bacteria and Archaea (11) is row 8.
// Both lists hold the same values in the same order, so an index means the same code in either;
// they differ in the captions of rows 3 and 5. plain has to be declared first, since blastx starts
// as a copy of it.
const std::vector<TBlastChoice>& GeneticCodes(bool BlastXList) {
  static const std::vector<TBlastChoice> plain = {
      {"Standard (1)", "1"},
      {"Vertebrate Mitochondrial (2)", "2"},
      {"Yeast Mitochondrial (3)", "3"},
      {"Mold Mitochondrial (4)", "4"},
      {"Invertebrate Mitochondrial (5)", "5"},
      {"Ciliate Nuclear (6)", "6"},
      {"Echinoderm Mitochondrial (9)", "9"},
      {"Euplotid Nuclear (10)", "10"},
      {"Bacteria and Archaea (11)", "11"},
      {"Alternative Yeast Nuclear (12)", "12"},
      {"Ascidian Mitochondrial (13)", "13"},
      {"Flatworm Mitochondrial (14)", "14"},
      {"Blepharisma Macronuclear (15)", "15"},
  };
  static const std::vector<TBlastChoice> blastx = [] {
    std::vector<TBlastChoice> l = plain;
    l[3] = {"Mold Mitochondrial; ... (4)", "4"};
    l[5] = {"Ciliate Nuclear; ... (6)", "6"};
    return l;
  }();
  return BlastXList ? blastx : plain;
}

const std::vector<std::string>& MaxTargetEntries() {
  static const std::vector<std::string> list = {"10",   "50",   "100",   "250",  "500",
                                                "1000", "5000", "10000", "20000"};
  return list;
}

const std::vector<std::string>& MatchMismatchEntries() {
  static const std::vector<std::string> list = {"1,-2", "1,-3", "1,-4", "2,-3", "4,-5", "1,-1"};
  return list;
}

// MatrixGapCosts switches on these row numbers, so the two have to keep the same order. Row 3,
// BLOSUM62, is the fallback in the command builder.
const std::vector<std::string>& MatrixEntries() {
  static const std::vector<std::string> list = {"PAM30", "PAM70", "BLOSUM80", "BLOSUM62",
                                                "BLOSUM45"};
  return list;
}

// The row number itself becomes the value of comp_based_stats, so the order is part of the command
// line.
const std::vector<std::string>& CompAdjustEntries() {
  static const std::vector<std::string> list = {"No adjustment", "Composition-based statistics",
                                                "Conditional compositional score matrix adjustment",
                                                "Universal compositional score matrix adjustment"};
  return list;
}

// Each task has its own sizes, so an index has a meaning only together with the Optimize it was
// chosen for: index 2 is 24 for megablast, 15 for blastn and out of range for dc-megablast.
const std::vector<std::string>& NtWordSizes(TNtOptimize Optimize) {
  static const std::vector<std::string> mega = {"16", "20", "24", "28", "32", "64", "128", "256"};
  static const std::vector<std::string> dc = {"11", "12"};
  static const std::vector<std::string> blastn = {"7", "11", "15"};
  switch (Optimize) {
  case TNtOptimize::Megablast:
    return mega;
  case TNtOptimize::DcMegablast:
    return dc;
  default:
    return blastn;
  }
}

// Rows of NtWordSizes: these are 28 for megablast and 11 for the two other tasks.
int NtWordSizeDefault(TNtOptimize Optimize) {
  switch (Optimize) {
  case TNtOptimize::Megablast:
    return 3;
  case TNtOptimize::DcMegablast:
    return 0;
  default:
    return 1;
  }
}

// The pairs are existence and extension. The first megablast pair, 0 and 0, is the linear cost
// that GapCostText shows by name. The default rows are in NtGapCostDefault: row 0 for megablast,
// and row 5, which is 5 and 2, for the others.
const std::vector<TGapCost>& NtGapCosts(TNtOptimize Optimize) {
  static const std::vector<TGapCost> mega = {{0, 0}, {5, 2}, {2, 2}, {1, 2},
                                             {0, 2}, {3, 1}, {2, 1}, {1, 1}};
  static const std::vector<TGapCost> other = {{4, 4}, {2, 4}, {0, 4}, {3, 3},
                                              {6, 2}, {5, 2}, {4, 2}, {2, 2}};
  return Optimize == TNtOptimize::Megablast ? mega : other;
}

int NtGapCostDefault(TNtOptimize Optimize) { return Optimize == TNtOptimize::Megablast ? 0 : 5; }

// The cases follow the rows of MatrixEntries; PAM70 and BLOSUM80 share a table. An index out of
// range gets the BLOSUM62 costs, which agrees with the builder's fallback to that matrix, so
// matrix and costs stay a pair. The BLOSUM45 table has 12 rows and the others 6, so
// kMatrixGapCostDefault has to stay below 6.
const std::vector<TGapCost>& MatrixGapCosts(int Matrix) {
  static const std::vector<TGapCost> pam30 = {{7, 2}, {6, 2}, {5, 2}, {10, 1}, {9, 1}, {8, 1}};
  static const std::vector<TGapCost> pam70 = {{8, 2}, {7, 2}, {6, 2}, {11, 1}, {10, 1}, {9, 1}};
  static const std::vector<TGapCost> blosum62 = {{9, 2}, {8, 2}, {7, 2}, {12, 1}, {11, 1}, {10, 1}};
  static const std::vector<TGapCost> blosum45 = {{13, 3}, {12, 3}, {11, 3}, {10, 3},
                                                 {15, 2}, {14, 2}, {13, 2}, {12, 2},
                                                 {19, 1}, {18, 1}, {17, 1}, {16, 1}};
  switch (Matrix) {
  case 0:
    return pam30;
  case 1:
  case 2:
    return pam70;
  case 4:
    return blosum45;
  default:
    return blosum62;
  }
}

std::string GapCostText(const TGapCost& Cost) {
  if (Cost.first == 0 && Cost.second == 0) return "Linear";
  // Holds two ints of full length: 23 fixed characters, twice 11 and the closing zero make 46.
  char buf[48];
  std::snprintf(buf, sizeof buf, "Existence: %2d Extension: %d", Cost.first, Cost.second);
  return buf;
}

std::string FormatBlastFloat(double Value) {
  // to_chars ignores the locale, unlike printf.
  char buf[64];
  // Up to 15 significant digits in the manner of %.15g: 0.05 gives 0.05 and 1e-10 gives 1e-10.
  // to_chars writes no closing zero, so the length comes from res.ptr.
  const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

namespace {

// Index within [0, Count), else the default.
int Checked(int Index, size_t Count, int Default) {
  // Default is returned unchecked, so a caller has to pass a row that exists.
  return Index >= 0 && static_cast<size_t>(Index) < Count ? Index : Default;
}

// Builds the text and the argv side by side: the text keeps the fragments exactly, the argv
// takes the words (an Entrez query stays one argument).
class TCommandBuilder {
public:
  explicit TCommandBuilder(const std::string& Program) {
    // The first word is the program itself. The quotes go into the text form alone, where a path
    // with blanks needs them.
    Cmd.Argv.push_back(Program);
    Cmd.Text = "\"" + Program + "\"";
  }
  // Fragment " -name" + Tail (Tail may carry the blanks of the text form).
  void Option(const std::string& Name, const std::string& Value = "", const char* Tail = "") {
    Cmd.Text += " -" + Name;
    Cmd.Argv.push_back("-" + Name);
    // An option without a value is a plain switch, such as -lcase_masking. For db even an empty
    // value is written, as the dashed database row has one: without an argument of its own, the
    // next option would be taken for the database name.
    if (!Value.empty() || Name == "db") {
      Cmd.Text += " " + Value;
      Cmd.Argv.push_back(Value);
    }
    // Tail changes the text alone: seg with the value no and a blank tail gives " -seg no " there,
    // but the two words -seg and no in the argument list.
    Cmd.Text += Tail;
  }
  void Entrez(const std::string& Query) {
    // A query that equals kEntrezPrompt, is empty or holds nothing but blanks and tabs adds no
    // option. Any other query enters the text without quotes, so splitting the text at blanks
    // would not give the arguments back.
    if (Query == kEntrezPrompt || Query.find_first_not_of(" \t") == std::string::npos) return;
    Option("entrez_query", Query);
  }
  void MaxTargets(int Index) {
    Option("max_target_seqs", MaxTargetEntries()[Checked(Index, MaxTargetEntries().size(), 2)]);
  }
  void Expect(double Value) {
    // Zero or less leaves the option out, so the program applies its own default.
    if (Value > 0) Option("evalue", FormatBlastFloat(Value));
  }
  void Gap(const std::vector<TGapCost>& Table, int Index, int Default) {
    const TGapCost& c = Table[Checked(Index, Table.size(), Default)];
    Option("gapopen", std::to_string(c.first));
    Option("gapextend", std::to_string(c.second));
  }
  void Seg(bool On) { Option("seg", On ? "yes" : "no", " "); }
  void LowerCase(bool On) {
    if (On) Option("lcase_masking", "", " ");
  }
  void Matrix(int Index) {
    Option("matrix", MatrixEntries()[Checked(Index, MatrixEntries().size(), 3)]);
  }
  void GenCode(int Index, bool BlastXList) {
    const auto& codes = GeneticCodes(BlastXList);
    Option("query_gencode", codes[Checked(Index, codes.size(), 0)].Value);
  }
  void WordSize(const std::vector<std::string>& Sizes, int Index, int Default) {
    Option("word_size", Sizes[Checked(Index, Sizes.size(), Default)]);
  }

  TBlastCommand Cmd;
};

// Row 1, the size 3, is the fallback in the builders below. Load checks saved indexes against a
// literal 2, the number of rows here.
const std::vector<std::string>& ProteinWordSizes() {
  static const std::vector<std::string> list = {"2", "3"};
  return list;
}

std::string DatabaseCode(const std::vector<TBlastChoice>& List, int Index) {
  return List[Checked(Index, List.size(), 0)].Value;
}

TBlastCommand BuildBlastN(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b(Prog);
  b.Option("db", DatabaseCode(NucleotideDatabases(), P.DatabaseNt));
  b.Entrez(P.EntrezNt);
  // Short queries count for plain blastn only; with the two other tasks the flag has no effect.
  if (P.Optimize == TNtOptimize::Megablast)
    b.Option("task", "megablast");
  else if (P.Optimize == TNtOptimize::DcMegablast)
    b.Option("task", "dc-megablast");
  else if (P.ShortQueriesNt)
    b.Option("task", "blastn-short", " ");
  else
    b.Option("task", "blastn");
  b.MaxTargets(P.MaxTargetNt);
  b.Expect(P.ExpectNt);
  b.WordSize(NtWordSizes(P.Optimize), P.WordSizeNt, NtWordSizeDefault(P.Optimize));
  const std::string& scores =
      MatchMismatchEntries()[Checked(P.MatchMismatchNt, MatchMismatchEntries().size(), 0)];
  // The entry "1,-2" splits into reward 1 and penalty -2; the minus sign stays with the penalty.
  const size_t comma = scores.find(',');
  b.Option("reward", scores.substr(0, comma));
  b.Option("penalty", scores.substr(comma + 1));
  b.Gap(NtGapCosts(P.Optimize), P.GapCostsNt, NtGapCostDefault(P.Optimize));
  b.LowerCase(P.LowerCaseNt);
  b.Option("dust", P.LowComplNt ? "yes" : "no", " ");
  if (P.SpeciesRepeats)
    b.Option("window_masker_taxid", RepeatSpecies()[Checked(P.Species, 15, 0)].Value);
  return b.Cmd;
}

// Serves blastp, psiblast and deltablast from the same set of fields; the task option is written
// for BlastP alone.
TBlastCommand BuildBlastProt(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b(Prog);
  if (P.ProtProgram == TProtProgram::BlastP)
    b.Option("task", P.ShortQueriesProt ? "blastp-short" : "blastp", " ");
  b.Option("db", DatabaseCode(ProteinDatabases(), P.DatabaseProt));
  b.Entrez(P.EntrezProt);
  b.MaxTargets(P.MaxTargetProt);
  b.Expect(P.ExpectProt);
  b.WordSize(ProteinWordSizes(), P.WordSizeProt, 1);
  b.Seg(P.LowComplProt);
  b.LowerCase(P.LowerCaseProt);
  b.Matrix(P.MatrixProt);
  // deltablast offers only the first two adjustments.
  const int adjustments = P.ProtProgram == TProtProgram::DeltaBlast ? 2 : 4;
  // An index of 3 is valid for blastp but out of range for deltablast, where it becomes 1.
  const int adjDefault = P.ProtProgram == TProtProgram::DeltaBlast ? 1 : 2;
  b.Option("comp_based_stats", std::to_string(Checked(P.CompAdjProt, adjustments, adjDefault)));
  b.Gap(MatrixGapCosts(P.MatrixProt), P.GapCostsProt, kMatrixGapCostDefault);
  return b.Cmd;
}

// blastx translates its nucleotide query, so it needs a genetic code next to the protein options.
TBlastCommand BuildBlastX(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b(Prog);
  b.Option("db", DatabaseCode(BlastXDatabases(), P.DatabaseX));
  b.Entrez(P.EntrezX);
  b.MaxTargets(P.MaxTargetX);
  b.Expect(P.ExpectX);
  b.WordSize(ProteinWordSizes(), P.WordSizeX, 1);
  b.Seg(P.LowComplX);
  b.LowerCase(P.LowerCaseX);
  b.Matrix(P.MatrixX);
  b.GenCode(P.GenCodeX, true);
  b.Gap(MatrixGapCosts(P.MatrixX), P.GapCostsX, kMatrixGapCostDefault);
  return b.Cmd;
}

// The first half that tblastn and tblastx share.
TCommandBuilder TrSearchSet(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b(Prog);
  b.Option("db", DatabaseCode(TranslatedDatabases(), P.DatabaseTr));
  b.Entrez(P.EntrezTr);
  b.MaxTargets(P.MaxTargetTr);
  b.Expect(P.ExpectTr);
  b.WordSize(ProteinWordSizes(), P.WordSizeTr, 1);
  // Returned by value, so each caller goes on adding options to a builder of its own.
  return b;
}

// The query is already a protein, so no genetic code is written for it.
TBlastCommand BuildTBlastN(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b = TrSearchSet(P, Prog);
  b.Seg(P.LowComplTrNt);
  b.LowerCase(P.LowerCaseTrNt);
  b.Matrix(P.MatrixTrNt);
  b.Gap(MatrixGapCosts(P.MatrixTrNt), P.GapCostsTrNt, kMatrixGapCostDefault);
  b.Option("comp_based_stats", std::to_string(Checked(P.CompAdjTrNt, 4, 2)));
  return b.Cmd;
}

// tblastx makes ungapped alignments, so it gets no gap costs; its query is translated and needs a
// genetic code.
TBlastCommand BuildTBlastX(const TBlastParams& P, const std::string& Prog) {
  TCommandBuilder b = TrSearchSet(P, Prog);
  b.Seg(P.LowComplTrX);
  b.LowerCase(P.LowerCaseTrX);
  b.Matrix(P.MatrixTrX);
  b.GenCode(P.GenCodeTrX, false);
  return b.Cmd;
}

} // namespace

// For BlastP the protein program decides the name, which is why that case leaves the first switch.
// PhiBlast would come out as blastp here; BuildBlastCommand turns it away before it asks for a
// name.
std::string BlastProgramName(TBlastType Type, const TBlastParams& Params) {
  switch (Type) {
  case TBlastType::BlastN:
    return "blastn";
  case TBlastType::BlastX:
    return "blastx";
  case TBlastType::TBlastN:
    return "tblastn";
  case TBlastType::TBlastX:
    return "tblastx";
  case TBlastType::BlastP:
    break;
  }
  switch (Params.ProtProgram) {
  case TProtProgram::PsiBlast:
    return "psiblast";
  case TProtProgram::DeltaBlast:
    return "deltablast";
  default:
    return "blastp";
  }
}

// A refused choice is reported through Error alone, with no command filled in, so a caller has to
// look at Error before running anything. ProgFolder is put directly in front of the program name,
// so it has to end with a path separator or be empty.
TBlastCommand BuildBlastCommand(TBlastType Type, const TBlastParams& Params,
                                const std::string& ProgFolder) {
  if (Type == TBlastType::BlastP && Params.ProtProgram == TProtProgram::PhiBlast) {
    TBlastCommand none;
    none.Error = "PHI-BLAST is not available: choose BlastP, PSI-BLAST or DELTA-BLAST.";
    return none;
  }
  const std::string prog = ProgFolder + BlastProgramName(Type, Params);
  switch (Type) {
  case TBlastType::BlastN:
    return BuildBlastN(Params, prog);
  case TBlastType::BlastP:
    return BuildBlastProt(Params, prog);
  case TBlastType::BlastX:
    return BuildBlastX(Params, prog);
  case TBlastType::TBlastN:
    return BuildTBlastN(Params, prog);
  case TBlastType::TBlastX:
    return BuildTBlastX(Params, prog);
  }
  return {};
}

namespace {

// Load and Save share these section names. After a change, settings already on disk are no longer
// found and the defaults apply.
constexpr const char* kSecN = "BlastN";
constexpr const char* kSecP = "BlastP";
constexpr const char* kSecX = "BlastX";
constexpr const char* kSecTr = "TBlastNX";
constexpr const char* kSecTrN = "TBlastN";
constexpr const char* kSecTrX = "TBlastX";

} // namespace

// Fills the fields from the file, with the values of a fresh object for missing keys. The order
// matters: Optimize comes before the nucleotide word size and gap costs, each matrix before its
// gap costs, and ProtProgram before the compositional adjustment, because the earlier value
// decides the default or the number of rows that the later one is checked against.
void TBlastParams::Load(const platform::IniFile& Ini) {
  const TBlastParams d;
  auto idx = [&Ini](const char* Sec, const char* Key, int Def, size_t Count) {
    // Def serves twice: for a missing key and for a saved index that doesn't fit its list.
    return Checked(Ini.ReadInteger(Sec, Key, Def), Count, Def);
  };
  auto expect = [&Ini](const char* Sec, const char* Key, double Def) {
    const double v = Ini.ReadFloat(Sec, Key, Def);
    // Zero passes, and as an expect threshold it later makes the builder omit evalue. A negative
    // value, one above 1000 or a NaN fails the test and gives the default.
    return v >= 0 && v <= 1000 ? v : Def;
  };
  const size_t targets = MaxTargetEntries().size();
  const size_t matrices = MatrixEntries().size();

  DatabaseNt = idx(kSecN, "Database", d.DatabaseNt, NucleotideDatabases().size());
  EntrezNt = Ini.ReadString(kSecN, "Entrez Query", d.EntrezNt);
  // The buttons in file order: a later one that is set wins, as clicking it would.
  Optimize = TNtOptimize::Megablast;
  // This button counts as set when its key is missing, and while it is set the two others aren't
  // read. With all of them off, megablast stays.
  if (!Ini.ReadBool(kSecN, "radOptimizeHigh", true)) {
    if (Ini.ReadBool(kSecN, "radOptimizeDisimilar", false)) Optimize = TNtOptimize::DcMegablast;
    if (Ini.ReadBool(kSecN, "radOptimizeLess", false)) Optimize = TNtOptimize::Blastn;
  }
  MaxTargetNt = idx(kSecN, "Max target seq", d.MaxTargetNt, targets);
  ShortQueriesNt = Ini.ReadBool(kSecN, "Short queries", d.ShortQueriesNt);
  ExpectNt = expect(kSecN, "Expect threshold", d.ExpectNt);
  // An index may not fit the task: 7, which is 256 for megablast, becomes 1, the size 11, for
  // blastn with its three sizes.
  WordSizeNt = idx(kSecN, "Word Size", NtWordSizeDefault(Optimize), NtWordSizes(Optimize).size());
  LowComplNt = Ini.ReadBool(kSecN, "Low complexity regions", d.LowComplNt);
  SpeciesRepeats = Ini.ReadBool(kSecN, "Species-specific repeats", d.SpeciesRepeats);
  Species = idx(kSecN, "Species-specific repeats for", d.Species, RepeatSpecies().size());
  LookupNt = Ini.ReadBool(kSecN, "Lookup table", d.LookupNt);
  LowerCaseNt = Ini.ReadBool(kSecN, "Mask lower case letters", d.LowerCaseNt);
  MatchMismatchNt =
      idx(kSecN, "Match/Mismatch Scores", d.MatchMismatchNt, MatchMismatchEntries().size());
  GapCostsNt = idx(kSecN, "Gap Costs", NtGapCostDefault(Optimize), NtGapCosts(Optimize).size());

  DatabaseProt = idx(kSecP, "Database", d.DatabaseProt, ProteinDatabases().size());
  EntrezProt = Ini.ReadString(kSecP, "Entrez Query", d.EntrezProt);
  PhiPattern = Ini.ReadString(kSecP, "PHI Pattern", d.PhiPattern);
  PsiThreshold = expect(kSecP, "PSI-Blast threshold", d.PsiThreshold);
  ProtProgram = TProtProgram::BlastP;
  if (Ini.ReadBool(kSecP, "radPSI-Blast", false)) ProtProgram = TProtProgram::PsiBlast;
  // PHI-BLAST is not offered: a file that chose it keeps BlastP.
  if (Ini.ReadBool(kSecP, "radDeltaBlast", false)) ProtProgram = TProtProgram::DeltaBlast;
  MaxTargetProt = idx(kSecP, "Max target seq", d.MaxTargetProt, targets);
  ShortQueriesProt = Ini.ReadBool(kSecP, "Short queries", d.ShortQueriesProt);
  ExpectProt = expect(kSecP, "Expect threshold", d.ExpectProt);
  WordSizeProt = idx(kSecP, "Word Size", d.WordSizeProt, 2);
  LowComplProt = Ini.ReadBool(kSecP, "Low complexity regions", d.LowComplProt);
  LookupProt = Ini.ReadBool(kSecP, "Lookup table", d.LookupProt);
  LowerCaseProt = Ini.ReadBool(kSecP, "Mask lower case letters", d.LowerCaseProt);
  MatrixProt = idx(kSecP, "Matrix", d.MatrixProt, matrices);
  GapCostsProt = idx(kSecP, "Gap Costs", kMatrixGapCostDefault, MatrixGapCosts(MatrixProt).size());
  // deltablast has two adjustments and starts from 1, the same limits as in BuildBlastProt, so the
  // two places have to change together.
  CompAdjProt = ProtProgram == TProtProgram::DeltaBlast
                    ? idx(kSecP, "Compositional adjustments", 1, 2)
                    : idx(kSecP, "Compositional adjustments", d.CompAdjProt, 4);

  DatabaseX = idx(kSecX, "Database", d.DatabaseX, BlastXDatabases().size());
  EntrezX = Ini.ReadString(kSecX, "Entrez Query", d.EntrezX);
  GenCodeX = idx(kSecX, "Genetic Code", d.GenCodeX, GeneticCodes(true).size());
  MaxTargetX = idx(kSecX, "Max target seq", d.MaxTargetX, targets);
  ExpectX = expect(kSecX, "Expect threshold", d.ExpectX);
  WordSizeX = idx(kSecX, "Word Size", d.WordSizeX, 2);
  LowComplX = Ini.ReadBool(kSecX, "Low complexity regions", d.LowComplX);
  LookupX = Ini.ReadBool(kSecX, "Lookup table", d.LookupX);
  LowerCaseX = Ini.ReadBool(kSecX, "Mask lower case letters", d.LowerCaseX);
  MatrixX = idx(kSecX, "Matrix", d.MatrixX, matrices);
  GapCostsX = idx(kSecX, "Gap Costs", kMatrixGapCostDefault, MatrixGapCosts(MatrixX).size());

  // tblastn and tblastx share this search set, so it is stored once for both; their own options
  // are in the two sections after it.
  DatabaseTr = idx(kSecTr, "Database", d.DatabaseTr, TranslatedDatabases().size());
  EntrezTr = Ini.ReadString(kSecTr, "Entrez Query", d.EntrezTr);
  MaxTargetTr = idx(kSecTr, "Max target seq", d.MaxTargetTr, targets);
  ExpectTr = expect(kSecTr, "Expect threshold", d.ExpectTr);
  WordSizeTr = idx(kSecTr, "Word Size", d.WordSizeTr, 2);

  LowComplTrNt = Ini.ReadBool(kSecTrN, "Low complexity regions", d.LowComplTrNt);
  LookupTrNt = Ini.ReadBool(kSecTrN, "Lookup table", d.LookupTrNt);
  LowerCaseTrNt = Ini.ReadBool(kSecTrN, "Mask lower case letters", d.LowerCaseTrNt);
  MatrixTrNt = idx(kSecTrN, "Matrix", d.MatrixTrNt, matrices);
  GapCostsTrNt =
      idx(kSecTrN, "Gap Costs", kMatrixGapCostDefault, MatrixGapCosts(MatrixTrNt).size());
  CompAdjTrNt = idx(kSecTrN, "Compositional adjustments", d.CompAdjTrNt, 4);

  GenCodeTrX = idx(kSecTrX, "Genetic Code", d.GenCodeTrX, GeneticCodes(false).size());
  LowComplTrX = Ini.ReadBool(kSecTrX, "Low complexity regions", d.LowComplTrX);
  LookupTrX = Ini.ReadBool(kSecTrX, "Lookup table", d.LookupTrX);
  LowerCaseTrX = Ini.ReadBool(kSecTrX, "Mask lower case letters", d.LowerCaseTrX);
  MatrixTrX = idx(kSecTrX, "Matrix", d.MatrixTrX, matrices);
}

// Writes the values as they are, since the range checks are in Load. The key texts are repeated
// literally there, so a key changed in one of the two methods alone loses its setting.
void TBlastParams::Save(platform::IniFile& Ini) const {
  Ini.WriteInteger(kSecN, "Database", DatabaseNt);
  Ini.WriteString(kSecN, "Entrez Query", EntrezNt);
  Ini.WriteBool(kSecN, "radOptimizeHigh", Optimize == TNtOptimize::Megablast);
  Ini.WriteBool(kSecN, "radOptimizeDisimilar", Optimize == TNtOptimize::DcMegablast);
  Ini.WriteBool(kSecN, "radOptimizeLess", Optimize == TNtOptimize::Blastn);
  Ini.WriteInteger(kSecN, "Max target seq", MaxTargetNt);
  Ini.WriteBool(kSecN, "Short queries", ShortQueriesNt);
  Ini.WriteFloat(kSecN, "Expect threshold", ExpectNt);
  // A row in the table of the current Optimize, so it has a meaning only together with the three
  // flags above.
  Ini.WriteInteger(kSecN, "Word Size", WordSizeNt);
  Ini.WriteBool(kSecN, "Low complexity regions", LowComplNt);
  Ini.WriteBool(kSecN, "Species-specific repeats", SpeciesRepeats);
  Ini.WriteInteger(kSecN, "Species-specific repeats for", Species);
  Ini.WriteBool(kSecN, "Lookup table", LookupNt);
  Ini.WriteBool(kSecN, "Mask lower case letters", LowerCaseNt);
  Ini.WriteInteger(kSecN, "Match/Mismatch Scores", MatchMismatchNt);
  Ini.WriteInteger(kSecN, "Gap Costs", GapCostsNt);

  Ini.WriteInteger(kSecP, "Database", DatabaseProt);
  Ini.WriteString(kSecP, "Entrez Query", EntrezProt);
  Ini.WriteString(kSecP, "PHI Pattern", PhiPattern);
  Ini.WriteFloat(kSecP, "PSI-Blast threshold", PsiThreshold);
  Ini.WriteBool(kSecP, "radBlastP", ProtProgram == TProtProgram::BlastP);
  Ini.WriteBool(kSecP, "radPSI-Blast", ProtProgram == TProtProgram::PsiBlast);
  // Load doesn't read this key, so a saved PhiBlast comes back as BlastP.
  Ini.WriteBool(kSecP, "radPHI-Blast", ProtProgram == TProtProgram::PhiBlast);
  Ini.WriteBool(kSecP, "radDeltaBlast", ProtProgram == TProtProgram::DeltaBlast);
  Ini.WriteInteger(kSecP, "Max target seq", MaxTargetProt);
  Ini.WriteBool(kSecP, "Short queries", ShortQueriesProt);
  Ini.WriteFloat(kSecP, "Expect threshold", ExpectProt);
  Ini.WriteInteger(kSecP, "Word Size", WordSizeProt);
  Ini.WriteBool(kSecP, "Low complexity regions", LowComplProt);
  Ini.WriteBool(kSecP, "Lookup table", LookupProt);
  Ini.WriteBool(kSecP, "Mask lower case letters", LowerCaseProt);
  Ini.WriteInteger(kSecP, "Matrix", MatrixProt);
  Ini.WriteInteger(kSecP, "Gap Costs", GapCostsProt);
  Ini.WriteInteger(kSecP, "Compositional adjustments", CompAdjProt);

  Ini.WriteInteger(kSecX, "Database", DatabaseX);
  Ini.WriteString(kSecX, "Entrez Query", EntrezX);
  Ini.WriteInteger(kSecX, "Genetic Code", GenCodeX);
  Ini.WriteInteger(kSecX, "Max target seq", MaxTargetX);
  Ini.WriteFloat(kSecX, "Expect threshold", ExpectX);
  Ini.WriteInteger(kSecX, "Word Size", WordSizeX);
  Ini.WriteBool(kSecX, "Low complexity regions", LowComplX);
  Ini.WriteBool(kSecX, "Lookup table", LookupX);
  Ini.WriteBool(kSecX, "Mask lower case letters", LowerCaseX);
  Ini.WriteInteger(kSecX, "Matrix", MatrixX);
  Ini.WriteInteger(kSecX, "Gap Costs", GapCostsX);

  // Section kSecTr holds what TrSearchSet uses for both translated searches.
  Ini.WriteInteger(kSecTr, "Database", DatabaseTr);
  Ini.WriteString(kSecTr, "Entrez Query", EntrezTr);
  Ini.WriteInteger(kSecTr, "Max target seq", MaxTargetTr);
  Ini.WriteFloat(kSecTr, "Expect threshold", ExpectTr);
  Ini.WriteInteger(kSecTr, "Word Size", WordSizeTr);

  Ini.WriteBool(kSecTrN, "Low complexity regions", LowComplTrNt);
  Ini.WriteBool(kSecTrN, "Lookup table", LookupTrNt);
  Ini.WriteBool(kSecTrN, "Mask lower case letters", LowerCaseTrNt);
  Ini.WriteInteger(kSecTrN, "Matrix", MatrixTrNt);
  Ini.WriteInteger(kSecTrN, "Gap Costs", GapCostsTrNt);
  Ini.WriteInteger(kSecTrN, "Compositional adjustments", CompAdjTrNt);

  Ini.WriteInteger(kSecTrX, "Genetic Code", GenCodeTrX);
  Ini.WriteBool(kSecTrX, "Low complexity regions", LowComplTrX);
  Ini.WriteBool(kSecTrX, "Lookup table", LookupTrX);
  Ini.WriteBool(kSecTrX, "Mask lower case letters", LowerCaseTrX);
  Ini.WriteInteger(kSecTrX, "Matrix", MatrixTrX);
}

} // namespace pipeline
