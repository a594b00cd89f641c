/*
 * Paints a panel's background from the first source that has something to show: its own bitmap,
 * the holder's bitmap, then the plain colour. Bevels and caption go on top. SetBitmap and
 * SetBitmapHolder register or unregister one link with the holder, and its handler merely asks for
 * a repaint.
 */
#include "foundation/ui/Paneles.h"

#include <QPainter>

namespace foundation {

TPaneles::TPaneles(QWidget* parent) : TPanel(parent) {
  FImageChangeLink.OnChange = [this](QObject*) { update(); };
}

TPaneles::~TPaneles() {
  // The link is a member of the panel, so a holder that lives longer must drop its pointer to it.
  if (FBitmapHolder) FBitmapHolder->UnRegisterChanges(&FImageChangeLink);
}

void TPaneles::SetBitmap(const QImage& value) {
  FBitmap = value;
  if (FBitmapHolder) {
    if (value.isNull())
      FBitmapHolder->RegisterChanges(&FImageChangeLink);
    else
      FBitmapHolder->UnRegisterChanges(&FImageChangeLink);
  }
  update();
}

void TPaneles::SetBitmapHolder(TBitmapHolder* value) {
  if (FBitmapHolder) FBitmapHolder->UnRegisterChanges(&FImageChangeLink);
  FBitmapHolder = value;
  if (value) value->RegisterChanges(&FImageChangeLink);
  update();
}

void TPaneles::Paint(QPainter& painter) {
  PaintPicture(painter);
  PaintBevels(painter);
  PaintCaption(painter);
}

void TPaneles::PaintPicture(QPainter& painter) {
  const QRect client = rect();
  if (!FBitmap.isNull() && FBitmap.width() > 0 && FBitmap.height() > 0) {
    painter.save();
    painter.setClipRect(client);
    for (const QRect& tile : TileRects(FBitmap.size(), client))
      painter.drawImage(tile.topLeft(), FBitmap, QRect(QPoint(0, 0), tile.size()));
    painter.restore();
  } else if (FBitmapHolder && !FBitmapHolder->isEmpty()) {
    FBitmapHolder->TiledOn(client, painter);
  } else {
    PaintBackground(painter, client);
  }
}

} // namespace foundation
