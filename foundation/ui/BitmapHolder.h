#pragma once
// A holder of one bitmap that tells linked clients when it changes, and the link a client
// registers with it. Panels share one background picture this way.
#include "foundation/ui/VclControls.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <vector>

class QPainter;

namespace foundation {

class TBitmapHolder;

// One client's registration with a holder. Destroying the link unregisters it.
class TLinkChange {
public:
  TLinkChange() = default;
  virtual ~TLinkChange();
  TLinkChange(const TLinkChange&) = delete;
  TLinkChange& operator=(const TLinkChange&) = delete;

  // The holder it is registered with; null when none.
  TBitmapHolder* Sender() const { return FSender; }
  TNotifyEvent OnChange;

  // Calls OnChange with the holder as Sender.
  virtual void Change();

private:
  friend class TBitmapHolder;
  TBitmapHolder* FSender = nullptr;
};

// The tiles that cover a destination area given as (left, top, width, height) with a picture
// of the tile size: rows and columns from the origin, the last ones cut to the area. Empty for a
// tile of no width or height.
std::vector<QRect> TileRects(QSize tile, const QRect& dest);

class TBitmapHolder : public QObject {
  Q_OBJECT
public:
  explicit TBitmapHolder(QObject* parent = nullptr);
  // Unregisters every link, the last first.
  ~TBitmapHolder() override;

  const QImage& Bitmap() const { return FBitmap; }
  // Copies the picture in, then notifies the clients.
  void SetBitmap(const QImage& value);
  // The held bitmap has been changed in place: notifies the clients in registration order.
  void Changed();

  void RegisterChanges(TLinkChange* Value);
  // Nothing when the link is not registered.
  void UnRegisterChanges(TLinkChange* Value);
  int ClientCount() const { return static_cast<int>(FClients.size()); }
  bool isEmpty() const { return FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0; }

  // Dest gives the place (left, top) and the size (width, height).
  // Copies the part of the bitmap from (Xsrc, Ysrc).
  void DrawOn(const QRect& Dest, QPainter& Canvas, int Xsrc, int Ysrc) const;
  // Tiles the bitmap over the area (TileRects).
  void TiledOn(const QRect& Dest, QPainter& Canvas) const;
  // Stretches the bitmap without its last column and row over the area.
  void StretchOn(const QRect& Dest, QPainter& Canvas) const;

private:
  QImage FBitmap;
  std::vector<TLinkChange*> FClients;
};

} // namespace foundation
