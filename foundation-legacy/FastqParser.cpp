#include "foundation-legacy/FastqParser.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/NgsTextScan.h"
#include "platform/Assert.h"

#include <algorithm>
#include <cmath>

namespace legacy {

namespace {

constexpr uint32_t kDetectionReads = 20000;
// Characters a quality text may hold: the printable ones without the blank.
constexpr uint8_t kLowestQualityChar = 33;
constexpr uint8_t kHighestQualityChar = 126;

} // namespace

std::string EncodingName(TFastqEncoding Encoding) {
  switch (Encoding) {
  case encSanger:
    return "encSanger";
  case encSolexa:
    return "encSolexa";
  case encIllumina10:
    return "encIllumina10";
  case encIllumina13:
    return "encIllumina13";
  case encIllumina15:
    return "encIllumina15";
  case encIllumina18:
    return "encIllumina18";
  case encUnknown:
    break;
  }
  return "encUnknown";
}

TFSQParser::TFSQParser() : PermaSample(std::make_unique<TFastqRead>(this)) {}

TFSQParser::~TFSQParser() = default;

void TFSQParser::SetEncoding(TFastqEncoding e) {
  FEncoding = e;
  FEncodOffset = Encoding2Offset(e);
}

uint8_t TFSQParser::Encoding2Offset(TFastqEncoding Enc) {
  switch (Enc) {
  case encSanger:
  case encIllumina18:
    return 33;
  case encSolexa:
  case encIllumina10:
  case encIllumina13:
  case encIllumina15:
    return 64;
  case encUnknown:
    break;
  }
  return 255;
}

TFastqEncoding TFSQParser::EncodingFromLowestQV(uint8_t Lowest) {
  if (Lowest < 59) return encSanger;
  if (Lowest <= 63) return encSolexa;
  if (Lowest <= 66) return encIllumina13;
  return encUnknown;
}

void TFSQParser::Clear() {
  TParserR::Clear();
  FWarnedBelowScale = false;
  PermaSample->Clear();
  IDDecoder.Clear();
}

bool TFSQParser::OpenFile(const std::string& aFileName) {
  if (!TParserR::OpenFile(aFileName)) return false;
  char first = 0;
  Stream->SetPosition(0);
  if (Stream->Read(&first, 1) != 1 || first != '@') {
    AddError("Invalid file start! FastQ files should start with a '@' character.");
    Stream.reset();
    return false;
  }
  Stream->SetPosition(0);
  if (Stream->GetFileSize() < 30) {
    AddError("FastQ file is too small!");
    Stream.reset();
    return false;
  }
  if (RefuseBinary()) return false;
  if (FEncoding == encUnknown) SetEncoding(DetectEncoding());
  if (FEncoding == encUnknown) {
    AddError("Cannot automatically detect the encoding type! Please specify the encoding type "
             "manually.");
    return false;
  }
  // The name of the first read that can be read; refused reads are the pass's to report.
  GoToFirstSample();
  FScanning = true;
  try {
    for (;;) {
      try {
        ReadNextSample();
        break;
      } catch (const ENgsBadRead&) {
        if (ReadCompleted) break;
      }
    }
  } catch (const std::exception& e) {
    FScanning = false;
    AddError(e.what());
    return false;
  }
  FScanning = false;
  if (PermaSample->NoOfBases >= 0) IDDecoder.Decode(PermaSample->Name);
  return true;
}

TFastqEncoding TFSQParser::DetectEncoding() {
  GoToFirstSample();
  uint8_t lowest = 255;
  std::string refusal;
  // The reads are built with the offset of no scale here: nothing is below it yet.
  FScanning = true;
  try {
    while (CountTemp < kDetectionReads && !ReadCompleted) {
      try {
        ReadNextSample();
      } catch (const ENgsBadRead& e) {
        // The pass reports refused reads; a scan that finds no encoding says what it met.
        if (refusal.empty()) refusal = e.what();
        continue;
      }
      lowest = std::min(lowest, PermaSample->GetLowestQV());
      if (CountTemp % 5000 == 0 && OnDecoding)
        OnDecoding(this, static_cast<int>(std::lround(CountTemp * 100.0 / kDetectionReads)));
    }
  } catch (const std::exception& e) {
    AddError(e.what());
  }
  FScanning = false;
  const TFastqEncoding found = EncodingFromLowestQV(lowest);
  if (found == encUnknown && !refusal.empty()) AddError(refusal);
  return found;
}

TFSQParser::TParse TFSQParser::ParseRecord(std::string_view& Name, std::string_view& Seq,
                                           std::string_view& Qual, size_t& End) {
  const char* const base = Buff.data();
  const char* p = base + FBuffPos;
  const char* const end = base + FBuffEnd;
  const bool eof = StreamDone();
  // 1: a line, 0: the buffer ends inside it, -1: no more lines in the file. Empty lines vanish.
  auto nextLine = [&](std::string_view& line) {
    p = ngs_text::SkipLineEnds(p, end);
    if (p == end) return eof ? -1 : 0;
    const char* q = ngs_text::FindLineEnd(p, end);
    if (q == end && !eof) return 0;
    line = std::string_view(p, static_cast<size_t>(q - p));
    p = q;
    return 1;
  };
  auto truncated = [&](std::string_view name) {
    return ENgsError("Unexpected end of file: the last record is incomplete." + RecordRef(name));
  };

  std::string_view title;
  int got = nextLine(title);
  if (got == 0) return TParse::NeedMore;
  if (got < 0) throw truncated({});
  if (title.front() != '@')
    throw ENgsError("Wrong start char! Line is:" + std::string(title) + RecordRef({}));
  Name = ngs_text::TrimNameEnd(title.substr(1));

  // The bases run up to the "+" line; a first line that begins with "+" is the separator of a
  // record without bases.
  std::string_view line;
  std::string_view plus;
  got = nextLine(line);
  if (got == 0) return TParse::NeedMore;
  if (got < 0) throw truncated(Name);
  if (line.front() == '+') {
    Seq = {};
    plus = line;
  } else {
    Seq = line;
    bool joined = false;
    for (;;) {
      got = nextLine(line);
      if (got == 0) return TParse::NeedMore;
      if (got < 0) throw truncated(Name);
      if (line.front() == '+') break;
      if (!joined) FSeqJoin.assign(Seq);
      joined = true;
      FSeqJoin.append(line);
    }
    plus = line;
    if (joined) Seq = FSeqJoin;
  }
  Qual = {};
  if (!Seq.empty()) {
    got = nextLine(line);
    if (got == 0) return TParse::NeedMore;
    if (got < 0) throw truncated(Name);
    Qual = line;
    bool joined = false;
    while (Qual.size() < Seq.size()) {
      got = nextLine(line);
      if (got == 0) return TParse::NeedMore;
      if (got < 0) break;
      if (!joined) FQualJoin.assign(Qual);
      joined = true;
      FQualJoin.append(line);
      Qual = FQualJoin;
    }
  }
  if (Qual.size() != Seq.size()) {
    if (eof && ngs_text::SkipLineEnds(p, end) == end) throw truncated(Name);
    throw ENgsError("Bases/QV length doesn't match! Buffer address " +
                    std::to_string(FBuffOffset + static_cast<int64_t>(FBuffPos)) + RecordRef(Name));
  }
  // Checked last, so that a file cut inside the "+" line reads as cut.
  if (const std::string_view second = ngs_text::TrimNameEnd(plus.substr(1));
      !second.empty() && second != Name)
    throw ENgsError("The name after '+' differs from the record's name." + RecordRef(Name));
  End = static_cast<size_t>(p - base);
  return TParse::Ok;
}

TSample* TFSQParser::ReadNextSample() {
  platform::Assert(Stream != nullptr, "No file is open");
  ++CountTemp;
  PermaSample->Clear();
  FFirstBlock = std::max<size_t>(MaxSeqLen, ngs_text::kTextBlock);
  std::string_view name;
  std::string_view seq;
  std::string_view qual;
  size_t end = 0;
  for (;;) {
    if (!SkipLineEnds()) throw ENgsError("No more reads in " + FileName);
    if (ParseRecord(name, seq, qual, end) == TParse::Ok) break;
    // A record of more than MaxReadLength bases holds twice as many bytes and line ends; the
    // buffer does not grow far beyond that.
    if (FBuffEnd - FBuffPos > 3 * size_t{MaxReadLength} + ngs_text::kTextBlock) {
      const std::string longName = SkipLongRecord();
      ReadCompleted = !SkipLineEnds();
      throw ENgsBadRead(TooLong(longName));
    }
    Refill(FBuffPos);
  }
  uint8_t lowest = 0;
  uint8_t highest = 0;
  PermaSample->BuildSample(name, seq, FEncodOffset, qual, lowest, highest);
  // A refused read is left behind first, so that the pass can go on with the next one.
  std::string refusal;
  try {
    CheckRead(name, seq, ngs_text::TLetters::Nucleotides);
    if (!qual.empty() && (lowest < kLowestQualityChar || highest > kHighestQualityChar)) {
      const auto bad = std::find_if(qual.begin(), qual.end(), [](char c) {
        const auto code = static_cast<uint8_t>(c);
        return code < kLowestQualityChar || code > kHighestQualityChar;
      });
      throw ENgsBadRead("Invalid character in the quality text (code " +
                        std::to_string(static_cast<uint8_t>(*bad)) + ") at position " +
                        std::to_string(bad - qual.begin() + 1) + "." +
                        RecordRef(PermaSample->Name));
    }
  } catch (const ENgsBadRead& e) {
    refusal = e.what();
  }
  FBuffPos = end;
  ReadCompleted = !SkipLineEnds();
  if (!refusal.empty()) throw ENgsBadRead(refusal);
  if (!qual.empty() && !FScanning) ClampBelowScale(lowest);
  if (!ReadCompleted && Buff[FBuffPos] != '@')
    throw ENgsError("Invalid sample at address " +
                    std::to_string(FBuffOffset + static_cast<int64_t>(FBuffPos)) +
                    RecordRef(PermaSample->Name));
  return PermaSample.get();
}

std::string TFSQParser::SkipLongRecord() {
  // The title, the base lines up to the line that begins with "+", the "+" line, then as many
  // quality characters as there were bases, over as many lines as they take.
  enum class TPart { Title, Bases, Plus, Quality } part = TPart::Title;
  std::string title;
  uint64_t bases = 0;
  uint64_t qualities = 0;
  bool lineStart = true;
  for (;;) {
    if (FBuffPos == FBuffEnd && !Refill(FBuffEnd)) {
      FBuffPos = FBuffEnd;
      throw ENgsError("Unexpected end of file: the last record is incomplete." +
                      RecordRef(ngs_text::TrimNameEnd(std::string_view(title).substr(1))));
    }
    const char c = Buff[FBuffPos++];
    const bool lineEnd = ngs_text::IsLineEnd(c);
    switch (part) {
    case TPart::Title:
      if (lineEnd)
        part = TPart::Bases;
      else if (title.size() < 256)
        title += c;
      break;
    case TPart::Bases:
      if (lineStart && c == '+')
        part = TPart::Plus;
      else if (!lineEnd)
        ++bases;
      break;
    case TPart::Plus:
      if (lineEnd) part = TPart::Quality;
      break;
    case TPart::Quality:
      if (!lineEnd && ++qualities >= bases)
        return std::string(ngs_text::TrimNameEnd(std::string_view(title).substr(1)));
      break;
    }
    lineStart = lineEnd;
  }
}

int TFSQParser::LowestOfScale() const {
  return FEncoding == encSolexa || FEncoding == encIllumina10 ? -5 : 0;
}

// A file whose first reads never went as low as this one was taken for a scale that does not
// reach it; its values below the scale become the scale's lowest, in the values and in the
// text that a writer copies, and the user hears of it once.
void TFSQParser::ClampBelowScale(uint8_t LowestChar) {
  if (FEncoding == encUnknown) return;
  const int floor = LowestOfScale();
  if (int(LowestChar) - int(FEncodOffset) >= floor) return;
  TFastqRead& read = *PermaSample;
  for (size_t i = 1; i < read.QVMX.size(); ++i)
    if (read.QVMX[i] < floor) {
      read.QVMX[i] = static_cast<int16_t>(floor);
      read.QualityStr[i - 1] = static_cast<char>(FEncodOffset + floor);
    }
  if (FWarnedBelowScale) return;
  FWarnedBelowScale = true;
  AddWarning("Quality values below the scale of the encoding " + EncodingName(FEncoding) +
             " were set to " + std::to_string(floor) +
             ", from this read on; the encoding may be wrong: set it by hand." +
             RecordRef(read.Name));
}

// ---- Quality scales (a method of the FASTQ record, whose source scale is its reader's) ----

void TFastqRead::Convert(TFastqEncoding CurEncoding, TFastqEncoding NewEncoding) {
  CheckQVSize();
  if (NewEncoding == encUnknown) throw ENgsError("Error converting: encoding not defined.");
  const auto* reader = dynamic_cast<const TFSQParser*>(ParentParser);
  const TFastqEncoding source = reader ? reader->Encoding() : CurEncoding;
  if (source == NewEncoding) return;
  auto rescale = [](double value) {
    const double rounded = std::nearbyint(10.0 * std::log10(value));
    return static_cast<int16_t>(std::clamp(rounded, -5.0, 62.0));
  };
  for (size_t i = 1; i < QVMX.size(); ++i) {
    int16_t& q = QVMX[i];
    if (source == encSanger && q > 62) q = 62;
    if (NewEncoding == encSolexa) {
      const double odds = std::pow(10.0, q / 10.0) - 1.0;
      q = odds <= 0 ? 0 : rescale(odds);
    } else if (source == encSolexa) {
      q = rescale(std::pow(10.0, q / 10.0) + 1.0);
    }
  }
}

} // namespace legacy
