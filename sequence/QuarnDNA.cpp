/*
 * Cleans, complements and searches sequence text and tells sequence files apart, through free
 * functions that keep nothing between calls. Character mapping, reverse complement and word search
 * run on bytes when the text is ASCII and on decoded code points otherwise, so a multi-byte
 * character is moved or replaced as a whole. GCPercent and CleanSequence both start from
 * CleanSeqText. File types are judged by the lower-cased extension alone, while record counts
 * stream the file through CountLinesStartingWith. The strand search upper-cases both texts, then
 * tries Text and after it its reverse complement.
 */
#include "sequence/QuarnDNA.h"

#include "foundation/ccCore.h"
#include "platform/Folders.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <unordered_set>

namespace sequence {

namespace {

constexpr std::string_view kCrLf = "\r\n";

using platform::AppendUtf8;
using platform::IsAscii;

// Text as code points; a malformed byte stands for itself (and is written back unchanged).
std::u32string Decode(std::string_view Text) { return platform::Utf8ToU32(Text); }
std::string Encode(std::u32string_view Chars) { return platform::U32ToUtf8(Chars); }

// Only a..z change, whatever the locale. Everything else, accented letters included, comes back as
// it is, so ASCII input gives ASCII output.
char32_t UpCase(char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The table is keyed by the upper-case letter and the case is put back at the end, so "r" gives
// "y". U maps to A but A maps to T: complementing "U" twice gives "T", so a double complement
// restores only text without U.
char32_t ComplementOf(char32_t c) {
  const bool lower = c >= 'a' && c <= 'z';
  char32_t out;
  switch (UpCase(c)) {
  case 'A':
    out = 'T';
    break;
  case 'B':
    out = 'V';
    break;
  case 'C':
    out = 'G';
    break;
  case 'D':
    out = 'H';
    break;
  case 'G':
    out = 'C';
    break;
  case 'H':
    out = 'D';
    break;
  case 'K':
    out = 'M';
    break;
  case 'M':
    out = 'K';
    break;
  case 'R':
    out = 'Y';
    break;
  case 'T':
    out = 'A';
    break;
  case 'U':
    out = 'A';
    break;
  case 'V':
    out = 'B';
    break;
  case 'Y':
    out = 'R';
    break;
  default:
    return c;
  }
  return lower ? out + 32 : out;
}

// Applies a per-character rule, on bytes when the text is plain ASCII, else on code points.
template <typename Fn> std::string MapChars(std::string_view Text, Fn fn) {
  // The byte path narrows the result to char, so fn must return an ASCII character for an ASCII
  // one.
  if (IsAscii(Text)) {
    std::string out(Text);
    for (char& c : out)
      c = static_cast<char>(fn(static_cast<char32_t>(c)));
    return out;
  }
  std::u32string chars = Decode(Text);
  for (char32_t& c : chars)
    c = fn(c);
  return Encode(chars);
}

// Str is a byte string or a code point string; WordLen counts its elements. With Text "ACGTA" and
// WordLen 3, lastStart is 2 and the words tried are "ACG" and "CGT", not "GTA".
template <typename Str> bool ContainsWordOfT(const Str& Target, const Str& Text, int WordLen) {
  if (WordLen < 1) return false;
  const auto len = static_cast<size_t>(WordLen);
  // Also keeps the unsigned subtraction below from wrapping around.
  if (Text.size() <= len || Target.size() < len) return false;
  const size_t lastStart = Text.size() - len; // 0-based start of the last word tried
  using View = std::basic_string_view<typename Str::value_type>;
  const View target(Target);
  const View text(Text);
  // The words tried in a set, then one pass over the target: linear time, and memory bounded by
  // the (short) text even when the target is a whole reference.
  std::unordered_set<View> words;
  // The set holds views into Text, not copies, so it must not outlive the two strings.
  words.reserve(lastStart);
  for (size_t i = 0; i < lastStart; ++i)
    words.insert(text.substr(i, len));
  for (size_t i = 0; i + len <= target.size(); ++i)
    if (words.count(target.substr(i, len))) return true;
  return false;
}

// Extension of a file name: from the last "." after the last path delimiter; empty when none.
std::string LowerExtension(std::string_view FileName) {
  // A dot in a folder name is no extension: "run.v2/sample" gives an empty text,
  // "run.v2/sample.AB1" gives ".ab1".
  const size_t slash = FileName.find_last_of('/');
  const size_t dot = FileName.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(FileName.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

// The extensions listed must be lower case and begin with the dot, since they are compared with
// the lower-cased one as a whole.
bool HasExtension(std::string_view FileName, std::initializer_list<std::string_view> Extensions) {
  const std::string ext = LowerExtension(FileName);
  return std::find(Extensions.begin(), Extensions.end(), ext) != Extensions.end();
}

// Lines whose first characters are Marker; lines end with LF, CR LF or CR. Read in chunks so that
// a large file costs no memory. With NeedContent a marker counts only after a line of something
// other than blanks since the marker before (an end marker with nothing before it ends nothing).
int CountLinesStartingWith(std::istream& in, std::string_view Marker, bool NeedContent = false) {
  // Marker must not be empty, as its first character is read before its length is looked at. With
  // "//" and NeedContent, the lines "LOCUS", "//", "", "//" count 1: the second marker has only a
  // blank line before it. Without NeedContent they count 2.
  int count = 0;
  size_t matched = 0;      // characters of Marker met at the start of the current line
  bool atStart = true;     // still inside the first Marker.size() characters of a line
  bool markerLine = false; // the current line begins with Marker
  bool content = false;    // a character other than a blank on another line since the last marker
  std::array<char, 1 << 16> buffer;
  bool firstChunk = true;
  // The line state lives outside this loop, so a marker or a line cut in two by the end of a chunk
  // is still recognised. The last, short read fails the stream but its bytes are still handled
  // through gcount.
  while (in) {
    in.read(buffer.data(), buffer.size());
    const std::streamsize got = in.gcount();
    std::streamsize i = 0;
    // A UTF-8 byte-order mark does not hide the first record.
    if (firstChunk && got >= 3 && std::string_view(buffer.data(), 3) == "\xEF\xBB\xBF") i = 3;
    firstChunk = false;
    for (; i < got; ++i) {
      const char c = buffer[static_cast<size_t>(i)];
      // CR LF needs no special case: the LF merely resets a line state that the CR has already
      // reset.
      if (c == '\n' || c == '\r') {
        atStart = true;
        matched = 0;
        markerLine = false;
        continue;
      }
      if (atStart) {
        if (c == Marker[matched]) {
          if (++matched == Marker.size()) {
            if (!NeedContent || content) ++count;
            atStart = false;
            markerLine = true;
            content = false;
          }
          continue;
        }
        atStart = false;
        // In "/ x" the first slash was held back as a possible marker; once the blank breaks the
        // match, the slash has to count as content.
        if (matched > 0) content = true; // the marker's start on an ordinary line
      }
      // Text after the marker on its own line is not content, so it cannot make the next marker
      // count.
      if (!markerLine && c != ' ' && c != '\t') content = true;
    }
  }
  return count;
}

// Gives -1 for a folder or a file that cannot be opened too. The error_code form keeps a failed
// file query from throwing.
int CountRecords(const std::filesystem::path& FileName, std::string_view Marker, bool NeedContent) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec)) return -1;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return -1;
  return CountLinesStartingWith(in, Marker, NeedContent);
}

} // namespace

std::string TFastaRec::AsSequence() const { return ">" + Comment + std::string(kCrLf) + Bases; }

void SetDefaultEngTrim(REngTrim& Rec) {
  Rec.GoodBasesNr = 60;
  Rec.WindLength = 16;
  Rec.GoodQVTresh = 20;
}

void SetDefaultEngAsm(REngAsm& Rec) {
  Rec.WordSize = 20;
  Rec.IdentProc = 75;
  Rec.MinOverlap = 25;
}

void SetDefaultEngSNP(REngSNP& Rec) {
  Rec.ScanDistance = 50;
  Rec.AreaRatio = 50;
  Rec.OverlapArea = 70;
}

bool IsUpperCaseLetter(char32_t Ch) { return Ch >= 'A' && Ch <= 'Z'; }

// U is not in the set, so ReplaceInvalidBases turns an RNA "U" into "N". The cast through unsigned
// char keeps bytes from 0x80 up from becoming huge code points by sign extension.
bool IsIupacLetter(char Ch) {
  static constexpr std::string_view kLetters = "ABCDGHKMNRSTVWY";
  return Ch != '\0' && kLetters.find(static_cast<char>(UpCase(static_cast<unsigned char>(Ch)))) !=
                           std::string_view::npos;
}

// Works on bytes, so a two-byte character becomes two N. The byte length never changes, which
// keeps letters in step with data stored per base; valid lower-case letters keep their case.
bool ReplaceInvalidBases(std::string& Letters) {
  bool replaced = false;
  for (char& c : Letters)
    if (!IsIupacLetter(c)) {
      c = 'N';
      replaced = true;
    }
  return replaced;
}

bool SameBaseNoCase(char32_t A, char32_t B) { return UpCase(A) == UpCase(B); }

char ComplementBase(char Ch) {
  return static_cast<char>(ComplementOf(static_cast<unsigned char>(Ch)));
}

char16_t ComplementBase(char16_t Ch) { return static_cast<char16_t>(ComplementOf(Ch)); }

// "AACG" is reversed to "GCAA" and then complemented to "CGTT". Text with other characters is
// reversed by code points, because reversing its bytes would break every multi-byte character.
std::string ReverseComplement(std::string_view Text) {
  if (IsAscii(Text)) {
    std::string out(Text.rbegin(), Text.rend());
    for (char& c : out)
      c = ComplementBase(c);
    return out;
  }
  std::u32string chars = Decode(Text);
  std::reverse(chars.begin(), chars.end());
  for (char32_t& c : chars)
    c = ComplementOf(c);
  return Encode(chars);
}

// The length counts all characters left after cleaning, so N, gaps and ambiguity letters lower the
// result: "GC NN" is cleaned to "GCNN" and gives 2 * 100 / 4 = 50. The ambiguity letter S is not
// counted as C or G.
double GCPercent(std::string_view Text) {
  const std::string clean = CleanSeqText(Text);
  if (clean.empty()) return -1;
  const auto gc = std::count_if(clean.begin(), clean.end(), [](char c) {
    return c == 'C' || c == 'G' || c == 'c' || c == 'g';
  });
  const size_t length = platform::CharCount(clean);
  return static_cast<double>(gc) * 100 / static_cast<double>(length);
}

std::string CleanSeqText(std::string_view Text) {
  return foundation::RemoveDigits(
      foundation::RemoveEnters(foundation::RemoveSpaces(std::string(Text))));
}

// Case is kept and each foreign character gives exactly one replacement: "1 ac-gx" becomes "ac-gN"
// as nucleotides. A gap is allowed only there; in a protein it turns into "?".
std::string CleanSequence(std::string_view Text, bool Protein) {
  static constexpr std::string_view kNucleotides = "-ABCDGHKMNRSTVWY";
  static constexpr std::string_view kProteins = "ACDEFGHIKLMNPQRSTVWXYZ";
  const std::string_view allowed = Protein ? kProteins : kNucleotides;
  const char32_t foreign = Protein ? '?' : 'N';
  return MapChars(CleanSeqText(Text), [&](char32_t c) {
    const char32_t up = UpCase(c);
    // The range test must come before the cast: U+0141 cut to one byte would be 0x41, an "A", and
    // pass as a valid letter.
    if (up < 0x80 && allowed.find(static_cast<char>(up)) != std::string_view::npos) return c;
    return foreign;
  });
}

// Only the ends are cut: "NNACNGTN" becomes "ACNGT".
std::string TrimNs(std::string_view Text) {
  const auto isN = [](char c) { return c == 'N' || c == 'n'; };
  size_t first = 0;
  while (first < Text.size() && isN(Text[first]))
    ++first;
  // This return also guarantees that the backward loop below meets a letter other than N and stops
  // before index 0.
  if (first == Text.size()) return std::string(Text);
  size_t last = Text.size();
  while (isN(Text[last - 1]))
    --last;
  return std::string(Text.substr(first, last - first));
}

std::string RemoveGaps(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text)
    if (c != '-') out.push_back(c);
  return out;
}

// The text is upper-cased but Allowed is not, so Allowed must hold upper-case letters. "acgx"
// against "ACGT" returns 4 with "X" in Ch.
int FirstInvalidChar(std::string_view Text, std::string_view Allowed, std::string& Ch) {
  const std::u32string allowed = Decode(Allowed);
  const std::u32string chars = Decode(Text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t up = UpCase(chars[i]);
    if (allowed.find(up) == std::u32string::npos) {
      Ch.clear();
      AppendUtf8(Ch, up);
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

bool IsEmptyFastaHeader(std::string_view Line) { return foundation::TrimBlanks(Line) == ">"; }

std::string AsFastaHeader(std::string_view Text) {
  if (!Text.empty() && Text.front() == '>') return std::string(Text);
  return "> " + std::string(Text);
}

// Line breaks become blanks before control characters are dropped; in the other order the words on
// both sides of a break would run together.
std::string CommentToFastaHeader(std::string_view Text) {
  const std::string oneLine =
      foundation::ReplaceEnters(std::string(foundation::TrimBlanks(Text)), " ");
  return AsFastaHeader(foundation::RemoveControlChars(oneLine));
}

bool ContainsWordOf(std::string_view Target, std::string_view Text, int WordLen) {
  // Both texts must be in the same form to be compared, so one non-ASCII text makes both be
  // decoded. WordLen counts characters either way.
  if (IsAscii(Target) && IsAscii(Text)) return ContainsWordOfT(Target, Text, WordLen);
  return ContainsWordOfT(Decode(Target), Decode(Text), WordLen);
}

// The forward strand is tried first, so a text that fits both ways gives 1. Target "TTGACC" with
// Text "GGTCAA" and WordLen 4: "GGTC" and "GTCA" are not found, but the reverse complement
// "TTGACC" offers "TTGA", so the result is -1. On that strand the untried last word comes from the
// start of Text.
int FindOnBothStrands(std::string_view Target, std::string_view Text, int WordLen) {
  const auto upper = [](std::string_view s) {
    return MapChars(s, [](char32_t c) { return UpCase(c); });
  };
  const std::string target = upper(Target);
  const std::string text = upper(Text);
  if (ContainsWordOf(target, text, WordLen)) return 1;
  if (ContainsWordOf(target, ReverseComplement(text), WordLen)) return -1;
  return 0;
}

bool IsAbiFile(std::string_view FileName) {
  return HasExtension(FileName, {".ab", ".ab1", ".abi", ".ab!"});
}
bool IsScfFile(std::string_view FileName) { return HasExtension(FileName, {".scf"}); }
bool IsTxtFile(std::string_view FileName) { return HasExtension(FileName, {".txt"}); }
bool IsSeqFile(std::string_view FileName) { return HasExtension(FileName, {".seq"}); }
bool IsFastaFile(std::string_view FileName) {
  return HasExtension(FileName,
                      {".fasta", ".fsta", ".fast", ".fna", ".fas", ".fsa", ".fst", ".fts", ".fa"});
}
bool IsGenBankFile(std::string_view FileName) {
  return HasExtension(FileName, {".gb", ".gbk", ".gbwithparts"});
}
bool IsProjectFile(std::string_view FileName) { return HasExtension(FileName, {".weltoproj"}); }
bool IsChromatogramFile(std::string_view FileName) {
  return IsAbiFile(FileName) || IsScfFile(FileName);
}
bool IsPlainSequenceFile(std::string_view FileName) {
  return IsFastaFile(FileName) || IsSeqFile(FileName) || IsTxtFile(FileName);
}
bool IsSequenceFile(std::string_view FileName) {
  return IsChromatogramFile(FileName) || IsPlainSequenceFile(FileName) || IsGenBankFile(FileName);
}

// The extension lists do not overlap, so the order of the tests does not matter. A project file
// gives bfNone.
TBioFileType GetBioFileType(std::string_view FileName) {
  if (IsFastaFile(FileName)) return bfFAS;
  if (IsSeqFile(FileName)) return bfSEQ;
  if (IsTxtFile(FileName)) return bfTXT;
  if (IsScfFile(FileName)) return bfSCF;
  if (IsAbiFile(FileName)) return bfABI;
  if (IsGenBankFile(FileName)) return bfGBK;
  return bfNone;
}

int CountFastaRecords(const std::filesystem::path& FileName) {
  return CountRecords(FileName, ">", false);
}

int CountGenBankRecords(const std::filesystem::path& FileName) {
  return CountRecords(FileName, "//", true);
}

// Opens the file itself instead of calling CountFastaRecords, whose -1 would make a missing file
// look like a single record.
bool IsMultiFastaFile(const std::filesystem::path& FileName) {
  if (!IsFastaFile(FileName.string())) return false;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + FileName.string() + "\".");
  return CountLinesStartingWith(in, ">") > 1;
}

// Unlike the FASTA test, a missing file is no error here: its count of -1 gives false.
bool IsMultiGenBankFile(const std::filesystem::path& FileName) {
  if (!IsGenBankFile(FileName.string())) return false;
  return CountGenBankRecords(FileName) > 1;
}

// Index 3 of 12 records gives "[03] ", since 11 has two digits. The maximum keeps a Count of 0
// from asking for the digits of -1.
std::string RecordNamePrefix(int Index, int Count) {
  return "[" + foundation::LeadingZeros(std::to_string(Index), std::max(Count - 1, 0)) + "] ";
}

// "data/run.gbk" with Index 0 and Count 5 becomes "data/[0] run.gbk".
std::string PrefixRecordFileName(std::string_view FileName, int Index, int Count) {
  const size_t slash = FileName.find_last_of('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(FileName.substr(0, nameStart)) + RecordNamePrefix(Index, Count) +
         std::string(FileName.substr(nameStart));
}

std::string GetNgsToolsFolder() { return platform::ProgramFolder().string(); }

std::string CharToText(char16_t Ch) { return platform::CharToUtf8(Ch); }

// Each character gives exactly one 16-bit letter. That is why one above U+FFFF is replaced and not
// split into a surrogate pair, which would shift the letters after it.
std::u16string TextToChars(std::string_view Text) {
  std::u16string out;
  if (IsAscii(Text)) {
    out.assign(Text.begin(), Text.end());
    return out;
  }
  for (char32_t cp : Decode(Text))
    out.push_back(cp > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(cp));
  return out;
}

// Letters are converted one by one and surrogates are never joined, in keeping with TextToChars,
// which writes no pairs: a pair such as D83D DE00 comes out as two U+FFFD.
std::string CharsToText(std::u16string_view Chars) {
  std::string out;
  out.reserve(Chars.size());
  for (char16_t c : Chars) {
    // A lone surrogate cannot be written as UTF-8; U+DC80..U+DCFF stand for raw bytes.
    const bool rawByte = c >= 0xDC80 && c <= 0xDCFF;
    AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF && !rawByte ? U'\uFFFD' : char32_t(c));
  }
  return out;
}

} // namespace sequence
