/*
 * Sends synthetic mouse and key events straight to a splitter bar and checks the size of the
 * control beside it. Most tests build a small form of panel, bar and filler whose panel starts at
 * 100 pixels, drag the bar by a known distance and compare the panel with 100 plus that distance.
 * One test works on a form without a layout, where the geometry is set by hand. The last one saves
 * a dragged size to the program's ini file and loads it into a second form, which needs an
 * application data object that its fixture sets up and removes.
 */
#include "foundation/ui/cvSplitter.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/ccINIFileVcl.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace foundation;

namespace {

// The point is relative to the target and is mapped to the screen on each call, so if the bar has
// moved since the press, the same local point gives another global one. A move names no causing
// button and reports the held ones in buttons, as Qt does.
void Mouse(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), target.mapToGlobal(QPointF(local)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &event);
}

// Presses on the bar, moves by (dx, dy) and, unless told otherwise, releases there.
void Drag(QWidget& bar, int dx, int dy, bool release = true) {
  // One pixel in from the corner lies inside the bar even when it is 3 pixels thick.
  const QPoint from(1, 1);
  const QPoint to = from + QPoint(dx, dy);
  Mouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, to, Qt::LeftButton);
  // Without the release the bar stays in the middle of sizing, which lets a test send Escape next.
  if (release) Mouse(bar, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void PressEscape() {
  QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // With no focused widget the key goes to the application object instead, so an event filter
  // there still sees it.
  QWidget* target = QApplication::focusWidget();
  QCoreApplication::sendEvent(target ? static_cast<QObject*>(target) : qApp, &event);
}

// A window laid out like a form: panel aligned top (or left), the bar, the rest filling.
struct SplitForm {
  explicit SplitForm(TAlign align) {
    // The storage test reads this object name back as the ini section and the bar's name as the
    // key, so renaming either breaks it.
    form.setObjectName("frmSplit");
    QBoxLayout* layout =
        align == alTop ? static_cast<QBoxLayout*>(new QVBoxLayout(&form)) : new QHBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel = new QWidget(&form);
    panel->setObjectName("pnlTop");
    // A fixed size keeps the layout from stretching the panel, so each drag starts from exactly
    // 100.
    if (align == alTop)
      panel->setFixedHeight(100);
    else
      panel->setFixedWidth(100);
    bar = new TQuarnSplitter(&form);
    bar->setObjectName("splTop");
    bar->SetAlign(align);
    if (align == alTop) bar->SetHeight(4);
    rest = new QWidget(&form);
    layout->addWidget(panel);
    layout->addWidget(bar);
    layout->addWidget(rest, 1);
    form.resize(400, 400);
    form.show();
    // Runs the queued show and layout events, so the geometry is settled before a test presses the
    // mouse.
    QApplication::processEvents();
  }
  QWidget form;
  QWidget* panel;
  TQuarnSplitter* bar;
  QWidget* rest;
};

TEST(QuarnSplitter, StartsAsTheControlOfTheFormDesigner) {
  TQuarnSplitter bar;
  EXPECT_EQ(bar.Align(), alLeft);
  EXPECT_TRUE(bar.AutoSnap());
  EXPECT_FALSE(bar.Beveled());
  EXPECT_EQ(bar.MinSize(), 1);
  EXPECT_EQ(bar.ResizeStyle(), rsUpdate);
  EXPECT_EQ(bar.size(), QSize(3, 100));
  EXPECT_EQ(bar.cursor().shape(), Qt::SplitHCursor);
  bar.SetAlign(alTop);
  EXPECT_EQ(bar.cursor().shape(), Qt::SplitVCursor);
  EXPECT_THROW(bar.SetMinSize(0), std::out_of_range);
}

TEST(QuarnSplitter, DragResizesTheControlBeforeItAndReportsTheMove) {
  for (TAlign align : {alTop, alLeft}) {
    SplitForm f(align);
    ASSERT_EQ(f.bar->FindControl(), f.panel);
    int moved = 0;
    f.bar->OnMoved = [&moved](QObject*) { ++moved; };
    Drag(*f.bar, align == alLeft ? 30 : 0, align == alTop ? 30 : 0);
    const int size = align == alTop ? f.panel->height() : f.panel->width();
    EXPECT_EQ(size, 130);
    EXPECT_EQ(f.bar->Position(), 130); // the layout moved the bar with the edge
    EXPECT_FALSE(f.bar->Sizing());
    EXPECT_EQ(moved, 2); // the resize, then the end of the sizing
  }
}

TEST(QuarnSplitter, SizesAreRaisedToMinSizeAndSnapToZeroWithAutoSnap) {
  SplitForm f(alLeft);
  f.bar->SetMinSize(30);
  // 100 - 80 = 20 is below the minimum of 30: AutoSnap turns that into 0, while the second form
  // without it stops at 30.
  Drag(*f.bar, -80, 0); // would leave 20
  EXPECT_EQ(f.panel->width(), 0);

  SplitForm g(alLeft);
  g.bar->SetMinSize(30);
  g.bar->SetAutoSnap(false);
  Drag(*g.bar, -80, 0);
  EXPECT_EQ(g.panel->width(), 30);

  SplitForm h(alLeft);
  // The drag asks for 150, which is not below 120, so the request is refused and the panel keeps
  // its 100.
  h.bar->OnCanResize = [](QObject*, int& size, bool& accept) { accept = size < 120; };
  Drag(*h.bar, 50, 0);
  EXPECT_EQ(h.panel->width(), 100);
}

TEST(QuarnSplitter, EscapeStopsSizingWithoutResizingInTheLineStyles) {
  for (TResizeStyle style : {rsPattern, rsLine}) {
    SplitForm f(alTop);
    f.bar->SetResizeStyle(style);
    int moved = 0;
    f.bar->OnMoved = [&moved](QObject*) { ++moved; };
    Drag(*f.bar, 0, 40, false);
    EXPECT_TRUE(f.bar->Sizing());
    EXPECT_EQ(f.panel->height(), 100); // only the line moves while dragging
    PressEscape();
    EXPECT_FALSE(f.bar->Sizing());
    // Sizing has already ended, so this late release must not apply the 40 pixels or report a
    // second move.
    Mouse(*f.bar, QEvent::MouseButtonRelease, {1, 41}, Qt::NoButton);
    EXPECT_EQ(f.panel->height(), 100);
    EXPECT_EQ(moved, 1);
  }
  // The same drag released normally resizes.
  SplitForm g(alTop);
  g.bar->SetResizeStyle(rsPattern);
  Drag(*g.bar, 0, 40);
  EXPECT_EQ(g.panel->height(), 140);
}

TEST(QuarnSplitter, WithoutALayoutABottomBarKeepsTheControlsBottomEdge) {
  QWidget form;
  auto* bottom = new QWidget(&form);
  bottom->setGeometry(0, 200, 300, 100);
  TQuarnSplitter bar(&form);
  bar.SetAlign(alBottom);
  bar.setGeometry(0, 196, 300, 4);
  form.resize(300, 300);
  form.show();
  Drag(bar, 0, -50);
  // The top edge goes from 200 to 150 and the height from 100 to 150, so the bottom edge stays at
  // 300.
  EXPECT_EQ(bottom->geometry(), QRect(0, 150, 300, 150));
  EXPECT_EQ(bar.y(), 196); // the bar itself stays; the form arranges the rest

  // A left bar follows the right edge of the control it sizes.
  auto* left = new QWidget(&form);
  left->setGeometry(0, 0, 80, 100);
  TQuarnSplitter leftBar(&form);
  leftBar.setGeometry(80, 0, 3, 100);
  // Children created after their parent was shown stay hidden until they are shown themselves.
  left->show();
  leftBar.show();
  Drag(leftBar, 20, 0);
  EXPECT_EQ(left->width(), 100);
  EXPECT_EQ(leftBar.x(), 100);
}

TEST(QuarnSplitter, PaintsItsColourAndTheBevel) {
  SplitForm f(alTop);
  f.bar->SetColor(RGB(0xFF, 0x78, 0x00));
  QImage plain(f.bar->size(), QImage::Format_ARGB32);
  f.bar->render(&plain);
  EXPECT_EQ(plain.pixelColor(10, 1), QColor(0xFF, 0x78, 0x00));
  f.bar->SetBeveled(true);
  QImage beveled(f.bar->size(), QImage::Format_ARGB32);
  f.bar->render(&beveled);
  // A 4-pixel groove: shadow above, highlight below.
  EXPECT_EQ(beveled.pixelColor(10, 0), beveled.pixelColor(10, 1));
  EXPECT_EQ(beveled.pixelColor(10, 2), beveled.pixelColor(10, 3));
  EXPECT_NE(beveled.pixelColor(10, 0), beveled.pixelColor(10, 3));
}

class SplitterStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<TAppData>("SplitProgram", "SplitProgram.Class");
    AppInitializing = false;
  }
  void TearDown() override {
    // The object goes first and the hook is called after it, leaving the next test to build its
    // own.
    app.reset();
    testing_hooks::ForgetAppDataConstructed();
  }
  std::unique_ptr<TAppData> app;
};

TEST_F(SplitterStorageTest, DraggedSizesComeBackFromTheIniFile) {
  {
    SplitForm f(alTop);
    Drag(*f.bar, 0, 55);
    ASSERT_EQ(f.panel->height(), 155);
    SaveFormToIniVcl(&f.form, false);
  }
  platform::IniFile ini(app->IniFile());
  EXPECT_EQ(ini.ReadInteger("frmSplit", "splTop", 0), 155);

  // The second form starts at 100 again, so 155 can come from nowhere but the file.
  SplitForm again(alTop);
  LoadFormFromIniVcl(&again.form, false);
  EXPECT_EQ(again.panel->height(), 155);
  EXPECT_EQ(again.bar->Position(), 155);
}

} // namespace
