// Varnex's importer over its own sample files and damaged copies of them: no crash, no hang, no
// exception out of the loading; a sample it accepts converts to SCF and FASTA (trimmed or not),
// where only the sample's own internal errors may end a conversion, as they end a run; and an SCF
// it writes reads back.
#include "apps/converters/ScfObj.h"
#include "apps/converters/SmplImporter.h"

#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/DamagedCopies.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace converters;
using testing_support::ReadFileBytes;
using testing_support::SampleFilesIn;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Varnex's SCF reader refuses files under 512 bytes and samples of two bases or fewer (which a
// sample trimmed to nothing keeps): an SCF written of such a sample is not read back.
bool ReadsBackBySize(const std::string& Scf) {
  if (Scf.size() < 512) return false;
  uint32_t bases = 0;
  for (size_t i = 12; i < 16; ++i)
    bases = bases << 8 | uint8_t(Scf[i]);
  return bases > 2;
}

// What a run does with the first sample, done to every sample of the file.
void ConvertSamples(TSmplImporter& Importer) {
  const std::string scf = (TestHome() / "out.scf").string();
  for (int i = 0; i < Importer.Count(); ++i) {
    TCubObj& sample = Importer.Sample(i);
    for (const bool trim : {false, true}) {
      sample.TrimOnSave = trim;
      try {
        if (sample.SaveByExtension(scf) && ReadsBackBySize(ReadFileBytes(scf)) &&
            !TScfObj().LoadFromFile(scf))
          throw std::runtime_error("a written SCF does not read back");
        sample.SaveByExtension((TestHome() / "out.fasta").string());
      } catch (const platform::EAssertionFailed&) {
        // An internal error of the sample (a good region of no bases) ends that conversion.
      }
    }
  }
}

struct TImporterCase {
  const char* name;
  const char* extension;
  std::vector<std::string> files;
  bool text;
};

std::vector<TImporterCase> Cases() {
  std::vector<std::string> abi = SampleFilesIn("abi", ".ab1");
  for (const std::string& f : SampleFilesIn("abi", ".fsa"))
    abi.push_back(f);
  // The start of the plasmid and small records with titles of every kind.
  const std::string plasmid = ReadFileBytes(TestDataDir() / "genbank" / "NC_005816.fna");
  const std::string head = plasmid.substr(0, plasmid.find('\n') + 1 + 81 * 12);
  const std::string multi = ">one\nACGTNNRYacgt\r\n>\r\nGGGG\nCCCC\n> two > three\n" +
                            plasmid.substr(plasmid.find('\n') + 1, 400) + "\nTTTT";
  return {{"Abi", ".ab1", abi, false},
          {"Scf", ".scf", SampleFilesIn("scf", ".scf"), false},
          {"Fasta", ".fasta", {head, multi}, true},
          {"GenBank", ".gb", SampleFilesIn("genbank", ".gb"), true}};
}

class VarnexDamagedFiles : public testing::TestWithParam<int> {};

TEST_P(VarnexDamagedFiles, ImportWithoutCrashingAndWhatIsImportedConverts) {
  platform::ScopedRecordingUI ui; // messages of failed saves are recorded, not shown
  const TImporterCase c = Cases()[size_t(GetParam())];
  ASSERT_FALSE(c.files.empty());
  const std::string copy = "copy" + std::string(c.extension);
  const size_t accepted = testing_support::ReadDamagedCopies(
      c.files, c.text, 20261218 + GetParam(), [&](const std::string& Bytes) {
        TSmplImporter importer;
        if (!importer.Load(WriteTestFile(copy, Bytes).string())) return false;
        ConvertSamples(importer);
        return true;
      });
  RecordProperty("copies_read", int(accepted));
}

std::string CaseName(const testing::TestParamInfo<int>& Info) {
  static const char* const kNames[] = {"Abi", "Scf", "Fasta", "GenBank"};
  return kNames[Info.param];
}

INSTANTIATE_TEST_SUITE_P(EachImporter, VarnexDamagedFiles, testing::Range(0, 4), CaseName);

} // namespace
