#pragma once
// A panel whose background is a picture tiled over it: its own bitmap, or else the bitmap of a
// shared holder, which repaints the panel whenever the picture changes.
#include "foundation/ui/BitmapHolder.h"
#include "foundation/ui/VclPanel.h"

#include <QImage>
#include <QPointer>

namespace foundation {

class TPaneles : public TPanel {
  Q_OBJECT
public:
  explicit TPaneles(QWidget* parent = nullptr);
  ~TPaneles() override;

  const QImage& Bitmap() const { return FBitmap; }
  // Copies the picture in. With a holder set, a picture unlinks the panel from the holder and
  // a null picture links it again (the holder's bitmap shows once more).
  void SetBitmap(const QImage& value);
  TBitmapHolder* BitmapHolder() const { return FBitmapHolder; }
  // The holder is not owned; when it is destroyed the panel forgets it.
  void SetBitmapHolder(TBitmapHolder* value);

protected:
  void Paint(QPainter& painter) override;
  // The tiled picture, or the panel colour when there is none.
  void PaintPicture(QPainter& painter);

private:
  QImage FBitmap;
  QPointer<TBitmapHolder> FBitmapHolder;
  TLinkChange FImageChangeLink;
};

} // namespace foundation
