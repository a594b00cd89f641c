/*
 * Drives a TContigGrid as a user would and checks the result in three places: the grid's own
 * state, the assembly job behind it, and the painted pixels or recorded message boxes. A test
 * first adds reads to the job, then calls Show, which builds the contig, ties the grid to the job
 * and lays it out; cells have usable positions only after that. Mouse and key events are then sent
 * straight to the viewport, the grid or its cell editor. Grid columns count from 1, as column 0
 * holds the names, so base i of a read lies in column offset + i.
 */
#include "apps/dnawelto/ui/ContigGrid.h"

#include "Jobs.h"

#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/csWindowMetrics.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::MakeRead;
using dnawelto_testing::RandomBases;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

// Both DeleteBases and DeleteCol are expected to show exactly this text, so a change of wording in
// the grid has to be repeated here.
constexpr const char* kZeroLength = "Cannot delete selected bases as this will result in a "
                                    "zero-length sample. Operation aborted.";

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// its effects can be checked on the next line. button is the one that changed, buttons those held
// down during the event; a move therefore passes NoButton for the first.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, mods);
  QApplication::sendEvent(widget, &event);
}

// The text matters as well as the key code: the editor tests pass the small letter here to see it
// arrive in the read as a capital.
void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers mods = {},
         const QString& text = {}) {
  QKeyEvent event(type, key, mods, text);
  QApplication::sendEvent(widget, &event);
}

// The job keeps a pointer to the log and the grid one to the job, so the members are declared in
// the order log, job, grid. Destruction runs the other way and the grid goes first, while what it
// points to still exists.
class ContigGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The colours must be in place before the first Add, because Add already applies them to the
    // new read.
    dnawelto_testing::SetDefaultColours(job);
    job.ProjName = "/data/demo.WeltoProj";
  }

  // Puts a read into the job and returns the job's own object, not a copy, so a test can change it
  // or watch it later. Several tests hold such references over further Add calls and over edits,
  // which relies on the job keeping its reads at fixed addresses. trimLeft and trimRight leave
  // bases at that end untrusted.
  sequence::TCubeStream& Add(const std::string& bases, int offset, const std::string& name,
                             int trimLeft = 0, int trimRight = 0) {
    auto& read = *job.getCub(job.Add(MakeRead(log, bases, offset, name, trimLeft, trimRight)));
    job.ApplyColors(read);
    return read;
  }
  // Builds the contig and shows the job, as the assembly window does.
  void Show(int width = 600) {
    // The order counts: the contig has to exist and AsmJob has to be set before ShowJobLines turns
    // the job into rows. processEvents then lets the pending layout and paint events run, so that
    // cell positions and scroll bars are settled when the test goes on.
    job.BuildContigLine();
    grid.AsmJob = &job;
    grid.ShowJobLines();
    grid.resize(width, 200);
    grid.show();
    QApplication::processEvents();
  }
  // The centre of the cell at the present scroll position, so it has to be asked for anew after
  // the grid has scrolled.
  QPoint At(int col, int row) const { return grid.CellRect(col, row).center(); }
  void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(grid.viewport(), QEvent::MouseButtonPress, At(col, row), button, button);
    Mouse(grid.viewport(), QEvent::MouseButtonRelease, At(col, row), button, Qt::NoButton);
  }
  // Renders the viewport and takes the bottom right corner of the cell, where the background shows
  // rather than the letter. The mask drops the alpha byte, leaving plain red, green and blue to
  // compare.
  QRgb Pixel(int col, int row) {
    const QRect cell = grid.CellRect(col, row);
    return grid.viewport()->grab().toImage().pixel(cell.right(), cell.bottom()) & 0xFFFFFF;
  }
  // Boxes pile up over the whole test. An unchanged count after a further step therefore proves
  // that this step raised no message.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.Boxes())
      texts.push_back(box.text);
    return texts;
  }

  // Records message boxes in place of showing them, so a refused operation does not stop the test
  // to wait for a click.
  platform::ScopedRecordingUI ui;
  foundation::TRamLog log;
  assembly::TAsmJob job{&log};
  TContigGrid grid;
};

TEST_F(ContigGridTest, AOneReadJobShowsTheReadTheRulerAndTheContig) {
  Add(RandomBases(40, 1), 0, "read1");
  Show();
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.RulerLine, 1);
  EXPECT_EQ(grid.ContigLine, 2);
  EXPECT_EQ(grid.GetCub(0), job.getCub(0));
  EXPECT_EQ(grid.GetCub(1), nullptr);
  EXPECT_EQ(grid.GetCub(2), job.Contig());
  EXPECT_EQ(grid.Cells(0, 1), "Ruler (x10)");
  EXPECT_EQ(grid.Cells(0, 2), "CONTIG");
  EXPECT_EQ(grid.ColCount(), 41);
  EXPECT_EQ(grid.GridLine2AsmLine(2), 1);
  EXPECT_TRUE(grid.IsInputLine(0));
  EXPECT_FALSE(grid.IsInputLine(2));
  // Three rows of 13 pixels and 5 more make 44, to which the scroll bar adds its thickness only
  // when there is one.
  EXPECT_EQ(grid.WantedHeight(),
            3 * 13 + 5 +
                (foundation::HasHScrollBar(&grid) ? foundation::GetVScrollWidth(&grid) : 0));
}

TEST_F(ContigGridTest, TheChromatogramEditorWantsItsTwoRowsAndItsScrollBarOnly) {
  Add(RandomBases(40, 1), 0, "read1");
  // Both the job and the grid carry the viewer type, and both are set before Show so that the rows
  // are built for this mode. The height then includes the scroll bar without asking whether it is
  // visible.
  job.ViewerType = grid.ViewerType = assembly::viSingleChroma;
  Show();
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.WantedHeight(), 2 * 13 + 5 + foundation::GetVScrollWidth(&grid));
}

TEST_F(ContigGridTest, HintsTellWhatACellHolds) {
  // Cells 1..7 of r1 hold two gaps: its cell 7 is its fifth letter.
  auto& read = Add("AC-G-TA" + RandomBases(20, 2), 3, "r1");
  // The first two bases are untrusted, and base 8 gets a quality of 10 below, which gives the two
  // special quality hints in the table.
  auto& poor = Add(RandomBases(30, 3), 0, "r2", 2, 0);
  poor.setQV(8, 10);
  read.SetComment("> first read");
  Show();
  // The expected name hint uses the comment as the read returns it, so the test does not depend on
  // how SetComment stores the text.
  const std::string comment = read.Comment();
  const struct {
    int col, row;
    std::string hint;
  } cases[] = {
      {10, 0, " A\r\n Quality: 40\r\n Base pos: 5(7)"},
      {4, 0, " A\r\n Quality: 40\r\n Base pos: 1"},
      {6, 0, "     GAP     "},
      {2, 0, "File: r1.fasta"},
      {0, 0, "File: r1.fasta\r\n" + comment + "\r\n[Forward]"},
      {1, 1,
       " " + std::string(1, char(poor.getBase(1))) +
           "\r\n Quality: 40 (untrusted)\r\n Base pos: 1"},
      {8, 1,
       " " + std::string(1, char(poor.getBase(8))) + "\r\n Quality: low (10)\r\n Base pos: 8"},
      {20, 2, " 20"},
      {0, 2, " Ruler"},
      {0, 3, "[Contig]\r\n" + job.ContigName()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grid.HintText(c.col, c.row), c.hint) << c.col << "," << c.row;
  EXPECT_EQ(grid.HintText(1, 3), "No consensus"); // only r2's untrusted bases lie there
  // Columns 1 and 2 hold nothing but r2's untrusted bases, so the contig counts from column 3 and
  // column 10 is its eighth position. Only the parts of the hint that matter here are checked.
  const std::string contigHint = grid.HintText(10, 3);
  EXPECT_EQ(contigHint.rfind(" Contig\r\n", 0), 0u) << contigHint;
  EXPECT_NE(contigHint.find(" Base position: 8"), std::string::npos) << contigHint;

  // The label under the mouse shows the text and a blank.
  Mouse(grid.viewport(), QEvent::MouseMove, At(10, 0), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(grid.HintLabel()->isVisible());
  EXPECT_EQ(grid.HintLabel()->text(), QStringLiteral(" A\n Quality: 40\n Base pos: 5(7) "));
  EXPECT_GT(grid.HintLabel()->x(), At(10, 0).x());
  // On the grid the hint is pale yellow, as a hint window.
  const QImage shown = grid.viewport()->grab().toImage();
  // The sample is taken one pixel inside the label's lower left corner, clear of both its edge and
  // its text.
  const QRect hint = grid.HintLabel()->geometry();
  EXPECT_EQ(QColor(shown.pixel(hint.left() + 1, hint.bottom() - 1)).name(), "#ffffaf");
}

TEST_F(ContigGridTest, ReadNamesAreCutInTheMiddleSoBothEndsShow) {
  Add(RandomBases(40, 1), 0, "Dmel_BBDCN941-10_1_F");
  Add(RandomBases(40, 2), 2, "Dmel_BBDCN941-10_2_R");
  Show();
  grid.SetFirstCellSize(110); // the settings' default header length
  ASSERT_EQ(grid.ColWidths(0), 110);
  // The names differ only near their ends, so cutting off the tail would make both headers look
  // alike. The name gets 110 - 20 = 90 pixels, and the ellipsis counts towards that width too.
  const int room = grid.ColWidths(0) - 20;
  const QString forward = TContigGrid::FittedName("Dmel_BBDCN941-10_1_F", grid.font(), room);
  const QString reverse = TContigGrid::FittedName("Dmel_BBDCN941-10_2_R", grid.font(), room);
  EXPECT_NE(forward, reverse);
  for (const QString& shown : {forward, reverse}) {
    EXPECT_TRUE(shown.startsWith("Dmel_")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString(); // cut, with an ellipsis
    EXPECT_LE(QFontMetrics(grid.font()).horizontalAdvance(shown), room);
  }
  EXPECT_TRUE(forward.endsWith("_F"));
  EXPECT_TRUE(reverse.endsWith("_R"));
  // A name that fits is shown whole.
  EXPECT_EQ(TContigGrid::FittedName("r1", grid.font(), room), "r1");
}

TEST_F(ContigGridTest, TheRulerRowCannotBecomeCurrent) {
  Add(RandomBases(40, 4), 0, "read1");
  Show();
  // Sets a known cursor first, so that each refused move below can be told from one that lands
  // elsewhere. Key_Down from row 0 would reach the ruler in row 1 and must leave the cursor where
  // it is.
  ASSERT_TRUE(grid.FocusCell(5, 0, false));
  Click(8, grid.RulerLine);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.Col(), 5);
  EXPECT_FALSE(grid.FocusCell(8, grid.RulerLine, false));
  Key(&grid, QEvent::KeyPress, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 0);
  Click(8, 2); // the contig row below the ruler is fine
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 8);
}

TEST_F(ContigGridTest, EachCellIsPaintedInItsSamplesColour) {
  auto& read = Add(RandomBases(40, 5), 0, "read1", 3, 0);
  read.setQV(12, 5);
  Show();
  EXPECT_EQ(read.getColorB(2), 0xC0C0C0u);  // trimmed
  EXPECT_EQ(read.getColorB(12), 0xC0D8E8u); // low quality
  // One column of each kind: untrusted, low quality and ordinary. The read starts at offset 0, so
  // column and base number are the same.
  for (int col : {2, 12, 20})
    EXPECT_EQ(Pixel(col, 0), RgbOf(read.getColorB(col)) & 0xFFFFFF) << col;
  for (int col : {12, 20})
    EXPECT_EQ(Pixel(col, 2), RgbOf(job.Contig()->getColorB(col)) & 0xFFFFFF) << col;
  EXPECT_EQ(job.Contig()->getBase(2), u'.'); // no consensus over untrusted bases: white
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(31, grid.RulerLine), 0xFFFFFFu);
  // A selected base takes the gradient: green at its top, nearly white at its bottom.
  grid.Select(0, 20, 22);
  // Column 21 is the middle of the selection 20 to 22, so neither of its ends is sampled. The
  // limits are loose because only the run of the gradient matters, not its exact shades.
  const QRect cell = grid.CellRect(21, 0);
  const QImage image = grid.viewport()->grab().toImage();
  const QRgb top = image.pixel(cell.right(), cell.top());
  const QRgb bottom = image.pixel(cell.right(), cell.bottom());
  EXPECT_GT(qGreen(top), 100);
  EXPECT_LT(qRed(top), 40);
  EXPECT_GT(qRed(bottom), 200);
}

TEST_F(ContigGridTest, DeletingBasesStopsBeforeAReadWouldBeEmpty) {
  auto& read = Add(RandomBases(20, 6), 0, "read1");
  Add(RandomBases(30, 7), 0, "read2");
  Show();
  grid.SetCursorPos(3);
  // Removing 15 of 20 bases leaves 5 and is refused as a whole; removing 14 leaves 6 and is
  // carried out. The pair pins the limit from both sides.
  grid.Select(0, 1, 15); // five trusted bases would be left
  grid.DeleteBases(0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kZeroLength});
  EXPECT_EQ(read.NoOfBases(), 20);
  grid.Select(0, 1, 14); // six: the deletion goes on
  grid.DeleteBases(0);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(read.NoOfBases(), 6);
  EXPECT_EQ(grid.Col(), 1); // on the base that moved into the first selected column
  EXPECT_EQ(grid.SelectionLength(), 1);
}

TEST_F(ContigGridTest, ExportAlignmentWritesTheGoldenFile) {
  // r1 covers columns 1 to 12 and r2 columns 7 to 19, so the export has to deal with an overlap, a
  // gap and loose ends on both sides. The comparison is byte for byte, line ends included.
  Add("ACGTACGTACGT", 0, "r1");
  Add("ACG-ACGTTTGCA", 6, "r2");
  Show();
  const fs::path file = TestHome() / "alignment.txt";
  grid.ExportAlignment(file.string());
  const fs::path golden =
      fs::path(QUARN_SOURCE_DIR) / "apps/dnawelto/tests/ui/golden/ExportAlignment.txt";
  EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(golden));
}

TEST_F(ContigGridTest, CopiedSelectionsLeaveOutGapsOnRequest) {
  Add("AA-CAAAAAAAAAA", 0, "r1");
  Show();
  // Columns 2 to 4 hold A, a gap and C, so the flag decides between AC and A-C. Copying the contig
  // drops the gap as well: 14 columns give 13 letters.
  grid.Select(0, 2, 4);
  grid.CopySelectedToClipboard(true);
  EXPECT_EQ(foundation::GetClipboardText(500), "AC");
  grid.CopySelectedToClipboard(false);
  EXPECT_EQ(foundation::GetClipboardText(500), "A-C");
  grid.CopyContigToClipboard();
  EXPECT_EQ(foundation::GetClipboardText(500), "AACAAAAAAAAAA");
}

TEST_F(ContigGridTest, EditsAreSavedInTheProjectAndShownAgainOnLoad) {
  const std::string bases = RandomBases(120, 8);
  Add(bases, 0, "r1");
  Add(bases.substr(30), 30, "r2");
  // Moves the project into the test's own directory before anything is saved.
  job.ProjName = (TestHome() / "edits.WeltoProj").string();
  Show();
  // With two reads the rows are r1, r2, ruler and contig, so the contig is row 3, the number
  // expected in the callback's text below.
  const int contigRow = grid.RowCount() - 1;
  const char16_t contigOld = grid.getBase(50, contigRow);
  // The new letter is chosen to differ from the old one, as replacing a base by itself would prove
  // nothing.
  const char16_t contigNew = contigOld == u'A' ? u'C' : u'A';
  const char16_t readOld = grid.getBase(10, 0);
  const char16_t readNew = readOld == u'G' ? u'T' : u'G';
  std::vector<std::string> told;
  // The callback writes to a local of this test, but the grid lives until the fixture is
  // destroyed, so nothing may edit a base after the test body has ended.
  grid.OnBaseEdited = [&](int col, int row, char16_t from, char16_t to) {
    told.push_back(std::to_string(col) + "," + std::to_string(row) + ":" + char(from) + char(to));
  };
  grid.ReplaceBase(50, contigRow, contigNew);
  grid.ReplaceBase(10, 0, readNew);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "50,3:" + std::string(1, char(contigOld)) + char(contigNew));
  EXPECT_EQ(job.EditCount(), 1);
  ASSERT_TRUE(job.SaveToFile(job.ProjName));

  foundation::TRamLog log2;
  assembly::TAsmJob loaded(&log2);
  ASSERT_TRUE(loaded.LoadFromFile(job.ProjName));
  // Declared after the job it points to, so it is destroyed first.
  TContigGrid shown;
  shown.AsmJob = &loaded;
  shown.ShowJobLines();
  EXPECT_EQ(shown.getBase(50, contigRow), contigNew);
  EXPECT_EQ(shown.getOrigBase(50, contigRow), contigOld);
  EXPECT_EQ(shown.getBase(10, 0), readNew);
  EXPECT_EQ(shown.getOrigBase(10, 0), readOld);
  EXPECT_NE(shown.HintText(10, 0).find("Base was edited.  Original base: " +
                                       std::string(1, char(readOld))),
            std::string::npos);
  // The contig edit survives a consensus recomputation of the loaded job.
  loaded.ConsensFrom(0);
  EXPECT_EQ(shown.getBase(50, contigRow), contigNew);
}

TEST_F(ContigGridTest, DeleteColRemovesTheColumnsFromEveryReadOrFromNone) {
  // All four reads are cut from one sequence at their own offsets, so they agree in every column
  // and the outcome of a deletion can be worked out from the region alone.
  const std::string region = RandomBases(60, 9);
  auto& r0 = Add(region.substr(0, 40), 0, "r0");
  auto& r1 = Add(region.substr(5, 40), 5, "r1");
  // Begins inside the columns; only its bases 1..8 (columns 18..25) are trusted.
  auto& r2 = Add(region.substr(17, 25), 17, "r2", 0, 17);
  auto& r3 = Add(region.substr(25, 35), 25, "r3"); // right of the columns
  Show();
  // Of columns 16 to 20, r2 holds only 18 to 20, its bases 1 to 3. Taking them from its trusted
  // bases 1 to 8 leaves five, which is too few, so the other reads must stay whole as well.
  grid.SetCursorPos(16);
  grid.Select(0, 16, 20);

  // r2 would keep five trusted bases: nothing is deleted anywhere.
  grid.DeleteCol(16);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kZeroLength});
  EXPECT_EQ(r0.NoOfBases(), 40);
  EXPECT_EQ(r1.NoOfBases(), 40);
  EXPECT_EQ(r2.NoOfBases(), 25);
  EXPECT_EQ(r3.AsmOffset(), 25);

  // Once r2 is trusted throughout, every read loses the five columns and stays in line.
  for (int b = 1; b <= r2.NoOfBases(); ++b)
    r2.setBaseGr(b, false);
  const int columnsBefore = grid.ColCount();
  grid.DeleteCol(16);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(grid.ColCount(), columnsBefore - 5);
  // Columns 16 to 20 are the indexes 15 to 19 of the region, counted from 0. Leaving them out
  // gives what the alignment must now spell.
  const std::string expected = region.substr(0, 15) + region.substr(20);
  for (const sequence::TCubeStream* read : {&r0, &r1, &r2, &r3})
    for (int i = 1; i <= read->NoOfBases(); ++i) {
      const int column = read->AsmOffset() + i - 1; // matrix column
      ASSERT_EQ(char(read->getBase(i)), expected[size_t(column)]) << read->ShortName() << " " << i;
    }
  // Only deleted columns to the left of a read move it: two of them, 16 and 17, lie before r2, so
  // 17 becomes 15, while all five lie before r3, so 25 becomes 20.
  EXPECT_EQ(r2.AsmOffset(), 15);
  EXPECT_EQ(r3.AsmOffset(), 20);
  EXPECT_EQ(job.Contig()->ContigBases(), expected.substr(0, size_t(job.CellCount())));
  EXPECT_EQ(grid.Col(), 16);
}

TEST_F(ContigGridTest, ExportAllNeverWritesOneFileOverAnother) {
  const fs::path out = TestHome() / "out";
  fs::create_directories(out);
  // This file is the source of read y and lies in the export directory itself, so exporting y
  // under its plain name would destroy the input. The first two reads clash in another way:
  // without their folders both are called x.
  const std::string input = testing_support::WriteTestFile("out/y.fasta", ">y\r\nACGT\r\n");
  Add(RandomBases(20, 10), 0, "a/x");
  Add(RandomBases(20, 11), 2, "b/x");
  auto& own = Add(RandomBases(20, 12), 4, "y");
  own.SetFileName(input);
  Show();
  const std::vector<std::string> written = grid.ExportAll(out.string());
  EXPECT_EQ(written,
            (std::vector<std::string>{(out / "x.fasta").string(), (out / "x (2).fasta").string(),
                                      (out / "y (2).fasta").string()}));
  for (const std::string& file : written)
    EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(ReadFileBytes(input), ">y\r\nACGT\r\n");
}

TEST_F(ContigGridTest, TheInCellEditorTakesALetterAsItsCapital) {
  auto& read = Add("ACGTACGTACGTACGT", 0, "r1");
  Show();
  grid.FocusCell(3, 0, false);
  // The double click opens the editor on column 3, which holds the G of ACGT.
  Mouse(grid.viewport(), QEvent::MouseButtonDblClick, At(3, 0), Qt::LeftButton, Qt::LeftButton);
  QLineEdit* editor = grid.Editor();
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("G"));
  // Keys that are no base change nothing.
  Key(editor, QEvent::KeyRelease, Qt::Key_F1);
  Key(editor, QEvent::KeyRelease, Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1"));
  Key(editor, QEvent::KeyRelease, Qt::Key_U, {}, QStringLiteral("u"));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(read.getBase(3), u'G');
  // The press puts the letter into the editor, the release takes it over and closes the editor.
  // The read keeps the G as the original base.
  Key(editor, QEvent::KeyPress, Qt::Key_T, {}, QStringLiteral("t"));
  Key(editor, QEvent::KeyRelease, Qt::Key_T, {}, QStringLiteral("t"));
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(read.getBase(3), u'T');
  EXPECT_EQ(read.getEdtOrig(3), u'G');

  // Return goes to the grid, not the editor, and opens the editor at the cursor, which is still on
  // column 3. Escape closes it and sets both editor positions to -1 without touching the base.
  Key(&grid, QEvent::KeyPress, Qt::Key_Return);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(grid.EditorAtCol, 3);
  Key(editor, QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(grid.EditorAtCol, -1);
  EXPECT_EQ(grid.EditorAtRow, -1);
  EXPECT_EQ(read.getBase(3), u'T');

  // Called directly, a U is refused with a message. That the list holds this one entry also shows
  // that the u typed into the editor earlier was ignored silently.
  grid.ReplaceBase(3, 0, u'U');
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"U is not a valid base."});
}

TEST_F(ContigGridTest, DragSelectionEndsOnTheLastBaseAndClicksKeepOrCollapseIt) {
  Add(RandomBases(20, 13), 5, "r1"); // columns 6..25
  Add(RandomBases(40, 14), 0, "r2"); // columns 1..40
  Show();
  QWidget* view = grid.viewport();
  Mouse(view, QEvent::MouseButtonPress, At(20, 0), Qt::LeftButton, Qt::LeftButton);
  Mouse(view, QEvent::MouseMove, At(24, 0), Qt::NoButton, Qt::LeftButton);
  // Column 30 lies beyond the read, which ends in column 25, so both the selection and the cursor
  // stop at 25.
  Mouse(view, QEvent::MouseMove, At(30, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(grid.SelStart(), 20);
  EXPECT_EQ(grid.SelEnd(), 25);
  EXPECT_EQ(grid.Col(), 25);
  Mouse(view, QEvent::MouseButtonRelease, At(30, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(grid.LMB);

  Click(22, 0); // inside: the selection stays
  EXPECT_EQ(grid.SelStart(), 20);
  EXPECT_EQ(grid.SelEnd(), 25);
  Click(10, 0); // outside: one cell
  EXPECT_EQ(grid.SelStart(), 10);
  EXPECT_EQ(grid.SelEnd(), 10);
  // With Shift the earlier end at column 10 stays as the anchor and the selection stretches to the
  // clicked cell.
  Mouse(view, QEvent::MouseButtonPress, At(14, 0), Qt::LeftButton, Qt::LeftButton,
        Qt::ShiftModifier);
  EXPECT_EQ(grid.SelStart(), 10);
  EXPECT_EQ(grid.SelEnd(), 14);
  Mouse(view, QEvent::MouseButtonRelease, At(14, 0), Qt::LeftButton, Qt::NoButton);
  Click(14, 1); // another row: one cell there
  EXPECT_EQ(grid.SelLine(), 1);
  EXPECT_EQ(grid.SelectionLength(), 1);
}

TEST_F(ContigGridTest, ScrollingMovesTheCursorOrStretchesADragSelection) {
  Add(RandomBases(400, 20), 0, "r1");
  Show();
  grid.FocusCell(5, 0, false);
  // Column 0 stays in place and does not scroll, so a bar value of 100 puts column 101 at the
  // left. The cursor follows to the middle of the view.
  grid.horizontalScrollBar()->setValue(100); // the user drags the bar
  EXPECT_EQ(grid.LeftCol(), 101);
  EXPECT_EQ(grid.Col(), grid.MiddleColumn());
  grid.SetExtendedSel(true);
  const int cursor = grid.Col();
  grid.horizontalScrollBar()->setValue(150);
  EXPECT_EQ(grid.Col(), cursor); // extended selection: the cursor stays

  // A drag in progress grows to the last visible column when the grid scrolls right.
  grid.FocusCell(160, 0, false);
  Mouse(grid.viewport(), QEvent::MouseButtonPress, At(160, 0), Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(grid.LMB);
  // No mouse move is sent: the scroll alone has to extend the selection from 160 to the last
  // visible column.
  grid.SetLeftCol(170);
  EXPECT_EQ(grid.SelStart(), 160);
  EXPECT_EQ(grid.SelEnd(), 170 + grid.VisibleColCount() - 1);
  Mouse(grid.viewport(), QEvent::MouseButtonRelease, At(200, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ContigGridTest, ANameClickGoesToTheReadsFirstBaseInTheMiddle) {
  Add(RandomBases(300, 15), 0, "r1");
  Add(RandomBases(100, 16), 150, "r2");
  Show();
  // Column 0 is the name cell. r2 starts at offset 150, so its first base is in column 151, and
  // the view scrolls to bring that near the middle.
  Click(0, 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 151);
  EXPECT_EQ(grid.LeftCol(), 151 - grid.VisibleColsNoHrdHalf() + 3); // 70 / 12 = 5.8 columns
  int activated = -1;
  grid.OnActivLineChng = [&](TContigGrid*, int row, TContigGrid::TCub*) { activated = row; };
  Click(0, 0);
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(grid.Col(), 1);
}

TEST_F(ContigGridTest, ColumnInsertionShiftsTheReadsButNotAtColumnOne) {
  auto& r1 = Add("ACGTACGTACGTACGT", 0, "r1");
  auto& r2 = Add("GTACGTACGTAC", 10, "r2");
  Show();
  // At column 1 no read gets longer, though the cursor still steps to column 2.
  grid.FocusCell(1, 0, false);
  grid.InsertColumn();
  EXPECT_EQ(r1.NoOfBases(), 16);
  EXPECT_EQ(grid.Col(), 2);
  // At column 5 r1 receives a gap there, and r2, which begins further right, moves from offset 10
  // to 11. The columns grow from 23, the 22 of the alignment and the name column, to 24.
  grid.SetCursorPos(5);
  grid.InsertColumn();
  EXPECT_EQ(r1.NoOfBases(), 17);
  EXPECT_EQ(r1.getBase(5), u'-');
  EXPECT_EQ(r2.AsmOffset(), 11);
  EXPECT_EQ(grid.ColCount(), 24);
  EXPECT_EQ(grid.Col(), 6);
}

TEST_F(ContigGridTest, MismatchesSearchAndJumpsMoveTheCursor) {
  const std::string bases = RandomBases(60, 17);
  std::string other = bases;
  // Index 30 is column 31, the only place where the reads disagree, so every search for a mismatch
  // has a single possible answer.
  other[30] = other[30] == 'A' ? 'C' : 'A';
  Add(bases, 0, "r1");
  Add(other, 0, "r2");
  Add(other, 0, "r3");
  Show();
  const int contigRow = grid.RowCount() - 1;
  grid.FocusCell(1, contigRow, false);
  ASSERT_EQ(grid.NextError(true), 31);
  EXPECT_EQ(grid.getMismatch(31, contigRow), sequence::msMisUnsolved);
  EXPECT_EQ(grid.NextError(true), -1); // marks the one at the cursor solved
  EXPECT_EQ(grid.getMismatch(31, contigRow), sequence::msMisSolved);
  // The mismatch under the cursor does not count for PrevError, which looks only to the left. From
  // column 50 it finds 31 again, although that one is already solved.
  EXPECT_EQ(grid.PrevError(), -1);
  grid.SetCursorPos(50);
  EXPECT_EQ(grid.PrevError(), 31);

  EXPECT_TRUE(grid.JumpTo(1, contigRow));
  EXPECT_EQ(grid.Col(), job.Contig()->ContigStarts());
  EXPECT_FALSE(grid.JumpTo(61, 0));
  // The six letters start at index 40, thus column 41, and the cursor ends in 47, just past the
  // hit. The result depends on the generated sequence not holding them earlier, which matters if
  // its arguments are changed.
  const int found = grid.Search(bases.substr(40, 6), 0, 1);
  EXPECT_EQ(found, 41);
  EXPECT_EQ(grid.SelStart(), 41);
  EXPECT_EQ(grid.SelEnd(), 46);
  EXPECT_EQ(grid.Col(), 47);
  // A failed search may give 0 or a negative number, so callers should test for a positive column.
  EXPECT_LE(grid.Search("TTTTTTTTTTTT", 0, 1), 0);
}

TEST_F(ContigGridTest, TrustMarksMoveTheBorderOfTheTrustedRange) {
  auto& read = Add(RandomBases(40, 18), 0, "r1", 5, 5);
  Add(RandomBases(40, 19), 0, "r2");
  Show();
  std::vector<std::pair<bool, bool>> states;
  grid.OnTrustChanged = [&](TContigGrid*, bool trust, bool untrust) {
    states.emplace_back(trust, untrust);
  };
  grid.FocusCell(3, 0, false);
  grid.Select(0, 3, 5); // untrusted bases next to the trusted range
  // Stops the test here if no callback came, since back() on an empty vector is undefined.
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), std::make_pair(true, false));
  // The trusted range stays in one piece, so marking bases 3 to 5 moves its start to 3. The
  // refused change further down must leave that start as it is.
  grid.ChangeTrust(assembly::trTrusted);
  EXPECT_EQ(read.GoodQVStart(), 3);
  grid.Select(0, 10, 12); // inside the trusted range: neither
  EXPECT_EQ(states.back(), std::make_pair(false, false));
  grid.Select(0, 3, 31); // would leave three trusted bases: refused
  grid.ChangeTrust(assembly::trUntrusted);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You cannot mark all bases as untrusted. This "
                                                 "will result in a null lenght sample."});
  EXPECT_EQ(read.GoodQVStart(), 3);
}

} // namespace
} // namespace dnawelto
