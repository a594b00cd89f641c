/*
 * Builds the whole SCF file in FStream and then saves it in one go. WriteHeader computes the block
 * offsets from the counts, so the samples, bases and comments must follow in that order and at
 * exactly those sizes. The traces and the header are coded from copies.
 */
#include "sequence/ScfWrite.h"

#include "foundation/cmStreamMem.h"
#include "platform/CodePage.h"

#include <cstring>

namespace sequence {

bool TScfWriter::SaveToFile(const std::string& FullFileName) {
  FFileName = FullFileName;
  // The size is settled before anything is written, because both the offsets and the width of the
  // points depend on it.
  if (H.SampleSize != 1 && H.SampleSize != 2) H.SampleSize = 1;
  std::memcpy(H.MagicNumber, ".scf", 4);
  Comments += ' ';
  // The conversion comes before the header, which records the length in converted bytes, not in
  // UTF-8 bytes.
  FAnsiComments = platform::Utf8ToAnsi(Comments);

  FStream->Clear();
  WriteHeader();
  WriteSamples();
  WriteBases();
  for (char c : FAnsiComments)
    FStream->WriteByte(static_cast<uint8_t>(c));
  FStream->SaveToFile(FullFileName);
  return true;
}

void TScfWriter::WriteBE32(uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    FStream->WriteByte(uint8_t(Value >> shift));
}

void TScfWriter::WriteBE16(uint16_t Value) {
  FStream->WriteByte(uint8_t(Value >> 8));
  FStream->WriteByte(uint8_t(Value));
}

void TScfWriter::WriteHeader() {
  RHeaderSCF h = H;
  h.SamplesOffset = ScfHeaderSize;
  // With 1000 two-byte samples and 500 bases, the bases start at 128 + 8000 = 8128 and the
  // comments at 8128 + 6000 = 14128.
  h.BasesOffset = ScfHeaderSize + h.NoOfSamples * h.SampleSize * 4;
  h.CommentsOffset = h.BasesOffset + uint32_t(sizeof(TBase_v30)) * h.NoOfBases;
  h.CommentsSize = static_cast<uint32_t>(FAnsiComments.size());
  h.PrivateSize = 0;
  h.PrivateOffset = h.CommentsOffset + h.CommentsSize;
  // The fields go out in the order of RHeaderSCF, and 4 + 32 + 4 + 16 + 72 bytes make the 128 that
  // SamplesOffset counts on.
  for (char c : h.MagicNumber)
    FStream->WriteByte(static_cast<uint8_t>(c));
  for (uint32_t v : {h.NoOfSamples, h.SamplesOffset, h.NoOfBases, h.ClipLeft, h.ClipRight,
                     h.BasesOffset, h.CommentsSize, h.CommentsOffset})
    WriteBE32(v);
  for (char c : h.Version)
    FStream->WriteByte(static_cast<uint8_t>(c));
  for (uint32_t v : {h.SampleSize, h.Code_set, h.PrivateSize, h.PrivateOffset})
    WriteBE32(v);
  for (uint32_t v : h.Spare)
    WriteBE32(v);
}

void TScfWriter::EncodeSampleDeltas(std::vector<uint16_t>& Trace) {
  for (int pass = 0; pass < 2; ++pass) {
    uint16_t previous = 0;
    for (uint16_t& point : Trace) {
      // The old value is saved before it is overwritten, as the next difference needs it: 5, 12,
      // 20 becomes 5, 7, 8 and then 5, 2, 1.
      const uint16_t value = point;
      point = static_cast<uint16_t>(value - previous);
      previous = value;
    }
  }
}

void TScfWriter::WriteSamples() {
  for (const auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT}) {
    std::vector<uint16_t> coded(*trace);
    // Each trace is brought to the header's count, or the blocks after it would miss their
    // offsets.
    coded.resize(NrOfSamples(), 0);
    EncodeSampleDeltas(coded);
    // For one-byte points the low byte is enough, since the reader sums modulo 256: a step from 20
    // to 5 is stored as 241, and 20 + 241 gives 5 again.
    for (uint16_t point : coded) {
      if (H.SampleSize == 2)
        WriteBE16(point);
      else
        FStream->WriteByte(static_cast<uint8_t>(point));
    }
  }
}

// BaseArray must hold n + 1 elements, as SetNoOfBases leaves it. The columns must keep the order
// in which TScfRead::ReadBases takes them.
void TScfWriter::WriteBases() {
  const uint32_t n = NoOfBases();
  for (uint32_t i = 1; i <= n; ++i)
    WriteBE32(BaseArray[i].Ptr2Smpl);
  auto writeBlock = [&](auto member) {
    for (uint32_t i = 1; i <= n; ++i)
      FStream->WriteByte(member(BaseArray[i]));
  };
  writeBlock([](const TBase_v30& b) { return b.prob_A; });
  writeBlock([](const TBase_v30& b) { return b.prob_C; });
  writeBlock([](const TBase_v30& b) { return b.prob_G; });
  writeBlock([](const TBase_v30& b) { return b.prob_T; });
  writeBlock([](const TBase_v30& b) { return static_cast<uint8_t>(b.Base); });
  for (int s = 0; s < 3; ++s)
    writeBlock([s](const TBase_v30& b) { return b.Spare[s]; });
}

} // namespace sequence
