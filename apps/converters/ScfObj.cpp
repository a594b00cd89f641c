/*
 * Turns an SCF file into arrays of bases and trace points, and back. Loading takes the whole file
 * into memory, fills H from the header, and checks the sample, base and private blocks against the
 * file's end before sizing arrays from the header's counts. Saving works out the block offsets
 * from those counts, then appends the blocks in the same order. The setters keep the counts in H
 * in step with the arrays, so a count changed directly in H leaves the arrays behind.
 */
#include "apps/converters/ScfObj.h"

#include "oldlib/OldRoutines.h"
#include "platform/CodePage.h"
#include "sequence/ScfRead.h"
#include "sequence/ScfWrite.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace converters {

namespace {

const char* const CrLf = "\r\n";
// ReadFile takes the header up to byte 128 (56 + 18 * 4) without range checks, so LoadFromFile has
// to refuse shorter files first; this bound more than covers it.
constexpr size_t MinFileSize = 512;

// Raised where a block of the file lies outside it; refuses the file.
class EScfRange : public std::runtime_error {
public:
  EScfRange() : std::runtime_error("SCF block outside the file") {}
};

// Big-endian reads from the file's bytes, every block checked against the file's end.
class TBytes {
public:
  explicit TBytes(std::string_view bytes) : FBytes(bytes) {}
  // The count is compared with what remains after the offset instead of adding the two, so a huge
  // sum cannot wrap round. In a file of 1000 bytes, offset 900 passes with count 100 and throws
  // with 101.
  void Require(uint64_t offset, uint64_t count) const {
    if (offset > FBytes.size() || count > FBytes.size() - offset) throw EScfRange();
  }
  // The numeric reads do no checking of their own: the caller must have covered the block with
  // Require or the minimum file size.
  uint8_t U8(uint64_t offset) const { return static_cast<uint8_t>(FBytes[offset]); }
  uint16_t U16(uint64_t offset) const { return uint16_t(U8(offset) << 8 | U8(offset + 1)); }
  uint32_t U32(uint64_t offset) const { return uint32_t(U16(offset)) << 16 | U16(offset + 2); }
  std::string Text(uint64_t offset, uint64_t count) const {
    Require(offset, count);
    return std::string(FBytes.substr(offset, count));
  }

private:
  std::string_view FBytes;
};

std::string LowerText(std::string text) {
  // The step through unsigned char is needed because tolower is undefined for negative char
  // values, which bytes above 127 can give.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Upper case only. N is not in the list, so the caller has to tell a genuine N from a letter it
// replaces.
bool IsValidBase(char c) {
  return std::string_view("ABCDGHKMRSTUVWY").find(c) != std::string_view::npos;
}

void PutU32(std::string& out, uint32_t v) {
  // Highest byte first, the order TBytes reads: 300 is written as 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>(v >> shift);
}

} // namespace

void TScfObj::SetNrOfBases(uint32_t Value) {
  H.NoOfBases = Value;
  // One element more than the count, because bases are numbered from 1. Bases that still fit keep
  // their values.
  BaseArray.resize(size_t(Value) + 1, sequence::TBase_v30{});
}

void TScfObj::SetNrOfSamples(uint32_t Value) {
  H.NoOfSamples = Value;
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT})
    trace->resize(Value, 0);
}

void TScfObj::SetVersion(const std::string& Value) {
  // The field has exactly four characters and no terminator, so short text is padded with blanks:
  // "3.1" is stored as "3.1 ".
  std::memset(H.Version, ' ', 4);
  std::memcpy(H.Version, Value.data(), std::min<size_t>(4, Value.size()));
}

void TScfObj::Clear() {
  std::memset(&H, 0, sizeof(H));
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT})
    trace->clear();
  BaseArray.assign(1, sequence::TBase_v30{});
  Comments.clear();
  PrivateData.clear();
  FileName.clear();
  OverrideBases.clear();
  ExtraComment.clear();
  Log.Clear();
}

// ---------------------------------------------------------------- reading

bool TScfObj::LoadFromFile(const std::string& aFileName) {
  Clear();
  // With an error code, a failed file system query counts as a missing file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aFileName, ec)) {
    Log.AddError("File does not exist");
    return false;
  }
  FileName = aFileName;
  std::ifstream in(aFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < MinFileSize) {
    Log.AddError("Invalid file! The file is too small.");
    return false;
  }
  // A block outside the file and a failed allocation both end here as one logged error, so the
  // caller sees false and no exception.
  try {
    return ReadFile(bytes);
  } catch (const std::exception&) {
    Log.AddError("Invalid SCF file. Please send the file to us and we will try to recover the "
                 "information in it.");
    return false;
  }
}

bool TScfObj::ReadFile(const std::string& Bytes) {
  const TBytes b(Bytes);
  const uint64_t size = Bytes.size();
  std::memcpy(H.MagicNumber, Bytes.data(), 4);
  // The list follows the file's order, one 32-bit word each from byte 4: ClipLeft, at index 3,
  // comes from byte 16.
  uint32_t* fields[] = {&H.NoOfSamples, &H.SamplesOffset, &H.NoOfBases,    &H.ClipLeft,
                        &H.ClipRight,   &H.BasesOffset,   &H.CommentsSize, &H.CommentsOffset};
  for (size_t i = 0; i < std::size(fields); ++i)
    *fields[i] = b.U32(4 + 4 * i);
  std::memcpy(H.Version, Bytes.data() + 36, 4);
  H.SampleSize = b.U32(40);
  H.Code_set = b.U32(44);
  H.PrivateSize = b.U32(48);
  H.PrivateOffset = b.U32(52);
  for (size_t i = 0; i < 18; ++i)
    H.Spare[i] = b.U32(56 + 4 * i);

  // The sum is made in 64 bits, since two large 32-bit values could wrap round and pass as a small
  // one.
  const bool headerOk = LowerText(Bytes.substr(0, 4)) == ".scf" &&
                        uint64_t(H.CommentsOffset) + H.CommentsSize <= size;
  if (!headerOk) {
    if (LowerText(Bytes.substr(0, 4)) == "abif")
      Log.AddError(std::string("This is an ABI file with wrong extension.") + CrLf +
                   "Please correct your file name and try again.");
    else
      Log.AddError(std::string("This is not a valid SCF file!") + CrLf +
                   "You can send this file to us and we will run a diagnostic on it.");
    return false;
  }
  Comments = platform::AnsiToUtf8(b.Text(H.CommentsOffset, H.CommentsSize));
  // Comparing as text works because the field has a fixed width: "2.00" sorts before "3.00",
  // "3.10" after it.
  if (Version() < "3.00") {
    Log.AddError("SCF version below 3.00 detected! Only SCF v3.00 or higher is supported.");
    return false;
  }
  // A size other than 2 is read as one byte per point; H keeps the file's value.
  const uint32_t sampleSize = H.SampleSize == 2 ? 2 : 1;
  const uint64_t samples = H.NoOfSamples;
  // All three checks come before the arrays are sized, so a false count is refused before memory
  // is taken for it.
  b.Require(H.SamplesOffset, 4 * samples * sampleSize);
  b.Require(H.BasesOffset, 12 * uint64_t(H.NoOfBases));
  b.Require(H.PrivateOffset, H.PrivateSize);

  // Traces: all of A, then C, G and T, each stored as second differences.
  SetNrOfSamples(H.NoOfSamples);
  uint64_t pos = H.SamplesOffset;
  // The position runs on from channel to channel: with 100 two-byte points, C starts 200 bytes
  // after A. A channel is decoded only once all its differences are in.
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT}) {
    for (uint16_t& point : *trace) {
      point = sampleSize == 2 ? b.U16(pos) : b.U8(pos);
      pos += sampleSize;
    }
    sequence::TScfRead::DecodeSampleDeltas(*trace, sampleSize);
  }

  // Bases: all peak indexes, then each probability run, the letters and the spare runs.
  const uint32_t n = H.NoOfBases;
  SetNrOfBases(n);
  pos = H.BasesOffset;
  uint32_t previous = 0;
  for (uint32_t i = 1; i <= n; ++i, pos += 4) {
    uint32_t peak = b.U32(pos);
    // A peak equal to the one just stored moves on by one point, so 50, 50 becomes 50, 51 and the
    // two bases get separate points. The limit keeps a moved peak within the trace.
    if (peak == previous && peak < H.NoOfSamples) peak = previous + 1;
    BaseArray[i].Ptr2Smpl = peak;
    previous = peak;
  }
  // The runs share one position, so the order of the calls is the file's layout. Per base they
  // take 4 + 1 + 3 bytes, which with the 4-byte peak makes the 12 checked above.
  auto readRun = [&](auto setter) {
    for (uint32_t i = 1; i <= n; ++i)
      setter(BaseArray[i], b.U8(pos++));
  };
  readRun([](sequence::TBase_v30& base, uint8_t v) { base.prob_A = v; });
  readRun([](sequence::TBase_v30& base, uint8_t v) { base.prob_C = v; });
  readRun([](sequence::TBase_v30& base, uint8_t v) { base.prob_G = v; });
  readRun([](sequence::TBase_v30& base, uint8_t v) { base.prob_T = v; });
  bool fixed = false;
  // An N in the file passes without a warning; a lower-case letter or a gap becomes N and sets the
  // flag.
  readRun([&fixed](sequence::TBase_v30& base, uint8_t v) {
    base.Base = static_cast<char>(v);
    if (!IsValidBase(base.Base)) {
      fixed = fixed || base.Base != 'N';
      base.Base = 'N';
    }
  });
  for (int s = 0; s < 3; ++s)
    readRun([s](sequence::TBase_v30& base, uint8_t v) { base.Spare[s] = v; });
  if (fixed) Log.AddWarn("Invalid bases detected and automatically fixed.");

  PrivateData = b.Text(H.PrivateOffset, H.PrivateSize);
  if (n <= 2) {
    Log.AddError("Sample file is empty!");
    return false;
  }
  Log.AddInfo("File version: " + Version() + CrLf + "Precision: " + std::to_string(sampleSize) +
              " bytes" + CrLf + "Private data: " + platform::AnsiToUtf8(PrivateData));
  return true;
}

// ---------------------------------------------------------------- writing

bool TScfObj::SaveToFile(const std::string& aFileName) {
  if (H.SampleSize != 1 && H.SampleSize != 2) H.SampleSize = 1;
  std::memcpy(H.MagicNumber, ".scf", 4);
  Comments += " " + ExtraComment;
  // Converted before the header is filled, because CommentsSize counts the bytes written, not
  // those of the UTF-8 text.
  const std::string comments = platform::Utf8ToAnsi(Comments);
  const uint64_t samples = H.NoOfSamples;
  const uint32_t n = H.NoOfBases;
  H.SamplesOffset = sequence::ScfHeaderSize;
  // With 1000 samples of 2 bytes the bases start 8000 bytes after the header, and 500 bases put
  // the comments 6000 bytes further on.
  H.BasesOffset = uint32_t(sequence::ScfHeaderSize + 4 * samples * H.SampleSize);
  H.CommentsSize = uint32_t(comments.size());
  H.CommentsOffset = H.BasesOffset + 12 * n;
  H.PrivateSize = 0;
  H.PrivateOffset = H.CommentsOffset + H.CommentsSize;

  std::string out;
  out.reserve(H.PrivateOffset);
  out.append(H.MagicNumber, 4);
  // The order must match the field list in ReadFile.
  for (uint32_t v : {H.NoOfSamples, H.SamplesOffset, H.NoOfBases, H.ClipLeft, H.ClipRight,
                     H.BasesOffset, H.CommentsSize, H.CommentsOffset})
    PutU32(out, v);
  out.append(H.Version, 4);
  for (uint32_t v : {H.SampleSize, H.Code_set, H.PrivateSize, H.PrivateOffset})
    PutU32(out, v);
  for (uint32_t v : H.Spare)
    PutU32(out, v);

  for (const auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT}) {
    // Coding works in place, so it gets a copy and the object keeps its plain samples.
    std::vector<uint16_t> coded(*trace);
    coded.resize(samples, 0);
    sequence::TScfWriter::EncodeSampleDeltas(coded);
    for (uint16_t v : coded) {
      if (H.SampleSize == 2) out += static_cast<char>(v >> 8);
      out += static_cast<char>(v);
    }
  }

  BaseArray.resize(size_t(n) + 1, sequence::TBase_v30{});
  for (uint32_t i = 1; i <= n; ++i)
    PutU32(out, BaseArray[i].Ptr2Smpl);
  auto writeRun = [&](auto field) {
    for (uint32_t i = 1; i <= n; ++i)
      out += static_cast<char>(field(BaseArray[i], i));
  };
  writeRun([](const sequence::TBase_v30& b, uint32_t) { return b.prob_A; });
  writeRun([](const sequence::TBase_v30& b, uint32_t) { return b.prob_C; });
  writeRun([](const sequence::TBase_v30& b, uint32_t) { return b.prob_G; });
  writeRun([](const sequence::TBase_v30& b, uint32_t) { return b.prob_T; });
  // The override text counts from 0 and the bases from 1. With "ACG" and five bases, bases 1 to 3
  // take the override and 4 and 5 keep their own letters.
  writeRun([this](const sequence::TBase_v30& b, uint32_t i) {
    return i <= OverrideBases.size() ? OverrideBases[i - 1] : b.Base;
  });
  for (int s = 0; s < 3; ++s)
    writeRun([s](const sequence::TBase_v30& b, uint32_t) { return b.Spare[s]; });
  out += comments;

  FileName = aFileName;
  return oldlib::SaveBytesToFile(aFileName, out);
}

} // namespace converters
