#include "sequence/ReadFasta.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmWrapString.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <filesystem>

namespace sequence {

namespace {
const char* const CrLf = "\r\n";
constexpr size_t MinBases = 10;

} // namespace

bool ReadSequenceFileText(const std::string& FullFileName, foundation::TRamLog& Log,
                          std::string& Text) {
  Text.clear();
  // Never opened unless it is a regular file: a pipe would block the reader for good.
  const std::string problem = foundation::InputFileProblem(FullFileName);
  if (!problem.empty()) {
    Log.AddError(problem + CrLf + FullFileName);
    return false;
  }
  Text = foundation::ReadFileToString(FullFileName);
  if (foundation::HoldsNulBytes(Text)) {
    Text.clear();
    Log.AddError(std::string(foundation::kBinaryNotText) + CrLf + FullFileName);
    return false;
  }
  platform::AnsiToUtf8InPlace(Text);
  return true;
}

int CountFastaTitles(std::string_view Text) {
  int titles = 0;
  bool first = true;
  platform::LineCursor cursor(Text);
  for (std::string_view line; cursor.Next(line);) {
    if (line.empty()) continue;
    if (line.starts_with('>') || (first && line.find('>') != std::string_view::npos)) ++titles;
    first = false;
  }
  return titles;
}

std::string TrimText(std::string_view Text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!Text.empty() && blank(Text.front()))
    Text.remove_prefix(1);
  while (!Text.empty() && blank(Text.back()))
    Text.remove_suffix(1);
  return std::string(Text);
}

bool CheckFastaFile(const std::string& FullFileName, foundation::TRamLog& Log) {
  const std::string problem = foundation::InputFileProblem(FullFileName);
  if (!problem.empty()) {
    Log.AddError(problem + CrLf + FullFileName);
    return false;
  }
  if (!IsPlainSequenceFile(FullFileName)) {
    Log.AddError(std::string("Only the following Fasta formats are supported: fasta, fa, "
                             "fas, fst, fsa, fsta, seq, txt.") +
                 CrLf + FullFileName);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- bases builder

void TFastaBasesBuilder::Add(std::string_view Line) {
  size_t i = 0;
  while (i < Line.size()) {
    const auto byte = static_cast<unsigned char>(Line[i]);
    const bool isN = byte == 'N' || byte == 'n';
    if (FCleanEnds && !FStarted) {
      if (isN) {
        FText[FEnd++] = static_cast<char>(byte);
        ++FLeading;
        ++i;
        continue;
      }
      FStarted = true;
      FEnd = FStart; // the leading N run goes
    }
    ++FRawChars;
    FTrailingNs = isN ? FTrailingNs + 1 : 0;
    if (byte >= 0x80) {
      // One character outside the alphabet, whatever its length.
      char32_t cp;
      i += platform::DecodeUtf8Lossless(Line, i, cp);
      FText[FEnd++] = 'N';
      continue;
    }
    ++i;
    // Blanks, line breaks and digits go; gaps go; every other letter outside the alphabet is N.
    if (byte == ' ' || byte == '\r' || byte == '\n' || (byte >= '0' && byte <= '9') || byte == '-')
      continue;
    FText[FEnd++] = IsIupacLetter(static_cast<char>(byte)) ? static_cast<char>(byte) : 'N';
  }
}

size_t TFastaBasesBuilder::RawChars() const {
  if (!FCleanEnds) return FRawChars;
  return FStarted ? FRawChars - FTrailingNs : FLeading;
}

size_t TFastaBasesBuilder::Finish() {
  // A text of N only (or nothing) keeps its N; else the run at the end goes too.
  if (FCleanEnds && FStarted) FEnd -= FTrailingNs;
  return FEnd;
}

// ---------------------------------------------------------------- TFastaObj

TFastaObj::TFastaObj(foundation::TRamLog* aLog) : TBasicSample(aLog) {}

void TFastaObj::SetBases(std::string_view Value) {
  FBases = RemoveGaps(CleanSequence(Value, false));
}

bool TFastaObj::LoadFromFile(const std::string& FullFileName, bool CleanEnds) {
  Clear();
  if (!CheckFastaFile(FullFileName, *RamLog)) return false;
  try {
    SetFileName(FullFileName);
    std::string text;
    return ReadSequenceFileText(FullFileName, *RamLog, text) && LoadText(text, CleanEnds);
  } catch (const std::exception& e) {
    RamLog->AddError("Cannot load sample: " + FullFileName + " " + e.what());
    return false;
  }
}

bool TFastaObj::LoadText(std::string& Text, bool CleanEnds) {
  platform::LineCursor cursor(Text);
  std::string_view line;
  auto nextLine = [&] {
    while (cursor.Next(line))
      if (!line.empty()) return true;
    return false;
  };
  if (!nextLine()) {
    RamLog->AddError("This FASTA file is blank");
    return false;
  }
  if (CountFastaTitles(Text) > 1) {
    IsPart = true;
    RamLog->AddWarn("This is a multiFASTA file. Only the first sequence was loaded!");
  }
  bool more = true;
  if (line.find('>') != std::string_view::npos) {
    SetComment(line);
    more = nextLine();
  } else {
    GenerateComment();
  }
  const size_t start = more ? size_t(line.data() - Text.data()) : Text.size();
  TFastaBasesBuilder builder(Text, start, CleanEnds);
  // With several records only the text before the next ">" belongs to the first one.
  for (; more; more = nextLine()) {
    const size_t mark = IsPart ? line.find('>') : std::string_view::npos;
    builder.Add(line.substr(0, mark));
    if (mark != std::string_view::npos) break;
  }
  if (builder.RawChars() < MinBases) {
    RamLog->AddError("The sequence is too short!");
    return false;
  }
  Text.resize(builder.Finish());
  Text.erase(0, start);
  SetCleanBases(std::move(Text));
  return true;
}

void TFastaObj::SaveAsFasta(const std::string& sFileName, bool Wrap) {
  SetFileName(sFileName);
  if (CommentIsEmpty()) GenerateComment();
  const std::string bases = Wrap ? foundation::WrapString(FBases, RowLength) : FBases;
  foundation::StringToFileA(sFileName, Comment() + CrLf + bases, true);
}

void TFastaObj::SaveAsSEQ(const std::string& sFileName) {
  SetParentType(bfSEQ);
  foundation::StringToFileA(sFileName, FBases, true);
}

void TFastaObj::SaveAsTxt(const std::string& sFileName) {
  SetParentType(bfTXT);
  foundation::StringToFileA(sFileName, FBases, true);
}

bool TFastaObj::Save_AutoDetect() {
  const std::string name = FileName();
  if (IsFastaFile(name))
    SaveAsFasta(name, true);
  else if (IsSeqFile(name))
    SaveAsSEQ(name);
  else if (IsTxtFile(name))
    SaveAsTxt(name);
  else {
    RamLog->AddError("Cannot autodetect file type: " + name);
    return false;
  }
  return true;
}

void TFastaObj::Save(bool Wrap) { SaveAsFasta(FileName(), Wrap); }

} // namespace sequence
