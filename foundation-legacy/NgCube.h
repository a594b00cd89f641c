#pragma once
// The one entry point through which programs open read files: the reader is chosen by the input
// file's extension and gets the shared settings (buffer sizes, first block, FASTQ encoding,
// decoding progress, log); the writer matches the output file's extension. The hub owns the
// reader and its log; the engines built on it use its progress events, abort flag and counters.
#include "foundation-legacy/FastqParser.h"
#include "foundation-legacy/NgsParser.h"
#include "foundation-legacy/RamLog.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace legacy {

class TNgCube;

// What the engines built on the hub do with adaptors (the values are unscoped, as the engines'
// settings name them).
inline namespace adaptor_values {
enum TAdaptorOpp { aoNone, aoCutBases, aoCutFrom, aoSffAdaptInfo, aoSeqDetection };
// afKeepSeq keeps only the reads in which the adaptor was found, afThrowSeq only those without.
enum TAdaptorFilter { afKeepSeq, afThrowSeq, afKeepBoth };
enum TAdaptorPos { apLeft, apRight, apUnknown };
} // namespace adaptor_values

using TProgress = std::function<void(TNgCube* Sender, uint32_t CurSample, int Percent)>;
using TNgNotifyEvent = std::function<void(TNgCube* Sender)>;

// FASTA, FASTQ or SFF reader by extension (tested in this order); any other name raises
// ENgsError("Unsupported file type: " CR LF name).
std::unique_ptr<TParserR> CreateParserR(const std::string& FileName);
// The writer for the output name: the SFF writer for ".sff", else the FASTA/FASTQ writer.
std::unique_ptr<TParserW> CreateParserW(const std::string& FileName, TParserR* ParserR);

class TNgCube {
public:
  TNgCube();
  virtual ~TNgCube();
  TNgCube(const TNgCube&) = delete;
  TNgCube& operator=(const TNgCube&) = delete;

  TProgress OnProgress;
  TNgNotifyEvent OnProgrGraphs;
  TProgressDec OnDecoding; // handed to the FASTQ reader
  TNgNotifyEvent OnProgressDone;
  bool FirstPass = true;
  TRamLog Log;
  uint32_t ProcessingTime = 0;
  // Set from another thread (the window's abort) while a pass runs on a worker.
  std::atomic<bool> AbortIt = false;
  uint32_t NoOfGoodSamples = 0;
  bool CompactFastQ = true;
  uint32_t MaxSeqLen = 9000;
  TFastqEncoding Encoding = encUnknown; // unknown: detect
  uint32_t ReadBufSize = 0x50000;
  uint32_t WriteBufSize = 0x80000;
  std::unique_ptr<TParserR> ParserR;

  virtual void Clear();
  // Raises ENgsError for a missing or unsupported file; false (reason in Log) for a file that
  // its reader refuses.
  bool OpenFileR(const std::string& InpFileName);
  // The open writer (the caller owns it and closes or frees it to complete the file), or null.
  std::unique_ptr<TParserW> OpenFileW(const std::string& OutFileName);
  std::string ShortFileName() const;
  int64_t FileSize() const;
};

} // namespace legacy
