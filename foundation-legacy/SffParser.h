#pragma once
// SFF files (the binary flowgram read format): the reader fills its one SFF record read by read
// and skips the index wherever it lies; the writer copies the common header of the SFF file being
// read and writes reads with their current clip points. All numbers are big-endian; file offsets
// are 64-bit.
#include "foundation-legacy/NgsParser.h"

#include <memory>

namespace legacy {

struct RSffFileHeader {
  uint32_t MagicNumber = 777;
  uint8_t Version[4] = {63, 0, 0, 0};
  uint64_t IndexOffset = 0;
  uint32_t IndexLength = 0;
  uint32_t NoOfReads = 0;
  uint16_t HeaderLength = 0;
  uint16_t KeyLength = 0;
  uint16_t NoOfFlowsPerRead = 0;
  uint8_t FlowgramCode = 0;
  std::string FlowChars;
  std::string KeySequence;
};

inline constexpr uint32_t kSffMagic = 0x2E736666; // ".sff"

struct RSffDetails {
  uint32_t NoOfReads = 0;
  uint64_t FileSize = 0;
  bool Indexed = false;
  std::string KeySequence;
  std::string FlowChars;
};

class TSffParser : public TParserR {
public:
  TSffParser();
  ~TSffParser() override;

  std::unique_ptr<TSFFRead> PermaSample;
  RSffFileHeader FileHeader;

  void Clear() override;
  bool OpenFile(const std::string& aFileName) override;
  void GoToFirstSample() override;
  // The next read; the pass ends at the header's read count or at the end of the file (a header
  // count of 0 is taken for an unfinished file: the reads then go to the end of the data).
  TSample* ReadNextSample() override;
  // The count comes from the header; a header that gives 0 reads gets the reads of a pass.
  void setCount() override;

  bool IndexExists() const { return FileHeader.IndexOffset > 0 && FileHeader.IndexLength != 0; }
  RSffDetails GetDetails() const;
  virtual std::string GetDetails2() const;
  const std::string& FlowChars() const { return FileHeader.FlowChars; }
  const std::string& KeySequence() const { return FileHeader.KeySequence; }
  // Four version bytes as digits ("0001").
  static std::string VersionString(const uint8_t (&Version)[4]);

private:
  void ClearHeader() { FileHeader = RSffFileHeader(); }
  bool ReadFileHeader();
  // True when no read follows at Next (the header's count reached, the end of the data).
  bool EndOfReads(int64_t Next);
  void CheckSffRead();

  bool FCountUnknown = false; // the header gives 0 reads
};

class TParserWSff : public TParserW {
public:
  explicit TParserWSff(TParserR* aParserR);
  ~TParserWSff() override;

  TSffParser* SFFReader = nullptr; // the reader whose header and reads are written

  // Refuses (error in the log) a reader that is not an SFF reader: FASTA and FASTQ reads carry
  // no flowgram.
  bool OpenFileW(const std::string& aFileName) override;
  void WriteSampleAsSFF(const TSample& Sample);
  // Sets the read count in the header, then completes the file.
  bool Close() override;

protected:
  void WriteAsSff(const TSample& Sample) override { WriteSampleAsSFF(Sample); }

private:
  void PutBE16(uint64_t Value);
  void PutBE32(uint64_t Value);
  void PutZeros(size_t Count);
};

} // namespace legacy
