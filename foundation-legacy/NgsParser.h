#pragma once
// The bases of every read-file reader and writer. A reader opens a file, goes to its first read
// and hands out the next read until ReadCompleted; the text readers (FASTQ, FASTA) cut records out
// of one large byte buffer by position. A writer opens an output file, counts the reads written
// and writes FASTA and FASTQ itself (SFF through its descendant), building its output in one
// large buffer. The file type follows the extension.
#include "foundation-legacy/NgsRead.h"
#include "foundation-legacy/NgsTextScan.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

class TRamLog;
class TReadCachedStream;
class TWriteCachedStream;

enum TNgFileType { ftNone, ftFastQ, ftSFF, ftFastA };

bool IsSffFile(std::string_view FileName);
bool IsFastqFile(std::string_view FileName);
// FASTA, FASTQ or SFF by extension; any other name raises ENgsError
// ("Unsupported file type: " CR LF name).
TNgFileType GetNgFileType(const std::string& FileName);

// A file that cannot be read or written as asked (unsupported type, damaged record, ...).
class ENgsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One read refused for what it holds (a byte that is no base, a quality out of range, a read too
// long). The reader has moved past it: the next ReadNextSample goes on with the next read.
class ENgsBadRead : public ENgsError {
public:
  using ENgsError::ENgsError;
};

// The reader's next read, or null for a read it refused: the refusal goes to Log as an error and
// is counted in Refused; the reader has moved past it, so a pass goes on with the next read.
TSample* NextReadOrSkip(TParserR& Reader, TRamLog& Log, uint64_t& Refused);
// After a pass: "N reads were refused and left out." as a warning when any were.
void LogRefusedReads(TRamLog& Log, uint64_t Refused);

// The longest read the text readers take, in bases (64 MiB): the longest reads and the bacterial
// genomes read through them are far shorter, and a longer record would hold several times its
// size in memory.
inline constexpr uint32_t kMaxReadLength = 64u << 20;

class TParserR {
public:
  TParserR();
  virtual ~TParserR();
  TParserR(const TParserR&) = delete;
  TParserR& operator=(const TParserR&) = delete;

  TRamLog* Log = nullptr; // not owned; errors found while opening go here
  uint32_t Count = 0;     // reads in the file, when known
  uint32_t CountTemp = 0; // reads handed out since GoToFirstSample
  std::string BarcodeID;
  std::string FileName;
  int ReadBufSize = 0x50000;
  // SFF: file offset of the next read; text readers: bytes taken from the stream so far.
  int64_t LastAddress = 0;
  bool ReadCompleted = false;
  std::unique_ptr<TReadCachedStream> Stream;
  // Reads longer than this many bases are refused (FASTA and FASTQ; SFF reads hold 3000 at most).
  uint32_t MaxReadLength = kMaxReadLength;

  virtual void Clear();
  virtual void GoToFirstSample();
  // The reader's one record, refilled with the next read (valid until the next call).
  virtual TSample* ReadNextSample();
  // False (with the reason in the log) for a file that cannot be read.
  virtual bool OpenFile(const std::string& aFileName);
  // A text reader's count after a full pass.
  virtual void setCount() { Count = CountTemp; }

  int64_t FileSize() const;
  // 1-based position of the next unread byte of the text buffer.
  size_t BuffPos() const { return FBuffPos + 1; }

protected:
  void AddError(const std::string& Message);
  void AddWarning(const std::string& Message);
  // " (record N "name" of FILE)", appended to the messages about one record.
  std::string RecordRef(std::string_view Name) const;
  // Raises ENgsBadRead for a name that holds a control byte or bases that are not all Letters;
  // the reader must already stand after the read.
  void CheckRead(std::string_view Name, std::string_view Bases, ngs_text::TLetters Letters) const;
  // The message about a read of more than MaxReadLength bases.
  std::string TooLong(std::string_view Name) const;
  // True when the first block of the open file holds a NUL byte (logged as an error).
  bool RefuseBinary();

  // ---- The text readers' buffer ----
  // Buff[FBuffPos, FBuffEnd) is unread; Buff[0] is the byte at file offset FBuffOffset.
  void ResetBuffer();
  // Moves the unread bytes from Keep on to the front and reads more; the buffer grows when one
  // record does not fit, so no record is ever cut. False when the stream has nothing more.
  bool Refill(size_t Keep);
  // Skips line ends, refilling at the end of the buffer; true when unread bytes remain.
  bool SkipLineEnds();
  bool StreamDone() const { return FStreamDone; }

  std::vector<char> Buff;
  size_t FBuffPos = 0;
  size_t FBuffEnd = 0;
  int64_t FBuffOffset = 0;
  size_t FFirstBlock = 0x100000; // the first buffer; later blocks may be larger
  bool FStreamDone = false;
};

class TParserW {
public:
  explicit TParserW(TParserR* aParserR);
  virtual ~TParserW();
  TParserW(const TParserW&) = delete;
  TParserW& operator=(const TParserW&) = delete;

  uint8_t EncOffset = 33;
  TNgFileType OutType = ftNone;
  TParserR* ParserR = nullptr;
  std::unique_ptr<TWriteCachedStream> OutStream;
  TRamLog* Log = nullptr;
  bool CompactFastQ = true;
  bool BarCodeClip = false;
  bool TrimEnds = false; // either flag: only the good bases are written
  uint32_t NoOfSamples = 0;
  std::string FileName;
  uint32_t BufSize = 0x80000;
  std::string BarcodeID;
  int NoOfSamplesTemp = 0;

  virtual void Clear();
  virtual void WriteSample(const TSample& Sample);
  virtual bool OpenFileW(const std::string& OupFileName);
  // Writes what is still buffered and puts the file in place; false (reason in the log) when
  // that fails. Freeing the writer does the same, except while an exception raised after the
  // file was opened unwinds: a run that failed never replaces the old file.
  virtual bool Close();
  // Drops the file being written; an older file of its name stays, no partial file is left.
  void Abandon() noexcept;

  void WriteAsFasta(const TSample& Sample);
  void WriteAsFastq(const TSample& Sample);
  std::string QVsToQualityString(const RQual& QVMX) const;

protected:
  // SFF output; only the SFF writer has it.
  virtual void WriteAsSff(const TSample& Sample);
  void Put(std::string_view Bytes);
  void Put(char Byte);
  // Bytes written so far (handed on and buffered).
  int64_t OutputPosition() const { return FFlushed + static_cast<int64_t>(FOutLen); }
  // Hands the buffered bytes to the output stream.
  void FlushBuffer();
  // The part of a record's text that is written: everything, or the good range.
  std::string_view Chosen(const TSample& Sample, std::string_view Text) const;

  // The destructors' end of a file: Close, or Abandon while an exception unwinds.
  void CloseOrAbandon() noexcept;

  std::vector<char> FOut;
  size_t FOutLen = 0;
  int64_t FFlushed = 0;
  int FUncaughtAtOpen = 0;
};

} // namespace legacy
