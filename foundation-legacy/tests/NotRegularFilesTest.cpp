// Pipes and folders named like the files the readers load: refused by what they are, at once,
// never opened (a pipe opened for reading waits for a writer that may never come).
#include "foundation-legacy/CSVFile.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/cStreamBuff.h"

#include "platform/RegularFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TestFifo.h"
#include "sequence/tests/CommandTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::MessageOf;
using testing_support::TestHome;
using testing_support::TTestFifo;

// Two separate classes named TReadCachedStream, one of them nested in cStreamBuff, must refuse a
// pipe and a folder with the same message.
TEST(NotRegularFiles, CachedStreamsRefuseThem) {
  const TTestFifo fifo(TestHome() / "pipe.bin");
  std::filesystem::create_directory(TestHome() / "folder.bin");
  const std::pair<std::string, const char*> cases[] = {
      {fifo.Name(), platform::kNotRegularFile},
      {(TestHome() / "folder.bin").string(), platform::kFolderNotFile}};
  for (const auto& [path, kind] : cases) {
    std::string first, second;
    // A stream that opened the pipe would block, so both constructors run inside Finishes, and its
    // result is asserted before the messages are compared.
    ASSERT_TRUE(fifo.Finishes([&] {
      first = MessageOf([&] { legacy::TReadCachedStream stream(path); });
      second = MessageOf([&] { legacy::cStreamBuff::TReadCachedStream stream(path); });
    })) << path;
    EXPECT_EQ(first, "Cannot open " + path + ". " + kind);
    EXPECT_EQ(second, first);
  }
}

TEST(NotRegularFiles, CsvFilesRefuseThemForReadingAndEditing) {
  const TTestFifo fifo(TestHome() / "pipe.csv");
  const std::string refused = "Cannot open " + fifo.Name() + ". " + platform::kNotRegularFile;
  // All four combinations of mode and memory use must give the same refusal: loading into memory
  // or opening for an edit must not reach the pipe by another route.
  for (const legacy::TOpenMode mode : {legacy::omRead, legacy::omWrite})
    for (const bool inMemory : {false, true}) {
      // Declared inside the loop, so a message from an earlier combination cannot satisfy this
      // one.
      std::string message;
      ASSERT_TRUE(fifo.Finishes([&] {
        message = MessageOf([&] { legacy::TCSVFile csv(fifo.Name(), mode, inMemory); });
      }));
      EXPECT_EQ(message, refused);
    }
  // An edit never puts a file in the pipe's place.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo.Name()));
}

TEST(NotRegularFiles, NgsdumpSaysWhatThePathIs) {
  const TTestFifo fifo(TestHome() / "pipe.fastq");
  std::string out;
  ASSERT_TRUE(fifo.Finishes([&] {
    out = command_test::CommandOutput("'" + std::string(QUARN_BIN_DIR) + "/ngsdump' detect '" +
                                      fifo.Name() + "'");
  }));
  // The whole output is parsed, so the program must print its JSON and nothing else even when it
  // refuses the file.
  const nlohmann::json result = nlohmann::json::parse(out);
  EXPECT_EQ(result["ok"], false);
  // The reason comes first and the path after it, the reverse of the "Cannot open" messages above.
  EXPECT_EQ(result["log"][0]["text"], std::string(platform::kNotRegularFile) + ": " + fifo.Name());
}
