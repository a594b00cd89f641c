#include "platform/qt/SignalColour.h"

#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace platform {
namespace {

const QString kDarkSheet = "QLineEdit { background-color: #1e1f22; color: #e3e5e8; }";
const QColor kDarkBox("#1e1f22");
const QColor kLightGreen(0xCC, 0xFF, 0xCC);

// The box's background beside its text, as it is drawn.
QColor Background(QLineEdit& Box) {
  const QImage shot = Box.grab().toImage();
  return shot.pixelColor(shot.width() - 6, shot.height() / 2);
}

double TextContrast(QLineEdit& Box) {
  const QImage shot = Box.grab().toImage();
  return testing_support::MeasureArea(shot, QRect(4, 3, 60, shot.height() - 6), "box").Ratio;
}

class SignalColourTest : public ::testing::Test {
protected:
  void SetUp() override {
    box.setText("/data/reads");
    box.resize(200, 24);
  }
  void TearDown() override { qApp->setStyleSheet(QString()); }
  QLineEdit box;
};

// A signal set under a sheet, and one set before the sheet came, both show with readable text;
// cleared, the box takes the sheet's colours again.
TEST_F(SignalColourTest, TheColourShowsUnderAStyleSheetAndGoesWhenCleared) {
  for (const bool signalFirst : {false, true}) {
    SCOPED_TRACE(signalFirst ? "signal, then sheet" : "sheet, then signal");
    if (signalFirst) SetSignalColour(&box, kLightGreen);
    qApp->setStyleSheet(kDarkSheet);
    RenewSignalColours();
    if (!signalFirst) SetSignalColour(&box, kLightGreen);
    EXPECT_TRUE(HasSignalColour(&box));
    EXPECT_EQ(Background(box), kLightGreen);
    EXPECT_GE(TextContrast(box), 4.5);

    ClearSignalColour(&box);
    EXPECT_FALSE(HasSignalColour(&box));
    EXPECT_EQ(Background(box), kDarkBox);
    EXPECT_GE(TextContrast(box), 4.5);
    qApp->setStyleSheet(QString());
    RenewSignalColours();
  }
}

// Without a sheet the palette carries the signal (the look of the box is its style's), and
// leaving a sheet keeps it.
TEST_F(SignalColourTest, WithoutASheetThePaletteCarriesIt) {
  qApp->setStyleSheet(kDarkSheet);
  SetSignalColour(&box, Qt::red);
  qApp->setStyleSheet(QString());
  RenewSignalColours();
  EXPECT_TRUE(box.styleSheet().isEmpty());
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(Background(box), QColor(Qt::red));
  EXPECT_GE(TextContrast(box), 4.5);
  ClearSignalColour(&box);
  EXPECT_EQ(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Base));
  EXPECT_FALSE(box.testAttribute(Qt::WA_SetPalette));
}

} // namespace
} // namespace platform
