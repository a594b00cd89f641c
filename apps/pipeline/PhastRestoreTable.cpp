/*
 * Saves and restores the list of sequence positions that ends a job file. Saving writes the count,
 * the entries and a fixed tail of padding; loading makes the matching calls in the same order, so
 * a change to one side needs the same change to the other.
 */
#include "apps/pipeline/PhastRestoreTable.h"

#include "foundation-legacy/cStreamBuff.h"
#include "foundation/StreamErrors.h"

#include <algorithm>
#include <stdexcept>

namespace pipeline {
namespace {

constexpr int64_t kTablePadding = 1024;
// The smallest entry: Start, BaseCount, an empty title's count and the line end.
constexpr int64_t kMinEntryBytes = 4 + 4 + 4 + 2;

} // namespace

// The clamp comes before the cast: a count of -1 would otherwise become a huge unsigned size,
// whereas here it empties the table.
void TRestoreTable::SetSize(int Count) { Entries.resize(static_cast<size_t>(std::max(Count, 0))); }

void TRestoreTable::Append(int32_t Start, int32_t BaseCount, const std::string& Comment) {
  Entries.push_back({Start, BaseCount, Comment});
}

void TRestoreTable::SetItem(int Index, int32_t Start, int32_t BaseCount,
                            const std::string& Comment) {
  if (Index < 0 || static_cast<size_t>(Index) >= Entries.size())
    throw std::out_of_range("Restore table index out of range: " + std::to_string(Index));
  Entries[static_cast<size_t>(Index)] = {Start, BaseCount, Comment};
}

void TRestoreTable::SaveToStream(legacy::cStreamBuff::TWriteCachedStream& Stream) const {
  Stream.WriteCardinal(static_cast<uint32_t>(Entries.size()));
  for (const TSeqEntry& entry : Entries) {
    Stream.WriteInteger(entry.Start);
    Stream.WriteInteger(entry.BaseCount);
    Stream.WriteStringA(entry.Comment);
    Stream.WriteEnter();
  }
  Stream.WritePadding(kTablePadding);
}

void TRestoreTable::LoadFromStream(legacy::cStreamBuff::TReadCachedStream& Stream) {
  Clear();
  const uint32_t count = Stream.ReadCardinal();
  const int64_t remaining = Stream.GetFileSize() - Stream.Position();
  // The 64-bit product cannot overflow for a 32-bit count. With a count of 3 the stream must still
  // hold 3 * 14 + 1024 = 1066 bytes.
  if (static_cast<int64_t>(count) * kMinEntryBytes + kTablePadding > remaining)
    throw foundation::EReadError();
  Entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    TSeqEntry entry;
    entry.Start = Stream.ReadInteger();
    entry.BaseCount = Stream.ReadInteger();
    entry.Comment = Stream.ReadStringA();
    Stream.ReadEnter();
    Entries.push_back(std::move(entry));
  }
  Stream.ReadPadding(kTablePadding);
}

} // namespace pipeline
