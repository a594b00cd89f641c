#pragma once
// Reader of ABIF chromatograms: the four analysed traces, their letters, and two sets of base
// calls (set 1 as edited, set 2 as called) with peak positions and quality values. Real files are
// often damaged in small ways, so peak positions and counts are repaired and each repair logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class TQuarnMemStream;
class TRamLog;
} // namespace foundation

namespace sequence {

struct RDirEntry {
  char Name[4];
  int32_t Number;
  int16_t ElemType;
  int16_t ElemSize;
  int32_t NrOfElems;
  int32_t DataSize;
  int32_t DataOffset; // data of 4 bytes or less stand in this field itself
  int32_t DataHandle;
};

inline constexpr uint32_t AbiDirEntrySize = 28;

struct TAbiHeader {
  char MagicNumber[4];
  uint16_t Version;
  RDirEntry MainDirectory;
  std::string AbiTags; // the 94 bytes at offset 129, control characters removed
};

struct TAbiTrace {
  char Name = '?';
  uint32_t NumberOf = 0;
  uint32_t Offset = 0;
  std::vector<uint16_t> Points;
};

struct TSide {
  uint32_t NrOfBases = 0;
  uint32_t NrOfPtrs = 0;
  uint32_t BaseArrayOfset = 0;
  std::vector<uint16_t> Ptr2Smpl; // element 0 unused; positions 1..NrOfPtrs
  std::string BaseArray;
  uint32_t QvCount = 0;
  uint32_t QvOffset = 0;
  std::vector<uint16_t> QvMX; // NrOfBases values, from 0
  uint32_t PtrsMXOffset = 0;
};

class TAbiObj {
public:
  // The log is kept, never freed; a missing log fails an assertion.
  explicit TAbiObj(foundation::TRamLog* aLog);
  virtual ~TAbiObj();
  TAbiObj(const TAbiObj&) = delete;
  TAbiObj& operator=(const TAbiObj&) = delete;

  TAbiHeader H{};
  uint32_t NoOfSamples = 0;
  std::vector<RDirEntry> Directories;
  TAbiTrace Trace1, Trace2, Trace3, Trace4;
  TSide Side1, Side2;
  foundation::TRamLog* Log; // not owned

  const std::string& FileName() const { return FFileName; }

  void Clear();
  // WriteLog is accepted for the callers' sake and not used.
  bool LoadFromFile(const std::string& FName, bool WriteLog = true);
  std::string AbiProperties() const;

protected:
  // Repairs the peak positions of both sides after they were read, logging each repair. A
  // damaged file that would need a position outside 0..65535 raises, which refuses the file.
  virtual void RepairPointers();
  bool ReadPointers(TSide& Side);
  void CheckPointerCount(TSide& Side);
  void FixPointers(TSide& Side);
  bool FixSharedPointers(TSide& Side);
  void FixFirstSpacing(TSide& Side);
  void FixPointerOrder(TSide& Side);
  void FixLastPointer(TSide& Side);
  void ReadQVs(TSide& Side);

private:
  bool ReadFile();
  void ReadDirectory();
  void ReadLetters(TSide& Side);
  void ReadTrace(TAbiTrace& Trace);
  void SeekChecked(uint64_t Offset, uint64_t Bytes);

  std::string FFileName;
  std::unique_ptr<foundation::TQuarnMemStream> FStream;
  uint64_t FRepairBudget = 0;
};

} // namespace sequence
