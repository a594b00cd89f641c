/*
 * Parses one GenBank record by column position into Records. ParseText points FText at the body;
 * FindBlock then finds the byte range of a keyword's lines, and the field parsers walk that range
 * through BlockText. LoadFromFile feeds it a whole file, Parse the lines gathered by AddRawData.
 * FText is only a view, so the body must stay alive during the call. A reused object needs Clear
 * first, since a missing SOURCE, REFERENCE or FEATURES block leaves the old values standing.
 */
#include "sequence/ParseGenBankR.h"

#include "sequence/ReadFasta.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <stdexcept>

namespace sequence {

namespace {

// The line from its Column-th character (1-based) on.
std::string_view FromColumn(std::string_view line, size_t column) {
  // A line too short to reach the column gives an empty view, as "ORIGIN" does for column 11,
  // where substr alone would throw.
  return line.size() >= column ? line.substr(column - 1) : std::string_view();
}

std::string WithoutTrailingPeriod(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string BeforeLastPeriod(const std::string& text) {
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

// Offset of a line (a view into Text) in Text.
size_t OffsetIn(std::string_view Text, std::string_view Line) {
  return size_t(Line.data() - Text.data());
}

} // namespace

TGbkObj::TGbkObj(foundation::TRamLog* aLog) : TBasicSample(aLog) {}

int TGbkObj::GetNoOfBases() const { return static_cast<int>(Records.ORIGIN.size()); }

void TGbkObj::Clear() {
  TBasicSample::Clear();
  FBody.clear();
  Records = TBank{};
}

void TGbkObj::AddRawData(const std::string& sLine) { FBody.push_back(sLine); }

// The block runs from the first line that starts with the keyword through the following lines that
// begin with a blank; an empty line or a new keyword ends it. An absent keyword yields the range 0
// to 0, for which BlockText is empty.
TGbkObj::TBlock TGbkObj::FindBlock(std::string_view Keyword) const {
  TBlock block;
  platform::LineCursor cursor(FText);
  std::string_view line;
  while (cursor.Next(line))
    if (line.starts_with(Keyword)) {
      block.first = OffsetIn(FText, line);
      block.end = block.first + line.size();
      while (cursor.Next(line) && line.starts_with(' '))
        block.end = OffsetIn(FText, line) + line.size();
      break;
    }
  return block;
}

// Continuation lines are joined with one blank: "DEFINITION  Homo sapiens" followed by twelve
// blanks and "mRNA" gives "Homo sapiens mRNA" for column 13.
std::string TGbkObj::JoinedText(std::string_view Keyword, size_t Column) const {
  const TBlock block = FindBlock(Keyword);
  std::string text;
  platform::LineCursor cursor(BlockText(block));
  bool first = true;
  for (std::string_view line; cursor.Next(line); first = false) {
    if (!first) text += ' ';
    text += FromColumn(line, Column);
  }
  return text;
}

void TGbkObj::Parse() {
  platform::Assert(!FBody.empty(), "FBody.Text is empty!");
  std::string text;
  for (const std::string& line : FBody)
    text += line + '\n';
  ParseText(text);
  FBody.clear();
}

void TGbkObj::ParseText(std::string_view Body) {
  FText = Body;
  Records.LOCUS = JoinedText("LOCUS", 13);
  Records.DEFINITION = JoinedText("DEFINITION", 13);
  Records.ACCESSION = JoinedText("ACCESSION", 13);
  Records.VERSION = JoinedText("VERSION", 13);
  // Only the final period goes: "str. 91001" and the like stay whole.
  Records.KEYWORDS = WithoutTrailingPeriod(JoinedText("KEYWORDS", 13));
  ParseSource();
  // The first REFERENCE line alone: the lines under it are the authors, title and journal.
  const TBlock reference = FindBlock("REFERENCE");
  if (reference.found()) {
    std::string_view line;
    platform::LineCursor(BlockText(reference)).Next(line);
    Records.REFERENCE.Default = FromColumn(line, 13);
  }
  ParseFeatures();
  // Bases come last: if ParseFeatures throws, LoadFromFile logs it and keeps the fields read so
  // far, with ORIGIN still empty.
  ParseOrigin();
  FText = {};
}

void TGbkObj::ParseSource() {
  const TBlock block = FindBlock("SOURCE");
  if (!block.found()) return;
  platform::LineCursor cursor(BlockText(block));
  std::string_view line;
  cursor.Next(line);
  Records.SOURCE.Default = FromColumn(line, 13);
  do {
    // Columns 3 to 12 hold the sub-keyword. The SOURCE line itself goes through the loop first and
    // gives "URCE", which matches nothing. The min keeps substr in range for a line under two
    // characters.
    std::string key(line.substr(0, 12).substr(std::min<size_t>(2, line.size())));
    std::erase(key, ' ');
    if (key != "ORGANISM") continue;
    Records.SOURCE.Organism.Default = WithoutTrailingPeriod(std::string(FromColumn(line, 13)));
    std::string lineage;
    bool any = false;
    // Every line left in the block counts as lineage, so this loop uses up the cursor.
    while (cursor.Next(line)) {
      if (any) lineage += ' ';
      lineage += FromColumn(line, 13);
      any = true;
    }
    // The last period and whatever follows it are cut: "Bacteria; Firmicutes." becomes "Bacteria;
    // Firmicutes".
    if (any) Records.SOURCE.Organism.Data = BeforeLastPeriod(lineage);
    break;
  } while (cursor.Next(line));
}

void TGbkObj::ParseFeatures() {
  const TBlock block = FindBlock("FEATURES");
  if (!block.found()) return;
  TFeatures& f = Records.FEATURES;
  std::string_view first;
  platform::LineCursor(BlockText(block)).Next(first);
  f.Default = FromColumn(first, 22);
  f.organism = ParseFeaturesSub(block, "/organism=");
  f.strain = ParseFeaturesSub(block, "/strain=");
  f.isolate = ParseFeaturesSub(block, "/isolate=");
  f.clone = ParseFeaturesSub(block, "/clone=");
  f.gene = ParseFeaturesSub(block, "/gene=");
  f.product = ParseFeaturesSub(block, "/product=");
}

// Looks for the first line holding the qualifier: /gene="abc" gives abc, and an unquoted /gene=abc
// gives the trimmed rest of the line. A quoted value must close on the same line or the next; if
// neither closes it, an error is logged and the search goes on. An absent qualifier gives an empty
// string.
std::string TGbkObj::ParseFeaturesSub(const TBlock& Block, std::string_view Qualifier) {
  platform::LineCursor cursor(BlockText(Block));
  for (std::string_view line; cursor.Next(line);) {
    const size_t at = line.find(Qualifier);
    if (at == std::string_view::npos) continue;
    const size_t open = line.find('"', at);
    if (open == std::string_view::npos) return TrimText(line.substr(at + Qualifier.size()));
    const size_t close = line.find('"', open + 1);
    if (close != std::string_view::npos)
      return std::string(line.substr(open + 1, close - open - 1));
    // The value goes on on the next line of the block.
    platform::LineCursor ahead = cursor;
    // Reading ahead on a copy leaves cursor where it is, so after a failed value the next line is
    // still searched for the qualifier.
    std::string_view next;
    if (!ahead.Next(next))
      throw std::out_of_range("Unterminated value of " + std::string(Qualifier) +
                              " at the end of FEATURES");
    const size_t nextQuote = next.find('"');
    if (nextQuote != std::string_view::npos)
      return std::string(line.substr(open + 1)) + std::string(next.substr(0, nextQuote));
    RamLog->AddError("[ERROR in ParseFeaturesSub]  Can't find field delimiter for " +
                     std::string(Qualifier));
  }
  return {};
}

void TGbkObj::ParseOrigin() {
  const TBlock block = FindBlock("ORIGIN");
  std::string& bases = Records.ORIGIN;
  bases.clear();
  // An upper bound: each base comes from at least one byte of the block.
  bases.reserve(block.end - block.first);
  bool fixed = false;
  platform::LineCursor cursor(BlockText(block));
  for (std::string_view line; cursor.Next(line);) {
    const std::string_view text = FromColumn(line, 11);
    for (size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80) {
        // A letter outside the alphabet, whatever its length, is one N.
        char32_t cp;
        i += platform::DecodeUtf8Lossless(text, i, cp);
        bases += 'N';
        fixed = true;
        continue;
      }
      ++i;
      // Position numbers and the blanks between groups are layout: "acgt 12 ac" adds acgtac.
      if (byte == ' ' || (byte >= '0' && byte <= '9')) continue;
      // A damaged letter would stop the assembly later; it is read as N, as SCF files are.
      if (IsIupacLetter(static_cast<char>(byte))) {
        bases += static_cast<char>(byte);
      } else {
        bases += 'N';
        fixed = true;
      }
    }
  }
  if (fixed) RamLog->AddWarn(kInvalidBasesFixed);
}

std::string TGbkObj::LoadFromFile(const std::string& FullFileName) {
  Clear();
  SetFileName(FullFileName);
  try {
    std::string text;
    if (!ReadSequenceFileText(FullFileName, *RamLog, text)) return {};
    platform::Assert(!text.empty(), "FBody.Text is empty!");
    ParseText(text);
  } catch (const std::exception&) {
    RamLog->AddError("GBK file cannot be loaded: " + FullFileName);
  }
  return {};
}

} // namespace sequence
