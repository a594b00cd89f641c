#pragma once
// A panel of the form designer: a coloured area with an outer and an inner 3-D bevel, a border
// between them and a caption. The base of the foundation's panels.
#include "foundation/cGraphUtil.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace foundation {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A 3-D frame Width pixels wide just inside Rect: top and left lines in Top, bottom and right
// lines in Bottom (which also takes the top-right and bottom-left corners). Rect shrinks by Width.
void Frame3D(QPainter& painter, QRect& Rect, const QColor& Top, const QColor& Bottom, int Width);

class TPanel : public QWidget {
  Q_OBJECT
public:
  explicit TPanel(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // clBtnFace (the palette's button colour) by default.
  TColor Color() const { return FColor; }
  // The text colour of the palette, or the nearest shade of it that reads on the panel's colour.
  QColor CaptionColour() const;
  void SetColor(TColor value);
  TBevelCut BevelInner() const { return FBevelInner; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  int BevelWidth() const { return FBevelWidth; }
  int BorderWidth() const { return FBorderWidth; }
  // Changing the bevels or the border moves the children's area (the contents margins).
  void SetBevelInner(TBevelCut value);
  void SetBevelOuter(TBevelCut value);
  void SetBevelWidth(int value);
  void SetBorderWidth(int value);

  // The area inside both bevels and the border.
  QRect InnerRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  // The whole picture: background, bevels, caption. Derived panels replace parts of it.
  virtual void Paint(QPainter& painter);
  // Fills the rectangle with the panel colour.
  void PaintBackground(QPainter& painter, const QRect& rect);
  // The outer bevel, the border in the panel colour and the inner bevel.
  void PaintBevels(QPainter& painter);
  // The caption, centred vertically in the inner rectangle with the panel's alignment.
  void PaintCaption(QPainter& painter);
  virtual void BevelsChanged();

private:
  void UpdateMargins();

  QString FCaption;
  bool FShowCaption = true;
  TAlignment FAlignment = taCenter;
  TColor FColor = clBtnFace;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

} // namespace foundation
