#pragma once
// The oldest ABIF reader of the converters: two base sets with their peak positions and
// qualities, the four DATA channels with the letters of FWO_, and this generation's repairs of
// the peak positions; every problem goes to its own log.
#include "oldlib/OldRamLog.h"
#include "sequence/ReadABI.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
class TQuarnMemStream;
}

namespace converters {

struct TAbiBaseSet {
  std::string Letters; // Letters[i - 1] is base i
  uint32_t Count = 0;
  uint32_t Offset = 0;
  uint32_t PtrCount = 0;
  uint32_t PtrOffset = 0;
  std::vector<uint16_t> Ptr; // element 0 is 0; positions 1..PtrCount
  bool HasQv = false;
  uint32_t QvCount = 0;
  uint32_t QvOffset = 0;
  std::vector<uint8_t> Qv; // element 0 unused; 1..
  char Letter(int64_t i) const;
  // The bases a sample takes: only as far as their positions and qualities exist.
  uint32_t UsableCount() const;
};

struct TAbiChannel {
  char Letter = 0; // from FWO_
  uint32_t Count = 0;
  uint32_t Offset = 0;
  std::vector<uint16_t> Points;
};

class TAbiObj {
public:
  TAbiObj() { Clear(); }

  std::string FileName;
  uint32_t NrOfEntries = 0;
  std::vector<sequence::RDirEntry> Directory;
  TAbiBaseSet Set1, Set2;
  TAbiChannel Channels[4]; // DATA 9, 10, 11, 12
  uint32_t TraceLength = 0;
  oldlib::TRamLog Log;

  void Clear();
  // LogCorrupted: a file whose positions needed the order repair gets its log appended to
  // "Corrupted Abi detected.log" in the current folder.
  bool LoadFromFile(const std::string& aFileName, bool LogCorrupted);

  // The repairs of the peak positions, as the reader runs them.
  void FixZeroAndRange(TAbiBaseSet& Set);
  void FixFirstPointer(TAbiBaseSet& Set);
  void FixLastPointer(TAbiBaseSet& Set);
  // Order passes, then the duplicate repair; true when the order passes changed something.
  bool FixOrderAndDuplicates(TAbiBaseSet& Set);

private:
  bool ReadFile(foundation::TQuarnMemStream& Stream, bool LogCorrupted);
  void ReadPointers(std::string_view Bytes, TAbiBaseSet& Set, const char* WarnEnd);
  void FixDuplicates(TAbiBaseSet& Set);
};

} // namespace converters
