// The read-file readers (SFF, FASTQ, FASTA) on their sample files and on deterministic damaged
// copies of them: no crash, no hang, nothing but the readers' own errors escapes, and every read
// a reader accepts, written out (as FASTQ; FASTA reads as FASTA), reads back equal in Biopython.
// QUARN_FUZZ_COPIES sets the number of copies per reader (200 by default; the sanitizer build
// runs 10,000).
#include "NgsTestSupport.h"
#include "platform/testing/DamagedCopies.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

using namespace legacy;
using namespace ngs_test;
using testing_support::Corrupt;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

namespace {

struct TNgsReader {
  const char* name;
  const char* extension;
  bool text;
  std::vector<std::string> files;
};

std::vector<std::string> Samples(const char* folder, std::initializer_list<const char*> names) {
  std::vector<std::string> files;
  for (const char* name : names)
    files.push_back(ReadFileBytes(TestDataDir() / folder / name));
  return files;
}

std::vector<TNgsReader> Readers() {
  std::vector<TNgsReader> readers;
  // Small SFF files: two real ones, and made ones with an index between the reads and with the
  // read count of an unfinished file.
  std::vector<std::string> sff =
      Samples("sff", {"E3MFGYR02_random_10_reads.sff", "E3MFGYR02_alt_index_in_middle.sff"});
  const std::vector<SffRead> reads = {MakeSffRead("a1", 30), MakeSffRead("b2", 51),
                                      MakeSffRead("c3", 12)};
  sff.push_back(BuildSff(reads, SffLayout{.indexBefore = 1}));
  sff.push_back(BuildSff(reads, SffLayout{.readCount = 0}) + std::string(64, '\0'));
  readers.push_back({"Sff", ".sff", false, sff});

  readers.push_back({"Fastq", ".fastq", true,
                     Samples("fastq", {"example.fastq", "tricky.fastq", "zero_length.fastq",
                                       "wrapping_original_sanger.fastq", "solexa_faked.fastq",
                                       "illumina_faked.fastq", "misc_dna_original_sanger.fastq"})});

  std::vector<std::string> fasta = Samples("fastq", {"example.fasta"});
  fasta.push_back(">one first\nACGTNRYKM\nacgtu\n\n>two\r\nMKVLA*\r\nQQ-EW\r\n>\n>four x\nGG\n");
  std::string wrapped = ">long\n";
  const std::string bases = testing_support::RandomBases(700, 5);
  for (size_t at = 0; at < bases.size(); at += 60)
    wrapped += bases.substr(at, 60) + "\n";
  fasta.push_back(wrapped + ">short\nAC\n");
  readers.push_back({"NgsFasta", ".fasta", true, fasta});
  return readers;
}

class NgsCorruptedFiles : public testing::TestWithParam<int> {};

TEST_P(NgsCorruptedFiles, ReadWithoutCrashingAndWhatIsReadWritesBack) {
  const TNgsReader reader = Readers()[size_t(GetParam())];
  SCOPED_TRACE(reader.name);
  std::mt19937 rng(20261218 + GetParam());
  const size_t copies = testing_support::DamagedCopyCount();
  std::vector<TWrittenReads> written;
  size_t accepted = 0;
  for (size_t i = 0; i < reader.files.size() + copies; ++i) {
    std::string bytes = reader.files[i % reader.files.size()];
    if (i >= reader.files.size()) Corrupt(bytes, reader.text, rng);
    const std::string stem = "copy" + std::to_string(i);
    const auto input = WriteTestFile(stem + reader.extension, bytes);
    TWrittenReads out;
    EXPECT_NO_THROW(out = WriteAcceptedReads(input, stem + "-out")) << "copy " << i;
    EXPECT_EQ(out.unexpected, "") << "copy " << i;
    // The sample files themselves read through.
    if (i < reader.files.size()) {
      EXPECT_TRUE(out.complete) << "file " << i << out.error;
    }
    if (out.complete) {
      accepted += out.lines.size();
      written.push_back(out);
    }
  }
  RecordProperty("reads_written", int(accepted));

  std::vector<std::pair<std::string, std::string>> files;
  for (const TWrittenReads& out : written)
    files.emplace_back(out.file, out.format);
  const auto reference = BiopythonRecordLines(files);
  for (const TWrittenReads& out : written) {
    const auto found = reference.find({out.file, out.format});
    ASSERT_NE(found, reference.end()) << out.file;
    EXPECT_EQ(found->second, out.lines) << out.file << " as " << out.format;
  }
}

std::string ReaderName(const testing::TestParamInfo<int>& Info) {
  static const char* const kNames[] = {"Sff", "Fastq", "NgsFasta"};
  return kNames[Info.param];
}

INSTANTIATE_TEST_SUITE_P(EachReader, NgsCorruptedFiles, testing::Range(0, 3), ReaderName);

} // namespace
