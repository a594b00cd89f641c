#include "foundation-legacy/FastaParser.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/NgsTextScan.h"
#include "platform/Assert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace legacy {

TFasParser::TFasParser() : PermaSample(std::make_unique<TFastaRead>()) {}

TFasParser::~TFasParser() = default;

void TFasParser::SetMaxSeqLen(uint32_t Value) {
  FMaxSeqLen = Value;
  if (ReadBufSize < 0 || static_cast<uint32_t>(ReadBufSize) < Value)
    ReadBufSize = static_cast<int>(std::min<uint32_t>(Value, 0x7FFFFFFF));
}

void TFasParser::Clear() {
  TParserR::Clear();
  PermaSample->Clear();
}

bool TFasParser::OpenFile(const std::string& aFileName) {
  if (!TParserR::OpenFile(aFileName)) return false;
  if (Stream->GetFileSize() < 10) {
    AddError("Invalid file size!");
    Stream.reset();
    return false;
  }
  char first = 0;
  Stream->SetPosition(0);
  if (Stream->Read(&first, 1) != 1 || first != '>') {
    AddError("Invalid file start! FASTA files should start with a '>' character." + aFileName);
    Stream.reset();
    return false;
  }
  Stream->SetPosition(0);
  return !RefuseBinary();
}

void TFasParser::CountSequences() {
  GoToFirstSample();
  std::vector<char> block(0x100000);
  uint32_t count = 0;
  for (;;) {
    const size_t got = Stream->Read(block.data(), block.size());
    if (got == 0) break;
    count += static_cast<uint32_t>(std::count(block.begin(), block.begin() + got, '>'));
  }
  Count = count;
  GoToFirstSample();
}

namespace {

// The first ">" in [p, end) that begins a line (the byte before it is a line end), or end.
const char* NextTitle(const char* p, const char* end) {
  while (p < end) {
    const auto* gt = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
    if (!gt) return end;
    if (ngs_text::IsLineEnd(gt[-1])) return gt;
    p = gt + 1;
  }
  return end;
}

size_t CountLetters(const char* p, const char* end) {
  size_t count = 0;
  for (; p < end; ++p)
    count += !ngs_text::IsLineEnd(*p);
  return count;
}

} // namespace

void TFasParser::SkipRecord() {
  for (;;) {
    // Searching from the second byte: the first is the title's ">" or a byte already passed.
    const char* const base = Buff.data();
    const char* const from = base + std::min(FBuffPos + 1, FBuffEnd);
    const char* const end = base + FBuffEnd;
    const char* next = NextTitle(from, end);
    if (next != end) {
      FBuffPos = static_cast<size_t>(next - base);
      break;
    }
    // Keep the last byte: it tells whether a ">" at the start of the next block begins a line.
    FBuffPos = FBuffEnd > 0 ? FBuffEnd - 1 : 0;
    if (!Refill(FBuffPos)) {
      FBuffPos = FBuffEnd;
      break;
    }
  }
  ReadCompleted = !SkipLineEnds();
}

TSample* TFasParser::ReadNextSample() {
  platform::Assert(Stream != nullptr, "No file is open");
  PermaSample->Clear();
  ++CountTemp;
  FFirstBlock = std::max<size_t>(FMaxSeqLen, ngs_text::kTextBlock);
  std::string_view name;
  std::string_view seq;
  const char* next = nullptr;
  for (;;) {
    if (!SkipLineEnds()) throw ENgsError("No more reads in " + FileName);
    const char* const base = Buff.data();
    const char* const start = base + FBuffPos;
    const char* const end = base + FBuffEnd;
    const bool eof = StreamDone();
    // The title line without its ">"; the bases are the lines up to the next line that begins
    // with ">", line ends left out (a title directly followed by the next title has no bases).
    const char* titleEnd = ngs_text::FindLineEnd(start, end);
    const char* gt = NextTitle(titleEnd, end);
    if (gt == end && !eof) {
      // A record longer than a read may be is passed over, not held in memory.
      if (static_cast<size_t>(end - start) > MaxReadLength) {
        const size_t bases = titleEnd == end ? 0 : CountLetters(titleEnd, end);
        if (bases > MaxReadLength || static_cast<size_t>(end - start) > 4 * size_t{MaxReadLength}) {
          const std::string message =
              TooLong(std::string_view(start + 1, static_cast<size_t>(titleEnd - start - 1)));
          SkipRecord();
          throw ENgsBadRead(message);
        }
      }
      Refill(FBuffPos);
      continue;
    }
    name = ngs_text::TrimNameEnd(
        std::string_view(start + 1, static_cast<size_t>(titleEnd - start - 1)));
    const char* s = ngs_text::SkipLineEnds(titleEnd, gt);
    const char* lineEnd = ngs_text::FindLineEnd(s, gt);
    if (ngs_text::SkipLineEnds(lineEnd, gt) == gt) {
      seq = std::string_view(s, static_cast<size_t>(lineEnd - s)); // one line: no copy
    } else {
      FSeqJoin.clear();
      while (s < gt) {
        lineEnd = ngs_text::FindLineEnd(s, gt);
        FSeqJoin.append(s, static_cast<size_t>(lineEnd - s));
        s = ngs_text::SkipLineEnds(lineEnd, gt);
      }
      seq = FSeqJoin;
    }
    next = gt;
    break;
  }
  // Blanks and tabs between the letters (at a line's end, say) are no bases.
  if (seq.find_first_of(" \t") != std::string_view::npos) {
    std::string letters;
    letters.reserve(seq.size());
    for (char c : seq)
      if (c != ' ' && c != '\t') letters += c;
    FSeqJoin = std::move(letters);
    seq = FSeqJoin;
  }
  std::string refusal;
  try {
    CheckRead(name, seq, ngs_text::TLetters::Sequence);
  } catch (const ENgsBadRead& e) {
    refusal = e.what();
  }
  if (refusal.empty()) PermaSample->BuildSample(name, seq);
  FBuffPos = static_cast<size_t>(next - Buff.data());
  ReadCompleted = !SkipLineEnds();
  if (!refusal.empty()) throw ENgsBadRead(refusal);
  return PermaSample.get();
}

} // namespace legacy
