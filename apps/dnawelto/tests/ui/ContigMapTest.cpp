/*
 * Checks how the contig map turns reads into arrows, fits them to its width and height, and
 * answers the mouse. A test builds its reads, hands them to AddArrow, and calls FinishLoading
 * where it needs screen positions, because the arrows are scaled to the client width there. Mouse
 * input goes in as events sent straight to a shape, and the map answers through its callbacks. The
 * tests own the reads; an arrow holds just a plain pointer to its read.
 */
#include "apps/dnawelto/ui/ContigMap.h"

#include "Reads.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

namespace dnawelto {
namespace {

using dnawelto_testing::SyntheticRead;
using testing_support::MessageOf;

// A read of Bases bases at column Offset, with its first TrimLeft and last TrimRight bases
// trimmed.
std::unique_ptr<sequence::TCubeObj> PlacedRead(foundation::TRamLog& log, int Bases, int Offset,
                                               int TrimLeft = 0, int TrimRight = 0) {
  auto read = SyntheticRead(log, Bases, 10 * Bases + 5);
  read->SetAsmOffset(Offset);
  for (int b = 1; b <= TrimLeft; ++b)
    read->setBaseGr(b, true);
  // Bases count from 1. With 400 bases and TrimRight 50 the loop marks 351 to 400; with TrimRight
  // 0 it starts past the last base and marks nothing.
  for (int b = Bases - TrimRight + 1; b <= Bases; ++b)
    read->setBaseGr(b, true);
  return read;
}

void Press(QWidget* widget, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void MoveTo(QWidget* widget, QPointF at) {
  // A move changes no button, so the first button argument is NoButton, while the left button is
  // passed as held, as during a drag.
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Renders the widget into an image and counts the pixels of exactly this grey. The mask drops the
// alpha byte; a pixel blended with another colour does not count.
int GreyPixels(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == 0x808080;
  return n;
}

class ContigMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    map.resize(600, 200);
    map.show();
    QApplication::processEvents();
  }

  TArrowShape* AddArrow(sequence::TCubeObj& read) {
    auto* arrow = new TArrowShape(map.Content);
    // The read must be set before Generate(), which takes no argument and can find it only through
    // the arrow.
    arrow->Cube = &read;
    arrow->Generate();
    map.AddArrow(arrow);
    return arrow;
  }
  // Leaves the initialising state and scales once, as the assembly window does.
  void FinishLoading(int gridCols) {
    map.Initializing = false;
    map.SetGridCols(gridCols);
    map.RescaleArrows();
    map.AdjustHeight();
    QApplication::processEvents();
  }

  // Declared before the map, so it is destroyed after it.
  foundation::TRamLog log;
  TContigMap map;
};

TEST_F(ContigMapTest, AnArrowTakesItsPlaceSenseAndTrimmedEndsFromItsRead) {
  // This read reaches furthest, to column 420 (20 + 400), and so decides the scale expected below;
  // the others end at 300 and 400.
  auto trimmed = PlacedRead(log, 400, 20, 30, 50);
  auto untrimmed = PlacedRead(log, 300, 0);
  auto reversed = PlacedRead(log, 300, 100);
  reversed->Reverse();
  TArrowShape* a = AddArrow(*trimmed);
  TArrowShape* b = AddArrow(*untrimmed);
  TArrowShape* c = AddArrow(*reversed);

  EXPECT_EQ(a->VarfX(), 20);
  EXPECT_EQ(a->LengthBases(), 400);
  EXPECT_EQ(a->Sense(), asRight);
  EXPECT_EQ(a->GrayLeft(), 30) << "the number of trimmed bases";
  EXPECT_EQ(a->GrayRight(), 50);
  EXPECT_EQ(a->Pen().color(), QColor(0x09, 0xCC, 0x20));
  EXPECT_EQ(a->Brush().color(), QColor(0x30, 0xEE, 0x40));
  EXPECT_EQ(a->toolTip(), QStringLiteral("Sample: synthetic.scf\r\n[Forward]"));

  EXPECT_EQ(b->GrayLeft(), 0);
  EXPECT_EQ(b->GrayRight(), 0);

  // A reversed read points left and keeps the colours the arrow was created with.
  EXPECT_EQ(c->Sense(), asLeft);
  EXPECT_EQ(c->Pen().color(), QColor(0xE6, 0x00, 0x00));
  EXPECT_EQ(c->Brush().color(), QColor(0xFF, 0x78, 0x00));
  EXPECT_EQ(c->toolTip(), QStringLiteral("Sample: synthetic.scf\r\n[Reverse]"));

  FinishLoading(500);
  const double scale = 600.0 / 420; // columns 0 to 420 over the client width
  EXPECT_DOUBLE_EQ(map.FactorScalare(), scale);
  // At 600 / 420, about 1.4286, column 20 falls on 28.57 and rounds to pixel 29, and 400 bases
  // become 571 pixels.
  EXPECT_EQ(a->x(), std::nearbyint(20 * scale));
  EXPECT_EQ(a->width(), std::nearbyint(400 * scale));
  EXPECT_EQ(a->GrayLeftScreen(), std::nearbyint(30 * scale));
  EXPECT_EQ(c->x(), std::nearbyint(100 * scale));
  // The second arrow lies one row of 9 pixels below the top offset of 10, at 19.
  EXPECT_EQ(b->y(), 9 + 10);
  // No grey stub on a read without trimmed ends.
  EXPECT_EQ(GreyPixels(*b), 0);
  EXPECT_GT(GreyPixels(*a), 0);
}

TEST_F(ContigMapTest, TheContigAndTheReferenceHaveTheirOwnColours) {
  auto contig = PlacedRead(log, 200, 0);
  contig->IsContig = true;
  for (int i : {1, 2, 3, 199, 200})
    contig->setBase(i, u'.');
  auto reference = PlacedRead(log, 200, 0);
  reference->IsReference = true;
  TArrowShape* arrow = AddArrow(*contig);
  EXPECT_EQ(arrow->VarfX(), 4);
  // The dots cover bases 1 to 3 and 199 to 200, so the contig runs from 4 to 198. The expected
  // length is the difference of these positions, 194.
  EXPECT_EQ(arrow->LengthBases(), 198 - 4);
  EXPECT_EQ(arrow->Brush().color(), QColor(0x60, 0x60, 0xFF));
  EXPECT_EQ(arrow->toolTip(), QStringLiteral("Contig"));
  TArrowShape* ref = AddArrow(*reference);
  EXPECT_EQ(ref->Pen().color(), QColor(0xCC, 0x22, 0xAA));
  EXPECT_EQ(ref->Brush().color(), QColor(0xF9, 0xC0, 0xF9));
  EXPECT_EQ(ref->toolTip(), QStringLiteral("Sample: synthetic.scf\r\n[Forward]\r\n[Reference]"));
}

TEST_F(ContigMapTest, ThreeHundredArrowsCapTheHeightAndScroll) {
  std::vector<std::unique_ptr<sequence::TCubeObj>> reads;
  for (int i = 0; i < 300; ++i) {
    reads.push_back(PlacedRead(log, 100, i));
    AddArrow(*reads.back());
  }
  FinishLoading(500);
  // 300 rows of 9 pixels plus the offset make 2710, far more than the 160 at which the client
  // height stops, so the scroll bar gets a range.
  EXPECT_EQ(map.LastArrowBottom(), 300 * 9 + 10);
  EXPECT_EQ(map.ClientHeight(), 160);
  EXPECT_GT(map.verticalScrollBar()->maximum(), 0);

  // With a few arrows the map fits them exactly.
  map.ClearArrows();
  EXPECT_TRUE(map.isHidden());
  // Destroys all reads but the first three. This has to follow ClearArrows(), since the old arrows
  // point to these reads.
  reads.resize(3);
  for (auto& read : reads)
    AddArrow(*read);
  EXPECT_FALSE(map.isHidden());
  map.AdjustHeight();
  QApplication::processEvents();
  // 27 pixels of rows, the offset of 10 and 2 more give 39, well below the cap.
  EXPECT_EQ(map.ClientHeight(), 3 * 9 + 10 + 2);
}

TEST_F(ContigMapTest, DraggingTheRectangleStopsAtBothEdgesAndScrollsTheGrid) {
  // 600 columns on a client width of 600 give a scale of 1, so column and pixel numbers agree
  // throughout this test.
  auto read = PlacedRead(log, 600, 0);
  AddArrow(*read);
  FinishLoading(600);
  map.SetViewer(100, 120);
  TViewRectShape* rect = map.CurViewWnd;
  EXPECT_EQ(rect->x(), 100);
  EXPECT_EQ(rect->width(), 120);
  std::vector<int> starts;
  map.OnUserDrag = [&](QObject* sender, int col) {
    EXPECT_EQ(sender, &map);
    starts.push_back(col);
  };

  Press(rect, QPointF(10, 5));
  // The point held stays under the mouse: pressed at 10 and moved to 60, the rectangle shifts by
  // 50, from 100 to 150.
  MoveTo(rect, QPointF(60, 5));
  EXPECT_EQ(rect->x(), 150);
  // Positions are relative to the rectangle where it now stands, so this asks for 150 + 890 =
  // 1040; it stops at 600 - 120 = 480.
  MoveTo(rect, QPointF(900, 5));
  EXPECT_EQ(rect->x() + rect->width(), map.ClientWidth()) << "flush with the right edge";
  MoveTo(rect, QPointF(-900, 5));
  EXPECT_EQ(rect->x(), 1);
  // One callback for each move, with the column after the limit was applied; the press alone
  // reports nothing.
  EXPECT_EQ(starts, (std::vector<int>{150, 600 - 120, 1}));

  // After the button is released the rectangle no longer follows the mouse.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), rect->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(rect, &release);
  // MoveTo still passes the left button as held, so it is the release event that must have ended
  // the drag.
  MoveTo(rect, QPointF(200, 5));
  EXPECT_EQ(rect->x(), 1);
  EXPECT_EQ(starts.size(), 3u);
}

TEST_F(ContigMapTest, ArrowsSelectTheirReadAndAreFoundByIt) {
  auto first = PlacedRead(log, 200, 0);
  auto second = PlacedRead(log, 200, 50);
  EXPECT_EQ(MessageOf([&] { map.GetArrow(first.get()); }),
            "TContigMap.GetArrow - The list is empty!");
  TArrowShape* a = AddArrow(*first);
  TArrowShape* b = AddArrow(*second);
  FinishLoading(300);
  sequence::TCubeObj* clicked = nullptr;
  map.OnArrowClick = [&](QObject*, sequence::TCubeObj* cube) { clicked = cube; };
  Press(b, QPointF(20, 4), Qt::RightButton);
  EXPECT_EQ(clicked, nullptr);
  Press(b, QPointF(20, 4));
  EXPECT_EQ(clicked, second.get());

  map.SetActive(second.get());
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(map.GetArrow(second.get()), b);
  // Two arrows have the indexes 0 and 1, so 2 is the first invalid one.
  EXPECT_EQ(MessageOf([&] { map.Arrows(2); }), "Invalid index: 2");
  // 301 is one past the 300 columns set by FinishLoading.
  EXPECT_EQ(MessageOf([&] { map.SetViewer(301, 10); }),
            "TContigMap.SetViewer - Invalid StartBase: 301");

  EXPECT_EQ(map.RemoveArrow(first.get()), 0);
  EXPECT_EQ(map.Count(), 1);
  // One arrow is left, so the search fails with another message than on an empty list.
  EXPECT_EQ(MessageOf([&] { map.GetArrow(first.get()); }), "No arrow found this object!");
  EXPECT_EQ(map.RemoveArrow(second.get()), 0);
  EXPECT_TRUE(map.isHidden());
}

} // namespace
} // namespace dnawelto
