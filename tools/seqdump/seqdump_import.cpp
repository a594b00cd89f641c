// seqdump import FILE            the universal importer with its defaults
// seqdump export FILE FORMAT OUT imports FILE and writes its first sample (FORMAT scf|fasta|seq)
// seqdump record FILE OUT        imports FILE, saves it as a sample record, loads it back
// Each prints one JSON object; exit 0 whatever the outcome, 2 on a usage error.
#include "SeqdumpJson.h"
#include "foundation/cmStreamMem.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/ReadFasta.h"

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace seqdump {

namespace {

using sequence::TCubeStream;
using sequence::TUniversalImporter;

json SampleJson(TCubeStream& cube) {
  json qv = json::array();
  json peaks = json::array();
  // Bases count from 1, up to and including NoOfBases(), so qv and peaks get one entry for each
  // base.
  for (int b = 1; b <= cube.NoOfBases(); ++b) {
    qv.push_back(cube.getQV(b));
    peaks.push_back(cube.getPtr2Smpl(b));
  }
  return {{"name", cube.ShortName()},
          {"bases", cube.Bases()},
          {"qv", qv},
          {"peaks", peaks},
          {"good_start", cube.GoodQVStart()},
          {"good_end", cube.LastGoodBase()},
          {"trace_points", cube.NoOfSamples()}};
}

json Import(const std::string& file) {
  foundation::TRamLog log;
  TUniversalImporter importer(&log);
  // Only 1 counts as success. The raw number is printed next to "ok" to tell the other outcomes
  // apart, and the samples held are listed whatever it is.
  const int result = importer.ImportSamples(file, false);
  json records = json::array();
  for (int i = 0; i < importer.Cubes(); ++i)
    records.push_back(SampleJson(importer.getCub(i)));
  return {{"ok", result == 1}, {"result", result}, {"records", records}, {"log", LogJson(log)}};
}

// Imports the file and hands its first sample to Work; {"ok": false} when there is none.
json WithFirstSample(const std::string& file,
                     const std::function<json(TCubeStream&, foundation::TRamLog&)>& Work) {
  // The log and the importer live only for this call, so Work must not keep the references it is
  // handed.
  foundation::TRamLog log;
  TUniversalImporter importer(&log);
  json out;
  if (importer.ImportSamples(file, false) == 1 && importer.Cubes() > 0)
    out = Work(importer.getCub(0), log);
  else
    out = {{"ok", false}};
  // Added after Work has run, so that what Work logged is included. Work has to return an object,
  // since a string key on an array throws; a "log" key of its own would be overwritten.
  out["log"] = LogJson(log);
  return out;
}

json Export(const std::string& file, const std::string& format, const std::string& target) {
  // The return type is spelled out because a braced list gives the lambda nothing to deduce it
  // from. The format is looked at only once a sample has been imported, so a file without one
  // yields a plain {"ok": false} even for an unknown format.
  return WithFirstSample(file, [&](TCubeStream& cube, foundation::TRamLog&) -> json {
    if (format == "scf") {
      cube.ExportToSCF(target, false);
      return {{"ok", true}};
    }
    std::unique_ptr<sequence::TFastaObj> fasta = cube.AsFasta(target, false);
    if (format == "fasta")
      fasta->SaveAsFasta(target, true);
    else if (format == "seq")
      fasta->SaveAsSEQ(target);
    else
      return {{"ok", false}, {"error", "unknown format: " + format}};
    return {{"ok", true}, {"bases", fasta->NoOfBases()}};
  });
}

json Record(const std::string& file, const std::string& target) {
  return WithFirstSample(file, [&](TCubeStream& cube, foundation::TRamLog& log) -> json {
    cube.SaveToFile(target);
    TCubeStream loaded(&log);
    const bool ok = loaded.LoadFromFile(target);
    // Compares the two samples by their serialized form in memory, so "equal" covers just what
    // WriteToStream writes. After a failed load nothing is written to the second stream, and
    // "equal" is false without a comparison.
    foundation::TQuarnMemStream written, reloaded;
    cube.WriteToStream(written);
    if (ok) loaded.WriteToStream(reloaded);
    return {{"ok", ok}, {"equal", ok && written.AsString() == reloaded.AsString()}};
  });
}

} // namespace

// False means the command is not one of these and Rc is left untouched, so the caller goes on with
// its own kinds.
bool RunImportCommand(int argc, char** argv, int& Rc) {
  if (argc < 2) return false;
  const std::string command = argv[1];
  // Counts include the program name, so "export FILE FORMAT OUT" is 5. 0 marks a word that is not
  // a command here.
  const int wanted = command == "import"   ? 3
                     : command == "export" ? 5
                     : command == "record" ? 4
                                           : 0;
  if (wanted == 0) return false;
  if (argc != wanted) {
    std::cerr << "usage: seqdump import FILE | export FILE scf|fasta|seq OUT | record FILE OUT\n";
    Rc = 2;
    // True even on a usage error: the command was recognised, and the caller must exit with Rc.
    return true;
  }
  json out;
  try {
    if (command == "import")
      out = Import(argv[2]);
    else if (command == "export")
      out = Export(argv[2], argv[3], argv[4]);
    else
      out = Record(argv[2], argv[3]);
  } catch (const std::exception& e) {
    out = {{"ok", false}, {"log", json::array({{{"level", "Errors"}, {"text", e.what()}}})}};
  }
  std::cout << out.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  Rc = 0;
  return true;
}

} // namespace seqdump
