// The developer driver seqdump prints what the readers make of a file as one JSON object.
#include "CommandTestSupport.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace command_test;
using nlohmann::json;
using testing_support::TestDataDir;

namespace {

json Dump(const std::string& kind, const std::filesystem::path& file) {
  return RunSeqdump({kind, file.string()});
}

class SeqdumpTest : public SeqdumpTestBase {};

} // namespace

TEST_F(SeqdumpTest, AbiFilesMatchTheIndependentReference) {
  std::ifstream in(TestDataDir() / "abi-expected.json");
  const json expected = json::parse(in);
  // Each key is a file path relative to the test data folder, and its value holds the tags
  // expected from that file.
  for (const auto& [name, ref] : expected.items()) {
    SCOPED_TRACE(name);
    const json out = Dump("abi", TestDataDir() / name);
    // A reference entry with an error only requires the dump to fail; it has no tags to compare,
    // so the loop moves on.
    if (ref.contains("error")) {
      EXPECT_FALSE(out["ok"]);
      continue;
    }
    for (const char* set : {"1", "2"}) {
      // Set 1 is compared with PBAS1, PLOC1 and PCON1, and set 2 with the same tags ending in 2.
      const json& side = out[std::string("set") + set];
      EXPECT_EQ(side["bases"], ref[std::string("PBAS") + set]);
      EXPECT_EQ(side["peaks"], ref[std::string("PLOC") + set]);
      EXPECT_EQ(side["qv"], ref[std::string("PCON") + set]);
    }
    const std::string order = ref["FWO_1"];
    // The count is fixed first, because the loop below would pass without a single check on an
    // empty trace list.
    ASSERT_EQ(out["traces"].size(), 4u);
    for (const json& trace : out["traces"]) {
      // FWO_1 gives the base order of the channels, which are stored from DATA9 on. With the order
      // "GATC", the trace named A is at index 1 and is compared with DATA10.
      const std::string data =
          "DATA" + std::to_string(9 + order.find(trace["name"].get<std::string>()));
      EXPECT_EQ(trace["points"], ref[data + "_len"]);
      EXPECT_EQ(trace["sum"], ref[data + "_sum"]);
    }
  }
}

TEST_F(SeqdumpTest, RefusalsCarryTheLog) {
  const json fake = Dump("abi", TestDataDir() / "abi" / "fake.ab1");
  // The whole log array is compared, so an additional message fails the test just as a changed
  // text does.
  EXPECT_EQ(fake["log"], json::parse(R"([{"level":"Errors",
                                          "text":"The size of this ABI file is invalid!"}])"));
  const json fsa = Dump("abi", TestDataDir() / "abi" / "test.fsa");
  EXPECT_EQ(fsa["log"], json::parse(R"([{"level":"Errors",
                                         "text":"This ABI file has no chromatogram!"}])"));
}

TEST_F(SeqdumpTest, OtherFormats) {
  const json scf = Dump("scf", TestDataDir() / "scf" / "3100.scf");
  EXPECT_TRUE(scf["ok"]);
  EXPECT_EQ(scf["version"], "3.00");
  EXPECT_EQ(scf["samples"], 10303);
  // Each called base needs its own peak position, so both lists must have the same length.
  EXPECT_EQ(scf["bases"].get<std::string>().size(), scf["peaks"].size());
  EXPECT_EQ(scf["traces"][0]["name"], "A");

  const json gbk = Dump("gbk", TestDataDir() / "genbank" / "cor6_6.gb");
  EXPECT_TRUE(gbk["ok"]);
  ASSERT_EQ(gbk["records"].size(), 6u);
  // The number in the name counts from zero, so the sixth record carries [5].
  EXPECT_EQ(gbk["records"][5]["name"], "[5] cor6_6.gb");

  const json fasta = Dump("fasta", TestDataDir() / "genbank" / "NC_005816.fna");
  ASSERT_EQ(fasta["records"].size(), 1u);
  EXPECT_EQ(fasta["records"][0]["bases"].get<std::string>().size(), 9609u);
  EXPECT_TRUE(fasta["log"].empty());
}
