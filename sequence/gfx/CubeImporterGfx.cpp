/*
 * Renders the traces of an imported sample and the links from its points to its bases, and saves
 * the pictures as BMP. DebugToBmp plots separate pixels with adjustable scales, ChromaBitmap
 * joined lines at a fixed scale; both walk the points from 1 and treat a Ptr2Base outside the base
 * range as no link. The save functions build the image and pass it to SaveBmp.
 */
#include "sequence/gfx/CubeImporterGfx.h"

#include "platform/Assert.h"
#include "sequence/gfx/CubeGfx.h"

#include <QFont>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <stdexcept>

namespace sequence {

namespace {

constexpr int kHeight = 300;

// Replaces the file through a temporary one; raises when it cannot be written.
void SaveBmp(const QImage& Image, const std::string& FileName) {
  QSaveFile file(QString::fromStdString(FileName));
  if (!file.open(QIODevice::WriteOnly) || !Image.save(&file, "BMP") || !file.commit())
    throw std::runtime_error("Cannot write the picture " + FileName);
}

// Trace 0 to 3 means A, C, G, T; the colour arrays of both pictures follow this order.
uint16_t Height(const RSample& p, int Trace) {
  return Trace == 0 ? p.HeightA : Trace == 1 ? p.HeightC : Trace == 2 ? p.HeightG : p.HeightT;
}

QString Letter(const TCubeImport& Cube, int b) {
  return QString::fromStdString(CharToText(Cube.getBase(b)));
}

} // namespace

QImage DebugToBmp(const TCubeImport& Cube, bool ShowLinks, int YDivider, int XMultiplier) {
  platform::Assert(YDivider > 0, "DebugToBmp: YDivider must be positive");
  platform::Assert(XMultiplier > 0, "DebugToBmp: XMultiplier must be positive");
  const int points = Cube.NoOfSamples();
  // The extra 20 pixels are a margin of 10 on each side, which xOf and baseX add back.
  const int width = XMultiplier * points + 20;
  const int baseLine = kHeight - 14;
  QImage image(width, kHeight, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(8);
  painter.setFont(font);

  const QColor colors[4] = {ToQColor(0x006400), ToQColor(0x0000FF), ToQColor(0xFF0000),
                            ToQColor(0xC0C0C0)}; // A dark green, C red, G blue, T silver
  const auto xOf = [&](int s) { return 10 + (s - 1) * XMultiplier; };
  // At least 1, so that baseX cannot divide by zero for a sample without bases.
  const int n = std::max(Cube.NoOfBases(), 1);
  // Spreads the bases evenly: with width 1020 and 100 bases, base 51 lands on 10 + 50 * 1000 / 100
  // = 510. The 64-bit product avoids overflow on long samples.
  const auto baseX = [&](int b) { return 10 + int(int64_t(b - 1) * (width - 20) / n); };
  for (int s = 1; s <= points; ++s) {
    const RSample p = Cube.getSample(s);
    for (int t = 0; t < 4; ++t) {
      const int y = baseLine - Height(p, t) / YDivider;
      // A tall peak with a small YDivider rises above the picture, and setPixelColor needs a
      // position inside the image.
      if (y >= 0 && y < kHeight) image.setPixelColor(xOf(s), y, colors[t]);
    }
    const int b = p.Ptr2Base;
    if (b < 1 || b > Cube.NoOfBases()) continue;
    if (ShowLinks) {
      painter.setPen(ToQColor(0x808080));
      // The link runs from the point on the base line down to the evenly spaced base at the bottom
      // edge, so its slant shows how far the two are apart.
      painter.drawLine(xOf(s), baseLine, baseX(b), kHeight - 2);
    }
    painter.setPen(Qt::white);
    painter.drawText(xOf(s), 30, "S:" + QString::number(s));
    painter.drawText(xOf(s), 40, "P:" + QString::number(b));
  }
  painter.setPen(Qt::white);
  painter.drawText(4, 10, "Y scale divided by " + QString::number(YDivider));
  painter.drawText(4, 20, "X scale multiply by " + QString::number(XMultiplier));
  painter.drawText(width / 2, 10, "S = sample no. ");
  painter.drawText(width / 2, 20, "P = ptr to base. ");
  painter.drawText(0, baseLine - 2, "ChrmMX:");
  painter.drawText(0, kHeight - 2, "CellMX:");
  return image;
}

void DebugToBmpSave(const TCubeImport& Cube, const std::string& SaveTo, bool ShowLinks,
                    int YDivider, int XMultiplier) {
  const std::string name = SaveTo.empty() ? Cube.FileName() + ".bmp" : SaveTo;
  SaveBmp(DebugToBmp(Cube, ShowLinks, YDivider, XMultiplier), name);
}

QImage ChromaBitmap(const TCubeImport& Cube) {
  const int points = Cube.NoOfSamples();
  // A width of zero would give a null image that cannot be painted; a sample without points yields
  // one white column.
  QImage image(std::max(points, 1), kHeight, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QColor colors[4] = {ToQColor(0x008000), ToQColor(0xFF0000), ToQColor(0x000000),
                            ToQColor(0x0000FF)}; // A green, C blue, G black, T red
  for (int t = 0; t < 4; ++t) {
    painter.setPen(colors[t]);
    QPoint from(0, 230);
    for (int s = 1; s <= points; ++s) {
      // The base line is y = 230 and 30 units make one pixel: a height of 3000 reaches y = 130.
      // Heights from 6930 up leave the picture, where the painter clips the line.
      const QPoint to(s - 1, 230 - Height(Cube.getSample(s), t) / 30);
      painter.drawLine(from, to);
      from = to;
    }
  }
  painter.setPen(Qt::black);
  painter.setFont(QFont("Arial", 6));
  for (int s = 1; s <= points; ++s) {
    const int b = Cube.getSample(s).Ptr2Base;
    if (b < 1 || b > Cube.NoOfBases()) continue;
    painter.drawText(s - 1, 250, Letter(Cube, b));
    painter.drawText(s - 1, 265, QString::number(b));
  }
  return image;
}

void SaveChromaAsBmp(const TCubeImport& Cube, const std::string& Nume) {
  SaveBmp(ChromaBitmap(Cube), Nume);
}

} // namespace sequence
