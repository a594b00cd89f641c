#pragma once
// The unit of work of the pipeline: every step (E-utilities requests, genome download, PHAST,
// BLAST, importers, filters) is a TTask over the one results table. The task list saves each task
// as a self-contained block behind its byte size, so a reader can always skip a whole block:
//
//   N (uint32, > 1024) | magic (raw) | Order | ColInput | ColOutput | ProjectPath (counted UTF-8)
//   | UpdateMode (0xFF/0x00) | 1023 zero bytes | the fields of each further class level
//
// Each class level writes and reads its own fields after those of its base (WriteFields and
// ReadFields call the inherited version first). The block is built in a memory stream, so every
// count inside it is checked against the block's own bytes.
#include "foundation-legacy/RamLog.h"
#include "foundation/cmStreamMem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace legacy {
class TReadCachedStream;
class TWriteCachedStream;
} // namespace legacy

namespace pipeline {

class TTask;
class TTorvaneTable;

// The log every task writes to: the main window shows it through the view attached to it.
using TTaskLog = legacy::TRamLog;

// Called after each row with the task, the row just processed and the row count.
using TProgressEvent = std::function<void(TTask* Sender, int32_t Current, int32_t Max)>;

// What the factory knows of a task class without creating one.
struct TTaskClass {
  std::string TaskName; // display name; the key for creation by name
  std::string TaskType; // stable key stored in the project file before each block
  std::string TaskDesc; // one sentence for the task lists
  std::string Help;
  // Not empty: the class cannot be created now, and this says why.
  std::function<std::string()> Status;
  std::function<std::unique_ptr<TTask>(TTorvaneTable* Table, TTaskLog* Log)> Create;

  std::string GetStatus() const { return Status ? Status() : std::string(); }
};

// The class descriptor of a concrete task type T (which has a static Class()).
template <class T>
TTaskClass MakeTaskClass(std::string TaskName, std::string TaskType, std::string TaskDesc,
                         std::string Help = "") {
  TTaskClass c{
      std::move(TaskName), std::move(TaskType), std::move(TaskDesc), std::move(Help), {}, {}};
  c.Create = [](TTorvaneTable* Table, TTaskLog* Log) -> std::unique_ptr<TTask> {
    return std::make_unique<T>(Table, Log);
  };
  return c;
}

class TTask {
public:
  // The table and the log are references the task never frees.
  TTask(TTorvaneTable* Table, TTaskLog* aLog);
  virtual ~TTask();
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;

  // --- What the class is (the factory's class functions) ---
  virtual const TTaskClass& Class() const = 0;
  std::string TaskName() const { return Class().TaskName; }
  std::string TaskType() const { return Class().TaskType; }
  std::string TaskDesc() const { return Class().TaskDesc; }
  std::string Help() const { return Class().Help; }
  std::string Status() const { return Class().GetStatus(); }
  const std::string& MagicNumber() const { return FMagicNumber; }

  // --- Running ---
  // Empties the run-time results before a run.
  virtual void Clear() = 0;
  // Empty when the settings are complete, else the message to show.
  virtual std::string ValidateUserInput() = 0;
  // The common start: clears the task, resets Aborted and StopAfterTask and logs two empty rows
  // and "Starting task N (name)". Returns false; a descendant does its work after it.
  virtual bool Start();

  // "Task " + (Order + 1) + ": " + TaskName.
  std::string GetNiceName() const;
  // True for an empty cell and for exactly "N/A".
  static bool CellIsEmpty(const std::string& ID);

  // --- The block in the project file ---
  // Reads one block. False (the stream behind the block) when the magic is not this class's or a
  // field inside the block is damaged; raises the stream errors when the block's size prefix is
  // wrong (1024 or less: the assertion with the size; more than the stream holds: EReadError).
  virtual bool ReadFrom(legacy::TReadCachedStream& DiskStream);
  virtual void WriteTo(legacy::TWriteCachedStream& DiskStream);

  const TProgressEvent& OnProgress() const { return FProgress; }
  void SetOnProgress(TProgressEvent Value) { FProgress = std::move(Value); }

  bool UpdateMode = false;
  bool Aborted = false;
  bool StopAfterTask = false;
  int32_t Order = -1;
  std::string ColInput;
  std::string ColOutput;
  TTaskLog* Log = nullptr;
  // The project's folder with a trailing '/'.
  std::string ProjectPath;
  int32_t DelayInterval = 0;
  TTorvaneTable* TrvTable = nullptr;
  bool SaveTempData = false;

protected:
  // Reads the size prefix and the block into MemStream; true when the magic matches.
  virtual bool ReadBlock(legacy::TReadCachedStream& DiskStream);
  // This class level's fields, read from MemStream.
  virtual void ReadFields();
  virtual void FreeBlock();
  // Creates MemStream and writes the magic into it.
  virtual void NewBlock();
  // This class level's fields, written to MemStream.
  virtual void WriteFields();
  // Writes the size prefix and the block and frees MemStream.
  virtual void FlushBlock(legacy::TWriteCachedStream& DiskStream);

  // Typed field access for the class levels. Counted UTF-8 text (bytes that are not UTF-8 read as
  // Windows-1252); a path, whose '\' (files saved on Windows) reads as '/'; counted 8-bit text in
  // Windows-1252 (UTF-8 when a character does not fit).
  std::string ReadStringU();
  std::string ReadPathU();
  std::string ReadStringA();
  void WriteStringA(const std::string& Text);

  void SetMagicNumber(std::string Magic) { FMagicNumber = std::move(Magic); }
  void ReportProgress(int32_t Current, int32_t Max);

  TProgressEvent FProgress;
  // Byte size of the last block read or written (its size prefix).
  int32_t StreamSize = 0;
  // The block while it is written or read; null otherwise.
  std::unique_ptr<foundation::TQuarnMemStream> MemStream;

private:
  std::string FMagicNumber;
};

// An empty plain line, as the task logs separate their runs.
void AddEmptyRow(TTaskLog& Log);

} // namespace pipeline
