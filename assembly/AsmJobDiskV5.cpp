/*
 * Loads a project of any supported version and saves the job in the newest one. Loading goes from
 * the size tests to the choice of a reader by the version text, and ends by handing the job's
 * rules to the consensor. Saving builds the head of the file in one stream and each line in a
 * stream of its own, then writes them as one sequence of pieces. ReadV5 and SaveToFile mirror each
 * other field by field, so a change to one needs the same change in the other.
 */
#include "assembly/AsmJobDiskV5.h"

#include "assembly/ParallelRun.h"
#include "foundation/StreamErrors.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"

#include <string_view>
#include <vector>

namespace assembly {

using foundation::TQuarnMemStream;

namespace {
constexpr int64_t kV5Padding = 1024;
// Two 16-bit characters, the mismatch byte and a filler byte: 2 + 2 + 1 + 1 = 6.
constexpr int kWideEditSize = 6;

// The view copies nothing, so the stream must outlive it and must not be written to meanwhile.
std::string_view Bytes(const TQuarnMemStream& Stream) {
  return {reinterpret_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size())};
}
} // namespace

// ---------------------------------------------------------------- loading

bool TAsmJobPersist::LoadFromFile(const std::string& FileName) {
  ViewerType = viContigAsm;
  const std::string name = std::filesystem::path(FileName).filename().string();
  Log->AddVerb("  Loading project: " + name + "\r\n\r\n");

  // The size is tested before the read, so an oversized file is never brought into memory. A file
  // of exactly 2056 bytes is refused and one of 2057 passes; the upper limit itself is still
  // accepted.
  const int64_t size = foundation::FileSizeOf(FileName);
  if (size <= kProjMinSize) {
    Log->AddError("  " + name + " is not a valid project file! Size too small");
    return false;
  }
  if (size > kProjMaxSize) {
    Log->AddError("  " + name + " is not a valid project file! Size too large");
    return false;
  }

  // Set before any reader runs and not taken back when the load fails.
  ProjName = FileName;
  TQuarnMemStream stream;
  try {
    stream.LoadFromFile(FileName);
  } catch (const std::exception&) {
    Log->AddError("  " + name + " is not a valid project file! Size too small");
    return false;
  }
  // The file may have grown between the size test and the read.
  if (stream.Size() > kProjMaxSize) {
    Log->AddError("  " + name + " is not a valid project file! Size too large");
    return false;
  }

  if (!LoadAnyVersion(stream, name)) return false;
  // The consensus of a loaded job follows the job's own rules, as after a run.
  Consensor.MutationType = MutationType;
  Consensor.GapThreshold = GapThreshold;
  return true;
}

bool TAsmJobPersist::LoadAnyVersion(TQuarnMemStream& Stream, const std::string& Name) {
  if (LoadProjectV3(Stream)) return true;
  // The third-generation reader has already consumed bytes while testing its own header, so the
  // magic must be looked for from the start again.
  Stream.SetPosition(0);
  if (!Stream.ReadMagicNo(kProjMagic)) {
    Log->AddError("  " + Name + " is not a valid project file!");
    return false;
  }
  // The version texts are padded with spaces to one length, so a single read serves all three
  // comparisons, and the padding takes part in them.
  const std::string version = Stream.ReadMagicBytes(static_cast<int64_t>(kProjVersion521.size()));
  if (version == kProjVersion4) return LoadProjectV4(Stream);
  if (version == kProjVersion500) return LoadProjectV500(Stream);
  if (version == kProjVersion521) return LoadProjectV521(Stream);
  Log->AddError(" Unrecognized file version for this project file! " +
                platform::AnsiToUtf8(version));
  // The version text comes straight from the file as 8-bit characters and is converted before it
  // enters the message.
  return false;
}

bool TAsmJobPersist::LoadProjectV521(TQuarnMemStream& Stream) {
  return ReadGuarded([&] { return ReadV5(Stream, false); },
                     "  " + ProjShortName() + " is corrupted!");
}

bool TAsmJobPersist::LoadProjectV500(TQuarnMemStream& Stream) {
  return ReadGuarded([&] { return ReadV5(Stream, true); },
                     "  " + ProjShortName() + " is corrupted!");
}

// Both fifth-generation versions share this layout and differ only in how the log is stored.
// Unlike in "4.00.01", the three enumeration bytes stand together at the end of the settings.
bool TAsmJobPersist::ReadV5(TQuarnMemStream& Stream, bool RawLog) {
  const int32_t lineCount = Stream.ReadInteger();
  InitialFiles = Stream.ReadInteger();
  Stream.ReadInteger(); // reserved
  GapThreshold = Stream.ReadInteger();
  LowQualityInput = Stream.ReadBoolean();
  AutoSaveContig = Stream.ReadBoolean();
  ShowVectors = Stream.ReadBoolean();
  Stream.ReadBoolean(); // reserved
  Stream.ReadBoolean(); // reserved
  for (uint32_t* color : ColorFields())
    *color = Stream.ReadCardinal();
  FRulerOffset = Stream.ReadInteger();
  const int32_t editCount = Stream.ReadInteger();
  ReadEngines(Stream);
  FixHomopolymers = Stream.ReadBoolean();
  MaximImport = Stream.ReadInteger();
  TrusFastaFiles = Stream.ReadBoolean();
  RecomputeQVs = Stream.ReadBoolean();
  Stream.ReadBoolean(); // reserved
  RemLowQualSmpls = Stream.ReadBoolean();
  BatchType = static_cast<TBatchType>(Stream.ReadByte());
  MutationType = static_cast<TMutationType>(Stream.ReadByte());
  InvalidFileOp = static_cast<TInvalidFileOp>(Stream.ReadByte());

  ExpectMarker(Stream, kMarkerEditMx);
  SetEditCountFrom(Stream, editCount, kWideEditSize);
  ReadWideEdits(Stream);
  ExpectMarker(Stream, kMarkerInvalid);
  Stream.ReadStringList(SmplUnAssem);
  Stream.ReadStringList(SmplInvalid);
  ExpectMarker(Stream, kMarkerContig);
  ContigPrefix = Stream.ReadStringAnsi();
  ContigExt = Stream.ReadStringAnsi();
  ExpectMarker(Stream, kMarkerReference);
  Reference = Stream.ReadStringAnsi();
  if (RawLog) {
    Stream.ReadStringA(); // ignored
    Log->importRawData(Stream.ReadStringU());
  } else {
    Log->LoadFromStream(Stream);
  }
  if (!Stream.ReadCheckPoint()) {
    Log->AddError("  " + ProjShortName() + " is corrupted!");
    return false;
  }
  // A record of 99 bytes is refused, one of 100 is accepted.
  static constexpr TLineRecordRules kRules{"CubeV5 is too small: ", 100, true, true};
  if (!ReadLineRecords(Stream, lineCount, kRules)) return false;
  Stream.ReadPadding(kV5Padding);
  if (MaximImport <= 0) MaximImport = kDefaultMaximImport;
  return true;
}

void TAsmJobPersist::ReadWideEdits(TQuarnMemStream& Stream) {
  // The loop takes its length from the matrix, so SetEditCountFrom must have run first. Records go
  // into the edits in plain order, without the shifted start of ReadAnsiEdits.
  for (REdit& edit : EditMx) {
    edit.EdtBase = static_cast<char16_t>(Stream.ReadWord());
    edit.OrigBase = static_cast<char16_t>(Stream.ReadWord());
    edit.Mismatch = static_cast<sequence::TMismStat>(Stream.ReadByte());
    // Skipping this byte would put each later record one byte out of step.
    Stream.ReadByte(); // filler
  }
}

// ---------------------------------------------------------------- saving

void TAsmJobPersist::WriteWideEdits(TQuarnMemStream& Stream) const {
  for (const REdit& edit : EditMx) {
    Stream.WriteWord(edit.EdtBase);
    Stream.WriteWord(edit.OrigBase);
    Stream.WriteByte(edit.Mismatch);
    Stream.WriteByte(0);
  }
}

// Nothing touches the disk until the whole image is ready, so an error while a line is being
// written leaves the old file alone.
bool TAsmJobPersist::SaveToFile(const std::string& FileName) {
  platform::Assert(!FileName.empty(), "TAsmJobPersist.SaveToFile: the file name is empty!");
  TQuarnMemStream stream;
  stream.WriteMagicNo(kProjMagic);
  stream.WriteMagicNo(kProjVersion521);
  stream.WriteInteger(Count());
  stream.WriteInteger(InitialFiles);
  stream.WriteInteger(0); // reserved
  stream.WriteInteger(GapThreshold);
  stream.WriteBoolean(LowQualityInput);
  stream.WriteBoolean(AutoSaveContig);
  stream.WriteBoolean(ShowVectors);
  stream.WriteBoolean(false); // reserved
  stream.WriteBoolean(false); // reserved
  for (const uint32_t* color : ColorFields())
    stream.WriteCardinal(*color);
  stream.WriteInteger(FRulerOffset);
  stream.WriteInteger(EditCount());
  WriteEngines(stream);
  stream.WriteBoolean(FixHomopolymers);
  stream.WriteInteger(MaximImport);
  stream.WriteBoolean(TrusFastaFiles);
  stream.WriteBoolean(RecomputeQVs);
  stream.WriteBoolean(false); // reserved
  stream.WriteBoolean(RemLowQualSmpls);
  stream.WriteByte(BatchType);
  stream.WriteByte(MutationType);
  stream.WriteByte(InvalidFileOp);

  stream.WriteStringA(kMarkerEditMx);
  WriteWideEdits(stream);
  stream.WriteStringA(kMarkerInvalid);
  stream.WriteStringList(SmplUnAssem);
  stream.WriteStringList(SmplInvalid);
  stream.WriteStringA(kMarkerContig);
  stream.WriteStringAnsi(ContigPrefix);
  stream.WriteStringAnsi(ContigExt);
  stream.WriteStringA(kMarkerReference);
  stream.WriteStringAnsi(Reference);
  Log->SaveToStream(stream);
  stream.WriteCheckPoint();

  // The line records are written side by side, each with its byte count in front, and go to
  // the file one after the other.
  std::vector<TQuarnMemStream> records(static_cast<size_t>(Count()));
  // The vector has its full size before the workers start and each worker writes only the element
  // of its own line, so no lock is needed and the file order does not depend on which worker ends
  // first.
  ParallelFor(records.size(), WorkerThreads(), [&](size_t line) {
    TQuarnMemStream& record = records[line];
    // Holds the place of the length, which is known only after the sample is written. A record
    // that ends up 504 bytes long gets 504 - 4 = 500 here.
    record.WriteInteger(0);
    getCub(static_cast<int>(line))->WriteToStream(record);
    const int64_t size = record.Size() - 4;
    record.SetPosition(0);
    record.WriteInteger(static_cast<int32_t>(size));
  });
  TQuarnMemStream padding;
  padding.WritePadding(kV5Padding);
  // The pieces are views into the streams, so the head, the records and the padding must all stay
  // alive and unchanged until the write is over.
  std::vector<std::string_view> pieces{Bytes(stream)};
  for (const TQuarnMemStream& record : records)
    pieces.push_back(Bytes(record));
  pieces.push_back(Bytes(padding));
  std::string error;
  if (!platform::WriteFileAtomic(FileName, pieces, &error)) throw foundation::EWriteError(error);
  return true;
}

bool TAsmJobPersist::Save() {
  if (IsInputFile(ProjName)) {
    RefuseToOverwriteInput("project", ProjName);
    return false;
  }
  // A file error leaves through an exception, so the hint below appears only after a completed
  // save.
  SaveToFile(ProjName);
  Log->AddHint(" Project saved as: " + ProjName);
  return true;
}

} // namespace assembly
