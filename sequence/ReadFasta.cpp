#include "sequence/ReadFasta.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmWrapString.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <filesystem>

namespace sequence {

namespace {
const char* const CrLf = "\r\n";
constexpr size_t MinBases = 10;

} // namespace

std::vector<std::string> ReadNonEmptyLines(const std::string& FullFileName) {
  std::vector<std::string> lines =
      foundation::SplitLines(platform::AnsiToUtf8(foundation::ReadFileToString(FullFileName)));
  std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  return lines;
}

int CountLinesBeginningWith(const std::vector<std::string>& Lines, std::string_view Marker) {
  return static_cast<int>(std::count_if(
      Lines.begin(), Lines.end(), [&](const std::string& l) { return l.starts_with(Marker); }));
}

int CountFastaTitles(const std::vector<std::string>& Lines) {
  int titles = CountLinesBeginningWith(Lines, ">");
  if (!Lines.empty() && !Lines[0].starts_with('>') && Lines[0].find('>') != std::string::npos)
    ++titles;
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
  if (!std::filesystem::exists(FullFileName)) {
    Log.AddError(std::string("The file does not exist") + CrLf + FullFileName);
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

TFastaObj::TFastaObj(foundation::TRamLog* aLog) : TBasicSample(aLog) {}

void TFastaObj::SetBases(std::string_view Value) {
  FBases = RemoveGaps(CleanSequence(Value, false));
}

bool TFastaObj::LoadFromFile(const std::string& FullFileName, bool CleanEnds) {
  Clear();
  if (!CheckFastaFile(FullFileName, *RamLog)) return false;
  try {
    return LoadLines(FullFileName, CleanEnds);
  } catch (const std::exception& e) {
    RamLog->AddError("Cannot load sample: " + FullFileName + " " + e.what());
    return false;
  }
}

bool TFastaObj::LoadLines(const std::string& FullFileName, bool CleanEnds) {
  SetFileName(FullFileName);
  std::vector<std::string> lines = ReadNonEmptyLines(FullFileName);
  if (lines.empty()) {
    RamLog->AddError("This FASTA file is blank");
    return false;
  }
  if (CountFastaTitles(lines) > 1) {
    IsPart = true;
    RamLog->AddWarn("This is a multiFASTA file. Only the first sequence was loaded!");
  }
  size_t first = 0;
  if (lines[0].find('>') != std::string::npos) {
    SetComment(lines[0]);
    first = 1;
  } else {
    GenerateComment();
  }
  std::string text;
  for (size_t i = first; i < lines.size(); ++i)
    text += lines[i];
  if (IsPart) text = text.substr(0, text.find('>'));
  if (CleanEnds) text = TrimNs(text);
  if (platform::CharCount(text) < MinBases) {
    RamLog->AddError("The sequence is too short!");
    return false;
  }
  SetBases(text);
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
