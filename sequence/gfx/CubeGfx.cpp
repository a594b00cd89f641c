/*
 * Draws a read's quality values as a line graph on a pale green image, first painting silver over
 * both trimmed ends so that the curve stays visible on top.
 */
#include "sequence/gfx/CubeGfx.h"

#include "platform/Assert.h"

#include <QPainter>

#include <cmath>

namespace sequence {

// Red sits in the lowest byte, so 0x800000 gives a dark blue.
QColor ToQColor(uint32_t Color) {
  return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

QImage BuildQVGraph(const TCubeObj& Cube, int ChromaWidth, int ChromaHeight) {
  platform::Assert(Cube.NoOfSamples() > 0, "TCubeObjEx.BuildQVGraph - Object has no chroma");
  platform::Assert(ChromaWidth > 0 && ChromaHeight > 0, "BuildQVGraph: empty bitmap");
  const int w = ChromaWidth;
  const int h = ChromaHeight;
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(ToQColor(0xD0FFD0));

  const int n = Cube.NoOfBases();
  const double basesPerPixel = double(n) / w;
  QPainter painter(&image);
  const QColor silver = ToQColor(0xC0C0C0);
  // Converts a base to a pixel: 500 bases over 1000 pixels give 0.5 per pixel, and base 20 lands
  // on 40.
  const int leftEnd = int(std::trunc(Cube.GoodQVStart() / basesPerPixel));
  const int rightStart = int(std::trunc(Cube.LastGoodBase() / basesPerPixel));
  painter.fillRect(QRect(QPoint(0, 0), QPoint(leftEnd, h)), silver);
  painter.fillRect(QRect(QPoint(rightStart, 0), QPoint(w, h)), silver);

  painter.setPen(ToQColor(0x800000));
  QPoint from(0, h);
  double b = 1.0;
  for (int x = 0; b < n; ++x, b += basesPerPixel) {
    // Quality 25 at height 200 gives y = 150.
    const QPoint to(x, int(std::trunc(h - Cube.getQV(int(std::trunc(b))) * double(h) / 100)));
    painter.drawLine(from, to);
    from = to;
  }
  return image;
}

} // namespace sequence
