/*
 * Turns a GenBank record's text into the fields of Records by looking at fixed columns of each
 * line. ParseRecord splits the text into FBody, ParseBody walks those lines and hands SOURCE,
 * FEATURES and ORIGIN to their own routines with the line's index, and Parse then empties FBody.
 * The index-based helpers therefore work only while FBody still holds the lines. The multi-record
 * class supplies this record type to its base through NewRecord and marks the records as parts
 * after loading.
 */
#include "foundation-legacy/ParseGenBank.h"

#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace legacy {

namespace {

// Width of the keyword field: keywords stand in columns 1 to 12, values start in column 13.
constexpr size_t KeyWidth = 12;

// The line from its Column-th character (1-based) on.
std::string FromColumn(const std::string& line, size_t column) {
  // The length test keeps substr from throwing on a line shorter than the column.
  return line.size() >= column ? line.substr(column - 1) : std::string();
}

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string TrimLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // A text of blanks only gives an empty string; substr(npos) would throw.
  return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

// ---------------------------------------------------------------- line tests

bool TGbkObj::IsKeywordLine(const std::string& Line, const std::string& Keyword) {
  std::string key = Line.substr(0, KeyWidth);
  // Blanks go wherever they stand, so the indented "  ORGANISM  " equals "ORGANISM". The
  // comparison is exact and case-sensitive.
  std::erase(key, ' ');
  return key == Keyword;
}

bool TGbkObj::IsContinuationLine(const std::string& Line) {
  // A line of blanks only, at least 12 long, counts as well, since npos is above KeyWidth.
  return Line.size() >= KeyWidth && Line.find_first_not_of(' ') >= KeyWidth;
}

std::string TGbkObj::LineValue(const std::string& Line) { return FromColumn(Line, KeyWidth + 1); }

std::string TGbkObj::LineValueJoined(size_t i) const {
  // at() throws for an index outside the body. At most one following line is joined, however many
  // continuation lines there are.
  std::string value = LineValue(FBody.at(i));
  if (i + 1 < FBody.size() && IsContinuationLine(FBody[i + 1]) && FBody[i + 1] != "//")
    value += " " + LineValue(FBody[i + 1]);
  return value;
}

// ---------------------------------------------------------------- parsing

void TGbkObj::Parse() {
  ParseBody();
  FBody.clear();
}

void TGbkObj::ParseRecord(std::string_view Body) {
  FBody = platform::SplitLines(Body);
  Parse();
}

void TGbkObj::ParseBody() {
  platform::Assert(!FBody.empty(), "FBody.Text is empty!");
  // The sub-parsers get a copy of i, so their lines are visited again here; harmless as long as
  // they do not begin with one of these keywords. When a keyword occurs twice, the later line
  // overwrites the earlier value.
  for (size_t i = 0; i < FBody.size(); ++i) {
    const std::string& line = FBody[i];
    if (IsKeywordLine(line, "VERSION")) {
      const std::string value = LineValue(line);
      // "AB000001.1 GI:12" gives "AB000001.1"; without a blank find returns npos and the whole
      // value is kept.
      Records.VERSION = value.substr(0, value.find(' '));
    } else if (IsKeywordLine(line, "SOURCE")) {
      ParseSource(i);
    } else if (IsKeywordLine(line, "FEATURES")) {
      ParseFeatures(i);
    } else if (IsKeywordLine(line, "DEFINITION")) {
      Records.DEFINITION = LineValue(line);
    } else if (IsKeywordLine(line, "ORIGIN")) {
      ParseOrigin(i);
    }
  }
}

void TGbkObj::ParseSource(size_t i) {
  Records.SOURCE.Default = LineValueJoined(i);
  // The lineage is expected two lines below SOURCE, with ORGANISM directly between; in any other
  // layout Organism.Data is left as it was.
  if (i + 2 >= FBody.size() || !IsKeywordLine(FBody[i + 1], "ORGANISM")) return;
  // The lower-case copy serves the comparison only; the stored value is read from the body again
  // and keeps its case.
  const std::string lineage = LowerAscii(TrimLeft(FBody[i + 2]));
  for (const char* domain : {"bacteria; ", "archaea; ", "eukarya; "})
    if (lineage.starts_with(domain)) {
      std::string value = LineValueJoined(i + 2);
      if (!value.empty() && value.back() == '.') value.pop_back();
      Records.SOURCE.Organism.Data = value;
      return;
    }
}

void TGbkObj::ParseFeatures(size_t i) {
  std::vector<std::string> lines;
  // Cutting at column 21 instead of 22 leaves one blank before the qualifier text, which
  // QualifierValue needs as the word break between two joined lines.
  for (size_t j = i + 1; j < FBody.size() && !IsKeywordLine(FBody[j], "ORIGIN"); ++j)
    lines.push_back(FromColumn(FBody[j], 21));
  sequence::TFeatures& f = Records.FEATURES;
  f.organism = QualifierValue(lines, "/organism=");
  f.strain = QualifierValue(lines, "/strain=");
  f.isolate = QualifierValue(lines, "/isolate=");
  f.clone = QualifierValue(lines, "/clone=");
  f.gene = QualifierValue(lines, "/gene=");
  f.product = QualifierValue(lines, "/product=");
}

// The first line that contains Key and yields a value wins. In ' /gene="rpoB"' the quotes are at 7
// and 12, so four characters from 8 on are returned. No match gives an empty string.
std::string TGbkObj::QualifierValue(const std::vector<std::string>& FeatureLines,
                                    const std::string& Key) const {
  for (size_t i = 0; i < FeatureLines.size(); ++i) {
    const std::string& line = FeatureLines[i];
    const size_t at = line.find(Key);
    if (at == std::string::npos) continue;
    const size_t open = line.find('"');
    // An unquoted value (a number, a bare word) runs to the end of the line.
    if (open == std::string::npos) return TrimLeft(line.substr(at + Key.size()));
    const size_t close = line.find('"', open + 1);
    if (close != std::string::npos) return line.substr(open + 1, close - open - 1);
    // The value goes on on the next line; its blank in front is the word break.
    if (i + 1 < FeatureLines.size()) {
      const std::string& next = FeatureLines[i + 1];
      const size_t nextQuote = next.find('"');
      if (nextQuote != std::string::npos) return line.substr(open + 1) + next.substr(0, nextQuote);
    }
    // Reached when the closing quote is on neither this line nor the next; the search then goes on
    // with later lines.
    ShowError("[ERROR in FEATURES_SubFields]  Can't find field delimiter for " + Key);
  }
  return {};
}

void TGbkObj::ParseOrigin(size_t i) {
  static const char* const kept = "ABCDGHKMNRSTVWY";
  std::string bases;
  // The lines after ORIGIN: text on the ORIGIN line itself is a comment, not bases.
  for (size_t j = i + 1; j < FBody.size() && FBody[j] != "//"; ++j)
    for (char c : FromColumn(FBody[j], 11)) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The zero test is needed because strchr also finds the terminator, so a zero byte would
      // pass as a base.
      if (c != '\0' && std::strchr(kept, c)) bases += c;
    }
  Records.ORIGIN = bases;
}

// ---------------------------------------------------------------- multi-record file

bool TMultiGbk::LoadFromFile(const std::string& FullFileName) {
  const bool loaded = sequence::TMultiGbk::LoadFromFile(FullFileName);
  // Runs even when loading reports failure, so records read up to then are marked too.
  MarkAllAsParts();
  return loaded;
}

void TMultiGbk::MarkAllAsParts() {
  for (auto& bank : GbkList)
    bank->IsPart = true;
}

TGbkObj& TMultiGbk::getBank(int Index) {
  // The unchecked cast relies on the list holding legacy records, which NewRecord and setBank both
  // provide.
  return static_cast<TGbkObj&>(sequence::TMultiGbk::getBank(Index));
}

void TMultiGbk::setBank(int Index, std::unique_ptr<TGbkObj> Gbk) {
  platform::Assert(Index >= 0 && Index < Count(),
                   "TMultiGbk.setBank - Invalid index: " + std::to_string(Index));
  // The list takes over the new record and the old one is destroyed, so references from getBank to
  // it become invalid. IsPart stays as the caller set it.
  GbkList[size_t(Index)] = std::move(Gbk);
}

std::unique_ptr<sequence::TGbkObjExp> TMultiGbk::NewRecord() {
  return std::make_unique<TGbkObj>(RamLog);
}

} // namespace legacy
