// The gradient control in several styles and shapes, and as the workbench's loading bar.
#include "apps/quillon/widgets/Gradient.h"
#include "platform/testing/Screens.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quillon;

// Saves two pictures of the gradient control: a grid of nine labelled cells that vary style, shape
// and rotation over the same two colours, and a thin bar under a loading text. The widgets belong
// to their window through its layout, so nothing is deleted by hand. Each test passes when the
// saver returns a non-empty result.
TEST(GradientScreens, Styles) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  const struct {
    TGradientStyle style;
    const char* name;
    TShapeType shape;
    int rotation;
  } cells[] = {{gsRadialC, "gsRadialC", stRectangle, 0},
               {gsLinearH, "gsLinearH", stRectangle, 0},
               {gsReflectedV, "gsReflectedV", stRoundRect, 0},
               {gsDiamond, "gsDiamond", stRectangle, 0},
               {gsButterfly, "gsButterfly", stCircle, 0},
               {gsRadialRect, "gsRadialRect", stRectangle, 0},
               {gsArrowR, "gsArrowR", stEllipse, 0},
               {gsLinearV, "gsLinearV, rotation 50", stRectangle, 50},
               {gsCustom, "gsCustom", stRoundSquare, 0}};
  int i = 0;
  for (const auto& c : cells) {
    auto* g = new TGradient;
    g->SetColorBegin(QColor(0, 84, 166));
    g->SetColorEnd(QColor(255, 246, 200));
    g->SetStyle(c.style);
    g->SetShape(c.shape);
    g->SetRotation(c.rotation);
    if (c.shape != stRectangle) {
      g->SetBorderWidth(2);
      g->SetBorderColor(QColor(60, 60, 60));
    }
    g->setMinimumSize(140, 90);
    // Each line of three cells takes two grid rows, the control above its label: i = 4 puts the
    // control in row 2 and the label in row 3, both in column 1.
    grid->addWidget(g, (i / 3) * 2, i % 3);
    grid->addWidget(new QLabel(c.name), (i / 3) * 2 + 1, i % 3);
    ++i;
  }
  EXPECT_FALSE(testing_support::SaveScreen(window, "quillon_gradient_styles", 480, 420).isEmpty());
}

TEST(GradientScreens, LoadingBar) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel("Loading reads.fastq..."));
  auto* bar = new TGradient;
  bar->setObjectName("grdLoading");
  bar->SetStyle(gsReflectedH);
  bar->SetColorBegin(QColor(255, 255, 255));
  bar->SetColorEnd(QColor(0, 120, 215));
  // The fixed height overrides the control's size hint of 100 by 100, and the stretch below takes
  // the rest of the window.
  bar->setFixedHeight(18);
  layout->addWidget(bar);
  layout->addStretch();
  EXPECT_FALSE(
      testing_support::SaveScreen(window, "quillon_gradient_loading_bar", 360, 80).isEmpty());
}
