// The program on a virtual X display over another window (a specimen picture), as the user sees
// it: the grid page lets the picture through between the lines; then the grid painted on the
// whole screen. Skips when no X server can start.
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Stained cells on a pale field, as under a microscope.
void WriteSpecimen(const QString& file) {
  QImage image(900, 640, QImage::Format_RGB32);
  image.fill(QColor(236, 226, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRandomGenerator random(7);
  for (int i = 0; i < 260; ++i) {
    const QPointF centre(random.bounded(900), random.bounded(640));
    const double r = 7 + random.bounded(9);
    p.setPen(QPen(QColor(120, 70, 150), 1.5));
    p.setBrush(QColor(200, 160, 215));
    p.drawEllipse(centre, r, r * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 120));
    p.drawEllipse(centre, r * 0.4, r * 0.35);
  }
  image.save(file, "PNG");
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

TEST(TallyonDesktopScreens, GridOverAnotherWindowAndPaintedOnTheDesktop) {
  testing_support::XSession x(1024, 768);
  if (!x.Ok()) GTEST_SKIP() << "no X server: " << x.Error();
  const auto home = testing_support::TestHome();
  const QString specimen = QString::fromStdString((home / "specimen.png").string());
  WriteSpecimen(specimen);
  testing_support::XProgram viewer(
      {"display", "-title", "Specimen", "-geometry", "+0+0", specimen.toStdString()},
      home / "display.log");
  if (!viewer.Started()) GTEST_SKIP() << "ImageMagick's display is missing";
  ASSERT_FALSE(
      x.WaitForOutput({"xdotool", "search", "--onlyvisible", "--name", "Specimen"}, 20000).empty());

  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[WindowState]\r\nLast_used_tab=0\r\nLeft=160\r\nTop=110\r\n"
                                 "Width=610\r\nHeight=390\r\n[Settings]\r\nspnDistX=60\r\n"
                                 "spnDistY=60\r\nspnLineThick=2\r\n");
  testing_support::XProgram program({std::string(QUARN_BIN_DIR) + "/Tallyon"},
                                    home / "tallyon.log");
  ASSERT_TRUE(program.Started());
  const std::string window =
      x.WaitForOutput({"xdotool", "search", "--onlyvisible", "--name", "^Grid Tallyon$"}, 20000);
  ASSERT_FALSE(window.empty()) << program.Log();
  x.Run({"xdotool", "windowactivate", "--sync", window});
  Pause(700);
  const std::string dir = testing_support::ScreensDir().toStdString();
  EXPECT_TRUE(x.Screenshot(dir + "/tallyon_over_window.png"));

  x.Run({"xdotool", "key", "--clearmodifiers", "ctrl+p"});
  Pause(700);
  EXPECT_TRUE(x.Screenshot(dir + "/tallyon_desktop_grid.png"));
  x.Run({"xdotool", "key", "--clearmodifiers", "ctrl+r"});
  x.Run({"xdotool", "key", "--clearmodifiers", "alt+F4"});
  int exitCode = -1;
  EXPECT_TRUE(program.WaitForExit(15000, exitCode)) << program.Log();
}
