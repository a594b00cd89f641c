/*
 * Keeps one image, paints it plain, tiled or stretched, and tells registered links when it
 * changes. A link and its holder point at each other, and whichever is destroyed first clears the
 * other's pointer. SetBitmap leads to Changed, which calls each link's Change and through it
 * OnChange.
 */
#include "foundation/ui/BitmapHolder.h"

#include <QPainter>

#include <algorithm>

namespace foundation {

TLinkChange::~TLinkChange() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TLinkChange::Change() {
  if (OnChange) OnChange(FSender);
}

std::vector<QRect> TileRects(QSize tile, const QRect& dest) {
  std::vector<QRect> tiles;
  const int w = tile.width();
  const int h = tile.height();
  if (w <= 0 || h <= 0) return tiles;
  const int right = dest.left() + dest.width();
  const int bottom = dest.top() + dest.height();
  // The + 1 tries a spare row and column, whose empty pieces are dropped below. An area 25 wide at
  // left 0 with tiles 10 wide gives widths 10, 10, 5 and -5, and the last is skipped.
  for (int row = 0; row <= dest.height() / h + 1; ++row)
    for (int col = 0; col <= dest.width() / w + 1; ++col) {
      const int x = dest.left() + col * w;
      const int y = dest.top() + row * h;
      const QRect piece(x, y, std::min(w, right - x), std::min(h, bottom - y));
      if (piece.width() > 0 && piece.height() > 0) tiles.push_back(piece);
    }
  return tiles;
}

TBitmapHolder::TBitmapHolder(QObject* parent) : QObject(parent) {}

TBitmapHolder::~TBitmapHolder() {
  while (!FClients.empty())
    UnRegisterChanges(FClients.back());
}

void TBitmapHolder::SetBitmap(const QImage& value) {
  FBitmap = value;
  Changed();
}

void TBitmapHolder::Changed() {
  // A client may unregister while being told; work on a copy of the list.
  const std::vector<TLinkChange*> clients = FClients;
  // Each link is looked up in the live list again, so one that an earlier client unregistered or
  // destroyed is not followed.
  for (TLinkChange* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

void TBitmapHolder::RegisterChanges(TLinkChange* Value) {
  if (!Value) return;
  // A link belongs to one holder at a time, so it leaves the old one first.
  if (Value->FSender && Value->FSender != this) Value->FSender->UnRegisterChanges(Value);
  Value->FSender = this;
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end())
    FClients.push_back(Value);
}

void TBitmapHolder::UnRegisterChanges(TLinkChange* Value) {
  const auto it = std::find(FClients.begin(), FClients.end(), Value);
  if (it == FClients.end()) return;
  (*it)->FSender = nullptr;
  FClients.erase(it);
}

void TBitmapHolder::DrawOn(const QRect& Dest, QPainter& Canvas, int Xsrc, int Ysrc) const {
  if (isEmpty()) return;
  Canvas.drawImage(Dest.topLeft(), FBitmap, QRect(Xsrc, Ysrc, Dest.width(), Dest.height()));
}

void TBitmapHolder::TiledOn(const QRect& Dest, QPainter& Canvas) const {
  if (isEmpty()) return;
  for (const QRect& tile : TileRects(FBitmap.size(), Dest))
    Canvas.drawImage(tile.topLeft(), FBitmap, QRect(QPoint(0, 0), tile.size()));
}

void TBitmapHolder::StretchOn(const QRect& Dest, QPainter& Canvas) const {
  if (isEmpty()) return;
  // The lower bound of 1 keeps a source area for a bitmap one pixel wide or high.
  const QRect source(0, 0, std::max(1, FBitmap.width() - 1), std::max(1, FBitmap.height() - 1));
  Canvas.drawImage(Dest, FBitmap, source);
}

} // namespace foundation
