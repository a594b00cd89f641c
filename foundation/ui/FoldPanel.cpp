/*
 * Folds a panel to a narrow strip and opens it again through a glyph button drawn at its edge.
 * Child widgets are moved into an inner client panel that leaves room for the button; folding
 * hides that client and fixes the size, and unfolding restores the size kept in FLastDim.
 * Painting, layout and the mouse handlers share FFoldStatus and FFoldRect, so a change of glyph,
 * bevel or orientation has to go through UpdateClientInset. A click passes from mousePressEvent
 * through mouseReleaseEvent to DoFoldClick, which calls SetFoldStatus.
 */
#include "foundation/ui/FoldPanel.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace foundation {

namespace {

constexpr int kGlyphLong = 41;
constexpr int kGlyphShort = 12;
constexpr int kMinStrip = 12;

// The panel whose button the mouse is over; one for the whole program.
TFoldPanel* hoveredPanel = nullptr;

QColor Highlight() { return ToQColor(clSystemColor | 20); }
QColor Shadow() { return ToQColor(clBtnShadow); }

// The glyph with its bottom-left colour made transparent.
QImage Transparented(const QImage& glyph) {
  QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull() || image.height() == 0 || image.width() == 0) return image;
  // Pixels match on colour alone, without alpha, and matches inside the glyph are cleared too. The
  // default glyphs have a one pixel border that supplies this key; AndColor changes border and
  // corner alike, so their highlighted copies work the same way.
  const QRgb key = image.pixel(0, image.height() - 1) & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  return image;
}

// Every pixel's colour AND the colour.
QImage AndColor(const QImage& glyph, TColor color) {
  QImage image = glyph.convertToFormat(QImage::Format_RGB32);
  // Channels can only lose bits: 0xC0C0C0 with the colour 0xFFFF00 gives 0xC0C000. The top byte
  // stays set, and a null glyph skips the loops.
  const QRgb mask = 0xFF000000 | ToQColor(color).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] &= mask;
  }
  return image;
}

} // namespace

QImage DefaultFoldGlyph(bool expand, TFoldOrientation orientation) {
  // Collapse glyphs point to where the panel folds to, expand glyphs away from it.
  const bool wide = (orientation == foHorizontal) != expand;
  const int w = wide ? kGlyphLong : kGlyphShort;
  const int h = wide ? kGlyphShort : kGlyphLong;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 0)); // olive: the transparent colour
  QPainter painter(&image);
  QRect tab(1, 1, w - 2, h - 2);
  painter.fillRect(tab, QColor(192, 192, 192));
  Frame3D(painter, tab, Qt::white, QColor(128, 128, 128), 1);
  // The arrow near the start of the long side.
  QPolygon arrow;
  const int c = kGlyphShort / 2;
  if (orientation == foVertical) {
    const int y = 4;
    if (expand) // folded row: the arrow points down, the panel opens downward
      arrow << QPoint(4, c - 2) << QPoint(c + 2, c - 2) << QPoint(c, c + 1);
    else // upright strip: the arrow points up
      arrow << QPoint(c, y) << QPoint(c + 3, y + 3) << QPoint(c - 3, y + 3);
  } else {
    if (expand) // folded column: the arrow points right
      arrow << QPoint(c - 2, 4) << QPoint(c + 1, 7) << QPoint(c - 2, 10);
    else // strip along the top: the arrow points left
      arrow << QPoint(4, c) << QPoint(7, c - 3) << QPoint(7, c + 3);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
  // A dotted grip along the rest of the long side.
  for (int i = 14; i < kGlyphLong - 4; i += 3) {
    const QPoint dot = wide ? QPoint(i, c - 1) : QPoint(c - 1, i);
    painter.fillRect(QRect(dot, QSize(1, 1)), Qt::white);
    painter.fillRect(QRect(dot + QPoint(1, 1), QSize(1, 1)), QColor(128, 128, 128));
  }
  return image;
}

// --- TFoldPanelClient ---

TFoldPanelClient::TFoldPanelClient(TFoldPanel* FoldPanel)
    : TPaneles(FoldPanel), FFoldPanel(FoldPanel) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
}

// --- TFoldPanel ---

TFoldPanel::TFoldPanel(QWidget* parent)
    : TPanel(parent), FClientWindow(new TFoldPanelClient(this)) {
  FClientWindow->setObjectName(QStringLiteral("FoldPanelClient"));
  SetShowCaption(false);
  setMouseTracking(true); // the button lights up under the mouse
  FCaptionFont = QFont(QStringLiteral("Small Fonts"));
  FCaptionFont.setPointSize(7);
  FLastDim = height();
  // The glyphs must exist before UpdateClientInset, which measures the shown one.
  LoadDefaultGlyphs(true, true);
  UpdateClientInset();
  FFoldRect = GlyphRect();
}

TFoldPanel::~TFoldPanel() {
  // The pointer is shared by all panels, so another panel's SetHover would otherwise call into a
  // destroyed one.
  if (hoveredPanel == this) hoveredPanel = nullptr;
}

const QImage& TFoldPanel::ShownGlyph() const {
  if (FFoldStatus == fsExpanded) return FHover ? FActiveCollapsGlyph : FCollapsGlyph;
  return FHover ? FActiveExpandGlyph : FExpandGlyph;
}

int TFoldPanel::BevelInset() const {
  // Each bevel in use counts once: both with a width of 2 give 4.
  return (BevelInner() != bvNone ? BevelWidth() : 0) + (BevelOuter() != bvNone ? BevelWidth() : 0);
}

QRect TFoldPanel::GlyphRect() const {
  const QImage& glyph = ShownGlyph();
  const int inset = BevelInset();
  // A panel 200 wide with a right button, a glyph 12 wide and an inset of 1 gives x = 187.
  const int x = RightButton() ? width() - glyph.width() - inset : inset;
  const int y = BottomButton() ? height() - glyph.height() - inset : inset;
  return QRect(x, y, glyph.width(), glyph.height());
}

// Each flag redraws one default glyph for the present orientation and clears its store mark. The
// highlighted copies are derived from the glyphs, so they are rebuilt last.
void TFoldPanel::LoadDefaultGlyphs(bool expand, bool collapse) {
  if (expand) {
    FExpandGlyph = DefaultFoldGlyph(true, FOrientation);
    FStoreExpandGlyph = false;
  }
  if (collapse) {
    FCollapsGlyph = DefaultFoldGlyph(false, FOrientation);
    FStoreCollapsGlyph = false;
  }
  RebuildActiveGlyphs();
}

void TFoldPanel::RebuildActiveGlyphs() {
  FActiveExpandGlyph = AndColor(FExpandGlyph, FFoldActiveColor);
  FActiveCollapsGlyph = AndColor(FCollapsGlyph, FFoldActiveColor);
}

// The Before events run while the old status still holds, the After events once size, client and
// click area are settled. Asking for the present status fires nothing.
void TFoldPanel::SetFoldStatus(TFoldStatus value) {
  if (value == fsCollapsed && !FFolding) return;
  if (value == FFoldStatus) return;
  if (value == fsExpanded) {
    if (BeforeExpand) BeforeExpand(this);
    FFoldStatus = fsExpanded;
    UnlockDimension();
    // The shown glyph has just changed to the collapse one, so the client's room is measured again
    // before it appears.
    UpdateClientInset();
    FClientWindow->show();
  } else {
    if (BeforeCollaps) BeforeCollaps(this);
    FFoldStatus = fsCollapsed;
    FClientWindow->hide();
    // The strip holds the expand glyph and the bevels on both sides: a glyph 12 wide with an inset
    // of 1 gives 14.
    const int size = (Horizontal() ? CollapsedWidth() : CollapsedHeight()) + 2 * BevelInset();
    LockDimension(size);
  }
  FFoldRect = GlyphRect();
  update();
  if (FFoldStatus == fsCollapsed) {
    if (AfterCollaps) AfterCollaps(this);
  } else if (AfterExpand) {
    AfterExpand(this);
  }
}

void TFoldPanel::LockDimension(int size) {
  // Set before the resize, so that resizeEvent leaves the open size in FLastDim alone.
  FDimLock = true;
  QRect bounds = geometry();
  if (Horizontal()) {
    // Fixing the size overwrites both limits, so they are kept for UnlockDimension to put back.
    FFreeMin = minimumWidth();
    FFreeMax = maximumWidth();
    // With the button on the right the right edge stays put: left 100 and width 200 have right()
    // 299, so size 14 moves left to 286.
    if (RightButton())
      bounds.setLeft(bounds.right() + 1 - size);
    else
      bounds.setWidth(size);
  } else {
    FFreeMin = minimumHeight();
    FFreeMax = maximumHeight();
    if (BottomButton())
      bounds.setTop(bounds.bottom() + 1 - size);
    else
      bounds.setHeight(size);
  }
  FChangingSize = true;
  if (Horizontal())
    setFixedWidth(size);
  else
    setFixedHeight(size);
  // Fixing the size shrinks the panel towards its top left corner; this puts the strip on the
  // button's side.
  setGeometry(bounds);
  FChangingSize = false;
}

void TFoldPanel::UnlockDimension() {
  if (!FDimLock) return;
  FDimLock = false;
  QRect bounds = geometry();
  // Copied before the limits are restored: that can resize the panel, and with the lock off
  // resizeEvent may overwrite FLastDim.
  const int size = FLastDim;
  if (Horizontal()) {
    setMinimumWidth(FFreeMin);
    setMaximumWidth(FFreeMax);
    if (RightButton())
      bounds.setLeft(bounds.right() + 1 - size);
    else
      bounds.setWidth(size);
  } else {
    setMinimumHeight(FFreeMin);
    setMaximumHeight(FFreeMax);
    if (BottomButton())
      bounds.setTop(bounds.bottom() + 1 - size);
    else
      bounds.setHeight(size);
  }
  FChangingSize = true;
  setGeometry(bounds);
  FChangingSize = false;
}

void TFoldPanel::SetFolding(bool value) {
  if (value == FFolding) return;
  FFolding = value;
  FClientWindow->NoFolding = !value;
  if (!value && isCollapsed()) {
    UnlockDimension(); // a collapse is refused while folding is off, an expand is not
    SetFoldStatus(fsExpanded);
  }
  UpdateClientInset();
  update();
}

void TFoldPanel::SetOrientation(TFoldOrientation value) {
  if (value == FOrientation) return;
  const bool wasCollapsed = isCollapsed();
  // Expanding first gives the old axis its remembered size back.
  if (wasCollapsed) Expand();
  // The remembered size must belong to the new axis before the panel folds again: an open panel of
  // 300 by 120 turned to foHorizontal stores 300.
  FLastDim = value == foHorizontal ? width() : height();
  FOrientation = value;
  // Only default glyphs are redrawn for the new direction; pictures set by the caller stay.
  LoadDefaultGlyphs(!FStoreExpandGlyph, !FStoreCollapsGlyph);
  if (wasCollapsed) Collaps();
  UpdateClientInset();
  update();
}

void TFoldPanel::SetFoldPosition(TFoldPosition value) {
  FFoldPosition = value;
  if (FFolding) {
    // The inset does not depend on the side the button is on, so placing the client again is
    // enough.
    AlignClient();
    update();
  }
}

void TFoldPanel::SetSeperated(bool value) {
  FSeperated = value;
  UpdateClientInset();
  if (FFolding) update();
}

void TFoldPanel::SetSeperatorLineStyle(TBevelCut value) {
  FLineStyle = value;
  if (FFolding) update();
}

void TFoldPanel::SetFoldActiveColor(TColor value) {
  FFoldActiveColor = value;
  RebuildActiveGlyphs();
  update();
}

void TFoldPanel::SetGlyphExpand(const QImage& value) {
  // An empty picture brings back the default glyph and clears its store mark.
  if (value.isNull() || value.width() == 0 || value.height() == 0) {
    LoadDefaultGlyphs(true, false);
  } else {
    FExpandGlyph = value;
    FStoreExpandGlyph = true;
    RebuildActiveGlyphs();
  }
  UpdateClientInset();
  update();
}

void TFoldPanel::SetGlyphCollaps(const QImage& value) {
  if (value.isNull() || value.width() == 0 || value.height() == 0) {
    LoadDefaultGlyphs(false, true);
  } else {
    FCollapsGlyph = value;
    FStoreCollapsGlyph = true;
    RebuildActiveGlyphs();
  }
  UpdateClientInset();
  update();
}

void TFoldPanel::SetCaption(const QString& value) {
  FCaption = value;
  update();
}

void TFoldPanel::SetCaptionFont(const QFont& value) {
  FCaptionFont = value;
  update();
}

bool TFoldPanel::CaptionFontStored() const {
  // This has to equal the font set in the constructor, or an untouched caption font would count as
  // changed.
  QFont standard(QStringLiteral("Small Fonts"));
  standard.setPointSize(7);
  return FCaptionFont != standard;
}

int TFoldPanel::CollapsedWidth() const {
  if (FExpandGlyph.isNull()) return kMinStrip;
  // Only the folding axis shrinks to the glyph, and never below 12: a glyph 8 wide still gives 12.
  return std::max(kMinStrip, Horizontal() ? FExpandGlyph.width() : width());
}

int TFoldPanel::CollapsedHeight() const {
  if (FExpandGlyph.isNull()) return kMinStrip;
  return std::max(kMinStrip, Horizontal() ? height() : FExpandGlyph.height());
}

int TFoldPanel::ControlCount() const {
  int count = 0;
  for (QObject* child : FClientWindow->children())
    if (child->isWidgetType()) ++count;
  return count;
}

QWidget* TFoldPanel::Controls(int Index) const {
  // Index counts down over the same widgets that ControlCount counts, so 0 to ControlCount() - 1
  // find one and other values give null.
  for (QObject* child : FClientWindow->children())
    if (child->isWidgetType() && Index-- == 0) return static_cast<QWidget*>(child);
  return nullptr;
}

void TFoldPanel::BevelsChanged() {
  TPanel::BevelsChanged();
  UpdateClientInset();
}

void TFoldPanel::UpdateClientInset() {
  const QImage& glyph = ShownGlyph();
  // A button along the top or bottom costs the client the glyph's height, otherwise its width. A
  // glyph 12 high, a bevel inset of 1 and 2 for the separator make 15.
  int inset = glyph.isNull() ? 0 : (Horizontal() ? glyph.height() : glyph.width());
  inset += BevelInset();
  if (FFolding && FSeperated) inset += 2;
  FClientWindow->MyDiff = inset;
  AlignClient();
}

void TFoldPanel::AlignClient() {
  QRect bounds = InnerRect();
  // With folding off the client gets the whole inner rectangle.
  if (FFolding) {
    const int inset = FClientWindow->MyDiff;
    if (!Horizontal()) {
      if (RightButton())
        bounds.setWidth(bounds.width() - inset);
      else
        bounds.setLeft(inset);
    } else {
      if (BottomButton())
        bounds.setHeight(bounds.height() - inset);
      else
        bounds.setTop(inset);
    }
  }
  FClientWindow->setGeometry(bounds);
  FFoldRect = GlyphRect();
}

void TFoldPanel::resizeEvent(QResizeEvent* event) {
  TPanel::resizeEvent(event);
  // Only an open, unlocked panel updates the remembered size, so the strip's own size never
  // becomes the size to open to.
  if (isExpanded() && !FDimLock) FLastDim = Horizontal() ? width() : height();
  AlignClient();
}

void TFoldPanel::Paint(QPainter& painter) {
  TPanel::Paint(painter);
  if (!FFolding) return;
  // A folded strip without bevels has no edge of its own, so one is drawn by hand.
  if (isCollapsed() && BevelInner() == bvNone && BevelOuter() == bvNone) {
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Shadow());
    painter.fillRect(QRect(0, height() - 1, width(), 1), Shadow());
    painter.fillRect(QRect(0, 0, 1, height()), Highlight());
    painter.fillRect(QRect(0, 0, width(), 1), Highlight());
  }
  const QImage& glyph = ShownGlyph();
  if (glyph.isNull()) return;
  const QRect g = GlyphRect();
  painter.drawImage(g.topLeft(), Transparented(glyph));
  FFoldRect = g;
  const int gRight = g.left() + g.width(); // exclusive edges
  const int gBottom = g.top() + g.height();

  if (FSeperated) {
    const bool lowered = FLineStyle == bvLowered;
    const QColor first = lowered ? Shadow() : Highlight();
    const QColor second = lowered ? Highlight() : Shadow();
    if (!Horizontal()) {
      const int x = RightButton() ? g.left() : gRight;
      // The line leaves equal gaps at both ends: in a height of 100 with a bottom button and
      // gBottom 98 it runs from 2 to 98.
      const int from = BottomButton() ? height() - gBottom : g.top();
      const int to = BottomButton() ? gBottom : height() - g.top();
      painter.fillRect(QRect(x, from, 1, to - from), first);
      painter.fillRect(QRect(x + 1, from, 1, to - from), second);
    } else {
      const int y = BottomButton() ? g.top() : gBottom;
      const int from = RightButton() ? width() - gRight : g.left();
      const int to = RightButton() ? gRight : width() - g.left();
      painter.fillRect(QRect(from, y, to - from, 1), second);
      painter.fillRect(QRect(from, y - 1, to - from, 1), first);
    }
  }

  if (isCollapsed() && !FCaption.isEmpty()) {
    // The caption may move and turn the painter, while the pressed frame below needs the panel's
    // own coordinates.
    painter.save();
    painter.setFont(FCaptionFont);
    painter.setPen(CaptionColour());
    const QFontMetrics metrics(FCaptionFont);
    const int textHeight = metrics.height();
    if (Horizontal()) {
      int x;
      int y;
      if (!BottomButton()) {
        // Once turned, the text's height runs to the left, so x is its right-hand side. With
        // g.left() 0, gRight 12 and textHeight 10, x is 11 and the text covers 1 to 11.
        x = textHeight >= gRight ? gRight : g.left() + (gRight + textHeight) / 2;
        y = gBottom + 10;
        painter.translate(x, y);
        painter.rotate(90); // reads downward
      } else {
        // Turned this way the height runs to the right, so x is the left-hand side: 1 with the
        // same numbers.
        x = textHeight >= gRight ? 0 : g.left() + (gRight - textHeight) / 2;
        y = g.top() - 10;
        painter.translate(x, y);
        painter.rotate(-90); // reads upward
      }
      // drawText places the baseline, so the ascent is added to start at the text's top edge.
      painter.drawText(QPoint(0, metrics.ascent()), FCaption);
    } else {
      const int y = gBottom - g.top() < textHeight ? 0 : g.top() + (gBottom - textHeight) / 2;
      const int x =
          RightButton() ? g.left() - metrics.horizontalAdvance(FCaption) - 10 : gRight + 10;
      painter.drawText(QPoint(x, y + metrics.ascent()), FCaption);
    }
    painter.restore();
  }

  if (FFoldBtnDown && FMouseIsDown) {
    QRect pressed = g;
    Frame3D(painter, pressed, Shadow(), Highlight(), 1);
    painter.setPen(Shadow());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pressed.adjusted(0, 0, -1, -1));
  }
}

void TFoldPanel::SetHover(bool hover) {
  if (hover && hoveredPanel != this) {
    // Another panel's button loses the mouse at once.
    if (hoveredPanel) hoveredPanel->SetHover(false);
    // Assigned after the call above, which resets the pointer to null.
    hoveredPanel = this;
  } else if (!hover && hoveredPanel == this) {
    hoveredPanel = nullptr;
  }
  if (hover == FHover) return;
  FHover = hover;
  update();
}

void TFoldPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Kept for presses outside the button too, so that the release can tell where the click began.
    FLastPoint = event->position().toPoint();
    if (FFoldRect.contains(FLastPoint)) {
      FFoldBtnDown = true;
      FMouseIsDown = true;
      update();
    }
  }
  TPanel::mousePressEvent(event);
}

void TFoldPanel::mouseMoveEvent(QMouseEvent* event) {
  if (FFolding) SetHover(FFoldRect.contains(event->position().toPoint()));
  TPanel::mouseMoveEvent(event);
}

void TFoldPanel::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && FFolding) {
    // Press and release must both hit the button. Sliding off it cancels the fold, and a release
    // still inside the panel then fires OnClick instead.
    if (FFoldRect.contains(FLastPoint) && FFoldRect.contains(at)) FIsFoldClick = true;
    FMouseIsDown = false;
    if (FFoldBtnDown) {
      FFoldBtnDown = false;
      update();
    }
  }
  TPanel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (FIsFoldClick) {
    // Cleared before the handlers run, so a mouse release handled during them does not fold a
    // second time.
    FIsFoldClick = false;
    DoFoldClick();
  } else if (OnClick && rect().contains(at)) {
    OnClick(this);
  }
}

void TFoldPanel::leaveEvent(QEvent* event) {
  SetHover(false);
  TPanel::leaveEvent(event);
}

void TFoldPanel::DoFoldClick() {
  bool doFoldAction = true;
  // OnFoldClick gets the status before the change and OnFoldClicked the one after it. If
  // doFoldAction ends up false the status stays, but OnFoldClicked still runs.
  if (OnFoldClick) OnFoldClick(this, FFoldStatus, doFoldAction);
  if (doFoldAction) SetFoldStatus(isExpanded() ? fsCollapsed : fsExpanded);
  if (OnFoldClicked) OnFoldClicked(this, FFoldStatus, doFoldAction);
}

void TFoldPanel::childEvent(QChildEvent* event) {
  TPanel::childEvent(event);
  if (event->type() != QEvent::ChildAdded || !event->child()->isWidgetType()) return;
  // The child is not fully built yet: it moves into the client once control returns.
  QPointer<QWidget> child = static_cast<QWidget*>(event->child());
  // With the panel as context object, the queued call is dropped if the panel is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, child] {
        // By now the child may be deleted, moved elsewhere or a window of its own. The client also
        // arrives here, from the constructor, and must remain a direct child.
        if (!child || child == FClientWindow || child->parentWidget() != this || child->isWindow())
          return;
        // Read before setParent, which hides the widget: a child hidden on purpose stays hidden
        // and the others are shown again.
        const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                            child->testAttribute(Qt::WA_WState_Hidden);
        child->setParent(FClientWindow);
        if (!hidden) child->show();
      },
      Qt::QueuedConnection);
}

} // namespace foundation
