/*
 * Turns a parsed GenBank record into names, GenBank text and FASTA files. AsText hands the fields
 * in file order to TGenBankText, which pads, wraps and appends them to one string. The NameUse_
 * switches decide what goes into GenerateNameFromField, whose result serves as the comment in
 * GenerateComment and as the file name in SaveAsFasta_AutoName. Both FASTA savers end in
 * WriteFasta.
 */
#include "sequence/ParseGenBankW.h"

#include "sequence/ReadFasta.h"

#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"

#include <cstdio>

namespace sequence {

namespace {

const char* const CrLf = "\r\n";
constexpr size_t KeyWidth = 12;
constexpr size_t WrapColumn = 68;
constexpr size_t MaxPathLength = 259;
constexpr size_t MaxNameBytes = 255;

bool IsBreakChar(char c) { return c == ' ' || c == '-' || c == '\t'; }

// Lines of at most MaxCol characters, broken after the last blank, hyphen or tab that fits; a
// word longer than a line runs on to the first break after it, and wrapping goes on from there.
std::vector<std::string> WrapLines(const std::string& text, size_t maxCol) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (text.size() - start > maxCol) {
    size_t cut = std::string::npos;
    // The break character stays at the end of its line: with maxCol 5, "ab cd ef" becomes "ab "
    // and "cd ef", so the pieces put together give back the text.
    for (size_t i = start + maxCol; i > start; --i)
      if (IsBreakChar(text[i - 1])) {
        cut = i;
        break;
      }
    if (cut == std::string::npos) {
      for (size_t i = start + maxCol; i < text.size(); ++i)
        if (IsBreakChar(text[i])) {
          cut = i + 1;
          break;
        }
      // With no break left, or one only as the very last character, the rest becomes the final
      // line; cutting there would add an empty one.
      if (cut == std::string::npos || cut == text.size()) break;
    }
    lines.push_back(text.substr(start, cut - start));
    start = cut;
  }
  lines.push_back(text.substr(start));
  return lines;
}

class TGenBankText {
public:
  // Pads the key to 12 columns and indents further lines by the same width, so a line wrapped at
  // 68 characters ends by column 80. An empty value writes nothing unless always is set.
  void Field(const std::string& key, const std::string& value, bool always = false) {
    if (value.empty() && !always) return;
    std::string padded = key;
    if (padded.size() < KeyWidth) padded.resize(KeyWidth, ' ');
    const std::vector<std::string> lines =
        value.size() > WrapColumn ? WrapLines(value, WrapColumn) : std::vector{value};
    for (size_t i = 0; i < lines.size(); ++i)
      FText += (i == 0 ? padded : std::string(KeyWidth, ' ')) + lines[i] + CrLf;
  }
  void Qualifier(const std::string& name, const std::string& value) {
    if (!value.empty()) FText += std::string(22, ' ') + "/" + name + "=\"" + value + "\"" + CrLf;
  }
  // Nine columns for the 1-based position and a blank before each group put the first base in
  // column 11, where ParseOrigin starts reading. 75 bases give two rows, numbered 1 and 61, the
  // second with groups of 10 and 5.
  void Sequence(const std::string& bases) {
    for (size_t row = 0; row < bases.size(); row += 60) {
      char position[24];
      std::snprintf(position, sizeof position, "%9zu", row + 1);
      FText += position;
      for (size_t group = row; group < std::min(bases.size(), row + 60); group += 10)
        FText += " " + bases.substr(group, 10);
      FText += CrLf;
    }
  }
  void Raw(const std::string& text) { FText += text; }
  const std::string& Text() const { return FText; }

private:
  std::string FText;
};

} // namespace

TGbkObjExp::TGbkObjExp(foundation::TRamLog* aLog) : TGbkObj(aLog) {}

// The name switches go back to true as well. LoadFromFile calls Clear, so SetNameFields has to
// come after loading or its choices are lost.
void TGbkObjExp::Clear() {
  TGbkObj::Clear();
  NameUse_Strain = NameUse_Clone = NameUse_Isolate = NameUse_Gene = NameUse_Product =
      NameUse_Organism = NameUse_Version = NameUse_Definit = IgnoreProduct = true;
}

void TGbkObjExp::SetNameFields(const TGbkNameFields& Fields) {
  NameUse_Organism = Fields.Organism;
  NameUse_Definit = Fields.Definit;
  NameUse_Strain = Fields.Strain;
  NameUse_Clone = Fields.Clone;
  NameUse_Isolate = Fields.Isolate;
  NameUse_Gene = Fields.Gene;
  NameUse_Product = Fields.Product;
  NameUse_Version = Fields.Version;
  IgnoreProduct = Fields.IgnoreProduct;
}

void TGbkObjExp::GenerateComment() { SetComment("> " + GenerateNameFromField()); }

std::string TGbkObjExp::GenerateNameFromField() const {
  const TFeatures& f = Records.FEATURES;
  std::string name;
  auto add = [&name](bool use, const std::string& prefix, const std::string& value) {
    if (use && !value.empty()) name += prefix + value;
  };
  add(NameUse_Organism, "", f.organism);
  add(NameUse_Definit, "  ", Records.DEFINITION);
  add(NameUse_Strain, "  strain ", f.strain);
  add(NameUse_Clone, "  clone ", f.clone);
  add(NameUse_Isolate, "  isolate ", f.isolate);
  add(NameUse_Gene, "  ", f.gene);
  // A gene shown in the name hides the product while IgnoreProduct is set; with an empty gene or
  // NameUse_Gene off, the product can still appear.
  const bool productHidden = !f.gene.empty() && IgnoreProduct && NameUse_Gene;
  add(NameUse_Product && !productHidden, "  ", f.product);
  add(NameUse_Version, "  ", Records.VERSION);
  return TrimText(foundation::CorrectFilename(name, " "));
}

std::string TGbkObjExp::GenerateNameFromFile(const std::string& Nume) const {
  const TFeatures& f = Records.FEATURES;
  std::string name = f.organism;
  if (!f.strain.empty()) name += " strain " + f.strain;
  if (!f.clone.empty()) name += " clone " + f.clone;
  if (!f.isolate.empty()) name += " isolate " + f.isolate;
  name += " [] ";
  const std::string onlyName = foundation::ExtractOnlyName(Nume);
  const size_t blank = onlyName.find(' ');
  // The file name counts only up to its first blank, blank included: "12 coli" adds "12 " ahead of
  // VERSION. A name without a blank adds nothing.
  if (blank != std::string::npos) name += onlyName.substr(0, blank + 1);
  name += Records.VERSION;
  return TrimText(foundation::CorrectFilename(name, " "));
}

std::string TGbkObjExp::AsText() const {
  TGenBankText t;
  const TBank& r = Records;
  t.Field("LOCUS", r.LOCUS);
  t.Field("DEFINITION", r.DEFINITION);
  t.Field("ACCESSION", r.ACCESSION);
  t.Field("VERSION", r.VERSION);
  t.Field("KEYWORDS", r.KEYWORDS + ".");
  // An organism forces the SOURCE line even when it has no text, since ParseSource looks for
  // ORGANISM only inside the SOURCE block.
  t.Field("SOURCE", r.SOURCE.Default, !r.SOURCE.Organism.Default.empty());
  t.Field("  ORGANISM", r.SOURCE.Organism.Default);
  t.Field("", r.SOURCE.Organism.Data + ".");
  t.Field("REFERENCE", r.REFERENCE.Default);
  for (const TReference& ref : r.REFERENCE.RefList) {
    t.Field("  AUTHORS", ref.authors);
    t.Field("  TITLE", ref.title);
    t.Field("  JOURNAL", ref.journal);
    t.Field("  PUBMED", ref.pubmed);
  }
  t.Field("COMMENT", r.COMMENT);
  t.Field("FEATURES", r.FEATURES.Default);
  const TFeatures& f = r.FEATURES;
  const std::pair<const char*, const std::string*> qualifiers[] = {
      {"organism", &f.organism},
      {"isolate", &f.isolate},
      {"clone", &f.clone},
      {"mol_type", &f.mol_type},
      {"strain", &f.strain},
      {"note", &f.note},
      {"gene", &f.gene},
      {"codon_start", &f.codon_start},
      {"transl_table", &f.transl_table},
      {"product", &f.product},
      {"protein_id", &f.protein_id},
      {"db_xref", &f.db_xref},
      {"translation", &f.translation}};
  for (const auto& [name, value] : qualifiers)
    t.Qualifier(name, *value);
  // ORIGIN has no value of its own; the forced line is what ParseOrigin needs to find the bases.
  t.Field("ORIGIN", "", true);
  t.Sequence(r.ORIGIN);
  t.Raw("//");
  return t.Text();
}

void TGbkObjExp::WriteFasta(const std::string& FullFileName, const std::string& CommentText) {
  TFastaObj fasta(RamLog);
  fasta.SetBases(Records.ORIGIN);
  fasta.SetComment(CommentText);
  fasta.SaveAsFasta(FullFileName, Wrap);
}

// Writes the stored comment as it stands; GenerateComment has to run first if the name built from
// the fields is wanted.
void TGbkObjExp::SaveAsFasta(const std::string& FullFileName) {
  WriteFasta(FullFileName, Comment());
}

void TGbkObjExp::SaveAsFasta_AutoName(const std::string& Folder) {
  const std::string name = GenerateNameFromField() + ".FASTA";
  // The name comes from the record: it must stay one file inside Folder.
  const std::string fullName = foundation::SafeChildPath(Folder, name).string();
  if (fullName.size() > MaxPathLength || name.size() > MaxNameBytes) {
    RamLog->AddWarn(" File name is too long: " + foundation::TrailPathDelimiter(Folder) + name);
    return;
  }
  // Set only after the length check, so a refused record keeps its file name. From here on the
  // record carries the path of the FASTA file.
  SetFileName(fullName);
  WriteFasta(fullName, "> " + foundation::ExtractOnlyName(fullName));
}

} // namespace sequence
