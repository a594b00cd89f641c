/*
 * Adds dates, marks and a quality picture to the stored sample, and draws that picture.
 * Construction and Clear both go through the same reset, so a cleared object matches a new one
 * apart from its dates. The picture is drawn only on request and goes back to a 1 x 1 image on
 * Clear.
 */
#include "foundation-legacy/ui/CubeObjEx.h"

#include "platform/Assert.h"
#include "platform/Clock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace legacy {

namespace {

QColor ToQColor(uint32_t Color) { // 0x00BBGGRR
  return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return int(std::nearbyint(value)); }

} // namespace

TCubeObjEx::TCubeObjEx(foundation::TRamLog* aLog) : TCubeObj(aLog) { InitialValues(); }

void TCubeObjEx::Clear() {
  TCubeObj::Clear();
  InitialValues();
}

void TCubeObjEx::InitialValues() {
  CommentEx.clear();
  Checked = false;
  Disabled = false;
  DateAdd = DateModify = platform::NowAsDateTime();
  QVGraph = QImage(1, 1, QImage::Format_ARGB32);
}

void TCubeObjEx::BuildQVGraph(int ChromaWidth, int ChromaHeight) {
  platform::Assert(NoOfSamples() > 0, "TCubeObjEx.BuildQVGraph - Object has no chroma");
  platform::Assert(ChromaWidth > 0 && ChromaHeight > 0, "TCubeObjEx.BuildQVGraph - Empty graph");
  const int n = NoOfBases();
  const double basesPerPixel = double(n) / ChromaWidth;
  // With 500 bases in a 250 x 50 picture, a pixel spans 2 bases and 2 quality units, so quality 20
  // is drawn at y = 50 - 10 = 40.
  const double qvPerPixel = 100.0 / ChromaHeight;

  QVGraph = QImage(ChromaWidth, ChromaHeight, QImage::Format_ARGB32);
  QVGraph.fill(ToQColor(0xD0FFD0));
  QPainter painter(&QVGraph);
  const QColor silver = ToQColor(0xC0C0C0);
  const int leftEnd = Round(GoodQVStart() / basesPerPixel);
  const int rightStart = Round(LastGoodBase() / basesPerPixel);
  // Pixels 0 .. leftEnd - 1 and rightStart .. the last one.
  painter.fillRect(QRect(0, 0, leftEnd, ChromaHeight), silver);
  painter.fillRect(QRect(rightStart, 0, ChromaWidth - rightStart, ChromaHeight), silver);

  painter.setPen(ToQColor(0x800000));
  QPoint from(0, ChromaHeight);
  double p = 1.0;
  // Bases count from 1, one is sampled per pixel column, and the clamp keeps the rounded position
  // within 1..n.
  for (int x = 0; p < n; ++x, p += basesPerPixel) {
    const QPoint to(x, Round(ChromaHeight - getQV(std::clamp(Round(p), 1, n)) / qvPerPixel));
    painter.drawLine(from, to);
    from = to;
  }
}

} // namespace legacy
