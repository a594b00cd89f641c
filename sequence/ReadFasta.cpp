#include "sequence/ReadFasta.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmWrapString.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <filesystem>

namespace sequence {

size_t FastaLineEnd(std::string_view Text, size_t From) {
  const char* const base = Text.data();
  const void* lf = std::memchr(base + From, '\n', Text.size() - From);
  const size_t end = lf ? size_t(static_cast<const char*>(lf) - base) : Text.size();
  const void* cr = std::memchr(base + From, '\r', end - From);
  return cr ? size_t(static_cast<const char*>(cr) - base) : end;
}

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

namespace {} // namespace

int CountFastaTitles(std::string_view Text) {
  const size_t first = Text.find_first_not_of("\r\n");
  if (first == std::string_view::npos) return 0;
  const size_t firstEnd = FastaLineEnd(Text, first);
  int titles = Text.substr(first, firstEnd - first).find('>') != std::string_view::npos ? 1 : 0;
  // After the first line, the lines that begin with '>'.
  const char* const base = Text.data();
  for (size_t at = firstEnd; at < Text.size();) {
    const void* hit = std::memchr(base + at, '>', Text.size() - at);
    if (!hit) break;
    at = size_t(static_cast<const char*>(hit) - base);
    if (base[at - 1] == '\n' || base[at - 1] == '\r') ++titles;
    ++at;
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

namespace {

// What cleaning does with a byte.
enum TByteKind : unsigned char {
  bkKeep,      // a letter of the nucleotide alphabet
  bkDrop,      // blanks, digits and gaps
  bkLineBreak, // passed over as if the lines were joined
  bkOther,     // any other character becomes N
  bkMultiByte, // the first byte of a UTF-8 character: one N
};

constexpr std::array<TByteKind, 256> MakeByteKinds() {
  std::array<TByteKind, 256> kinds{};
  for (int b = 0; b < 256; ++b)
    kinds[size_t(b)] = b >= 0x80 ? bkMultiByte : bkOther;
  for (char c : std::string_view("ABCDGHKMNRSTVWY")) {
    kinds[static_cast<unsigned char>(c)] = bkKeep;
    kinds[static_cast<unsigned char>(c + ('a' - 'A'))] = bkKeep;
  }
  for (char c : std::string_view(" 0123456789-"))
    kinds[static_cast<unsigned char>(c)] = bkDrop;
  kinds['\r'] = kinds['\n'] = bkLineBreak;
  return kinds;
}

constexpr std::array<TByteKind, 256> ByteKinds = MakeByteKinds();

} // namespace

void TFastaBasesBuilder::Add(std::string_view Lines) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(Lines.data());
  const auto* p = begin;
  const auto* const end = begin + Lines.size();
  if (FCleanEnds && !FStarted) {
    for (; p < end; ++p) {
      if (ByteKinds[*p] == bkLineBreak) continue;
      if (*p != 'N' && *p != 'n') {
        FStarted = true;
        FEnd = FStart; // the leading N run goes
        break;
      }
      FText[FEnd++] = static_cast<char>(*p);
      ++FLeading;
    }
  }
  // Locals: the writes through char would make the compiler reload members.
  char* const text = FText;
  size_t out = FEnd, raw = FRawChars, trailingNs = FTrailingNs;
  while (p < end) {
#if defined(__SSE2__)
    // Most of a file is runs of A, C, G and T: 16 of them are copied at once.
    if (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i upper = _mm_and_si128(bytes, _mm_set1_epi8(char(0xDF)));
      const __m128i acgt = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(upper, _mm_set1_epi8('A')),
                                                     _mm_cmpeq_epi8(upper, _mm_set1_epi8('C'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(upper, _mm_set1_epi8('G')),
                                                     _mm_cmpeq_epi8(upper, _mm_set1_epi8('T'))));
      const int letters = _mm_movemask_epi8(acgt);
      if (letters == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + out), bytes);
        out += 16;
        p += 16;
        raw += 16;
        trailingNs = 0;
        continue;
      }
      // A line's end: the letters before the break go at once, and the next chunk starts after
      // it. Only those letters are written: the text may be compacted in place, and the bytes
      // after the break are still to be read.
      const int breaks = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
      if (breaks != 0) {
        const int k = __builtin_ctz(unsigned(breaks));
        const int before = (1 << k) - 1;
        if ((letters & before) == before) {
          std::memmove(text + out, p, size_t(k));
          out += size_t(k);
          p += k + 1;
          raw += size_t(k);
          if (k > 0) trailingNs = 0;
          continue;
        }
      }
    }
#endif
    const unsigned char byte = *p;
    switch (ByteKinds[byte]) {
    case bkLineBreak:
      ++p;
      continue;
    case bkKeep:
      text[out++] = static_cast<char>(byte);
      ++p;
      break;
    case bkDrop:
      ++p;
      break;
    case bkOther:
      text[out++] = 'N';
      ++p;
      break;
    case bkMultiByte: {
      // One character outside the alphabet, whatever its length.
      char32_t cp;
      p += platform::DecodeUtf8Lossless(Lines, size_t(p - begin), cp);
      text[out++] = 'N';
      break;
    }
    }
    ++raw;
    trailingNs = byte == 'N' || byte == 'n' ? trailingNs + 1 : 0;
  }
  FEnd = out;
  FRawChars = raw;
  FTrailingNs = trailingNs;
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
  TFastaBasesBuilder builder(Text.data(), start, CleanEnds);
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
