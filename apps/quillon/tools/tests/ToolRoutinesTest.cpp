// The routines the tool tabs share: output names, filters, the converter's extension, the
// dereplicator's argument list and the lock test.
#include "apps/quillon/tools/ToolRoutines.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace quillon;

// Checks the helpers behind the tabs with plain values and without a tools widget. The name,
// filter and argument helpers take strings and numbers and are compared letter by letter with what
// they return. The lock check needs more around it: a real file, a lock held through a second
// descriptor, and a recording user interaction that is installed before the calls and taken out
// after them.
TEST(ToolRoutines, DefaultOutputNames) {
  const std::string input = "/data/run.fastq";
  EXPECT_EQ(DemuxOutputName(input), "/data/run -Demux.fastq");
  EXPECT_EQ(ConvertOutputName(input, "fasta"), "/data/run-converted.fasta");
  EXPECT_EQ(CutOutputName(input, true, 1, 100000), "/data/run part1-100000.fastq");
  // Without a from-to range the numbers are ignored and the name stops after "part ", where the
  // block number goes later.
  EXPECT_EQ(CutOutputName(input, false, 1, 100000), "/data/run part .fastq");
  EXPECT_EQ(OverrepOutputName(input), "/data/run OverCut.fastq");
  // The names proposed in dialogs differ from the default ones: "-split" for " -Demux", and a
  // space before "-converted".
  EXPECT_EQ(DemuxDialogName(input, "fasta"), "/data/run-split.fasta");
  EXPECT_EQ(ConvertDialogName(input, "sff"), "/data/run -converted.sff");
  // A folder with a dot keeps its name; an empty input gives no folder.
  EXPECT_EQ(OverrepOutputName("/my.data/reads"), "/my.data/reads OverCut");
  EXPECT_EQ(ReplaceExtension("", ".fasta"), ".fasta");
}

TEST(ToolRoutines, FiltersAndWhatTheyGive) {
  EXPECT_EQ(OutputFilterFor("/d/a.sff"),
            "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ|SFF files|*.sff");
  EXPECT_EQ(OutputFilterFor("/d/a.FQ"), "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ");
  EXPECT_EQ(OutputFilterFor("/d/a.fastq"), "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ");
  EXPECT_EQ(OutputFilterFor("/d/a.fasta"), "FASTA files|*.fasta");
  EXPECT_EQ(OutputFilterFor(""), "FASTA files|*.fasta");
  // The filter index counts from 1. An extension already there is replaced, so x.fq with index 3
  // becomes x.SFF.
  EXPECT_EQ(OutputFileByFilter("/o/x.txt", 1), "/o/x.FASTA");
  EXPECT_EQ(OutputFileByFilter("/o/x", 2), "/o/x.FastQ");
  EXPECT_EQ(OutputFileByFilter("/o/x.fq", 3), "/o/x.SFF");
  // 0 and 4 lie just outside the valid range of 1 to 3.
  for (int bad : {0, 4})
    EXPECT_EQ(testing_support::MessageOf([&] { OutputFileByFilter("/o/x", bad); }),
              "Invalid output format");
  EXPECT_EQ(ConvertDialogFilter("fastq"), "FASTAQ files|*.fq;*.fastQ");
}

TEST(ToolRoutines, ConvertExtensionTakesTheFirstCheckedInOrder) {
  EXPECT_EQ(ConvertExtension(true, true, true), "sff");
  EXPECT_EQ(ConvertExtension(false, true, true), "fastq");
  EXPECT_EQ(ConvertExtension(false, false, true), "fasta");
  EXPECT_EQ(ConvertExtension(false, false, false), "");
}

TEST(ToolRoutines, DereplicatorIsStartedWithTheFileAsItsOnlyArgument) {
  const auto program = DereplicatorProgram("/opt/quarn/bin");
  EXPECT_EQ(program, std::filesystem::path("/opt/quarn/bin/Dereplicator"));
  // No quoting and no shell: the name goes as it is, also an empty one.
  EXPECT_EQ(DereplicatorArgv(program, "/d/a b; $(x).fasta"),
            (std::vector<std::string>{"/opt/quarn/bin/Dereplicator", "/d/a b; $(x).fasta"}));
  EXPECT_EQ(DereplicatorArgv(program, ""),
            (std::vector<std::string>{"/opt/quarn/bin/Dereplicator", ""}));
}

TEST(ToolRoutines, CutRangeWarningAndListLines) {
  EXPECT_EQ(CutRangeWarning(500, 300),
            "You want to cut up to 500 sample but this file only has 300 samples.\r\nThe upper "
            "limit was automatically set to 300.");
  // A line of blanks counts as empty as well.
  EXPECT_EQ(NonEmptyLines({"ACGT", "", "  ", "TTGA"}), (std::vector<std::string>{"ACGT", "TTGA"}));
}

TEST(ToolRoutines, CheckFileLocked) {
  platform::RecordingUserInteraction ui;
  platform::InstallUserInteraction(&ui);
  const std::string file = testing_support::WriteTestFile("held.fastq", "@r\nA\n+\n:\n").string();
  EXPECT_FALSE(CheckFileLocked(""));
  EXPECT_FALSE(CheckFileLocked(file + ".missing"));
  EXPECT_FALSE(CheckFileLocked(file));
  EXPECT_TRUE(ui.Boxes().empty());
  // Another program holds the file (a lock of another open file description).
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // flock ties the lock to the open file description, so it also conflicts with another open of
  // the file in this same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(CheckFileLocked(file));
  ::close(fd);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, kFileLockedMessage);
  // ui is a local object, so the installed pointer has to be cleared before it goes out of scope.
  platform::InstallUserInteraction(nullptr);
}
