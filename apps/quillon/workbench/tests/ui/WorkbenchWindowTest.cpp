// Quillon's window: a reads file from the command line is processed and shown, unsupported and
// missing files are refused with their messages, the overrepresented table is written to the
// data folder, and the settings file keeps its defaults and carries changes to the next start.
#include "apps/quillon/tools/WorkbenchTools.h"
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/workbench/ExplorerPanel.h"
#include "apps/quillon/workbench/GraphPanels.h"
#include "apps/quillon/workbench/OptionPanels.h"
#include "apps/quillon/workbench/tests/ui/WorkbenchFixture.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/Version.h"
#include "sequence/tests/CommandTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace quillon {
namespace {

using testing::IniFile;
using testing::SampleCopy;
using testing::StartedWindow;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

// The part of the caption between the program name and the text, taken from the build so that the
// title check holds after a version change.
const std::string kVersion = std::string(" v") + platform::kVersionText;

TEST(WorkbenchWindow, OpensTheFileOfTheCommandLine) {
  platform::ScopedRecordingUI ui;
  const std::string reads = SampleCopy("fastq/longreads_original_sanger.fastq");
  // The blanks around the path must be trimmed before the file is looked up; the check of LastFile
  // below shows that the trimmed path is the one remembered.
  auto window = StartedWindow("  " + reads + " ");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front().text;
  ASSERT_NE(window->Container1(), nullptr);
  // Only the start of the title is compared, since the caption can go on with the memory text.
  EXPECT_EQ(window->windowTitle().toStdString().rfind(
                "Quillon" + kVersion + " - longreads_original_sanger.fastq", 0),
            0u)
      << window->windowTitle().toStdString();
  EXPECT_TRUE(window->actSaveReport->isEnabled());
  EXPECT_TRUE(window->actCopyOverRep->isEnabled());
  EXPECT_EQ(window->LastFile, reads);
  const std::string details = window->Graphs->mmoDetails->toPlainText().toStdString();
  EXPECT_NE(details.find("File: longreads_original_sanger.fastq"), std::string::npos) << details;
  // The kept count is left open here because it depends on the filter settings; the total does
  // not.
  EXPECT_NE(details.find("Total reads: 10. Reads after filtering: "), std::string::npos) << details;
  EXPECT_NE(details.find("Detected encoding: Sanger"), std::string::npos) << details;
  // isHidden() reports the widget's own state, so the answer does not depend on the window being
  // on screen.
  EXPECT_TRUE(window->Graphs->mmoDetails2->isHidden());
  EXPECT_EQ(window->stsPanels[4]->text().toStdString(), "File: " + reads);
  // The explorer shows the file's folder with the FASTQ filter.
  EXPECT_EQ(window->Explorer->Folder(), (TestHome() / "reads/").string());
  // The folder ends with a slash while the selected file is a complete path, so the two are
  // compared in different forms.
  EXPECT_EQ(window->Explorer->SelectedFile(), reads);
}

// Rebuilds the expected table from the engine's rows and compares it with the file byte for byte,
// so order, separator and line ends are all fixed.
TEST(WorkbenchWindow, WritesTheOverrepresentedTableOfTheFile) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow(SampleCopy("fastq/longreads_original_sanger.fastq"));
  ASSERT_NE(window->Container1(), nullptr);
  // The table goes to the folder of the settings file, not beside the reads.
  const auto table = TestHome() / ".config/Quillon/Overrep seq-longreads_original_sanger.fastq.txt";
  EXPECT_EQ(window->LastOverrepTable, table);
  // One line per grid row, most frequent first: the sequence, ",", the percentage after.
  std::vector<ROverrepRow> rows = window->Container1()->OverrepRows;
  // rows[0] is used below, and two empty texts would compare equal without proving anything.
  ASSERT_FALSE(rows.empty());
  // Sequences with equal counts must keep the engine's order, hence the stable sort; an ordinary
  // sort could swap them and break the exact comparison. The order comes from the count before
  // filtering, although each line shows the percentage after it.
  std::stable_sort(rows.begin(), rows.end(), [](const ROverrepRow& a, const ROverrepRow& b) {
    return a.CountBefore > b.CountBefore;
  });
  std::string expected;
  for (const ROverrepRow& row : rows)
    expected += row.Sequence + "," + row.PercentAfter + "\r\n";
  EXPECT_EQ(ReadFileBytes(table), expected);
  // The arguments are column, then row. Row 0 holds the headers, so the most frequent sequence
  // stands in row 1.
  EXPECT_EQ(window->Graphs->grdOver->Cells(0, 1), rows[0].Sequence);
}

// Goes through four refusals in one window, each of which must leave it without a file and ready
// for the next attempt.
TEST(WorkbenchWindow, RefusesWhatItCannotOpen) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow();
  const std::string text = testing_support::WriteTestFile("notes.txt", "ACGT\n").string();
  // The content is irrelevant here: the extension is not one of the reads types, so the file is
  // turned down whatever it holds.
  window->OpenReadsFile(text);
  window->WaitIdle();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Unsuported file type!");
  EXPECT_EQ(window->Container1(), nullptr);
  EXPECT_FALSE(window->actSaveReport->isEnabled());

  // Boxes pile up in the recorder. Without clearing, the count would be 2 and index 0 would still
  // hold the earlier message.
  ui.Clear();
  const std::string missing = (TestHome() / "gone.fastq").string();
  window->OpenReadsFile(missing);
  // Checked without waiting for the window to become idle: the message must be there as soon as
  // the call returns.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File \"" + missing + "\" does not exist");

  // A FASTQ file that is no FASTQ: the reader refuses it, the window goes on without a file.
  ui.Clear();
  // The extension passes, so this one is refused only when the content is read, and the test has
  // to wait for that to end.
  window->OpenReadsFile(testing_support::WriteTestFile("bad.fastq", "\x01\x02garbage").string());
  window->WaitIdle();
  EXPECT_EQ(window->Container1(), nullptr);
  EXPECT_FALSE(window->actSaveReport->isEnabled());

  ui.Clear();
  // Also shows that the failed opening left nothing behind: applying the filters finds no file and
  // says so instead of starting a pass.
  window->actApplyFiltersExecute();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "No file loaded. Please load a file first.");
}

// The encoding choices show whole in the explorer, under the file list.
TEST(WorkbenchWindow, EncodingChoicesShowWhole) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow();
  window->pgCntrl->setCurrentWidget(window->tabMain);
  // Visibility and final heights exist only once the window is shown and its layout events are
  // processed.
  window->show();
  QApplication::processEvents();
  QGroupBox& group = *window->Explorer->grpEncoding;
  ASSERT_TRUE(group.isVisible());
  // Below its size hint the group would squeeze or cut its buttons.
  EXPECT_GE(group.height(), group.sizeHint().height());
  // The visible region leaves out what parent widgets clip, so equal heights mean that no part of
  // the group is cut off or scrolled away.
  const QRect shown = group.visibleRegion().boundingRect();
  EXPECT_EQ(shown.height(), group.height());
}

TEST(WorkbenchWindow, CommandLineFileThatIsMissingIsIgnored) {
  platform::ScopedRecordingUI ui;
  // At start-up a missing file is passed over in silence, for example one remembered from
  // elsewhere; OpenReadsFile, by contrast, shows a message box for it.
  auto window = StartedWindow((TestHome() / "nothing.fastq").string());
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(window->Container1(), nullptr);
  EXPECT_NE(window->windowTitle().indexOf("No file loaded."), -1);
}

// A pass that keeps no read is still a successful pass: the engine stays loaded and its details
// are shown.
TEST(WorkbenchWindow, ApplyingTheFiltersAgainKeepsTheFileLoaded) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow(SampleCopy("fastq/longreads_original_sanger.fastq"));
  ASSERT_NE(window->Container1(), nullptr);
  // The limit takes effect only when its check box is on, so both controls are set before the
  // filters are applied.
  window->Options->chkCutLongReads->setChecked(true);
  window->Options->spnLongReads->setValue(10);
  window->actApplyFiltersExecute();
  // Applying the filters starts a pass; the engine's counts are read only after it has ended.
  window->WaitIdle();
  ASSERT_NE(window->Container1(), nullptr);
  EXPECT_EQ(window->Container1()->NoOfGoodSamples, 0u) << "every read is longer than 10 bases";
  // The zero has no "~" in front because fast refresh is off and the count is exact.
  EXPECT_NE(window->Graphs->mmoDetails->toPlainText().indexOf("Reads after filtering: 0"), -1);
}

TEST(WorkbenchWindow, AnAbortLeavesNoFileLoaded) {
  platform::ScopedRecordingUI ui;
  const std::string reads = SampleCopy("fastq/longreads_original_sanger.fastq");
  auto window = StartedWindow();
  window->OpenReadsFile(reads);
  // The abort follows the opening directly, with no event processing between them that could let
  // the short pass finish first.
  window->UserAbort();
  window->WaitIdle();
  // An aborted pass must not leave its partial statistics behind as if the file were loaded.
  EXPECT_EQ(window->Container1(), nullptr);
  EXPECT_NE(window->windowTitle().indexOf(" - Aborted"), -1) << window->windowTitle().toStdString();
  EXPECT_FALSE(window->actSaveReport->isEnabled());
  EXPECT_FALSE(window->actCopyOverRep->isEnabled());
}

// The HOME is fresh, so there is no settings file, and that is what makes this start a first run.
TEST(WorkbenchWindow, FirstRunWritesTheDefaults) {
  platform::ScopedRecordingUI ui;
  {
    // The inner scope destroys the window before the file is read back, so the comparison sees
    // what remains after the program is gone.
    auto window = StartedWindow();
    EXPECT_EQ(window->pgCntrl->currentWidget(), window->tabInfo) << "a first run shows Info";
    EXPECT_FALSE(window->Explorer->lblInfoExplorer->isHidden());
    window->SaveSettings();
  }
  const std::string docs = (TestHome() / "Documents/").string();
  TIniValues expected = WorkbenchIniDefaults(docs);
  TIniValues saved = LoadWorkbenchIni(IniFile(), docs);
  // What the first run itself chose: the Info tab, and the explorer's folder.
  EXPECT_EQ(saved.at("Settings/pgCntrl"), "2");
  // Removed from both maps so that the loop at the end compares only settings the first run must
  // leave alone.
  saved.erase("Settings/pgCntrl");
  expected.erase("Settings/pgCntrl");
  saved.erase("File/LastFolder");
  expected.erase("File/LastFolder");
  // The read list's narrow columns are widened to their headers.
  for (const char* column :
       {"ColName", "ColLength", "ColAvQual", "ColChroma", "ColBases", "ColAvQual2", "ColLength2"}) {
    const std::string key = std::string("Lister/") + column;
    // How far a column is widened depends on the font, so only the lower bound is fixed.
    EXPECT_GE(std::stoi(saved.at(key)), std::stoi(expected.at(key))) << key;
    saved.erase(key);
    expected.erase(key);
  }
  // Loading fills absent keys with their defaults, so this shows that no other setting was written
  // with a different value; it does not show that each key is present in the file.
  for (const auto& [key, value] : expected)
    EXPECT_EQ(saved.at(key), value) << key;
}

// The first window changes at least one control of each kind and saves; a second window on the
// same HOME must then show every change and, when saved in turn, write an identical file.
TEST(WorkbenchWindow, SettingsCarryToTheNextStart) {
  platform::ScopedRecordingUI ui;
  // Tool settings whose controls live in the tool tabs pass through unchanged.
  testing_support::WriteTestFile(".config/Quillon/Quillon.ini",
                                 "[Cutter]\r\nspnKeepTo=777\r\n[Multiplex]\r\nspnSlack=9\r\n");
  {
    auto window = StartedWindow();
    // A fraction, so the value must survive its way through text without rounding or a change of
    // decimal separator.
    window->Options->spnOverrep->SetValue(1.25);
    window->Options->chkTrimEnds->setChecked(true);
    window->Options->cmbAdaptorPos->setCurrentIndex(2);
    // Set through the check box and read back below through the fast refresh action, which stands
    // for the same setting.
    window->Options->chkSkipSamples->setChecked(true);
    // Checking this radio button releases auto-detect, and the next start has to restore both
    // states.
    window->Explorer->radIllumina18->setChecked(true);
    window->Explorer->fldLog->Collaps();
    // Height 5 is below the minimum of 20, so 20 is what must reach the file and come back from
    // it.
    window->Graphs->SetFoldHeight(2, 5);
    window->Graphs->fldGraph[5]->Collaps();
    window->Graphs->chkGraph6->setChecked(false);
    window->spnRefreshEvery->setValue(1500);
    window->chkLoadLast->setChecked(true);
    window->pgCntrl->setCurrentWidget(window->tabSettings);
    window->pgCntrl2->setCurrentIndex(1);
    // Settings are saved explicitly, while the controls still exist.
    window->SaveSettings();
  }
  // Kept for the byte comparison at the end of the test.
  const std::string first = ReadFileBytes(IniFile());
  EXPECT_NE(first.find("spnOverrep=1.25\r\n"), std::string::npos);
  EXPECT_NE(first.find("[GraphHght]\r\nfldGraph0=120\r\nfldGraph1=200\r\nfldGraph2=20\r\n"),
            std::string::npos)
      << "a height under 20 is raised";
  EXPECT_NE(first.find("spnKeepTo=777\r\n"), std::string::npos);
  EXPECT_NE(first.find("spnSlack=9\r\n"), std::string::npos);
  // The first window is already destroyed, so everything this one shows comes from the file.
  auto window = StartedWindow();
  EXPECT_DOUBLE_EQ(window->Options->spnOverrep->Value(), 1.25);
  EXPECT_TRUE(window->Options->chkTrimEnds->isChecked());
  EXPECT_EQ(window->Options->cmbAdaptorPos->currentIndex(), 2);
  EXPECT_TRUE(window->actFastRefresh->isChecked());
  EXPECT_TRUE(window->Explorer->radIllumina18->isChecked());
  EXPECT_FALSE(window->Explorer->radAutoDetect->isChecked());
  EXPECT_TRUE(window->Explorer->fldLog->isCollapsed());
  EXPECT_TRUE(window->Graphs->fldGraph[5]->isCollapsed());
  EXPECT_EQ(window->Graphs->FoldHeight(2), 20);
  EXPECT_FALSE(window->Graphs->chkGraph6->isChecked());
  EXPECT_EQ(window->spnRefreshEvery->value(), 1500);
  EXPECT_EQ(window->pgCntrl->currentWidget(), window->tabSettings);
  EXPECT_EQ(window->pgCntrl2->currentIndex(), 1);
  // The restored button must also arrive in the gathered options, since those are what the engine
  // is set up from.
  EXPECT_EQ(window->GatherOptions().Encoding.Illumina18, true);
  EXPECT_EQ(window->Tools->spnKeepTo->value(), 777) << "the tools' controls take their keys";
  EXPECT_EQ(window->Tools->spnSlack->value(), 9);
  window->SaveSettings();
  // Catches values that drift with each start, such as a column widened again or a height adjusted
  // twice.
  EXPECT_EQ(ReadFileBytes(IniFile()), first) << "a start without changes writes the same file";
}

// The six tool tabs have the indexes 0 to 5, so 6 points past the end. The window then opens the
// first tab; it does not move the index back to the last one.
TEST(WorkbenchWindow, ToolTabBeyondTheLastOpensTheFirst) {
  platform::ScopedRecordingUI ui;
  testing_support::WriteTestFile(".config/Quillon/Quillon.ini", "[Settings]\r\npgCntrl2=6\r\n");
  auto window = StartedWindow();
  EXPECT_EQ(window->pgCntrl2->currentIndex(), 0);
}

TEST(WorkbenchWindow, FastaFilterSwitchesOffTheQualityOptions) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow();
  // Both boxes are checked first, because the later checks would say nothing about the filter if
  // they had been off all along.
  window->Options->chkTrimEnds->setChecked(true);
  window->Options->chkCutReadsQV->setChecked(true);
  // The filter entries are FASTQ at 0, SFF at 1 and FASTA at 2, and the first page's title follows
  // them.
  window->Explorer->FilterBox->setCurrentIndex(2);
  EXPECT_EQ(window->pgCntrl->tabText(0), "Fasta Editor");
  for (QCheckBox* box : {window->Options->chkTrimEnds, window->Options->chkCutReadsQV,
                         window->Graphs->chkGraph1, window->Graphs->chkGraph3}) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
  }
  // Unchecking a graph also folds its panel, so no empty chart stays open.
  EXPECT_TRUE(window->Graphs->fldGraph[1]->isCollapsed());
  window->Explorer->FilterBox->setCurrentIndex(0);
  EXPECT_EQ(window->pgCntrl->tabText(0), "Fastq Editor");
  // Returning to FASTQ enables the boxes again but does not bring back their checks; the user has
  // to set them anew.
  EXPECT_FALSE(window->Graphs->chkGraph1->isChecked()) << "they stay unchecked";
  EXPECT_TRUE(window->Graphs->chkGraph1->isEnabled());
}

// The split by the read names' multiplex ID is offered for FASTQ only; SFF falls back to the
// barcode list.
TEST(WorkbenchWindow, MultiplexIdSplitOnlyForFastq) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow();
  QRadioButton& byId = *window->Tools->radSplitIllum;
  // Its group follows the tool's input file; the choice itself follows the filter.
  auto offered = [&byId] { return byId.isEnabledTo(byId.parentWidget()); };
  // Selected beforehand, so that the change to SFF has to move the choice as well as disable the
  // button.
  byId.setChecked(true);
  window->Explorer->FilterBox->setCurrentIndex(1);
  EXPECT_TRUE(window->Tools->radSplitCustom->isChecked());
  EXPECT_FALSE(offered());
  window->Explorer->FilterBox->setCurrentIndex(2);
  EXPECT_FALSE(offered());
  window->Explorer->FilterBox->setCurrentIndex(0);
  EXPECT_TRUE(offered());
}

// Follows three levels of dependency: the adaptor switch enables the choices, the chosen operation
// enables its own fields, and the file type decides on the SFF clips.
TEST(WorkbenchWindow, AdaptorChoicesFollowTheirSwitch) {
  platform::ScopedRecordingUI ui;
  auto window = StartedWindow();
  TOptionPanels& o = *window->Options;
  // Detection is off by default, so the whole section starts disabled.
  EXPECT_FALSE(o.pnlAdaptors2->isEnabled());
  EXPECT_FALSE(o.grpAdaptors->isEnabled());
  o.chkDetectAdapt->setChecked(true);
  EXPECT_TRUE(o.radCutBases->isEnabled());
  EXPECT_FALSE(o.radAdaptClipSFF->isEnabled()) << "the SFF clips only for SFF files";
  EXPECT_TRUE(o.edtAdaptSeq->isEnabled());
  EXPECT_FALSE(o.chkAdaptorSlow->isEnabled());
  // Cutting a fixed number of bases needs no adaptor sequence, so its field is disabled with this
  // choice.
  o.radCutBases->setChecked(true);
  EXPECT_FALSE(o.edtAdaptSeq->isEnabled());
  // SFF is entry 1 of the filter box. The clip choice must follow the filter at once, without a
  // file being opened.
  window->Explorer->FilterBox->setCurrentIndex(1);
  EXPECT_TRUE(o.radAdaptClipSFF->isEnabled());
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

TEST(WorkbenchWindow, ADroppedFileIsOpened) {
  platform::ScopedRecordingUI ui;
  const std::string reads = testing::SampleCopy("sff/E3MFGYR02_random_10_reads.sff");
  auto window = testing::StartedWindow();
  // Dropped while another page is in front, the file's charts come to the front.
  window->pgCntrl->setCurrentWidget(window->tabSettings);
  window->pgCntrl2->setCurrentWidget(window->tabDemux);
  // Both events keep only a pointer to this object, so it has to outlive them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(reads))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent runs the handlers before it returns, so acceptance can be checked on the next line.
  // In a real drag the drop is delivered only if the window accepts it on entering.
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  window->WaitIdle();
  ASSERT_NE(window->Container1(), nullptr);
  EXPECT_NE(window->windowTitle().indexOf(" - E3MFGYR02_random_10_reads.sff"), -1);
  // The dropped file's type also switches the filter, and with it the title of the first page.
  EXPECT_EQ(window->pgCntrl->tabText(0), "SFF Editor");
  EXPECT_FALSE(window->Graphs->mmoDetails2->isHidden()) << "the flow characters show";
  EXPECT_NE(window->Graphs->mmoDetails->toPlainText().indexOf("Key sequence: TCAG"), -1);
  // The drop began on the settings page with the demultiplexing tab selected, so both levels of
  // tabs had to change.
  EXPECT_EQ(window->pgCntrl->currentWidget(), window->tabMain);
  EXPECT_EQ(window->pgCntrl2->currentWidget(), window->tabGraphs);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

TEST(WorkbenchGraphs, ExpandingAGraphMovesItsPanelIntoATab) {
  platform::ScopedRecordingUI ui;
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  // Later indexes are counted from here, so the test holds if the number of fixed tabs changes.
  const int tabs = window->pgCntrl2->count();
  window->Graphs->btnExpand[3]->click();
  // An assertion, because the lines below use the new tab and would work on a null widget if it
  // were absent.
  ASSERT_EQ(window->pgCntrl2->count(), tabs + 1);
  EXPECT_EQ(window->pgCntrl2->tabText(tabs), "Per Base Sequence Quality");
  EXPECT_EQ(window->pgCntrl2->currentIndex(), tabs);
  QWidget* tab = window->pgCntrl2->widget(tabs);
  // The charts are the same widgets as before, moved under the new tab and not copied. The fold
  // panel has lost its content, so it is hidden.
  EXPECT_TRUE(tab->isAncestorOf(window->Graphs->crtPerBaseQ1));
  EXPECT_TRUE(tab->isAncestorOf(window->Graphs->crtPerBaseQ2));
  EXPECT_TRUE(window->Graphs->fldGraph[3]->isHidden());
  // "Expand all" expands the other five; the expanded one stays where it is.
  window->actExpandAll->trigger();
  // One tab from the button and five from the action. A graph that is already expanded must not
  // get a second tab.
  EXPECT_EQ(window->pgCntrl2->count(), tabs + 6);
  // The expected title ends in the middle of a word; like the first tab's it is 25 characters
  // long.
  EXPECT_EQ(window->pgCntrl2->tabText(tabs + 1), "Per sequence quality scor");
}

TEST(WorkbenchGraphs, PerBaseContentIsEachBasesShareRoundedAt51) {
  TFastQChart chart;
  // The curves must exist before drawing and in this order, since the checks below read A, C, G, T
  // and N as curves 0 to 4.
  for (const char* name : {"A", "C", "G", "T", "N"})
    chart.CreateCurve(name, Qt::black, {plConnLines});
  // One of three gives 33.3, drawn as 33. The three shares then add up to 99, and nothing is
  // adjusted to reach 100.
  TBasesRec third;
  third.A = third.C = third.G = 1;
  TBasesRec mostlyT;
  mostlyT.T = 3;
  mostlyT.N = 1;
  // The middle position has no bases at all and must give 0 on every curve instead of a division
  // by zero.
  TGraphPanels::DrawPerBaseContent(chart, {third, TBasesRec{}, mostlyT});
  EXPECT_EQ(chart.Curve(0).DataPoints, (TDataPoints{33, 0, 0}));
  EXPECT_EQ(chart.Curve(1).DataPoints, (TDataPoints{33, 0, 0}));
  EXPECT_EQ(chart.Curve(2).DataPoints, (TDataPoints{33, 0, 0}));
  // Read across the positions: no T, no bases, then 3 of 4 = 75. The N curve shows the remaining
  // 25.
  EXPECT_EQ(chart.Curve(3).DataPoints, (TDataPoints{0, 0, 75}));
  EXPECT_EQ(chart.Curve(4).DataPoints, (TDataPoints{0, 0, 25}));
}

TEST(WorkbenchGraphs, ChartsShowTheStatisticsOfThePass) {
  platform::ScopedRecordingUI ui;
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  const TCubeProces& engine = *window->Container1();
  TGraphPanels& g = *window->Graphs;
  // Curve 0 shows the reads before filtering and curve 1 those after it.
  ASSERT_EQ(g.Chart1->CurveCount(), 2);
  EXPECT_EQ(g.Chart1->Curve(0).DataPoints, engine.Before.PerSeqQV);
  EXPECT_EQ(g.Chart2->Curve(1).DataPoints, engine.After.SeqLenDist);
  EXPECT_EQ(g.crt6SeqDupe->Curve(0).DataPoints, engine.MXSeqDupe1);
  ASSERT_EQ(g.crtPerBaseQ1->CurveCount(), 4);
  // For the average only the number of points is compared, one for each position.
  EXPECT_EQ(g.crtPerBaseQ1->Curve(2).DataPoints.size(), engine.Before.QAv.size());
  // The whiskers' and bars' upper ends go first: the chart sizes its Y axis from the first points
  // of each series, so the 90th percentile stays inside the picture.
  const TDataPoints q90(engine.Before.Q90.begin(), engine.Before.Q90.end());
  // Copied into the chart's own point type so that whole series can be compared.
  const TDataPoints q10(engine.Before.Q10.begin(), engine.Before.Q10.end());
  EXPECT_EQ(g.crtPerBaseQ1->Curve(0).DataPoints, q90);
  EXPECT_EQ(g.crtPerBaseQ1->Curve(0).DataPoints2, q10);
  EXPECT_EQ(g.crtPerBsCont->CurveCount(), 5);
  // One label for each duplication level; the last is open-ended and takes in all counts above
  // 10K.
  EXPECT_EQ(g.crt6SeqDupe->XAxis.Labels.size(), 35u);
  EXPECT_EQ(g.crt6SeqDupe->XAxis.Labels.back(), ">10K");
  // Reads of 100 bases or more: the GC curves are dots joined by lines.
  EXPECT_TRUE(g.crtPerSeqGC->Curve(0).PlotType.Has(plConnLines));
  // The table goes to the clipboard whole, header included.
  window->actCopyOverRep->trigger();
  // Starting with the header text shows that the copy begins at the grid's header row and not at
  // the first sequence.
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Overrepresented sequence,Count (Before),"))
      << copied.toStdString();
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

// "Apply && save" proposes the input's name with its number raised; whatever extension the user
// types, the chosen filter's replaces it.
TEST(WorkbenchWindow, ApplyAndSaveWritesTheKeptReadsInTheChosenFormat) {
  platform::ScopedRecordingUI ui;
  const auto reads = testing_support::WriteTestFile(
      "data/sample.fq", testing_support::ReadFileBytes(testing_support::TestDataDir() /
                                                       "fastq/longreads_original_sanger.fastq"));
  auto window = testing::StartedWindow(reads.string());
  ASSERT_NE(window->Container1(), nullptr);
  std::string proposed, filter;
  // Replaces the file dialog, which would block the test. File arrives with the proposal and
  // leaves with the choice, and returning true stands for the user's confirmation.
  window->AskSaveFile = [&](const std::string& Title, const std::string& Filter, std::string& File,
                            int& FilterIndex) {
    EXPECT_EQ(Title, "Save processed file as...");
    proposed = File;
    filter = Filter;
    // The typed extension fits none of the filters, so what is written has to follow the filter
    // index. That index counts from 1, which makes this FASTA.
    File = (TestHome() / "data/sample0.txt").string();
    FilterIndex = 1;
    return true;
  };
  window->btnRefreshSaveClick();
  // The file is complete only after the pass has ended, so nothing is read before.
  window->WaitIdle();
  // "sample" ends in no number, so 0 is added; the proposal keeps the input's folder and
  // extension.
  EXPECT_EQ(proposed, (TestHome() / "data/sample0.fq").string());
  EXPECT_EQ(filter, "FASTA files|*.fasta|FASTAQ files|*.fq;*.fastQ");
  // The extension is written in capitals although the filter says "*.fasta", which matters where
  // file names are case-sensitive.
  const auto output = TestHome() / "data/sample0.FASTA";
  EXPECT_EQ(window->stsPanels[4]->text().toStdString(), "Saved as: " + output.string());
  const std::string fasta = ReadFileBytes(output);
  EXPECT_EQ(fasta.rfind(">", 0), 0u) << fasta.substr(0, 40);
  // Each record has one ">" at its header, so ten of them mean that the default filters keep all
  // ten sample reads.
  EXPECT_EQ(std::count(fasta.begin(), fasta.end(), '>'), 10);
}

TEST(WorkbenchWindow, EscapeStopsAPassThatRuns) {
  platform::ScopedRecordingUI ui;
  const std::string reads = testing::SampleCopy("fastq/longreads_original_sanger.fastq");
  auto window = testing::StartedWindow();
  window->OpenReadsFile(reads);
  // Without a running pass the key would have nothing to stop, and the rest of the test would
  // prove nothing.
  ASSERT_TRUE(window->Busy());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to a child widget and not to the window: Escape has to work wherever the focus is.
  QApplication::sendEvent(window->Explorer, &escape);
  window->WaitIdle();
  EXPECT_EQ(window->Container1(), nullptr);
  EXPECT_NE(window->windowTitle().indexOf(" - Aborted"), -1);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

TEST(WorkbenchWindow, ToolTabsFollowTheViewerAndTheirKeysBringThemUp) {
  platform::ScopedRecordingUI ui;
  auto window = testing::StartedWindow();
  QStringList tabs;
  for (int i = 0; i < window->pgCntrl2->count(); ++i)
    tabs << window->pgCntrl2->tabText(i);
  // "&&" is Qt's notation for a visible ampersand, and the blank at the end belongs to the last
  // title. Order matters too, since the selected tab is saved by index.
  EXPECT_EQ(tabs.join('|').toStdString(),
            "Clipping && filtering|Sequence viewer|Split/Convert|Demultiplex file|"
            "Overrepresented/Contaminants|Clustering && dereplication ");
  // Starts from another page, so each action has to bring up the main page as well as its tool
  // tab.
  window->pgCntrl->setCurrentWidget(window->tabInfo);
  window->actDemultiplex->trigger();
  EXPECT_EQ(window->pgCntrl->currentWidget(), window->tabMain);
  EXPECT_EQ(window->pgCntrl2->currentWidget(), window->tabDemux);
  window->actCutFile->trigger();
  EXPECT_EQ(window->pgCntrl2->currentWidget(), window->tabConvertors);
  // ">>" takes the explorer's file.
  const std::string reads = testing::SampleCopy("fastq/longreads_original_sanger.fastq");
  // The file is only selected in the explorer, not opened, so the button must work without a
  // loaded file.
  window->Explorer->ShowFileInExplorer(reads);
  window->Tools->btnImportFile2->click();
  EXPECT_EQ(window->Tools->edtConvInp->text().toStdString(), reads);
}

// A tool run from its tab, then the window closes cleanly.
TEST(WorkbenchWindow, ClosesCleanlyAfterATool) {
  platform::ScopedRecordingUI ui;
  const std::string reads = testing::SampleCopy("fastq/longreads_original_sanger.fastq");
  auto window = testing::StartedWindow(reads);
  window->actConvertFormat->trigger();
  window->Tools->edtConvInp->setText(QString::fromStdString(reads));
  window->Tools->btnConvert->click();
  // The tool's work has to end before its output is looked for and before the window is closed.
  window->WaitIdle();
  QApplication::processEvents();
  // The output lies beside the input and takes its name with "-converted" added.
  EXPECT_TRUE(
      std::filesystem::exists(TestHome() / "reads/longreads_original_sanger-converted.fasta"));
  window->close();
  // Destroys the window inside the test, so that a crash during clean-up is reported here and not
  // after it.
  window.reset();
  SUCCEED();
}

TEST(WorkbenchWindow, SavesTheReportWithItsSixPictures) {
  platform::ScopedRecordingUI ui;
  auto window = testing::StartedWindow();
  // The action is disabled while no file is loaded. Enabling it by hand is the only way to reach
  // the handler's own check.
  window->actSaveReport->setEnabled(true);
  window->actSaveReport->trigger();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "No file loaded!");

  window->OpenReadsFile(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  window->WaitIdle();
  std::filesystem::path proposed;
  // This stays in place for both reports, so the second trigger overwrites the first proposal.
  window->AskSaveFile = [&](const std::string& Title, const std::string&, std::string& File, int&) {
    EXPECT_EQ(Title, "Save report as...");
    proposed = File;
    // No extension and a folder the test has not created: the report has to add ".htm" and make
    // the folder itself.
    File = (TestHome() / "report/run").string();
    return true;
  };
  window->actSaveReport->trigger();
  // The first report is proposed beside the reads.
  EXPECT_EQ(proposed, TestHome() / "reads/longreads_original_sanger.htm");
  const std::string page = ReadFileBytes(TestHome() / "report/run.htm");
  EXPECT_NE(page.find("longreads_original_sanger.fastq"), std::string::npos);
  EXPECT_NE(page.find("Total reads: 10"), std::string::npos);
  for (int i = 1; i <= 6; ++i) {
    const std::string png = ReadFileBytes(TestHome() / ("report/" + std::to_string(i) + ".png"));
    // A PNG file starts with one non-text byte followed by the letters "PNG", so this recognises a
    // real picture and not just a file of that name.
    EXPECT_EQ(png.substr(1, 3), "PNG") << i;
  }
  // Every placeholder of the template is filled, and the page is valid HTML.
  EXPECT_FALSE(std::regex_search(page, std::regex("#[A-Za-z]+#")));
  std::string out;
  // Starts at a failure value, so the 0 expected below has to come from the command.
  int status = -1;
  ASSERT_TRUE(command_test::RunCommand("xmllint --html --noout '" +
                                           (TestHome() / "report/run.htm").string() + "' 2>&1",
                                       out, status));
  EXPECT_EQ(status, 0) << out;
  // The command also sends its error output here, so a warning fails the test even when the exit
  // status is 0.
  EXPECT_EQ(out, "");
  // The next report is proposed where the last one went.
  window->actSaveReport->trigger();
  // Only the folder is remembered. The name is taken from the reads again, not from the "run"
  // chosen before.
  EXPECT_EQ(proposed, TestHome() / "report/longreads_original_sanger.htm");
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

TEST(WorkbenchReadList, ShowsTheReadsAndCopiesTheCurrentOne) {
  platform::ScopedRecordingUI ui;
  auto window =
      testing::StartedWindow(testing::SampleCopy("fastq/longreads_original_sanger.fastq"));
  TNGLister& list = *window->Lister;
  EXPECT_TRUE(window->tabSeqViewer->isEnabled());
  EXPECT_TRUE(window->btnNextPage->isEnabled());
  EXPECT_FALSE(window->btnJumpPage->isEnabled()) << "jumping to a page is not offered";
  EXPECT_FALSE(window->spnJumpPage->isEnabled());
  // The list works on the window's own engine and not on a copy, so it must be given the new one
  // after a pass and released on closing.
  EXPECT_EQ(list.Container(), window->Container1());
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(window->lblCurPage->text().toStdString(), list.GetCurPage());
  // Row 0 is the header, so this selects the first read.
  list.SetRow(1);
  const std::string name = list.GetNameCurItem();
  // With an empty name the clipboard check below could pass without anything having been copied.
  ASSERT_FALSE(name.empty());
  window->actCopyName->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), name);
  EXPECT_EQ(window->stsPanels[4]->text(), "Name copied to clipboard");
  // Copying also brings the viewer to the front, where the user sees which read was meant.
  EXPECT_EQ(window->pgCntrl2->currentWidget(), window->tabSeqViewer);
  window->actCopyBases->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), list.GetBasesCurItem());
  window->actCopyAsFasta->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), list.GetAsFasta());
  EXPECT_EQ(window->stsPanels[4]->text(), "Sample copied to clipboard as FASTA");
  window->actShowNo->trigger();
  EXPECT_TRUE(list.ShowNumbers());
  // Applying the filters again hands the engine to the list anew; closing empties it.
  window->actApplyFiltersExecute();
  window->WaitIdle();
  EXPECT_EQ(list.Container(), window->Container1());
  window->CloseReadsFile();
  // The list must let go of the engine here, since the window no longer holds it.
  EXPECT_EQ(list.Container(), nullptr);
  EXPECT_EQ(window->lblCurPage->text(), "Page 0/0");
}

// A new row height refills the list: as many rows as now fit, none cut off, none missing.
TEST(WorkbenchReadList, RowHeightRefitsTheRows) {
  platform::ScopedRecordingUI ui;
  std::string reads;
  // Numbered names let a row be traced back to its read. At the smallest height below, 300 rows
  // need 2400 pixels, so the file should not run out before the list is full.
  for (int i = 0; i < 300; ++i)
    reads += "@read" + std::to_string(i) + "\nACGTACGTACGTACGTACGT\n+\n!#5?IIIIIIIIIIIIIIII\n";
  auto window =
      testing::StartedWindow(testing_support::WriteTestFile("reads/many.fastq", reads).string());
  window->show();
  window->pgCntrl->setCurrentWidget(window->tabMain);
  window->pgCntrl2->setCurrentWidget(window->tabSeqViewer);
  QApplication::processEvents();
  TNGLister& list = *window->Lister;
  ASSERT_NE(window->Container1(), nullptr);
  ASSERT_EQ(list.Container(), window->Container1());
  // A viewport that was not laid out would fit hardly any rows, and the loop would then prove
  // little.
  ASSERT_GT(list.viewport()->height(), 200) << list.height() << " " << list.isVisible();
  // Goes from high to low and back up, so that rows have to be both added and taken away.
  for (int height : {40, 8, 15}) {
    window->spnRowHeight->setValue(height);
    EXPECT_EQ(list.DefaultRowHeight(), height);
    EXPECT_EQ(list.RowCount(), list.RowsThatFit()) << height;
    // The header takes row 0 and the names count from 0, so the last of 26 rows, row 25, shows
    // "read24".
    EXPECT_EQ(list.CellText(TNGLister::colName, list.RowCount() - 1),
              "read" + std::to_string(list.RowCount() - 2))
        << height;
  }
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

// Sparse files of exactly 100 MiB and one byte more: only the larger shows the reminder.
TEST(WorkbenchWindow, SurveyReminderOnlyForFilesAbove100MiB) {
  platform::ScopedRecordingUI ui;
  auto window = testing::StartedWindow();
  // The sizes are 100 * 1024 * 1024 bytes and one more, the two sides of the exclusive limit.
  for (const auto& [size, shown] : {std::pair{104857600LL, false}, {104857601LL, true}}) {
    const auto file = TestHome() / ("big" + std::to_string(size) + ".fastq");
    { std::ofstream(file).put('@'); }
    // Extends the one-byte file without writing its content, so no 100 MiB have to be stored. The
    // "@" put there first is how a FASTQ record begins.
    std::filesystem::resize_file(file, static_cast<uintmax_t>(size));
    window->OpenReadsFile(file.string());
    // Checked straight after opening, while the pass has not ended: the reminder belongs to the
    // time of waiting.
    EXPECT_EQ(!window->lblTakeSurvey->isHidden(), shown) << size;
    // Ends the pass early, since the result of reading such a file is of no interest here.
    window->UserAbort();
    window->WaitIdle();
  }
  // Switched off, it never shows.
  window->chkTakeSurvey->setChecked(false);
  // The larger file from the loop, which did show the reminder, so only the switch can account for
  // the difference.
  window->OpenReadsFile((TestHome() / "big104857601.fastq").string());
  EXPECT_TRUE(window->lblTakeSurvey->isHidden());
  window->UserAbort();
  window->WaitIdle();
}

} // namespace
} // namespace quillon
