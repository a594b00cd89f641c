// What the workbench window decides without widgets: the file types it opens, the survey
// reminder's limit, the overrepresented tables, the settings file and how the options become
// the engine's settings.
#include "apps/quillon/workbench/core/WorkbenchFiles.h"
#include "apps/quillon/workbench/core/WorkbenchIni.h"
#include "apps/quillon/workbench/core/WorkbenchOptions.h"
#include "apps/quillon/workbench/core/WorkbenchTexts.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TestHome;

// The extension alone decides, whatever its case. "fast" counts as FASTA, not FASTQ, and a name
// without an extension gives rfNone.
TEST(WorkbenchFiles, TypesByExtensionInEitherCase) {
  const std::pair<const char*, TReadsFileType> cases[] = {
      {"/d/run.fastq", rfFastq}, {"/d/run.FQ", rfFastq},  {"/d/run.sff", rfSff},
      {"/d/run.fasta", rfFasta}, {"/d/run.fna", rfFasta}, {"/d/run.FA", rfFasta},
      {"/d/run.fast", rfFasta},  {"/d/run.txt", rfNone},  {"/d/run", rfNone}};
  for (const auto& [path, type] : cases)
    EXPECT_EQ(ReadsFileTypeOf(path), type) << path;
}

// Both limits are exclusive: 100 * 1024 * 1024 = 104857600 bytes and 10000 ms still count as
// small, one more does not.
TEST(WorkbenchFiles, SurveyReminderOnlyAbove100MiBAndBeepOnlyAbove10s) {
  EXPECT_FALSE(SurveyReminderDue(104857600));
  EXPECT_TRUE(SurveyReminderDue(104857601));
  EXPECT_FALSE(IsLongOperation(10000));
  EXPECT_TRUE(IsLongOperation(10001));
}

TEST(WorkbenchFiles, OverrepTableLinesAndName) {
  // The table keeps the full name of the reads file, extension included, and appends ".txt", so
  // reads.fastq and reads.sff get separate tables.
  EXPECT_EQ(OverrepTableName("/data/reads.fastq"), "Overrep seq-reads.fastq.txt");
  EXPECT_EQ(OverrepTableText({{"ACGT", "12.5"}, {"TTTT", "0.333"}}), "ACGT,12.5\r\nTTTT,0.333\r\n");
  std::filesystem::path written;
  std::string error;
  const auto folder = TestHome() / "data/Quillon";
  // The test does not create the folder, so saving has to. The reads path only lends its name; no
  // such file is needed.
  ASSERT_TRUE(SaveOverrepTable(folder, "/x/reads.fastq", "A,1\r\n", written, error)) << error;
  EXPECT_EQ(written, folder / "Overrep seq-reads.fastq.txt");
  // A second table of the same file replaces the first.
  ASSERT_TRUE(SaveOverrepTable(folder, "/x/reads.fastq", "C,2\r\n", written, error)) << error;
  EXPECT_EQ(ReadFileBytes(written), "C,2\r\n");
}

TEST(WorkbenchTexts, CaptionAndCutSizes) {
  EXPECT_EQ(CaptionText("Quillon", "1.2.3", "", ""), "Quillon v1.2.3");
  EXPECT_EQ(CaptionText("Quillon", "1.2.3", "Done", "5.5 MB"),
            "Quillon v1.2.3 - Done -  Mem: 5.5 MB");
  // Zero is spelled "Bytes" and other sizes below 1024 "bytes"; both spellings are expected as
  // they stand.
  EXPECT_EQ(FormatBytesCut(2, 0), "0 Bytes");
  EXPECT_EQ(FormatBytesCut(2, 1000), "1000 bytes");
  // 2047 bytes are 1.999 KB: cut, not rounded.
  EXPECT_EQ(FormatBytesCut(2, 2047), "1.99 KB");
  // Zero decimals are left off: 3145728 / 1048576 gives "3 MB", not "3.00 MB".
  EXPECT_EQ(FormatBytesCut(2, 3 * 1048576), "3 MB");
}

// AutoDetect stays checked from its default while the others are added, so each step also shows
// that it yields to a button tested earlier.
TEST(WorkbenchOptions, EncodingButtonsInTheirOrder) {
  REncodingChoice c;
  EXPECT_EQ(SelectedEncoding(c), legacy::encUnknown);
  c.Sanger = true;
  EXPECT_EQ(SelectedEncoding(c), legacy::encSanger);
  c.Illumina18 = true; // tested before Sanger
  EXPECT_EQ(SelectedEncoding(c), legacy::encIllumina18);
  c.Solexa = true;
  EXPECT_EQ(SelectedEncoding(c), legacy::encSolexa);
  // With the default cleared no button is left, and the function throws instead of choosing an
  // encoding.
  REncodingChoice none;
  none.AutoDetect = false;
  EXPECT_THROW(SelectedEncoding(none), std::runtime_error);
}

// Some options are changed and others left at their defaults, so the checks show that both kinds
// reach the engine.
TEST(WorkbenchOptions, FilterSettingsReachTheEngine) {
  RWorkbenchOptions o;
  o.BufferSizeR = 4;
  o.RefreshEvery = 700;
  o.CutLongReads = true;
  o.LongReads = 120;
  o.Overrep = 1.5;
  o.PerBaseQual = false;
  TCubeProces e;
  ApplyFilterSettings(o, e);
  // The options hold KB and the engine bytes: 4 * 1024 = 4096.
  EXPECT_EQ(e.ReadBufSize, 4096u);
  EXPECT_EQ(e.WriteBufSize, 512u * 1024);
  EXPECT_EQ(e.MaxSeqLen, 42000u);
  EXPECT_EQ(e.RefreshEvery, 700);
  EXPECT_TRUE(e.CutLongReads);
  EXPECT_EQ(e.CutSeqOver, 120);
  EXPECT_TRUE(e.CutShortReads);
  EXPECT_EQ(e.CutSeqUnder, 25);
  EXPECT_DOUBLE_EQ(e.OverrepThresh, 1.5);
  EXPECT_FALSE(e.PerBaseQual);
  EXPECT_TRUE(e.PerSeqGC);
  EXPECT_EQ(e.EngTrim.GoodBasesNr, 63);
  EXPECT_EQ(e.AdaptorSeq, "CACACCCCTGC");
}

// One engine goes through all four steps, because the third depends on the operation the second
// left in it.
TEST(WorkbenchOptions, AdaptorOperationFollowsTheChecks) {
  TCubeProces e;
  RWorkbenchOptions o;
  o.CutBases = true;
  // This button is checked by default; clearing it leaves "cut bases" as the only choice.
  o.AdaptClipCstm = false;
  ApplyFilterSettings(o, e);
  EXPECT_EQ(e.AdaptorOpp, aoNone) << "without \"Clip adaptor\" nothing is clipped";
  o.DetectAdapt = true;
  ApplyFilterSettings(o, e);
  EXPECT_EQ(e.AdaptorOpp, aoCutBases);
  o.CutBases = false;
  ApplyFilterSettings(o, e);
  EXPECT_EQ(e.AdaptorOpp, aoCutBases) << "none checked keeps the operation";
  o.AdaptClipCstm = true;
  ApplyFilterSettings(o, e);
  EXPECT_EQ(e.AdaptorOpp, aoSeqDetection);
}

// Keys read "Section/Name" and values are kept as text. The folder passed in becomes the default
// of File/LastFolder, so loading and comparing need the same one.
TEST(WorkbenchIni, MissingFileGivesEveryDefault) {
  const TIniValues values = LoadWorkbenchIni(TestHome() / "none.ini", "/home/u/Documents/");
  EXPECT_EQ(values, WorkbenchIniDefaults("/home/u/Documents/"));
  EXPECT_EQ(values.at("Form/Width"), "1300");
  EXPECT_EQ(values.at("File/LastFolder"), "/home/u/Documents/");
  EXPECT_EQ(values.at("Filtering/spnOverrep"), "0.2");
  EXPECT_EQ(values.at("GraphHght/fldGraph9"), "210");
  EXPECT_EQ(values.at("Encoding/radAutoDetect"), "1");
  EXPECT_EQ(values.at("OverrepSeq/spnOverHighCut"), "1");
}

TEST(WorkbenchIni, WritesInTableOrderAndReadsBack) {
  const auto file = TestHome() / "cfg/Quillon.ini";
  TIniValues values = WorkbenchIniDefaults("/docs/");
  // Three values differ from their defaults, among them a path with a blank, so the final
  // comparison cannot pass on defaults alone.
  values["Filtering/spnOverrep"] = "1.25";
  values["Settings/chkShowMem"] = "0";
  values["File/LastFile"] = "/data/run 1.fastq";
  std::string error;
  ASSERT_TRUE(SaveWorkbenchIni(file, values, "/docs/", error)) << error;
  const std::string text = ReadFileBytes(file);
  // rfind with position 0 matches only at the start, so this fixes the first section, its first
  // keys and the CRLF line ends.
  EXPECT_EQ(text.rfind("[Form]\r\nwsMaximized=0\r\nTop=50\r\n", 0), 0u) << text.substr(0, 80);
  EXPECT_LT(text.find("[Settings]"), text.find("[LeftPanel]"));
  EXPECT_LT(text.find("[GraphFld]"), text.find("[GraphHght]"));
  EXPECT_LT(text.find("[Encoding]"), text.find("[Multiplex]"));
  EXPECT_EQ(LoadWorkbenchIni(file, "/docs/"), values);
}

// The fallback works key by key: the unreadable buffer size returns to 320 while chkShowMem=0 in
// the same section is kept.
TEST(WorkbenchIni, UnreadableValuesFallBackToTheirDefaults) {
  const auto file = testing_support::WriteTestFile(
      "bad.ini", "[Settings]\r\nspnBufferSizeR=lots\r\nchkShowMem=0\r\n[Filtering]\r\n"
                 "spnOverrep=x\r\n[OverrepSeq]\r\nspnOverHighCut=2.5\r\n");
  const TIniValues values = LoadWorkbenchIni(file, "/docs/");
  EXPECT_EQ(values.at("Settings/spnBufferSizeR"), "320");
  EXPECT_EQ(values.at("Settings/chkShowMem"), "0");
  EXPECT_EQ(values.at("Filtering/spnOverrep"), "0.2");
  // The default is written "1", but the value is not limited to whole numbers.
  EXPECT_EQ(values.at("OverrepSeq/spnOverHighCut"), "2.5");
}

} // namespace
} // namespace quillon
