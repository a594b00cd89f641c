// seqdump abi|scf|fasta|gbk FILE (and the import commands of seqdump_import.cpp)
// Prints one JSON object with what the reader made of FILE and its log; exits 0 whether or not
// the file was accepted (2 on a usage error).
#include "SeqdumpJson.h"
#include "foundation/clRamLog.h"
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFastaM.h"
#include "sequence/ScfRead.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

using seqdump::LogJson;

// Gives the number of points and their sum in place of the points themselves. The uint64_t start
// value sets the type std::accumulate adds in. With a plain 0 it would add in int, which 100,000
// points of 65,535 (6,553,500,000) would overflow.
json TraceJson(const std::string& name, const std::vector<uint16_t>& points) {
  return {{"name", name},
          {"points", points.size()},
          {"sum", std::accumulate(points.begin(), points.end(), uint64_t{0})}};
}

json SideJson(const sequence::TSide& side) {
  json peaks = json::array();
  // Peaks are 1-based, so slot 0 is skipped. The second test keeps the index inside Ptr2Smpl when
  // NrOfPtrs claims more than it holds: 5 pointers with a size of 4 give peaks 1 to 3.
  for (uint32_t i = 1; i <= side.NrOfPtrs && i < side.Ptr2Smpl.size(); ++i)
    peaks.push_back(side.Ptr2Smpl[i]);
  return {{"bases", side.BaseArray}, {"peaks", peaks}, {"qv", side.QvMX}};
}

json DumpAbi(const std::string& file) {
  foundation::TRamLog log;
  sequence::TAbiObj abi(&log);
  // The result is reported, not acted on: after a failed load the fields are still dumped as the
  // reader left them.
  const bool ok = abi.LoadFromFile(file, true);
  json traces = json::array();
  // Pointers keep the traces from being copied into the list.
  for (const auto* t : {&abi.Trace1, &abi.Trace2, &abi.Trace3, &abi.Trace4})
    traces.push_back(TraceJson(std::string(1, t->Name), t->Points));
  return {{"ok", ok},
          {"samples", abi.NoOfSamples},
          {"traces", traces},
          {"set1", SideJson(abi.Side1)},
          {"set2", SideJson(abi.Side2)},
          {"log", LogJson(log)}};
}

json DumpScf(const std::string& file) {
  foundation::TRamLog log;
  sequence::TScfRead scf(&log);
  const bool ok = scf.LoadFromFile(file);
  json peaks = json::array();
  json qv = json::array();
  for (uint32_t i = 1; i <= scf.NoOfBases(); ++i) {
    const sequence::TBase_v30& b = scf.BaseArray[i];
    peaks.push_back(b.Ptr2Smpl);
    // Reports the probability of the called base alone: 'g' with prob_G 40 gives 40. Any other
    // letter, such as 'N', gives 0, so qv stays the same length as peaks.
    switch (b.Base) {
    case 'A':
    case 'a':
      qv.push_back(b.prob_A);
      break;
    case 'C':
    case 'c':
      qv.push_back(b.prob_C);
      break;
    case 'G':
    case 'g':
      qv.push_back(b.prob_G);
      break;
    case 'T':
    case 't':
      qv.push_back(b.prob_T);
      break;
    default:
      qv.push_back(0);
    }
  }
  json traces = json::array({TraceJson("A", scf.TraceA), TraceJson("C", scf.TraceC),
                             TraceJson("G", scf.TraceG), TraceJson("T", scf.TraceT)});
  return {{"ok", ok},
          {"version", scf.Version()},
          {"samples", scf.NrOfSamples()},
          {"bases", scf.Bases()},
          {"peaks", peaks},
          {"qv", qv},
          {"traces", traces},
          {"log", LogJson(log)}};
}

json RecordJson(const sequence::TBasicSample& sample, const std::string& bases) {
  return {{"name", sample.ShortName()}, {"comment", sample.Comment()}, {"bases", bases}};
}

json DumpFasta(const std::string& file) {
  foundation::TRamLog log;
  sequence::TMultiFasta fasta(&log);
  const bool ok = fasta.LoadFromFile(file, false);
  json records = json::array();
  for (int i = 0; i < fasta.Count(); ++i)
    records.push_back(RecordJson(fasta.getFasta(i), fasta.getFasta(i).Bases()));
  return {{"ok", ok}, {"records", records}, {"log", LogJson(log)}};
}

// A GenBank record has no title line: the comment shown is the one made of its fields.
json DumpGenBank(const std::string& file) {
  foundation::TRamLog log;
  sequence::TMultiGbk gbk(&log);
  const bool ok = gbk.LoadFromFile(file);
  json records = json::array();
  for (int i = 0; i < gbk.Count(); ++i) {
    sequence::TGbkObjExp& bank = gbk.getBank(i);
    // Must run before RecordJson, which reads Comment().
    bank.GenerateComment();
    records.push_back(RecordJson(bank, bank.Bases()));
  }
  return {{"ok", ok}, {"records", records}, {"log", LogJson(log)}};
}

} // namespace

int main(int argc, char** argv) {
  // Asked first because these commands take their own argument counts: "record FILE OUT" has argc
  // 4 and would fail the check below.
  if (int rc = 0; seqdump::RunImportCommand(argc, argv, rc)) return rc;
  if (argc != 3) {
    std::cerr << "usage: seqdump abi|scf|fasta|gbk FILE\n";
    return 2;
  }
  const std::string kind = argv[1];
  const std::string file = argv[2];
  json out;
  try {
    if (kind == "abi")
      out = DumpAbi(file);
    else if (kind == "scf")
      out = DumpScf(file);
    else if (kind == "fasta")
      out = DumpFasta(file);
    else if (kind == "gbk")
      out = DumpGenBank(file);
    else {
      // Returns before anything reaches stdout, so a usage error prints no JSON.
      std::cerr << "unknown kind: " << kind << "\n";
      return 2;
    }
  } catch (const std::exception& e) {
    // Replaces the whole result. The log of the dump function is gone by now, destroyed as the
    // exception left it, so the exception text becomes the single log row, in the shape LogJson
    // uses.
    out = {{"ok", false}, {"log", json::array({{{"level", "Errors"}, {"text", e.what()}}})}};
  }
  // Prints on one line (-1 means no indentation). File text may hold bytes that are not UTF-8;
  // "replace" swaps them for U+FFFD, where the default handler would throw, here outside the try
  // block.
  std::cout << out.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  return 0;
}
