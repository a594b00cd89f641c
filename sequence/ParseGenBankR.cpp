#include "sequence/ParseGenBankR.h"

#include "sequence/ReadFasta.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"

#include <stdexcept>

namespace sequence {

namespace {

// The line from its Column-th character (1-based) on.
std::string FromColumn(const std::string& line, size_t column) {
  return line.size() >= column ? line.substr(column - 1) : std::string();
}

std::string WithoutTrailingPeriod(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string BeforeLastPeriod(const std::string& text) {
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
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

TGbkObj::TBlock TGbkObj::FindBlock(std::string_view Keyword) const {
  TBlock block;
  for (size_t i = 0; i < FBody.size(); ++i) {
    if (!FBody[i].starts_with(Keyword)) continue;
    block.first = i;
    block.end = i + 1;
    while (block.end < FBody.size() && FBody[block.end].starts_with(' '))
      ++block.end;
    break;
  }
  return block;
}

std::string TGbkObj::JoinedText(std::string_view Keyword, size_t Column) const {
  const TBlock block = FindBlock(Keyword);
  std::string text;
  for (size_t i = block.first; i < block.end; ++i) {
    if (i > block.first) text += ' ';
    text += FromColumn(FBody[i], Column);
  }
  return text;
}

void TGbkObj::Parse() {
  platform::Assert(!FBody.empty(), "FBody.Text is empty!");
  Records.LOCUS = JoinedText("LOCUS", 13);
  Records.DEFINITION = JoinedText("DEFINITION", 13);
  Records.ACCESSION = JoinedText("ACCESSION", 13);
  Records.VERSION = JoinedText("VERSION", 13);
  // Only the final period goes: "str. 91001" and the like stay whole.
  Records.KEYWORDS = WithoutTrailingPeriod(JoinedText("KEYWORDS", 13));
  ParseSource();
  // The first REFERENCE line alone: the lines under it are the authors, title and journal.
  const TBlock reference = FindBlock("REFERENCE");
  if (reference.found()) Records.REFERENCE.Default = FromColumn(FBody[reference.first], 13);
  ParseFeatures();
  ParseOrigin();
  FBody.clear();
}

void TGbkObj::ParseSource() {
  const TBlock block = FindBlock("SOURCE");
  if (!block.found()) return;
  Records.SOURCE.Default = FromColumn(FBody[block.first], 13);
  for (size_t i = block.first; i < block.end; ++i) {
    std::string key = FBody[i].substr(0, 12).substr(std::min<size_t>(2, FBody[i].size()));
    std::erase(key, ' ');
    if (key != "ORGANISM") continue;
    Records.SOURCE.Organism.Default = WithoutTrailingPeriod(FromColumn(FBody[i], 13));
    if (i + 1 < block.end) {
      std::string lineage;
      for (size_t j = i + 1; j < block.end; ++j) {
        if (j > i + 1) lineage += ' ';
        lineage += FromColumn(FBody[j], 13);
      }
      Records.SOURCE.Organism.Data = BeforeLastPeriod(lineage);
    }
    break;
  }
}

void TGbkObj::ParseFeatures() {
  const TBlock block = FindBlock("FEATURES");
  if (!block.found()) return;
  TFeatures& f = Records.FEATURES;
  f.Default = FromColumn(FBody[block.first], 22);
  f.organism = ParseFeaturesSub(block, "/organism=");
  f.strain = ParseFeaturesSub(block, "/strain=");
  f.isolate = ParseFeaturesSub(block, "/isolate=");
  f.clone = ParseFeaturesSub(block, "/clone=");
  f.gene = ParseFeaturesSub(block, "/gene=");
  f.product = ParseFeaturesSub(block, "/product=");
}

std::string TGbkObj::ParseFeaturesSub(const TBlock& Block, const std::string& Qualifier) {
  for (size_t i = Block.first; i < Block.end; ++i) {
    const std::string& line = FBody[i];
    const size_t at = line.find(Qualifier);
    if (at == std::string::npos) continue;
    const size_t open = line.find('"', at);
    if (open == std::string::npos) return TrimText(line.substr(at + Qualifier.size()));
    const size_t close = line.find('"', open + 1);
    if (close != std::string::npos) return line.substr(open + 1, close - open - 1);
    // The value goes on on the next line of the block.
    if (i + 1 >= Block.end)
      throw std::out_of_range("Unterminated value of " + Qualifier + " at the end of FEATURES");
    const std::string& next = FBody[i + 1];
    const size_t nextQuote = next.find('"');
    if (nextQuote != std::string::npos) return line.substr(open + 1) + next.substr(0, nextQuote);
    RamLog->AddError("[ERROR in ParseFeaturesSub]  Can't find field delimiter for " + Qualifier);
  }
  return {};
}

void TGbkObj::ParseOrigin() {
  const TBlock block = FindBlock("ORIGIN");
  std::string text;
  for (size_t i = block.first; i < block.end; ++i)
    text += FromColumn(FBody[i], 11);
  Records.ORIGIN = CleanSeqText(text);
}

std::string TGbkObj::LoadFromFile(const std::string& FullFileName) {
  Clear();
  SetFileName(FullFileName);
  try {
    FBody =
        foundation::SplitLines(platform::AnsiToUtf8(foundation::ReadFileToString(FullFileName)));
    Parse();
  } catch (const std::exception&) {
    FBody.clear();
    RamLog->AddError("GBK file cannot be loaded: " + FullFileName);
  }
  return {};
}

} // namespace sequence
