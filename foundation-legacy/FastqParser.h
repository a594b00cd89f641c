#pragma once
// FASTQ files read record by record into one reused record, cut out of large blocks of the file
// by position. The quality encoding of a file is found from the lowest quality character of its
// first 20,000 reads; quality values convert between the Phred and Solexa scales.
#include "foundation-legacy/NgsParser.h"
#include "foundation-legacy/SeqIDDecoder.h"

#include <functional>
#include <memory>

namespace legacy {

enum TFastqEncoding : uint8_t {
  encUnknown,
  encSanger,
  encSolexa,
  encIllumina10,
  encIllumina13,
  encIllumina15,
  encIllumina18
};

// The name of an encoding value ("encSanger", ...).
std::string EncodingName(TFastqEncoding Encoding);

// Progress of the encoding detection, in percent.
using TProgressDec = std::function<void(TParserR* Sender, int Percent)>;

class TFSQParser : public TParserR {
public:
  TFSQParser();
  ~TFSQParser() override;

  uint8_t FEncodOffset = 33;
  std::unique_ptr<TFastqRead> PermaSample;
  TProgressDec OnDecoding;
  TSeqIDDecoder IDDecoder; // the name of the open file's first read
  // The first block of the buffer; a longer record makes the buffer grow.
  uint32_t MaxSeqLen = 9000;

  // Kept across opens until set again.
  TFastqEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TFastqEncoding e);

  void Clear() override;
  bool OpenFile(const std::string& aFileName) override;
  TSample* ReadNextSample() override;
  // Rewinds and scans at most 20,000 reads; the encoding their lowest quality character gives.
  TFastqEncoding DetectEncoding();

  static uint8_t Encoding2Offset(TFastqEncoding Enc);
  static TFastqEncoding EncodingFromLowestQV(uint8_t Lowest);

private:
  enum class TParse { Ok, NeedMore };
  // Cuts the record at the buffer position into Name, Seq and Qual (views into the buffer or
  // into the join buffers); NeedMore when the buffer ends inside it. Raises ENgsError for a
  // malformed record. The blanks and tabs at the end of the name are left out.
  TParse ParseRecord(std::string_view& Name, std::string_view& Seq, std::string_view& Qual,
                     size_t& End);
  // Passes over a record too long to hold, without holding it; returns its name (the start of
  // it). Raises the truncation error when the file ends inside the record.
  std::string SkipLongRecord();
  // The lowest value of the encoding's scale: -5 for Solexa scores, else 0.
  int LowestOfScale() const;
  void ClampBelowScale(uint8_t LowestChar);

  TFastqEncoding FEncoding = encUnknown;
  bool FScanning = false;         // a scan before the pass, which checks the scale itself
  bool FWarnedBelowScale = false; // once per file
  std::string FSeqJoin;           // sequences and qualities that span several lines
  std::string FQualJoin;
};

} // namespace legacy
