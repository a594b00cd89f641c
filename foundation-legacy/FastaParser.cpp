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
  return true;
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
    // The title line without its ">"; the bases are everything up to the next ">", line ends
    // left out (a title directly followed by the next title has no bases).
    const char* titleEnd = ngs_text::FindLineEnd(start, end);
    const char* gt = titleEnd == end ? end
                                     : static_cast<const char*>(std::memchr(
                                           titleEnd, '>', static_cast<size_t>(end - titleEnd)));
    if (!gt) gt = end;
    if (gt == end && !eof) {
      Refill(FBuffPos);
      continue;
    }
    name = std::string_view(start + 1, static_cast<size_t>(titleEnd - start - 1));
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
  PermaSample->BuildSample(name, seq);
  FBuffPos = static_cast<size_t>(next - Buff.data());
  ReadCompleted = !SkipLineEnds();
  return PermaSample.get();
}

} // namespace legacy
