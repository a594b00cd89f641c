/*
 * Checks the binary record that TCubeStream writes and reads. Most tests build a sample with
 * MakeRead, turn it into bytes with RecordOf, change some of those bytes or fields, and feed the
 * result back through StreamOf into a second TCubeStream. That second object shares the fixture's
 * log, so a refusal can be checked both by the result and by the logged message. Records in three
 * older layouts are assembled by hand, since the writer produces version 5.01.00. The last groups
 * cover files on disk: which path Save may write to, and when it must throw instead.
 */
#include "sequence/CubeStream.h"

#include "CubeTestSupport.h"
#include "FormatTestSupport.h"
#include "SampleFixture.h"
#include "foundation/cmStreamMem.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ImporterUnivRec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using namespace sequence;
using cube_testing::MakeRead;
using format_test::LogTexts;
using foundation::TQuarnMemStream;
using sample_testing::SameCells;
using sample_testing::SamePoints;
namespace fs = std::filesystem;

std::string RecordOf(TCubeStream& cube) {
  TQuarnMemStream stream;
  cube.WriteToStream(stream);
  return stream.AsString();
}

// The tests pass this stream straight to ReadFromStream without rewinding it.
TQuarnMemStream StreamOf(const std::string& bytes) {
  TQuarnMemStream stream;
  stream.PushData(bytes);
  return stream;
}

// Copies the bytes instead of casting the pointer, because record offsets such as 34 or 1070 are
// not multiples of four. There is no bounds check: four bytes must exist from the given offset on.
int32_t Int32At(const std::string& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Cells are numbered from 1 to NoOfBases inclusive. The record also stores a cell 0, which this
// comparison leaves out.
std::vector<RCell5> Cells(const TCubeAbstract& c) {
  std::vector<RCell5> cells;
  for (int b = 1; b <= c.NoOfBases(); ++b)
    cells.push_back(c.Cell(b));
  return cells;
}

// Trace points are numbered from 1 as well, so a sample without traces gives an empty vector.
std::vector<RSample> Points(const TCubeAbstract& c) {
  std::vector<RSample> points;
  for (int s = 1; s <= c.NoOfSamples(); ++s)
    points.push_back(c.getSample(s));
  return points;
}

class CubeRecord : public format_test::TLoggedTest {
protected:
  // Reports to the log inherited from the base fixture, which is constructed before this member.
  // Tests that read several records mostly build a new cube for each, so that nothing from an
  // earlier read can hide a failure.
  TCubeStream target{&log};
};

TEST_F(CubeRecord, HeaderHoldsMagicVersionAndBlockSizes) {
  auto cube = MakeRead(log, 100, 8000);
  const std::string bytes = RecordOf(*cube);
  // The two texts are each a length byte of 16 followed by 16 characters padded with spaces, so
  // they take 2 * 17 = 34 bytes and the first block size starts at offset 34.
  EXPECT_EQ(bytes.substr(0, 34),
            std::string("\x10") + "DNA Welto CubEx " + "\x10" + "5.01.00         ");
  EXPECT_EQ(Int32At(bytes, 34), 0);
  // Trace block: 8000 points plus the unused point 0, at 12 bytes each, gives 8001 * 12 = 96012.
  EXPECT_EQ(Int32At(bytes, 38), 96012);
  // Cell block: 100 bases plus the unused cell 0, at 36 bytes each, gives 101 * 36 = 3636.
  EXPECT_EQ(Int32At(bytes, 42), 3636);
  // The three sizes end at 46, and 1024 zero bytes follow, so the body begins at offset 1070.
  // Other tests rely on that number.
  EXPECT_EQ(bytes.substr(46, 1024), std::string(1024, '\0'));
  EXPECT_EQ(bytes.substr(bytes.size() - 1024), std::string(1024, '\0'));
  // Writing the same sample again gives the same bytes.
  EXPECT_EQ(RecordOf(*cube), bytes);
}

TEST_F(CubeRecord, RoundTripKeepsCellsTracesRangeColoursAndFlags) {
  auto cube = MakeRead(log, 40, 420);
  cube->IsReference = true;
  cube->IsPart = true;
  // Differs from the 40 bases on purpose, so a reader that filled OrigLength from the base count
  // would fail here.
  cube->OrigLength = 41;
  cube->EngTrim1 = REngTrim{55, 14, 18};
  cube->EngTrim2 = REngTrim{1, 2, 3};
  cube->SetQVExist(true);
  cube->ContigClass = u'B';
  cube->Assembled = true;
  cube->SetAsmOffset(-7);
  cube->VectorShow = false;
  // The colours set in this test differ from one another, so two fields swapped between writer and
  // reader show up as a mismatch.
  cube->VectorColor = 0x123456;
  cube->HighlightLowQV = false;
  cube->SetRainbowBkg(true);
  cube->HilightMismat = false;
  cube->SetRainbowTextClr(0x111111);
  cube->BaseColorA = 0x0A0A0A;
  cube->BaseColorGap = 0x0B0B0B;
  cube->ColorEErrorB = 0x0C0C0C;
  cube->SetColorSolvedBkg(0x646464);
  cube->ColorSelectedB = 0x0D0D0D;
  cube->ColorBookmarkB = 0x0E0E0E;
  cube->SetColorBookmarkT(0x0F0F0F);
  cube->SetColorBkg(0x050505);
  cube->FontColor = 0x070707;
  cube->HilightIUPACs = false;

  TQuarnMemStream stream = StreamOf(RecordOf(*cube));
  ASSERT_TRUE(target.ReadFromStream(stream)) << ::testing::PrintToString(Errors());
  // The reader must consume the whole record, including the zero bytes at its end; otherwise
  // whatever follows it in the same stream would be read from the wrong place.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_TRUE(SameCells(Cells(target), Cells(*cube)));
  EXPECT_TRUE(SamePoints(Points(target), Points(*cube)));
  EXPECT_EQ(target.FileName(), "/data/reads/ab_f01.ab1");
  EXPECT_EQ(target.Comment(), cube->Comment());
  EXPECT_EQ(target.Bases(), cube->Bases());
  // MakeRead trims two bases at each end here, so the good range of 40 bases is 3 to 38.
  EXPECT_EQ(target.GoodQVStart(), 3);
  EXPECT_EQ(target.LastGoodBase(), 38);
  EXPECT_EQ(target.ParentType(), bfABI);
  EXPECT_TRUE(target.IsReference && target.IsPart && target.Assembled && target.QVExist());
  EXPECT_EQ(target.OrigLength, 41);
  EXPECT_EQ(target.EngTrim1.WindLength, 14);
  EXPECT_EQ(target.EngTrim2.GoodQVTresh, 3);
  EXPECT_EQ(target.ContigClass, u'B');
  EXPECT_EQ(target.AsmOffset(), -7);
  EXPECT_FALSE(target.VectorShow || target.HighlightLowQV || target.HilightMismat ||
               target.HilightIUPACs || target.IsContig);
  EXPECT_TRUE(target.RainbowBkg());
  EXPECT_EQ(target.VectorColor, 0x123456u);
  EXPECT_EQ(target.RainbowTextClr(), 0x111111u);
  EXPECT_EQ(target.BaseColorA, 0x0A0A0Au);
  EXPECT_EQ(target.BaseColorGap, 0x0B0B0Bu);
  EXPECT_EQ(target.ColorEErrorB, 0x0C0C0Cu);
  EXPECT_EQ(target.ColorSolvedBkg(), 0x646464u);
  EXPECT_EQ(target.ColorESolvedGray(), cube->ColorESolvedGray());
  EXPECT_EQ(target.ColorSelectedB, 0x0D0D0Du);
  EXPECT_EQ(target.ColorBookmarkB, 0x0E0E0Eu);
  EXPECT_EQ(target.ColorBookmarkT(), 0x0F0F0Fu);
  EXPECT_EQ(target.ColorBkg(), 0x050505u);
  EXPECT_EQ(target.AutoContigColor(), cube->AutoContigColor());
  EXPECT_EQ(target.FontColor, 0x070707u);
  // What was read is written back byte for byte.
  EXPECT_EQ(RecordOf(target), stream.AsString());
}

TEST_F(CubeRecord, ContigLineComesBackAsContig) {
  auto cube = MakeRead(log, 20, 0);
  cube->IsContig = true;
  TQuarnMemStream stream = StreamOf(RecordOf(*cube));
  ASSERT_TRUE(target.ReadFromStream(stream));
  // The name the sample had before is not what comes back: a contig is read with this fixed name.
  EXPECT_EQ(target.FileName(), "Contig");
  EXPECT_TRUE(target.IsContig);
}

TEST_F(CubeRecord, SampleWithoutTracesHasNoTraceBlock) {
  auto cube = MakeRead(log, 20, 0);
  ASSERT_FALSE(cube->HasChroma());
  const std::string bytes = RecordOf(*cube);
  // Without traces the size is 0, not the 12 bytes that a lone point 0 would take. The cell block
  // still includes its cell 0, hence 21 cells for 20 bases.
  EXPECT_EQ(Int32At(bytes, 38), 0);
  EXPECT_EQ(Int32At(bytes, 42), 21 * 36);
  TQuarnMemStream stream = StreamOf(bytes);
  ASSERT_TRUE(target.ReadFromStream(stream));
  EXPECT_FALSE(target.HasChroma());
  EXPECT_EQ(target.NoOfSamples(), 0);

  // Read over a sample that had traces: none of them stays behind.
  TQuarnMemStream traced = StreamOf(RecordOf(*MakeRead(log, 20, 300)));
  // Gives target 300 points first, so the next read has something to clear. Comparing the
  // rewritten bytes afterwards also catches leftovers that HasChroma and NoOfSamples would not
  // show.
  ASSERT_TRUE(target.ReadFromStream(traced));
  TQuarnMemStream again = StreamOf(bytes);
  ASSERT_TRUE(target.ReadFromStream(again));
  EXPECT_FALSE(target.HasChroma());
  EXPECT_EQ(target.NoOfSamples(), 0);
  EXPECT_EQ(RecordOf(target), bytes);
}

TEST_F(CubeRecord, BooleansAreFFAndAnyNonZeroByteReadsTrue) {
  auto cube = MakeRead(log, 20, 0);
  cube->IsReference = true;
  std::string bytes = RecordOf(*cube);
  // Body: StringU name, StringU comment, Int32 OrigLength, Reversed, IsReference, IsPart.
  const size_t nameLen = size_t(Int32At(bytes, 1070));
  const size_t commentAt = 1070 + 4 + nameLen;
  // Skips the comment's length field, its text and then the four bytes of OrigLength.
  const size_t flagsAt = commentAt + 4 + size_t(Int32At(bytes, commentAt)) + 4;
  EXPECT_EQ(uint8_t(bytes[flagsAt]), 0x00);     // Reversed
  EXPECT_EQ(uint8_t(bytes[flagsAt + 1]), 0xFF); // IsReference
  bytes[flagsAt + 2] = 0x01;                    // IsPart
  // A cell's Trimmed byte of 0x02 still reads as trimmed and is written back as 1.
  const size_t cellsAt = flagsAt + 3 + 1 + 4 + 24 + 1 + 8;
  // One whole cell of 36 bytes is skipped because cell 0 is unused and base 1 is stored in the
  // second slot.
  bytes[cellsAt + 36 * 1 + offsetof(RCell5, Trimmed)] = 0x02;
  TQuarnMemStream stream = StreamOf(bytes);
  ASSERT_TRUE(target.ReadFromStream(stream)) << ::testing::PrintToString(Errors());
  EXPECT_TRUE(target.IsReference);
  EXPECT_TRUE(target.IsPart);
  EXPECT_TRUE(target.getBaseGr(1));
  EXPECT_EQ(target.Cell(1).Trimmed, true);
}

TEST_F(CubeRecord, RefusesBadRecordsWithTheirMessages) {
  auto cube = MakeRead(log, 20, 300);
  const std::string good = RecordOf(*cube);
  std::string badMagic = good;
  // Index 0 is the length byte, so index 5 is the W of Welto. The message quotes the text as read,
  // which is why it says Xelto.
  badMagic[5] = 'X';
  std::string badVersion = good;
  // The version text starts at 18, after the first 17-byte string and the second length byte.
  // Replacing 7 characters with 7 keeps every later offset in place.
  badVersion.replace(18, 7, "5.02.00");
  struct Case {
    std::string bytes;
    // The first case has 1069 bytes, one less than the 1070-byte header, so it is refused for its
    // size before the texts matter.
    std::string error;
  } cases[] = {
      {good.substr(0, 1069), "Invalid file size!"},
      {badMagic, "Invalid magic number: DNA Xelto CubEx "},
      {badVersion, "Unsupported version 5.02.00         "},
  };
  for (const Case& c : cases) {
    log.Clear(false);
    TQuarnMemStream stream = StreamOf(c.bytes);
    TCubeStream fresh(&log);
    EXPECT_FALSE(fresh.ReadFromStream(stream)) << c.error;
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
    // A refused record must leave the new cube empty, not partly filled.
    EXPECT_EQ(fresh.NoOfBases(), 0);
  }
}

TEST_F(CubeRecord, MissingCheckpointIsDetected) {
  auto cube = MakeRead(log, 20, 300);
  std::string bytes = RecordOf(*cube);
  const size_t at = bytes.find("<*>Checkpoint<*>");
  ASSERT_NE(at, std::string::npos);
  // Changes the C after the three-character marker to lower case: the record keeps its length, and
  // a single wrong byte is enough for refusal.
  bytes[at + 3] = 'c';
  TQuarnMemStream stream = StreamOf(bytes);
  EXPECT_FALSE(target.ReadFromStream(stream));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid sample record: a checkpoint is missing."});

  // The second checkpoint, after the traces.
  bytes = RecordOf(*cube);
  // Searching from the end finds the later marker. The bytes were rebuilt just before, so the
  // first marker is intact again and cannot be the cause of the error.
  const size_t second = bytes.rfind("<*>Checkpoint<*>");
  bytes[second] = '(';
  log.Clear(false);
  TQuarnMemStream stream2 = StreamOf(bytes);
  TCubeStream fresh(&log);
  EXPECT_FALSE(fresh.ReadFromStream(stream2));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid sample record: a checkpoint is missing."});
}

TEST_F(CubeRecord, BlockSizesMustMatchTheCounts) {
  auto cube = MakeRead(log, 20, 300);
  const std::string good = RecordOf(*cube);
  for (size_t at : {38u, 42u}) {
    std::string bytes = good;
    // 36 is one whole cell or three whole trace points, so the wrong size still divides evenly.
    // Only a comparison with the counts in the record can reveal it.
    const int32_t wrong = Int32At(good, at) + 36;
    std::memcpy(bytes.data() + at, &wrong, 4);
    log.Clear(false);
    TQuarnMemStream stream = StreamOf(bytes);
    TCubeStream fresh(&log);
    EXPECT_FALSE(fresh.ReadFromStream(stream)) << at;
    EXPECT_EQ(Errors().size(), 1u) << at;
  }
  // A huge count is refused before anything is allocated for it.
  std::string bytes = good;
  // Positive and close to the Int32 maximum, so adding to it or rounding it up could overflow in
  // the size check.
  const int32_t huge = 0x7FFFFFF0;
  std::memcpy(bytes.data() + 42, &huge, 4);
  TQuarnMemStream stream = StreamOf(bytes);
  EXPECT_FALSE(target.ReadFromStream(stream));
}

// A record whose cells or points hold what no sample can (copied from a damaged file) is refused
// as corrupted when it is read, not left to raise when the sample is used.
TEST_F(CubeRecord, DamagedCellsAndPointsAreRefusedOnLoad) {
  struct Case {
    const char* what;
    std::function<void(TCubeStream&)> damage;
    // Compared with the complete list of logged errors, so a damaged record must produce exactly
    // this one message.
    const char* error; // empty: the record is sound
  };
  // The base read has 20 bases and 300 trace points, so the limits are tested one step outside:
  // peak 301 and base 21. The sound cases guard against checks that are too strict: IUPAC letters,
  // a dot in a contig, and a missing peak on a gap or a trimmed base must load.
  const Case cases[] = {
      {"sound", [](TCubeStream&) {}, ""},
      {"lower case, IUPAC, gap", [](TCubeStream& c) { c.SetBases("acgtRYKMSWBDHVN-acgt"); }, ""},
      {"a damaged letter", [](TCubeStream& c) { c.setBase(5, u'E'); },
       "Invalid sample record: base 5 is not a letter of a DNA sequence."},
      {"a NUL", [](TCubeStream& c) { c.setBase(6, 0); },
       "Invalid sample record: base 6 is not a letter of a DNA sequence."},
      {"a dot outside the contig", [](TCubeStream& c) { c.setBase(7, u'.'); },
       "Invalid sample record: base 7 is not a letter of a DNA sequence."},
      {"a dot in the contig",
       [](TCubeStream& c) {
         c.IsContig = true;
         c.setBase(7, u'.');
       },
       ""},
      {"a peak before the trace", [](TCubeStream& c) { c.setPtr2Smpl(3, -1); },
       "Invalid sample record: base 3 points outside the trace."},
      {"a peak past the trace", [](TCubeStream& c) { c.setPtr2Smpl(3, 301); },
       "Invalid sample record: base 3 points outside the trace."},
      {"a point past the bases",
       [](TCubeStream& c) {
         c.setSample(40, RSample{1, 2, 3, 4, 21});
       },
       "Invalid sample record: trace point 40 points outside the bases."},
      {"a point before the bases",
       [](TCubeStream& c) {
         c.setSample(40, RSample{1, 2, 3, 4, -2});
       },
       "Invalid sample record: trace point 40 points outside the bases."},
      {"a hole in the good range", [](TCubeStream& c) { c.setBaseGr(10, true); },
       "Invalid sample record: the good range is broken."},
      {"a state past the last", [](TCubeStream& c) { c.setMismatch(8, TMismStat(3)); },
       "Invalid sample record: base 8 has a state that does not exist."},
      {"a called base without its peak", [](TCubeStream& c) { c.setPtr2Smpl(9, 0); },
       "Invalid sample record: base 9 has no peak."},
      {"a gap without a peak",
       [](TCubeStream& c) {
         c.setBase(9, u'-');
         c.setPtr2Smpl(9, 0);
       },
       ""},
      {"a trimmed base without its peak", [](TCubeStream& c) { c.setPtr2Smpl(1, 0); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case so that damage does not add up from one to the next.
    auto cube = MakeRead(log, 20, 300);
    c.damage(*cube);
    const fs::path file = testing_support::TestHome() / "damaged.cub";
    // Saving does not refuse the damaged sample; the checks under test run when the file is
    // loaded. The log is cleared afterwards so that only messages from loading are compared.
    cube->SaveToFile(file.string());
    log.Clear(false);
    TCubeStream loaded(&log);
    EXPECT_EQ(loaded.LoadFromFile(file.string()), std::string(c.error).empty());
    if (std::string(c.error).empty())
      EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    else
      EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
  }
}

// A record read back and written again gives the same bytes, whatever the sample came from; a
// title with no text ("> ", as a GenBank record without a name has) stays as it is.
TEST_F(CubeRecord, ImportedSamplesRoundTripByteForByte) {
  for (const char* name :
       {"genbank/pri1.gb", "genbank/NC_005816.fna", "abi/3730.ab1", "scf/310.scf"}) {
    SCOPED_TRACE(name);
    TUniversalImporter importer(&log);
    // Each of these files must yield exactly one sample, because the lines below look only at
    // index 0.
    ASSERT_EQ(importer.ImportSamples((testing_support::TestDataDir() / name).string(), false), 1);
    const std::string bytes = RecordOf(importer.getCub(0));
    TQuarnMemStream stream = StreamOf(bytes);
    TCubeStream loaded(&log);
    ASSERT_TRUE(loaded.ReadFromStream(stream));
    EXPECT_EQ(loaded.Comment(), importer.getCub(0).Comment());
    EXPECT_EQ(RecordOf(loaded), bytes);
  }
  auto cube = MakeRead(log, 20, 0);
  for (const char* comment : {"> ", ">", "> x", ">x y"}) {
    // The expected value is what the cube holds after SetComment, not the literal, so the test
    // covers the record and leaves open whether the setter changes the text.
    cube->SetComment(comment);
    TQuarnMemStream stream = StreamOf(RecordOf(*cube));
    ASSERT_TRUE(target.ReadFromStream(stream));
    EXPECT_EQ(target.Comment(), cube->Comment()) << comment;
  }
}

TEST_F(CubeRecord, RecordThatEndsEarlyRaisesAndTheFileLoaderReportsIt) {
  auto cube = MakeRead(log, 20, 300);
  const std::string bytes = RecordOf(*cube);
  // 1100 bytes hold the full 1070-byte header and 30 bytes of the body, so the header checks pass
  // and the data runs out while fields are being read. That raises, whereas a failed check returns
  // false.
  const std::string cut = bytes.substr(0, 1100);
  TQuarnMemStream stream = StreamOf(cut);
  EXPECT_THROW(target.ReadFromStream(stream), std::exception);
  // Cut inside the trace block: refused by its count.
  TQuarnMemStream late = StreamOf(bytes.substr(0, bytes.size() - 1500));
  EXPECT_FALSE(target.ReadFromStream(late));

  const auto path = testing_support::WriteTestFile("cut.cub", cut);
  TCubeStream fresh(&log);
  // LoadFromFile turns the same failure into a false result, so its callers need not catch the
  // exception that ReadFromStream lets through.
  EXPECT_FALSE(fresh.LoadFromFile(path.string()));
}

// ---------------------------------------------------------------- files

TEST_F(CubeRecord, LoadKeepsTheStoredNameForDisplayButSavesToTheOpenedFile) {
  namespace fs = std::filesystem;
  const fs::path home = testing_support::TestHome();
  auto cube = MakeRead(log, 20, 300);
  // Stores a name inside the record that differs from the file it is saved to. Save must follow
  // the path that was opened: a record received from elsewhere could otherwise choose which file
  // gets overwritten.
  cube->SetFileName((home / "victim.txt").string());
  const fs::path recordPath = home / "rec" / "read.cub";
  cube->SaveToFile(recordPath.string());

  ASSERT_TRUE(target.LoadFromFile(recordPath.string()));
  EXPECT_EQ(target.FileName(), (home / "victim.txt").string());
  target.Save();
  EXPECT_FALSE(fs::exists(home / "victim.txt"));
  EXPECT_EQ(testing_support::ReadFileBytes(recordPath), RecordOf(target));

  // A sample read from a stream has no file of its own: Save refuses instead of writing to the
  // stored name.
  TQuarnMemStream stream = StreamOf(RecordOf(*cube));
  TCubeStream fromProject(&log);
  ASSERT_TRUE(fromProject.ReadFromStream(stream));
  EXPECT_THROW(fromProject.Save(), platform::EAssertionFailed);
  EXPECT_FALSE(fs::exists(home / "victim.txt"));
}

TEST_F(CubeRecord, SaveToFolderUsesTheShortNameAsOneComponent) {
  namespace fs = std::filesystem;
  const fs::path folder = testing_support::TestHome() / "out";
  auto cube = MakeRead(log, 20, 0);
  cube->SaveToFolder(folder.string());
  EXPECT_TRUE(fs::exists(folder / "ab_f01.ab1"));
  // The short name of this path is two dots, which as a path component would mean the parent
  // folder. The underscore put in front makes it an ordinary file name inside the target folder.
  cube->SetFileName("/x/..");
  cube->SaveToFolder(folder.string());
  EXPECT_TRUE(fs::exists(folder / "_.."));
}

// ---------------------------------------------------------------- older versions

// An older record built from the tables of its layout: header, fixed record, eight strings,
// cells, traces.
struct OldRecord {
  std::string version;
  int cellSize;
  int n = 12;
  int s = 130;
  // Goes only into the header. The block itself stays 978 bytes, so a test can make the two
  // disagree.
  int32_t fixedSize = 978;

  std::string Bytes() const {
    std::string fixed(978, '\0');
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(fixed.data() + at, &v, 4); };
    fixed[0] = char(bfSCF);
    put32(34, 15);
    fixed[38] = char(0xFF); // Reversed
    fixed[39] = 0;
    fixed[40] = 1; // IsPart
    put32(41, n);
    // Six values from 10 to 15 fill the two trim settings in turn: the first is read as
    // EngTrim1.GoodBasesNr and the last as EngTrim2.GoodQVTresh.
    for (int k = 0; k < 6; ++k)
      put32(45 + 4 * size_t(k), 10 + k);
    put32(69, s);
    fixed[73] = 1;
    // The stored good range, 2 to n - 1 = 11.
    put32(74, 2);
    put32(78, n - 1);
    fixed[82] = 'C';
    fixed[83] = 1;
    put32(85, 33);
    fixed[89] = 0;
    fixed[114] = 1;
    put32(115, 0xABCDEF);
    fixed[120] = 0;
    fixed[121] = 1;
    fixed[122] = 0;
    put32(123, 0x222222);
    // Consecutive values make a colour read from the wrong slot visible: the first of the six is
    // BaseColorC and the last, 0x100005, is BaseColorGap.
    for (int k = 0; k < 6; ++k)
      put32(127 + 4 * size_t(k), 0x100000 + k);
    for (int k = 0; k < 7; ++k)
      put32(151 + 4 * size_t(k), 0x200000 + k);

    std::string body = fixed;
    // The file name holds a single byte 0xE9, which the reader must turn into the letter é in
    // UTF-8. The literal is split after it because the hex escape would otherwise swallow the a
    // and d that follow. The sixth string is the sample's log, which ends up in the log given to
    // the reader.
    const std::string strings[8] = {"/old/r\xE9"
                                    "ad.scf",
                                    "> old read",
                                    "",
                                    "",
                                    "",
                                    "#2#  old log line\r\n",
                                    "",
                                    ""};
    for (const std::string& str : strings) {
      const int32_t len = int32_t(str.size());
      body.append(reinterpret_cast<const char*>(&len), 4);
      body += str;
    }
    std::string cells(size_t((n + 1) * cellSize), '\0');
    for (int b = 1; b <= n; ++b) {
      char* c = cells.data() + b * cellSize;
      // Base 1 takes index 1, so the sequence starts with c and runs cgtacgtacgta.
      c[0] = "acgt"[b % 4];
      c[1] = char(b + 20);
      c[2] = char(b % 3);
      c[3] = b == 1 ? char(0xFF) : 0; // the flags say 2..12, the stored range 2..11
      c[4] = 'N';
      const int32_t edit = b * 3, colorB = 0x10101 * b, colorT = 0x20202 * b, ptr = 10 * b;
      std::memcpy(c + 6, &edit, 4);
      c[10] = b == 5;
      c[11] = b == 6;
      std::memcpy(c + 12, &colorB, 4);
      std::memcpy(c + 16, &colorT, 4);
      std::memcpy(c + 20, &ptr, 4);
      if (cellSize == 32) {
        c[24] = b == 4 ? 'Y' : 0;
        // Version 4.00.01 has the mutation byte at 25, which moves the four probabilities and the
        // two SNP values up by one. They then end at byte 31, the last of the 32-byte cell.
        const int prob = version == "4.00.00" ? 25 : 26;
        if (version == "4.00.01") c[25] = char(cmIndel);
        for (int k = 0; k < 4; ++k)
          c[prob + k] = char(b + k);
        c[prob + 4] = char(60);
        c[prob + 5] = char(90);
      }
    }
    std::string traces(size_t((s + 1) * 12), '\0');
    for (int p = 1; p <= s; ++p) {
      // Every tenth point refers back to a base, matching the peak of 10 * b in the cells: point
      // 40 belongs to base 4. Point 130 would give base 13, which does not exist with 12 bases, so
      // it gets 0.
      RSample point{uint16_t(p), uint16_t(p + 1), uint16_t(p + 2), uint16_t(p + 3),
                    p % 10 == 0 && p / 10 <= n ? p / 10 : 0};
      std::memcpy(traces.data() + p * 12, &point, 12);
    }
    std::string header;
    header += '\x10';
    header += "DNA Welto CubEx ";
    header += '\x10';
    header += version + std::string(16 - version.size(), ' ');
    // The sizes are listed with traces before cells, while the blocks themselves follow in the
    // opposite order.
    for (int32_t v : {fixedSize, int32_t(traces.size()), int32_t(cells.size())})
      header.append(reinterpret_cast<const char*>(&v), 4);
    header += std::string(1024, '\0');
    // Unlike the current layout, this one has no checkpoint markers and no zero block at the end,
    // so the reader must stop right after the last trace point.
    return header + body + cells + traces;
  }
};

TEST_F(CubeRecord, ReadsTheThreeOlderVersions) {
  for (const OldRecord& rec :
       {OldRecord{"3.00.21", 24}, OldRecord{"4.00.00", 32}, OldRecord{"4.00.01", 32}}) {
    SCOPED_TRACE(rec.version);
    foundation::TRamLog oldLog;
    TCubeStream cube(&oldLog);
    TQuarnMemStream stream = StreamOf(rec.Bytes());
    ASSERT_TRUE(cube.ReadFromStream(stream));
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(cube.FileName(), "/old/r\u00e9ad.scf");
    EXPECT_EQ(cube.Comment(), "> old read");
    EXPECT_EQ(cube.ParentType(), bfSCF);
    EXPECT_EQ(cube.OrigLength, 15);
    EXPECT_TRUE(cube.Reversed());
    EXPECT_FALSE(cube.IsReference);
    EXPECT_TRUE(cube.IsPart);
    EXPECT_EQ(cube.NoOfBases(), 12);
    EXPECT_EQ(cube.EngTrim1.GoodBasesNr, 10);
    EXPECT_EQ(cube.EngTrim2.GoodQVTresh, 15);
    EXPECT_EQ(cube.NoOfSamples(), 130);
    EXPECT_TRUE(cube.QVExist());
    // The stored good range wins over the stored Trimmed flags.
    EXPECT_EQ(cube.GoodQVStart(), 2);
    EXPECT_EQ(cube.LastGoodBase(), 11);
    EXPECT_EQ(cube.ContigClass, u'C');
    EXPECT_TRUE(cube.Assembled);
    EXPECT_EQ(cube.AsmOffset(), 33);
    EXPECT_TRUE(cube.VectorShow);
    EXPECT_EQ(cube.VectorColor, 0xABCDEFu);
    EXPECT_FALSE(cube.HighlightLowQV);
    EXPECT_TRUE(cube.RainbowBkg());
    EXPECT_EQ(cube.RainbowTextClr(), 0x222222u);
    EXPECT_EQ(cube.BaseColorC, 0x100000u);
    EXPECT_EQ(cube.BaseColorGap, 0x100005u);
    EXPECT_EQ(cube.ColorEErrorB, 0x200000u);
    EXPECT_EQ(cube.ColorSolvedBkg(), 0x200001u);
    EXPECT_EQ(cube.ColorBookmarkT(), 0x200004u);
    EXPECT_EQ(cube.ColorBkg(), 0x200005u);
    EXPECT_EQ(cube.FontColor, 0x200006u);
    EXPECT_TRUE(cube.HilightIUPACs);
    EXPECT_EQ(cube.Bases(), "cgtacgtacgta");
    // Base 4 is checked in detail because it is the one cell with a SnpOrig_ letter. Its numbers
    // follow from the builder: QV 4 + 20 = 24, state 4 % 3 = 1, edit pointer 4 * 3 = 12, peak 10 *
    // 4 = 40.
    const RCell5 c4 = cube.Cell(4);
    EXPECT_EQ(c4.QV, 24);
    EXPECT_EQ(c4.MismStatus, msMisUnsolved);
    EXPECT_EQ(c4.EdtOrig, u'N');
    EXPECT_EQ(c4.EditPtr, 12);
    EXPECT_EQ(c4.ColorB, 0x40404u);
    EXPECT_EQ(c4.ColorT, 0x80808u);
    EXPECT_EQ(c4.Ptr2Smpl, 40);
    EXPECT_TRUE(cube.Cell(5).Bookmark);
    EXPECT_TRUE(cube.Cell(6).Vector);
    EXPECT_EQ(cube.getSample(40).Ptr2Base, 4);
    EXPECT_EQ(cube.getSample(40).HeightT, 43);
    if (rec.version == "3.00.21") {
      // The 24-byte cell ends after the peak pointer, so these fields have no stored bytes and
      // must come out as zero or none.
      EXPECT_EQ(c4.SnpOrig_, 0);
      EXPECT_EQ(c4.CellProb.A, 0);
      EXPECT_EQ(c4.CtgMutation, cmNone);
    } else {
      EXPECT_EQ(c4.SnpOrig_, u'Y');
      EXPECT_EQ(c4.CellProb.A, 4);
      EXPECT_EQ(c4.CellProb.T, 7);
      EXPECT_EQ(c4.SnpAreaRatio, 60);
      EXPECT_EQ(c4.SnpOverlap, 90);
      // 4.00.00 has no mutation field: a non-zero SnpOrig_ marks a difference.
      EXPECT_EQ(c4.CtgMutation, rec.version == "4.00.00" ? cmDifference : cmIndel);
      EXPECT_EQ(cube.Cell(3).CtgMutation, rec.version == "4.00.00" ? cmNone : cmIndel);
    }
    EXPECT_EQ(oldLog.Count(), 1);
    EXPECT_NE(oldLog.Lines()[0].find("old log line"), std::string::npos);
  }
}

TEST_F(CubeRecord, OlderRecordWithAnotherFixedSizeRaises) {
  OldRecord rec{"4.00.01", 32};
  // One less than the real block size. The mismatch raises an exception, while the bad records of
  // the current version above are refused with a logged error and a false result.
  rec.fixedSize = 977;
  TQuarnMemStream stream = StreamOf(rec.Bytes());
  EXPECT_EQ(sample_testing::MessageOf([&] { target.ReadFromStream(stream); }),
            "Cube stream size does not match record size!");
}

} // namespace

TEST_F(CubeRecord, SaveNeverOverwritesTheFileASampleWasImportedFrom) {
  namespace fs = std::filesystem;
  const fs::path source = testing_support::WriteTestFile("read.ab1", "chromatogram bytes");
  auto cube = MakeRead(log, 20, 300);
  cube->SetFileName(source.string());
  // The name points to an existing chromatogram, but the cube was never loaded from or saved to a
  // record file, so Save has no path it may use. Falling back to FileName would destroy the user's
  // source data.
  EXPECT_THROW(cube->Save(), platform::EAssertionFailed);
  EXPECT_EQ(testing_support::ReadFileBytes(source), "chromatogram bytes");
}
