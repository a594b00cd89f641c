#pragma once
// A list of pictures of one size (frames of an animation, glyphs) that tells its users when it
// changes.
#include <QImage>
#include <QObject>

#include <vector>

class QPainter;

namespace foundation {

class TImageList : public QObject {
  Q_OBJECT
public:
  TImageList(int width, int height, QObject* parent = nullptr);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(FImages.size()); }
  // The picture, drawn at the list's size; returns its index.
  int Add(const QImage& image);
  // Cuts a strip of pictures side by side into frames of the list's width.
  void AddStrip(const QImage& strip);
  void Clear();
  // A null image for an index outside the list.
  QImage Image(int index) const;
  // Draws picture index with its top-left corner at (x, y); a disabled picture is drawn grey.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;

signals:
  void Changed();

private:
  int FWidth;
  int FHeight;
  std::vector<QImage> FImages;
};

} // namespace foundation
