#pragma once
// The chromatogram of one read: the four traces, the base calls, an info line of quality values,
// letters or base numbers, quality bars, the trimmed ends, a cursor base and a highlighted base,
// drawn into an off-screen 32-bit image, with a narrow tool panel on the right.
//
// Horizontally one pixel is one trace sample: sample s lies at x = s + ChromaShift, where
// ChromaShift = SmplDeviation - SampleStart. SmplDeviation pushes the whole trace right when the
// cursor lies near its start, so that the cursor can stay in the middle of the view.
#include "foundation/cGraphUtil.h"
#include "foundation/ui/VclControls.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QPainter;
class QScrollBar;
class QToolButton;

namespace sequence {
class TCubeObj;
}
namespace foundation {
class TUpDown;
}

namespace dnawelto {

class TChromaCanvas;

enum TInfoLnType { ltBase, ltQVs, ltBasePos };

// Sender, and the base chosen (the handler may change it).
using TOnSelectBase = std::function<void(QObject* Sender, int& BasePos)>;

// The image the display draws on: shows its bitmap and hands mouse presses to its owner.
class TChromaImage : public QWidget {
  Q_OBJECT
public:
  explicit TChromaImage(QWidget* parent);

  QImage Bitmap;
  std::function<void(QMouseEvent* event)> OnMouseDown;
  std::function<void(QMouseEvent* event)> OnDblClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TChromaDisplay : public QWidget {
  Q_OBJECT
public:
  explicit TChromaDisplay(QWidget* AOwner = nullptr);
  ~TChromaDisplay() override;

  // Shows Obj. A display given ownership frees the sample when another one replaces it or the
  // display goes. A sample without traces, or with a trace too short to show, is not taken:
  // the result is false, the display holds no sample and Obj stays the caller's.
  bool AssignCube(sequence::TCubeObj* Obj, bool OwnCube);
  // Lets go of the sample (freed when owned) and detaches its change notification.
  void ReleaseCube();
  sequence::TCubeObj* Cube() const { return FCub; }
  bool OwnsCube() const { return FOwnCube; }

  void Clear();
  void ClearBitmap();
  void DrawChroma();
  void DrawChroma(QImage& aBitmap);
  // Sets the ground line, the last sample drawn and the vertical scale from the sample and the
  // size of the display.
  void ComputeScale();

  // The base under x = XPos of the image; -1 when none.
  int getBaseAtMousePos(int XPos) const;
  std::string getCubFullName() const;

  // The whole trace as one image, as wide as the trace has samples.
  QImage ChromaAsBitmapAll();
  bool ChromaAsBitmapVis(const QString& FullFileName) const;
  void ChromaAsBitmapVisClpbrd() const;

  void DrawSampleNameInChroma();

  // ---- The two bitmaps every display shares (owned by the caller) ----
  static void SetCursor(QImage* Value);
  static void SetQvBitmap(QImage* Value);
  static void CreateCursorBitmap();
  static void CreateQvBitmap();
  static void CreateQvBitmapFilled();

  // ---- Properties ----
  bool ShowTraceA() const;
  void SetShowTraceA(bool Value);
  bool ShowTraceC() const;
  void SetShowTraceC(bool Value);
  bool ShowTraceG() const;
  void SetShowTraceG(bool Value);
  bool ShowTraceT() const;
  void SetShowTraceT(bool Value);
  bool ShowAsDots() const;
  void SetShowAsDots(bool Value);
  bool ShowLinks() const;
  void SetShowLinks(bool Value);
  bool ShowQvBars() const { return FShowQvBars; }
  void SetShowQvBars(bool Value);
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool Value);
  bool HilightIUPACs() const { return FHilightIUPACs; }
  void SetHilightIUPACs(bool Value);
  bool ShowSnpBtn() const;
  void SetShowSnpBtn(bool Value);
  bool ShowCursor() const { return FCursorVisib; }
  void SetShowCursor(bool Value);
  int CursPos() const { return FCursPos; }
  void SetCursPos(int Value);
  int SampleStart() const { return FSampleStart; }
  void SetSampleStart(int Value);
  bool AllowSelBase() const { return FAllowClick; }
  void SetAllowSelBase(bool Value) { FAllowClick = Value; }
  bool IsActive() const { return FActive; }
  void SetIsActive(bool Value);
  bool ScrnVisible() const { return FVisible; }
  void SetScrnVisible(bool Value);
  int InfoLinePos() const { return FInfoLineProc; }
  void SetInfoLinePos(int Value);
  TInfoLnType InfoLineType() const { return FInfoLineType; }
  void SetInfoLineType(TInfoLnType Value);
  bool ShowBasesBelow() const { return FBasesTwice; }
  void SetShowBasesBelow(bool Value);
  int HighlightBase() const { return FHighlightBase; }
  void SetHighlightBase(int Value);
  int HighlightSmpl() const { return FCrossAtSmpl; }
  void SetHighlightSmpl(int Value);
  float PeakScaleFactor() const { return FPeakScale; }
  void SetPeakScaleFactor(float Value);
  QScrollBar* ScrollBar() const { return FScrollBar; }
  void SetScrollBar(QScrollBar* Value);
  int Bottom() const { return y() + height(); }
  void SetBottom(int Value);

  foundation::TColor TraceColorA() const;
  void SetTraceColorA(foundation::TColor Value);
  foundation::TColor TraceColorC() const;
  void SetTraceColorC(foundation::TColor Value);
  foundation::TColor TraceColorG() const;
  void SetTraceColorG(foundation::TColor Value);
  foundation::TColor TraceColorT() const;
  void SetTraceColorT(foundation::TColor Value);
  foundation::TColor TraceColorN() const;
  void SetTraceColorN(foundation::TColor Value);
  foundation::TColor SelectionColor() const;
  void SetSelectionColor(foundation::TColor Value);
  foundation::TColor ColorPasiveBkg() const;
  void SetColorPasiveBkg(foundation::TColor Value);
  foundation::TColor ColorActiveBkg() const;
  void SetColorActiveBkg(foundation::TColor Value);
  foundation::TColor ColorBadEnds() const;
  void SetColorBadEnds(foundation::TColor Value);

  foundation::TNotifyEvent OnActivate;
  TOnSelectBase OnSelectBase;
  foundation::TNotifyEvent OnChromaMseDwn;

  // The letters drawn are the highest-probability letters of the cells.
  bool ShowOrigBases = false;

  // ---- State of the view, read-only ----
  int ChromaShift() const { return FChromaShift; }
  int SmplDeviation() const { return FSmplDeviation; }
  int SampleEnd() const { return FSampleEnd; }
  int CursAtSmpl() const { return FCursAtSmpl; }
  bool CursorInsideSeq() const { return FCursorInsideSeq; }
  int HilightFromSample() const { return FHilightFromSample; }
  int HilightToSample() const { return FHilightToSample; }
  int Gnd() const { return FGnd; }
  int InfoLinePix() const { return FInfoLinePix; }
  float PeakScaleIncrmnt() const { return FPeakScaleIncrmnt; }
  QRgb ColorBckgrnd() const { return FColorBckgrnd; }
  const QImage& Bitmap() const;

  // ---- Controls ----
  TChromaImage* Display;
  QWidget* RightPnl;
  QToolButton* ShowA;
  QToolButton* ShowC;
  QToolButton* ShowG;
  QToolButton* ShowT;
  QToolButton* btnShowLinks;
  QToolButton* btnShowSamples;
  QToolButton* btnHighlightSNP;
  foundation::TUpDown* UpDown;

  // The peak height arrows: up raises the scale by one step, down lowers it (not below 0).
  void UpDownClick(bool Up);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  sequence::TCubeObj* FCub = nullptr;
  bool FOwnCube = false;
  QScrollBar* FScrollBar = nullptr;
  bool FHilightIUPACs = true;
  QRgb FBadEndsClr;
  QRgb FColorPasiveBkg;
  QRgb FColorActiveBkg;
  QRgb FColorBckgrnd;
  int FHighlightBase = 0;
  int FHilightFromSample = 0;
  int FHilightToSample = 0;
  QRgb FTraceCol32A, FTraceCol32C, FTraceCol32G, FTraceCol32T, FTraceCol32N;
  QRgb FSelColor;
  bool FCursorInsideSeq = false;
  bool FCursorVisib = true;
  int FCrossAtSmpl = 0;
  int FChromaShift = 0;
  int FSmplDeviation = 0;
  int FGnd = 0;
  int FGnd40 = 0;
  bool FAllowClick = true;
  bool FBasesTwice = true;
  bool FActive = false;
  bool FShowToolBox = true;
  bool FShowQvBars = true;
  bool FVisible = true;
  int FSampleStart = 0;
  int FSampleEnd = 0;
  int FCursPos = 0;
  int FCursAtSmpl = 0;
  int FInfoLineProc = 25;
  int FInfoLinePix = 0;
  TInfoLnType FInfoLineType = ltQVs;
  float FPeakScale = 1;
  float FPeakScaleIncrmnt = 0;

  static QImage* FCursorBmp;
  static QImage* FQvBmp;

  QToolButton* MakeButton(const char* Name, const char* Caption, const char* Hint, int Left,
                          int Top, int Width, int Height, bool Down);
  void ButtonClick();
  // The active or inactive colours of the tool panel and the background.
  void ShowActiveState(bool Value);
  void LayOut();
  void ResetBitmap();
  void UpdateScrollBarVisibility();
  void InitialCentring();
  void CubeChanged();
  int TraceLength() const;
  void SetColor(QRgb& Field, foundation::TColor Value);
  void DisplayMouseDown(QMouseEvent* event);
  void DisplayDblClick();
  void WriteOnBitmap(const std::string& Text, int Points, int X, int Y, QRgb Background = 0);

  // The drawing steps, on any bitmap.
  void DrawEnds(TChromaCanvas& canvas);
  static void Hatch(QImage& aBitmap, const QRect& Area, Qt::BrushStyle Style);
  void DrawTraces(TChromaCanvas& canvas);
  void DrawCross(TChromaCanvas& canvas);
  void DrawLetters(TChromaCanvas& canvas);
  void DrawSampleNameBeforeChroma(QImage& aBitmap);
  // The left end of the trace is in view: the file name stands before the trace.
  bool NameBeforeChroma() const;
};

} // namespace dnawelto
