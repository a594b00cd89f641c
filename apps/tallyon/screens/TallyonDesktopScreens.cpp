// The program on a virtual display over another window (a specimen picture), as the user sees
// it: the grid page lets the picture through between the lines; then the grid painted on the
// whole screen. Skips when no X server can start.
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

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

// A program on the session's display, ended when the test is done with it.
struct TDisplayedProgram {
  TDisplayedProgram(const testing_support::XSession& x, const QString& program,
                    const QStringList& args) {
    process.setProcessEnvironment(x.Environment());
    process.start(program, args);
    process.waitForStarted(10000);
  }
  ~TDisplayedProgram() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(3000);
  }
  QProcess process;
};

// The whole screen as a PNG in the screens folder (ImageMagick's import).
bool Screenshot(const testing_support::XSession& x, const QString& name) {
  QProcess import;
  import.setProcessEnvironment(x.Environment());
  import.start("import", {"-window", "root", testing_support::ScreensDir() + "/" + name + ".png"});
  return import.waitForFinished(20000) && import.exitCode() == 0;
}

} // namespace

TEST(TallyonDesktopScreens, GridOverAnotherWindowAndPaintedOnTheDesktop) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  const QString specimen =
      QString::fromStdString((testing_support::TestHome() / "specimen.png").string());
  WriteSpecimen(specimen);
  TDisplayedProgram viewer(x, "display", {"-title", "Specimen", "-geometry", "+0+0", specimen});
  if (viewer.process.state() == QProcess::NotRunning) GTEST_SKIP() << "no ImageMagick display";
  ASSERT_FALSE(x.WaitForWindow("Specimen").isEmpty());

  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[WindowState]\r\nLast_used_tab=0\r\nLeft=160\r\nTop=110\r\n"
                                 "Width=610\r\nHeight=390\r\n[Settings]\r\nspnDistX=60\r\n"
                                 "spnDistY=60\r\nspnLineThick=2\r\n");
  TDisplayedProgram tallyon(x, QUARN_BIN_DIR "/Tallyon", {});
  const QString window = x.WaitForWindow("^Grid Tallyon$");
  ASSERT_FALSE(window.isEmpty());
  x.XDoTool({"windowactivate", "--sync", window});
  QThread::msleep(700);
  EXPECT_TRUE(Screenshot(x, "tallyon_over_window"));

  x.Keys(window, "ctrl+p");
  QThread::msleep(700);
  EXPECT_TRUE(Screenshot(x, "tallyon_desktop_grid"));
  x.Keys(window, "ctrl+r");
  x.Keys(window, "alt+F4");
  EXPECT_TRUE(tallyon.process.waitForFinished(15000));
}
