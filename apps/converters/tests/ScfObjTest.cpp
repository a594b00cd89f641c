/*
 * Checks SCF writing and reading by saving objects with known contents and loading the files
 * again, either with the same class or with io_lib's scf_dump, which catches mistakes that a
 * writer and reader of one class could share. Refusals are tested on copies of a good file with a
 * few bytes overwritten, so that one field at a time is wrong. An object is reused for several
 * loads, and the exact error texts hold only if each load clears the log. Bases count from 1 in
 * BaseArray but from 0 in the dump; traces count from 0 in both.
 */
#include "apps/converters/ScfObj.h"

#include "ConvertersTestSupport.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace converters;
using namespace converters_test;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Trace points whose differences leave 16 bits: they must survive the delta coding.
const std::vector<uint16_t> kSteepTrace = [] {
  std::vector<uint16_t> t = {0, 60000, 0, 32767, 32768, 65535, 1, 2, 40000, 7};
  // With 200 points the peaks of ten bases, at 3 to 30, lie inside the trace, and the four traces
  // take 1600 bytes, well over the 512 the reader asks for.
  t.resize(200, 5);
  return t;
}();

// A failed save is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value; the caller then goes on with the file name.
std::string SavedScf(const std::string& name, const std::string& bases = "ACGTNACGTN") {
  TScfObj scf;
  FillScf(scf, bases, kSteepTrace);
  scf.Comments = "NAME=x";
  const std::string file = (TestHome() / name).string();
  EXPECT_TRUE(scf.SaveToFile(file));
  return file;
}

// A saved file with bytes patched at an offset.
std::string Patched(const std::string& file, size_t offset, const std::string& bytes,
                    const std::string& name) {
  std::string data = ReadFileBytes(file);
  // Replaces as many bytes as it inserts, so the offsets in the header stay right. The offset must
  // lie within the file, or replace throws.
  data.replace(offset, bytes.size(), bytes);
  return WriteTestFile(name, data).string();
}

} // namespace

TEST(ScfObj, WrittenFileReadsBackInIoLib) {
  const std::string file = SavedScf("w.scf");
  const auto bases = ScfDumpSection(file, "Bases");
  ASSERT_EQ(bases.size(), 10u);
  std::string letters;
  for (const std::string& line : bases)
    letters += line[0];
  EXPECT_EQ(letters, "ACGTNACGTN");
  // The dump's second line is base 2, whose peak FillScf puts at 3 * 2 = 6.
  EXPECT_EQ(bases[1].substr(0, 7), "C 00006");
  // Steep traces are coded modulo 2^16, as the format defines.
  const auto a = ScfDumpSection(file, "A_Trace");
  ASSERT_EQ(a.size(), kSteepTrace.size());
  // Only the ten steep points are compared; the rest of the trace is a constant 5.
  for (size_t k = 0; k < 10; ++k)
    EXPECT_EQ(std::stoul(a[k]), kSteepTrace[k]) << k;
}

TEST(ScfObj, RoundTripKeepsTracesBasesAndTheLayout) {
  const std::string file = SavedScf("r.scf");
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.substr(0, 4), ".scf");
  // The last, lowest byte of a number stored high byte first: the traces begin right after the
  // 128-byte header. Without the cast, 128 would be negative where char is signed.
  EXPECT_EQ(uint8_t(bytes[11]), 128); // samples_offset
  // The comments are saved with one character added at the end, and loading keeps it.
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "NAME=x ");

  TScfObj scf;
  ASSERT_TRUE(scf.LoadFromFile(file));
  EXPECT_EQ(scf.TraceA, kSteepTrace);
  // FillScf makes T half of A: 60000 / 2.
  EXPECT_EQ(scf.TraceT[1], 30000);
  EXPECT_EQ(scf.Comments, "NAME=x ");
  EXPECT_EQ(scf.BaseArray[10].Ptr2Smpl, 30u);
  EXPECT_EQ(scf.Log.AllText(), "File version: 3.00\r\nPrecision: 2 bytes\r\nPrivate data: ");
}

TEST(ScfObj, RefusalsAndVersions) {
  const std::string good = SavedScf("good.scf");
  TScfObj scf;
  // The four version characters are at byte 36; 2.90 is refused, while 3.10 below is accepted.
  EXPECT_FALSE(scf.LoadFromFile(Patched(good, 36, "2.90", "old.scf")));
  EXPECT_EQ(scf.Log.ErrorText(),
            "SCF version below 3.00 detected! Only SCF v3.00 or higher is supported.");
  EXPECT_TRUE(scf.LoadFromFile(Patched(good, 36, "3.10", "new.scf")));

  EXPECT_FALSE(scf.LoadFromFile(Patched(good, 0, "ABIF", "abi.scf")));
  EXPECT_EQ(scf.Log.ErrorText(),
            "This is an ABI file with wrong extension.\r\nPlease correct your file name and try "
            "again.");
  EXPECT_FALSE(scf.LoadFromFile(Patched(good, 0, "junk", "junk.scf")));
  EXPECT_EQ(scf.Log.ErrorText(), "This is not a valid SCF file!\r\nYou can send this file to us "
                                 "and we will run a diagnostic on it.");
  // Traces said to run past the end of the file.
  EXPECT_FALSE(scf.LoadFromFile(Patched(good, 4, std::string("\x7f\0\0\0", 4), "long.scf")));
  // The number of points, at byte 4, was set to 0x7F000000, over two thousand million, while the
  // file kept its size.
  EXPECT_EQ(scf.Log.ErrorText(), "Invalid SCF file. Please send the file to us and we will try "
                                 "to recover the information in it.");
  EXPECT_FALSE(scf.LoadFromFile(WriteTestFile("small.scf", ".scf").string()));
  EXPECT_EQ(scf.Log.ErrorText(), "Invalid file! The file is too small.");
  EXPECT_FALSE(scf.LoadFromFile((TestHome() / "none.scf").string()));
  EXPECT_EQ(scf.Log.ErrorText(), "File does not exist");
  // Two bases count as none: a sample needs at least three to be loaded.
  EXPECT_FALSE(scf.LoadFromFile(SavedScf("two.scf", "AC")));
  EXPECT_EQ(scf.Log.ErrorText(), "Sample file is empty!");
}

TEST(ScfObj, OneByteTracesAreUnsignedBytes) {
  TScfObj w;
  FillScf(w, "ACGTA", {0, 200, 255, 3, 128, 90, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Set after FillScf, which sets 2. Only trace A is compared below, because G is A plus 1000 and
  // does not fit in one byte; 128, 200 and 255 would come back wrong if bytes were read as signed.
  w.H.SampleSize = 1;
  const std::string file = (TestHome() / "byte.scf").string();
  ASSERT_TRUE(w.SaveToFile(file));
  // The 128-byte header, the traces, the bases and the comments; padded to 512 for the reader.
  std::string bytes = ReadFileBytes(file);
  // Header, traces and bases take 128 + 64 + 60 = 252 bytes before the comments. The zeros go at
  // the end, so no offset changes.
  bytes.resize(600, '\0');
  TScfObj r;
  ASSERT_TRUE(r.LoadFromFile(WriteTestFile("byte2.scf", bytes).string()));
  EXPECT_EQ(r.TraceA,
            (std::vector<uint16_t>{0, 200, 255, 3, 128, 90, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ScfObj, RepairsPeaksAndLetters) {
  TScfObj w;
  FillScf(w, "ACxTACGTAC", kSteepTrace);
  // Base 5 moves from 15 to 12, the peak of base 4; loading must put it at 13.
  w.BaseArray[5].Ptr2Smpl = w.BaseArray[4].Ptr2Smpl;
  const std::string file = (TestHome() / "rep.scf").string();
  ASSERT_TRUE(w.SaveToFile(file));
  TScfObj r;
  ASSERT_TRUE(r.LoadFromFile(file));
  EXPECT_EQ(r.BaseArray[5].Ptr2Smpl, r.BaseArray[4].Ptr2Smpl + 1);
  EXPECT_EQ(r.BaseArray[3].Base, 'N');
  // The whole warning text is compared: the letter x, read as N, is reported, while the moved peak
  // adds no warning.
  EXPECT_EQ(r.Log.WarningText(), "Invalid bases detected and automatically fixed.");
}

TEST(ScfObj, ReadsRealFilesOfAnotherWriter) {
  TScfObj scf;
  ASSERT_TRUE(scf.LoadFromFile((TestDataDir() / "scf/3730.scf").string()));
  EXPECT_GT(scf.NrOfBases(), 500u);
  const auto bases = ScfDumpSection(TestDataDir() / "scf/3730.scf", "Bases");
  ASSERT_EQ(bases.size(), scf.NrOfBases());
  EXPECT_EQ(bases[0][0], scf.BaseArray[1].Base);
  const auto t = ScfDumpSection(TestDataDir() / "scf/3730.scf", "T_Trace");
  EXPECT_EQ(std::stoul(t[1000]), scf.TraceT[1000]);
}
