// Screenshots of a demo form that holds every common control, with the vector list.
#include "foundation/ui/AniImg.h"
#include "foundation/ui/BitmapHolder.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/ImageList.h"
#include "foundation/ui/InternetLabel.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/Paneles.h"
#include "foundation/ui/cvGradientPanel.h"
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMemoUi.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "foundation/ui/cvSplitter.h"
#include "foundation/ui/cvStringGridUi.h"
#include "platform/Clock.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace foundation;
using testing_support::SaveScreen;
using testing_support::TestHome;

namespace {

// A small two-colour checker for the tiled panels.
QImage Checker() {
  // Two darker squares of 8 pixels lie on the diagonal of a 16-pixel tile, so copies laid side by
  // side continue the checker without a seam.
  QImage tile(16, 16, QImage::Format_ARGB32);
  tile.fill(QColor(0xE8, 0xEE, 0xF6));
  QPainter painter(&tile);
  painter.fillRect(0, 0, 8, 8, QColor(0xD4, 0xDE, 0xEC));
  painter.fillRect(8, 8, 8, 8, QColor(0xD4, 0xDE, 0xEC));
  return tile;
}

// Frames of a turning dot for the strip's animation.
void FillFrames(TImageList& frames) {
  // Eight frames in steps of 45 degrees make one full turn, so the last frame leads smoothly back
  // into the first.
  for (int i = 0; i < 8; ++i) {
    QImage frame(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn on it.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x60, 0xA0), 3));
    // Qt measures arc angles in sixteenths of a degree, hence the factor 16. Each frame shows
    // three quarters of a circle; frame 3, for example, starts at 135 degrees, which is 2160
    // units.
    painter.drawArc(QRect(4, 4, 24, 24), i * 45 * 16, 270 * 16);
    // Painting must end before the frame is handed to the list, as the painter's destructor would
    // run only after the Add.
    painter.end();
    frames.Add(frame);
  }
}

// The font is copied, made bold and set back, which keeps the family and size that the label
// already had. The parent owns the returned label.
QLabel* Title(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

TEST(ControlsScreens, DemoFormWithEveryControl) {
  QWidget form;
  form.setObjectName("frmControlsDemo");
  form.setWindowTitle("Controls");
  auto* main = new QVBoxLayout(&form);
  main->setContentsMargins(6, 6, 6, 6);
  main->setSpacing(4);

  // The tutorial strip with an animation and a message on display.
  TImageList frames(32, 32);
  // The frames are filled before the strip and the animation receive a pointer to the list.
  FillFrames(frames);
  // The strip's first row goes at its first tick, on the program clock.
  const auto start = std::chrono::system_clock::now();
  // The clock is pinned before the strip is created and then moved on by one second, so the tick
  // sees a known interval however fast the test runs.
  platform::PinClock(start);
  auto* strip = new TMsgDispatcher(&form);
  strip->setFixedHeight(46);
  strip->SetImageList(&frames);
  platform::PinClock(start + std::chrono::seconds(1));
  // The tick is called by hand, because no event loop has been run that could deliver it from a
  // timer.
  strip->CheckTimer();
  // The pin applies to the whole program, so it is released as soon as the tick is done.
  platform::UnpinClock();
  strip->AddMessage("Drop your chromatograms (ABI, SCF) on the Sample Explorer, then press "
                    "Start to assemble them into a contig.");
  main->addWidget(strip);

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  // The stretch factor gives the body all the height that the fixed strip above it leaves over.
  main->addLayout(body, 1);

  // Left: fold panels with a list box, tiled panels sharing a holder, a gradient panel.
  auto* left = new QWidget(&form);
  left->setFixedWidth(300);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 4, 0);
  leftColumn->setSpacing(4);

  auto* jobs = new TFoldPanel(left);
  jobs->setFixedHeight(170);
  jobs->SetCaption("Job list");
  // The content belongs to the panel's client window and not to the panel itself, so both the
  // layout and its widgets take that window as parent.
  auto* jobLayout = new QVBoxLayout(jobs->GetClientWindow());
  jobLayout->setContentsMargins(4, 4, 4, 4);
  jobLayout->addWidget(Title("JOB LIST", jobs->GetClientWindow()));
  auto* list = new TQuarnListBox(jobs->GetClientWindow());
  list->SetItems({"Dmel_BBDCN941-10_1_F.ab1", "Dmel_BBDCN941-10_2_R.ab1",
                  "Dmel_BBDCN942-10_1_F.ab1", "Dmel_BBDCN942-10_2_R.ab1", "reference_gy.fasta"});
  // A selected row puts the highlight colours into the picture as well.
  list->SetSelected(1, true);
  jobLayout->addWidget(list);
  leftColumn->addWidget(jobs);

  auto* reference = new TFoldPanel(left);
  reference->setFixedHeight(80);
  reference->SetCaption("Reference sequence (collapsed)");
  leftColumn->addWidget(reference);
  // Folded before the picture is taken, so that the collapsed state appears next to the open job
  // list.
  reference->Collaps();

  auto* horizontal = new TFoldPanel(left);
  horizontal->SetOrientation(foHorizontal);
  horizontal->SetFoldPosition(fpRightTop);
  horizontal->setFixedHeight(60);
  horizontal->SetCaption("Options");
  auto* optionsLayout = new QVBoxLayout(horizontal->GetClientWindow());
  optionsLayout->addWidget(
      new QLabel("Fold panel folding its width", horizontal->GetClientWindow()));
  leftColumn->addWidget(horizontal);

  // The panel is given a pointer to this holder, so the holder has to outlive the screenshot; as a
  // local of the test body it does.
  TBitmapHolder holder;
  holder.SetBitmap(Checker());
  auto* tiled = new TPaneles(left);
  tiled->setFixedHeight(40);
  tiled->SetBitmapHolder(&holder);
  tiled->SetCaption("Panel with a shared tiled picture");
  leftColumn->addWidget(tiled);

  auto* gradient = new TGradPanel(left);
  gradient->setFixedHeight(40);
  leftColumn->addWidget(gradient);
  auto* gradientText = new QLabel("Gradient panel", gradient);
  // The label has no layout and is placed by hand: 12 pixels down and 16 high, it ends at 28
  // within the panel's 40.
  gradientText->setGeometry(8, 12, 200, 16);

  auto* link = new TInternetLabel(left);
  link->setText("Visit the project's web page");
  link->SetLink("https://example.org/quarn");
  leftColumn->addWidget(link);
  auto* visited = new TInternetLabel(left);
  visited->setText("A visited link");
  // The state is set directly, so the visited colour shows without a click or opening a page.
  visited->SetVisited(true);
  leftColumn->addWidget(visited);

  auto* animation = new TAnimateImage(left);
  animation->setFixedSize(40, 40);
  animation->SetImages(&frames);
  // The frame is chosen explicitly, and nothing here starts the animation.
  animation->SetFrameIndex(3);
  leftColumn->addWidget(animation);
  // The stretch takes the height left over, which keeps the fixed-height controls together at the
  // top of the column.
  leftColumn->addStretch();
  body->addWidget(left);

  auto* leftBar = new TQuarnSplitter(&form);
  // The bar stands between two columns, so its thickness is a width; the one below the memo lies
  // between rows and sets a height instead.
  leftBar->SetAlign(alLeft);
  leftBar->SetWidth(4);
  leftBar->SetBeveled(true);
  body->addWidget(leftBar);

  // Right: memo, a 4-pixel splitter, the vector list and a string grid.
  auto* right = new QWidget(&form);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(4, 0, 0, 0);
  rightColumn->setSpacing(0);
  auto* memo = new TQuarnMemo(right);
  memo->setFixedHeight(110);
  memo->AddString("Batch settings");
  memo->AddSeparator();
  memo->AddString("Trim ends: yes   Min. quality: 20   Vector: cut");
  // Underscores and letters with descenders reach below the baseline and would reveal a row that
  // cuts off its text.
  memo->AddString("Output: Dmel_BBDCN941-10_contig.fasta (underscores, gy descenders)");
  rightColumn->addWidget(memo);

  auto* memoBar = new TQuarnSplitter(right);
  memoBar->SetAlign(alTop);
  memoBar->SetHeight(4);
  memoBar->SetColor(RGB(0xFF, 0x78, 0x00));
  memoBar->SetBeveled(true);
  rightColumn->addWidget(memoBar);

  rightColumn->addSpacing(4);
  rightColumn->addWidget(Title("Recognition sequences", right));
  auto* vectors = new sequence::TQuarnVectorList(right);
  vectors->setFixedHeight(90);
  vectors->SetSorted(true);
  // The sample database is written into the test home, so the picture does not depend on a
  // database that already exists.
  vectors->BuildSampleVectors(TestHome() / sequence::VectorDatabaseName);
  vectors->Cancel();
  rightColumn->addWidget(vectors);

  rightColumn->addSpacing(4);
  rightColumn->addWidget(Title("String grid (15-pixel rows)", right));
  auto* grid = new TEnhStrGrid(right);
  grid->SetColCount(3);
  grid->SetRowCount(5);
  // The array is indexed by row and then column, while SetCells takes the column first, which is
  // why the loop below swaps the two indices.
  const char* cells[5][3] = {{"File", "Bases", "Note"},
                             {"Dmel_BBDCN941-10_1_F.ab1", "712", "_gy|"},
                             {"Dmel_BBDCN941-10_2_R.ab1", "698", "quality: good"},
                             {"Dmel_BBDCN942-10_1_F.ab1", "705", "jpqy_g"},
                             {"reference_gy.fasta", "658", "Ágúst"}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c)
      grid->SetCells(c, r, cells[r][c]);
  // Columns 0 and 2 get explicit widths for the long file names and the notes; column 1 keeps its
  // default.
  grid->SetColWidths(0, 190);
  grid->SetColWidths(2, 120);
  // Only the grid has a stretch factor in this column, so it takes the height that the fixed memo
  // and vector list leave.
  rightColumn->addWidget(grid, 1);
  body->addWidget(right, 1);

  // The test fails only if no picture is produced; the look of the form is not compared here.
  ASSERT_FALSE(SaveScreen(form, "foundation_controls", 980, 560).isEmpty());
}

TEST(ControlsScreens, RecentFilesMenu) {
  QMenu menu;
  menu.addAction("&Open project...");
  menu.addAction("&Save project");
  menu.addAction("E&xit");
  TMostRecentFiles recent;
  // The list gets its own ini file in the test home, apart from the settings of an installed
  // program.
  recent.SetIniFile((TestHome() / "Demo.ini").string());
  recent.SetOwnerMenuItem(&menu);
  // The three fixed entries are added earlier, so the position refers to a menu that already
  // contains them.
  recent.SetMenuPosition(2);
  // Each entry is first written as a small file, so the list receives paths that exist. "Projects"
  // is a file too, and it shows a name without an extension.
  for (const char* name : {"Dmel_BBDCN941-10_1_F.ab1", "Dmel_BBDCN942-10_2_R.ab1", "Projects"})
    recent.AddItem(testing_support::WriteTestFile(std::string("Samples/") + name, "x").string());
  ASSERT_FALSE(SaveScreen(menu, "recent_files_menu").isEmpty());
}

} // namespace
