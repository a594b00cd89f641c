/*
 * Checks the ABI reader in three ways: real files against values kept in a JSON file, altered
 * copies of real files that must be refused or repaired, and a base set built in memory for the
 * pointer repairs. The altered copies are made by patching bytes at positions learned from a good
 * file or from a first successful load of it. One reader object often loads several files in a
 * row, and the exact comparisons of its error text hold only if each load starts with a fresh log.
 * Letters count from 0, but qualities and pointers are indexed from 1.
 */
#include "apps/converters/AbiObj.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using namespace converters;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

namespace {

// A missing file leaves the stream empty, and parsing that throws, so the test fails instead of
// passing with nothing compared.
nlohmann::json Expected() {
  std::ifstream in(TestDataDir() / "abi-expected.json");
  return nlohmann::json::parse(in);
}

std::string Real(const std::string& name) { return (TestDataDir() / name).string(); }

// Writes the high byte first, as ABI files store numbers: 0x1234 becomes 12 34. It overwrites in
// place, so both bytes must already exist and no later offset moves.
void PutU16(std::string& bytes, size_t offset, uint16_t v) {
  bytes[offset] = char(v >> 8);
  bytes[offset + 1] = char(v);
}

} // namespace

TEST(AbiObj, RealFilesMatchAnIndependentReader) {
  const nlohmann::json expected = Expected();
  int files = 0;
  for (const auto& [name, e] : expected.items()) {
    // Entries without both letters and qualities have nothing to compare; the count at the end
    // keeps this skip from emptying the test.
    if (!e.contains("PBAS1") || !e.contains("PCON1")) continue;
    TAbiObj abi;
    ASSERT_TRUE(abi.LoadFromFile(Real(name), false)) << name << abi.Log.AllText();
    EXPECT_EQ(abi.Set1.Letters, e["PBAS1"].get<std::string>()) << name;
    const auto qv = e["PCON1"].get<std::vector<int>>();
    // One more than the file holds, because entry 0 belongs to no base; the last quality is
    // therefore at index qv.size(), not one before it.
    ASSERT_EQ(abi.Set1.Qv.size(), qv.size() + 1) << name;
    EXPECT_EQ(abi.Set1.Qv[qv.size()], qv.back()) << name;
    EXPECT_EQ(abi.TraceLength, e["DATA9_len"].get<uint32_t>()) << name;
    // Points are kept unsigned while the expected sum is of signed values, so each is cast back:
    // 65535 counts as -1.
    int64_t sum = 0;
    for (uint16_t v : abi.Channels[0].Points)
      sum += int16_t(v);
    EXPECT_EQ(sum, e["DATA9_sum"].get<int64_t>()) << name;
    EXPECT_EQ(std::string({abi.Channels[0].Letter, abi.Channels[1].Letter, abi.Channels[2].Letter,
                           abi.Channels[3].Letter}),
              e["FWO_1"].get<std::string>())
        << name;
    ++files;
  }
  EXPECT_GE(files, 15);
}

TEST(AbiObj, RefusesWhatIsNoAbiFile) {
  const std::string real = ReadFileBytes(Real("abi/3100.ab1"));
  TAbiObj abi;
  const char* corrupt = "This ABI file is corrupt! Please send it to us and we will try to "
                        "recover the information.";
  // 128 bytes put in front move the ABI data away from the start, which the reader reports as a
  // Mac file.
  EXPECT_FALSE(
      abi.LoadFromFile(WriteTestFile("mac.ab1", std::string(128, 'm') + real).string(), false));
  EXPECT_EQ(abi.Log.ErrorText(), std::string(corrupt) +
                                     "\r\nThis is a Mac file. DNA Welto does not support Mac "
                                     "files yet.");
  EXPECT_FALSE(abi.LoadFromFile(WriteTestFile("scf.ab1", ".scf" + real.substr(4)).string(), false));
  EXPECT_EQ(abi.Log.ErrorText(), std::string(corrupt) +
                                     "\r\nThis is a SCF file with a wrong extension.\r\nPlease "
                                     "correct your file extension and try again.");
  EXPECT_FALSE(abi.LoadFromFile(Real("abi/fake.ab1"), false));
  EXPECT_EQ(abi.Log.ErrorText(), "The size of this ABI file is invalid!");
  // Cut: a directory or blocks beyond the end refuse the file, nothing is read out of bounds.
  EXPECT_FALSE(
      abi.LoadFromFile(WriteTestFile("cut.ab1", real.substr(0, real.size() / 2)).string(), false));
  EXPECT_EQ(abi.Log.ErrorText(), corrupt);
  // A trace said to hold 2^31 points.
  ASSERT_TRUE(abi.LoadFromFile(Real("abi/3100.ab1"), false));
  // Name is read as exactly four characters, so no terminating zero is needed.
  const auto data9 = std::find_if(abi.Directory.begin(), abi.Directory.end(), [](const auto& e) {
    return std::string(e.Name, 4) == "DATA" && e.Number == 9;
  });
  ASSERT_NE(data9, abi.Directory.end());
  // The directory's offset is stored high byte first in bytes 26 to 29: 00 01 F4 00 gives 128000.
  // The cast to uint8_t keeps bytes above 127 from being sign-extended into the result.
  size_t directory = 0;
  for (size_t i = 26; i < 30; ++i)
    directory = directory << 8 | uint8_t(real[i]);
  std::string huge = real;
  // Directory entries take 28 bytes, with the number of elements at byte 12: for the entry at
  // index 2 the patch lands 68 bytes into the directory. It sets 2147483647 and keeps the file's
  // length, so the count alone is wrong.
  huge.replace(directory + 28 * size_t(data9 - abi.Directory.begin()) + 12, 4, "\x7f\xff\xff\xff");
  EXPECT_FALSE(abi.LoadFromFile(WriteTestFile("huge.ab1", huge).string(), false));
  EXPECT_TRUE(abi.Log.Lines().back().ends_with(
      "Invalid ABI file. Please send this file to us and we will try to fix it."));
}

TEST(AbiObj, LastPointerNotAfterTheOneBeforeMovesTwelveOn) {
  TAbiObj abi;
  ASSERT_TRUE(abi.LoadFromFile(Real("abi/3730.ab1"), false));
  const uint32_t n = abi.Set1.PtrCount;
  const uint16_t before = abi.Set1.Ptr[n - 1];
  std::string bytes = ReadFileBytes(Real("abi/3730.ab1"));
  // The last base is n in memory but n - 1 in the file, where pointers count from 0 and take two
  // bytes each. It now equals the pointer before it.
  PutU16(bytes, abi.Set1.PtrOffset + 2 * (n - 1), before);
  ASSERT_TRUE(abi.LoadFromFile(WriteTestFile("last.ab1", bytes).string(), false));
  // The move stops at the trace's end: with 5000 before and 5005 points, the result is 5005, not
  // 5012.
  EXPECT_EQ(abi.Set1.Ptr[n], std::min<uint32_t>(before + 12, abi.TraceLength));
  EXPECT_NE(abi.Log.WarningText().find("Wrong pointer for the last base. It points to sample " +
                                       std::to_string(before) + "."),
            std::string::npos);
}

TEST(AbiObj, OrderAndDuplicateRepairs) {
  TAbiObj abi;
  abi.TraceLength = 100;
  TAbiBaseSet set;
  set.Letters = "ACGTA";
  set.PtrCount = 5;
  set.Ptr = {0, 10, 30, 20, 40, 50};
  EXPECT_TRUE(abi.FixOrderAndDuplicates(set));
  // Pointer 2 was 30, above the 20 that follows; it becomes 15, halfway between its neighbours 10
  // and 20. Entry 0 is no base and stays 0.
  EXPECT_EQ(set.Ptr, (std::vector<uint16_t>{0, 10, 15, 20, 40, 50}));
  EXPECT_NE(abi.Log.WarningText().find("Pos 2= 30 C > pos 3= 20 G"), std::string::npos);

  set.Ptr = {0, 10, 10, 10, 99, 99};
  set.PtrCount = 5;
  // Each repeat goes one past the already repaired pointer before it, so 10, 10, 10 becomes 10,
  // 11, 12. The result is false although three pointers changed: here it is true only for the set
  // that was out of order.
  EXPECT_FALSE(abi.FixOrderAndDuplicates(set));
  EXPECT_EQ(set.Ptr, (std::vector<uint16_t>{0, 10, 11, 12, 99, 100}));
  // Every pointer is already at the trace length of 100, so the repeats have no room to move on
  // and become 0.
  set.Ptr = {0, 100, 100, 100, 100, 100};
  abi.FixOrderAndDuplicates(set);
  EXPECT_EQ(set.Ptr, (std::vector<uint16_t>{0, 100, 0, 0, 0, 0}));
}
