/*
 * Stores ARGB32 frames in a vector, addressed by index, and emits Changed after adding or clearing
 * so that users can refresh.
 */
#include "foundation/ui/ImageList.h"

#include <QPainter>

namespace foundation {

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), FWidth(width), FHeight(height) {}

int TImageList::Add(const QImage& image) {
  QImage frame = image.convertToFormat(QImage::Format_ARGB32);
  if (frame.size() != QSize(FWidth, FHeight))
    frame = frame.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FImages.push_back(frame);
  emit Changed();
  return Count() - 1;
}

void TImageList::AddStrip(const QImage& strip) {
  // With a width of zero the loop below would never advance.
  if (FWidth <= 0) return;
  // Only full-width frames are cut: width 16 and a strip of 40 give frames at x = 0 and 16, and
  // the last 8 columns are dropped.
  for (int x = 0; x + FWidth <= strip.width(); x += FWidth)
    FImages.push_back(strip.copy(x, 0, FWidth, FHeight).convertToFormat(QImage::Format_ARGB32));
  emit Changed();
}

void TImageList::Clear() {
  FImages.clear();
  emit Changed();
}

QImage TImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return {};
  return FImages[index];
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  if (enabled) {
    painter.drawImage(x, y, FImages[index]);
    return;
  }
  QImage grey = FImages[index].convertToFormat(QImage::Format_Grayscale8);
  painter.drawImage(x, y, grey);
}

} // namespace foundation
