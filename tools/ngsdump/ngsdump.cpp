// ngsdump detect FILE              {"ok", "format", "encoding", "reads", "log"}
// ngsdump convert IN OUT [--trim]  {"ok", "reads", "bases", "seconds", "log"}
// ngsdump reads FILE [N]           the first N reads (all without N), one JSON line each:
//                                  {"name", "bases", "qv", "clip"}
// Files are opened through the conversion hub, so the extensions choose the formats. A read that
// a reader refuses is logged and passed over; detect then says ok:false, convert writes the
// others. A conversion that fails keeps the old output file. Exits 0 whether or not a file was
// accepted (2 on a usage error).
#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/RamLog.h"
#include "platform/CodePage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

using json = nlohmann::ordered_json;
using namespace legacy;

namespace {

// Read names and messages are 8-bit text: UTF-8 when they are valid UTF-8, else Windows-1252.
std::string Text(std::string_view bytes) { return platform::AnsiToUtf8(bytes); }

std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The log as [{"level", "text"}].
json LogJson(const TRamLog& log) {
  json lines = json::array();
  for (const std::string& raw : log.Lines()) {
    if (raw.size() < 3) continue;
    const char tag = raw[1];
    const std::string level = tag >= '1' && tag <= '6' ? VerbosityAsString(tag - '0')
                              : tag == 'b'             ? "Bold"
                                                       : "Plain";
    lines.push_back({{"level", level}, {"text", Text(std::string_view(raw).substr(3))}});
  }
  return lines;
}

json FormatJson(const std::string& file) {
  try {
    switch (GetNgFileType(file)) {
    case ftFastQ:
      return "fastq";
    case ftFastA:
      return "fasta";
    case ftSFF:
      return "sff";
    case ftNone:
      break;
    }
  } catch (const std::exception&) {
  }
  return nullptr;
}

json Detect(const std::string& file) {
  TNgCube hub;
  bool ok = false;
  uint64_t reads = 0;
  try {
    ok = hub.OpenFileR(file);
    if (ok) {
      TParserR& reader = *hub.ParserR;
      reader.GoToFirstSample();
      uint64_t refused = 0;
      while (!reader.ReadCompleted)
        if (NextReadOrSkip(reader, hub.Log, refused)) ++reads;
      reader.setCount();
      LogRefusedReads(hub.Log, refused);
      ok = refused == 0;
    }
  } catch (const std::exception& e) {
    hub.Log.AddError(e.what());
    ok = false;
  }
  json encoding = nullptr;
  if (auto* fastq = dynamic_cast<TFSQParser*>(hub.ParserR.get()))
    encoding = EncodingName(fastq->Encoding());
  return {{"ok", ok},
          {"format", FormatJson(file)},
          {"encoding", encoding},
          {"reads", reads},
          {"log", LogJson(hub.Log)}};
}

json Convert(const std::string& in, const std::string& out, bool trim) {
  const auto start = std::chrono::steady_clock::now();
  TNgCube hub;
  bool ok = false;
  uint64_t reads = 0;
  uint64_t bases = 0;
  try {
    std::unique_ptr<TParserW> writer;
    if (hub.OpenFileR(in)) writer = hub.OpenFileW(out);
    if (writer) {
      writer->TrimEnds = trim;
      TParserR& reader = *hub.ParserR;
      reader.GoToFirstSample();
      uint64_t refused = 0;
      while (!reader.ReadCompleted) {
        TSample* read = NextReadOrSkip(reader, hub.Log, refused);
        if (!read) continue;
        if (trim) read->ApplyTrimEngine();
        writer->WriteSample(*read);
        ++reads;
        bases += static_cast<uint64_t>(trim ? read->NoOfGoodBases() : read->NoOfBases);
      }
      LogRefusedReads(hub.Log, refused);
      // Only a complete run puts the output in place; a failure leaves the old file.
      ok = writer->Close();
    }
  } catch (const std::exception& e) {
    hub.Log.AddError(e.what());
    ok = false;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {{"ok", ok},
          {"reads", reads},
          {"bases", bases},
          {"seconds", seconds},
          {"log", LogJson(hub.Log)}};
}

int Reads(const std::string& file, uint64_t limit) {
  TNgCube hub;
  try {
    if (hub.OpenFileR(file)) {
      TParserR& reader = *hub.ParserR;
      reader.GoToFirstSample();
      uint64_t refused = 0;
      for (uint64_t n = 0; n < limit && !reader.ReadCompleted;) {
        const TSample* next = NextReadOrSkip(reader, hub.Log, refused);
        if (!next) continue;
        ++n;
        const TSample& read = *next;
        json qv = json::array();
        for (size_t i = 1; i < read.QVMX.size(); ++i)
          qv.push_back(read.QVMX[i]);
        std::cout << Dump(json{{"name", Text(read.Name)},
                               {"bases", Text(read.Bases)},
                               {"qv", qv},
                               {"clip", {read.ClipLeft(), read.ClipRight()}}})
                  << '\n';
      }
      if (refused == 0) return 0;
      LogRefusedReads(hub.Log, refused);
    }
  } catch (const std::exception& e) {
    hub.Log.AddError(e.what());
  }
  std::cout << Dump(json{{"ok", false}, {"log", LogJson(hub.Log)}}) << '\n';
  return 0;
}

int Usage() {
  std::cerr << "usage: ngsdump detect FILE\n"
               "       ngsdump convert IN OUT [--trim]\n"
               "       ngsdump reads FILE [N]\n";
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "detect" && argc == 3) {
    std::cout << Dump(Detect(argv[2])) << '\n';
    return 0;
  }
  if (command == "convert" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--trim"))) {
    std::cout << Dump(Convert(argv[2], argv[3], argc == 5)) << '\n';
    return 0;
  }
  if (command == "reads" && (argc == 3 || argc == 4)) {
    uint64_t limit = UINT64_MAX;
    if (argc == 4) {
      try {
        limit = std::stoull(argv[3]);
      } catch (const std::exception&) {
        return Usage();
      }
    }
    return Reads(argv[2], limit);
  }
  return Usage();
}
