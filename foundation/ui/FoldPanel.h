#pragma once
// A collapsible panel. A fold button (a small glyph) sits in one corner; clicking it collapses
// the panel to a narrow strip that shows only the button and the caption, and clicking again
// restores the remembered size. Child controls live in the inner client window beside the
// button strip (GetClientWindow); controls given the panel itself as parent move there.
//
// foVertical folds the height (the strip runs along the left or right edge, the collapsed panel
// is a low row); foHorizontal folds the width (the strip runs along the top or bottom edge, the
// collapsed panel is a narrow column). While collapsed the folded dimension is fixed (also in a
// layout); the other one follows the layout.
#include "foundation/ui/Paneles.h"

#include <QFont>
#include <QImage>

#include <functional>

namespace foundation {

enum TFoldStatus { fsExpanded, fsCollapsed };
enum TFoldPosition { fpLeftTop, fpRightTop, fpLeftBottom, fpRightBottom };
enum TFoldOrientation { foHorizontal, foVertical };
using TFoldClickEvent =
    std::function<void(QObject* Sender, TFoldStatus Status, bool& DoFoldAction)>;

class TFoldPanel;

// The panel's inner client window.
class TFoldPanelClient : public TPaneles {
  Q_OBJECT
public:
  explicit TFoldPanelClient(TFoldPanel* FoldPanel);
  TFoldPanel* FoldPanel() const { return FFoldPanel; }

private:
  friend class TFoldPanel;
  TFoldPanel* FFoldPanel;
  int MyDiff = 0;         // inset beside the button strip
  bool NoFolding = false; // True while the panel's Folding is off
};

// The default glyphs (16-colour look: a raised tab with an arrow and a dotted grip on olive,
// whose bottom-left pixel is the transparent colour). Expand for foHorizontal and collapse for
// foVertical are 12 x 41; the other two are 41 x 12.
QImage DefaultFoldGlyph(bool expand, TFoldOrientation orientation);

class TFoldPanel : public TPanel {
  Q_OBJECT
public:
  explicit TFoldPanel(QWidget* parent = nullptr);
  ~TFoldPanel() override;

  TFoldStatus FoldStatus() const { return FFoldStatus; }
  void SetFoldStatus(TFoldStatus value);
  void Collaps() { SetFoldStatus(fsCollapsed); }
  void Expand() { SetFoldStatus(fsExpanded); }
  bool isCollapsed() const { return FFoldStatus == fsCollapsed; }
  bool isExpanded() const { return FFoldStatus == fsExpanded; }

  bool Folding() const { return FFolding; }
  void SetFolding(bool value);
  TFoldOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TFoldOrientation value);
  TFoldPosition FoldPosition() const { return FFoldPosition; }
  void SetFoldPosition(TFoldPosition value);
  bool Seperated() const { return FSeperated; }
  void SetSeperated(bool value);
  TBevelCut SeperatorLineStyle() const { return FLineStyle; }
  void SetSeperatorLineStyle(TBevelCut value);
  TColor FoldActiveColor() const { return FFoldActiveColor; }
  void SetFoldActiveColor(TColor value);

  const QImage& GlyphExpand() const { return FExpandGlyph; }
  const QImage& GlyphCollaps() const { return FCollapsGlyph; }
  // A null image loads the default glyph for the orientation.
  void SetGlyphExpand(const QImage& value);
  void SetGlyphCollaps(const QImage& value);
  // True when a glyph of the user's is set (it is stored with the form).
  bool StoreExpandGlyph() const { return FStoreExpandGlyph; }
  bool StoreCollapsGlyph() const { return FStoreCollapsGlyph; }

  // The caption, shown only on the collapsed strip (it hides the plain panel's caption).
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  const QFont& CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const QFont& value);
  // Whether the caption font differs from the default (7-point "Small Fonts").
  bool CaptionFontStored() const;

  int CollapsedWidth() const;
  int CollapsedHeight() const;
  // The expanded width (foHorizontal) or height (foVertical) that Expand restores.
  int LastDim() const { return FLastDim; }

  TFoldPanelClient* GetClientWindow() const { return FClientWindow; }
  // The client's background picture and shared holder, and its bevels.
  const QImage& Bitmap() const { return FClientWindow->Bitmap(); }
  void SetBitmap(const QImage& value) { FClientWindow->SetBitmap(value); }
  TBitmapHolder* BitmapHolder() const { return FClientWindow->BitmapHolder(); }
  void SetBitmapHolder(TBitmapHolder* value) { FClientWindow->SetBitmapHolder(value); }
  TBevelCut ClientBevelInner() const { return FClientWindow->BevelInner(); }
  TBevelCut ClientBevelOuter() const { return FClientWindow->BevelOuter(); }
  int ClientBevelWidth() const { return FClientWindow->BevelWidth(); }
  void SetClientBevelInner(TBevelCut value) { FClientWindow->SetBevelInner(value); }
  void SetClientBevelOuter(TBevelCut value) { FClientWindow->SetBevelOuter(value); }
  void SetClientBevelWidth(int value) { FClientWindow->SetBevelWidth(value); }
  // The client's controls.
  int ControlCount() const;
  QWidget* Controls(int Index) const;
  // Where the glyph was drawn last.
  QRect FoldRect() const { return FFoldRect; }

  TFoldClickEvent OnFoldClick;
  TFoldClickEvent OnFoldClicked;
  TNotifyEvent BeforeExpand;
  TNotifyEvent AfterExpand;
  TNotifyEvent BeforeCollaps;
  TNotifyEvent AfterCollaps;
  // A click on the panel that was not a click on the fold button.
  TNotifyEvent OnClick;

protected:
  // Asks OnFoldClick, toggles the status when it agrees, then tells OnFoldClicked.
  virtual void DoFoldClick();

  void Paint(QPainter& painter) override;
  void BevelsChanged() override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void childEvent(QChildEvent* event) override;

private:
  const QImage& ShownGlyph() const;
  QRect GlyphRect() const;
  int BevelInset() const;
  void LoadDefaultGlyphs(bool expand, bool collapse);
  void RebuildActiveGlyphs();
  void UpdateClientInset();
  void AlignClient();
  void SetHover(bool hover);
  void LockDimension(int size);
  void UnlockDimension();
  bool Horizontal() const { return FOrientation == foHorizontal; }
  bool RightButton() const { return FFoldPosition == fpRightTop || FFoldPosition == fpRightBottom; }
  bool BottomButton() const {
    return FFoldPosition == fpLeftBottom || FFoldPosition == fpRightBottom;
  }

  TFoldPanelClient* FClientWindow;
  TFoldStatus FFoldStatus = fsExpanded;
  bool FDimLock = false;
  QImage FExpandGlyph, FCollapsGlyph, FActiveExpandGlyph, FActiveCollapsGlyph;
  bool FStoreExpandGlyph = false;
  bool FStoreCollapsGlyph = false;
  TColor FFoldActiveColor = 0xFFFF00;
  TFoldPosition FFoldPosition = fpLeftTop;
  bool FFoldBtnDown = false;
  bool FSeperated = true;
  TBevelCut FLineStyle = bvLowered;
  QRect FFoldRect;
  QPoint FLastPoint;
  int FLastDim = 0;
  QString FCaption;
  QFont FCaptionFont;
  bool FFolding = true;
  bool FIsFoldClick = false;
  TFoldOrientation FOrientation = foVertical;
  bool FMouseIsDown = false;
  bool FHover = false;        // the mouse is over the button
  bool FChangingSize = false; // the panel itself is resizing (not a layout)
  int FFreeMin = 0;           // the folded dimension's limits before collapsing
  int FFreeMax = QWIDGETSIZE_MAX;
};

} // namespace foundation
