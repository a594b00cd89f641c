#pragma once
// Where each sequence of a genome file begins in the joined bases of its PHAST job, so that the
// regions the service reports can be traced back to their sequence. Stored at the end of the job
// file: a 32-bit count, per entry Start, BaseCount, the title as counted 8-bit text and the bytes
// 0x0A 0x0D, then 1024 zero bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace legacy::cStreamBuff {
class TReadCachedStream;
class TWriteCachedStream;
} // namespace legacy::cStreamBuff

namespace pipeline {

struct TSeqEntry {
  int32_t Start = 0; // 1-based position in the joined bases
  int32_t BaseCount = 0;
  std::string Comment; // the sequence's title, 8-bit as the FASTA file holds it

  bool operator==(const TSeqEntry&) const = default;
};

class TRestoreTable {
public:
  std::vector<TSeqEntry> Entries;

  // New entries are zero with an empty title.
  void SetSize(int Count);
  void Clear() { SetSize(0); }
  void Append(int32_t Start, int32_t BaseCount, const std::string& Comment);
  // Index from 0; outside the table raises std::out_of_range.
  void SetItem(int Index, int32_t Start, int32_t BaseCount, const std::string& Comment);

  void SaveToStream(legacy::cStreamBuff::TWriteCachedStream& Stream) const;
  // Replaces the entries. A count that the rest of the stream cannot hold, or a table cut short,
  // raises the stream's read error before anything is allocated for it.
  void LoadFromStream(legacy::cStreamBuff::TReadCachedStream& Stream);
};

} // namespace pipeline
