#pragma once
// Plays the frames of an image list on a timer: from StartFrame to StopFrame (or backwards),
// NumLoops times (0: endlessly).
#include "foundation/cGraphUtil.h"
#include "foundation/ui/ImageList.h"
#include "foundation/ui/VclControls.h"

#include <QPointer>
#include <QWidget>

class QTimer;

namespace foundation {

class TAnimateImage : public QWidget {
  Q_OBJECT
public:
  explicit TAnimateImage(QWidget* parent = nullptr);

  bool Active() const { return FActive; }
  void SetActive(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  // A transparent control shows its parent behind the frame; else it is filled with Color.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // -1: no frame shown.
  int FrameIndex() const { return FFrameIndex; }
  void SetFrameIndex(int value);
  int StartFrame() const { return FStartFrame; }
  void SetStartFrame(int value);
  int StopFrame() const { return FStopFrame; }
  void SetStopFrame(int value);
  bool Reverse() const { return FReverse; }
  void SetReverse(bool value) { FReverse = value; }
  int NumLoops() const { return FNumLoops; }
  void SetNumLoops(int value) { FNumLoops = value; }
  int LoopCount() const { return FLoopCount; }
  // Kept for the callers that set it; Qt always paints off screen first.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  // With AutoSize the control takes the images' size (width when aligned none, left or right;
  // height when aligned none, top or bottom).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value) { FAlign = value; }
  // Not owned; when the list is destroyed the control forgets it.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* value);
  int Interval() const;
  void SetInterval(int value);
  bool TimerRunning() const;

  // One timer tick: the next frame, wrapping (and counting loops) at the ends.
  void Tick();

  TNotifyEvent OnFrame;
  TNotifyEvent OnWrap;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void ImageListChange();
  void UpdateTimer();
  void AdjustSize();

  bool FActive = false;
  bool FCenter = true;
  bool FTransparent = true;
  TColor FColor = clBtnFace;
  int FFrameIndex = 0;
  int FStartFrame = 0;
  int FStopFrame = 0;
  bool FReverse = false;
  int FNumLoops = 0;
  int FLoopCount = 1;
  bool FDoubleBuffered = false;
  bool FAutoSize = false;
  TAlign FAlign = alNone;
  QPointer<TImageList> FImages;
  QTimer* FTimer;
};

} // namespace foundation
