// The sequence tools: reverse complement, IUPAC table, file dereplicator, GenBank converter.
#include "apps/dnawelto/ui/FormToolGbk.h"

#include "AppDataFixture.h"
#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/FormToolReplicator.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolGbk.h"
#include "apps/dnawelto/ui/ToolRC.h"
#include "apps/dnawelto/ui/ToolReplicator.h"

#include "foundation/ccAppData.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvCheckBox.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvPathEdit.h"
#include "foundation/ui/cvRadioButton.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <utility>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Lists the entries directly inside the folder, subfolders included, without going deeper. The
// iterator throws when the folder does not exist, so a check that this set is empty also proves
// that the folder was created.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Message boxes go to the recorder, so a test can count them and queue answers instead of waiting
// for a user. Members are destroyed in reverse order, so app goes before ui.
class SequenceToolsTest : public ::testing::Test {
protected:
  void TearDown() override { InstallMainWindowHooks({}); }
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

// ---- Reverse complement ----

TEST_F(SequenceToolsTest, TypedSequenceOnSeveralLinesBecomesOneLine) {
  // The line break is dropped first, giving ACGTNRYK. Read backwards that is KYRNTGCA, and
  // complementing each letter (K to M, Y to R, R to Y, N to itself) gives MRYNACGT.
  const TRcText direct = ReverseComplementText("ACGTN\r\nRYK");
  EXPECT_EQ(direct.Input, "ACGTNRYK");
  EXPECT_EQ(direct.Output, "MRYNACGT");

  TFrmRC form;
  EXPECT_EQ(form.windowTitle(), "Reverse complement tool");
  EXPECT_TRUE(form.btnWrap->isChecked()); // the memos wrap at start
  form.mmoInput->setPlainText("ACGTN\nRYK");
  form.btnRCClick();
  EXPECT_EQ(form.mmoInput->toPlainText(), "ACGTNRYK");
  EXPECT_EQ(form.mmoOutput->toPlainText(), "MRYNACGT");
  // The form is not shown here, so isVisible() would be false for any child; isHidden() asks for
  // the label's own state.
  EXPECT_TRUE(form.lblAmbiguity->isHidden());
}

TEST_F(SequenceToolsTest, SingleRecordFileIsWrittenBesideItWithRc) {
  // The joined sequence is NNACGTACGTTTGGCC. Its two leading N are trimmed, so the result ends in
  // ACGT and not in ACGTNN. The header is kept as it is, and the sequence gets no line break at
  // its end.
  const fs::path input = WriteTestFile("seqs/x.fasta", ">x sample\r\nNNACGTACGTTT\r\nGGCC\r\n");
  EXPECT_EQ(RcFileName(input.string()), (input.parent_path() / "x RC.fasta").string());

  TFrmRC form;
  form.edtPath->SetPath(input.string());
  form.btnRCFileClick();
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(ReadFileBytes(input.parent_path() / "x RC.fasta"), ">x sample\r\nGGCCAAACGTACGT");
}

TEST_F(SequenceToolsTest, TwoRecordFileIsRefusedAndNothingIsWritten) {
  const fs::path input =
      WriteTestFile("seqs/two.fasta", ">one\r\nACGTACGTACGT\r\n>two\r\nTTTTGGGGCCCC\r\n");
  TFrmRC form;
  form.edtPath->SetPath(input.string());
  form.btnRCFileClick();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, kRcMultiFastaError);
  // The input is still the sole entry, so the refusal left no output file behind.
  EXPECT_EQ(NamesIn(input.parent_path()), std::set<std::string>{"two.fasta"});

  // Loading it into the memo takes the first record, with a warning.
  ui.Clear();
  form.LoadInputFile(input.string());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, kRcMultiFastaWarning);
  EXPECT_EQ(form.mmoInput->toPlainText(), "ACGTACGTACGT");
}

TEST_F(SequenceToolsTest, LoaderErrorBringsTheLogForward) {
  const fs::path input = WriteTestFile("seqs/short.fasta", ">s\r\nACG\r\n");
  TFrmRC form;
  form.edtPath->SetPath(input.string());
  form.btnRCFileClick();
  EXPECT_EQ(form.PageControl1->currentWidget(), form.tabLog);
  EXPECT_THAT(form.Log->Lines(), Contains(HasSubstr("The sequence is too short!")));
  EXPECT_EQ(NamesIn(input.parent_path()).size(), 1u);
}

// ---- IUPAC table ----

TEST_F(SequenceToolsTest, IupacTableIsOneWindowDrawnFromItsRows) {
  ASSERT_EQ(IupacRows().size(), 16u);
  EXPECT_STREQ(IupacRows()[4].Represents, "Pyrimidine (C or T)");
  EXPECT_STREQ(IupacRows()[14].Code, "X/N");
  const QImage table = DrawIupacTable();
  EXPECT_EQ(table.size(), QSize(294, 384));

  // One window is shared: a second call returns the same pointer. Deleting it must reset
  // Instance(), or the next call would hand out a pointer to a destroyed window.
  TFrmIUPAC* first = TFrmIUPAC::ShowIupacTable();
  EXPECT_EQ(TFrmIUPAC::ShowIupacTable(), first);
  EXPECT_EQ(first->windowTitle(), "IUPAC code");
  EXPECT_EQ(first->btnClose->toolTip(), "Shortcut: Escape");
  delete first;
  EXPECT_EQ(TFrmIUPAC::Instance(), nullptr);
}

// ---- Dereplicator ----

class DereplicatorTest : public SequenceToolsTest {
protected:
  // The output folder lies inside the input folder, where the form proposes it too. Listings of
  // the input folder therefore include "Unique files" once it exists.
  fs::path in = TestHome() / "reads";
  fs::path out = TestHome() / "reads" / "Unique files";

  void Write(const std::string& name, const std::string& text) {
    WriteTestFile("reads/" + name, text);
  }
  TDereplicatorSettings Settings(bool move = false) {
    TDereplicatorSettings s;
    s.InputFolder = in.string() + "/";
    s.OutputFolder = out.string() + "/";
    s.Move = move;
    return s;
  }
};

TEST_F(DereplicatorTest, ThreeIdenticalOfFourGiveTwoFilesAndTheDuplicateLines) {
  // Line layout, blanks, gaps and N runs at the ends do not count.
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  // Cleaned, b is ACGTACGT, AAGGCC and TT, the same 16 bases as a.
  Write("b.fasta", ">b\r\nNNACGTACGT\r\nAAGG-CC TT\r\nNNN\r\n");
  Write("c.fasta", ">c\r\nACGTACGTAAGGCCTT");
  Write("d.fasta", ">d\r\nacgtacgtaaggcctt\r\n"); // letter case counts
  Write("notes.txt", "not listed by the FASTA filter");

  TFrmDereplic form;
  form.edtPathIpn->SetPath(in.string());
  form.edtPathIpnPathChanged();
  EXPECT_EQ(form.edtPathOut->Path(), out.string() + "/");
  form.btnDereplicateClick();

  EXPECT_TRUE(ui.Boxes().empty());
  // The group a, b, c is represented by its first file in name order; d forms a group of its own.
  EXPECT_EQ(NamesIn(out), (std::set<std::string>{"a.fasta", "d.fasta"}));
  EXPECT_TRUE(fs::exists(in / "b.fasta")); // copied, not moved
  EXPECT_TRUE(fs::exists(in / kGroupingReportName));
  const std::vector<std::string> lines = form.Report->Lines();
  EXPECT_THAT(lines, Contains("DEREPLICATION STARTED:"));
  const auto first = std::find(lines.begin(), lines.end(), (in / "a.fasta").string());
  // ASSERT and not EXPECT, because first is indexed below: with fewer than two lines after it,
  // first[1] and first[2] would read past the end.
  ASSERT_NE(first, lines.end());
  ASSERT_LT(first + 2, lines.end());
  EXPECT_EQ(first[1], "  -> " + (in / "b.fasta").string() + "\t\t <DUPLICATE>");
  EXPECT_EQ(first[2], "  -> " + (in / "c.fasta").string() + "\t\t <DUPLICATE>");
  EXPECT_THAT(lines, Contains("Report saved as: " + in.string() + "/Sequence grouping.rtf"));
  EXPECT_FALSE(form.btnCancel->isVisible());
  EXPECT_TRUE(form.btnDereplicate->isEnabled());
}

TEST_F(DereplicatorTest, MultiFastaByFirstRecordAndUnreadableFilesAsOneEmptySequence) {
  Write("1.fasta", ">m\r\nACGTACGTACGTAA\r\n>n\r\nGGGGGGGGGGGG\r\n");
  Write("2.fasta", ">x\r\nACGTACGTACGTAA\r\n");
  // Two bases are too few, and 4.fasta has none. Both count as an empty sequence and so as
  // duplicates of each other, with 3.fasta as the one kept.
  Write("3.fasta", ">short\r\nAC\r\n");
  Write("4.fasta", "");
  foundation::TRamLog log;
  TDereplicator run(log);
  // With moving on, 1 and 3 leave the input folder; the duplicates 2 and 4 stay there beside the
  // report and the output folder.
  ASSERT_EQ(run.Run(Settings(true)), TDereplicationResult::Done);
  EXPECT_EQ(NamesIn(out), (std::set<std::string>{"1.fasta", "3.fasta"}));
  EXPECT_EQ(NamesIn(in),
            (std::set<std::string>{"2.fasta", "4.fasta", "Unique files", "Sequence grouping.rtf"}));
}

TEST_F(DereplicatorTest, OneFileIsTooFew) {
  Write("only.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  foundation::TRamLog log;
  TDereplicator run(log);
  EXPECT_EQ(run.Run(Settings()), TDereplicationResult::Stopped);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The input folder contains less than two FASTA files!");
  EXPECT_TRUE(NamesIn(out).empty());

  // A folder path too long to list stops with the listing's own message only.
  fs::path deep = in;
  // Each pass adds 41 characters, a slash and 40 letters, until the path reaches the limit. Many
  // short parts are used because file systems also limit the length of a single name.
  while (deep.string().size() < foundation::kMaxListedPath)
    deep /= std::string(40, 'd');
  // fs::relative gives the path below the test home that WriteTestFile expects. Two files are
  // written, so that their number cannot be what stops the run.
  WriteTestFile(fs::relative(deep / "a.fasta", TestHome()).string(), ">a\r\nACGTACGTAAGGCCTT\r\n");
  WriteTestFile(fs::relative(deep / "b.fasta", TestHome()).string(), ">b\r\nACGTACGTAAGGCCTT\r\n");
  ui.Clear();
  TDereplicatorSettings settings = Settings();
  settings.InputFolder = deep.string();
  EXPECT_EQ(run.Run(settings), TDereplicationResult::Stopped);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_THAT(ui.Boxes()[0].text, HasSubstr("Path is longer than"));
}

TEST_F(DereplicatorTest, OutputFolderThatHoldsTheInputIsRefused) {
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  Write("b.fasta", ">b\r\nACGTACGTAAGGCCTT\r\n");
  fs::create_directory_symlink(in, TestHome() / "link-to-reads");
  // Four names for a folder that contains the input: the folder itself, its parent, a link to it,
  // and a path that leads back through "..". The last must be recognised although "sub" does not
  // exist.
  for (const fs::path& output :
       {in, TestHome(), fs::path(TestHome() / "link-to-reads"), fs::path(in / "sub" / "..")}) {
    SCOPED_TRACE(output.string());
    ui.Clear();
    ui.QueueAnswer(platform::IDYES); // were it asked, it would empty the folder
    foundation::TRamLog log;
    TDereplicator run(log);
    TDereplicatorSettings settings = Settings(true);
    settings.OutputFolder = output.string();
    EXPECT_EQ(run.Run(settings), TDereplicationResult::Stopped);
    // A single box means that the refusal was not followed or preceded by the question about
    // emptying the folder.
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, kOutputHoldsInput);
    EXPECT_EQ(NamesIn(in), (std::set<std::string>{"a.fasta", "b.fasta"}));
  }
  // A folder inside the input is allowed, being the usual place for the output. "readsX" merely
  // begins with the same letters as "reads" and does not contain it.
  EXPECT_FALSE(OutputFolderHoldsInput(in.string(), (in / "Unique files").string()));
  EXPECT_FALSE(OutputFolderHoldsInput(in.string(), (TestHome() / "readsX").string()));
}

TEST_F(DereplicatorTest, EmptyingTheOutputFolderNeverFollowsLinks) {
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  Write("b.fasta", ">b\r\nTTTTACGTAAGGCCTT\r\n");
  const fs::path keep = WriteTestFile("elsewhere/keep.txt", "mine");
  // Writing this file also creates the output folder, which the two links below need.
  WriteTestFile("reads/Unique files/old.fasta", ">old\r\nACGTACGTACGT\r\n");
  fs::create_directory_symlink(keep.parent_path(), out / "linked");
  fs::create_symlink(keep, out / "file-link");

  ui.QueueAnswer(platform::IDYES);
  foundation::TRamLog log;
  TDereplicator run(log);
  ASSERT_EQ(run.Run(Settings()), TDereplicationResult::Done);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Output folder is not empty!\r\nDelete all existing files in "
                                "this folder?");
  // Both links are gone along with old.fasta, while the file they led to is intact: the links were
  // removed, not their targets.
  EXPECT_EQ(NamesIn(out), (std::set<std::string>{"a.fasta", "b.fasta"}));
  EXPECT_EQ(ReadFileBytes(keep), "mine");

  // "No" keeps what is there, Abort (the third button) stops.
  WriteTestFile("reads/Unique files/old.fasta", ">old\r\nACGTACGTACGT\r\n");
  ui.QueueAnswer(platform::IDNO);
  EXPECT_EQ(run.Run(Settings()), TDereplicationResult::Done);
  EXPECT_TRUE(fs::exists(out / "old.fasta"));
  ui.QueueAnswer(platform::IDCANCEL);
  EXPECT_EQ(run.Run(Settings()), TDereplicationResult::Stopped);

  // An output folder that is itself a link is never emptied through it.
  const fs::path linkedOut = TestHome() / "out-link";
  fs::create_directory_symlink(keep.parent_path(), linkedOut);
  ui.Clear();
  ui.QueueAnswer(platform::IDYES);
  TDereplicatorSettings settings = Settings();
  settings.OutputFolder = linkedOut.string() + "/";
  // Yes is answered, yet the run stops. The first box is the question, the second the refusal,
  // whose text ends with the folder just as it was set, slash included.
  EXPECT_EQ(run.Run(settings), TDereplicationResult::Stopped);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].text, kOutputIsLink + settings.OutputFolder);
  EXPECT_EQ(ReadFileBytes(keep), "mine");
}

TEST_F(DereplicatorTest, CancelledRunPlacesNothing) {
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  Write("b.fasta", ">b\r\nTTTTACGTAAGGCCTT\r\n");
  Write("c.fasta", ">c\r\nGGGGACGTAAGGCCTT\r\n");
  foundation::TRamLog log;
  TDereplicator run(log);
  int asked = 0;
  // Answers no the first time and yes the second, so the run has begun when it is cancelled. That
  // asked stays at 2 shows that the run does not ask again after a yes.
  run.Cancelled = [&asked] { return ++asked == 2; };
  EXPECT_EQ(run.Run(Settings(true)), TDereplicationResult::Cancelled);
  EXPECT_EQ(asked, 2);
  // Even with moving on, the input keeps its three files, and no report is written. The output
  // folder has been created by then and stays, empty.
  EXPECT_TRUE(NamesIn(out).empty());
  EXPECT_EQ(NamesIn(in), (std::set<std::string>{"a.fasta", "b.fasta", "c.fasta", "Unique files"}));
  EXPECT_THAT(log.Text_(), HasSubstr(kDereplicationCancelled));
}

// Presses a button of the window the first time the run lets messages through.
class ClickingUI : public platform::RecordingUserInteraction {
public:
  std::function<void()> OnMessages;
  // std::exchange empties OnMessages before the call, so a click that lets messages through again
  // cannot start itself a second time.
  void ProcessMessages() override {
    if (auto click = std::exchange(OnMessages, nullptr)) click();
  }
};

TEST_F(DereplicatorTest, CancelOrCloseDuringARunInTheWindow) {
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  Write("b.fasta", ">b\r\nTTTTACGTAAGGCCTT\r\n");
  ClickingUI clicking;
  // The installed object serves the whole process while clicking is local, so ui must be installed
  // again before the test ends. The inner block makes sure that the form is gone by then.
  platform::InstallUserInteraction(&clicking);
  {
    TFrmDereplic form;
    form.edtPathIpn->SetPath(in.string());
    // Called from inside btnDereplicateClick, so these checks see the buttons as they are during
    // the run. isVisibleTo() is used because the form itself is not shown yet.
    clicking.OnMessages = [&form] {
      EXPECT_TRUE(form.btnCancel->isVisibleTo(&form));
      EXPECT_FALSE(form.btnDereplicate->isEnabled());
      form.btnCancel->click();
    };
    form.btnDereplicateClick();
    EXPECT_THAT(form.Report->Lines(), Contains(kDereplicationCancelled));
    EXPECT_FALSE(form.btnCancel->isVisibleTo(&form));
    EXPECT_TRUE(form.btnDereplicate->isEnabled());
    EXPECT_TRUE(NamesIn(out).empty());

    // Closing while it runs cancels first; the window closes once the run has returned.
    form.show();
    clicking.OnMessages = [&form] { EXPECT_FALSE(form.close()); };
    // The form lives on the stack, so Qt must not delete it when it closes.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.btnDereplicateClick();
    EXPECT_TRUE(NamesIn(out).empty());
    // Gives a close that waits for the event loop the chance to happen.
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
  }
  platform::InstallUserInteraction(&ui);
}

TEST_F(DereplicatorTest, GroupingEqualsThePairwiseComparison) {
  std::mt19937 random(7);
  std::vector<std::string> sequences;
  // One letter repeated one to three times, then A or C: 3 x 4 x 2 = 24 different strings at most,
  // so 300 entries are sure to hold many duplicates.
  for (int i = 0; i < 300; ++i)
    sequences.push_back(std::string(1 + random() % 3, "ACGT"[random() % 4]) +
                        (random() % 2 ? "A" : "C"));
  // The pairwise method: a square matrix, then the first unmarked file of each set.
  const size_t n = sequences.size();
  std::vector<std::vector<bool>> same(n, std::vector<bool>(n));
  // The diagonal stays false, so a file is not marked as a duplicate of itself; otherwise it would
  // appear twice in its group.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < i; ++j)
      same[i][j] = same[j][i] = sequences[i] == sequences[j];
  std::vector<bool> duplicate(n);
  std::vector<std::vector<size_t>> expected;
  // An unmarked index opens a group and takes in its equals. For AA, CC, AA, AA, index 0 gives {0,
  // 2, 3} and marks 2 and 3, index 1 gives {1}, and 2 and 3 are skipped.
  for (size_t p = 0; p < n; ++p) {
    if (duplicate[p]) continue;
    expected.push_back({p});
    for (size_t q = 0; q < n; ++q)
      if (same[p][q] && !duplicate[q]) {
        expected.back().push_back(q);
        duplicate[q] = true;
      }
  }
  EXPECT_EQ(GroupIdenticalSequences(sequences), expected);
}

TEST_F(DereplicatorTest, InformationIsOfferedUntilOkInFiveWindows) {
  // Each window is a new object, so the count has to outlive the form. Five clicks on OK use up
  // the offers, and the sixth window starts with the group hidden.
  for (int window = 0; window < 5; ++window) {
    TFrmDereplic form;
    EXPECT_FALSE(form.grpInfo->isHidden());
    form.btnOkClick();
    EXPECT_TRUE(form.grpInfo->isHidden());
  }
  TFrmDereplic sixth;
  EXPECT_TRUE(sixth.grpInfo->isHidden());
  EXPECT_EQ(sixth.TotalInfoShown(), 5);
}

TEST_F(DereplicatorTest, TheInformationsOkButtonKeepsItsSizeWhenTheTextGoes) {
  Write("a.fasta", ">a\r\nACGTACGTAAGGCCTT\r\n");
  Write("b.fasta", ">b\r\nTTTTACGTAAGGCCTT\r\n");
  TFrmDereplic form;
  form.edtPathIpn->SetPath(in.string());
  form.resize(600, 560);
  form.show();
  form.btnDereplicateClick(); // a run hides the text, the group stays
  QApplication::processEvents();
  // These two must hold first: with the text still shown or the button hidden, the widths below
  // would prove nothing.
  ASSERT_TRUE(form.lblInfo->isHidden());
  ASSERT_TRUE(form.btnOk->isVisible());
  EXPECT_LE(form.btnOk->width(), form.btnOk->sizeHint().width() + 2);
  EXPECT_LT(form.btnOk->width(), form.grpInfo->width() / 3);
}

// ---- GenBank converter ----

class GbkConverterTest : public SequenceToolsTest {
protected:
  fs::path folder = TestHome() / "gbk";
  // Works on a copy in the test home, because the converter puts its output folder inside the
  // input folder and the test data must stay unchanged.
  void SetUp() override {
    SequenceToolsTest::SetUp();
    fs::create_directories(folder);
    fs::copy_file(testing_support::TestDataDir() / "genbank" / "cor6_6.gb", folder / "cor6_6.gb");
  }
  fs::path Output() const { return folder / "Converted GBK"; }
};

TEST_F(GbkConverterTest, EveryRecordBecomesOneFastaFileAndARerunOverwrites) {
  TfrmGbkConv form;
  form.Directory->SetDirectory(folder.string());
  ASSERT_EQ(form.FileList->Count(), 1);
  form.FileList->item(0)->setSelected(true);

  form.btnConvertClick();
  // This is a copy of the log's lines, so it has to be fetched again after the second run.
  std::vector<std::string> lines = form.LogFile->Lines();
  EXPECT_THAT(lines, Contains(" File contains 6 parts."));
  EXPECT_THAT(lines, Contains("Total FASTA file created (including overwritten files): 6"));
  EXPECT_THAT(lines, Contains("Overwritten files: 0"));
  EXPECT_THAT(lines, Contains("The output has been saved to " + Output().string() + "/"));
  const std::set<std::string> written = NamesIn(Output());
  EXPECT_EQ(written.size(), 6u);
  for (const std::string& name : written) {
    EXPECT_TRUE(name.ends_with(".FASTA")) << name;
    // rfind() from position 0 can match only at the start, so this is a begins-with test. The
    // blank after the > is part of the header that is written.
    EXPECT_EQ(ReadFileBytes(Output() / name).rfind("> ", 0), 0u) << name;
  }

  ASSERT_EQ(form.FileList->Count(), 1); // the list is read again after a run
  form.FileList->item(0)->setSelected(true);
  form.btnConvertClick();
  lines = form.LogFile->Lines();
  EXPECT_THAT(lines, Contains("Overwritten files: 6"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.starts_with(" File already exists! Overwritten - ");
                          }),
            6);
  // The names are the same as before, so the rerun replaced the files and added no renamed copies.
  EXPECT_EQ(NamesIn(Output()), written);
}

TEST_F(GbkConverterTest, NothingSelectedAndEmptyNames) {
  foundation::TRamLog log;
  TGbkConverter converter(log);
  EXPECT_FALSE(converter.Convert(folder.string(), {}));
  EXPECT_EQ(log.Text_(), "\r\nNo files selected.");

  // The nine switches are filled by position, so their order in the struct matters. The one
  // switched on picks a field that is empty in this file's records, which leaves nothing to build
  // a name from.
  converter.Naming = TGbkNaming{false, false, false, false, false, false, false, false, true};
  log.Clear(false);
  // True does not mean that a file was written; Written() tells that. An empty selection, as
  // above, gives false.
  EXPECT_TRUE(converter.Convert(folder.string(), {"cor6_6.gb"}));
  EXPECT_EQ(converter.Written(), 0);
  EXPECT_THAT(log.Text_(), HasSubstr(" Cannot generate FASTA name because the selected fields are "
                                     "empty.    Input file: cor6_6.gb"));
  EXPECT_TRUE(NamesIn(Output()).empty());
}

TEST_F(GbkConverterTest, NamesFromRecordFieldsStayInsideTheOutputFolder) {
  // Seen from the output folder, ../../escaped leads to the test home, which is why that place is
  // checked below. The record must still be written, under a name without such steps.
  const std::string record = "LOCUS       X1                        12 bp    DNA     linear\n"
                             "DEFINITION  ../../escaped/..\n"
                             "VERSION     ..\n"
                             "ORIGIN\n"
                             "        1 acgtacgtac gt\n"
                             "//\n";
  WriteTestFile("gbk/odd.gb", record);
  foundation::TRamLog log;
  TGbkConverter converter(log);
  ASSERT_TRUE(converter.Convert(folder.string(), {"odd.gb"}));
  EXPECT_EQ(converter.Written(), 1);
  EXPECT_EQ(NamesIn(Output()).size(), 1u);
  EXPECT_FALSE(fs::exists(TestHome() / "escaped"));

  // A name too long for a full path of 259 characters is refused.
  WriteTestFile("gbk/long.gb", "LOCUS       X2\nDEFINITION  " + std::string(250, 'w') +
                                   "\nORIGIN\n        1 acgtacgtac gt\n//\n");
  log.Clear(false);
  ASSERT_TRUE(converter.Convert(folder.string(), {"long.gb"}));
  // Written() was 1 after the call before and is 0 now, so each call counts anew.
  EXPECT_EQ(converter.Written(), 0);
  EXPECT_THAT(log.Text_(), HasSubstr(" File name is too long: "));
  EXPECT_THAT(log.Text_(), HasSubstr(" Cannot save FASTA file: "));
}

} // namespace
} // namespace dnawelto
