/*
 * Draws the simple shapes of a chromatogram straight into the memory of a 32-bit image. Every
 * operation first cuts its area to the image and then writes row by row through a raw pointer
 * taken when the canvas is built. Lines are anti-aliased with 16.16 fixed-point steps, and blended
 * pixels are written back opaque. Text is rendered by QPainter once into a small image, kept in a
 * cache shared by all canvases, and blended from there on later draws.
 */
#include "apps/dnawelto/ui/ChromaCanvas.h"

#include "platform/Assert.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace dnawelto {

namespace {

// Letters rendered once: a premultiplied image per text, font size and colour.
class TTextStamps {
public:
  // The pixel size fills the upper 32 bits of the key and the colour the lower 32. Family and
  // style are not part of it, so the fonts passed in should differ in size only, and the size must
  // be set in pixels because Qt reports -1 for a font sized in points. Use the returned reference
  // before the next call, which may clear or rehash the cache.
  const QImage& Stamp(const QString& Text, const QFont& Font, QRgb Colour) {
    const uint64_t key = (uint64_t(uint32_t(Font.pixelSize())) << 32) | Colour;
    QHash<QString, QImage>& stamps = FStamps[key];
    auto it = stamps.constFind(Text);
    if (it != stamps.constEnd()) return *it;
    // Numbers of many bases can pile up: start again rather than grow without end.
    if (++FCount > kMaxStamps) {
      // This also destroys the table that stamps refers to, hence the fresh FStamps[key] below.
      // The count restarts at 1 for the image about to be rendered.
      FStamps.clear();
      FCount = 1;
      return Render(FStamps[key], Text, Font, Colour);
    }
    return Render(stamps, Text, Font, Colour);
  }

private:
  static constexpr int kMaxStamps = 8192;
  std::unordered_map<uint64_t, QHash<QString, QImage>> FStamps;
  int FCount = 0;

  static const QImage& Render(QHash<QString, QImage>& Stamps, const QString& Text,
                              const QFont& Font, QRgb Colour) {
    const QFontMetrics metrics(Font);
    // An empty text has no width, and a QImage without width is null and cannot be painted on, so
    // each side is at least 1.
    QImage stamp(std::max(1, metrics.horizontalAdvance(Text)), std::max(1, metrics.height()),
                 QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter p(&stamp);
    p.setFont(Font);
    p.setPen(QColor::fromRgb(Colour));
    // QPainter places text by its baseline, so the ascent moves the top of the letters to row 0.
    p.drawText(0, metrics.ascent(), Text);
    // Painting ends before the image goes into the table, which then shares the finished pixels.
    p.end();
    return *Stamps.insert(Text, stamp);
  }
};

// One cache for all canvases, built at first use. Access is not locked, so text has to be drawn
// from a single thread.
TTextStamps& Stamps() {
  static TTextStamps stamps;
  return stamps;
}

} // namespace

// The canvas does not own the image and keeps its size, row length and pixel pointer from this
// moment. The image must outlive the canvas and must not be replaced, resized or made to detach
// meanwhile, or the pointer goes stale.
TChromaCanvas::TChromaCanvas(QImage& Image)
    : FImage(Image), FWidth(Image.width()), FHeight(Image.height()), FBits(Image.bits()),
      FStride(Image.bytesPerLine()) {
  platform::Assert(Image.depth() == 32, "TChromaCanvas: the image is not a 32-bit image");
}

void TChromaCanvas::FillSpan(int X1, int Y1, int X2, int Y2, QRgb Colour) {
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, FWidth - 1);
  Y2 = std::min(Y2, FHeight - 1);
  if (X1 > X2 || Y1 > Y2) return;
  for (int y = Y1; y <= Y2; ++y)
    std::fill(Row(y) + X1, Row(y) + X2 + 1, Colour);
}

void TChromaCanvas::SetPixel(int X, int Y, QRgb Colour) {
  if (X >= 0 && X < FWidth && Y >= 0 && Y < FHeight) Row(Y)[X] = Colour;
}

namespace {

// Colour over an opaque pixel by Coverage (0..256); red with blue and green alone, each in its
// own bits, so that one multiplication mixes two channels.
inline QRgb Mix(QRgb Pixel, QRgb Colour, uint32_t Coverage) {
  // The two weights add up to 256, so a channel never exceeds 255 * 256: blue stays below the bits
  // of red, and red fits into 32 bits. Black at coverage 64 over white gives 255 * 192 >> 8 = 191
  // per channel.
  const uint32_t keep = 256 - Coverage;
  const uint32_t rb = ((Colour & 0xFF00FF) * Coverage + (Pixel & 0xFF00FF) * keep) >> 8;
  const uint32_t g = ((Colour & 0x00FF00) * Coverage + (Pixel & 0x00FF00) * keep) >> 8;
  return 0xFF000000 | (rb & 0xFF00FF) | (g & 0x00FF00);
}

} // namespace

// X is checked but Y is not: callers must pass a row inside the image. At full coverage Colour is
// stored as it is, so it has to be opaque.
void TChromaCanvas::Blend(int X, int Y, QRgb Colour, int Coverage) {
  if (X < 0 || X >= FWidth || Coverage <= 0) return;
  QRgb& pixel = Row(Y)[X];
  pixel = Coverage >= 256 ? Colour : Mix(pixel, Colour, static_cast<uint32_t>(Coverage));
}

void TChromaCanvas::LineAA(int X0, int Y0, int X1, int Y1, QRgb Colour) {
  const int dx = X1 - X0;
  const int dy = Y1 - Y0;
  if (std::abs(dy) >= std::abs(dx)) {
    // Steep: one step per row, the colour shared between the two columns around the line.
    if (dy == 0) {
      if (Y0 >= 0 && Y0 < FHeight) Blend(X0, Y0, Colour, 256);
      return;
    }
    if (Y0 > Y1) {
      std::swap(X0, X1);
      std::swap(Y0, Y1);
    }
    // From (0, 0) to (1, 4) the gradient is 65536 / 4 = 16384. Row 1 then falls in column 0 with
    // fraction 64, so column 0 gets coverage 192 and column 1 gets 64.
    const int64_t gradient = (int64_t(X1 - X0) << 16) / (Y1 - Y0); // columns per row, 16.16
    const int from = std::max(Y0, 0);
    const int to = std::min(Y1, FHeight - 1);
    // Both columns of every row inside the image: no test per pixel.
    const bool inside = std::min(X0, X1) >= 0 && std::max(X0, X1) + 1 < FWidth;
    for (int y = from; y <= to; ++y) {
      // Measured from Y0 and not from the first visible row, so clipping does not shift the line.
      const int64_t x = (int64_t(X0) << 16) + gradient * (y - Y0);
      // The shift rounds down for negative values too: x = -0.25 gives column -1 and fraction 192,
      // so column 0 still receives its three quarters.
      const int column = static_cast<int>(x >> 16);
      const uint32_t fraction = static_cast<uint32_t>((x & 0xFFFF) >> 8); // 0..255
      if (inside) {
        QRgb* row = Row(y) + column;
        row[0] = Mix(row[0], Colour, 256 - fraction);
        if (fraction) row[1] = Mix(row[1], Colour, fraction);
      } else {
        Blend(column, y, Colour, static_cast<int>(256 - fraction));
        Blend(column + 1, y, Colour, static_cast<int>(fraction));
      }
    }
  } else {
    // Shallow: one step per column, the colour shared between two rows.
    if (X0 > X1) {
      std::swap(X0, X1);
      std::swap(Y0, Y1);
    }
    // The divisor cannot be 0, because this branch is reached only when the line is wider than it
    // is high.
    const int64_t gradient = (int64_t(Y1 - Y0) << 16) / (X1 - X0);
    const int from = std::max(X0, 0);
    const int to = std::min(X1, FWidth - 1);
    for (int x = from; x <= to; ++x) {
      const int64_t y = (int64_t(Y0) << 16) + gradient * (x - X0);
      const int row = static_cast<int>(y >> 16);
      const int fraction = static_cast<int>((y & 0xFFFF) >> 8);
      // Both rows are tested separately since Blend does not check Y; a line along the edge still
      // draws the half that is inside.
      if (row >= 0 && row < FHeight) Blend(x, row, Colour, 256 - fraction);
      if (row + 1 >= 0 && row + 1 < FHeight) Blend(x, row + 1, Colour, fraction);
    }
  }
}

void TChromaCanvas::StretchDraw(const QRect& Target, const QImage& Source) {
  if (Target.isEmpty() || Source.isNull()) return;
  const QImage source =
      Source.format() == QImage::Format_ARGB32 || Source.format() == QImage::Format_RGB32
          ? Source
          : Source.convertToFormat(QImage::Format_ARGB32);
  const QRect clipped = Target & QRect(0, 0, FWidth, FHeight);
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    // Scaled from the full target, not the clipped part, so a picture partly outside the image
    // keeps its proportions. With a target 10 rows high and a source of 5, row 7 reads source row
    // 7 * 5 / 10 = 3.
    const int sy = static_cast<int>(int64_t(y - Target.top()) * source.height() / Target.height());
    const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    QRgb* to = Row(y);
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      to[x] = from[int64_t(x - Target.left()) * source.width() / Target.width()] | 0xFF000000;
  }
}

void TChromaCanvas::Text(int X, int Y, const QString& Text, const QFont& Font, QRgb Colour) {
  const QImage& stamp = Stamps().Stamp(Text, Font, Colour);
  const QRect area = QRect(X, Y, stamp.width(), stamp.height()) & QRect(0, 0, FWidth, FHeight);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // The pointer is moved back by X so that it can be indexed with the image column, like the
    // target row.
    const QRgb* from = reinterpret_cast<const QRgb*>(stamp.constScanLine(y - Y)) - X;
    QRgb* to = Row(y);
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb s = from[x];
      const int alpha = qAlpha(s);
      if (alpha == 0) continue;
      const QRgb d = to[x];
      // Premultiplied channels are at most alpha, so the sum stays within 255: red 128 at alpha
      // 128 over 255 gives 128 + 255 * 127 / 255 = 255.
      const int keep = 255 - alpha;
      // Premultiplied letters over an opaque pixel.
      to[x] = qRgb(qRed(s) + qRed(d) * keep / 255, qGreen(s) + qGreen(d) * keep / 255,
                   qBlue(s) + qBlue(d) * keep / 255);
    }
  }
}

} // namespace dnawelto
