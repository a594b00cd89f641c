/*
 * Reads and writes SFF files, handing every read out through one reused record. Opening parses the
 * common header and sets LastAddress to the first record; ReadNextSample steps over an index found
 * there, lets the record parse itself and moves LastAddress on, while EndOfReads decides ahead
 * whether another read follows. The writer builds its header from the open reader's, writes each
 * record from its current fields and enters the read count only in Close, when it is known.
 * Headers and records are padded to multiples of 8 bytes.
 */
#include "foundation-legacy/SffParser.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/RamLog.h"
#include "platform/Assert.h"

#include <filesystem>
#include <stdexcept>

namespace legacy {

using platform::Assert;

namespace {

// The header fields up to the flow characters: 4 + 4 + 8 + 4 + 4 + 2 + 2 + 2 + 1 bytes.
constexpr int64_t kFixedHeaderSize = 31;
constexpr int64_t kReadHeaderFixedSize = 16;
constexpr int64_t kMinSffFileSize = 256;
// Bounds the arrays that a damaged base count could make ReadData allocate.
constexpr int kMaxBasesPerRead = 3000;
constexpr int kHighestSffQuality = 93;

uint16_t BE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t BE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint64_t BE64(const uint8_t* p) { return uint64_t(BE32(p)) << 32 | BE32(p + 4); }

// 31 gives 32, and 32 stays 32.
int64_t RoundUp8(int64_t offset) { return (offset + 7) / 8 * 8; }

[[noreturn]] void UnexpectedEnd() { throw ENgsError("readSample - Unexpected end of file!"); }

void ReadExactly(TReadCachedStream& stream, void* target, size_t count) {
  if (count > 0 && stream.Read(target, count) != count) UnexpectedEnd();
}

} // namespace

// ---- The read record's byte layout ----

void TSFFRead::Read() {
  Assert(RStream != nullptr, "The SFF read has no stream");
  ReadData(ReadHeader());
}

// Refreshes the header fields only; flow values, bases and qualities keep what they held before.
void TSFFRead::ReadOver() {
  Assert(RStream != nullptr, "The SFF read has no stream");
  SkipData(ReadHeader());
}

// Returns the offset where the record starts, from which ReadData and SkipData work out its end,
// and leaves the stream on the first data byte. The flow count is taken from the parser because
// the record itself does not store one.
int64_t TSFFRead::ReadHeader() {
  const auto* reader = dynamic_cast<const TSffParser*>(ParentParser);
  Assert(reader != nullptr, "The SFF read has no reader");
  FlowsPerRead = reader->FileHeader.NoOfFlowsPerRead;
  TReadCachedStream& stream = *RStream;
  const int64_t start = stream.Position();
  const int64_t fileSize = stream.GetFileSize();
  uint8_t fixed[kReadHeaderFixedSize];
  ReadExactly(stream, fixed, sizeof fixed);
  HdrLength = BE16(fixed);
  const uint16_t nameLength = BE16(fixed + 2);
  const uint32_t bases = BE32(fixed + 4);
  FClipQualLeft = BE16(fixed + 8);
  FClipQualRight = BE16(fixed + 10);
  // The Orig fields keep the adaptor clips as stored in the file; the writer uses the FClip
  // fields.
  FClipAdaptLeft = ClipAdaptLeftOrig = BE16(fixed + 12);
  FClipAdaptRight = ClipAdaptRightOrig = BE16(fixed + 14);

  if (HdrLength < 1 || HdrLength > 255)
    throw ENgsError("Invalid header length: " + std::to_string(HdrLength));
  if (bases < 1 || bases > kMaxBasesPerRead)
    throw ENgsError("Invalid number of bases: " + std::to_string(bases));
  NoOfBases = static_cast<int>(bases);
  if (FClipAdaptRight > bases)
    throw ENgsError("Invalid right clip adapter: " + std::to_string(FClipAdaptRight));
  if (FClipAdaptLeft > bases)
    throw ENgsError("Invalid left clip adapter: " + std::to_string(FClipAdaptLeft));
  // Quality clips beyond the read are refused like the adaptor clips.
  if (FClipQualRight > bases)
    throw ENgsError("Invalid right clip quality: " + std::to_string(FClipQualRight));
  if (FClipQualLeft > bases)
    throw ENgsError("Invalid left clip quality: " + std::to_string(FClipQualLeft));
  // The name must fit into the read header, else the data would be read from inside it.
  if (nameLength == 0 || kReadHeaderFixedSize + nameLength > HdrLength)
    throw ENgsError("Invalid sample name length: " + std::to_string(nameLength));
  Name.resize(nameLength);
  ReadExactly(stream, Name.data(), nameLength);
  // At least one byte must follow the header. Positioning by the stored length, not by the name's
  // end, skips the padding after the name.
  if (start + HdrLength >= fileSize) throw ENgsError("File is damaged. Cannot get header length!");
  stream.SetPosition(start + HdrLength);
  return start;
}

void TSFFRead::ReadData(int64_t RecordStart) {
  Trimmed = true;
  Assert(FlowsPerRead != 0, "FlowsPerRead is 0");
  TReadCachedStream& stream = *RStream;
  const size_t n = static_cast<size_t>(NoOfBases);
  // Two bytes per flow, then one byte per base each for flow index, base and quality. A record at
  // 1000 with a 32-byte header, 800 flows and 250 bases ends at 1000 + 32 + 1600 + 750 = 3382, and
  // the next one starts at 3384.
  const int64_t dataEnd = RecordStart + HdrLength + int64_t(FlowsPerRead) * 2 + int64_t(n) * 3;
  // Checked before the arrays are touched, so a truncated record does not replace the previous
  // data.
  if (dataEnd > stream.GetFileSize()) UnexpectedEnd();

  FlowValues.resize(FlowsPerRead);
  ReadExactly(stream, FlowValues.data(), FlowValues.size() * 2);
  // Turns each value into host order in place; BE16 has read both bytes before the value is
  // overwritten.
  for (uint16_t& value : FlowValues) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    value = BE16(bytes);
  }
  FlowIndex.resize(n);
  ReadExactly(stream, FlowIndex.data(), n);
  Bases.resize(n);
  ReadExactly(stream, Bases.data(), n);
  FQualBytes.resize(n);
  ReadExactly(stream, FQualBytes.data(), n);
  // Entry 0 is a placeholder, so that the quality of base i, counted from 1, is QVMX[i].
  // CheckSffRead and the writer rely on this.
  QVMX.resize(n + 1);
  QVMX[0] = 0;
  for (size_t i = 0; i < n; ++i)
    QVMX[i + 1] = FQualBytes[i];
  // The last read of a file may lack its padding.
  stream.SetPosition(RoundUp8(dataEnd));
}

// Must compute the same end as ReadData, or skipped and fully read records would lead to different
// next addresses.
void TSFFRead::SkipData(int64_t RecordStart) {
  const int64_t dataEnd =
      RecordStart + HdrLength + int64_t(FlowsPerRead) * 2 + int64_t(NoOfBases) * 3;
  if (dataEnd > RStream->GetFileSize()) UnexpectedEnd();
  RStream->SetPosition(RoundUp8(dataEnd));
}

// ---- TSffParser ----

TSffParser::TSffParser() : PermaSample(std::make_unique<TSFFRead>(this)) {}

TSffParser::~TSffParser() = default;

void TSffParser::Clear() {
  TParserR::Clear();
  PermaSample->Clear();
  PermaSample->RStream = nullptr; // the stream is gone
  ClearHeader();
  FCountUnknown = false;
}

// Bytes 0, 0, 0, 1 give "0001". A byte above 9 gives a character that is not a digit, so such a
// version cannot match the supported one.
std::string TSffParser::VersionString(const uint8_t (&Version)[4]) {
  std::string text;
  for (uint8_t byte : Version)
    text += static_cast<char>('0' + byte);
  return text;
}

bool TSffParser::OpenFile(const std::string& aFileName) {
  if (!TParserR::OpenFile(aFileName)) return false;
  if (Stream->GetFileSize() < kMinSffFileSize) {
    AddError("Invalid SFF file size!");
    Stream.reset();
    return false;
  }
  // The record only borrows the stream, which the parser owns; Clear takes the pointer back.
  PermaSample->RStream = Stream.get();
  const bool valid = ReadFileHeader();
  GoToFirstSample();
  return valid;
}

bool TSffParser::ReadFileHeader() {
  Stream->SetPosition(0);
  uint8_t fixed[kFixedHeaderSize];
  if (Stream->Read(fixed, sizeof fixed) != sizeof fixed) {
    AddError("Cannot read SFF header.");
    return false;
  }
  RSffFileHeader& h = FileHeader;
  h.MagicNumber = BE32(fixed);
  std::copy(fixed + 4, fixed + 8, h.Version);
  h.IndexOffset = BE64(fixed + 8);
  h.IndexLength = BE32(fixed + 16);
  h.NoOfReads = BE32(fixed + 20);
  h.HeaderLength = BE16(fixed + 24);
  h.KeyLength = BE16(fixed + 26);
  h.NoOfFlowsPerRead = BE16(fixed + 28);
  h.FlowgramCode = fixed[30];
  if (h.MagicNumber != kSffMagic) {
    AddError("This is not a valid SFF file! Header magic number is " +
             std::to_string(h.MagicNumber));
    return false;
  }
  if (VersionString(h.Version) != "0001") {
    AddError("Unsupported version! Header version number is " + VersionString(h.Version));
    return false;
  }
  const int64_t fileSize = Stream->GetFileSize();
  if (h.IndexOffset > static_cast<uint64_t>(fileSize)) {
    AddError("Invalid SFF header offset.");
    return false;
  }
  // Every read carries one value per flow: a header without flows belongs to no readable file.
  if (h.NoOfFlowsPerRead == 0) {
    AddError("File is damaged. The SFF header gives 0 flows per read.");
    return false;
  }
  Count = h.NoOfReads;
  // A writer that never finished its file leaves the count 0: the reads go to the end of the data.
  FCountUnknown = h.NoOfReads == 0;
  if (FCountUnknown)
    AddWarning("The SFF header gives 0 reads (was the file completed?): the reads are read to the "
               "end of the data. " +
               FileName);
  if (h.FlowgramCode != 1) AddWarning("Flowgram code is : " + std::to_string(h.FlowgramCode));
  // With 800 flows and a 4-byte key this is 31 + 800 + 4 = 835, so a header length of 840 is
  // accepted and 834 refused.
  const int64_t keyEnd = kFixedHeaderSize + h.NoOfFlowsPerRead + h.KeyLength;
  // The header must hold the flow characters and the key, and end inside the file.
  if (keyEnd > fileSize || h.HeaderLength < keyEnd || h.HeaderLength > fileSize) {
    AddError("File is damaged. Cannot get header length!");
    return false;
  }
  // The stream still stands right behind the fixed fields, so these two reads must keep this
  // order. The move to HeaderLength then skips any padding.
  h.FlowChars = Stream->ReadStringA(h.NoOfFlowsPerRead);
  h.KeySequence = Stream->ReadStringA(h.KeyLength);
  Stream->SetPosition(h.HeaderLength);
  return true;
}

void TSffParser::GoToFirstSample() {
  TParserR::GoToFirstSample();
  LastAddress = FileHeader.HeaderLength;
  // Set before any read is taken, so that a file without reads is already complete here.
  ReadCompleted = EndOfReads(LastAddress);
}

bool TSffParser::EndOfReads(int64_t Next) {
  if (!FCountUnknown && CountTemp >= Count) return true;
  // Next is a local copy: looking past the index does not move LastAddress, and ReadNextSample
  // makes the same step itself.
  if (IndexExists() && static_cast<uint64_t>(Next) == FileHeader.IndexOffset)
    Next += RoundUp8(FileHeader.IndexLength);
  if (Next >= FileSize()) return true;
  if (!FCountUnknown) return false;
  // Without a count, zero bytes where the next read header would begin are no read.
  uint8_t length[2] = {0, 0};
  // Moves the shared stream; this does no harm because ReadNextSample positions it again before
  // reading. The two bytes would be the header length, which is never 0 in an accepted read.
  Stream->SetPosition(Next);
  return Stream->Read(length, 2) < 2 || BE16(length) == 0;
}

void TSffParser::setCount() {
  // CountTemp goes up by one with each ReadNextSample, so it gives the total only after a full
  // pass.
  if (FCountUnknown) Count = CountTemp;
}

TSample* TSffParser::ReadNextSample() {
  Assert(Stream != nullptr, "No file is open");
  const int64_t fileSize = FileSize();
  Assert(LastAddress < fileSize,
         "Premature file end: " + std::to_string(LastAddress) + "  " + std::to_string(fileSize));
  // Counted before EndOfReads runs below, which compares the number including this read with the
  // header's count.
  ++CountTemp;
  PermaSample->Clear();
  // The index may stand before, between or after the reads; its length is padded to 8 bytes.
  if (IndexExists() && static_cast<uint64_t>(LastAddress) == FileHeader.IndexOffset) {
    LastAddress += RoundUp8(FileHeader.IndexLength);
    if (LastAddress + 8 > fileSize) UnexpectedEnd();
  }
  Stream->SetPosition(LastAddress);
  PermaSample->Read();
  LastAddress = Stream->Position();
  // Reads end at the header's count or at the file end, which an index may reach.
  ReadCompleted = EndOfReads(LastAddress);
  // Must stay behind the updates of LastAddress and ReadCompleted: if it threw before them, the
  // next call would parse the same record again.
  CheckSffRead();
  return PermaSample.get();
}

// Bases are IUPAC nucleotide letters and qualities Phred values a FASTQ file can hold (0 to 93);
// a read with anything else is refused after the reader has moved past it.
void TSffParser::CheckSffRead() {
  const TSFFRead& read = *PermaSample;
  const std::string_view name = ngs_text::TrimNameEnd(read.Name);
  // Only the length of the trimmed view is used, and the view is not touched after the name has
  // been shortened.
  PermaSample->Name.resize(name.size());
  CheckRead(read.Name, read.Bases, ngs_text::TLetters::Nucleotides);
  for (size_t i = 1; i < read.QVMX.size(); ++i)
    if (read.QVMX[i] > kHighestSffQuality)
      throw ENgsBadRead("Invalid quality value " + std::to_string(read.QVMX[i]) + " at position " +
                        std::to_string(i) + "." + RecordRef(read.Name));
}

RSffDetails TSffParser::GetDetails() const {
  Assert(Stream != nullptr, "No file is open");
  RSffDetails details;
  details.NoOfReads = Count;
  details.FileSize = static_cast<uint64_t>(FileSize());
  details.Indexed = IndexExists();
  details.KeySequence = FileHeader.KeySequence;
  details.FlowChars = FileHeader.FlowChars;
  return details;
}

std::string TSffParser::GetDetails2() const {
  return "File: " + std::filesystem::path(FileName).filename().string() +
         "\r\nFileHeader.FlowChars: " + FileHeader.FlowChars +
         "\r\nFileHeader.KeySequence: " + FileHeader.KeySequence + "\r\n";
}

// ---- TParserWSff ----

TParserWSff::TParserWSff(TParserR* aParserR) : TParserW(aParserR) {}

TParserWSff::~TParserWSff() { CloseOrAbandon(); }

bool TParserWSff::OpenFileW(const std::string& aFileName) {
  SFFReader = dynamic_cast<TSffParser*>(ParserR);
  if (!SFFReader) {
    if (Log)
      Log->AddError("SFF files can only be written from SFF files: FASTA and FASTQ reads have no "
                    "flowgram. " +
                    aFileName);
    return false;
  }
  if (!TParserW::OpenFileW(aFileName)) return false;
  Assert(OutStream != nullptr, "SFF writer object is NIL!");
  RSffFileHeader h = SFFReader->FileHeader;
  Assert(h.MagicNumber == kSffMagic, "The SFF reader has no SFF header");
  // 31 + 800 + 4 = 835 bytes become 840, and the last PutZeros fills the remaining 5. The length
  // field has 16 bits, hence the limit of 65535.
  const int64_t headerLength =
      RoundUp8(kFixedHeaderSize + int64_t(h.NoOfFlowsPerRead) + int64_t(h.KeyLength));
  if (headerLength > 65535) throw std::out_of_range("SFF header longer than 65535 bytes");
  PutBE32(kSffMagic);
  // The length is given explicitly because the literal begins with a zero byte, at which a plain C
  // string would end.
  Put(std::string_view("\0\0\0\1", 4));
  // Offset and length stay 0 even when the source has an index: none is written, and IndexExists
  // is then false for the new file.
  PutBE32(0); // index offset, 8 bytes
  PutBE32(0);
  PutBE32(0); // index length
  PutBE32(0); // reads: set when the file is completed
  PutBE16(static_cast<uint64_t>(headerLength));
  PutBE16(h.KeyLength);
  PutBE16(h.NoOfFlowsPerRead);
  Put(static_cast<char>(h.FlowgramCode));
  Put(h.FlowChars);
  Put(h.KeySequence);
  PutZeros(static_cast<size_t>(headerLength - OutputPosition()));
  return true;
}

// Throws for a value that does not fit, where a plain cast would silently store a wrong length or
// clip.
void TParserWSff::PutBE16(uint64_t Value) {
  if (Value > 0xFFFF) throw std::out_of_range("Range check error: " + std::to_string(Value));
  Put(static_cast<char>(Value >> 8));
  Put(static_cast<char>(Value));
}

void TParserWSff::PutBE32(uint64_t Value) {
  if (Value > 0xFFFFFFFF) throw std::out_of_range("Range check error: " + std::to_string(Value));
  PutBE16(Value >> 16);
  PutBE16(Value & 0xFFFF);
}

void TParserWSff::PutZeros(size_t Count) {
  for (size_t i = 0; i < Count; ++i)
    Put('\0');
}

void TParserWSff::WriteSampleAsSFF(const TSample& Sample) {
  Assert(OutStream != nullptr, "SFF writer object is NIL!");
  const auto* read = dynamic_cast<const TSFFRead*>(&Sample);
  Assert(read != nullptr, "Only SFF reads can be written to an SFF file");
  const uint16_t flows = SFFReader->FileHeader.NoOfFlowsPerRead;
  Assert(flows > 0, "The SFF reader's header has no flows");
  const size_t n = static_cast<size_t>(std::max(read->NoOfBases, 0));
  // The record stores the base count once and no flow count, so arrays of other sizes would shift
  // everything that follows them in the file.
  Assert(read->FlowValues.size() == flows && read->FlowIndex.size() == n &&
             read->Bases.size() == n && read->QVMX.size() == n + 1,
         "The SFF read is incomplete");
  // The header length as stored is kept while the name fits into it, so that reads are copied
  // byte for byte; a read renamed beyond it gets the length its name needs.
  const int64_t needed = kReadHeaderFixedSize + int64_t(read->Name.size());
  const int64_t headerLength =
      read->HdrLength % 8 == 0 && read->HdrLength >= needed ? read->HdrLength : RoundUp8(needed);
  PutBE16(static_cast<uint64_t>(headerLength));
  PutBE16(read->Name.size());
  PutBE32(n);
  // The current clip points are written, not the Orig values.
  PutBE16(read->FClipQualLeft);
  PutBE16(read->FClipQualRight);
  PutBE16(read->FClipAdaptLeft);
  PutBE16(read->FClipAdaptRight);
  Put(read->Name);
  PutZeros(static_cast<size_t>(headerLength - kReadHeaderFixedSize) - read->Name.size());
  for (uint16_t value : read->FlowValues)
    PutBE16(value);
  Put(std::string_view(reinterpret_cast<const char*>(read->FlowIndex.data()), n));
  Put(read->Bases);
  // Starts at 1 to leave out the placeholder. Qualities are held as int16_t but stored in one
  // byte, hence the range check.
  for (size_t i = 1; i <= n; ++i) {
    const int16_t q = read->QVMX[i];
    if (q < 0 || q > 255) throw std::out_of_range("Range check error: " + std::to_string(q));
    Put(static_cast<char>(q));
  }
  // Pads by file position, which equals padding the record because the common header and earlier
  // records end on multiples of 8.
  PutZeros(static_cast<size_t>(RoundUp8(OutputPosition()) - OutputPosition()));
}

bool TParserWSff::Close() {
  if (!OutStream) return true;
  try {
    // Buffered bytes must reach the end of the file before the position moves back to the header,
    // or they would land behind the count and overwrite it.
    FlushBuffer();
    // Written by hand, since PutBE32 would append the value to the output. 300 reads give 0, 0, 1,
    // 44.
    const uint8_t count[4] = {
        static_cast<uint8_t>(NoOfSamplesTemp >> 24), static_cast<uint8_t>(NoOfSamplesTemp >> 16),
        static_cast<uint8_t>(NoOfSamplesTemp >> 8), static_cast<uint8_t>(NoOfSamplesTemp)};
    // The offset from which ReadFileHeader takes NoOfReads; OpenFileW left a 0 there.
    OutStream->SetPosition(20);
    OutStream->WriteBuffer(count, sizeof count);
  } catch (const std::exception& e) {
    if (Log) Log->AddError(e.what());
    OutStream.reset();
    return false;
  }
  return TParserW::Close();
}

} // namespace legacy
