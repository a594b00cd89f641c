// The import commands of the developer driver seqdump: import, export and record.
#include "CommandTestSupport.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using namespace command_test;
using nlohmann::json;
using testing_support::TestDataDir;
using testing_support::TestHome;
namespace fs = std::filesystem;

namespace {

// Strips the name before the record is returned, because it can differ with the source file while
// the read itself is the same. The checks do not stop the test, so an empty record list yields an
// empty object instead of an index past the end, and the failure is still reported.
json FirstRecord(const json& out) {
  EXPECT_EQ(out["result"], 1);
  EXPECT_FALSE(out["records"].empty());
  json r = out["records"].empty() ? json::object() : out["records"][0];
  r.erase("name");
  return r;
}

std::string MultiFasta(int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += ">r" + std::to_string(i) + "\nACGTACGTACGT\n";
  return text;
}

class SeqdumpImport : public SeqdumpTestBase {};

} // namespace

TEST_F(SeqdumpImport, AbiAndItsScfGiveTheSameRead) {
  for (const std::string name :
       {"abi/310", "abi/3100", "abi/3730", "sanger-pairs/Dmel_BBDCN941-10_1_F",
        "sanger-pairs/Dmel_BBDCN941-10_2_R"}) {
    SCOPED_TRACE(name);
    const json abi = RunSeqdump({"import", (TestDataDir() / (name + ".ab1")).string()});
    // The SCF files lie in one flat folder, so the directory part of the name is dropped:
    // "abi/310" becomes "scf/310.scf".
    const std::string scfName = "scf/" + fs::path(name).filename().string() + ".scf";
    const json scf = RunSeqdump({"import", (TestDataDir() / scfName).string()});
    EXPECT_TRUE(abi["ok"]);
    const json a = FirstRecord(abi), s = FirstRecord(scf);
    EXPECT_EQ(a["bases"], s["bases"]);
    EXPECT_EQ(a["qv"], s["qv"]);
    EXPECT_EQ(a["good_start"], s["good_start"]);
    EXPECT_EQ(a["good_end"], s["good_end"]);
  }
}

TEST_F(SeqdumpImport, ExportedScfImportsBackAndRecordsAreStable) {
  const fs::path abi = TestDataDir() / "abi" / "3730.ab1";
  const fs::path scf = TestHome() / "out.scf";
  EXPECT_TRUE(RunSeqdump({"export", abi.string(), "scf", scf.string()})["ok"]);
  // Everything but the name is compared here, so a field that the SCF export loses shows up as a
  // difference.
  EXPECT_EQ(FirstRecord(RunSeqdump({"import", scf.string()})),
            FirstRecord(RunSeqdump({"import", abi.string()})));

  const fs::path fasta = TestHome() / "out.fasta";
  const json exported = RunSeqdump({"export", abi.string(), "fasta", fasta.string()});
  EXPECT_EQ(exported["bases"], 1165);
  // The header takes its text from the source file's stem and ends in CR LF, which makes exactly
  // eight bytes.
  EXPECT_EQ(testing_support::ReadFileBytes(fasta).substr(0, 8), "> 3730\r\n");

  const fs::path r1 = TestHome() / "r1.cub", r2 = TestHome() / "r2.cub";
  const json rec = RunSeqdump({"record", abi.string(), r1.string()});
  EXPECT_TRUE(rec["ok"]);
  EXPECT_TRUE(rec["equal"]);
  RunSeqdump({"record", abi.string(), r2.string()});
  // Byte equality means that a record may hold nothing that changes between runs, such as a time
  // or its own output path.
  EXPECT_EQ(testing_support::ReadFileBytes(r1), testing_support::ReadFileBytes(r2));
}

TEST_F(SeqdumpImport, RecordLimitOfTheDefaults) {
  // The two files sit on either side of the limit: 401 records are one too many, while exactly 400
  // still pass.
  const fs::path big = testing_support::WriteTestFile("big.fasta", MultiFasta(401));
  const fs::path fits = testing_support::WriteTestFile("fits.fasta", MultiFasta(400));
  const json dropped = RunSeqdump({"import", big.string()});
  EXPECT_EQ(dropped["result"], 0);
  // A file over the limit is dropped whole; it is not cut down to its first 400 records.
  EXPECT_EQ(dropped["records"].size(), 0u);
  // This must stop the test on failure, as the next check indexes the first log entry.
  ASSERT_EQ(dropped["log"].size(), 1u);
  EXPECT_EQ(dropped["log"][0]["text"],
            "    This file contains more than 400 samples. Dropped. Note: You can change this "
            "threshold in the Settings window");
  const json imported = RunSeqdump({"import", fits.string()});
  EXPECT_EQ(imported["result"], 1);
  EXPECT_EQ(imported["records"].size(), 400u);
}
