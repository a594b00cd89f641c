#include "foundation-legacy/SffParser.h"

#include "NgsTestSupport.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/RamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace legacy;
using namespace ngs_test;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

std::vector<std::string> ReadAll(TSffParser& reader, bool goodOnly = false) {
  std::vector<std::string> lines;
  reader.GoToFirstSample();
  while (!reader.ReadCompleted)
    lines.push_back(RecordLine(*reader.ReadNextSample(), goodOnly));
  return lines;
}

class SffTest : public ::testing::Test {
protected:
  TRamLog log;
  TSffParser reader;
  void SetUp() override { reader.Log = &log; }

  bool Open(const std::string& name, const std::string& bytes) {
    return reader.OpenFile(WriteTestFile(name, bytes).string());
  }
  // The message that reading the file's reads ends with.
  std::string ReadError(const std::string& bytes) {
    if (!Open("r.sff", bytes)) return "refused";
    return MessageOf([&] { ReadAll(reader); });
  }
};

uint32_t BE32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

} // namespace

// Every sample file, whole and trimmed to its clip points, reads as Biopython reads it, wherever
// its index lies. The two files with another file appended end at their read count.
TEST_F(SffTest, ReadsLikeBiopython) {
  std::vector<std::pair<std::string, std::string>> wanted;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / "sff"))
    for (const char* format : {"sff", "sff-trim"})
      wanted.emplace_back(entry.path().string(), format);
  ASSERT_EQ(wanted.size(), 22u);
  const auto reference = BiopythonRecordLines(wanted);
  for (const auto& key : wanted) {
    ASSERT_TRUE(reader.OpenFile(key.first)) << key.first << log.GetText();
    const auto ours = ReadAll(reader, key.second == "sff-trim");
    ASSERT_TRUE(reference.count(key));
    EXPECT_EQ(ours.size(), reader.Count) << key.first;
    EXPECT_EQ(ours, reference.at(key)) << key.first << " as " << key.second;
  }
}

TEST_F(SffTest, SkipsTheIndexWhereverItStands) {
  const std::vector<SffRead> reads = {MakeSffRead("a", 10), MakeSffRead("b", 21),
                                      MakeSffRead("c", 5)};
  for (int before : {0, 1, 2, 3}) {
    SffLayout layout;
    layout.indexBefore = before;
    layout.indexLength = 13; // not a multiple of 8
    ASSERT_TRUE(Open("i.sff", BuildSff(reads, layout) + std::string(200, '\0')));
    EXPECT_TRUE(reader.IndexExists());
    const auto lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 3u) << "index before read " << before;
    EXPECT_EQ(lines[2], "c\tACGTA\t0,1,2,3,4");
  }
  // A header count below the reads present ends the pass there.
  SffLayout fewer;
  fewer.readCount = 2;
  ASSERT_TRUE(Open("f.sff", BuildSff(reads, fewer) + std::string(200, '\0')));
  EXPECT_EQ(ReadAll(reader).size(), 2u);
  // A count above the reads present: an index that reaches the file end ends the pass too.
  SffLayout more;
  more.readCount = 5;
  more.indexBefore = 3;
  ASSERT_TRUE(Open("m.sff", BuildSff(reads, more)));
  EXPECT_EQ(ReadAll(reader).size(), 3u);
}

// A header that gives 0 reads (a writer that never finished) is read to the end of the data,
// with a warning; zero bytes after the last read end the reads too, and a pass sets the count.
TEST_F(SffTest, HeaderCountZeroReadsToTheEndOfTheData) {
  const std::vector<SffRead> reads = {MakeSffRead("a", 10), MakeSffRead("b", 21),
                                      MakeSffRead("c", 40)};
  SffLayout zero;
  zero.readCount = 0;
  for (const std::string& tail : {std::string(), std::string(200, '\0')}) {
    log.Clear();
    ASSERT_TRUE(Open("z.sff", BuildSff(reads, zero) + tail)) << log.GetText();
    EXPECT_NE(log.GetWarnings().find("The SFF header gives 0 reads"), std::string::npos);
    const auto lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 2), "c\t");
    reader.setCount();
    EXPECT_EQ(reader.Count, 3u);
  }
  // With an index between the reads and one at the end.
  for (int before : {1, 3}) {
    zero.indexBefore = before;
    ASSERT_TRUE(Open("zi.sff", BuildSff(reads, zero) + std::string(200, '\0')));
    EXPECT_EQ(ReadAll(reader).size(), 3u) << before;
  }
  // The last read of an unfinished file may be cut off: the reads before it are read.
  const std::string whole = BuildSff(reads, SffLayout{.readCount = 0});
  ASSERT_TRUE(Open("cut.sff", whole.substr(0, whole.size() - 20)));
  reader.GoToFirstSample();
  EXPECT_EQ(reader.ReadNextSample()->Name, "a");
  EXPECT_EQ(reader.ReadNextSample()->Name, "b");
  EXPECT_EQ(MessageOf([&] { reader.ReadNextSample(); }), "readSample - Unexpected end of file!");
}

TEST_F(SffTest, HeaderChecks) {
  EXPECT_FALSE(Open("s.sff", std::string(255, 'x')));
  EXPECT_EQ(log.GetErrors(), "Invalid SFF file size!");
  log.Clear();
  const std::vector<SffRead> reads = {MakeSffRead("a", 300)};
  SffLayout v2;
  v2.version = 2;
  EXPECT_FALSE(Open("v.sff", BuildSff(reads, v2)));
  EXPECT_EQ(log.GetErrors(), "Unsupported version! Header version number is 0002");
  log.Clear();
  EXPECT_FALSE(Open("m.sff", "XYZW" + BuildSff(reads).substr(4)));
  EXPECT_EQ(log.GetErrors(), "This is not a valid SFF file! Header magic number is 1482250839");
  log.Clear();
  // A damaged header without flows: no read of it could be read.
  EXPECT_FALSE(Open("f.sff", BuildSff(reads, SffLayout{.flows = 0})));
  EXPECT_EQ(log.GetErrors(), "File is damaged. The SFF header gives 0 flows per read.");
  log.Clear();
  SffLayout code2;
  code2.flowgramCode = 2;
  EXPECT_TRUE(Open("c.sff", BuildSff(reads, code2)));
  EXPECT_EQ(log.GetWarnings(), "Flowgram code is : 2");
  EXPECT_EQ(ReadAll(reader).size(), 1u);
  EXPECT_EQ(reader.GetDetails2(),
            "File: c.sff\r\nFileHeader.FlowChars: TACG\r\nFileHeader.KeySequence: TCAG\r\n");
  const RSffDetails details = reader.GetDetails();
  EXPECT_EQ(details.NoOfReads, 1u);
  EXPECT_EQ(details.FileSize, std::filesystem::file_size(TestHome() / "c.sff"));
  EXPECT_FALSE(details.Indexed);
}

TEST_F(SffTest, ReadChecks) {
  EXPECT_EQ(ReadError(BuildSff({MakeSffRead("max", 3000)})), "(no exception)");
  EXPECT_EQ(ReadError(BuildSff({MakeSffRead("over", 3001)})), "Invalid number of bases: 3001");
  SffRead read = MakeSffRead("r", 40);
  read.clipAdaptLeft = 41;
  EXPECT_EQ(ReadError(BuildSff({read}) + std::string(200, '\0')), "Invalid left clip adapter: 41");
  // Quality clips beyond the read are refused like the adaptor clips.
  read = MakeSffRead("r", 40);
  read.clipQualRight = 45;
  EXPECT_EQ(ReadError(BuildSff({read}) + std::string(200, '\0')), "Invalid right clip quality: 45");
  read.clipQualRight = 0;
  read.clipQualLeft = 41;
  EXPECT_EQ(ReadError(BuildSff({read}) + std::string(200, '\0')), "Invalid left clip quality: 41");
  // A file cut inside a read's data.
  const std::string whole = BuildSff({MakeSffRead("a", 300), MakeSffRead("b", 300)});
  EXPECT_EQ(ReadError(whole.substr(0, whole.size() - 100)), "readSample - Unexpected end of file!");
}

// SFF to SFF: the same reads byte for byte, version 0001, no index, the count of reads written.
TEST_F(SffTest, CopyIsByteForByte) {
  for (const char* name : {"greek.sff", "E3MFGYR02_index_at_start.sff"}) {
    const std::string input = (TestDataDir() / "sff" / name).string();
    ASSERT_TRUE(reader.OpenFile(input));
    const std::string output = (TestHome() / name).string();
    {
      TParserWSff writer(&reader);
      writer.Log = &log;
      ASSERT_TRUE(writer.OpenFileW(output));
      reader.GoToFirstSample();
      while (!reader.ReadCompleted)
        writer.WriteSample(*reader.ReadNextSample());
      EXPECT_TRUE(writer.Close());
    }
    const std::string in = ReadFileBytes(input);
    const std::string out = ReadFileBytes(output);
    const size_t header = reader.FileHeader.HeaderLength;
    const size_t index = reader.FileHeader.IndexOffset;
    const size_t indexEnd = (index + reader.FileHeader.IndexLength + 7) / 8 * 8;
    // The reads of the input, without its index.
    const std::string inReads =
        index == header ? in.substr(indexEnd) : in.substr(header, index - header);
    EXPECT_EQ(out.substr(0, 4), ".sff");
    EXPECT_EQ(out.substr(4, 4), std::string("\0\0\0\1", 4));
    EXPECT_EQ(out.substr(8, 12), std::string(12, '\0')); // no index
    EXPECT_EQ(BE32At(out, 20), reader.Count);
    EXPECT_EQ(out.substr(24, header - 24), in.substr(24, header - 24));
    EXPECT_TRUE(out.substr(header) == inReads) << name;

    TSffParser copy;
    ASSERT_TRUE(copy.OpenFile(output));
    std::vector<std::string> copied;
    copy.GoToFirstSample();
    while (!copy.ReadCompleted)
      copied.push_back(RecordLine(*copy.ReadNextSample(), true));
    EXPECT_EQ(copied, ReadAll(reader, true));
  }
}

TEST_F(SffTest, WrittenHeaderIsPaddedToEightBytes) {
  for (const auto& [flows, padding] : {std::pair{400, 5}, {401, 4}, {405, 0}}) {
    SffLayout layout;
    layout.flows = static_cast<uint16_t>(flows);
    ASSERT_TRUE(Open("h.sff", BuildSff({MakeSffRead("a", 300)}, layout)));
    const std::string output = (TestHome() / "h_out.sff").string();
    {
      TParserWSff writer(&reader);
      ASSERT_TRUE(writer.OpenFileW(output));
    }
    const std::string out = ReadFileBytes(output);
    EXPECT_EQ(out.size(), 440u) << flows;
    EXPECT_EQ(out.substr(24, 2), std::string("\1\xB8", 2)); // 440
    EXPECT_EQ(out.substr(440 - padding), std::string(padding, '\0'));
    EXPECT_EQ(out.substr(31 + flows, 4), "TCAG");
    EXPECT_EQ(BE32At(out, 20), 0u);
  }
}

// A writer opened again completes its first file with the count of the reads written to it.
TEST_F(SffTest, ReopenedWriterCompletesItsFirstFile) {
  ASSERT_TRUE(Open("n.sff", BuildSff({MakeSffRead("a", 30), MakeSffRead("b", 30)})));
  const std::string first = (TestHome() / "first.sff").string();
  TParserWSff writer(&reader);
  ASSERT_TRUE(writer.OpenFileW(first));
  reader.GoToFirstSample();
  while (!reader.ReadCompleted)
    writer.WriteSample(*reader.ReadNextSample());
  ASSERT_TRUE(writer.OpenFileW((TestHome() / "second.sff").string()));
  TSffParser copy;
  ASSERT_TRUE(copy.OpenFile(first));
  EXPECT_EQ(copy.Count, 2u);
  EXPECT_EQ(ReadAll(copy), ReadAll(reader));
}

// Read headers longer than their names need are copied as stored.
TEST_F(SffTest, LongerReadHeadersAreCopiedAsStored) {
  SffRead wide = MakeSffRead("wide", 20);
  wide.extraHeader = 16;
  const std::string input = BuildSff({wide, MakeSffRead("b", 30)});
  ASSERT_TRUE(Open("w.sff", input + std::string(200, '\0')));
  const std::string output = (TestHome() / "w_out.sff").string();
  {
    TParserWSff writer(&reader);
    ASSERT_TRUE(writer.OpenFileW(output));
    reader.GoToFirstSample();
    EXPECT_EQ(reader.ReadNextSample()->Name, "wide");
    EXPECT_EQ(reader.PermaSample->HdrLength, 40);
    writer.WriteSample(*reader.PermaSample);
    writer.WriteSample(*reader.ReadNextSample());
  }
  const size_t header = reader.FileHeader.HeaderLength;
  EXPECT_TRUE(ReadFileBytes(output).substr(header) == input.substr(header));
}

// A read renamed before writing gets the header length its new name needs.
TEST_F(SffTest, RenamedReadStaysReadable) {
  ASSERT_TRUE(Open("n.sff", BuildSff({MakeSffRead("a", 30), MakeSffRead("b", 30)})));
  const std::string output = (TestHome() / "renamed.sff").string();
  {
    TParserWSff writer(&reader);
    ASSERT_TRUE(writer.OpenFileW(output));
    reader.GoToFirstSample();
    TSample& first = *reader.ReadNextSample();
    first.Name = "a_much_longer_name_than_before_0123456789";
    first.SetClipQualLeft(3);
    writer.WriteSample(first);
    writer.WriteSample(*reader.ReadNextSample());
  }
  TSffParser copy;
  ASSERT_TRUE(copy.OpenFile(output));
  std::vector<std::string> lines;
  copy.GoToFirstSample();
  while (!copy.ReadCompleted)
    lines.push_back(RecordLine(*copy.ReadNextSample(), false));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 42), "a_much_longer_name_than_before_0123456789\t");
  EXPECT_EQ(copy.PermaSample->Name, "b");
  EXPECT_EQ(copy.PermaSample->HdrLength, 24);
}

// Reads that lie beyond 4 GiB (behind a large index, in a sparse file) are found.
TEST_F(SffTest, OffsetsBeyondFourGiB) {
  SffLayout layout;
  layout.indexBefore = 0;
  layout.indexLength = 8; // replaced below by a large length
  const std::vector<SffRead> reads = {MakeSffRead("far1", 50), MakeSffRead("far2", 60)};
  std::string bytes = BuildSff(reads, layout);
  const size_t header = 40;
  const uint64_t indexLength = 0xFFFFFFF8u;
  for (int i = 0; i < 4; ++i)
    bytes[16 + i] = static_cast<char>(indexLength >> (8 * (3 - i)));
  const std::string readBytes = bytes.substr(header + 8);
  const auto path = TestHome() / "big.sff";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(header));
  }
  std::filesystem::resize_file(path, header + indexLength); // sparse: no blocks are written
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(readBytes.data(), static_cast<std::streamsize>(readBytes.size()));
  }
  ASSERT_TRUE(reader.OpenFile(path.string())) << log.GetText();
  EXPECT_GT(reader.GetDetails().FileSize, 0x100000000u);
  const auto lines = ReadAll(reader);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 5), "far2\t");
  EXPECT_GT(reader.LastAddress, int64_t{0x100000000});
  std::filesystem::remove(path);
}

// Skipping a read reads its header only; the adaptor clips as stored can be brought back.
TEST_F(SffTest, ReadOverAndOriginalClips) {
  SffRead first = MakeSffRead("first", 40);
  first.clipAdaptLeft = 5;
  first.clipAdaptRight = 30;
  ASSERT_TRUE(Open("o.sff", BuildSff({first, MakeSffRead("second", 12)})));
  TSFFRead& read = *reader.PermaSample;
  reader.Stream->SetPosition(reader.FileHeader.HeaderLength);
  read.ReadOver();
  EXPECT_EQ(read.Name, "first");
  EXPECT_TRUE(read.Bases.empty());
  read.Read();
  EXPECT_EQ(read.Name, "second");
  EXPECT_EQ(read.Bases, "ACGTACGTACGT");

  reader.GoToFirstSample();
  reader.ReadNextSample();
  EXPECT_EQ(read.ClipLeft(), 5);
  EXPECT_EQ(read.ClipRight(), 30);
  read.ResetClipAdaptInfo();
  EXPECT_EQ(read.ClipRight(), 40);
  read.SetClipAdaptLeft(8);
  read.RestoreOriginalClipInfo(); // a clip set further in stays
  EXPECT_EQ(read.FClipAdaptLeft, 8u);
  EXPECT_EQ(read.FClipAdaptRight, 30u);
}

// Bases that are not IUPAC letters, qualities a FASTQ file cannot hold (above 93) and control
// bytes in a name refuse their read with its number and the position; the other reads are read,
// and a FASTQ written from them reads back.
TEST_F(SffTest, RefusesBytesThatAreNoReadData) {
  auto withBase = [](const std::string& name, size_t at, char base) {
    SffRead read = MakeSffRead(name, 12);
    read.bases[at] = base;
    return read;
  };
  SffRead highQuality = MakeSffRead("q94", 12);
  highQuality.qual[7] = 94;
  SffRead topQuality = MakeSffRead("q93", 3);
  topQuality.qual = {93, 0, 93};
  SffRead controlName = MakeSffRead("na\nme", 4);
  std::vector<SffRead> reads = {MakeSffRead("first", 8),
                                withBase("lf", 4, '\n'),
                                withBase("nul", 0, '\0'),
                                withBase("dot", 11, '.'),
                                highQuality,
                                topQuality,
                                controlName,
                                withBase("rna", 2, 'u')};
  const std::string file = WriteTestFile("bad.sff", BuildSff(reads)).string();
  const auto lines = PassLines(reader, file);
  auto ref = [&](int number, const std::string& name) {
    return " (record " + std::to_string(number) + (name.empty() ? "" : " \"" + name + "\"") +
           " of " + file + ")";
  };
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "first\tACGTACGT\t0,1,2,3,4,5,6,7",
                "! Invalid base (code 10) at position 5." + ref(2, "lf"),
                "! Invalid base (code 0) at position 1." + ref(3, "nul"),
                "! Invalid base (code 46, '.') at position 12." + ref(4, "dot"),
                "! Invalid quality value 94 at position 8." + ref(5, "q94"), "q93\tACG\t93,0,93",
                "! Invalid character (code 10) at position 3 of the read name." + ref(7, ""),
                "rna\tACUTACGTACGT\t0,1,2,3,4,5,6,7,8,9,10,11"}));
}
