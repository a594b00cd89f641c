#pragma once
// One next-generation read in memory: name, bases, one quality value per base (1-based, entry 0
// belongs to no base), quality clips and adaptor clips (0 = no clip). Each reader owns one record
// of its format and refills it for every read; its strings and arrays keep their capacity, so a
// pass over a file allocates nothing per read. Also the sliding-window quality trimming and the
// adaptor search at either end.
#include "sequence/QuarnDNA.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

class TParserR;
class TReadCachedStream;

using sequence::REngTrim;
using RQual = std::vector<int16_t>;
using RFlowValues = std::vector<uint16_t>;
using RFlowIndex = std::vector<uint8_t>;

// The trimming defaults of read records: 63 % of a 14-base window at QV 20 or more.
void SetDefaultNgsTrim(REngTrim& EngTrim);

class TSample {
public:
  TSample();
  virtual ~TSample() = default;
  TSample(const TSample&) = delete;
  TSample& operator=(const TSample&) = delete;

  bool Trimmed = false;
  uint32_t FClipQualLeft = 0; // first base kept by quality trimming, 0 = no clip
  uint32_t FClipQualRight = 0;
  uint32_t FClipAdaptLeft = 0;
  uint32_t FClipAdaptRight = 0;
  std::string Name;
  RQual QVMX; // NoOfBases + 1 entries once filled
  std::string Bases;
  int NoOfBases = -77; // -77: no read loaded
  TParserR* ParentParser = nullptr;

  virtual void Clear();
  // Copies every field; the quality values are copied, never shared.
  virtual void Assign(const TSample& aSample);

  // Effective clip points: the good bases are ClipLeft()..ClipRight().
  int ClipLeft() const;
  int ClipRight() const;
  // Clips only move inwards; 0 resets (see the setters' rules in the .cpp).
  void SetClipQualLeft(uint32_t v);
  void SetClipQualRight(uint32_t v);
  void SetClipAdaptLeft(uint32_t v);
  void SetClipAdaptRight(uint32_t v);
  void ResetClipAdaptInfo();

  void SetLengthQV() { SetLengthQV(NoOfBases); }
  void SetLengthQV(int Count);

  // 0 when the clips cross.
  int NoOfGoodBases() const;
  std::string GoodBases() const;
  // The good bases without a copy; valid until the record changes.
  std::string_view GoodBasesView() const;

  int AvQualEntire() const;
  int AvQualGoodBases() const;
  int HighestQV() const;

  bool FindAdaptorLeft(const std::string& AdaptorSeq, bool UseRC, int AdaptorSlack) const;
  bool FindAdaptorright(const std::string& AdaptorSeq, bool UseRC, int AdaptorSlack) const;

  // Sets the quality clips from a sliding window over the quality values.
  void ApplyTrimEngine(const REngTrim& EngTrim);
  void ApplyTrimEngine();

  // "> name", the bases and one quality value per line (CR LF), replacing the file.
  void WriteDebugSample(const std::string& FileName) const;

  // The quality line as read, for records that keep one (FASTQ); null for the others.
  virtual const std::string* QualityText() const { return nullptr; }
  // False for records whose quality values stand for none (FASTA).
  virtual bool HasQualities() const { return true; }

protected:
  // Raises EAssertionFailed unless QVMX holds NoOfBases + 1 entries.
  void CheckQVSize() const;
};

// A read of an SFF file with its flowgram.
class TSFFRead : public TSample {
public:
  explicit TSFFRead(TParserR* aParent);

  uint16_t ClipAdaptLeftOrig = 0;
  uint16_t ClipAdaptRightOrig = 0;
  uint16_t FlowsPerRead = 0;
  RFlowValues FlowValues;
  RFlowIndex FlowIndex;
  uint16_t HdrLength = 0;
  TReadCachedStream* RStream = nullptr;

  void Clear() override;
  using TSample::Assign;
  void Assign(const TSFFRead& Source);

  // The read at the stream's position, with or without its data section.
  void Read();
  void ReadOver();
  void RestoreOriginalClipInfo();

private:
  int64_t ReadHeader();
  void ReadData(int64_t RecordStart);
  void SkipData(int64_t RecordStart);

  std::vector<uint8_t> FQualBytes; // the quality bytes as stored, reused from read to read
};

enum TFastqEncoding : uint8_t;

class TFastqRead : public TSample {
public:
  explicit TFastqRead(TParserR* aParent);

  std::string QualityStr = "?"; // the quality line as read

  void Assign(const TSample& aSample) override;
  const std::string* QualityText() const override { return &QualityStr; }

  void BuildSample(const std::string& sName, const std::string& sBases, uint8_t EncOffset,
                   const std::string& sQualStr);
  // The same without copies of the arguments; also reports the lowest and highest quality
  // character, so that the reader can refuse characters outside the printable range.
  void BuildSample(std::string_view sName, std::string_view sBases, uint8_t EncOffset,
                   std::string_view sQualStr, uint8_t& LowestChar, uint8_t& HighestChar);
  // The lowest character code of QualityStr; 255 for an empty text.
  uint8_t GetLowestQV() const;
  // Rescales the quality values between the Phred and Solexa scales.
  void Convert(TFastqEncoding CurEncoding, TFastqEncoding NewEncoding);
};

class TFastaRead : public TSample {
public:
  bool HasQualities() const override { return false; }
  void BuildSample(std::string_view sName, std::string_view sBases);
  // "> name" CR LF and the bases, replacing the file.
  void SaveAsFasta(const std::string& FullName) const;
  // SaveAsFasta into Folder (ending with a delimiter) under the read's name made safe.
  void SaveAsFastaAutoName(const std::string& Folder) const;
};

} // namespace legacy
