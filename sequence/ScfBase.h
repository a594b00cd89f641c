#pragma once
// Holder of one SCF trace file: header, four traces, base records, comments and private data.
// TScfRead fills it from a file, TScfWriter writes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class TQuarnMemStream;
class TRamLog;
} // namespace foundation

namespace sequence {

// The first 128 bytes of an SCF file, field for field.
struct RHeaderSCF {
  char MagicNumber[4];
  uint32_t NoOfSamples;
  uint32_t SamplesOffset;
  uint32_t NoOfBases;
  uint32_t ClipLeft;
  uint32_t ClipRight;
  uint32_t BasesOffset;
  uint32_t CommentsSize;
  uint32_t CommentsOffset;
  char Version[4];
  uint32_t SampleSize;
  uint32_t Code_set;
  uint32_t PrivateSize;
  uint32_t PrivateOffset;
  uint32_t Spare[18];
};
static_assert(sizeof(RHeaderSCF) == 128, "the SCF header is 128 bytes");

// One base of the base block.
struct TBase_v30 {
  uint32_t Ptr2Smpl;
  uint8_t prob_A;
  uint8_t prob_C;
  uint8_t prob_G;
  uint8_t prob_T;
  char Base;
  uint8_t Spare[3];
};
static_assert(sizeof(TBase_v30) == 12, "a base record is 12 bytes");

inline constexpr uint32_t ScfHeaderSize = 128;

class TScfObj {
public:
  // The log is kept, never freed; a missing log fails an assertion.
  explicit TScfObj(foundation::TRamLog* aLog);
  virtual ~TScfObj();
  TScfObj(const TScfObj&) = delete;
  TScfObj& operator=(const TScfObj&) = delete;

  foundation::TRamLog* Log; // not owned

  RHeaderSCF H{};
  std::vector<uint16_t> TraceA, TraceC, TraceG, TraceT;
  std::vector<TBase_v30> BaseArray; // element 0 unused; bases 1..NoOfBases
  std::string Comments;             // UTF-8, line breaks CR LF
  std::string PrivateData;          // raw bytes

  const std::string& FileName() const { return FFileName; }

  uint32_t NoOfBases() const { return H.NoOfBases; }
  void SetNoOfBases(uint32_t Value);
  uint32_t NrOfSamples() const { return H.NoOfSamples; }
  void SetNrOfSamples(uint32_t Value);

  void Clear();
  std::string Bases() const;
  std::string Version() const { return std::string(H.Version, 4); }

  // Old files store probabilities in percent x 5; values over 100 betray them.
  void RepairProbabilities();

protected:
  std::string FFileName;
  std::unique_ptr<foundation::TQuarnMemStream> FStream;
};

} // namespace sequence
