// The tool tabs: what they derive from their input, the runs of each tool through the worker
// thread, their messages, stopping a run, the dereplicator start, settings and lists.
#include "ToolsFixture.h"

#include "apps/quillon/tools/ToolRoutines.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation/cvStringGrid.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include <chrono>
#include <thread>

using namespace tools_test;
using quillon::TWorkbenchTools;

namespace {

// Drives the tool tabs through their fields and click handlers and checks what comes out: derived
// names, enabled controls, written files, message boxes and status texts. A typical test puts a
// path in selected, clicks an import button so that the tab derives its output name, starts the
// tool through Run and reads the result. BoxTexts adds up within a test until ui is cleared, so
// later checks look at its last entry or compare the whole list. Two tests use TToolRunner
// directly, with small functions in place of an engine pass.
const std::string kSff = std::string(QUARN_TESTDATA_DIR) + "/sff/E3MFGYR02_random_10_reads.sff";

// Records what a log view is told.
class TRecordingLog : public legacy::TLogView {
public:
  // Messages of every level go into one list in the order they come, so a test can look for a text
  // without knowing its level.
  std::vector<std::string> Lines;
  void AddVerb(const std::string& m) override { Lines.push_back(m); }
  void AddHint(const std::string& m) override { Lines.push_back(m); }
  void AddInfo(const std::string& m) override { Lines.push_back(m); }
  void AddPath(const std::string& m) override { Lines.push_back(m); }
  void AddWarn(const std::string& m) override { Lines.push_back(m); }
  void AddError(const std::string& m) override { Lines.push_back(m); }
  void AddBold(const std::string& m) override { Lines.push_back(m); }
  void AddMsg(const std::string& m) override { Lines.push_back(m); }
  // Clearing keeps the records, so messages from before a clear can still be found.
  void Clear() override {}
  void SetVerbosity(int) override {}
};

} // namespace

TEST_F(ToolsFixture, OutputsFollowTheInput) {
  const std::string run = WriteReads("data/run.fastq", 3);
  selected = run;
  tools->btnImportFile1Click();
  EXPECT_EQ(Text(tools->edtDemuxInp), run);
  EXPECT_EQ(Text(tools->edtDemuxOut), Home("data/run -Demux.fastq"));
  EXPECT_TRUE(tools->grpDemuxOptions->isEnabled() && tools->btnDemux->isEnabled());

  // The converter: a FASTQ input offers FASTA and FASTQ; an SFF target chosen before moves to
  // FASTQ.
  tools->edtConvInp->setText(Q(kSff));
  tools->radSaveSff->setChecked(true);
  // Works out again which targets suit the input. For the SFF file the SFF target has to stay
  // available, otherwise the move to FASTQ below would prove nothing.
  tools->EnableConvertPanel();
  EXPECT_TRUE(tools->radSaveSff->isEnabled());
  tools->btnImportFile2Click();
  EXPECT_FALSE(tools->radSaveSff->isEnabled());
  EXPECT_TRUE(tools->radSaveFastQ->isChecked() && tools->radSaveFastQ->isEnabled());
  EXPECT_EQ(Text(tools->edtConvOut), Home("data/run-converted.fastq"));
  tools->radSaveFasta->click();
  EXPECT_EQ(Text(tools->edtConvOut), Home("data/run-converted.fasta"));

  tools->btnImportFile3Click();
  // The name follows the mode and the range at once: 1 to 100000 gives "part1-100000", an end of
  // 250 gives "part1-250", and block mode drops the numbers.
  tools->radCutFromTo->setChecked(true);
  EXPECT_EQ(Text(tools->edtSplitOut), Home("data/run part1-100000.fastq"));
  tools->spnKeepTo->setValue(250);
  EXPECT_EQ(Text(tools->edtSplitOut), Home("data/run part1-250.fastq"));
  tools->radCutBlocks->setChecked(true);
  EXPECT_EQ(Text(tools->edtSplitOut), Home("data/run part .fastq"));

  tools->btnImportOverClick();
  EXPECT_EQ(Text(tools->edtOverrepOut), Home("data/run OverCut.fastq"));
  EXPECT_TRUE(tools->grpOverList->isEnabled() && tools->grpContaminants->isEnabled());

  // A FASTA input: FASTA only, and checked.
  const std::string fasta = testing_support::WriteTestFile("data/r.fasta", ">a\nACGT\n").string();
  // Checks FASTQ first, so that the new input has a choice to move back to FASTA.
  tools->radSaveFastQ->setChecked(true);
  tools->edtConvInp->setText(Q(fasta));
  EXPECT_TRUE(tools->radSaveFasta->isChecked());
  EXPECT_FALSE(tools->radSaveFastQ->isEnabled());

  // An input that does not exist disables the tool and leaves the output as it was.
  tools->edtDemuxInp->setText(Q(run + "x"));
  // The negated OR passes only if all four controls are disabled.
  EXPECT_FALSE(tools->grpDemuxOptions->isEnabled() || tools->btnDemux->isEnabled() ||
               tools->btnSave1->isEnabled() || tools->edtDemuxOut->isEnabled());
  EXPECT_EQ(Text(tools->edtDemuxOut), Home("data/run -Demux.fastq"));
}

TEST_F(ToolsFixture, AFileDroppedOnAnInputGivesItsPath) {
  const std::string run = WriteReads("dropped run.fastq", 2);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Q(run))});
  // The drag is played in Qt's order of enter, move and drop, with the events sent straight to the
  // line edit.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tools->edtConvInp, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // The line edit takes only text drags; the file's address is taken while it moves, too.
  QDragMoveEvent move(QPoint(6, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Clears the accepted flag first, so that the acceptance checked below must come from the
  // handling of the event.
  move.ignore();
  QCoreApplication::sendEvent(tools->edtConvInp, &move);
  EXPECT_TRUE(move.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tools->edtConvInp, &drop);
  EXPECT_EQ(Text(tools->edtConvInp), run);
  // The path alone is enough to derive the output, just as with the import button.
  EXPECT_EQ(Text(tools->edtConvOut), Home("dropped run-converted.fasta"));
}

TEST_F(ToolsFixture, SplitMethodRule) {
  selected = WriteReads("run.fastq", 2);
  tools->btnImportFile1Click();
  EXPECT_TRUE(tools->grpBarcodeOptions->isEnabled() && tools->grpBarcodes->isEnabled());
  // Splitting by read names uses no barcode list, so both barcode groups close. The custom method
  // opens them again.
  tools->radSplitIllum->setChecked(true);
  EXPECT_FALSE(tools->grpBarcodeOptions->isEnabled() || tools->grpBarcodes->isEnabled());
  tools->radSplitCustom->setChecked(true);
  EXPECT_TRUE(tools->grpBarcodes->isEnabled());
  // Opening the groups does not open everything: these three controls stay disabled with custom
  // barcodes as well.
  EXPECT_FALSE(tools->radMplexSlow->isEnabled() || tools->spnMplexMism->isEnabled() ||
               tools->lblMplexDels->isEnabled());

  // An input typed (or dropped) instead of taken with ">>" opens the barcode list alike.
  auto typed = std::make_unique<quillon::TWorkbenchTools>();
  // A new widget has no input, so its barcode list starts closed.
  EXPECT_FALSE(typed->mmoBarcodes->isEnabled());
  typed->edtDemuxInp->setText(Q(selected));
  EXPECT_TRUE(typed->grpBarcodeOptions->isEnabled() && typed->mmoBarcodes->isEnabled() &&
              typed->chkClipBarCode->isEnabled());
  // The added x makes the path name no file, and the list closes again.
  typed->edtDemuxInp->setText(Q(selected + "x"));
  EXPECT_FALSE(typed->mmoBarcodes->isEnabled());
}

TEST_F(ToolsFixture, DemultiplexByBarcodes) {
  TRecordingLog log;
  tools->Host.Log = &log;
  std::string text;
  // Builds one FASTQ record. The format wants as many quality letters as bases, hence the length
  // passed to Qualities.
  const auto add = [&](const std::string& name, const std::string& bases) {
    text += "@" + name + "\n" + bases + "\n+\n" + Qualities(bases.size()) + "\n";
  };
  // a1 and a2 start with the first barcode, c1 with the second and n1 with neither, so the three
  // output files must hold 2, 1 and 1 reads.
  add("a1", "ACGTACGTAC" + testing_support::RandomBases(30, 1));
  add("c1", "TTGGCCAATT" + testing_support::RandomBases(30, 2));
  add("a2", "ACGTACGTAC" + testing_support::RandomBases(30, 3));
  add("n1", "GGGGGGGGGGGGGGGGGGGGGGGG");
  const std::string run = testing_support::WriteTestFile("run.fastq", text).string();
  selected = run;
  tools->btnImportFile1Click();
  // The blank lines and the line of spaces must not be taken for barcodes. After the run the list
  // itself holds just the two codes, which is checked below.
  tools->mmoBarcodes->SetText("ACGTACGTAC\r\n\r\n  \r\nTTGGCCAATT\r\n");
  Run(&TWorkbenchTools::btnDemuxClick);
  // The barcode is put before the extension of the chosen output name, after a space. Reads that
  // match no barcode go to the file marked [None].
  EXPECT_EQ(ReadsOf(Home("run -Demux ACGTACGTAC.fastq")).size(), 2u);
  EXPECT_EQ(ReadsOf(Home("run -Demux TTGGCCAATT.fastq")).size(), 1u);
  EXPECT_EQ(ReadsOf(Home("run -Demux [None].fastq")),
            (std::vector<std::string>{"n1 GGGGGGGGGGGGGGGGGGGGGGGG"}));
  EXPECT_EQ(tools->mmoBarcodes->Lines(), (std::vector<std::string>{"ACGTACGTAC", "TTGGCCAATT"}));
  EXPECT_EQ(status[4], "Demultiplexing op successful.");
  EXPECT_EQ(status[3].rfind("Time: ", 0), 0u);
  // One run gives one pair of calls: false when it starts and true when it ends. A missing true
  // would leave the window locked.
  EXPECT_EQ(guiStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(tools->pnlToolProgress->isVisible());
  EXPECT_TRUE(tools->tabDemux->isEnabled());
  // The engine's log reaches the window's log.
  EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "Splitting multiplexed file"),
            log.Lines.end());
}

TEST_F(ToolsFixture, DemultiplexByReadNames) {
  // Illumina 1.8 names carry the multiplex ID after their last colon.
  std::string text;
  // ACAGTG comes twice and GCCAAT once, so their files must get two reads and one. The bases are
  // the same in all three records, so only the names can tell them apart.
  for (const char* id : {"ACAGTG", "GCCAAT", "ACAGTG"})
    text += std::string("@M00123:5:000000000-A1B2C:1:1101:15589:1333 1:N:0:") + id + "\n" +
            testing_support::RandomBases(40, 7) + "\n+\n" + Qualities(40) + "\n";
  selected = testing_support::WriteTestFile("mplex.fastq", text).string();
  tools->btnImportFile1Click();
  tools->radSplitIllum->setChecked(true);
  Run(&TWorkbenchTools::btnDemuxClick);
  EXPECT_EQ(ReadsOf(Home("mplex -Demux ACAGTG.fastq")).size(), 2u);
  EXPECT_EQ(ReadsOf(Home("mplex -Demux GCCAAT.fastq")).size(), 1u);
  EXPECT_EQ(status[4], "Demultiplexing op successful.");

  // Reads without such names: the warning, and nothing written.
  selected = WriteReads("plain.fastq", 3);
  // The import changes input and output but not the chosen method, so this run still splits by
  // read names.
  tools->btnImportFile1Click();
  Run(&TWorkbenchTools::btnDemuxClick);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{quillon::kNoDemuxInfoWarning}));
  EXPECT_FALSE(fs::exists(Home("plain -Demux [None].fastq")));
}

TEST_F(ToolsFixture, DemultiplexRefusals) {
  selected = WriteReads("run.fastq", 3, "read", "ACGTACGTAC");
  tools->btnImportFile1Click();
  // No barcodes: the error, and no run at all.
  tools->mmoBarcodes->SetText("\r\n \r\n");
  Run(&TWorkbenchTools::btnDemuxClick);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No barcodes defined."}));
  // An empty list means that the refusal came before the window was told of a run.
  EXPECT_TRUE(guiStates.empty());
  // An output that cannot be written: the system's message, kept as it is.
  testing_support::WriteTestFile("blocker", "x");
  tools->mmoBarcodes->SetText("ACGTACGTAC");
  // blocker is a plain file, so no folder of that name can be made and nothing can be written
  // below it.
  tools->edtDemuxOut->setText(Q(Home("blocker/out.fastq")));
  Run(&TWorkbenchTools::btnDemuxClick);
  EXPECT_EQ(BoxTexts().back(), "Operation aborted becuase cannot write to output file!");
  EXPECT_NE(status[4], "Demultiplexing op successful.");
  // Unlike the refusal above, this run did start, so the window has to be released again although
  // the run failed.
  EXPECT_EQ(guiStates, (std::vector<bool>{false, true}));
}

TEST_F(ToolsFixture, ConvertFastqAndSff) {
  const std::string run = WriteReads("run.fastq", 5);
  selected = run;
  tools->btnImportFile2Click();
  Run(&TWorkbenchTools::btnConvertClick);
  const std::string out = Home("run-converted.fasta");
  // ReadsOf gives names and bases without qualities, so a FASTQ input and its FASTA output can be
  // compared directly.
  EXPECT_EQ(ReadsOf(out), ReadsOf(run));
  EXPECT_EQ(testing_support::ReadFileBytes(out).substr(0, 7), ">read1\n");
  EXPECT_EQ(status[4], "Saved as: " + out);
  EXPECT_TRUE(BoxTexts().empty());

  // SFF to FASTQ, into a folder that does not exist yet, with the window's settings.
  int applied = 0;
  tools->Host.ApplyCubeSettings = [&](quillon::TCubeEx& engine) {
    ++applied;
    // With the compact form off, the writer repeats the read name on the plus line. The search for
    // that line at the end of this part shows that the setting reached the engine that did the
    // work.
    engine.CompactFastQ = false;
  };
  selected = kSff;
  tools->btnImportFile2Click();
  tools->radSaveFastQ->click();
  const std::string sffOut = Home("new/reads.fastq");
  // Typed after the import and the choice of format, because both of these write a derived name
  // into the field.
  tools->edtConvOut->setText(Q(sffOut));
  Run(&TWorkbenchTools::btnConvertClick);
  EXPECT_EQ(ReadsOf(sffOut).size(), 10u);
  EXPECT_EQ(status[4], "Saved as: " + sffOut);
  // The callback was set after the first conversion, so just the SFF run is counted.
  EXPECT_EQ(applied, 1);
  // A read comes as name, space and bases, so the part before the first space is the name.
  const std::string first = ReadsOf(sffOut)[0];
  EXPECT_NE(testing_support::ReadFileBytes(sffOut).find("\n+" + first.substr(0, first.find(' '))),
            std::string::npos);

  // An output that is the input: refused, and the input stays as it was.
  const std::string before = testing_support::ReadFileBytes(run);
  tools->edtConvInp->setText(Q(run));
  // The output has to be set after the input: a new input that exists rewrites the output field,
  // and the two paths would then differ.
  tools->edtConvOut->setText(Q(run));
  Run(&TWorkbenchTools::btnConvertClick);
  // Compares bytes, since merely opening the file for writing as an output could already have
  // emptied it.
  EXPECT_EQ(testing_support::ReadFileBytes(run), before);
  EXPECT_EQ(status[4], "Operation failed. The log tells why.");
}

TEST_F(ToolsFixture, RunsRefuseMissingOrUnreadableInput) {
  // The checks that come before a run: a missing input, an input no reader takes.
  tools->edtConvInp->setText(Q(Home("gone.fastq")));
  tools->edtConvOut->setText(Q(Home("gone.fasta")));
  Run(&TWorkbenchTools::btnConvertClick);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"File \"" + Home("gone.fastq") + "\" does not exist"}));
  // The missing file is found before a run begins, so the window has heard nothing so far.
  EXPECT_TRUE(guiStates.empty());
  const std::string text = testing_support::WriteTestFile("notes.txt", "hello").string();
  tools->edtSplitInp->setText(Q(text));
  tools->edtSplitOut->setText(Q(Home("notes part .fasta")));
  Run(&TWorkbenchTools::btnCutFileClick);
  EXPECT_EQ(BoxTexts().back(), "Cannot open file " + text);
  // notes.txt exists and passes that first check. That it cannot be read turns up inside the run,
  // so the window is locked and released once.
  EXPECT_EQ(guiStates, (std::vector<bool>{false, true}));
}

TEST_F(ToolsFixture, CutRangeBeyondTheEndWarnsOnceAndCutsToTheEnd) {
  // An input with the number of its reads, which is the value the end of the range must fall back
  // to.
  struct RCase {
    std::string input;
    int count;
  };
  // The two cases take the count from different readers, FASTQ with 300 reads and SFF with 10.
  for (const RCase& c : {RCase{WriteReads("three hundred.fastq", 300), 300}, RCase{kSff, 10}}) {
    SCOPED_TRACE(c.input);
    // The box list is compared as a whole below, so the warning of the first case must not remain
    // for the second.
    ui.Clear();
    selected = c.input;
    tools->btnImportFile3Click();
    tools->radCutFromTo->setChecked(true);
    tools->spnKeepFrom->setValue(1);
    // 500 lies beyond both inputs. The end becomes 300 for the first case and 10 for the second,
    // and the output holds that many reads.
    tools->spnKeepTo->setValue(500);
    const std::string out = Home("cut.fasta");
    // Set after mode and range, because changing either of them writes a derived name into this
    // field.
    tools->edtSplitOut->setText(Q(out));
    Run(&TWorkbenchTools::btnCutFileClick);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{quillon::CutRangeWarning(500, c.count)}));
    EXPECT_EQ(tools->spnKeepTo->value(), c.count);
    EXPECT_EQ(ReadsOf(out).size(), static_cast<size_t>(c.count));
  }
  // In block mode the range plays no part.
  ui.Clear();
  selected = WriteReads("seven.fastq", 7);
  tools->btnImportFile3Click();
  tools->radCutBlocks->setChecked(true);
  // Seven reads in blocks of three give files of 3, 3 and 1, so file 003 holds the single read
  // left over.
  tools->edtSplitBlock->setValue(3);
  Run(&TWorkbenchTools::btnCutFileClick);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(ReadsOf(Home("seven part 001.fastq")).size(), 3u);
  EXPECT_EQ(ReadsOf(Home("seven part 003.fastq")).size(), 1u);
  // The status names the output as it stands in the field, not one of the numbered files.
  EXPECT_EQ(status[4], "Saved as: " + Home("seven part .fastq"));
}

TEST_F(ToolsFixture, RemoveOverrepresentedAndContaminants) {
  const std::string run = WriteReads("run.fastq", 6);
  const std::vector<std::string> reads = ReadsOf(run);
  // Cuts off the name and the space, which leaves the bases of the second read to serve as the
  // contaminant.
  const std::string second = reads[1].substr(reads[1].find(' ') + 1);
  selected = run;
  tools->btnImportOverClick();

  // Both boxes unchecked: cut-off 0 and no contaminant list; every read stays.
  tools->chkOverHighCut->setChecked(false);
  tools->chkOverContaLst->setChecked(false);
  Run(&TWorkbenchTools::bntRemOverrepClick);
  const std::string out = Home("run OverCut.fastq");
  EXPECT_EQ(ReadsOf(out), reads);
  EXPECT_EQ(status[4], "Saved as: " + out);

  // A contaminant goes.
  tools->chkOverContaLst->setChecked(true);
  // The blank lines around the sequence must be skipped: a single read goes, and the other five
  // stay in their order.
  tools->mmoContamin->SetText("\r\n" + second + "\r\n\r\n");
  // The output name has not changed, so this run replaces the file written by the first one.
  Run(&TWorkbenchTools::bntRemOverrepClick);
  std::vector<std::string> kept = reads;
  kept.erase(kept.begin() + 1);
  EXPECT_EQ(ReadsOf(out), kept);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ToolsFixture, RemovalRefusals) {
  selected = WriteReads("run.fastq", 2);
  tools->btnImportOverClick();
  // A list is needed only while its box is checked. The first run stops at the empty contaminant
  // list; the second has that box off and stops at the empty overrepresented list.
  tools->chkOverContaLst->setChecked(true);
  tools->mmoContamin->clear();
  Run(&TWorkbenchTools::bntRemOverrepClick);
  tools->chkOverContaLst->setChecked(false);
  tools->chkOverHighCut->setChecked(true);
  tools->mmoOverList->clear();
  Run(&TWorkbenchTools::bntRemOverrepClick);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Contaminant list is empty.",
                                                  "Overrepresented list is empty!"}));
  // Both refusals come before a run starts.
  EXPECT_TRUE(guiStates.empty());
}

TEST_F(ToolsFixture, OverrepresentedListFromTheWindowsTable) {
  int shown = 0;
  foundation::TEnhCellTable grid;
  // Five columns and two rows with nothing in them: a table of this size still counts as empty.
  grid.SetSize(5, 2);
  tools->Host.OverrepGrid = [&] { return &grid; };
  tools->Host.ShowOverrepTable = [&] { ++shown; };
  tools->btnOverImportClick();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"The 'Overrepresented sequences' table is empty!"}));
  // The click on the empty table also asks the window to show that table, besides giving the
  // message.
  EXPECT_EQ(shown, 1);
  grid.SetSize(5, 3);
  // SetCell takes the column first, then the row. Column 0 holds the sequence and column 4 its
  // figure; row 0 is not taken into the list, so three rows give two lines.
  grid.SetCell(0, 1, "ACGTTT");
  grid.SetCell(4, 1, "2.5");
  grid.SetCell(0, 2, "GGGCCC");
  grid.SetCell(4, 2, "1.25");
  tools->btnOverImportClick();
  EXPECT_EQ(tools->mmoOverList->Lines(), (std::vector<std::string>{"ACGTTT,2.5", "GGGCCC,1.25"}));
}

TEST_F(ToolsFixture, ListsLoadedFromFiles) {
  const std::string codes = testing_support::WriteTestFile("codes.txt", "AAA\r\nCCC\r\n").string();
  tools->mmoBarcodes->SetText("GGG");
  // An answer is the path the next file dialog returns, with the index of the chosen filter.
  answers.push_back({codes, 1});
  tools->btnBarcodesLoadClick();
  EXPECT_EQ(asked.back().Title, "Load sequences from...");
  EXPECT_FALSE(asked.back().Save);
  // Loaded barcodes are added after those already in the list, so GGG stays in front.
  EXPECT_EQ(quillon::NonEmptyLines(tools->mmoBarcodes->Lines()),
            (std::vector<std::string>{"GGG", "AAA", "CCC"}));

  const std::string table =
      testing_support::WriteTestFile("Quillon/Overrepresented sequences.txt", "ACGT,3.5\r\n")
          .string();
  // This list is replaced on loading, unlike the barcodes, so "old" must be gone afterwards.
  tools->mmoOverList->SetText("old");
  answers.push_back({table, 1});
  tools->btnOverLoadClick();
  EXPECT_EQ(asked.back().Title, "Load overrepresented seq...");
  EXPECT_EQ(asked.back().InitialDir, tools->Host.DataFolder.string());
  EXPECT_EQ(tools->mmoOverList->Lines(), (std::vector<std::string>{"ACGT,3.5"}));

  // A cancelled dialog changes nothing.
  tools->btnOverCLoadClick();
  // No answer was pushed for this dialog, and that stands for a cancel. The title shows that the
  // question was still asked.
  EXPECT_EQ(asked.back().Title, "Load contaminant sequences");
  EXPECT_TRUE(tools->mmoContamin->Text().empty());
}

TEST_F(ToolsFixture, OutputDialogs) {
  const std::string run = WriteReads("run.fastq", 2);
  selected = run;
  tools->btnImportFile1Click();
  // Filter 2 is the FASTQ one, so the .txt of the chosen name gives way to .FastQ.
  answers.push_back({Home("chosen/split.txt"), 2});
  tools->btnSave1Click();
  EXPECT_EQ(asked.back().Title, "Save demultiplexed files as...");
  EXPECT_EQ(asked.back().Filter, "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ");
  // The proposed name differs from the one in the output field, which the import set to "run
  // -Demux.fastq".
  EXPECT_EQ(asked.back().FileName, Home("run-split.fasta"));
  EXPECT_EQ(asked.back().InitialDir, testing_support::TestHome().string() + "/");
  EXPECT_EQ(Text(tools->edtDemuxOut), Home("chosen/split.FastQ"));

  tools->btnImportFile2Click();
  // The converter takes its extension from the checked target instead of the filter: .out becomes
  // a lower-case .fasta, where the filter would have given .FASTA.
  answers.push_back({Home("conv.out"), 1});
  tools->btnConvOutpClick();
  EXPECT_EQ(asked.back().Title, "Choose where to save the converted file:");
  EXPECT_EQ(asked.back().FileName, Home("run -converted.fasta"));
  EXPECT_EQ(Text(tools->edtConvOut), Home("conv.fasta"));

  tools->btnImportOverClick();
  // A name without an extension gets the one of the filter, here .FASTA for index 1.
  answers.push_back({Home("clean"), 1});
  tools->btnOverChooseClick();
  EXPECT_EQ(asked.back().Title, "Choose where to save the cleaned file:");
  EXPECT_EQ(Text(tools->edtOverrepOut), Home("clean.FASTA"));
}

TEST_F(ToolsFixture, DecodingAndProgressReachTheWindowApart) {
  // A progress report of no reads counted yet (a removal that has removed none) is progress,
  // not the search for the encoding.
  quillon::TToolRunner runner;
  std::vector<std::string> seen;
  runner.OnProgress = [&](uint32_t count, int percent) {
    seen.push_back(quillon::ToolProgressText("Removed reads", count, percent));
  };
  runner.OnDecoding = [&](int percent) { seen.push_back(quillon::DecodingProgressText(percent)); };
  // The work calls the engine's callbacks itself, so exactly three reports are due. The middle one
  // has a count of 0 and must still read as progress.
  ASSERT_TRUE(
      runner.Start(std::make_unique<quillon::TCubeEx>(), nullptr, [](legacy::TNgCube& engine) {
        engine.OnDecoding(nullptr, 50);
        engine.OnProgress(&engine, 0, 40);
        engine.OnProgress(&engine, 3, 80);
        return quillon::RToolOutcome{};
      }));
  // The work runs on its own thread, so seen is compared only after the run has ended.
  runner.WaitForEnd();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Finding encoding 50%", "Processing 40% (Removed reads: 0)",
                                      "Processing 80% (Removed reads: 3)"}));
}

TEST_F(ToolsFixture, StopEndsARunAtTheEnginesNextProgressPoint) {
  // A long pass, stood in for by work that reports progress until the engine is told to stop.
  quillon::TToolRunner runner;
  std::vector<int> seen;
  quillon::RToolOutcome result;
  bool done = false;
  runner.OnProgress = [&](uint32_t, int percent) { seen.push_back(percent); };
  // The outcome is copied, because the checks read it after this call has returned.
  runner.OnDone = [&](const quillon::RToolOutcome& o) {
    result = o;
    done = true;
  };
  ASSERT_TRUE(
      runner.Start(std::make_unique<quillon::TCubeEx>(), nullptr, [](legacy::TNgCube& engine) {
        quillon::RToolOutcome o;
        // The limit ends the loop even if no stop arrives. 100000 rounds of 2 ms take at least 200
        // seconds, far more than the 30 allowed below, so a stop that is ignored fails the test.
        for (int i = 0; i < 100000 && !engine.AbortIt; ++i) {
          engine.OnProgress(&engine, uint32_t(i), i % 100);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        o.Ok = !engine.AbortIt;
        return o;
      }));
  EXPECT_TRUE(runner.Running());
  // One runner does one run at a time. The second start is refused while the first goes on, which
  // is why an empty function can be passed here.
  EXPECT_FALSE(runner.Start(std::make_unique<quillon::TCubeEx>(), nullptr, {}));
  const auto start = std::chrono::steady_clock::now();
  // Reports reach this thread through its event loop, so the loop must be kept turning. Three of
  // them show that the run is under way before it is stopped.
  while (seen.size() < 3)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Stop only asks; the work notices at its next look at AbortIt, and WaitForEnd waits for that.
  runner.Stop();
  runner.WaitForEnd();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(done);
  EXPECT_FALSE(result.Ok);
  // The work above sets nothing but Ok, so the aborted mark and its text are added by the runner.
  EXPECT_TRUE(result.Aborted);
  EXPECT_EQ(result.Status, "Aborted");
  EXPECT_FALSE(runner.Running());
}

TEST_F(ToolsFixture, DereplicatorStartsBesideTheProgramWithTheFileAsArgument) {
  const fs::path bin = testing_support::TestHome() / "bin";
  tools->Host.ProgramFolder = bin;
  // If this name went through a shell, the part in $( ) would be run and create a file named x,
  // and the spaces and the semicolon would split the name.
  selected = Home("my reads; $(touch x).fasta");
  // Without the program: the information, nothing started.
  tools->btnDereplicatorClick();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File \"" + (bin / "Dereplicator").string() +
                                                  "\" does not exist"}));
  // A stand-in that writes its arguments.
  const fs::path args = testing_support::TestHome() / "args.txt";
  // The script writes to a .part file and renames it when done. The rename happens in one step, so
  // once args.txt exists it is complete.
  const fs::path program = testing_support::WriteTestFile(
      "bin/Dereplicator", "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              args.string() + ".part' && mv '" + args.string() + ".part' '" +
                              args.string() + "'\n");
  // The owner's rights include execution, without which the script could not be started.
  fs::permissions(program, fs::perms::owner_all);
  tools->btnDereplicatorClick();
  // The click does not wait for the program to end, so the test looks for the file up to 500
  // times, 10 ms apart, which is about five seconds.
  for (int i = 0; i < 500 && !fs::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The script prints its own path and then one line per argument, so a name split in pieces would
  // give more than these two lines.
  EXPECT_EQ(testing_support::ReadFileBytes(args), program.string() + "\n" + selected + "\n");
  EXPECT_FALSE(fs::exists(testing_support::TestHome() / "x"));
  // The one box is still that of the first click; the successful start adds none.
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(ToolsFixture, SettingsDefaultsAndRoundTrip) {
  const fs::path iniFile = testing_support::TestHome() / "Quillon.ini";
  {
    // The file does not exist yet, so LoadSettings can only fall back on its defaults.
    platform::IniFile empty(iniFile);
    tools->LoadSettings(empty);
  }
  EXPECT_TRUE(tools->radSplitCustom->isChecked() && tools->radMplexFast->isChecked());
  EXPECT_EQ(tools->spnSlack->value(), 6);
  EXPECT_TRUE(tools->radSaveFasta->isChecked() && tools->radCutBlocks->isChecked());
  EXPECT_EQ(tools->spnKeepFrom->value(), 1);
  EXPECT_EQ(tools->spnKeepTo->value(), 100000);
  EXPECT_EQ(tools->edtSplitBlock->value(), 100000);
  EXPECT_DOUBLE_EQ(tools->spnOverHighCut->Value(), 1.0);
  EXPECT_TRUE(tools->chkOverHighCut->isChecked() && tools->chkOverContaLst->isChecked());
  EXPECT_FALSE(tools->chkBarcodeRC->isChecked() || tools->chkClipBarCode->isChecked());

  // The values set here differ from the defaults checked above, so a setting lost on the way shows
  // up in the second widget.
  tools->radSplitIllum->setChecked(true);
  tools->chkClipBarCode->setChecked(true);
  tools->chkBarcodeRC->setChecked(true);
  tools->cmbBarcodePos->setCurrentIndex(2);
  tools->spnSlack->setValue(9);
  tools->radSaveFastQ->setChecked(true);
  tools->radCutFromTo->setChecked(true);
  tools->spnKeepFrom->setValue(11);
  tools->spnKeepTo->setValue(222);
  tools->edtSplitBlock->setValue(3333);
  tools->spnOverHighCut->SetValue(2.75);
  tools->chkOverContaLst->setChecked(false);
  {
    platform::IniFile ini(iniFile);
    tools->SaveSettings(ini);
    // SaveSettings fills the object in memory; Save puts it on disk, where the text checks and the
    // second widget read it.
    ASSERT_TRUE(ini.Save());
  }
  const std::string text = testing_support::ReadFileBytes(iniFile);
  EXPECT_NE(text.find("[Multiplex]\r\n"), std::string::npos);
  // The fraction is written with a point and the lines end in CR LF.
  EXPECT_NE(text.find("spnOverHighCut=2.75\r\n"), std::string::npos);
  TWorkbenchTools other;
  // A new IniFile reads the file again, so the values come from disk and not from the object that
  // saved them.
  platform::IniFile ini(iniFile);
  other.LoadSettings(ini);
  EXPECT_TRUE(other.radSplitIllum->isChecked() && other.chkClipBarCode->isChecked() &&
              other.chkBarcodeRC->isChecked());
  EXPECT_EQ(other.cmbBarcodePos->currentIndex(), 2);
  EXPECT_EQ(other.spnSlack->value(), 9);
  EXPECT_TRUE(other.radSaveFastQ->isChecked() && other.radCutFromTo->isChecked());
  EXPECT_EQ(other.spnKeepFrom->value(), 11);
  EXPECT_EQ(other.spnKeepTo->value(), 222);
  EXPECT_EQ(other.edtSplitBlock->value(), 3333);
  EXPECT_DOUBLE_EQ(other.spnOverHighCut->Value(), 2.75);
  EXPECT_FALSE(other.chkOverContaLst->isChecked());
}

TEST_F(ToolsFixture, BarcodeAndContaminantListsPersist) {
  tools->LoadLists(); // no files yet: empty lists
  EXPECT_TRUE(tools->mmoBarcodes->Text().empty() && tools->mmoContamin->Text().empty());
  tools->mmoBarcodes->SetText("ACGT\r\nTTTT");
  // Letters outside ASCII show whether saving and loading use the same encoding.
  tools->mmoContamin->SetText("Ångström GGCC");
  tools->SaveLists();
  // The text is stored as it is, with no line break added after the last line.
  EXPECT_EQ(testing_support::ReadFileBytes(tools->Host.DataFolder / "BarcodeSeq.txt"),
            "ACGT\r\nTTTT");
  TWorkbenchTools other;
  // The lists are found through the data folder, so it has to be set before LoadLists.
  other.Host.DataFolder = tools->Host.DataFolder;
  other.LoadLists();
  EXPECT_EQ(other.mmoBarcodes->Lines(), (std::vector<std::string>{"ACGT", "TTTT"}));
  EXPECT_EQ(other.mmoContamin->Text(), "Ångström GGCC");
}

TEST_F(ToolsFixture, ToolActionsBringTheirTabToTheFront) {
  EXPECT_EQ(tools->pgTools->count(), 4);
  // Qt reads a single & in a tab text as a shortcut mark, so && shows one ampersand. The space at
  // the end belongs to the text.
  EXPECT_EQ(tools->pgTools->tabText(3), "Clustering && dereplication ");
  // The cut tool has no tab of its own; it shares one with the converter. The calls name a
  // different tab each time, so a call that did nothing would be noticed.
  tools->ShowTool(TWorkbenchTools::toolCut);
  EXPECT_EQ(tools->pgTools->currentWidget(), tools->tabSplitConvert);
  tools->ShowTool(TWorkbenchTools::toolDereplicate);
  EXPECT_EQ(tools->pgTools->currentWidget(), tools->tabDereplicator);
  tools->ShowTool(TWorkbenchTools::toolOverrep);
  EXPECT_EQ(tools->pgTools->currentWidget(), tools->tabOverrepres);
  tools->ShowTool(TWorkbenchTools::toolDemux);
  EXPECT_EQ(tools->pgTools->currentWidget(), tools->tabDemux);
}
