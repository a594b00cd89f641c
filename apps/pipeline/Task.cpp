#include "apps/pipeline/Task.h"

#include "apps/pipeline/ProjectStream.h"
#include "foundation-legacy/CachedFileStream.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace pipeline {
namespace {

// The TTask level closes with this many zero bytes after UpdateMode.
constexpr int64_t kTaskPadding = 1023;
// A block is always larger: the TTask level alone takes 4 + 4 * 3 + 1 + 1023 bytes.
constexpr uint32_t kMinBlockSize = 1024;

} // namespace

TTask::TTask(TTorvaneTable* Table, TTaskLog* aLog) : Log(aLog), TrvTable(Table) {}

TTask::~TTask() = default;

bool TTask::Start() {
  platform::Assert(Log != nullptr, "The task has no log!");
  Clear();
  Aborted = false;
  StopAfterTask = false;
  AddEmptyRow(*Log);
  AddEmptyRow(*Log);
  Log->AddInfo("Starting task " + std::to_string(Order + 1) + " (" + TaskName() + ")");
  return false;
}

std::string TTask::GetNiceName() const {
  return "Task " + std::to_string(Order + 1) + ": " + TaskName();
}

bool TTask::CellIsEmpty(const std::string& ID) { return ID.empty() || ID == "N/A"; }

void TTask::ReportProgress(int32_t Current, int32_t Max) {
  if (FProgress) FProgress(this, Current, Max);
}

// ---------------------------------------------------------------- the block

bool TTask::ReadFrom(legacy::TReadCachedStream& DiskStream) {
  bool loaded = false;
  try {
    // A block of an older version of this class is skipped whole: its fields may lie elsewhere.
    if (ReadBlock(DiskStream)) {
      try {
        ReadFields();
        loaded = true;
      } catch (const foundation::EStreamError&) {
        // A field runs past the block's end: the block is damaged, the stream still sound.
      } catch (const platform::EAssertionFailed&) {
      }
    }
  } catch (...) {
    FreeBlock();
    throw;
  }
  FreeBlock();
  return loaded;
}

bool TTask::ReadBlock(legacy::TReadCachedStream& DiskStream) {
  MemStream = std::make_unique<foundation::TQuarnMemStream>();
  const uint32_t size = ReadCardinalChecked(DiskStream);
  platform::Assert(size > kMinBlockSize, std::to_string(size));
  // Checked before anything is allocated for it: a damaged size cannot claim more than the file.
  RequireBytes(DiskStream, size);
  if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    throw foundation::EReadError();
  StreamSize = static_cast<int32_t>(size);
  std::vector<char> bytes(size);
  DiskStream.ReadBuffer(bytes.data(), bytes.size());
  MemStream->WriteBuffer(bytes.data(), bytes.size());
  MemStream->SetPosition(0);
  return MemStream->ReadMagicNo(FMagicNumber);
}

void TTask::ReadFields() {
  Order = MemStream->ReadInteger();
  ColInput = ReadStringU();
  ColOutput = ReadStringU();
  ProjectPath = ReadPathU();
  UpdateMode = MemStream->ReadBoolean();
  MemStream->ReadPadding(kTaskPadding);
}

void TTask::FreeBlock() { MemStream.reset(); }

void TTask::WriteTo(legacy::TWriteCachedStream& DiskStream) {
  NewBlock();
  WriteFields();
  FlushBlock(DiskStream);
}

void TTask::NewBlock() {
  MemStream = std::make_unique<foundation::TQuarnMemStream>();
  MemStream->WriteMagicNo(FMagicNumber);
}

void TTask::WriteFields() {
  MemStream->WriteInteger(Order);
  MemStream->WriteStringU(ColInput);
  MemStream->WriteStringU(ColOutput);
  MemStream->WriteStringU(ProjectPath);
  MemStream->WriteBoolean(UpdateMode);
  MemStream->WritePadding(kTaskPadding);
}

void TTask::FlushBlock(legacy::TWriteCachedStream& DiskStream) {
  const int64_t size = MemStream->Size();
  platform::Assert(size <= std::numeric_limits<int32_t>::max(), "Task block too large!");
  StreamSize = static_cast<int32_t>(size);
  DiskStream.WriteCardinal(static_cast<uint32_t>(size));
  DiskStream.WriteBuffer(MemStream->Memory(), static_cast<size_t>(size));
  FreeBlock();
}

// ---------------------------------------------------------------- typed fields

std::string TTask::ReadStringU() { return platform::AnsiToUtf8(MemStream->ReadStringU()); }

std::string TTask::ReadPathU() {
  std::string path = ReadStringU();
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string TTask::ReadStringA() { return MemStream->ReadStringAnsi(); }

void TTask::WriteStringA(const std::string& Text) { MemStream->WriteStringAnsi(Text); }

void AddEmptyRow(TTaskLog& Log) { Log.AddMsg(""); }

} // namespace pipeline
