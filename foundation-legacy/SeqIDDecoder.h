#pragma once
// Splits an Illumina read identifier (the read name without "@") into instrument, run, flow
// cell, lane, tile, coordinates, pair, filter flag, control bits and multiplex index. The FASTQ
// reader decodes the first read of every file; the NGS workbench groups reads by the index.
#include <cstdint>
#include <string>

namespace legacy {

enum TSeqIdentType { siUnknown, siIllumina10, siIllumina18, siNCBIArchive };

struct RIllumina {
  std::string Instrument = "?";
  uint32_t Lane = 0;
  uint32_t TileNo = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Pair = 0;
  std::string MultiplexID = "?";
  int32_t RunID = 0;
  std::string FlowcellID; // at most 255 characters
  bool Filtered = false;
  int32_t ControlBits = 0;
};

class TSeqIDDecoder {
public:
  TSeqIDDecoder() { Clear(); }

  std::string SequenceID;
  RIllumina IDRec;
  TSeqIdentType IDType = siUnknown;

  void Clear();
  void ClearIDRec();
  // An identifier that has an Illumina layout but a field that is not a number (or a pair
  // outside 0..255) is of the Unknown type.
  void Decode(const std::string& aSequenceID);
  std::string IDType2String() const;
  bool HasDemultiplexInfo() const { return IDType == siIllumina10 || IDType == siIllumina18; }
  // "Multiplexing type: ..." and, for an Illumina type, the instrument, lane, tile, pair and
  // multiplex lines (CR LF between lines, none at the end).
  std::string IDDetails() const;

  static TSeqIdentType DetectIDType(const std::string& aSequenceID);

private:
  // False when a numeric field is not a number.
  bool DecodeIllumina10();
  bool DecodeIllumina18();
};

} // namespace legacy
