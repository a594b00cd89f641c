/*
 * Turns an SCF file into the holder's header, traces, bases and texts. LoadFromFile empties the
 * object and runs ReadFile, which checks size and signature before loading the bytes into FStream.
 * ReadHeader then checks the blocks against the file size and sizes the arrays, so it has to run
 * before ReadSamples and ReadBases, which fill them. Refusals are logged and return false, while
 * exceptions on the way end in the catch of LoadFromFile.
 */
#include "sequence/ScfRead.h"

#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "sequence/QuarnDNA.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace sequence {

namespace {

const char* const CrLf = "\r\n";

// Raised when a block named by the header does not fit in the file; the catch-all of
// LoadFromFile turns it into the refusal of a damaged file.
class EScfRange : public std::runtime_error {
public:
  EScfRange() : std::runtime_error("SCF block beyond the end of the file") {}
};

// Comparing with the remainder avoids a sum that could wrap, and the first test keeps the
// subtraction from going below zero. Offset 100 with 50 bytes in a file of 128 fails, as only 28
// bytes remain.
bool FitsIn(uint64_t offset, uint64_t bytes, uint64_t size) {
  return offset <= size && bytes <= size - offset;
}

bool SameNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// CR LF, lone CR and lone LF all become CR LF.
std::string ToCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      // The LF of a pair is skipped here, otherwise CR LF would come out as two line breaks.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += CrLf;
    } else if (s[i] == '\n') {
      out += CrLf;
    } else {
      out += s[i];
    }
  }
  return out;
}

} // namespace

bool TScfRead::LoadFromFile(const std::string& FullFileName) {
  Clear();
  platform::Assert(std::filesystem::exists(FullFileName),
                   "SCF file does not exist: " + FullFileName);
  FFileName = FullFileName;
  // A folder or a pipe is never opened: a pipe would block the reader for good.
  if (const std::string problem = foundation::InputFileProblem(FullFileName); !problem.empty()) {
    Log->AddError(" " + problem + CrLf + FullFileName);
    return false;
  }
  bool result = false;
  try {
    result = ReadFile();
  } catch (const std::exception&) {
    Log->AddError(" Invalid SCF file. Please send the file to us and we will try to recover it. " +
                  FullFileName);
    result = false;
  }
  // This runs after failed reads as well. A read that stopped before the counts reached H finds
  // them at zero from Clear, so the log gets this line in addition to the specific one.
  if (NoOfBases() < 2 || NrOfSamples() < 2) {
    Log->AddError(" Invalid file: the sample is empty.");
    result = false;
  }
  // The blocks have been copied into the members by now, so the raw bytes need not stay in memory.
  FStream->Clear();
  return result;
}

bool TScfRead::ReadFile() {
  // Size and signature come from the file itself, so that nothing else is loaded whole.
  const int64_t fileSize = foundation::FileSizeOf(FFileName);
  // A header with empty blocks is the smallest file the format allows.
  if (fileSize < static_cast<int64_t>(ScfHeaderSize)) {
    Log->AddError(" Invalid file! The file is too small.");
    return false;
  }
  std::string magic;
  if (!foundation::ReadFileHead(FFileName, 4, magic)) throw EScfRange();
  if (!SameNoCase(magic, ".scf")) return BadSignature(magic);
  // The limit is tested after the signature, so a large file of another kind is reported for what
  // it is, and before the load, so an oversized file never fills memory.
  if (fileSize > kMaxChromatogramFileSize) {
    Log->AddError(" This SCF file is too big to be a chromatogram (" + std::to_string(fileSize) +
                  " bytes).");
    return false;
  }
  FStream->LoadFromFile(FFileName);
  if (FStream->Size() < static_cast<int64_t>(ScfHeaderSize)) throw EScfRange(); // cut meanwhile
  switch (ReadHeader()) {
  case THeaderRead::Ok:
    break;
  case THeaderRead::BadSignature:
    FStream->SetPosition(0);
    return BadSignature(FStream->ReadStringA(4));
  case THeaderRead::BadLayout:
    return false;
  }
  // Versions are compared as four-character text, which orders forms like "2.00", "3.00" and
  // "3.10" correctly.
  if (Version() < "3.00") {
    Log->AddError(" SCF version below 3.00 detected! Only SCF v3.00 or higher is supported.");
    return false;
  }
  ReadSamples();
  ReadBases();
  FStream->SetPosition(H.PrivateOffset);
  PrivateData = H.PrivateSize ? FStream->ReadStringA(static_cast<int32_t>(H.PrivateSize)) : "";
  // Exactly two bases are refused here, although the check in LoadFromFile would let them pass.
  if (NoOfBases() > 2) return true;
  Log->AddError(" Sample file is empty!");
  return false;
}

bool TScfRead::BadSignature(const std::string& Magic) {
  if (SameNoCase(Magic, "ABIF"))
    Log->AddError(std::string(" This is an ABI file with wrong extension.") + CrLf +
                  "Please correct your file name and try again.");
  else
    Log->AddError(" This is not a valid SCF file! Signature doesn't match.");
  return false;
}

TScfRead::THeaderRead TScfRead::ReadHeader() {
  FStream->SetPosition(0);
  const std::string magic = FStream->ReadStringA(4);
  if (!SameNoCase(magic, ".scf")) return THeaderRead::BadSignature;
  std::memcpy(H.MagicNumber, magic.data(), 4);
  // The fields are collected in a copy. If a check below throws, H still has the zero counts left
  // by Clear and does not promise bases or samples that have no storage.
  RHeaderSCF h = H;
  h.NoOfSamples = FStream->RevReadLongWord();
  h.SamplesOffset = FStream->RevReadLongWord();
  h.NoOfBases = FStream->RevReadLongWord();
  h.ClipLeft = FStream->RevReadLongWord();
  h.ClipRight = FStream->RevReadLongWord();
  h.BasesOffset = FStream->RevReadLongWord();
  h.CommentsSize = FStream->RevReadLongWord();
  h.CommentsOffset = FStream->RevReadLongWord();
  std::memcpy(h.Version, FStream->ReadStringA(4).data(), 4);
  h.SampleSize = FStream->RevReadLongWord();
  h.Code_set = FStream->RevReadLongWord();
  h.PrivateSize = FStream->RevReadLongWord();
  h.PrivateOffset = FStream->RevReadLongWord();
  for (uint32_t& s : h.Spare)
    s = FStream->RevReadLongWord();
  // A bad sample size is logged but does not stop the read: it goes on with one-byte points, and
  // the size checks below use that value.
  if (h.SampleSize != 1 && h.SampleSize != 2) {
    Log->AddError(" SCF is malformed! Invalid samples size.");
    h.SampleSize = 1;
  }

  // Every block must lie inside the file before anything is sized after the header's counts.
  const auto size = static_cast<uint64_t>(FStream->Size());
  // This block is tested even when its size is zero. On failure the header is kept for the caller,
  // but with zero counts, because the arrays have not been sized.
  if (!FitsIn(h.CommentsOffset, h.CommentsSize, size)) {
    H = h;
    H.NoOfSamples = 0;
    H.NoOfBases = 0;
    Log->AddError(" SCF is malformed! The comment block lies beyond the end of the file.");
    return THeaderRead::BadLayout;
  }
  // The product needs 64 bits: 2^30 samples of 2 bytes in four traces make 2^33 bytes, which would
  // wrap to 0 in 32 bits and pass the check. For samples, bases and private data the offset
  // matters only when the block is not empty.
  const uint64_t traceBytes = uint64_t(h.NoOfSamples) * h.SampleSize * 4;
  if ((h.NoOfSamples && !FitsIn(h.SamplesOffset, traceBytes, size)) ||
      (h.NoOfBases && !FitsIn(h.BasesOffset, uint64_t(h.NoOfBases) * sizeof(TBase_v30), size)) ||
      (h.PrivateSize && !FitsIn(h.PrivateOffset, h.PrivateSize, size)))
    throw EScfRange();

  const uint32_t samples = h.NoOfSamples;
  const uint32_t bases = h.NoOfBases;
  h.NoOfSamples = 0;
  h.NoOfBases = 0;
  H = h;
  // The counts enter H through the setters, which size the traces and BaseArray along with them.
  SetNrOfSamples(samples);
  SetNoOfBases(bases);
  FStream->SetPosition(H.CommentsOffset);
  // CommentsSize remains the byte count in the file; the converted text can have another length.
  Comments =
      H.CommentsSize
          ? ToCrLf(platform::AnsiToUtf8(FStream->ReadStringA(static_cast<int32_t>(H.CommentsSize))))
          : "";
  return THeaderRead::Ok;
}

void TScfRead::ReadSamples() {
  FStream->SetPosition(H.SamplesOffset);
  // The traces lie one after another, each stored whole, so each can be decoded as soon as its
  // points are read.
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT}) {
    for (uint16_t& point : *trace)
      point = H.SampleSize == 2 ? FStream->RevReadWord() : FStream->ReadByte();
    DecodeSampleDeltas(*trace, H.SampleSize);
  }
}

// Each pass replaces a point by the running sum, so two passes undo second differences: 5, 2, 1
// becomes 5, 7, 8 and then 5, 12, 20. With 1-byte points the mask makes 250 + 10 come out as 4.
void TScfRead::DecodeSampleDeltas(std::vector<uint16_t>& Trace, uint32_t SampleSize) {
  const uint16_t mask = SampleSize == 1 ? 0xFF : 0xFFFF;
  for (int pass = 0; pass < 2; ++pass) {
    uint16_t sum = 0;
    for (uint16_t& point : Trace) {
      sum = static_cast<uint16_t>((sum + point) & mask);
      point = sum;
    }
  }
}

// The base block is stored by column: all positions, then all A values, and so on. The stream only
// moves forward here, so the order of the reads is the file layout.
void TScfRead::ReadBases() {
  const uint32_t n = NoOfBases();
  FStream->SetPosition(H.BasesOffset);
  // Both the stored and the adjusted position are remembered. Stored 50, 50, 50, 52 gives 50, 51,
  // 52, 53: the third matches the previous stored value, the fourth the previous adjusted one. The
  // step stops at the number of samples, so it never moves a peak past it.
  uint32_t previousStored = 0, previous = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    const uint32_t stored = FStream->RevReadLongWord();
    uint32_t peak = stored;
    // Bases on one trace point: each later one goes one point past the one before it, so a run
    // of equal positions becomes consecutive.
    if ((stored == previousStored || stored == previous) && previous < NrOfSamples())
      peak = previous + 1;
    BaseArray[i].Ptr2Smpl = peak;
    previousStored = stored;
    previous = peak;
  }
  // Reads one column of n bytes and puts it into the field that member selects. Bytes count from 0
  // and bases from 1, hence the i - 1.
  auto readBlock = [&](auto member) {
    const std::string bytes = n ? FStream->ReadStringA(static_cast<int32_t>(n)) : "";
    for (uint32_t i = 1; i <= n; ++i)
      member(BaseArray[i]) = static_cast<uint8_t>(bytes[i - 1]);
  };
  // All four columns must be in place before RepairProbabilities, since one high value in any of
  // them decides for all.
  readBlock([](TBase_v30& b) -> uint8_t& { return b.prob_A; });
  readBlock([](TBase_v30& b) -> uint8_t& { return b.prob_C; });
  readBlock([](TBase_v30& b) -> uint8_t& { return b.prob_G; });
  readBlock([](TBase_v30& b) -> uint8_t& { return b.prob_T; });
  // From 3.10 on the bytes are quality values already.
  if (Version() < "3.10") RepairProbabilities();
  readBlock([](TBase_v30& b) -> uint8_t& { return reinterpret_cast<uint8_t&>(b.Base); });
  bool fixed = false;
  // A rejected letter is replaced, not removed, so base numbers, peaks and probabilities stay
  // aligned. One warning covers the whole file.
  for (uint32_t i = 1; i <= n; ++i) {
    if (IsIupacLetter(BaseArray[i].Base)) continue;
    BaseArray[i].Base = 'N';
    fixed = true;
  }
  if (fixed) Log->AddWarn(kInvalidBasesFixed);
  for (int s = 0; s < 3; ++s)
    readBlock([s](TBase_v30& b) -> uint8_t& { return b.Spare[s]; });
}

} // namespace sequence
