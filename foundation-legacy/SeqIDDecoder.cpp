/*
 * Recognises two Illumina identifier layouts by counting delimiters, then cuts the text from left
 * to right and turns the fields into numbers. Decode picks the layout and lets that layout's
 * method fill the record; when a field fails, it falls back to the unknown type. The text methods
 * only report what Decode left in IDType and IDRec.
 */
#include "foundation-legacy/SeqIDDecoder.h"

#include "platform/Assert.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace legacy {

namespace {

// Cuts the identifier field by field: each field ends at its delimiter, or at the end of the
// identifier when the delimiter is missing.
class TFieldCursor {
public:
  explicit TFieldCursor(std::string_view text) : FRest(text) {}

  // Once a delimiter is missing, nothing is left over, so each later field comes out empty and
  // fails ParseNumber. The views point into the caller's string, which must stay unchanged
  // meanwhile.
  std::string_view Next(char delimiter) {
    const size_t p = FRest.find(delimiter);
    std::string_view field = FRest.substr(0, p);
    FRest = p == std::string_view::npos ? std::string_view() : FRest.substr(p + 1);
    return field;
  }
  std::string_view Rest() {
    std::string_view rest = FRest;
    FRest = {};
    return rest;
  }

private:
  std::string_view FRest;
};

// The whole field must be a number that fits T: "+7" gives 7, while "7a", an empty field, or 256
// for a uint8_t fail. The plus is removed because from_chars does not accept one.
template <class T> bool ParseNumber(std::string_view text, T& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

size_t CountOf(std::string_view text, char c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// 1-based position of the first c, 0 when absent.
size_t PosOf(std::string_view text, char c) {
  const size_t p = text.find(c);
  return p == std::string_view::npos ? 0 : p + 1;
}

} // namespace

void TSeqIDDecoder::Clear() {
  SequenceID = "?";
  IDType = siUnknown;
  ClearIDRec();
}

void TSeqIDDecoder::ClearIDRec() { IDRec = RIllumina(); }

TSeqIdentType TSeqIDDecoder::DetectIDType(const std::string& aSequenceID) {
  // PosOf gives 0 for a missing delimiter, which fails these tests too. "MA:1:2:3:4#0/1" passes
  // with '#' at 11 and '/' at 13; with a one-letter instrument '#' falls on 10 and the type is
  // unknown.
  if (CountOf(aSequenceID, ':') == 4 && PosOf(aSequenceID, '#') > 10 &&
      PosOf(aSequenceID, '/') > 12)
    return siIllumina10;
  if (CountOf(aSequenceID, ':') == 9 && PosOf(aSequenceID, ' ') > 15) return siIllumina18;
  return siUnknown;
}

void TSeqIDDecoder::Decode(const std::string& aSequenceID) {
  SequenceID = aSequenceID;
  IDType = DetectIDType(aSequenceID);
  bool decoded = false;
  if (IDType == siIllumina10) decoded = DecodeIllumina10();
  if (IDType == siIllumina18) decoded = DecodeIllumina18();
  // Also wipes the record of an earlier identifier, since the decoders store theirs only on
  // success. SequenceID keeps the text either way.
  if (!decoded) {
    IDType = siUnknown;
    ClearIDRec();
  }
}

bool TSeqIDDecoder::DecodeIllumina10() {
  platform::Assert(!SequenceID.empty(), "SequenceID is empty!");
  RIllumina rec;
  TFieldCursor cursor(SequenceID);
  rec.Instrument = cursor.Next(':');
  if (!ParseNumber(cursor.Next(':'), rec.Lane)) return false;
  if (!ParseNumber(cursor.Next(':'), rec.TileNo)) return false;
  if (!ParseNumber(cursor.Next(':'), rec.X)) return false;
  if (!ParseNumber(cursor.Next('#'), rec.Y)) return false;
  rec.MultiplexID = cursor.Next('/');
  if (!ParseNumber(cursor.Rest(), rec.Pair)) return false;
  IDRec = std::move(rec);
  return true;
}

bool TSeqIDDecoder::DecodeIllumina18() {
  platform::Assert(!SequenceID.empty(), "SequenceID is empty!");
  RIllumina rec;
  // "ABC:1:F:2:3:4:5 1:N:0:ACG" gives run 1, flow cell F, lane 2, tile 3, X 4, Y 5, pair 1, not
  // filtered, control bits 0 and index ACG.
  TFieldCursor cursor(SequenceID);
  rec.Instrument = cursor.Next(':');
  if (!ParseNumber(cursor.Next(':'), rec.RunID)) return false;
  rec.FlowcellID = cursor.Next(':').substr(0, 255);
  if (!ParseNumber(cursor.Next(':'), rec.Lane)) return false;
  if (!ParseNumber(cursor.Next(':'), rec.TileNo)) return false;
  if (!ParseNumber(cursor.Next(':'), rec.X)) return false;
  if (!ParseNumber(cursor.Next(' '), rec.Y)) return false;
  if (!ParseNumber(cursor.Next(':'), rec.Pair)) return false;
  // Anything but exactly "Y" counts as not filtered and does not fail the decoding.
  rec.Filtered = cursor.Next(':') == "Y";
  if (!ParseNumber(cursor.Next(':'), rec.ControlBits)) return false;
  rec.MultiplexID = cursor.Rest();
  IDRec = std::move(rec);
  return true;
}

std::string TSeqIDDecoder::IDType2String() const {
  switch (IDType) {
  case siIllumina10:
    return "Illumina v1.0";
  case siIllumina18:
    return "Illumina v1.8";
  case siNCBIArchive:
    return "NCBI Archive";
  case siUnknown:
    break;
  }
  return "Unknown";
}

std::string TSeqIDDecoder::IDDetails() const {
  std::string text = "Multiplexing type: " + IDType2String();
  if (IDType == siUnknown) return text;
  text += "\r\nInstrument: " + IDRec.Instrument;
  text += "\r\nLane: " + std::to_string(IDRec.Lane) +
          "  Tile number: " + std::to_string(IDRec.TileNo) +
          "  Pair: " + std::to_string(IDRec.Pair);
  text += IDRec.MultiplexID == "0" ? "  No multiplex" : "  Multiplex ID: " + IDRec.MultiplexID;
  return text;
}

} // namespace legacy
