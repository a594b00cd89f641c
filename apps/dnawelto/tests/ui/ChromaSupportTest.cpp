/*
 * Checks how TChromaSupport stacks chromatogram displays, each with a splitter below it, and keeps
 * their heights, cursors, activation and drawing in step. Imported reads are handed to the box,
 * one display per read, and are then reached by index, by read or by file name. Heights follow
 * from 100 pixels for a display and 4 for a splitter. Layout and scrolling depend on Qt events, so
 * the tests process events after adding or resizing before they measure.
 */
#include "apps/dnawelto/ui/ChromaSupport.h"

#include "Reads.h"
#include "foundation/ui/cvSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace dnawelto {
namespace {

using dnawelto_testing::ImportRead;
using dnawelto_testing::SangerRead;
using testing_support::MessageOf;

// The event is delivered directly, so the widget has handled it when this returns. The buttons
// argument holds those still down after the event, hence none for a release.
void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class ChromaSupportTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name :
         {"Dmel_BBDCN941-10_1_F.ab1", "Dmel_BBDCN941-10_2_R.ab1", "Dmel_BBDEE689-10_1_F.ab1",
          "Dmel_BBDEE689-10_2_R.ab1", "Dmel_PHDIP946-11_1_F.ab1"}) {
      reads.push_back(ImportRead(log, SangerRead(name)));
      ASSERT_TRUE(reads.back());
    }
    box.resize(600, 250);
    box.show();
    QApplication::processEvents();
  }
  // Shows the first n reads, at most the five loaded in SetUp. The reads stay owned by the
  // fixture.
  void Add(int n) {
    for (int i = 0; i < n; ++i)
      box.CreateNewViewer(reads[static_cast<size_t>(i)].get(), false);
    QApplication::processEvents();
  }

  // Members are destroyed in reverse order: the box goes first, then the reads its displays point
  // to, then the log the reads were imported with.
  foundation::TRamLog log;
  std::vector<std::unique_ptr<sequence::TCubeObj>> reads;
  TChromaSupport box;
};

TEST_F(ChromaSupportTest, DisplaysAndSplittersStackInPairs) {
  Add(3);
  ASSERT_EQ(box.Controls().size(), 6u);
  // Even positions hold displays and odd ones splitters, so the splitter of display i is at 2 * i
  // + 1.
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(qobject_cast<TChromaDisplay*>(box.Controls()[i]) != nullptr, i % 2 == 0) << i;
  EXPECT_EQ(box.Count(), 3);
  EXPECT_EQ(box.WantedHeight(), 3 * (100 + 4));
  // The last display ends above its own splitter: 312 - 4 = 308. The box itself is one pixel
  // higher than the stack, 313.
  EXPECT_EQ(box.LastChromaBottom(), 3 * 104 - 4);
  EXPECT_EQ(box.height(), 3 * 104 + 1);
  TChromaDisplay* middle = box.GetChroma(1);
  EXPECT_EQ(middle->Cube(), reads[1].get());
  EXPECT_EQ(middle->toolTip(), QStringLiteral("Chromatogram viewer\r\nDmel_BBDCN941-10_2_R.ab1"));
  EXPECT_EQ(box.GetChroma(reads[2].get()), box.GetChroma(2));
  EXPECT_EQ(box.LongestChromatogram(),
            std::max({reads[0]->NoOfBases(), reads[1]->NoOfBases(), reads[2]->NoOfBases()}));
  EXPECT_EQ(MessageOf([&] { box.GetChroma(3); }), "Invalid index in TChromaSupport.GetChroma - 3");

  auto* splitter = qobject_cast<foundation::TQuarnSplitter*>(box.Controls()[1]);
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->height(), 4);
  EXPECT_EQ(splitter->Color(), 0x0078FFu);
  // A splitter resizes the display directly above it, here the first one.
  EXPECT_EQ(splitter->FindControl(), box.GetChroma(0));

  // Removing a display takes its splitter along, so the controls drop from 6 to 4 and the third
  // read moves up to index 1.
  box.Remove(middle);
  EXPECT_EQ(box.Controls().size(), 4u);
  EXPECT_EQ(box.Count(), 2);
  EXPECT_EQ(box.NrOfDisplays(), 2);
  EXPECT_EQ(box.GetChroma(1)->Cube(), reads[2].get());
  EXPECT_EQ(box.height(), 2 * 104 + 1);
  EXPECT_FALSE(static_cast<bool>(reads[1]->OnChange)) << "the sample stays, detached";

  // A display can also be removed by its read. After the last one the box hides itself and has no
  // height.
  box.Remove(reads[0].get());
  box.Remove(reads[2].get());
  EXPECT_TRUE(box.Controls().empty());
  EXPECT_TRUE(box.isHidden());
  EXPECT_EQ(box.height(), 0);
}

TEST_F(ChromaSupportTest, DraggingASplitterResizesTheDisplayAboveIt) {
  Add(2);
  QWidget* splitter = box.Controls()[1];
  // The positions are relative to the splitter: from 2 to 32 is a drag of 30 pixels, so the first
  // display grows from 100 to 130. The second keeps its height and starts at 130 + 4 = 134.
  SendMouse(splitter, QEvent::MouseButtonPress, QPointF(50, 2), Qt::LeftButton);
  SendMouse(splitter, QEvent::MouseMove, QPointF(50, 32), Qt::LeftButton);
  SendMouse(splitter, QEvent::MouseButtonRelease, QPointF(50, 32), Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(box.GetChroma(0)->height(), 130);
  EXPECT_EQ(box.WantedHeight(), 2 * 104 + 30);
  EXPECT_EQ(box.GetChroma(1)->y(), 134);
}

TEST_F(ChromaSupportTest, ABoxTallerThanTheStackLeavesNoEmptyBandUnderIt) {
  Add(2);
  // Of the 81 extra pixels one is the line below the stack and 80 are shared out, 40 to each
  // display: 2 * (140 + 4) + 1 = 289.
  box.resize(box.width(), 2 * 104 + 81);
  QApplication::processEvents();
  TChromaDisplay* last = box.GetChroma(1);
  EXPECT_EQ(box.GetChroma(0)->height(), 140);
  EXPECT_EQ(last->y() + last->height() + 4 + 1, box.viewport()->height());
  EXPECT_EQ(box.WantedHeight(), 2 * 104) << "the displays keep their own heights";
  box.resize(box.width(), 150); // shorter again: the own heights and a scroll bar
  QApplication::processEvents();
  EXPECT_EQ(box.GetChroma(0)->height(), 100);
  EXPECT_EQ(box.GetChroma(1)->height(), 100);
}

TEST_F(ChromaSupportTest, TheGridColumnPutsEveryCursorOnItsBase) {
  Add(2);
  reads[0]->SetAsmOffset(0);
  // The offset is subtracted from the grid column to get the base: column 40 is base 40 of the
  // first read but lies just before base 1 of the second, and column 45 is base 5 of the second.
  reads[1]->SetAsmOffset(40);
  TChromaDisplay* first = box.GetChroma(0);
  TChromaDisplay* second = box.GetChroma(1);
  // The cursor stands in the middle of the display, so positions are measured from here.
  const int h = second->width() / 2;

  // The column just before the second read: centred 12 samples before its first base.
  box.UpdateCursor(40);
  EXPECT_EQ(first->CursPos(), 40);
  EXPECT_TRUE(first->CursorInsideSeq());
  EXPECT_FALSE(second->CursorInsideSeq());
  EXPECT_EQ(reads[1]->getPtr2Smpl(1) + second->ChromaShift(), h + 12 - 1);

  box.UpdateCursor(45);
  EXPECT_EQ(second->CursPos(), 5);
  EXPECT_TRUE(second->CursorInsideSeq());
  const int bases = reads[1]->NoOfBases();
  // Two columns past the last base the cursor position stops at that base, and only
  // CursorInsideSeq tells that the column lies outside the read.
  box.UpdateCursor(40 + bases + 2);
  EXPECT_EQ(second->CursPos(), bases);
  EXPECT_FALSE(second->CursorInsideSeq());
}

TEST_F(ChromaSupportTest, AClickOnAnInactiveTraceActivatesItOnce) {
  Add(2);
  int changes = 0;
  // The notice comes from the box, not from the display that was clicked.
  box.OnActChromChng = [&](QObject* sender) {
    EXPECT_EQ(sender, &box);
    ++changes;
  };
  TChromaDisplay* second = box.GetChroma(1);
  box.UpdateCursor(100);
  const QPointF onTrace(second->Display->width() / 2, 30);
  SendMouse(second->Display, QEvent::MouseButtonPress, onTrace, Qt::LeftButton);
  EXPECT_EQ(box.ActiveChroma(), second);
  EXPECT_FALSE(box.GetChroma(0)->IsActive());
  EXPECT_EQ(changes, 1);
  // The display is active already, so a second click must not send the notice again.
  SendMouse(second->Display, QEvent::MouseButtonPress, onTrace, Qt::LeftButton);
  EXPECT_EQ(changes, 1);

  // The upper-case name must still find the read, so the comparison ignores case. The cast to
  // unsigned char is needed because toupper is undefined for negative values.
  std::string name = reads[0]->FileName();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  EXPECT_TRUE(box.SetActiveChromaByName(name));
  EXPECT_EQ(box.ActiveChroma(), box.GetChroma(0));
  // An unknown name is answered with false, not with an exception.
  EXPECT_FALSE(box.SetActiveChromaByName("/nowhere/x.ab1"));
  box.DeactivateAll();
  EXPECT_EQ(box.ActiveChroma(), nullptr);
}

TEST_F(ChromaSupportTest, OnlyTheDisplaysInSightDraw) {
  Add(5);
  // The box shows 250 pixels of its 520: displays 0 to 2 are (partly) in sight.
  box.resize(600, 250);
  // Adding displays sets the box to the height of its stack, so it had to be made smaller again.
  // Display 2 covers 208 to 307 and is cut at 250; display 3 starts at 312, out of sight.
  QApplication::processEvents();
  auto visible = [&] {
    std::vector<bool> flags;
    for (int i = 0; i < box.Count(); ++i)
      flags.push_back(box.GetChroma(i)->ScrnVisible());
    return flags;
  };
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true, false, false}));

  // Out of sight a display keeps its old picture; coming into sight it draws the new view.
  TChromaDisplay* last = box.GetChroma(4);
  // A separate copy is needed, as the display's own bitmap is drawn over later.
  const QImage before = last->Bitmap().copy();
  box.UpdateCursor(300);
  EXPECT_TRUE(last->Bitmap() == before);
  // Scrolled down to the last display: 266 pixels up, display 2 still shows its foot.
  box.SetActiveChromaByNo(4);
  // The view ends at the bottom of the last display, 516, so it starts at 516 - 250 = 266. Display
  // 1 ends at 204 and is out of sight; display 2 ends at 308 and is still partly shown.
  EXPECT_EQ(box.verticalScrollBar()->value(), 5 * 104 - 4 - 250);
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, true, true, true}));
  EXPECT_FALSE(last->Bitmap() == before);
  EXPECT_TRUE(last->IsActive());
  // Moving the scroll bar alone must update the flags, with no display being activated.
  box.verticalScrollBar()->setValue(0);
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true, false, false}));
}

} // namespace
} // namespace dnawelto
