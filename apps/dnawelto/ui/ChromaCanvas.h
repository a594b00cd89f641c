#pragma once
// The drawing operations of the chromatogram display on a 32-bit image (QImage, ARGB32, every
// pixel opaque): filled rectangles, pixels, anti-aliased lines, stretched bitmaps and text.
// They write the image's rows directly and clip to the image, so that a draw costs what the
// visible pixels cost; a QPainter would cost several times more for the same lines and
// letters. Rarely drawn parts (hatching, outlined boxes, long texts) go through a QPainter.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace dnawelto {

class TChromaCanvas {
public:
  // Image must be ARGB32 (or another 32-bit format whose pixels are all opaque).
  explicit TChromaCanvas(QImage& Image);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  QImage& Image() { return FImage; }

  // Columns X1..X2 by rows Y1..Y2, both ends included.
  void FillSpan(int X1, int Y1, int X2, int Y2, QRgb Colour);
  void SetPixel(int X, int Y, QRgb Colour);
  // An anti-aliased line of one pixel from (X0, Y0) to (X1, Y1): each end lights its own pixel
  // fully, the pixels between share the colour by how near the line passes.
  void LineAA(int X0, int Y0, int X1, int Y1, QRgb Colour);
  // Source stretched over the target rectangle (nearest pixel); an empty target draws nothing.
  void StretchDraw(const QRect& Target, const QImage& Source);
  // Text with its top-left corner at (X, Y), on a transparent background. The letters are
  // rendered once per text, font and colour and kept.
  void Text(int X, int Y, const QString& Text, const QFont& Font, QRgb Colour);

private:
  QImage& FImage;
  int FWidth, FHeight;
  uchar* FBits;
  qsizetype FStride;

  QRgb* Row(int Y) { return reinterpret_cast<QRgb*>(FBits + Y * FStride); }
  // Mixes Colour into the pixel by Coverage (0..256).
  void Blend(int X, int Y, QRgb Colour, int Coverage);
};

} // namespace dnawelto
