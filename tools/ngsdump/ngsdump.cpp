// ngsdump detect FILE              {"ok", "format", "encoding", "reads", "log"}
// ngsdump convert IN OUT [--trim]  {"ok", "reads", "bases", "seconds", "log"}
// ngsdump reads FILE [N]           the first N reads (all without N), one JSON line each:
//                                  {"name", "bases", "qv", "clip"}
// ngsdump process FILE [OPTIONS] --out OUT   one pass of the workbench's engine (clip, filter,
//                                  write): {"ok", "reads", "kept", "seconds", "log"}
// ngsdump stats FILE [OPTIONS]     the same pass without output, with every statistic:
//                                  {"ok", "reads", "kept", "length", "gc_percent", "before",
//                                  "after", "overrepresented", "seconds", "log"}
// ngsdump demux FILE OUT [--barcodes LIST] [--pos left|right|unknown] [--rc] [--clip]
//                  [--slack N]     one file per barcode (LIST: one barcode a line) or per
//                                  multiplex ID of the read names: {"ok", "reads",
//                                  "with_barcode", "seconds", "log"}
// ngsdump cut FILE OUT FROM TO     reads FROM..TO: {"ok", "seconds", "log"}
// ngsdump split FILE OUT SIZE      parts of SIZE reads, OUT001.ext ...: {"ok", "parts", ...}
// ngsdump compact FILE OUT         compact FASTQ: {"ok", "seconds", "log"}
// The engine's options: see EngineUsage below. Long passes show progress on stderr when it is a
// terminal.
// Files are opened through the conversion hub, so the extensions choose the formats. A read that
// a reader refuses is logged and passed over; detect then says ok:false, convert writes the
// others. A conversion that fails keeps the old output file. Exits 0 whether or not a file was
// accepted (2 on a usage error).
#include "apps/quillon/NGCubeProc.h"
#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/RamLog.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "platform/CodePage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

using json = nlohmann::ordered_json;
using namespace legacy;
using quillon::TAdaptorPos;

namespace {

// Read names and messages are 8-bit text: UTF-8 when they are valid UTF-8, else Windows-1252.
std::string Text(std::string_view bytes) { return platform::AnsiToUtf8(bytes); }

// Compact output keeps each result on one line. The replace handler puts U+FFFD where a string
// holds invalid UTF-8; the library's default handler would throw there, and exception texts or
// file names may reach this point unchecked.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The log as [{"level", "text"}].
json LogJson(const TRamLog& log) {
  // A raw line carries its level mark at index 1 and its text from index 3, so "#3#done" gives the
  // mark '3' and the text "done".
  json lines = json::array();
  for (const std::string& raw : log.Lines()) {
    // Shorter lines have no complete prefix, and substr(3) would throw on them. A line of exactly
    // three characters passes and gives an empty text.
    if (raw.size() < 3) continue;
    const char tag = raw[1];
    // A digit mark becomes its number, '3' - '0' = 3, before the level name is looked up; 'b' and
    // other marks are named here.
    const std::string level = tag >= '1' && tag <= '6' ? VerbosityAsString(tag - '0')
                              : tag == 'b'             ? "Bold"
                                                       : "Plain";
    lines.push_back({{"level", level}, {"text", Text(std::string_view(raw).substr(3))}});
  }
  return lines;
}

// Gives JSON null both for an unrecognised type and for an exception. Detect calls this outside
// its own try block while it builds the result, so a throw from here would lose the whole object,
// log included.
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

// Walks the whole file to count its reads. The hub lives outside the try block, so its log and the
// reads counted so far are still reported after an exception.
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
      // ReadCompleted ends the loop, not a null result: NextReadOrSkip also gives null for a read
      // that was passed over, and the walk must go on after it.
      while (!reader.ReadCompleted)
        if (NextReadOrSkip(reader, hub.Log, refused)) ++reads;
      reader.setCount();
      LogRefusedReads(hub.Log, refused);
      // Opening the file is not enough for ok: one refused read turns it false, while reads still
      // holds the number that were accepted.
      ok = refused == 0;
    }
  } catch (const std::exception& e) {
    hub.Log.AddError(e.what());
    ok = false;
  }
  // Encoding stays null for parsers other than FASTQ. It also stays null when no parser was
  // created, since dynamic_cast of a null pointer gives null.
  json encoding = nullptr;
  if (auto* fastq = dynamic_cast<TFSQParser*>(hub.ParserR.get()))
    encoding = EncodingName(fastq->Encoding());
  return {{"ok", ok},
          {"format", FormatJson(file)},
          {"encoding", encoding},
          {"reads", reads},
          {"log", LogJson(hub.Log)}};
}

// Copies reads one at a time from the input's parser to the output's writer. Counts and log are
// reported even after a failure, so reads and bases then tell how far the run came, not what the
// output file holds.
json Convert(const std::string& in, const std::string& out, bool trim) {
  const auto start = std::chrono::steady_clock::now();
  TNgCube hub;
  bool ok = false;
  uint64_t reads = 0;
  uint64_t bases = 0;
  try {
    std::unique_ptr<TParserW> writer;
    // The output is opened only after the input has opened, so an unreadable input never touches
    // it. If either gives nothing, writer stays null and ok stays false.
    if (hub.OpenFileR(in)) writer = hub.OpenFileW(out);
    if (writer) {
      // Set before the first WriteSample so that the whole output is written with the same
      // setting.
      writer->TrimEnds = trim;
      TParserR& reader = *hub.ParserR;
      reader.GoToFirstSample();
      uint64_t refused = 0;
      while (!reader.ReadCompleted) {
        TSample* read = NextReadOrSkip(reader, hub.Log, refused);
        if (!read) continue;
        // Trimming must come before both the write and the count below, because NoOfGoodBases is
        // read from the trimmed sample.
        if (trim) read->ApplyTrimEngine();
        writer->WriteSample(*read);
        ++reads;
        // Counts the bases that remain after trimming, or the full read length without --trim.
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

// Prints reads as they are parsed instead of collecting them, so a large file needs little memory
// and lines already printed stay valid if a later read fails.
int Reads(const std::string& file, uint64_t limit) {
  TNgCube hub;
  try {
    if (hub.OpenFileR(file)) {
      TParserR& reader = *hub.ParserR;
      reader.GoToFirstSample();
      uint64_t refused = 0;
      // The limit counts printed reads only: n is not raised for a refused read, so a limit of 5
      // goes on past refusals until five lines are out or the file ends. A limit of 0 prints no
      // read.
      for (uint64_t n = 0; n < limit && !reader.ReadCompleted;) {
        const TSample* next = NextReadOrSkip(reader, hub.Log, refused);
        if (!next) continue;
        ++n;
        const TSample& read = *next;
        json qv = json::array();
        // Index 0 is left out, so a QVMX of size 5 gives four values. Starting at 1 also makes an
        // empty QVMX give an empty array.
        for (size_t i = 1; i < read.QVMX.size(); ++i)
          qv.push_back(read.QVMX[i]);
        std::cout << Dump(json{{"name", Text(read.Name)},
                               {"bases", Text(read.Bases)},
                               {"qv", qv},
                               {"clip", {read.ClipLeft(), read.ClipRight()}}})
                  << '\n';
      }
      // A run without refusals ends here and prints no closing object. Otherwise a last line with
      // ok and log follows the reads, so a consumer must tell the two kinds of line apart by their
      // keys.
      if (refused == 0) return 0;
      LogRefusedReads(hub.Log, refused);
    }
  } catch (const std::exception& e) {
    hub.Log.AddError(e.what());
  }
  // Reached when the file did not open, when an exception stopped the reading, or when reads were
  // refused; in the last two cases read lines may already have been printed.
  std::cout << Dump(json{{"ok", false}, {"log", LogJson(hub.Log)}}) << '\n';
  return 0;
}

// Declared ahead because Process and Demux return its result, while its text is defined after
// them.
int Usage();

// ---- The workbench's engine and file operations ----

const char* const EngineUsage =
    "engine options (process, stats):\n"
    "  --skip-reads                 every 50th read (fast refresh; all reads with --out)\n"
    "  --dupes [--max-unique N] [--overrep-thresh PERCENT]\n"
    "  --adaptor-op none|cut-bases|cut-from|sff|detect\n"
    "  --adaptor SEQ --adaptor-pos left|right|unknown --adaptor-rc\n"
    "  --adaptor-filter with|without|both   reads kept: containing it, without it, both\n"
    "  --cut-count N [--cut-end]    cut-bases: N bases at the start (or the end)\n"
    "  --cut-from N                 cut-from: from base N to the end\n"
    "  --trim-ends [--trim-percent P --trim-window W --trim-qv Q] [--trim-stored]\n"
    "  --poly-at L                  clip a poly-A/T run of L bases at one end\n"
    "  --min-len N  --max-len N  --min-qv N  --no-n  --max-n-percent P\n"
    "  --low-complexity P  --gc MIN MAX\n";

// A cursor over the arguments that follow FILE. It is passed by reference, so an option's value is
// consumed by the same Next that the option loop uses. Next throws when a value is missing and Int
// also when it is not a number; callers turn both into the usage message.
struct RArgs {
  std::vector<std::string> Items;
  // Index of the next unread item. Main sets it to 1 for demux, where Items[0] is OUT and not an
  // option.
  size_t At = 0;
  bool More() const { return At < Items.size(); }
  const std::string& Next() {
    if (!More()) throw std::invalid_argument("missing value");
    return Items[At++];
  }
  int Int() { return std::stoi(Next()); }
};

// Throws on an unknown word instead of returning a default, so a mistyped position ends in the
// usage message through the callers' catch blocks.
TAdaptorPos PositionOf(const std::string& text) {
  if (text == "left") return apLeft;
  if (text == "right") return apRight;
  if (text == "unknown") return apUnknown;
  throw std::invalid_argument("position: " + text);
}

// The engine's settings from the options; false on an unknown option. Out gets --out.
bool ParseEngineOptions(RArgs& args, quillon::TCubeProces& e, std::string& out) {
  // The defaults go in before any option is read, so --trim-percent, --trim-window and --trim-qv
  // each replace a single field and the others keep their default. Setting them later would undo
  // the options.
  sequence::REngTrim trim;
  SetDefaultNgsTrim(trim);
  e.EngTrim = trim;
  while (args.More()) {
    const std::string o = args.Next();
    if (o == "--out")
      out = args.Next();
    else if (o == "--skip-reads")
      e.SetSkipReads(true);
    else if (o == "--dupes")
      e.DoSeqDupeGraph = true;
    else if (o == "--max-unique")
      e.MaxUniqueSeq = args.Int();
    else if (o == "--overrep-thresh")
      e.OverrepThresh = std::stod(args.Next());
    else if (o == "--adaptor-op") {
      // An unknown word returns false, just as an unknown option does.
      const std::string v = args.Next();
      if (v == "none")
        e.AdaptorOpp = aoNone;
      else if (v == "cut-bases")
        e.AdaptorOpp = aoCutBases;
      else if (v == "cut-from")
        e.AdaptorOpp = aoCutFrom;
      else if (v == "sff")
        e.AdaptorOpp = aoSffAdaptInfo;
      else if (v == "detect")
        e.AdaptorOpp = aoSeqDetection;
      else
        return false;
    } else if (o == "--adaptor")
      e.AdaptorSeq = args.Next();
    else if (o == "--adaptor-pos")
      e.AdaptorPos = PositionOf(args.Next());
    else if (o == "--adaptor-rc")
      e.AdaptorRC = true;
    else if (o == "--adaptor-filter") {
      const std::string v = args.Next();
      if (v == "with")
        e.AdaptorFilter = afKeepSeq;
      else if (v == "without")
        e.AdaptorFilter = afThrowSeq;
      else if (v == "both")
        e.AdaptorFilter = afKeepBoth;
      else
        return false;
    } else if (o == "--cut-count")
      e.AdaptCutCount = args.Int();
    else if (o == "--cut-end")
      e.AdaptCutLocation = 1;
    else if (o == "--cut-from")
      e.AdaptCutFrom = args.Int();
    else if (o == "--trim-ends")
      e.TrimEnds = true;
    else if (o == "--trim-stored")
      e.TrimEndsCustom = false;
    else if (o == "--trim-percent")
      e.EngTrim.GoodBasesNr = args.Int();
    else if (o == "--trim-window")
      e.EngTrim.WindLength = args.Int();
    else if (o == "--trim-qv")
      e.EngTrim.GoodQVTresh = args.Int();
    else if (o == "--poly-at")
      e.TrimPolyAT = true, e.PolyATLength = args.Int();
    else if (o == "--min-len")
      e.CutShortReads = true, e.CutSeqUnder = args.Int();
    else if (o == "--max-len")
      e.CutLongReads = true, e.CutSeqOver = args.Int();
    else if (o == "--min-qv")
      e.CutLowQVReads = true, e.MinAverageQv = args.Int();
    else if (o == "--no-n")
      e.CutAmbigReads = e.CutAmbigReads1 = true;
    else if (o == "--max-n-percent")
      e.CutAmbigReads = e.CutAmbigReads2 = true, e.MaxNPercent = args.Int();
    else if (o == "--low-complexity")
      e.CutLowComplex = true, e.LowComplPercent = args.Int();
    else if (o == "--gc") {
      // The two limits are read in separate statements to fix their order: "--gc 40 60" gives
      // CutGCPercentUn = 40 and CutGCPercentOv = 60.
      e.CutGcPercent = true;
      e.CutGCPercentUn = args.Int();
      e.CutGCPercentOv = args.Int();
    } else
      return false;
  }
  // The options were all understood. Whether --out was needed is not checked here, because it
  // depends on the command; Process decides that.
  return true;
}

// Progress of long passes on stderr, only when it is a terminal.
void ShowProgressOnTerminal(legacy::TNgCube& cube, int& refreshEvery) {
  // When stderr goes to a file or a pipe, neither the callbacks nor refreshEvery are touched,
  // which keeps control characters out of captured messages.
  if (!isatty(STDERR_FILENO)) return;
  refreshEvery = 500;
  cube.OnProgress = [](legacy::TNgCube*, uint32_t reads, int percent) {
    // The carriage return rewrites the same terminal line on each call, and the flush makes it
    // appear although no newline follows.
    std::cerr << "\r" << percent << " % (" << reads << " reads)" << std::flush;
  };
  // Returns to the line start and erases it, so that whatever is printed next begins on an empty
  // line.
  cube.OnProgressDone = [](legacy::TNgCube*) { std::cerr << "\r\033[K" << std::flush; };
}

json Column(const std::vector<int>& values) { return json(values); }

// Builds the same set of statistics for either side, the reads as read or the reads after
// processing. The caller must pass side, content and dupes that belong together.
json Side(const quillon::TCubeProces& e, const quillon::TReadStatistics& side,
          const quillon::TPerBaseMx& content, const quillon::TDataPoints& dupes) {
  json quality = {{"mean", Column(side.QAv)}, {"p10", Column(side.Q10)}, {"p25", Column(side.Q25)},
                  {"p50", Column(side.Q50)},  {"p75", Column(side.Q75)}, {"p90", Column(side.Q90)}};
  // Percent of each letter among the bases counted at a position.
  json percents = json::array();
  for (const quillon::TBasesRec& r : content) {
    const int64_t total = r.A + r.C + r.G + r.T + r.N;
    // A position without counted bases gives 0 for every letter instead of dividing by zero. With
    // 12 bases counted, 3 of them A, the result for A is 25.
    auto pct = [&](int64_t n) { return total == 0 ? 0.0 : double(n) * 100.0 / double(total); };
    percents.push_back(
        {{"A", pct(r.A)}, {"C", pct(r.C)}, {"G", pct(r.G)}, {"T", pct(r.T)}, {"N", pct(r.N)}});
  }
  json side_json = {{"reads", side.Reads},
                    {"per_sequence_quality", side.PerSeqQV},
                    {"length_distribution", side.SeqLenDist},
                    {"per_sequence_gc", side.PerSeqGCMX},
                    {"per_base_quality", quality},
                    {"per_base_content", percents}};
  // The key is left out altogether without --dupes, so consumers must not expect it.
  if (e.DoSeqDupeGraph) side_json["duplication_levels"] = dupes;
  return side_json;
}

json StatsJson(const quillon::TCubeProces& e) {
  // Lengths from the distribution of the reads as read.
  int64_t shortest = 0, longest = 0, total = 0, reads = 0;
  // Index i holds the number of reads of length i + 1. For the counts 0, 0, 4, 0, 2 there are four
  // reads of length 3 and two of length 5: min 3, max 5, sum 4 * 3 + 2 * 5 = 22. An empty
  // distribution leaves 0 in all three.
  for (size_t i = 0; i < e.Before.SeqLenDist.size(); ++i) {
    const int64_t n = e.Before.SeqLenDist[i];
    if (n == 0) continue;
    const auto length = static_cast<int64_t>(i) + 1;
    // reads is still 0 only at the first length that occurs, so this must stand before the
    // addition below. Lengths rise with i, so the last assignment to longest is the greatest.
    if (reads == 0) shortest = length;
    longest = length;
    reads += n;
    total += n * length;
  }
  json overrep = json::array();
  for (const quillon::ROverrepRow& r : e.OverrepRows)
    overrep.push_back({{"sequence", Text(r.Sequence)},
                       {"before", r.CountBefore},
                       {"after", r.CountAfter},
                       {"before_percent", r.PercentBefore},
                       {"after_percent", r.PercentAfter}});
  return {{"length", {{"min", shortest}, {"max", longest}, {"sum", total}}},
          {"gc_percent", e.PerFileGCPercent()},
          {"before", Side(e, e.Before, e.MXPerBsCont1, e.MXSeqDupe1)},
          {"after", Side(e, e.After, e.MXPerBsCont2, e.MXSeqDupe2)},
          {"overrepresented", overrep}};
}

// Settles the command line completely before opening the file, so a usage error returns 2 with no
// JSON. After that, failures go into the JSON object and the return value is 0.
int Process(const std::string& file, RArgs& args, bool stats) {
  const auto start = std::chrono::steady_clock::now();
  quillon::TCubeProces engine;
  std::string out;
  // The statistics must be switched on before the pass runs, since they are gathered during it.
  // The process command leaves these switches as the engine sets them.
  if (stats) {
    engine.PerSeqQualScr = engine.PerBaseQual = engine.PerBaseContent = true;
    engine.PerSeqGC = engine.SeqLenDistrib = true;
  }
  try {
    if (!ParseEngineOptions(args, engine, out)) return Usage();
  } catch (const std::exception&) {
    return Usage();
  }
  // Only process requires an output name; stats may hand an empty one to the engine.
  if (!stats && out.empty()) return Usage();
  ShowProgressOnTerminal(engine, engine.RefreshEvery);
  bool ok = false;
  try {
    // The pass starts only if the file opened. A false from either call leaves its reasons to the
    // engine's log.
    ok = engine.OpenFileR(file) && engine.Process(out);
  } catch (const std::exception& e) {
    engine.Log.AddError(e.what());
    ok = false;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The counters come from the engine even after a failure, so they may describe a partial pass.
  json result = {{"ok", ok}, {"reads", engine.ReadsProcessed}, {"kept", engine.NoOfGoodSamples}};
  // The JSON type keeps insertion order, so merging here places the statistics between the
  // counters and the closing seconds and log.
  if (stats) result.update(StatsJson(engine));
  result["seconds"] = seconds;
  result["log"] = LogJson(engine.Log);
  std::cout << Dump(result) << '\n';
  return 0;
}

// Runs one file operation on FILE and prints {"ok", ..., "seconds", "log"}.
template <class F> int FileOperation(const std::string& file, F&& operation) {
  const auto start = std::chrono::steady_clock::now();
  quillon::TCubeEx cube;
  ShowProgressOnTerminal(cube, cube.RefreshEvery);
  // Inserted first so that ok leads the object; fields added by the operation follow it, then
  // seconds and log.
  json result = {{"ok", false}};
  try {
    // The right side of the assignment is evaluated first, so the operation can add keys to result
    // before the reference to ok is taken. If the file does not open, ok stays false and the
    // operation's own fields are absent.
    if (cube.OpenFileR(file)) result["ok"] = operation(cube, result);
  } catch (const std::exception& e) {
    cube.Log.AddError(e.what());
    result["ok"] = false;
  }
  result["seconds"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result["log"] = LogJson(cube.Log);
  std::cout << Dump(result) << '\n';
  return 0;
}

// Expects args to stand past OUT already. All options, the barcode list included, are read before
// the reads file is opened.
int Demux(const std::string& file, const std::string& out, RArgs& args) {
  std::vector<std::string> barcodes;
  bool byList = false;
  int pos = apLeft;
  bool rc = false, clip = false;
  int slack = 0;
  try {
    while (args.More()) {
      const std::string o = args.Next();
      if (o == "--barcodes") {
        std::ifstream list(args.Next());
        if (!list) return Usage();
        // Kept apart from the vector because a list file may hold no barcodes: then an empty list
        // is passed on, while without --barcodes a null pointer selects splitting by the read
        // names.
        byList = true;
        for (std::string line; std::getline(list, line);) {
          // Drops trailing blanks and the carriage return of Windows line ends, so "ACGT \r"
          // becomes "ACGT". Leading blanks stay part of the barcode.
          while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
          if (!line.empty()) barcodes.push_back(line);
        }
      } else if (o == "--pos")
        pos = PositionOf(args.Next());
      else if (o == "--rc")
        rc = true;
      else if (o == "--clip")
        clip = true;
      else if (o == "--slack")
        slack = args.Int();
      else
        return Usage();
    }
  } catch (const std::exception&) {
    return Usage();
  }
  // Capturing by reference is fine because FileOperation calls the lambda before it returns, while
  // these locals still exist.
  return FileOperation(file, [&](quillon::TCubeEx& cube, json& result) {
    cube.BarcodePos = static_cast<TAdaptorPos>(pos);
    cube.BarcodeRC = rc;
    cube.BarCodeClip = clip;
    cube.AdaptorSlack = slack;
    const bool ok = cube.SplitMultiplex(out, byList ? &barcodes : nullptr);
    // Taken after the split, which does the reading. ParserR exists here because FileOperation
    // runs the lambda only when OpenFileR succeeded.
    result["reads"] = cube.ParserR->Count;
    result["with_barcode"] = cube.NoOfGoodSamples;
    return ok;
  });
}

// Checks the range before narrowing, so 4294967296 throws instead of turning into 0. "-1" is
// refused too, as stoull wraps it to the largest 64-bit value. Main catches the exception.
uint32_t Number(const std::string& text) {
  const unsigned long long n = std::stoull(text);
  if (n > UINT32_MAX) throw std::out_of_range(text);
  return static_cast<uint32_t>(n);
}

// Returns the exit status for a wrong command line, so that callers can write "return Usage()".
int Usage() {
  std::cerr << "usage: ngsdump detect FILE\n"
               "       ngsdump convert IN OUT [--trim]\n"
               "       ngsdump reads FILE [N]\n"
               "       ngsdump process FILE [OPTIONS] --out OUT\n"
               "       ngsdump stats FILE [OPTIONS]\n"
               "       ngsdump demux FILE OUT [--barcodes LIST] [--pos left|right|unknown] [--rc]"
               " [--clip] [--slack N]\n"
               "       ngsdump cut FILE OUT FROM TO\n"
               "       ngsdump split FILE OUT SIZE\n"
               "       ngsdump compact FILE OUT\n"
            << EngineUsage;
  return 2;
}

} // namespace

// Each command tests its own argument count; a known command with the wrong count matches nothing
// and falls through to the usage message at the end.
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
    // Without N the limit is out of practical reach, so Reads needs no separate case for all
    // reads.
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
  // Starts after FILE. With argc at its minimum of 3 the range is empty, which is valid.
  RArgs rest{std::vector<std::string>(argv + 3, argv + argc)};
  if (command == "process" || command == "stats") return Process(argv[2], rest, command == "stats");
  if (command == "demux" && argc >= 4) {
    // Skips OUT, which is passed separately as argv[3].
    rest.At = 1;
    return Demux(argv[2], argv[3], rest);
  }
  // Covers the number parsing; FileOperation handles exceptions of the operation itself.
  try {
    if (command == "cut" && argc == 6) {
      // Both numbers are converted before the file is opened, so a bad one costs no work.
      const uint32_t from = Number(argv[4]), to = Number(argv[5]);
      return FileOperation(
          argv[2], [&](quillon::TCubeEx& cube, json&) { return cube.Cut(argv[3], from, to); });
    }
    if (command == "split" && argc == 5) {
      const uint32_t size = Number(argv[4]);
      // This form of Cut takes an int, so a size such as 3000000000 fits Number but must be
      // refused before the cast. A size of 0 could not form parts.
      if (size == 0 || size > INT32_MAX) return Usage();
      return FileOperation(argv[2], [&](quillon::TCubeEx& cube, json& result) {
        const bool ok = cube.Cut(argv[3], static_cast<int>(size));
        json parts = json::array();
        // Finds the parts by probing numbered names on disk from 1 up to the first missing one.
        // With parts 1 to 3 present, the probe for 4 ends the loop. This runs even when Cut
        // returned false, and parts is then whatever was found, possibly an empty array.
        for (int64_t part = 1;; ++part) {
          const std::string name = NumberedFileName(argv[3], part, 3);
          if (!std::filesystem::exists(name)) break;
          parts.push_back(Text(name));
        }
        result["parts"] = parts;
        return ok;
      });
    }
  } catch (const std::exception&) {
    return Usage();
  }
  if (command == "compact" && argc == 4)
    return FileOperation(
        argv[2], [&](quillon::TCubeEx& cube, json&) { return cube.SaveAsCompactFastQ(argv[3]); });
  return Usage();
}
