/*
 * Reads a "4.00.01" project into the job once the caller has consumed the magic and the version.
 * The settings carry no names or tags, so the order of the reads is the format itself, and the
 * section markers show when a reader has lost its place. The line and edit counts arrive with the
 * settings and are kept until their records follow further on.
 */
#include "assembly/AsmJobDiskV4.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"

namespace assembly {

using foundation::TQuarnMemStream;

namespace {
constexpr int64_t kV4Padding = 1024;
} // namespace

bool TAsmJobPersistV4::LoadProjectV4(TQuarnMemStream& Stream) {
  return ReadGuarded([&] { return ReadV4(Stream); }, "  " + ProjShortName() + " is corrupted!");
}

bool TAsmJobPersistV4::ReadV4(TQuarnMemStream& Stream) {
  Stream.ReadPadding(kV4Padding);
  const int32_t lineCount = Stream.ReadInteger();
  InitialFiles = Stream.ReadInteger();
  Stream.ReadInteger(); // reserved
  GapThreshold = Stream.ReadInteger();
  LowQualityInput = Stream.ReadBoolean();
  InvalidFileOp = static_cast<TInvalidFileOp>(Stream.ReadByte());
  AutoSaveContig = Stream.ReadBoolean();
  ShowVectors = Stream.ReadBoolean();
  Stream.ReadBoolean(); // reserved
  Stream.ReadBoolean(); // reserved
  for (uint32_t* color : ColorFields())
    *color = Stream.ReadCardinal();
  FRulerOffset = Stream.ReadInteger();
  const int32_t editCount = Stream.ReadInteger();
  ReadEngines(Stream);
  BatchType = static_cast<TBatchType>(Stream.ReadByte());
  MutationType = static_cast<TMutationType>(Stream.ReadByte());
  Stream.ReadByte(); // reserved
  FixHomopolymers = Stream.ReadBoolean();
  MaximImport = Stream.ReadInteger();
  TrusFastaFiles = Stream.ReadBoolean();
  RecomputeQVs = Stream.ReadBoolean();
  Stream.ReadPadding(kV4Padding);

  ExpectMarker(Stream, kMarkerEditMx);
  // The count read with the settings is checked against the file at 3 bytes a record, so 10 edits
  // need 30 bytes, before the matrix takes that length.
  SetEditCountFrom(Stream, editCount, kAnsiEditSize);
  ReadAnsiEdits(Stream, editCount);
  ExpectMarker(Stream, kMarkerInvalid);
  Stream.ReadStringList(SmplUnAssem);
  Stream.ReadStringList(SmplInvalid);
  ExpectMarker(Stream, kMarkerContig);
  ContigPrefix = Stream.ReadStringAnsi();
  ContigExt = Stream.ReadStringAnsi();
  ExpectMarker(Stream, kMarkerReference);
  Reference = Stream.ReadStringAnsi();
  Stream.ReadStringA(); // reserved
  Log->importRawData(Stream.ReadStringAnsi());
  // A failed check point gives false and throws nothing, so ReadGuarded would stay silent; the
  // message is therefore logged here.
  if (!Stream.ReadCheckPoint()) {
    Log->AddError("  " + ProjShortName() + " is corrupted!");
    return false;
  }
  // A record of 100 bytes is refused, one of 101 is accepted.
  static constexpr TLineRecordRules kRules{"CubeV4 is too small: ", 101, false, false};
  if (!ReadLineRecords(Stream, lineCount, kRules)) return false;

  ViewerType = viContigAsm;
  if (MaximImport < 1) MaximImport = kDefaultMaximImport;
  return true;
}

} // namespace assembly
