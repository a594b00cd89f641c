#pragma once
// Reader of the older sample records (versions 3.00.21, 4.00.00 and 4.00.01): a fixed record of
// 978 bytes, eight counted 8-bit strings, the cell block in the version's own cell layout and the
// trace block. They carry no checkpoints and no padding.
#include "sequence/Cube.h"

#include <cstdint>
#include <string>

namespace foundation {
class TQuarnMemStream;
}

namespace sequence {

// The 1070-byte header that every record version shares.
struct RCubeRecordHeader {
  static constexpr int kSize = 1070;
  static constexpr int kPadding = 1024;
  static constexpr int kOldFixedSize = 978;
  static constexpr const char* kMagic = "DNA Welto CubEx ";
  static constexpr const char* kCurrentVersion = "5.01.00";

  std::string Magic; // the stored text, as long as its length byte says (at most 16)
  uint8_t MagicLength = 0;
  std::string Version; // the stored text, blanks included
  int32_t RecordSize = 0;
  int32_t TraceBytes = 0;
  int32_t CellBytes = 0;

  // The version without its padding blanks.
  std::string VersionText() const;
};

// Cell sizes of the record versions.
inline constexpr int kCellSizeV3 = 24;
inline constexpr int kCellSizeV4 = 32;
inline constexpr int kCellSize5 = 36;

class TCubeObjEx4 : public TCubeObj {
public:
  using TCubeObj::TCubeObj;

  static bool IsOldVersion(const std::string& VersionText);

protected:
  // Reads the body of an older record; the stream stands right after the header. False (with a
  // log line) when the block sizes do not match the counts; a short record raises the stream's
  // read error.
  bool ReadOldRecord(foundation::TQuarnMemStream& aStream, const RCubeRecordHeader& Header);

  // Refuses a block whose byte count is not (Count + 1) x EntrySize or runs past the stream.
  bool CheckBlock(foundation::TQuarnMemStream& aStream, int32_t Bytes, int32_t Count, int EntrySize,
                  const char* What);
  // The trace block of every version: S + 1 points, read when the header counts bytes for it.
  bool ReadTraceBlock(foundation::TQuarnMemStream& aStream, int32_t TraceBytes, int32_t S);
  // What the record holds must be a sample the program can work on: letters of the alphabet
  // (gaps; "." only in the contig line), states within their names, peaks on the trace (and one
  // for every called base of the good range), points on the bases, one good range, trimming
  // settings the trimming takes. False (with a log line) for a damaged record, which
  // would otherwise load and raise later.
  bool CheckSample();
};

} // namespace sequence
