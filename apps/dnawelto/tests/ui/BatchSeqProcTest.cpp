// Batch cleaning and conversion: FASTA output, the closing lines, invalid inputs, comments and
// separate files that never replace an input.
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"

#include "AppDataFixture.h"

#include "foundation/ccAppData.h"
#include "foundation/clRamLog.h"
#include "foundation/ui/clRichLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// The form is made in SetUp and freed in TearDown, so the fixture's ui, managerLog and app all
// exist before it and outlive it.
class BatchSeqProcTest : public ::testing::Test {
protected:
  void SetUp() override {
    owned = std::make_unique<TfrmBatchSeqProc>();
    form = owned.get();
    // The closing slash matters: a test appends "Output/" directly to this folder to get the path
    // expected in the log.
    options.ProjectFolder = (TestHome() / "proj").string() + "/";
    options.ProjectName = "proj";
    options.InputFolder = options.ProjectFolder;
    // Only the second file has a bare ">" as its comment line, so its output comment has to come
    // from the file name: "> b".
    options.Files = {WriteTestFile("proj/a.fasta", ">first read\r\nACGTACGTAC\r\n").string(),
                     WriteTestFile("proj/b.fasta", ">\r\nGGGGCCCCAAAATTTT\r\n").string(),
                     WriteTestFile("proj/c.fasta", ">third\r\nTTTTTGGGGG\r\n").string()};
  }
  void TearDown() override { owned.reset(); }
  // Pending lines are flushed before the list is read, so that the copy holds what was logged up
  // to this call.
  std::vector<std::string> LogLines() {
    form->Log->FlushPending();
    return form->Log->Lines();
  }
  platform::ScopedRecordingUI ui;
  foundation::TRamLog managerLog;
  std::unique_ptr<TfrmBatchSeqProc> owned;
  TfrmBatchSeqProc* form = nullptr;
  RBatchSeqOptions options;
  dnawelto_testing::ScopedAppData app;
};

TEST_F(BatchSeqProcTest, ThreeFastaFilesGoToOneMultiFastaFile) {
  // The fourth input has an unsupported format: it counts among the 4 input files but not among
  // the 3 converted ones, and is listed as invalid by its full path.
  options.Files.push_back(WriteTestFile("proj/notes.doc", "x").string());
  const RBatchSeqResult result = form->StartProcessing(options, managerLog);
  EXPECT_EQ(result.Converted, 3);
  // Each record ends with an empty line, the last one too.
  EXPECT_EQ(ReadFileBytes(TestHome() / "proj" / "Output" / "Output (multiFASTA).FASTA"),
            ">first read\r\nACGTACGTAC\r\n\r\n> b\r\nGGGGCCCCAAAATTTT\r\n\r\n>third\r\n"
            "TTTTTGGGGG\r\n\r\n");
  const std::vector<std::string> lines = LogLines();
  // Taking the last six lines below needs at least that many, so a shorter log must stop the test
  // here.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 6, lines.end()),
              ElementsAre(" ", "Total input files: 4", "Total converted files: 3", " ", " ",
                          "   ========== BATCH COVERSION DONE =========="));
  std::string text;
  // The lines are joined so that one expected text can span several of them, which also checks
  // their order.
  for (const auto& line : lines)
    text += line + "\n";
  EXPECT_THAT(text, HasSubstr("Output folder: " + options.ProjectFolder + "Output/"));
  EXPECT_THAT(text, HasSubstr(" Sample 2: b.fasta\n    Total: 16 bases.\n    No vectors removed."));
  EXPECT_THAT(text, HasSubstr("Invalid files: \n" + options.Files[3] +
                              "   - NOT PROCESSED. File format not supported."));
  EXPECT_THAT(text, HasSubstr("MultiFASTA files saved to disk."));
}

// The longest line of a file, line breaks left out.
size_t LongestLine(const std::string& text) {
  size_t longest = 0, start = 0;
  // Each turn measures up to the next line break and then steps over its two characters. For
  // "ACGT\r\nAC" the loop finds 4 and sets start to 6; the rest, 8 - 6 = 2, is compared after the
  // loop.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    longest = std::max(longest, end - start);
  return std::max(longest, text.size() - start);
}

TEST_F(BatchSeqProcTest, WrapAfterShapesTheMultiFastaAndTheSeparateFiles) {
  // Ten bases become lines of 4, 4 and 2; sixteen become four full lines with no empty one added
  // by the wrapping. The comment line is not wrapped, though ">first read" is longer than 4.
  options.WrapAfter = 4;
  form->StartProcessing(options, managerLog);
  EXPECT_EQ(ReadFileBytes(TestHome() / "proj" / "Output" / "Output (multiFASTA).FASTA"),
            ">first read\r\nACGT\r\nACGT\r\nAC\r\n\r\n> b\r\nGGGG\r\nCCCC\r\nAAAA\r\nTTTT\r\n\r\n"
            ">third\r\nTTTT\r\nTGGG\r\nGG\r\n\r\n");

  // The second run goes to a project folder of its own, so that its Output folder holds the
  // separate files alone and the count of 3 is exact.
  options.SingleMultiFasta = false;
  options.ProjectFolder = (TestHome() / "split").string() + "/";
  form->StartProcessing(options, managerLog);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(TestHome() / "split" / "Output")) {
    const std::string text = ReadFileBytes(entry.path());
    // The comment line is cut off first, as it may be longer than the wrap width. Every input has
    // at least ten bases, so the longest remaining line must be exactly 4.
    const std::string bases = text.substr(text.find("\r\n") + 2);
    EXPECT_EQ(LongestLine(bases), 4u) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 3);
}

TEST_F(BatchSeqProcTest, SeparateFilesBesideTheInputsNeverReplaceThem) {
  // Without the sub-folder the output lands in the project folder, where the inputs lie.
  options.SubFolder = false;
  options.SingleMultiFasta = false;
  options.NameIncrement = false; // "a.Fasta" would be the name of an input file
  fs::rename(options.Files[0], TestHome() / "proj" / "a.Fasta");
  options.Files[0] = (TestHome() / "proj" / "a.Fasta").string();
  const RBatchSeqResult result = form->StartProcessing(options, managerLog);
  EXPECT_EQ(result.Converted, 3);
  EXPECT_EQ(ReadFileBytes(options.Files[0]), ">first read\r\nACGTACGTAC\r\n");
  // The converted copy takes the next free name. It has no line break at its end, unlike the
  // input, so the two contents can be told apart.
  EXPECT_EQ(ReadFileBytes(TestHome() / "proj" / "a (2).Fasta"), ">first read\r\nACGTACGTAC");
  EXPECT_THAT(LogLines(), testing::Contains("3 files saved to disk."));
}

TEST_F(BatchSeqProcTest, AnEarlierMultiFastaAmongTheInputsIsNotReplaced) {
  options.SubFolder = false;
  const fs::path earlier = TestHome() / "proj" / "Output (multiFASTA).FASTA";
  // WriteTestFile takes a path relative to the test home, so the full path is cut back to
  // "proj/Output (multiFASTA).FASTA".
  options.Files.push_back(
      WriteTestFile(earlier.lexically_relative(TestHome()).string(), ">old\r\nAAAACCCCGGGG\r\n")
          .string());
  const RBatchSeqResult result = form->StartProcessing(options, managerLog);
  EXPECT_EQ(result.Converted, 4);
  EXPECT_EQ(ReadFileBytes(earlier), ">old\r\nAAAACCCCGGGG\r\n");
  // The old file is an ordinary input as well: its record appears in the new file, which gets "
  // (2)" in its name.
  EXPECT_THAT(ReadFileBytes(TestHome() / "proj" / "Output (multiFASTA) (2).FASTA"),
              HasSubstr(">old\r\nAAAACCCCGGGG\r\n"));
}

TEST_F(BatchSeqProcTest, EmptyJobListAndCommentChoices) {
  options.Files.clear();
  form->StartProcessing(options, managerLog);
  // An empty list is reported in a single message box, and the run ends without creating the
  // output folder.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Job List is empty");
  EXPECT_FALSE(fs::exists(TestHome() / "proj" / "Output"));

  struct Case {
    bool noComments, keep, useName;
    const char* original;
    const char* expected;
  };
  // In order: NoComments wins over the other choices; an original comment that is not kept gives
  // way to the file name; a kept one stays; a bare ">" counts as no comment and takes the file
  // name; without that choice the result is empty.
  for (const Case& c : {Case{true, true, true, ">x", ""}, Case{false, false, true, ">x", "> r1"},
                        Case{false, true, true, ">x", ">x"}, Case{false, true, true, ">", "> r1"},
                        Case{false, true, false, ">", ""}}) {
    RBatchSeqOptions o;
    o.NoComments = c.noComments;
    o.KeepOrigComments = c.keep;
    o.UseFileNameIfNone = c.useName;
    // The name in the comment is the file name without folder and extension: "/d/r1.ab1" gives
    // "r1".
    EXPECT_EQ(OutputComment(o, "/d/r1.ab1", c.original), c.expected) << c.original;
  }
}

} // namespace
} // namespace dnawelto
