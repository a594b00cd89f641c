#include "apps/dnawelto/ui/ChromaViewer.h"

#include "Reads.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvFloatSpinEdit.h"

#include <algorithm>
#include <cmath>

namespace dnawelto {
namespace {

using dnawelto_testing::ImportRead;
using dnawelto_testing::SangerRead;
using dnawelto_testing::SyntheticRead;
using testing_support::MessageOf;

constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kGrey = 0xFF808080;

// A cube that tells when it is destroyed.
class TrackedCube : public sequence::TCubeObj {
public:
  TrackedCube(foundation::TRamLog* log, bool& destroyed)
      : sequence::TCubeObj(log), destroyed_(destroyed) {
    destroyed_ = false;
  }
  ~TrackedCube() override { destroyed_ = true; }

private:
  bool& destroyed_;
};

TrackedCube* TrackedRead(foundation::TRamLog& log, bool& destroyed) {
  auto* cube = new TrackedCube(&log, destroyed);
  EXPECT_TRUE(cube->Import(SangerRead()));
  return cube;
}

int CountPixels(const QImage& image, QRect area, QRgb colour) {
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      n += image.pixel(x, y) == colour;
  return n;
}

// Anti-aliased lines and letters blend into the background: pixels close to a colour.
int CountNear(const QImage& image, QRect area, QRgb colour, int tolerance = 90) {
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
               std::abs(qBlue(p) - qBlue(colour)) <=
           tolerance;
    }
  return n;
}

class ChromaDisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    TChromaDisplay::SetCursor(&cursorBitmap);
    TChromaDisplay::SetQvBitmap(&qvBitmap);
    TChromaDisplay::CreateCursorBitmap();
    TChromaDisplay::CreateQvBitmap();
    ASSERT_TRUE(read);
    // The display was made before the shared cursor bitmap: its cursor is on all the same.
    display.resize(400, 200);
    display.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    TChromaDisplay::SetCursor(nullptr);
    TChromaDisplay::SetQvBitmap(nullptr);
  }

  // x of trace sample s in the image.
  int X(int s) const { return s + display.ChromaShift(); }
  int Y(int height) const {
    return display.Gnd() - static_cast<int>(std::nearbyint(height * display.PeakScaleFactor()));
  }

  QImage cursorBitmap, qvBitmap;
  foundation::TRamLog log;
  std::unique_ptr<sequence::TCubeObj> read = ImportRead(log, SangerRead());
  std::unique_ptr<sequence::TCubeObj> synthetic; // declared before the display that shows it
  TChromaDisplay display;
};

TEST_F(ChromaDisplayTest, ColumnsBeforeTheReadPushTheTraceRightAndHatchTheMargin) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  const int h = display.width() / 2;
  const int firstPeak = read->getPtr2Smpl(1);

  display.SetCursPos(-2);
  // The view's middle lies 24 samples (two columns) before the first base's peak; the trace
  // start is before the view start, so the whole trace moves right.
  EXPECT_FALSE(display.CursorInsideSeq());
  EXPECT_EQ(display.CursPos(), 1);
  EXPECT_EQ(display.SampleStart(), 1);
  EXPECT_EQ(display.SmplDeviation(), h + 24 - firstPeak);
  EXPECT_EQ(X(firstPeak), h + 24 - 1);
  const QImage& image = display.Bitmap();
  EXPECT_GT(CountPixels(image, QRect(0, 30, display.SmplDeviation() - 1, 100), kGrey), 20);
  EXPECT_GT(CountPixels(image, QRect(0, 0, display.SmplDeviation(), 14), 0xFFFFFF99), 50)
      << "the file name before the trace";

  // A base of the read: its peak in the middle, the cursor drawn over it.
  EXPECT_TRUE(display.ShowCursor());
  const int base = 300;
  display.SetCursPos(base);
  EXPECT_TRUE(display.CursorInsideSeq());
  EXPECT_EQ(display.SmplDeviation(), 0);
  EXPECT_EQ(X(read->getPtr2Smpl(base)), h);
  const QRect cursor(QPoint(h - 5, display.InfoLinePix() + 12), QPoint(h + 4, display.Gnd()));
  const int reds = CountPixels(image, cursor, 0xFFFF0000) + CountPixels(image, cursor, 0xFFE00000) +
                   CountPixels(image, cursor, 0xFFD00000);
  EXPECT_GT(reds, cursor.width() * cursor.height() / 2);

  // Three columns after the read: 36 samples past the last base's peak.
  const int bases = read->NoOfBases();
  display.SetCursPos(bases + 3);
  EXPECT_FALSE(display.CursorInsideSeq());
  EXPECT_EQ(display.CursPos(), bases);
  EXPECT_EQ(X(read->getPtr2Smpl(bases)), h - 36);

  // Far beyond the read the view lies beyond the trace: all hatched.
  display.SetCursPos(bases + 500);
  EXPECT_EQ(display.SampleStart(), -1);
  EXPECT_EQ(display.SampleEnd(), read->NoOfSamples());
  EXPECT_EQ(CountPixels(image, image.rect(), 0xFF00C000), 0);
  EXPECT_GT(CountPixels(image, image.rect(), kGrey), image.width() * image.height() / 10);
}

TEST_F(ChromaDisplayTest, AStartAtTheTraceEndIsBeyondTheTraceAndSurvivesAResize) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  const int samples = read->NoOfSamples();
  display.SetSampleStart(samples - 1);
  EXPECT_EQ(display.SampleStart(), samples - 1);
  display.SetSampleStart(samples);
  EXPECT_EQ(display.SampleStart(), -1);
  EXPECT_EQ(MessageOf([&] {
              display.resize(500, 160);
              QApplication::processEvents();
            }),
            "(no exception)");
  EXPECT_EQ(display.SampleStart(), -1);
  EXPECT_EQ(display.SampleEnd(), samples);
}

TEST_F(ChromaDisplayTest, DotsPutEachTracePointOnItsPixel) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  display.SetCursPos(200);
  display.SetShowAsDots(true);
  // A point where A is the highest trace and lies below the info line.
  int found = 0;
  for (int s = display.SampleStart(); s <= display.SampleEnd() && !found; ++s) {
    const sequence::RSample p = read->getSample(s);
    const int y = Y(p.HeightA);
    if (p.HeightA > std::max({p.HeightC, p.HeightG, p.HeightT}) + 20 &&
        y > display.InfoLinePix() + 14 && y < display.Gnd() - 1)
      found = s;
  }
  ASSERT_NE(found, 0);
  EXPECT_EQ(display.Bitmap().pixel(X(found), Y(read->getSample(found).HeightA)), 0xFF00C000u);
}

TEST_F(ChromaDisplayTest, TheHighlightCoversTheDomeOfTheBase) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  const int base = 250;
  display.SetCursPos(base + 3);
  display.SetHighlightBase(base);
  int from = 0, to = 0;
  read->ComputeDomeMargins(base, from, to);
  ASSERT_LT(from, to);
  EXPECT_EQ(display.HilightFromSample(), from);
  EXPECT_EQ(display.HilightToSample(), to);
  const QImage& image = display.Bitmap();
  EXPECT_EQ(CountPixels(image, QRect(QPoint(X(from), 2), QPoint(X(to), 2)), kYellow),
            to - from + 1);
  EXPECT_NE(image.pixel(X(from) - 1, 2), kYellow);
  EXPECT_NE(image.pixel(X(to) + 1, 2), kYellow);
  EXPECT_EQ(CountPixels(image, QRect(X(from), display.Gnd() + 1, to - from + 1, 1), kYellow), 0);

  display.SetHighlightBase(0);
  EXPECT_EQ(display.HilightFromSample(), 0);
  EXPECT_EQ(CountPixels(image, image.rect(), kYellow), 0);

  // An N has no dome of its own: nothing is highlighted.
  display.SetHighlightBase(base);
  read->setBase(base + 1, u'N');
  EXPECT_EQ(MessageOf([&] { display.SetHighlightBase(base + 1); }), "(no exception)");
  EXPECT_EQ(display.HilightFromSample(), 0);
  EXPECT_EQ(CountPixels(image, image.rect(), kYellow), 0);
}

TEST_F(ChromaDisplayTest, ATraceTooShortIsRefusedWithAMessage) {
  struct Case {
    int Bases, Samples;
    bool Shown;
  };
  for (const Case c : {Case{10, 49, false}, Case{4, 60, false}, Case{5, 50, true}}) {
    SCOPED_TRACE(std::to_string(c.Bases) + " bases, " + std::to_string(c.Samples) + " samples");
    // The sample outlives the display that shows it without owning it.
    auto cube = SyntheticRead(log, c.Bases, c.Samples);
    TChromaDisplay shortDisplay;
    shortDisplay.resize(400, 100);
    shortDisplay.show();
    QApplication::processEvents();
    EXPECT_EQ(shortDisplay.AssignCube(cube.get(), false), c.Shown);
    EXPECT_EQ(shortDisplay.Cube(), c.Shown ? cube.get() : nullptr);
    const int messagePixels = CountNear(shortDisplay.Bitmap(), QRect(50, 20, 200, 20), 0xFF00007F);
    if (c.Shown)
      EXPECT_EQ(messagePixels, 0);
    else
      EXPECT_GT(messagePixels, 20) << "This chromatogram is too short.";
  }
}

TEST_F(ChromaDisplayTest, ASampleIsFreedOnlyByTheOwnershipItWasHeldWith) {
  bool jobReadGone = false, ownedGone = false, shortGone = false;
  std::unique_ptr<TrackedCube> jobRead(TrackedRead(log, jobReadGone));
  auto* owned = TrackedRead(log, ownedGone);

  // A job's read shown, then replaced by a read the display owns: the job's read stays.
  ASSERT_TRUE(display.AssignCube(jobRead.get(), false));
  ASSERT_TRUE(display.AssignCube(owned, true));
  EXPECT_FALSE(jobReadGone);

  // The owned read assigned again is kept, not freed.
  ASSERT_TRUE(display.AssignCube(owned, true));
  EXPECT_FALSE(ownedGone);
  EXPECT_TRUE(display.OwnsCube());

  // A read refused as too short takes no ownership; the owned read goes with the change.
  std::unique_ptr<TrackedCube> tooShort(new TrackedCube(&log, shortGone));
  tooShort->SetNoOfBases(3);
  tooShort->ResetAllCells();
  tooShort->SetNoOfSamples(40);
  EXPECT_FALSE(display.AssignCube(tooShort.get(), true));
  EXPECT_TRUE(ownedGone);
  EXPECT_FALSE(shortGone);
  EXPECT_EQ(display.Cube(), nullptr);
  EXPECT_FALSE(display.OwnsCube());

  // The job's read, shown without ownership, survives the display; an owned one does not.
  {
    TChromaDisplay other;
    ASSERT_TRUE(other.AssignCube(jobRead.get(), false));
  }
  EXPECT_FALSE(jobReadGone);
  EXPECT_FALSE(static_cast<bool>(jobRead->OnChange)) << "the change notification is detached";
  bool lastGone = false;
  {
    TChromaDisplay other;
    ASSERT_TRUE(other.AssignCube(TrackedRead(log, lastGone), true));
  }
  EXPECT_TRUE(lastGone);
  EXPECT_EQ(MessageOf([&] { display.AssignCube(nullptr, false); }), "TChromaDisplay.Obj is NIL!");
}

TEST_F(ChromaDisplayTest, ThePeakScaleStepsByAnEighthAndNeverGoesBelowZero) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  const float start = display.PeakScaleFactor();
  EXPECT_FLOAT_EQ(start, 200.0f / (5.0f * float(read->AveragePeakHeight())));
  display.UpDownClick(true);
  EXPECT_FLOAT_EQ(display.PeakScaleFactor(), start * 9 / 8);
  EXPECT_TRUE(display.UpDown->toolTip().isEmpty());
  for (int i = 0; i < 20; ++i)
    display.UpDownClick(false);
  EXPECT_EQ(display.PeakScaleFactor(), 0.0f);
}

TEST_F(ChromaDisplayTest, QualityBarsNeedTheInfoLineAboveFortyPercentOfTheGround) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  display.SetCursPos(200);
  // The top row of the bar bitmap has a colour no trace uses.
  const QRgb barTop = 0xFF00FF00;
  EXPECT_GT(CountPixels(display.Bitmap(), display.Bitmap().rect(), barTop), 50);
  display.SetInfoLinePos(60);
  EXPECT_EQ(CountPixels(display.Bitmap(), display.Bitmap().rect(), barTop), 0);
  display.SetInfoLinePos(25);
  display.SetShowQvBars(false);
  EXPECT_EQ(CountPixels(display.Bitmap(), display.Bitmap().rect(), barTop), 0);
}

TEST_F(ChromaDisplayTest, HiddenTracesHideTheirLettersAboveTheGroundOnly) {
  synthetic = SyntheticRead(log, 60, 605);
  sequence::TCubeObj* cube = synthetic.get();
  for (int b = 1; b <= 60; ++b) {
    cube->setBase(b, b % 2 ? u'T' : u'N');
    cube->setQV(b, 60);
  }
  cube->SetQVExist(true);
  ASSERT_TRUE(display.AssignCube(cube, false));
  display.SetShowCursor(false); // its bitmap is red too
  display.SetCursPos(30);
  const QImage& image = display.Bitmap();
  const QRect above(0, 0, display.Display->width(), display.Gnd() + 1);
  const QRect below(0, display.Gnd() + 2, display.Display->width(), 12);
  const QRgb red = 0xFFFF0000, grey = 0xFF808080, barTop = 0xFF00FF00;
  EXPECT_GT(CountNear(image, above, red, 60), 0) << "T quality values";
  const int bars = CountPixels(image, above, barTop);

  // Without the T trace only the N bases keep their bars.
  display.SetShowTraceT(false);
  EXPECT_EQ(CountNear(image, above, red, 60), 0);
  EXPECT_GT(CountPixels(image, above, barTop), 0);
  EXPECT_LT(CountPixels(image, above, barTop), bars);
  EXPECT_GT(CountNear(image, below, red, 60), 0) << "T letters stay under the ground line";
  // An N is drawn in the N colour whatever traces are shown.
  for (auto set : {&TChromaDisplay::SetShowTraceA, &TChromaDisplay::SetShowTraceC,
                   &TChromaDisplay::SetShowTraceG})
    (display.*set)(false);
  EXPECT_GT(CountNear(image, below, grey, 150), 0);
  EXPECT_GT(CountNear(image, above, grey, 150), 0) << "N quality values";
}

TEST_F(ChromaDisplayTest, AClickBelowTheGroundSelectsTheBaseUnderIt) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  display.SetCursPos(200);
  int selected = 0, downs = 0;
  display.OnSelectBase = [&](QObject* sender, int& base) {
    EXPECT_EQ(sender, &display);
    selected = base;
  };
  display.OnChromaMseDwn = [&](QObject*) { ++downs; };
  const int base = 205;
  const QPointF at(X(read->getPtr2Smpl(base)), display.Gnd() + 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, display.Display->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(display.Display, &press);
  EXPECT_EQ(selected, base);
  EXPECT_EQ(display.CursPos(), base);
  EXPECT_EQ(display.CursAtSmpl(), read->getPtr2Smpl(base));
  EXPECT_EQ(downs, 1);

  // Above the ground line a click only reports the mouse-down.
  const QPointF above(X(read->getPtr2Smpl(base + 3)), 40);
  QMouseEvent pressAbove(QEvent::MouseButtonPress, above, display.Display->mapToGlobal(above),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(display.Display, &pressAbove);
  EXPECT_EQ(display.CursPos(), base);
  EXPECT_EQ(downs, 2);
}

TEST_F(ChromaDisplayTest, ActivationSwitchesTheBackgroundAndTellsOnce) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  int activations = 0;
  display.OnActivate = [&](QObject*) { ++activations; };
  display.SetIsActive(true);
  display.SetIsActive(true);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(display.ColorBckgrnd(), 0xFFEEFEEFu);
  EXPECT_EQ(display.RightPnl->palette().color(QPalette::Window),
            foundation::ToQColor(foundation::DarkenColor(0xEFFEEE, 80)));
  display.SetIsActive(false);
  EXPECT_EQ(display.ColorBckgrnd(), 0xFFF1F0F9u);
  EXPECT_EQ(activations, 1);

  // A change of the sample clears the display: inactive in its colours too, so that it can be
  // activated again.
  display.SetIsActive(true);
  read->OnChange(read.get());
  EXPECT_FALSE(display.IsActive());
  EXPECT_EQ(display.ColorBckgrnd(), 0xFFF1F0F9u);
  EXPECT_EQ(display.RightPnl->palette().color(QPalette::Window), QColor(0xF1, 0xF0, 0xF9));
  display.SetIsActive(true);
  EXPECT_EQ(activations, 3);
  EXPECT_EQ(display.ColorBckgrnd(), 0xFFEEFEEFu);
}

TEST_F(ChromaDisplayTest, TrimmedEndsAreFilledWhereverTheyAreInView) {
  // 200 bases peaking every 10 points; the first 5 and the last 100 are trimmed.
  synthetic = SyntheticRead(log, 200, 2005);
  for (int b = 1; b <= 5; ++b)
    synthetic->setBaseGr(b, true);
  for (int b = 101; b <= 200; ++b)
    synthetic->setBaseGr(b, true);
  ASSERT_TRUE(display.AssignCube(synthetic.get(), false));
  const QRgb silver = 0xFFC0C0C0;
  const QImage& image = display.Bitmap();
  const int width = display.Display->width();

  // The view ends inside the trimmed right end, well before the trace end: silver from 6
  // points after the last trusted peak to the edge, no hatching.
  display.SetCursPos(110);
  ASSERT_LT(display.SampleEnd(), synthetic->NoOfSamples());
  const int from = X(synthetic->GoodQVEndS()) + 6;
  ASSERT_GT(from, 0);
  ASSERT_LT(from, width - 50);
  EXPECT_EQ(CountPixels(image, QRect(QPoint(from, 5), QPoint(width - 1, 5)), silver), width - from);
  EXPECT_NE(image.pixel(from - 1, 5), silver);
  EXPECT_EQ(CountPixels(image, image.rect(), kGrey), 0);

  // The trace start in view, pushed right: the hatching covers the margin, the trimmed left end
  // is silver from the first point to 6 points before the first trusted peak.
  display.SetCursPos(-1);
  const int margin = display.SmplDeviation();
  ASSERT_GT(margin, 20);
  EXPECT_GT(CountPixels(image, QRect(0, 0, margin, image.height()), kGrey), 100);
  EXPECT_EQ(CountPixels(image, QRect(0, 0, margin, image.height()), silver), 0);
  EXPECT_EQ(image.pixel(margin, 60), silver);
  EXPECT_EQ(image.pixel(X(synthetic->GoodQVStartS()) - 6, 60), silver);
  EXPECT_NE(image.pixel(X(synthetic->GoodQVStartS()) - 5, 60), silver);
}

TEST_F(ChromaDisplayTest, TheWholeTraceImageLeavesTheViewAsItWas) {
  ASSERT_TRUE(display.AssignCube(read.get(), false));
  display.SetCursPos(300);
  const int start = display.SampleStart();
  const QImage all = display.ChromaAsBitmapAll();
  EXPECT_EQ(all.width(), read->NoOfSamples());
  EXPECT_EQ(all.height(), display.height());
  // The T trace, drawn last, runs over the whole length.
  int redColumns = 0;
  for (int x = 0; x < all.width(); ++x)
    redColumns += CountNear(all, QRect(x, 0, 1, all.height()), 0xFFFF0000, 200) > 0;
  EXPECT_GT(redColumns, all.width() * 9 / 10);
  EXPECT_EQ(display.SampleStart(), start);
  EXPECT_EQ(display.CursPos(), 300);

  // A grid column before the read: the trace stays pushed right as far as it was.
  display.SetCursPos(-2);
  const int deviation = display.SmplDeviation();
  const QImage before = display.Bitmap().copy();
  display.ChromaAsBitmapAll();
  EXPECT_EQ(display.SmplDeviation(), deviation);
  EXPECT_EQ(display.SampleStart(), 1);
  display.DrawChroma();
  EXPECT_TRUE(display.Bitmap() == before);
}

} // namespace
} // namespace dnawelto
