/*
 * Chooses a reader or writer by file extension and hands it the hub's settings before opening it.
 * OpenFileR clears the hub, creates the reader and keeps it in ParserR; OpenFileW builds a writer
 * that refers to that reader and passes ownership to the caller. Both report into the hub's Log,
 * so the hub must outlive the writers it gave out.
 */
#include "foundation-legacy/NgCube.h"

#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/SffParser.h"
#include "platform/Assert.h"
#include "platform/RegularFile.h"
#include "sequence/QuarnDNA.h"

#include <filesystem>

namespace legacy {

std::unique_ptr<TParserR> CreateParserR(const std::string& FileName) {
  if (sequence::IsFastaFile(FileName)) return std::make_unique<TFasParser>();
  if (IsFastqFile(FileName)) return std::make_unique<TFSQParser>();
  if (IsSffFile(FileName)) return std::make_unique<TSffParser>();
  throw ENgsError("Unsupported file type: \r\n" + FileName);
}

std::unique_ptr<TParserW> CreateParserW(const std::string& FileName, TParserR* ParserR) {
  // GetNgFileType raises ENgsError for an unknown extension, so an unsupported output name fails
  // before a writer exists.
  if (GetNgFileType(FileName) == ftSFF) return std::make_unique<TParserWSff>(ParserR);
  return std::make_unique<TParserW>(ParserR);
}

TNgCube::TNgCube() = default;

TNgCube::~TNgCube() = default;

void TNgCube::Clear() {
  NoOfGoodSamples = 0;
  ProcessingTime = 0;
  AbortIt = false;
  FirstPass = true;
  // Writers from OpenFileW keep a plain pointer to this reader, which is no longer valid after
  // this line. The settings, such as Encoding and the buffer sizes, survive Clear and apply to the
  // next file.
  ParserR.reset();
}

bool TNgCube::OpenFileR(const std::string& InpFileName) {
  Clear();
  if (const std::string kind = platform::NotRegularFileReason(InpFileName); !kind.empty())
    throw ENgsError(kind + ": " + InpFileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(InpFileName, ec))
    throw ENgsError("File does not exist: " + InpFileName);
  ParserR = CreateParserR(InpFileName);
  // Log and ReadBufSize must be set before OpenFile, which reports an empty file through the one
  // and creates its stream with the other.
  ParserR->Log = &Log;
  ParserR->ReadBufSize = static_cast<int>(ReadBufSize);
  if (auto* fastq = dynamic_cast<TFSQParser*>(ParserR.get())) {
    fastq->MaxSeqLen = MaxSeqLen;
    fastq->OnDecoding = OnDecoding;
    fastq->SetEncoding(Encoding);
  } else if (auto* fasta = dynamic_cast<TFasParser*>(ParserR.get())) {
    fasta->SetMaxSeqLen(MaxSeqLen);
  }
  // On false the reader object stays in ParserR, so a non-null ParserR alone does not mean that a
  // file is open.
  return ParserR->OpenFile(InpFileName);
}

std::unique_ptr<TParserW> TNgCube::OpenFileW(const std::string& OutFileName) {
  // The writer refuses its input as output; that is no overwrite to warn about.
  const bool input = ParserR && platform::IsSameFile(OutFileName, ParserR->FileName);
  std::error_code ec;
  if (!input && std::filesystem::exists(OutFileName, ec))
    Log.AddWarn("File already exists. Overwriting. " + OutFileName);
  std::unique_ptr<TParserW> writer = CreateParserW(OutFileName, ParserR.get());
  writer->Log = &Log;
  // Has to precede OpenFileW, which sizes the stream and the output buffer from BufSize.
  writer->BufSize = WriteBufSize;
  writer->CompactFastQ = CompactFastQ;
  if (!writer->OpenFileW(OutFileName)) return nullptr;
  return writer;
}

std::string TNgCube::ShortFileName() const {
  platform::Assert(ParserR != nullptr, "No file is open");
  return std::filesystem::path(ParserR->FileName).filename().string();
}

int64_t TNgCube::FileSize() const {
  platform::Assert(ParserR != nullptr, "No file is open");
  return ParserR->FileSize();
}

} // namespace legacy
