/*
 * Reads the four traces of an SCF file and writes single values and the bases section back in
 * big-endian order. Trace reading and trace writing both take the sample size from the header H,
 * so H must be filled first. Every write goes through Out, which asserts that Output has been set.
 */
#include "foundation-legacy/ReadSCF.h"

#include "foundation-legacy/MessageBoxes.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"

namespace legacy {

TScfObj::TScfObj() : sequence::TScfRead(&OwnLog) {}

void TScfObj::ReadTraces(foundation::TQuarnMemStream& Stream) {
  const uint32_t n = H.NoOfSamples;
  Stream.SetPosition(H.SamplesOffset);
  for (auto* trace : {&TraceA, &TraceC, &TraceG, &TraceT}) {
    trace->assign(n, 0);
    // One-byte samples are taken as their values: the decoding's sums wrap at a byte for them.
    for (uint16_t& point : *trace)
      point = H.SampleSize == 1 ? Stream.ReadByte() : Stream.RevReadWord();
    // The stored values are differences, so decoding waits until the whole trace is in memory.
    DecodeSampleDeltas(*trace, H.SampleSize == 1 ? 1 : 2);
  }
}

std::ostream& TScfObj::Out() {
  platform::Assert(Output != nullptr, "TScfObj: no output");
  return *Output;
}

void TScfObj::WriteString(const std::string& s) {
  if (s.empty()) {
    MsgBugReport("[TScfObj.WriteString]", "String can not be empty!");
    return;
  }
  Out().write(s.data(), std::streamsize(s.size()));
}

void TScfObj::WriteTraceValue(uint16_t v) {
  // In a one-byte file 300 goes out as 44, its low byte.
  if (H.SampleSize == 1) {
    Out().put(char(v & 0xFF));
  } else {
    Out().put(char(v >> 8));
    Out().put(char(v & 0xFF));
  }
}

void TScfObj::WriteBasesSection() {
  std::ostream& out = Out();
  const uint32_t n = NoOfBases();
  for (uint32_t i = 1; i <= n; ++i) {
    // Most significant byte first: a peak at 258 is written as 0, 0, 1, 2.
    const uint32_t peak = BaseArray[i].Ptr2Smpl;
    for (int shift = 24; shift >= 0; shift -= 8)
      out.put(char(peak >> shift));
  }
  // Writes one byte per base for all bases before the next field starts; BaseArray is 1-based
  // here.
  auto run = [&](auto byteOf) {
    for (uint32_t i = 1; i <= n; ++i)
      out.put(char(byteOf(BaseArray[i])));
  };
  run([](const sequence::TBase_v30& b) { return b.prob_A; });
  run([](const sequence::TBase_v30& b) { return b.prob_C; });
  run([](const sequence::TBase_v30& b) { return b.prob_G; });
  run([](const sequence::TBase_v30& b) { return b.prob_T; });
  run([](const sequence::TBase_v30& b) { return uint8_t(b.Base); });
  for (int spare = 0; spare < 3; ++spare)
    run([spare](const sequence::TBase_v30& b) { return b.Spare[spare]; });
}

} // namespace legacy
