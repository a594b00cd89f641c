// Every reader's own sample files, and deterministic damaged copies of them, must be read without
// a crash, a hang or an escaping exception; and whatever a reader reports as read must then work
// as a sample without raising.
#include "sequence/CubeStream.h"
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFastaM.h"
#include "sequence/ScfRead.h"

#include "foundation/clRamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/testing/DamagedCopies.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sequence;
using testing_support::ReadFileBytes;
using testing_support::SampleFilesIn;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// What the program does with a sample it was handed: show it, trim it, export it, store it. A
// sample that a reader or the record loader accepted must survive all of it.
void UseSample(TCubeStream& Sample) {
  Sample.Bases();
  Sample.GoodBases();
  Sample.GoodBasesRC();
  Sample.GoodBasesNoVector();
  Sample.PropertiesWithName();
  for (int b = 1; b <= Sample.NoOfBases(); ++b) {
    Sample.getQV(b);
    Sample.CellIsIUPAC(b);
    if (const int point = Sample.getPtr2Smpl(b); point > 0) Sample.getSample(point);
  }
  for (int s = 1; s <= Sample.NoOfSamples(); ++s)
    Sample.Sample2Base(s);
  Sample.ComputeColors();
  if (Sample.QVExist()) Sample.TrimEnds();
  if (Sample.NoOfSamples() > 0) Sample.DetectDoublePeaks();
  Sample.AsFasta(true);
  for (const bool clean : {false, true})
    Sample.ExportToSCF((TestHome() / "export.scf").string(), clean);
  foundation::TQuarnMemStream record;
  Sample.WriteToStream(record);
  foundation::TRamLog log;
  TCubeStream again(&log);
  if (!again.ReadFromStream(record))
    throw std::runtime_error("a sample's own record does not read back: " +
                             testing::PrintToString(log.Lines()));
}

// One reader: its files, and what it does with the bytes of one of them (false: refused).
struct TReader {
  const char* name;
  std::vector<std::string> files;
  bool text; // damaged as text lines, else as binary fields
  std::function<bool(const std::string& Bytes)> read;
};

// Each reader reads the bytes from a file named for it; what it accepts becomes samples.
std::vector<TReader> Readers() {
  std::vector<TReader> readers;

  std::vector<std::string> abi = SampleFilesIn("abi", ".ab1");
  for (const std::string& f : SampleFilesIn("abi", ".fsa"))
    abi.push_back(f);
  for (const std::string& f : SampleFilesIn("sanger-pairs", ".ab1"))
    abi.push_back(f);
  readers.push_back({"ABI", abi, false, [](const std::string& bytes) {
                       foundation::TRamLog log;
                       TAbiObj reader(&log);
                       if (!reader.LoadFromFile(WriteTestFile("copy.ab1", bytes).string()))
                         return false;
                       for (const bool edited : {true, false}) {
                         TCubeStream sample(&log);
                         if (sample.AssignAbi(reader, edited)) UseSample(sample);
                       }
                       return true;
                     }});

  readers.push_back({"SCF", SampleFilesIn("scf", ".scf"), false, [](const std::string& bytes) {
                       foundation::TRamLog log;
                       TScfRead reader(&log);
                       if (!reader.LoadFromFile(WriteTestFile("copy.scf", bytes).string()))
                         return false;
                       TCubeStream sample(&log);
                       if (sample.AssignScf(reader)) UseSample(sample);
                       return true;
                     }});

  // The start of the plasmid as its file has it, and pieces of it as records of several widths
  // with titles of every kind (small, for the sake of the sanitizer run's time).
  const std::string plasmid = ReadFileBytes(TestDataDir() / "genbank" / "NC_005816.fna");
  std::string multi, bases;
  for (size_t at = plasmid.find('\n'); at < plasmid.size(); ++at)
    if (plasmid[at] != '\n' && plasmid[at] != '\r') bases += plasmid[at];
  const char* titles[] = {">one", "> two > three", ">", "four", ">NNN"};
  for (size_t r = 0; r < 5; ++r) {
    multi += std::string(titles[r]) + (r % 2 ? "\r\n" : "\n");
    const size_t width = 10 + 30 * r;
    for (size_t at = r * 300; at < (r + 1) * 300; at += width)
      multi += (r == 4 ? "nnn" : "") + bases.substr(at, width) + (r % 2 ? "\r\n" : "\n");
  }
  const std::string head = plasmid.substr(0, plasmid.find('\n') + 1 + 81 * 20);
  readers.push_back({"FASTA", {head, multi}, true, [](const std::string& bytes) {
                       foundation::TRamLog log;
                       const std::string file = WriteTestFile("copy.fasta", bytes).string();
                       TFastaObj single(&log);
                       if (single.LoadFromFile(file, true)) {
                         TCubeStream sample(&log);
                         if (sample.AssignSecv(single)) UseSample(sample);
                       }
                       TMultiFasta list(&log);
                       if (!list.LoadFromFile(file, false)) return false;
                       for (int i = 0; i < list.Count(); ++i) {
                         TCubeStream sample(&log);
                         if (sample.AssignSecv(list.getFasta(i))) UseSample(sample);
                       }
                       return true;
                     }});

  std::vector<std::string> genbank = SampleFilesIn("genbank", ".gb");
  genbank.push_back(ReadFileBytes(TestDataDir() / "genbank" / "gbvrl1_start.seq"));
  readers.push_back({"GenBank", genbank, true, [](const std::string& bytes) {
                       foundation::TRamLog log;
                       TMultiGbk reader(&log);
                       if (!reader.LoadFromFile(WriteTestFile("copy.gb", bytes).string()))
                         return false;
                       for (int i = 0; i < reader.Count(); ++i) {
                         TCubeStream sample(&log);
                         if (sample.AssignGBK(reader.getBank(i))) UseSample(sample);
                       }
                       return true;
                     }});

  // Sample records of samples from every kind of file.
  std::vector<std::string> records;
  foundation::TRamLog log;
  for (const char* name : {"abi/3730.ab1", "scf/310.scf", "genbank/NC_005816.fna",
                           "sanger-pairs/Dmel_TDWGB669-10_2_R.ab1"}) {
    TCubeStream sample(&log);
    if (!sample.Import((TestDataDir() / name).string())) continue;
    foundation::TQuarnMemStream stream;
    sample.WriteToStream(stream);
    records.push_back(stream.AsString());
  }
  readers.push_back({"sample record", records, false, [](const std::string& bytes) {
                       foundation::TRamLog log;
                       TCubeStream sample(&log);
                       if (!sample.LoadFromFile(WriteTestFile("copy.cub", bytes).string()))
                         return false;
                       UseSample(sample);
                       return true;
                     }});
  return readers;
}

class CorruptedFiles : public testing::TestWithParam<int> {};

TEST_P(CorruptedFiles, ReadWithoutCrashingAndWhatIsReadWorks) {
  const TReader reader = Readers()[size_t(GetParam())];
  SCOPED_TRACE(reader.name);
  ASSERT_FALSE(reader.files.empty());
  const size_t accepted = testing_support::ReadDamagedCopies(reader.files, reader.text,
                                                             20261217 + GetParam(), reader.read);
  RecordProperty("copies_read", int(accepted));
}

std::string ReaderName(const testing::TestParamInfo<int>& Info) {
  static const char* const kNames[] = {"Abi", "Scf", "Fasta", "GenBank", "SampleRecord"};
  return kNames[Info.param];
}

INSTANTIATE_TEST_SUITE_P(EachReader, CorruptedFiles, testing::Range(0, 5), ReaderName);

} // namespace
