/*
 * Holds what the readers and writers of read files share: the file type by extension, a growing
 * input buffer, checks on a read, and buffered output. In a reader the unread bytes lie in Buff
 * between FBuffPos and FBuffEnd; Refill brings more, and GoToFirstSample starts another pass. A
 * writer is opened, takes reads through WriteSample, which picks the format by OutType and
 * collects bytes in FOut, and is completed by Close. A bad read raises ENgsBadRead, which
 * NextReadOrSkip turns into a log entry and a count.
 */
#include "foundation-legacy/NgsParser.h"

#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/FastqParser.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/RamLog.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"
#include "platform/RegularFile.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>

namespace legacy {

using platform::Assert;

namespace {

// Only the last extension counts: "Reads.FASTQ" gives ".fastq", "a.fastq.gz" gives ".gz". The cast
// to unsigned char is needed because tolower is undefined for negative values.
std::string LowerExtension(std::string_view FileName) {
  std::string ext = std::filesystem::path(FileName).extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

} // namespace

bool IsSffFile(std::string_view FileName) { return LowerExtension(FileName) == ".sff"; }

bool IsFastqFile(std::string_view FileName) {
  const std::string ext = LowerExtension(FileName);
  return ext == ".fastq" || ext == ".fq";
}

// Only ENgsBadRead is absorbed; other exceptions pass through and end the caller's loop. Refused
// grows with each refused read, which marks the null result as a skipped read.
TSample* NextReadOrSkip(TParserR& Reader, TRamLog& Log, uint64_t& Refused) {
  try {
    return Reader.ReadNextSample();
  } catch (const ENgsBadRead& e) {
    Log.AddError(e.what());
    ++Refused;
    return nullptr;
  }
}

void LogRefusedReads(TRamLog& Log, uint64_t Refused) {
  if (Refused > 0)
    Log.AddWarn(std::to_string(Refused) + (Refused == 1 ? " read was" : " reads were") +
                " refused and left out.");
}

TNgFileType GetNgFileType(const std::string& FileName) {
  if (sequence::IsFastaFile(FileName)) return ftFastA;
  if (IsFastqFile(FileName)) return ftFastQ;
  if (IsSffFile(FileName)) return ftSFF;
  throw ENgsError("Unsupported file type: \r\n" + FileName);
}

// ---- TParserR ----

TParserR::TParserR() = default;
TParserR::~TParserR() = default;

void TParserR::Clear() {
  ReadCompleted = false;
  FileName.clear();
  LastAddress = 0;
  Count = 0;
  CountTemp = 0;
  Stream.reset();
  ResetBuffer();
}

bool TParserR::OpenFile(const std::string& aFileName) {
  Clear();
  // Raises "File does not exist!" for a missing file.
  if (foundation::FileIsLocked(aFileName)) return false;
  FileName = aFileName;
  Stream = std::make_unique<TReadCachedStream>(aFileName, ReadBufSize);
  // An empty file is refused here, so after true the stream has at least one byte.
  if (Stream->GetFileSize() == 0) {
    AddError("The file is empty: " + aFileName);
    Stream.reset();
    return false;
  }
  return true;
}

// Prepares another pass over the same file. The buffered bytes belong to the old position and must
// go, and the end mark must be cleared or Refill would return false at once. Count is kept, unlike
// in Clear.
void TParserR::GoToFirstSample() {
  Assert(Stream != nullptr, "No file is open");
  ResetBuffer();
  LastAddress = 0;
  CountTemp = 0;
  ReadCompleted = false;
  Stream->SetPosition(0);
}

TSample* TParserR::ReadNextSample() { throw ENgsError("Abstract method ReadNextSample"); }

int64_t TParserR::FileSize() const { return Stream ? Stream->GetFileSize() : 0; }

void TParserR::AddError(const std::string& Message) {
  if (Log) Log->AddError(Message);
}

void TParserR::AddWarning(const std::string& Message) {
  if (Log) Log->AddWarn(Message);
}

// With CountTemp 7 and the name r1 in a.fq the result is ' (record 7 "r1" of a.fq)'.
std::string TParserR::RecordRef(std::string_view Name) const {
  std::string ref = " (record " + std::to_string(CountTemp);
  if (!Name.empty()) ref += " \"" + std::string(Name) + "\"";
  return ref + " of " + FileName + ")";
}

namespace {

// Going through uint8_t keeps codes above 127 positive. The character itself is added only when
// printable: 'N' gives "code 78, 'N'", a tab just "code 9".
std::string ByteText(char c) {
  const auto code = static_cast<uint8_t>(c);
  std::string text = "code " + std::to_string(code);
  if (code >= 0x20 && code < 0x7F) text += std::string(", '") + c + "'";
  return text;
}

} // namespace

// The name is checked first because the later messages quote it; a name with control bytes is
// itself left out of its message. The length test comes before the scan of the letters. Positions
// in the messages are 1-based, so index 4 is reported as 5.
void TParserR::CheckRead(std::string_view Name, std::string_view Bases,
                         ngs_text::TLetters Letters) const {
  if (const size_t at = ngs_text::FirstControlByte(Name); at != std::string_view::npos)
    throw ENgsBadRead("Invalid character (" + ByteText(Name[at]) + ") at position " +
                      std::to_string(at + 1) + " of the read name." + RecordRef({}));
  if (Bases.size() > MaxReadLength) throw ENgsBadRead(TooLong(Name));
  if (const size_t at = ngs_text::FirstInvalidLetter(Bases, Letters); at != std::string_view::npos)
    throw ENgsBadRead("Invalid base (" + ByteText(Bases[at]) + ") at position " +
                      std::to_string(at + 1) + "." + RecordRef(Name));
}

std::string TParserR::TooLong(std::string_view Name) const {
  return "The read is longer than " + std::to_string(MaxReadLength) +
         " bases, the longest read this reader takes." + RecordRef(Name);
}

// Looks for a zero byte in the first 65536 bytes at most. Needs an open stream, and rewinds it
// afterwards so that parsing starts at the first byte. True means refused: the error is logged and
// the stream is closed.
bool TParserR::RefuseBinary() {
  std::vector<char> head(static_cast<size_t>(std::min<int64_t>(FileSize(), 0x10000)));
  Stream->SetPosition(0);
  const size_t got = Stream->Read(head.data(), head.size());
  Stream->SetPosition(0);
  if (std::memchr(head.data(), 0, got) == nullptr) return false;
  AddError(std::string(foundation::kBinaryNotText) + "\r\n" + FileName);
  Stream.reset();
  return true;
}

void TParserR::ResetBuffer() {
  FBuffPos = FBuffEnd = 0;
  FBuffOffset = 0;
  FStreamDone = false;
}

// Drops the bytes before index Keep, moves the rest to the front and fills the space behind. With
// FBuffEnd 100, FBuffPos 80 and Keep 70, 30 bytes move, FBuffPos becomes 10 and FBuffOffset grows
// by 70. Indexes a caller holds must be lowered by Keep, and pointers into Buff are invalid
// afterwards because it may be reallocated.
bool TParserR::Refill(size_t Keep) {
  if (FStreamDone || !Stream) return false;
  Keep = std::min(Keep, FBuffEnd);
  const size_t unread = FBuffEnd - Keep;
  if (Keep > 0 && unread > 0) std::memmove(Buff.data(), Buff.data() + Keep, unread);
  FBuffOffset += static_cast<int64_t>(Keep);
  // The subtraction is unsigned; the minimum stops it at 0 when Keep lies behind FBuffPos.
  FBuffPos -= std::min(FBuffPos, Keep);
  FBuffEnd = unread;
  // A record that fills more than half of the buffer makes it grow, never cut.
  if (Buff.size() < FFirstBlock) Buff.resize(FFirstBlock);
  // Doubling leaves at least half of the buffer free for reading: 60 unread bytes of 100 give a
  // size of 200 with 140 free.
  if (unread * 2 > Buff.size()) Buff.resize(Buff.size() * 2);
  // The buffer is the cache here: its blocks go straight from the file into it.
  size_t added = 0;
  Stream->DisableCache();
  while (FBuffEnd < Buff.size()) {
    const size_t got = Stream->Read(Buff.data() + FBuffEnd, Buff.size() - FBuffEnd);
    if (got == 0) {
      FStreamDone = true;
      break;
    }
    FBuffEnd += got;
    added += got;
  }
  Stream->EnableCache();
  LastAddress += static_cast<int64_t>(added);
  // Noting the end together with the last bytes lets the next call return false before it moves
  // anything.
  if (Stream->Position() >= Stream->GetFileSize()) FStreamDone = true;
  return added > 0;
}

// Line ends may continue in the next block, so the search goes on after a refill that discards all
// it has skipped. False means that nothing but line ends was left.
bool TParserR::SkipLineEnds() {
  for (;;) {
    while (FBuffPos < FBuffEnd && (Buff[FBuffPos] == '\r' || Buff[FBuffPos] == '\n'))
      ++FBuffPos;
    if (FBuffPos < FBuffEnd) return true;
    if (!Refill(FBuffPos)) return false;
  }
}

// ---- TParserW ----

TParserW::TParserW(TParserR* aParserR) : ParserR(aParserR) {
  // The offset is copied once, at construction, so the reader's encoding must be settled before
  // the writer is created.
  if (auto* fastq = dynamic_cast<TFSQParser*>(aParserR))
    EncOffset = TFSQParser::Encoding2Offset(fastq->Encoding());
}

TParserW::~TParserW() { CloseOrAbandon(); }

// More uncaught exceptions than at opening mean that the writer is being destroyed by an exception
// thrown since then; the output is incomplete and is discarded instead of finished. Comparing
// counts lets a writer opened during such an unwinding still close normally: 1 at opening and 1
// now is no increase.
void TParserW::CloseOrAbandon() noexcept {
  if (std::uncaught_exceptions() > FUncaughtAtOpen) {
    Abandon();
    return;
  }
  try {
    Close();
  } catch (...) {
    // Close reports its failures in the log; a destructor cannot do more.
  }
}

void TParserW::Abandon() noexcept {
  if (OutStream) OutStream->Discard();
  OutStream.reset();
  FOutLen = 0;
}

void TParserW::Clear() {
  // A file still open is completed first (its buffered bytes and, for SFF, its read count).
  Close();
  FileName.clear();
  NoOfSamples = 0;
  NoOfSamplesTemp = 0;
  FOutLen = 0;
  FFlushed = 0;
  OutStream.reset();
}

bool TParserW::OpenFileW(const std::string& OupFileName) {
  Clear();
  // Raises ENgsError for an unknown extension before the output file is touched.
  OutType = GetNgFileType(OupFileName);
  if (ParserR && !ParserR->FileName.empty() &&
      platform::IsSameFile(OupFileName, ParserR->FileName)) {
    if (Log)
      Log->AddError("The output file is the input file: " + OupFileName +
                    "\r\nChoose another output file.");
    return false;
  }
  // A missing file counts as not in use, so new names pass.
  if (IsFileInUse(OupFileName)) return false;
  FileName = OupFileName;
  FUncaughtAtOpen = std::uncaught_exceptions();
  OutStream = std::make_unique<TWriteCachedStream>(OupFileName, static_cast<int>(BufSize));
  // The buffer has at least 65536 bytes even for a small BufSize; Put for one byte relies on it
  // not being empty.
  FOut.resize(std::max<size_t>(BufSize, 0x10000));
  FOutLen = 0;
  return true;
}

// The first result is the one to test: a failure is logged and drops the stream, so a second call
// finds nothing open and returns true.
bool TParserW::Close() {
  if (!OutStream) return true;
  try {
    FlushBuffer();
    OutStream->Close();
    OutStream.reset();
    return true;
  } catch (const std::exception& e) {
    if (Log) Log->AddError(e.what());
    OutStream.reset();
    return false;
  }
}

void TParserW::FlushBuffer() {
  if (FOutLen == 0) return;
  OutStream->WriteBuffer(FOut.data(), FOutLen);
  FFlushed += static_cast<int64_t>(FOutLen);
  FOutLen = 0;
}

// Bytes that do not fit cause a flush first, which keeps the output in order. With 65000 of 65536
// bytes used, 1000 more are copied to the start of the emptied buffer; a piece larger than the
// whole buffer goes directly to the stream.
void TParserW::Put(std::string_view Bytes) {
  if (Bytes.empty()) return;
  if (FOutLen + Bytes.size() > FOut.size()) {
    FlushBuffer();
    if (Bytes.size() > FOut.size()) {
      OutStream->WriteBuffer(Bytes.data(), Bytes.size());
      FFlushed += static_cast<int64_t>(Bytes.size());
      return;
    }
  }
  std::memcpy(FOut.data() + FOutLen, Bytes.data(), Bytes.size());
  FOutLen += Bytes.size();
}

void TParserW::Put(char Byte) {
  if (FOutLen == FOut.size()) FlushBuffer();
  FOut[FOutLen++] = Byte;
}

void TParserW::WriteSample(const TSample& Sample) {
  ++NoOfSamplesTemp;
  switch (OutType) {
  case ftFastQ:
    WriteAsFastq(Sample);
    return;
  case ftFastA:
    WriteAsFasta(Sample);
    return;
  case ftSFF:
    WriteAsSff(Sample);
    return;
  case ftNone:
    break;
  }
  throw ENgsError("Unknown file TYPE");
}

// The base writer has no SFF output; CreateParserW supplies TParserWSff for that type.
void TParserW::WriteAsSff(const TSample&) { throw ENgsError("Unknown file TYPE"); }

// Cuts the bases and the quality text by the same numbers, so both keep equal lengths. ClipLeft is
// 1-based: with ClipLeft 5 and 10 good bases, from is 4 and letters 5 to 14 are returned. A start
// behind the end or a count of 0 gives an empty text.
std::string_view TParserW::Chosen(const TSample& Sample, std::string_view Text) const {
  if (!TrimEnds && !BarCodeClip) return Text;
  const int count = Sample.NoOfGoodBases();
  const size_t from = static_cast<size_t>(Sample.ClipLeft() - 1);
  if (count == 0 || from >= Text.size()) return {};
  return Text.substr(from, static_cast<size_t>(count));
}

void TParserW::WriteAsFasta(const TSample& Sample) {
  Assert(OutStream != nullptr, "No output file is open");
  Put('>');
  Put(Sample.Name);
  Put('\n');
  Put(Chosen(Sample, Sample.Bases));
  Put('\n');
}

void TParserW::WriteAsFastq(const TSample& Sample) {
  Assert(OutStream != nullptr, "No output file is open");
  // Tested before the first Put, so a read without qualities leaves no partial record in the
  // output.
  if (!Sample.HasQualities()) throw ENgsError("Cannot convert Fasta to Fastq!");
  Put('@');
  Put(Sample.Name);
  Put('\n');
  Put(Chosen(Sample, Sample.Bases));
  Put('\n');
  Put('+');
  if (!CompactFastQ) Put(Sample.Name);
  Put('\n');
  if (const std::string* quality = Sample.QualityText()) {
    Put(Chosen(Sample, *quality));
  } else {
    // Quality characters straight from the values, into the output buffer.
    int from = 1;
    // QVMX holds its values from index 1, so the last index equals the number of bases. With
    // ClipLeft 5 and 10 good bases the loop runs from 5 to 14, the same range that Chosen cuts
    // from the bases.
    int to = static_cast<int>(Sample.QVMX.size()) - 1;
    if (TrimEnds || BarCodeClip) {
      from = Sample.ClipLeft();
      to = std::min(to, from + Sample.NoOfGoodBases() - 1);
    }
    for (int i = from; i <= to; ++i)
      Put(static_cast<char>(Sample.QVMX[static_cast<size_t>(i)] + EncOffset));
  }
  Put('\n');
}

std::string TParserW::QVsToQualityString(const RQual& QVMX) const {
  std::string text;
  // Starts at 1 because element 0 belongs to no base. A value of 30 with an EncOffset of 33
  // becomes code 63, '?'.
  for (size_t i = 1; i < QVMX.size(); ++i)
    text += static_cast<char>(QVMX[i] + EncOffset);
  return text;
}

} // namespace legacy
