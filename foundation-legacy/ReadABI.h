#pragma once
// The older generation's ABIF reader: the newer library's reader with this generation's repairs
// of the base-to-sample positions and two texts for diagnosis. It logs to a log of its own.
#include "foundation/clRamLog.h"
#include "sequence/ReadABI.h"

#include <string>

namespace legacy {

namespace detail {
// Constructed before the reader it is handed to.
struct TOwnLog {
  foundation::TRamLog OwnLog;
};
} // namespace detail

class TAbiObj : private detail::TOwnLog, public sequence::TAbiObj {
public:
  TAbiObj();

  // The reader's own log (also reached through Log).
  foundation::TRamLog& ReaderLog() { return OwnLog; }

  // The repairs, each on one side's positions (entry i, 1-based, is the sample of base i); the
  // reader runs them in this order on both sides.
  // Positions beyond the traces move between their neighbours; positions 0 become 1.
  void FixPointerRange(sequence::TSide& Side);
  // Bases that share a position with the base before them move one sample on; true when any
  // moved.
  bool FixSamePointers(sequence::TSide& Side);
  // A first position far from the second moves 12 samples before it.
  void FixFirstPointer(sequence::TSide& Side);
  // Positions that go backwards are spread evenly between their sound neighbours; true when any
  // changed.
  bool FixPointerOrder(sequence::TSide& Side);
  // A last position not after the one before it moves 12 samples on.
  void FixLastPointer(sequence::TSide& Side);

  // Where the header, the base and position blocks and the traces lie in the file.
  std::string ReturnAddresses() const;
  // One line per directory entry: tag, element type and size, count, data size and offset.
  std::string PrivateData() const;

protected:
  void RepairPointers() override;
};

} // namespace legacy
