/*
 * Turns a whole sample into one binary record and back, field by field, with no names or tags in
 * the stream, so the writer and the reader must go through the fields in the same order. A record
 * is a header with the block sizes, then the texts, settings and cells, then the display settings
 * and traces, with a checkpoint closing each of these two parts. Reading checks the header, picks
 * the current or the older layout from its version, and lets CheckSample judge the result
 * whichever layout was read. Loading and saving go through a memory stream, and a successful load
 * or save decides which file Save writes to later.
 */
#include "sequence/CubeStream.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"

#include <cstddef>
#include <cstring>
#include <exception>
#include <vector>

namespace sequence {

namespace {

// Fills the text with blanks to the 16 characters of a header field. The text must not be longer
// than 16, as the unsigned subtraction would wrap round to a huge count.
std::string Padded(const std::string& Text) { return Text + std::string(16 - Text.size(), ' '); }

} // namespace

// Forgets the record file too, so a sample filled anew in this object cannot be saved over the
// record that was loaded before.
void TCubeStream::Clear() {
  TCubeObjEx4::Clear();
  FNameFromRecord = false;
  FRecordFile.clear();
}

// ---------------------------------------------------------------- writing

void TCubeStream::WriteToStream(foundation::TQuarnMemStream& aStream) {
  // Both blocks carry an extra entry because bases and points count from 1 and index 0 is stored
  // as well. A sample of 500 bases announces 501 x 36 = 18036 cell bytes; one without traces
  // announces 0 trace bytes, not the size of one entry.
  const int32_t traceBytes = HasChroma() ? (FSamples + 1) * int32_t(sizeof(RSample)) : 0;
  const int32_t cellBytes = (FNoOfBases + 1) * kCellSize5;

  // The header adds up to RCubeRecordHeader::kSize: two length bytes, two texts of 16, three
  // integers of 4 and 1024 bytes of padding give 2 + 32 + 12 + 1024 = 1070.
  aStream.WriteByte(16);
  aStream.WriteCharacters(RCubeRecordHeader::kMagic);
  aStream.WriteByte(16);
  aStream.WriteCharacters(Padded(RCubeRecordHeader::kCurrentVersion));
  // The record size counts only for the older layouts, where ReadOldRecord demands 978; the
  // current reader does not look at it.
  aStream.WriteInteger(0);
  aStream.WriteInteger(traceBytes);
  aStream.WriteInteger(cellBytes);
  aStream.WritePadding(RCubeRecordHeader::kPadding);

  aStream.WriteStringU(IsContig ? "Contig" : FileName());
  aStream.WriteStringU(Comment());
  aStream.WriteInteger(OrigLength);
  aStream.WriteBoolean(FReversed);
  aStream.WriteBoolean(IsReference);
  aStream.WriteBoolean(IsPart);
  aStream.WriteByte(ParentType());
  aStream.WriteInteger(FNoOfBases);
  for (const REngTrim* trim : {&EngTrim1, &EngTrim2}) {
    aStream.WriteInteger(trim->GoodBasesNr);
    aStream.WriteInteger(trim->WindLength);
    aStream.WriteInteger(trim->GoodQVTresh);
  }
  aStream.WriteBoolean(QVExist());
  aStream.WriteInteger(GoodQVStart());
  aStream.WriteInteger(LastGoodBase());
  // The header has already announced cellBytes, so the same number of bytes must follow in either
  // case or the reader would miss the checkpoint.
  if (CellsMX.size() == size_t(FNoOfBases) + 1)
    aStream.WriteBuffer(CellsMX.data(), size_t(cellBytes));
  else
    aStream.WritePadding(cellBytes); // a sample that never had cells
  aStream.WriteCheckPoint();

  aStream.WriteInteger(FSamples);
  // Only the low byte of the class is stored; the reader takes it back through unsigned char, so
  // that 200 does not return as a negative number.
  aStream.WriteChar(static_cast<char>(ContigClass & 0xFF));
  aStream.WriteBoolean(Assembled);
  aStream.WriteInteger(FAsmOffset);
  aStream.WriteBoolean(IsContig);
  aStream.WriteBoolean(VectorShow);
  aStream.WriteInteger(static_cast<int32_t>(VectorColor));
  aStream.WriteBoolean(HighlightLowQV);
  aStream.WriteBoolean(FRainbowBkg);
  aStream.WriteBoolean(HilightMismat);
  // These 15 colours have no labels, so their order is the format and must match the reads in
  // ReadCurrentRecord. FBookmarkT takes two places, the 12th and the 15th.
  for (uint32_t color : {FRainbowText, BaseColorC, BaseColorG, BaseColorA, BaseColorT, BaseColorN,
                         BaseColorGap, ColorEErrorB, FSolvedBkg, ColorSelectedB, ColorBookmarkB,
                         FBookmarkT, FColorBkg, FontColor, FBookmarkT})
    aStream.WriteInteger(static_cast<int32_t>(color));
  aStream.WriteBoolean(HilightIUPACs);
  if (traceBytes != 0) aStream.WriteBuffer(Chroma.data(), size_t(traceBytes));
  aStream.WriteCheckPoint();
  aStream.WritePadding(RCubeRecordHeader::kPadding);
}

// ---------------------------------------------------------------- reading

bool TCubeStream::ReadHeader(foundation::TQuarnMemStream& aStream, RCubeRecordHeader& Header) {
  // Checked before the first read, so that a stream too short for a header gives a log line
  // instead of a read error.
  if (aStream.Size() < RCubeRecordHeader::kSize) {
    RamLog->AddError("Invalid file size!");
    return false;
  }
  aStream.SetPosition(0);
  // The length byte is kept apart from the text because the magic is accepted only with a length
  // of exactly 16. All 16 characters are consumed whatever the length says, which keeps the later
  // fields at their places.
  Header.MagicLength = aStream.ReadByte();
  const std::string magic = aStream.ReadCharactersA(16);
  Header.Magic = magic.substr(0, std::min<size_t>(Header.MagicLength, 16));
  const uint8_t versionLength = aStream.ReadByte();
  const std::string version = aStream.ReadCharactersA(16);
  Header.Version = version.substr(0, std::min<size_t>(versionLength, 16));
  Header.RecordSize = aStream.ReadInteger();
  Header.TraceBytes = aStream.ReadInteger();
  Header.CellBytes = aStream.ReadInteger();
  aStream.ReadPadding(RCubeRecordHeader::kPadding);

  if (Header.MagicLength != 16 || Header.Magic != RCubeRecordHeader::kMagic) {
    RamLog->AddError("Invalid magic number: " + Header.Magic);
    return false;
  }
  // The stored version is padded with blanks, so the comparison uses the text without them:
  // "5.01.00" and nine blanks compares as "5.01.00".
  const std::string text = Header.VersionText();
  if (text != RCubeRecordHeader::kCurrentVersion && !IsOldVersion(text)) {
    RamLog->AddError("Unsupported version " + Header.Version);
    return false;
  }
  return true;
}

bool TCubeStream::ReadCheckPoint(foundation::TQuarnMemStream& aStream) {
  if (aStream.ReadCheckPoint()) return true;
  RamLog->AddError("Invalid sample record: a checkpoint is missing.");
  return false;
}

bool TCubeStream::ReadCurrentRecord(foundation::TQuarnMemStream& aStream,
                                    const RCubeRecordHeader& Header) {
  SetFileName(aStream.ReadStringU());
  // A comment written from a sample is kept byte for byte ("> " is a title with no text, which
  // the title rule would shorten); anything else is made a title line.
  const std::string comment = aStream.ReadStringU();
  // The test for control characters compares the comment with its cleaned self, so a single such
  // character sends it through SetComment.
  if (comment.starts_with('>') && foundation::RemoveControlChars(comment) == comment)
    FComment = comment;
  else
    SetComment(comment);
  OrigLength = aStream.ReadInteger();
  FReversed = aStream.ReadBoolean();
  IsReference = aStream.ReadBoolean();
  IsPart = aStream.ReadBoolean();
  const uint8_t parent = aStream.ReadByte();
  // A number above bfNone names no source format and is read as bfNone instead of being cast to a
  // value outside the enumeration.
  SetParentType(parent <= bfNone ? static_cast<TBioFileType>(parent) : bfNone);
  const int32_t n = aStream.ReadInteger();
  for (REngTrim* trim : {&EngTrim1, &EngTrim2}) {
    trim->GoodBasesNr = aStream.ReadInteger();
    trim->WindLength = aStream.ReadInteger();
    trim->GoodQVTresh = aStream.ReadInteger();
  }
  SetQVExist(aStream.ReadBoolean());
  const int32_t goodStart = aStream.ReadInteger();
  const int32_t goodEnd = aStream.ReadInteger();
  // The block must hold exactly the N + 1 cells, and the stream the block.
  if (!CheckBlock(aStream, Header.CellBytes, n, kCellSize5, "cell")) return false;
  // Comes after CheckBlock, so a damaged count is refused before any memory is sized by it. The
  // buffer below is bounded in the same way, by the bytes that remain in the stream.
  SetNoOfBases(n);
  SetGoodQVStart(goodStart);
  SetLastGoodBase(goodEnd);
  std::vector<uint8_t> raw(size_t(Header.CellBytes));
  aStream.ReadBuffer(raw.data(), raw.size());
  for (size_t i = 0; i < CellsMX.size(); ++i) {
    uint8_t* bytes = raw.data() + i * kCellSize5;
    // Any non-zero byte is true.
    for (size_t flag :
         {offsetof(RCell5, Trimmed), offsetof(RCell5, Bookmark), offsetof(RCell5, Vector)})
      bytes[flag] = bytes[flag] != 0;
    // The flags are normalised in the raw bytes before this copy because a C++ bool that holds
    // anything but 0 or 1 is undefined behaviour. The two state fields are copied as they are and
    // must pass CheckSample before anyone relies on them.
    std::memcpy(&CellsMX[i], bytes, kCellSize5);
  }
  if (!ReadCheckPoint(aStream)) return false;
  // The cells were filled directly, so the base text is marked as outdated first and then asked
  // for.
  DirtyBases = true;
  Bases();

  // The trace count stands at the start of this second part but its block comes at the end, so the
  // count is held until ReadTraceBlock can compare it with the header's byte count.
  const int32_t s = aStream.ReadInteger();
  ContigClass = static_cast<unsigned char>(aStream.ReadChar());
  Assembled = aStream.ReadBoolean();
  FAsmOffset = aStream.ReadInteger();
  IsContig = aStream.ReadBoolean();
  VectorShow = aStream.ReadBoolean();
  VectorColor = static_cast<uint32_t>(aStream.ReadInteger());
  HighlightLowQV = aStream.ReadBoolean();
  FRainbowBkg = aStream.ReadBoolean();
  HilightMismat = aStream.ReadBoolean();
  FRainbowText = static_cast<uint32_t>(aStream.ReadInteger());
  for (uint32_t* color :
       {&BaseColorC, &BaseColorG, &BaseColorA, &BaseColorT, &BaseColorN, &BaseColorGap})
    *color = static_cast<uint32_t>(aStream.ReadInteger());
  ColorEErrorB = static_cast<uint32_t>(aStream.ReadInteger());
  SetColorSolvedBkg(static_cast<uint32_t>(aStream.ReadInteger()));
  ColorSelectedB = static_cast<uint32_t>(aStream.ReadInteger());
  ColorBookmarkB = static_cast<uint32_t>(aStream.ReadInteger());
  aStream.ReadInteger(); // the first of the two bookmark text colours; the second is kept
  SetColorBkg(static_cast<uint32_t>(aStream.ReadInteger()));
  FontColor = static_cast<uint32_t>(aStream.ReadInteger());
  FBookmarkT = static_cast<uint32_t>(aStream.ReadInteger());
  HilightIUPACs = aStream.ReadBoolean();
  if (!ReadTraceBlock(aStream, Header.TraceBytes, s)) return false;
  if (!ReadCheckPoint(aStream)) return false;
  aStream.ReadPadding(RCubeRecordHeader::kPadding);
  return true;
}

bool TCubeStream::ReadFromStream(foundation::TQuarnMemStream& aStream) {
  RCubeRecordHeader header;
  if (!ReadHeader(aStream, header)) return false;
  // Both are set before the body is read, so even a record that fails halfway leaves the sample
  // with no file to save to. A false result may leave the sample partly filled; the caller should
  // drop or clear it.
  FNameFromRecord = true;
  FRecordFile.clear();
  const bool read = header.VersionText() == RCubeRecordHeader::kCurrentVersion
                        ? ReadCurrentRecord(aStream, header)
                        : ReadOldRecord(aStream, header);
  return read && CheckSample();
}

// ---------------------------------------------------------------- files

void TCubeStream::SaveToFile(const std::string& FileName) {
  // The record is built completely in memory before the file is touched. FRecordFile changes only
  // after the write has returned, so a save that raises leaves the earlier target in place.
  foundation::TQuarnMemStream stream;
  WriteToStream(stream);
  stream.SaveToFile(FileName);
  FRecordFile = FileName;
}

void TCubeStream::Save() {
  // A known record file goes before the sample's name. Only a sample that came neither from a
  // record nor from an import may be saved under FileName(), and that name then becomes its record
  // file.
  if (!FRecordFile.empty()) return SaveToFile(FRecordFile);
  // A sample imported from a chromatogram or sequence file must never overwrite that file.
  platform::Assert(!FNameFromRecord && !FileName().empty() && ParentType() == bfNone,
                   "This sample has no file of its own to be saved to.");
  SaveToFile(FileName());
}

void TCubeStream::SaveToFolder(const std::string& DestFolder) {
  // Goes through SaveToFile, so the file in this folder also becomes the one that a later Save
  // writes to.
  SaveToFile(
      foundation::SafeChildPath(foundation::TrailPathDelimiter(DestFolder), ShortName()).string());
}

bool TCubeStream::LoadFromFile(const std::string& sFileName) {
  // Only a first name: a record that is read replaces it with the name stored inside, while a file
  // that cannot be opened leaves this one.
  SetFileName(sFileName);
  if (const std::string problem = foundation::InputFileProblem(sFileName); !problem.empty()) {
    RamLog->AddError("Cannot load the sample record " + sFileName + ": " + problem);
    return false;
  }
  try {
    foundation::TQuarnMemStream stream;
    stream.LoadFromFile(sFileName);
    if (!ReadFromStream(stream)) return false;
    // Must follow ReadFromStream, which empties FRecordFile.
    FRecordFile = sFileName;
    return true;
  } catch (const std::exception& e) {
    // Catches the read error of a record that ends early as well as the errors ReadOldRecord
    // throws, and turns them into a log line and false.
    RamLog->AddError("Cannot load the sample record " + sFileName + ": " + e.what());
    return false;
  }
}

} // namespace sequence
