// The paged read list: rows that fit, paging and scrolling over a large file (backwards too),
// growing and shrinking, what the cells show, and the column-widths file.
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/widgets/tests/ListerFixture.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace quillon;
using quillon_test::NumberedFastq;
using quillon_test::ProcessedEngine;

namespace {

class ListerTest : public ::testing::Test {
protected:
  void SetUp() override {
    lister.SetScrollBar(&scrollBar);
    ShowRows(40);
  }
  // Sizes the list so that Rows rows of 15 pixels (plus the grid line) fill its height.
  void ShowRows(int Rows) {
    lister.show();
    const int frame = lister.height() - lister.viewport()->height();
    lister.resize(900, Rows * 16 + frame);
    QApplication::processEvents();
  }
  std::string NameAt(int Row) const {
    const legacy::TSample* read = lister.ReadOfRow(Row);
    return read ? read->Name : "(none)";
  }
  // The names of every data row.
  std::vector<std::string> Page() const {
    std::vector<std::string> names;
    for (int r = 1; r < lister.RowCount(); ++r)
      names.push_back(NameAt(r));
    return names;
  }
  static std::vector<std::string> Reads(int From, int Count) {
    std::vector<std::string> names;
    for (int i = From; i < From + Count; ++i)
      names.push_back("read" + std::to_string(i));
    return names;
  }

  platform::ScopedRecordingUI ui;
  QScrollBar scrollBar{Qt::Vertical};
  TNGLister lister;
};

} // namespace

TEST_F(ListerTest, FiveReadsInAFortyRowListGiveSixRowsAndOnePage) {
  ASSERT_EQ(lister.viewport()->height(), 640);
  auto engine = ProcessedEngine("five.fastq", NumberedFastq(5));
  lister.AssignContainer(engine.get());
  EXPECT_EQ(lister.RowCount(), 6);
  EXPECT_EQ(lister.FixedRows(), 1);
  EXPECT_EQ(lister.GetCurPage(), "Page 1 of 1");
  EXPECT_EQ(Page(), Reads(1, 5));
  EXPECT_EQ(lister.Cells(0, 0), "Name");
  EXPECT_EQ(lister.Cells(6, 0), "Bases");
  // Next page on the last page does nothing.
  lister.NextPage();
  EXPECT_EQ(lister.TopItem(), 0);
  EXPECT_EQ(Page(), Reads(1, 5));
  // Every read shows: neither the scroll bar nor the wheel moves the page.
  EXPECT_EQ(scrollBar.maximum(), 0);
  scrollBar.setValue(3);
  QWheelEvent wheel(QPointF(50, 50), lister.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(lister.viewport(), &wheel);
  EXPECT_EQ(lister.TopItem(), 0);
  EXPECT_EQ(Page(), Reads(1, 5));

  lister.Clear();
  EXPECT_TRUE(lister.IsEmpty());
  EXPECT_EQ(lister.Container(), nullptr);
  EXPECT_EQ(lister.GetCurPage(), "Page 0 of 0");
}

TEST_F(ListerTest, ScrollingBackAndForthOverTenThousandReadsShowsTheRightReads) {
  auto engine = ProcessedEngine("big.fastq", NumberedFastq(10000));
  ASSERT_EQ(engine->ParserR->Count, 10000u);
  lister.AssignContainer(engine.get());
  ASSERT_EQ(lister.RowCount(), 40);
  EXPECT_EQ(lister.GetCurPage(), "Page 1 of 257");
  EXPECT_EQ(scrollBar.maximum(), 10000 - 39);
  int pages = 0;
  lister.OnScroll = [&](TNGLister&) { ++pages; };

  for (int top : {5000, 1200, 1201, 9000, 0, 7777, 7776, 3}) {
    scrollBar.setValue(top);
    EXPECT_EQ(lister.TopItem(), top);
    EXPECT_EQ(Page(), Reads(top + 1, 39)) << "scrolled to " << top;
  }
  EXPECT_EQ(pages, 8);

  // The scroll bar's end shows the file's last read at the bottom.
  scrollBar.setValue(scrollBar.maximum());
  EXPECT_EQ(NameAt(39), "read10000");

  // Paging goes on from the scrolled position and the scroll bar follows.
  scrollBar.setValue(100);
  lister.NextPage();
  EXPECT_EQ(lister.TopItem(), 139);
  EXPECT_EQ(scrollBar.value(), 139);
  EXPECT_EQ(Page(), Reads(140, 39));
  EXPECT_EQ(lister.GetCurPage(), "Page 4 of 257");
  lister.GoToFirstPage();
  EXPECT_EQ(Page(), Reads(1, 39));
  EXPECT_EQ(scrollBar.value(), 0);

  // The numbers count from the page's first read.
  lister.SetShowNumbers(true);
  scrollBar.setValue(15);
  EXPECT_EQ(lister.CellText(TNGLister::colName, 1), "16. read16");
  lister.GoToFirstPage();
  EXPECT_EQ(lister.CellText(TNGLister::colName, 7), "07. read7");
}

TEST_F(ListerTest, GrowingAddsTheFollowingReadsAndShrinkingDropsTheBottomRows) {
  auto engine = ProcessedEngine("big.fastq", NumberedFastq(300));
  lister.AssignContainer(engine.get());
  lister.NextPage();
  ASSERT_EQ(Page(), Reads(40, 39));
  ShowRows(50);
  EXPECT_EQ(lister.RowCount(), 50);
  EXPECT_EQ(Page(), Reads(40, 49));
  ShowRows(10);
  EXPECT_EQ(lister.RowCount(), 10);
  EXPECT_EQ(Page(), Reads(40, 9));
  // Paging after a shrink goes on right after the rows shown.
  lister.NextPage();
  EXPECT_EQ(Page(), Reads(49, 9));

  // Near the end, a taller list moves the page up so that it stays full.
  scrollBar.setValue(scrollBar.maximum());
  ASSERT_EQ(NameAt(9), "read300");
  ShowRows(30);
  EXPECT_EQ(NameAt(29), "read300");
  EXPECT_EQ(lister.TopItem(), 300 - 29);
}

TEST_F(ListerTest, ResizingWithoutAScrollBarIsRefused) {
  TNGLister bare;
  auto engine = ProcessedEngine("big.fastq", NumberedFastq(100));
  bare.show();
  bare.resize(900, 300);
  QApplication::processEvents();
  bare.AssignContainer(engine.get());
  EXPECT_EQ(testing_support::MessageOf([&] { bare.UpdateScrollBar(); }), "Scrollbar not assigned");
  bare.resize(900, 500);
  QApplication::processEvents();
  EXPECT_EQ(testing_support::MessageOf([&] { bare.FitRows(); }),
            "Scrollbar not assigned. Please use SetScrollBar");
}

TEST_F(ListerTest, CellsShowLengthsQualitiesAndTheTrimmedPart) {
  const std::string text = "@good\nACGTACGTACGTACGTACGT\n+\nIIIIIIIIIIIIIIIIIIII\n"
                           "@tail\nACGTACGTACGTACGTACGTACGTACGTAC\n+\n"
                           "IIIIIIIIIIIIIIIIIIII##########\n";
  auto engine = ProcessedEngine("two.fastq", text);
  lister.AssignContainer(engine.get());
  ASSERT_EQ(lister.RowCount(), 3);
  EXPECT_EQ(lister.CellText(TNGLister::colLength, 1), "20");
  EXPECT_EQ(lister.CellText(TNGLister::colAvQuality, 1), "40");
  EXPECT_EQ(lister.CellText(TNGLister::colTrimLength, 1), "20");
  EXPECT_EQ(lister.CellText(TNGLister::colLength, 2), "30");
  const int trimmed = lister.ReadOfRow(2)->NoOfGoodBases();
  EXPECT_LT(trimmed, 30); // the default trim cuts the low tail
  EXPECT_EQ(lister.CellText(TNGLister::colTrimLength, 2), std::to_string(trimmed));

  // Row 1 is current: the second row shows its colours. Its clipped end is silver, the good
  // bases are on the window colour; the whole read of row 1 is one good run.
  lister.SetRow(1);
  const QImage shot = lister.viewport()->grab().toImage();
  const QRect bases2 = lister.CellRect(TNGLister::colBases, 2);
  const QRect bases1 = lister.CellRect(TNGLister::colBases, 1);
  auto hasSilver = [&](const QRect& r) {
    for (int x = r.left(); x < std::min(r.right(), r.left() + 400); ++x)
      if (shot.pixel(x, r.bottom()) == qRgb(192, 192, 192)) return true;
    return false;
  };
  EXPECT_TRUE(hasSilver(bases2));
  EXPECT_FALSE(hasSilver(bases1));
  // Average quality 40 on its quality colour: red 3 x 22 + 55, green 135, blue 40.
  const QRect q2 = lister.CellRect(TNGLister::colAvQuality, 2);
  const int q = lister.ReadOfRow(2)->AvQualEntire();
  EXPECT_EQ(shot.pixel(q2.left() + 1, q2.bottom()),
            qRgb((3 * (62 - q) + 55) & 0xFF, 2 * q + 55, q));

  lister.SetRow(2);
  EXPECT_EQ(lister.GetNameCurItem(), "tail");
  EXPECT_EQ(lister.GetAsFasta(), "> tail\nACGTACGTACGTACGTACGTACGTACGTAC");
  // Rows are selected whole.
  lister.SetSelection({0, 1, 1, 2});
  lister.CopySel2Clipboard();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "good\t20\t40\t\t20\t40\tACGTACGTACGTACGTACGT\n"
            "tail\t30\t" +
                std::to_string(q) + "\t\t" + std::to_string(trimmed) +
                "\t40\tACGTACGTACGTACGTACGTACGTACGTAC\n");
}

// The digits of an average quality read on the cell's quality colour, whatever the band: one
// read of each quality from 0 to 93, every quality cell measured as drawn.
TEST_F(ListerTest, QualityDigitsReadOnEveryQualityColour) {
  std::string text;
  for (int q = 0; q <= 93; ++q)
    text += "@q" + std::to_string(q) + "\nACGTACGTACGTACGTACGT\n+\n" +
            std::string(20, char(33 + q)) + "\n";
  ShowRows(100);
  auto engine = ProcessedEngine("bands.fastq", text);
  lister.AssignContainer(engine.get());
  ASSERT_EQ(lister.RowCount(), 95);
  const QImage shot = lister.viewport()->grab().toImage();
  std::vector<testing_support::RTextContrast> cells;
  for (int row = 1; row < lister.RowCount(); ++row)
    for (const int col : {TNGLister::colAvQuality, TNGLister::colTrimAvQuality}) {
      const QString name = QString("%1 of %2").arg(col).arg(QString::fromStdString(NameAt(row)));
      cells.push_back(testing_support::MeasureArea(shot, lister.CellRect(col, row), name));
    }
  EXPECT_EQ(lister.CellText(TNGLister::colAvQuality, 94), "93");
  EXPECT_EQ(testing_support::LowContrastReport(cells).toStdString(), "");
}

TEST_F(ListerTest, FastaReadsShowNoQualities) {
  auto engine = ProcessedEngine("reads.fasta", ">one\nACGTACGTAC\n>two\nGGGCCC\n");
  lister.AssignContainer(engine.get());
  ASSERT_EQ(lister.RowCount(), 3);
  EXPECT_EQ(lister.CellText(TNGLister::colLength, 2), "6");
  EXPECT_EQ(lister.CellText(TNGLister::colAvQuality, 2), "");
  EXPECT_EQ(lister.CellText(TNGLister::colTrimLength, 2), "6");
}

TEST_F(ListerTest, ColumnWidthsFileRoundTrip) {
  const auto file = testing_support::TestHome() / "widths.txt";
  lister.SetColWidths(0, 123);
  lister.SetColWidths(6, 777);
  ASSERT_TRUE(lister.SaveHeadersToFile(file));
  std::string expected = "//Format: This comment, RowCount ColCount, Column widths\r\n1\r\n7\r\n";
  for (int c = 0; c < 7; ++c)
    expected += std::to_string(lister.ColWidths(c)) + "\r\n";
  EXPECT_EQ(testing_support::ReadFileBytes(file), expected);
  EXPECT_TRUE(expected.ends_with("\r\n777\r\n"));
  EXPECT_GE(lister.ColWidths(1), 30); // no narrower than the standard widths
  EXPECT_GE(lister.ColWidths(3), 80);
  TNGLister other;
  ASSERT_TRUE(other.LoadHeadersFromFile(file));
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(other.ColWidths(c), lister.ColWidths(c)) << c;

  // A width that is no number becomes 40; a file cut short leaves the other columns.
  testing_support::WriteTestFile("cut.txt", "//x\n3\n7\n55\nwide\n");
  ASSERT_TRUE(other.LoadHeadersFromFile(testing_support::TestHome() / "cut.txt"));
  EXPECT_EQ(other.ColWidths(0), 55);
  EXPECT_EQ(other.ColWidths(1), 40);
  EXPECT_EQ(other.ColWidths(2), lister.ColWidths(2));
  EXPECT_FALSE(other.LoadHeadersFromFile(testing_support::TestHome() / "missing.txt"));
}

TEST_F(ListerTest, SffReadsKeepTheClipsOfTheFile) {
  quillon::TCubeProces engine;
  ASSERT_TRUE(engine.OpenFileR(
      (testing_support::TestDataDir() / "sff/E3MFGYR02_random_10_reads.sff").string()));
  ASSERT_TRUE(engine.Process(""));
  lister.AssignContainer(&engine);
  ASSERT_EQ(lister.RowCount(), 11);
  for (int r = 1; r <= 10; ++r) {
    const legacy::TSample* read = lister.ReadOfRow(r);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Bases.starts_with("tcag") || read->Bases.starts_with("TCAG")) << r;
    EXPECT_GE(read->ClipLeft(), 5) << r; // the key is clipped as stored
  }
  EXPECT_EQ(NameAt(1), "E3MFGYR02JWQ7T");
}

TEST_F(ListerTest, ARefusedReadIsLeftOutAndThePageGoesOn) {
  std::string text = NumberedFastq(2);
  text += "@bad\nAC12ACGT\n+\nIIIIIIII\n";
  text += "@read4\nACGTACGTACGTACGTACGT\n+\nIIIIIIIIIIIIIIIIIIII\n";
  auto engine = ProcessedEngine("bad.fastq", text);
  lister.AssignContainer(engine.get());
  EXPECT_EQ(NameAt(1), "read1");
  EXPECT_EQ(NameAt(2), "read2");
  EXPECT_EQ(NameAt(3), "read4");
}

TEST_F(ListerTest, ContentHintsShowTheNameAndTheBases) {
  auto engine = ProcessedEngine("five.fastq", NumberedFastq(5));
  lister.AssignContainer(engine.get());
  lister.SetMouseContentHints(true);
  auto moveTo = [&](int col, int row) {
    const QPoint p = lister.CellRect(col, row).center();
    QMouseEvent move(QEvent::MouseMove, p, lister.viewport()->mapToGlobal(p), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lister.viewport(), &move);
    return lister.Hint().toStdString();
  };
  EXPECT_EQ(moveTo(TNGLister::colName, 2), "read2");
  EXPECT_EQ(moveTo(TNGLister::colBases, 2), lister.ReadOfRow(2)->Bases);
  EXPECT_EQ(moveTo(TNGLister::colLength, 3), "");
}
