/*
 * Loads one sequence from a FASTA, SEQ or TXT file and writes it back, with free functions for the
 * name checks and the text cleaning. Loading clears the object, accepts the file by its extension,
 * drops empty lines, takes a first line containing ">" as the header and filters the rest into the
 * bases. Saving wraps the bases at RowLength and passes the text to StringToFile. FileName has to
 * be set before a header is generated, because the header is built from it.
 */
#include "oldlib/SimpleSeqObj.h"

#include "oldlib/OldRoutines.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace oldlib {

namespace {

const char* const CrLf = "\r\n";

// A point before the last slash belongs to a folder, so "/a.b/readme" has no extension, while
// "/x/A.FASTA" gives ".fasta".
std::string LowerExtension(const std::string& FileName) {
  const size_t slash = FileName.find_last_of('/');
  const size_t dot = FileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = FileName.substr(dot);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Cuts every byte up to the blank, tabs and control characters included; the unsigned compare
// keeps bytes from 0x80 up from counting as negative and being cut.
std::string Trim(const std::string& Text) {
  size_t first = 0, last = Text.size();
  while (first < last && static_cast<unsigned char>(Text[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ')
    --last;
  return Text.substr(first, last - first);
}

std::string Upper(std::string Text) {
  for (char& c : Text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Text;
}

bool IsIupac(char c) {
  static constexpr std::string_view codes = "ABCDGHKMNRSTUVWY";
  return codes.find(c) != std::string_view::npos;
}

} // namespace

bool IsFastaExtension(const std::string& FileName) {
  static const char* const exts[] = {".fasta", ".fsta", ".fna", ".fas",
                                     ".fsa",   ".fst",  ".fts", ".fa"};
  const std::string ext = LowerExtension(FileName);
  return std::any_of(std::begin(exts), std::end(exts), [&](const char* e) { return ext == e; });
}

TSeqFileType SeqFileTypeOf(const std::string& FileName) {
  if (IsFastaExtension(FileName)) return sfFASTA;
  const std::string ext = LowerExtension(FileName);
  if (ext == ".seq") return sfSEQ;
  if (ext == ".txt") return sfTXT;
  return sfNone;
}

std::string CleanSequence(const std::string& Sequence) {
  return Upper(RemoveEnters(RemoveSpaces(Sequence)));
}

// Lower-case letters become N too, so the case has to be raised first: "acgt" as it stands gives
// "NNNN". Digits, blanks and signs vanish without leaving an N.
std::string FilterBases(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  for (char c : Text) {
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    result += IsIupac(c) ? c : 'N';
  }
  return result;
}

// N and other letters count in the length, so "GCNN" gives 50.
double GCPercent(const std::string& Sequence) {
  const std::string s = CleanSequence(Sequence);
  if (s.empty()) return -1;
  const auto gc = std::count_if(s.begin(), s.end(), [](char c) { return c == 'C' || c == 'G'; });
  return double(gc) * 100 / double(s.size());
}

void TSimpleSeqObj::SetBases(const std::string& Value) {
  FBases = CleanSequence(Value);
  std::erase(FBases, '^');
  std::erase(FBases, '-');
}

void TSimpleSeqObj::SetComment(const std::string& Value) {
  const std::string value = Trim(Value);
  if (value.empty()) {
    GenerateComment();
    return;
  }
  std::string comment = value.starts_with('>') ? value : "> " + value;
  FComment = RemoveControlChars(RemoveEnters(comment));
}

std::string TSimpleSeqObj::ScreenName() const { return ExtractOnlyName(FileName); }

// Runs at the start of each load as well, so RowLength and ExtraComment set by a caller before
// LoadFromFile are lost.
void TSimpleSeqObj::Clear() {
  FBases.clear();
  FComment.clear();
  FileName.clear();
  ExtraComment.clear();
  FileType = sfNone;
  RowLength = 70;
  IsMultiFasta = false;
  Log.Clear();
}

// The blank is stored in ExtraComment itself, so a second call finds it and adds no other.
void TSimpleSeqObj::GenerateComment() {
  if (!ExtraComment.empty() && !ExtraComment.starts_with(' ')) ExtraComment = ' ' + ExtraComment;
  FComment = "> " + ScreenName() + ExtraComment;
}

bool TSimpleSeqObj::LoadFromFile(const std::string& aFileName) {
  Clear();
  const TSeqFileType type = SeqFileTypeOf(aFileName);
  std::error_code ec;
  if (type == sfNone || !std::filesystem::is_regular_file(aFileName, ec)) {
    Log.AddError(std::string("The file does not exist or it is not valid!") + CrLf + aFileName);
    return false;
  }
  FileName = aFileName;
  FileType = type;
  const std::string text = FileToString(aFileName);
  // An empty text, or one without a non-empty line, gives false while FileName and FileType
  // already describe the new file.
  if (text.empty()) return false;
  std::vector<std::string> lines = platform::SplitLines(text);
  std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  if (lines.empty()) return false;

  const auto headers = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find('>') != std::string::npos;
  });
  if (headers > 1) {
    IsMultiFasta = true;
    Log.AddWarn("File " + ScreenName() + " seems to be a multi-FASTA file containing " +
                std::to_string(headers) +
                " samples. Multi-FASTA files ar enot supported in this mode. CRLF Please use the "
                "' Multi-FASTA to FASTA converter' tool to extract the FASTA samples from your "
                "Multi-FASTA.");
    // Has to run while the header is still lines[0]; lines[1] is then the first row of the first
    // sample, and its later rows are not taken.
    SetBases(lines.size() > 1 ? lines[1] : ""); // cleaned like every other assignment
  }
  if (lines.front().find('>') == std::string::npos) {
    GenerateComment();
  } else {
    SetComment(lines.front());
    lines.erase(lines.begin());
  }
  std::string body;
  for (const std::string& line : lines)
    body += line;
  // A multi-FASTA keeps the one row taken above, since body holds the rows of all samples.
  if (!IsMultiFasta) FBases = FilterBases(Upper(body));
  if (FBases.empty()) Log.AddWarn("File is empty! " + aFileName);
  return true;
}

// A save with a header already set lengthens the stored header by two blanks and ExtraComment; a
// header generated here contains ExtraComment already.
bool TSimpleSeqObj::SaveAsFasta(const std::string& aFileName) {
  FileType = sfFASTA;
  if (FComment.empty())
    GenerateComment();
  else
    FComment += "  " + ExtraComment;
  std::string header;
  // The header must stay on one line, or its rest would be read back as bases; "\r\n" becomes four
  // blanks.
  for (char c : FComment) {
    if (c == '\r' || c == '\n')
      header += "  ";
    else
      header += c;
  }
  FComment = header;
  return StringToFile(aFileName, FComment + CrLf + WrapString(FBases, RowLength), true, false);
}

bool TSimpleSeqObj::SaveAsSeq(const std::string& aFileName) {
  return StringToFile(aFileName, WrapString(FBases, RowLength), true, false);
}

bool TSimpleSeqObj::Save_AutoDetect(const std::string& aFileName) {
  const TSeqFileType type = SeqFileTypeOf(aFileName);
  if (type == sfNone) {
    MsgBugReport("TSimpleSeqObj.Save_AutoDetect",
                 std::string("File type not supported.") + CrLf + aFileName);
    return false;
  }
  if (!CanWriteToFolder(aFileName)) {
    ShowMsg(WriteAccessMsg(aFileName));
    return false;
  }
  // A TXT target goes through SaveAsSeq and so gets no header.
  return type == sfFASTA ? SaveAsFasta(aFileName) : SaveAsSeq(aFileName);
}

} // namespace oldlib
