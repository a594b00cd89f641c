#include "foundation-legacy/FastqParser.h"
#include "foundation-legacy/FastaParser.h"

#include "NgsTestSupport.h"
#include "foundation-legacy/RamLog.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

using namespace legacy;
using namespace ngs_test;
using testing_support::MessageOf;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;
using namespace std::string_literals;

namespace {

std::vector<std::filesystem::path> FastqFiles(bool errors) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / "fastq")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".fastq" && (name.rfind("error_", 0) == 0) == errors)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads every record of the file; the error that ended the pass, or "" when it read through.
std::string PassError(TFSQParser& reader, const std::string& file) {
  TRamLog log;
  reader.Log = &log;
  try {
    if (!reader.OpenFile(file)) return log.GetErrors();
    reader.GoToFirstSample();
    while (!reader.ReadCompleted)
      reader.ReadNextSample();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A FASTQ record as text, with the line end given.
std::string Record(const std::string& name, const std::string& bases, const std::string& qual,
                   const std::string& eol = "\n") {
  return "@" + name + eol + bases + eol + "+" + eol + qual + eol;
}

} // namespace

// Every FASTQ file that is not an error case reads with the bases and values Biopython gives, in
// the encoding the detection finds (Solexa for the one file whose lowest character leaves it
// open); the FASTA example too.
TEST(FastqParser, ReadsLikeBiopython) {
  const std::map<TFastqEncoding, std::string> formats = {
      {encSanger, "fastq"}, {encSolexa, "fastq-solexa"}, {encIllumina13, "fastq-illumina"}};
  std::vector<std::pair<std::string, std::string>> wanted;
  std::map<std::string, std::vector<std::string>> ours;
  for (const auto& file : FastqFiles(false)) {
    TFSQParser reader;
    TRamLog log;
    reader.Log = &log;
    if (file.filename() == "solexa_example.fastq") reader.SetEncoding(encSolexa);
    ASSERT_TRUE(reader.OpenFile(file.string())) << file << log.GetText();
    std::string error;
    ours[file.string()] = HubRecordLines(file, false, reader.Encoding(), error);
    EXPECT_EQ(error, "") << file;
    wanted.emplace_back(file.string(), formats.at(reader.Encoding()));
  }
  const auto fasta = TestDataDir() / "fastq" / "example.fasta";
  std::string error;
  ours[fasta.string()] = HubRecordLines(fasta, false, encUnknown, error);
  wanted.emplace_back(fasta.string(), "fasta");

  const auto reference = BiopythonRecordLines(wanted);
  ASSERT_EQ(wanted.size(), 38u); // 37 FASTQ files and the FASTA one
  for (const auto& key : wanted) {
    ASSERT_TRUE(reference.count(key)) << key.first;
    EXPECT_FALSE(reference.at(key).empty()) << key.first;
    EXPECT_EQ(ours[key.first], reference.at(key)) << key.first << " as " << key.second;
  }
}

// Each malformed file is refused with a message that names the file, the record and, for a byte
// that does not belong, its position.
TEST(FastqParser, RefusesEveryMalformedFile) {
  const std::map<std::string, std::string> expected = {
      {"error_diff_ids", "The name after '+' differs from the record's name. (record 3 "},
      {"error_double_qual", "Invalid sample at address 364 (record 3 "},
      {"error_double_seq", "Invalid base (code 64, '@') at position 26. (record 4 "},
      {"error_long_qual", "Bases/QV length doesn't match! Buffer address 364 (record 4 "},
      {"error_no_qual", "Bases/QV length doesn't match! Buffer address 0 (record 1 "},
      {"error_qual_del",
       "Invalid character in the quality text (code 127) at position 13. (record 4 "},
      {"error_qual_escape",
       "Invalid character in the quality text (code 27) at position 8. (record 5 "},
      {"error_qual_null", "This is not a text file (it holds binary data)"},
      {"error_qual_space",
       "Invalid character in the quality text (code 32) at position 19. (record 4 "},
      {"error_qual_tab",
       "Invalid character in the quality text (code 9) at position 11. (record 5 "},
      {"error_qual_unit_sep",
       "Invalid character in the quality text (code 31) at position 6. (record 3 "},
      {"error_qual_vtab",
       "Invalid character in the quality text (code 11) at position 11. (record 1 "},
      {"error_short_qual", "Bases/QV length doesn't match! Buffer address 242 (record 3 "},
      {"error_spaces", "Invalid base (code 32, ' ') at position 10. (record 1 "},
      {"error_tabs", "Invalid base (code 9) at position 10. (record 1 "},
      {"error_trunc_at_plus", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_at_qual", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_at_seq", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_in_plus", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_in_qual", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_in_seq", "Unexpected end of file: the last record is incomplete. (record 5 "},
      {"error_trunc_in_title", "Unexpected end of file: the last record is incomplete. (record 5 "},
  };
  const auto files = FastqFiles(true);
  ASSERT_EQ(files.size(), 22u);
  for (const auto& file : files) {
    TFSQParser reader;
    reader.SetEncoding(encSolexa); // these files are Solexa reads; no detection scan
    const std::string error = PassError(reader, file.string());
    const std::string& start = expected.at(file.stem().string());
    EXPECT_EQ(error.substr(0, start.size()), start) << file;
    if (file.stem() == "error_qual_null") continue; // a NUL byte: the file is binary
    EXPECT_NE(error.find("\"SLXA-B3_649_FC8437_R1_1_1_"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string() + ")"), std::string::npos) << error;
  }
}

TEST(FastqParser, DetectsTheEncodingOfTheFullRangeFiles) {
  const std::map<std::string, TFastqEncoding> expected = {
      {"sanger_full_range_as_sanger", encSanger},
      {"sanger_full_range_original_sanger", encSanger},
      {"sanger_full_range_as_illumina", encIllumina13},
      {"sanger_full_range_as_solexa", encSolexa},
      {"solexa_full_range_as_sanger", encSanger},
      {"solexa_full_range_as_illumina", encIllumina13}, // lowest code 65
      {"solexa_full_range_as_solexa", encSolexa},
      {"solexa_full_range_original_solexa", encSolexa},
      {"illumina_full_range_as_sanger", encSanger},
      {"illumina_full_range_as_illumina", encIllumina13},
      {"illumina_full_range_as_solexa", encSolexa},
      {"illumina_full_range_original_illumina", encIllumina13},
  };
  for (const auto& [name, encoding] : expected) {
    TFSQParser reader;
    TRamLog log;
    reader.Log = &log;
    ASSERT_TRUE(reader.OpenFile((TestDataDir() / "fastq" / (name + ".fastq")).string())) << name;
    EXPECT_EQ(reader.Encoding(), encoding) << name;
    EXPECT_EQ(reader.FEncodOffset, TFSQParser::Encoding2Offset(encoding));
  }
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(53), encSanger);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(58), encSanger);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(59), encSolexa);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(63), encSolexa);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(64), encIllumina13);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(66), encIllumina13);
  EXPECT_EQ(TFSQParser::EncodingFromLowestQV(67), encUnknown);
  EXPECT_EQ(TFSQParser::Encoding2Offset(encIllumina18), 33);
  EXPECT_EQ(TFSQParser::Encoding2Offset(encIllumina15), 64);
  EXPECT_EQ(TFSQParser::Encoding2Offset(encUnknown), 255);
}

TEST(FastqParser, UndetectableEncodingNeedsToBeSet) {
  // 20,000 reads (and more) whose lowest character is "C" (67).
  std::string text;
  for (int i = 0; i < 20005; ++i)
    text += Record("r" + std::to_string(i), "ACGT", i == 20002 ? "CC!C" : "CCDE");
  const std::string file = WriteTestFile("high.fastq", text).string();
  TFSQParser reader;
  TRamLog log;
  reader.Log = &log;
  std::vector<int> progress;
  reader.OnDecoding = [&](TParserR*, int percent) { progress.push_back(percent); };
  EXPECT_FALSE(reader.OpenFile(file));
  EXPECT_EQ(log.GetErrors(), "Cannot automatically detect the encoding type! Please specify the "
                             "encoding type manually.");
  EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
  reader.SetEncoding(encIllumina15);
  log.Clear();
  progress.clear();
  EXPECT_TRUE(reader.OpenFile(file));
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(reader.PermaSample->QVMX, (RQual{0, 3, 3, 4, 5}));
}

TEST(FastqParser, RecordShapes) {
  // Wrapped sequence and quality, empty lines between records, CR LF and CR line ends, a
  // record without bases, a quality line that begins with "@" and one that holds "+".
  const std::string text = "@one first\r\nACGT\r\nAC\r\n+\r\n!!\r\n##\r\n\"\"\r\n\r\n\r\n" +
                           Record("empty", "", "") + "@cr\rAAA\r+cr\r@+I\r" +
                           Record("last", "G", "I");
  TFSQParser reader;
  TRamLog log;
  reader.Log = &log;
  ASSERT_TRUE(reader.OpenFile(WriteTestFile("shapes.fastq", text).string())) << log.GetText();
  EXPECT_EQ(reader.IDDecoder.SequenceID, "one first");
  reader.GoToFirstSample();
  std::vector<std::string> lines;
  while (!reader.ReadCompleted)
    lines.push_back(RecordLine(*reader.ReadNextSample(), false));
  EXPECT_EQ(lines, (std::vector<std::string>{"one first\tACGTAC\t0,0,2,2,1,1", "empty\t\t",
                                             "cr\tAAA\t31,10,40", "last\tG\t40"}));
  reader.setCount();
  EXPECT_EQ(reader.Count, 4u);
  EXPECT_THROW(reader.ReadNextSample(), ENgsError);
}

TEST(FastqParser, OpeningRefusals) {
  TFSQParser reader;
  TRamLog log;
  reader.Log = &log;
  EXPECT_FALSE(reader.OpenFile(
      WriteTestFile("a.fastq", "ACGT\n" + Record("x", "ACGTACGTACGT", "IIIIIIIIIIII")).string()));
  EXPECT_EQ(log.GetErrors(), "Invalid file start! FastQ files should start with a '@' character.");
  log.Clear();
  EXPECT_FALSE(reader.OpenFile(WriteTestFile("b.fastq", Record("x", "ACGT", "IIII")).string()));
  EXPECT_EQ(log.GetErrors(), "FastQ file is too small!");
  log.Clear();
  EXPECT_FALSE(reader.OpenFile(WriteTestFile("empty.fastq", "").string()));
  EXPECT_NE(log.GetErrors().find("The file is empty: "), std::string::npos);
  EXPECT_EQ(
      MessageOf([&] { reader.OpenFile((TestDataDir() / "missing.fastq").string()); }).substr(0, 21),
      "File does not exist!\r");
}

// Records cross the 1 MiB blocks of the buffer anywhere, and one record of 3 MB makes it grow;
// every record comes back as written.
TEST(FastqParser, RecordsAcrossBlocksAndLongerThanABlock) {
  std::mt19937 random(11);
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 12000; ++i) {
    const size_t n = i == 6000 ? 3000000 : random() % 400;
    std::string bases(n, 'A');
    std::string qual(n, 'I');
    for (size_t j = 0; j < n; ++j) {
      bases[j] = "ACGTN"[random() % 5];
      qual[j] = static_cast<char>(33 + random() % 94);
    }
    const std::string name = "read_" + std::to_string(i);
    const std::string eol = i % 3 == 0 ? "\r\n" : "\n";
    if (i % 7 == 0 && n > 10) // wrapped over two lines
      text += "@" + name + eol + bases.substr(0, 5) + eol + bases.substr(5) + eol + "+" + name +
              eol + qual.substr(0, 7) + eol + qual.substr(7) + eol;
    else
      text += Record(name, bases, qual, eol);
    std::string line = name + "\t" + bases + "\t";
    for (size_t j = 0; j < n; ++j)
      line += (j ? "," : "") + std::to_string(qual[j] - 33);
    expected.push_back(line);
  }
  TFSQParser reader;
  TRamLog log;
  reader.Log = &log;
  reader.SetEncoding(encSanger);
  ASSERT_TRUE(reader.OpenFile(WriteTestFile("blocks.fastq", text).string())) << log.GetText();
  reader.GoToFirstSample();
  size_t i = 0;
  while (!reader.ReadCompleted) {
    ASSERT_LT(i, expected.size());
    ASSERT_EQ(RecordLine(*reader.ReadNextSample(), false), expected[i]) << "record " << i;
    ++i;
  }
  EXPECT_EQ(i, expected.size());
  EXPECT_EQ(reader.LastAddress, static_cast<int64_t>(text.size()));
}

TEST(FastqParser, ConvertsBetweenPhredAndSolexa) {
  TFSQParser reader;
  TFastqRead& read = *reader.PermaSample;
  auto convert = [&](TFastqEncoding from, TFastqEncoding to, std::vector<int16_t> values) {
    reader.SetEncoding(from);
    read.NoOfBases = static_cast<int>(values.size());
    read.QVMX = values;
    read.QVMX.insert(read.QVMX.begin(), 0);
    read.Convert(encUnknown, to); // the source scale is the reader's
    return RQual(read.QVMX.begin() + 1, read.QVMX.end());
  };
  EXPECT_EQ(convert(encSanger, encSolexa, {40, 10, 0, 1, 70}), (RQual{40, 10, 0, -5, 62}));
  EXPECT_EQ(convert(encSolexa, encSanger, {-5, 0, 40}), (RQual{1, 3, 40}));
  EXPECT_EQ(convert(encIllumina13, encIllumina13, {70}), (RQual{70}));
  EXPECT_EQ(MessageOf([&] { convert(encSanger, encUnknown, {1}); }),
            "Error converting: encoding not defined.");
  read.QVMX.pop_back();
  EXPECT_THROW(read.Convert(encSanger, encSolexa), platform::EAssertionFailed);
}

TEST(FastaParser, RecordsAndCounting) {
  const std::string text = ">one >inside the title\nACGT\n\nAC\r\nGT\n>empty\n>two\r\nTTTT\r\n\r\n";
  TFasParser reader;
  TRamLog log;
  reader.Log = &log;
  const std::string file = WriteTestFile("a.fasta", text).string();
  ASSERT_TRUE(reader.OpenFile(file));
  reader.CountSequences();
  EXPECT_EQ(reader.Count, 4u); // the ">" inside the first title counts too
  std::vector<std::string> lines;
  reader.GoToFirstSample();
  while (!reader.ReadCompleted)
    lines.push_back(RecordLine(*reader.ReadNextSample(), false));
  EXPECT_EQ(lines, (std::vector<std::string>{"one >inside the title\tACGTACGT\t", "empty\t\t",
                                             "two\tTTTT\t"}));
  EXPECT_EQ(reader.PermaSample->QVMX, RQual(5, 65));
  EXPECT_EQ(reader.PermaSample->ParentParser, nullptr);

  EXPECT_FALSE(reader.OpenFile(WriteTestFile("small.fasta", ">a\nACGTAC").string()));
  EXPECT_EQ(log.GetErrors(), "Invalid file size!");
  log.Clear();
  EXPECT_FALSE(reader.OpenFile(WriteTestFile("b.fasta", "ACGT\n>a\nACGTAC\n").string()));
  EXPECT_EQ(log.GetErrors(), "Invalid file start! FASTA files should start with a '>' character." +
                                 (testing_support::TestHome() / "b.fasta").string());
}

// A record longer than MaxSeqLen is read whole (the buffer grows), and so is the next one.
TEST(FastaParser, LongRecordsAreNotCut) {
  std::string longBases;
  for (int i = 0; i < 20000; ++i)
    longBases += "ACGT"[i % 4];
  std::string text = ">long\n";
  for (size_t i = 0; i < longBases.size(); i += 60)
    text += longBases.substr(i, 60) + "\n";
  text += ">next\nGGGG\n";
  for (uint32_t maxSeqLen : {9000u, 0x100000u}) {
    TFasParser reader;
    reader.SetMaxSeqLen(maxSeqLen);
    EXPECT_GE(reader.ReadBufSize, static_cast<int>(std::min<uint32_t>(maxSeqLen, 0x50000)));
    ASSERT_TRUE(reader.OpenFile(WriteTestFile("long.fa", text).string()));
    reader.GoToFirstSample();
    EXPECT_EQ(reader.ReadNextSample()->Bases, longBases);
    EXPECT_EQ(reader.ReadNextSample()->Bases, "GGGG");
    EXPECT_TRUE(reader.ReadCompleted);
  }
}

// A FASTQ read whose bases are not IUPAC letters, or whose name holds a control byte, is refused
// with its number and the position; the reads around it are read.
TEST(FastqParser, RefusesBytesThatAreNoBases) {
  const std::string good = Record("before", "ACGTACGTAC", "IIIIIIIIII");
  const std::string after = Record("after", "GGCC", "IIII");
  const std::map<std::string, std::string> cases = {
      {"AC GT", "Invalid base (code 32, ' ') at position 3."},
      {"ACG\tT", "Invalid base (code 9) at position 4."},
      {"A>GT", "Invalid base (code 62, '>') at position 2."},
      {"ACG.", "Invalid base (code 46, '.') at position 4."},
      {"AC-T", "Invalid base (code 45, '-') at position 3."},
      {"ACG1", "Invalid base (code 49, '1') at position 4."},
      {"ACG\x01", "Invalid base (code 1) at position 4."},
      {std::string("AC\xe9T"), "Invalid base (code 233) at position 3."},
  };
  for (const auto& [bases, message] : cases) {
    const std::string file =
        WriteTestFile("bad.fastq",
                      good + Record("bad one", bases, std::string(bases.size(), 'I')) + after)
            .string();
    TFSQParser reader;
    reader.SetEncoding(encSanger);
    const auto lines = PassLines(reader, file);
    ASSERT_EQ(lines.size(), 3u) << bases;
    EXPECT_EQ(lines[0].substr(0, 7), "before\t");
    EXPECT_EQ(lines[1], "! " + message + " (record 2 \"bad one\" of " + file + ")");
    EXPECT_EQ(lines[2], "after\tGGCC\t40,40,40,40");
  }
  // A control byte in a name; blanks and tabs at its end are no part of it.
  const std::string file = WriteTestFile("name.fastq", good + Record("a\x02z", "ACGT", "IIII") +
                                                           Record("tail \t", "ACGT", "IIII"))
                               .string();
  TFSQParser reader;
  reader.SetEncoding(encSanger);
  const auto lines = PassLines(reader, file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "! Invalid character (code 2) at position 2 of the read name. (record 2 of " +
                          file + ")");
  EXPECT_EQ(lines[2], "tail\tACGT\t40,40,40,40");
  // NUL bytes make a binary file, not a FASTQ file.
  TRamLog log;
  reader.Log = &log;
  EXPECT_FALSE(reader.OpenFile(WriteTestFile("nul.fastq", good + "@x\0\nA\n+\nI\n"s).string()));
  EXPECT_NE(log.GetErrors().find("This is not a text file (it holds binary data)"),
            std::string::npos);
}

// Quality characters below the scale that the first 20,000 reads showed: the values become the
// scale's lowest (0 for Phred, -5 for Solexa), in the text a writer copies too, and one warning
// names the first such read.
TEST(FastqParser, QualitiesBelowTheDetectedScaleAreClamped) {
  struct TCase {
    const char* high; // the first 20,000 reads' qualities
    const char* low;  // later ones
    TFastqEncoding encoding;
    const char* values;
    const char* text;
  };
  for (const TCase& c : {TCase{"@@IJ", "!#@J", encIllumina13, "0,0,0,10", "@@@J"},
                         TCase{";@IJ", ":!;J", encSolexa, "-5,-5,-5,10", ";;;J"}}) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
      text += Record("r" + std::to_string(i), "ACGT", c.high);
    text += Record("low1", "ACGT", c.low) + Record("low2", "ACGT", c.low);
    TFSQParser reader;
    TRamLog log;
    reader.Log = &log;
    const std::string file = WriteTestFile("scale.fastq", text).string();
    ASSERT_TRUE(reader.OpenFile(file));
    EXPECT_EQ(reader.Encoding(), c.encoding);
    reader.GoToFirstSample();
    std::vector<std::string> low;
    while (!reader.ReadCompleted) {
      const TFastqRead& read = *dynamic_cast<TFastqRead*>(reader.ReadNextSample());
      if (read.Name.rfind("low", 0) == 0)
        low.push_back(RecordLine(read, false) + " " + read.QualityStr);
    }
    const std::string expected = std::string("\tACGT\t") + c.values + " " + c.text;
    EXPECT_EQ(low, (std::vector<std::string>{"low1" + expected, "low2" + expected}));
    EXPECT_EQ(log.GetWarnings(), "Quality values below the scale of the encoding " +
                                     EncodingName(c.encoding) + " were set to " +
                                     (c.encoding == encSolexa ? "-5" : "0") +
                                     ", from this read on; the encoding may be wrong: set it by "
                                     "hand. (record 20001 \"low1\" of " +
                                     file + ")");
  }
}

// A read of more than MaxReadLength bases is refused, and the reads after it are read; a record
// that runs on far beyond it without a quality line ends the pass before it fills the memory.
TEST(FastqParser, ReadsLongerThanTheLimitAreRefused) {
  EXPECT_EQ(kMaxReadLength, 67108864u);
  const std::string file =
      WriteTestFile("long.fastq", Record("fits", std::string(100, 'A'), std::string(100, 'I')) +
                                      Record("over", std::string(101, 'C'), std::string(101, 'I')) +
                                      Record("next", "GT", "II"))
          .string();
  TFSQParser reader;
  reader.SetEncoding(encSanger);
  reader.MaxReadLength = 100;
  const auto lines = PassLines(reader, file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 5), "fits\t");
  EXPECT_EQ(lines[1], "! The read is longer than 100 bases, the longest read this reader takes. "
                      "(record 2 \"over\" of " +
                          file + ")");
  EXPECT_EQ(lines[2], "next\tGT\t40,40");

  // A record far too long to hold is passed over without being held, in lines or not, and the
  // pass goes on; one that runs on to the file's end without qualities ends it as cut off.
  std::string wrapped;
  for (int i = 0; i < 25000; ++i)
    wrapped += std::string(60, "ACGT"[i % 4]) + "\n";
  std::string wrappedQual;
  for (int i = 0; i < 30000; ++i)
    wrappedQual += std::string(50, 'I') + "\r\n";
  const std::string huge =
      WriteTestFile("huge.fastq",
                    Record("fits", "ACGT", "IIII") + "@huge one\n" + wrapped + "+huge one\n" +
                        wrappedQual +
                        Record("flat", std::string(3 << 20, 'C'), std::string(3 << 20, '+')) +
                        Record("next", "GT", "II"))
          .string();
  EXPECT_EQ(PassLines(reader, huge),
            (std::vector<std::string>{
                "fits\tACGT\t40,40,40,40",
                "! The read is longer than 100 bases, the longest read this reader takes. "
                "(record 2 \"huge one\" of " +
                    huge + ")",
                "! The read is longer than 100 bases, the longest read this reader takes. "
                "(record 3 \"flat\" of " +
                    huge + ")",
                "next\tGT\t40,40"}));
  const std::string endless = WriteTestFile("endless.fastq", Record("a", "ACGT", "IIII") + "@b\n" +
                                                                 std::string(3 << 20, 'A'))
                                  .string();
  EXPECT_EQ(PassError(reader, endless),
            "Unexpected end of file: the last record is incomplete. (record 2 \"b\" of " + endless +
                ")");
}

// FASTA records begin only at a ">" at the start of a line; bytes that are no sequence letters
// (a ">" within a line, control bytes, digits) refuse their record, and the others are read.
// Letters of proteins, "-" and "*" are sequence letters; blanks and tabs between them are not.
TEST(FastaParser, RecordsAreLettersBetweenTitleLines) {
  const std::string text =
      ">a first\nACGT>GG\nAC\n>b\nMKV*LA-q\n>c\x01\nAC\n>d\nAC\x7f\n>e\nac 12\n"
      ">f \t\nAC GT\t\nNN \n>g\n\n";
  const std::string file = WriteTestFile("lines.fasta", text).string();
  TFasParser reader;
  const auto lines = PassLines(reader, file);
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          "! Invalid base (code 62, '>') at position 5. (record 1 \"a first\" of " + file + ")",
          "b\tMKV*LA-Q\t",
          "! Invalid character (code 1) at position 2 of the read name. (record 3 of " + file + ")",
          "! Invalid base (code 127) at position 3. (record 4 \"d\" of " + file + ")",
          "! Invalid base (code 49, '1') at position 3. (record 5 \"e\" of " + file + ")",
          "f\tACGTNN\t", "g\t\t"}));
  // A NUL byte makes a binary file.
  EXPECT_EQ(PassLines(reader, WriteTestFile("nul.fasta", ">a\nACGTAC\0GT\n"s).string()),
            (std::vector<std::string>{"refused: This is not a text file (it holds binary data)  " +
                                      (testing_support::TestHome() / "nul.fasta").string()}));
}

// A FASTA record of more than MaxReadLength bases is passed over without being held in memory,
// however long it is, and the next record is read.
TEST(FastaParser, RecordsLongerThanTheLimitArePassedOver) {
  std::string longRecord = ">long\n";
  for (int i = 0; i < 50000; ++i)
    longRecord += std::string(60, "ACGT"[i % 4]) + "\n";
  const std::string file =
      WriteTestFile("over.fasta", ">fits\n" + std::string(1000, 'A') + "\n" + longRecord +
                                      ">over\n" + std::string(1001, 'C') + "\n>next\nGT\n")
          .string();
  TFasParser reader;
  reader.MaxReadLength = 1000;
  const auto lines = PassLines(reader, file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 5), "fits\t");
  const std::string tail = " bases, the longest read this reader takes. (record ";
  EXPECT_EQ(lines[1], "! The read is longer than 1000" + tail + "2 \"long\" of " + file + ")");
  EXPECT_EQ(lines[2], "! The read is longer than 1000" + tail + "3 \"over\" of " + file + ")");
  EXPECT_EQ(lines[3], "next\tGT\t");
}
