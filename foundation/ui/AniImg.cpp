/*
 * Steps through the images of a list with a QTimer and paints the current one. Setters that affect
 * the range or the active state end in UpdateTimer, which decides whether the timer should run and
 * rewinds when it starts. Each timeout calls Tick, which advances the frame, counts a loop at the
 * end of the range and asks for a repaint. Replacing or changing the list resets the range to all
 * its images, so a custom range has to be set after the images.
 */
#include "foundation/ui/AniImg.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace foundation {

TAnimateImage::TAnimateImage(QWidget* parent) : QWidget(parent), FTimer(new QTimer(this)) {
  FTimer->setInterval(150);
  connect(FTimer, &QTimer::timeout, this, &TAnimateImage::Tick);
  resize(100, 100);
}

void TAnimateImage::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  UpdateTimer();
}

void TAnimateImage::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  update();
}

void TAnimateImage::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  update();
}

void TAnimateImage::SetColor(TColor value) {
  FColor = value;
  update();
}

// Values below -1 become -1, which hides the image; others outside the range are ignored. With a
// range of 2 to 5, 7 changes nothing.
void TAnimateImage::SetFrameIndex(int value) {
  value = std::max(-1, value);
  if (value == FFrameIndex) return;
  if (value < 0 || (value >= FStartFrame && value <= FStopFrame)) {
    FFrameIndex = value;
    update();
  }
}

// A start beyond the current stop frame is ignored, so to move the range upwards set the stop
// frame first.
void TAnimateImage::SetStartFrame(int value) {
  value = std::max(0, value);
  if (value == FStartFrame || value > FStopFrame) return;
  FStartFrame = value;
  if (FFrameIndex >= 0 && FFrameIndex < value) {
    FFrameIndex = value;
    update();
  }
  UpdateTimer();
}

void TAnimateImage::SetStopFrame(int value) {
  value = std::max(0, value);
  if (value == FStopFrame || value < FStartFrame || !FImages || value >= FImages->Count()) return;
  FStopFrame = value;
  if (FFrameIndex > value) {
    FFrameIndex = value;
    update();
  }
  UpdateTimer();
}

void TAnimateImage::SetAutoSize(bool value) {
  FAutoSize = value;
  if (value) AdjustSize();
}

void TAnimateImage::SetImages(TImageList* value) {
  // Cuts the old list's connections, including the destroyed handler below; otherwise its later
  // destruction would clear the new list.
  if (FImages) disconnect(FImages, nullptr, this, nullptr);
  FImages = value;
  if (value) {
    connect(value, &TImageList::Changed, this, &TAnimateImage::ImageListChange);
    connect(value, &QObject::destroyed, this, [this] {
      FImages = nullptr;
      ImageListChange();
    });
  }
  ImageListChange();
}

void TAnimateImage::ImageListChange() {
  const int count = FImages ? FImages->Count() : 0;
  FStartFrame = 0;
  FStopFrame = count > 1 ? count - 1 : 0;
  // Only an index that is too high is pulled back, so a hidden image (-1) stays hidden.
  if (FFrameIndex > FStopFrame) FFrameIndex = FStopFrame;
  if (FAutoSize) AdjustSize();
  update();
  UpdateTimer();
}

void TAnimateImage::AdjustSize() {
  if (!FImages) return;
  int w = width();
  int h = height();
  if (FAlign == alNone || FAlign == alLeft || FAlign == alRight) w = FImages->Width();
  if (FAlign == alNone || FAlign == alTop || FAlign == alBottom) h = FImages->Height();
  resize(w, h);
}

int TAnimateImage::Interval() const { return FTimer->interval(); }

void TAnimateImage::SetInterval(int value) { FTimer->setInterval(value); }

bool TAnimateImage::TimerRunning() const { return FTimer->isActive(); }

void TAnimateImage::UpdateTimer() {
  const bool run = FActive && FStopFrame - FStartFrame > 0;
  // A timer already in the right state is left alone, so changing the range during play keeps the
  // frame and the loop count.
  if (run == FTimer->isActive()) return;
  if (!run) {
    FTimer->stop();
    return;
  }
  FLoopCount = 0;
  FFrameIndex = FReverse ? FStopFrame : FStartFrame;
  update();
  FTimer->start();
}

void TAnimateImage::Tick() {
  int next = FReverse ? FFrameIndex - 1 : FFrameIndex + 1;
  bool wrapped = false;
  if (FReverse && next < FStartFrame) {
    next = FStopFrame;
    wrapped = true;
  } else if (!FReverse && next > FStopFrame) {
    next = FStartFrame;
    wrapped = true;
  }
  if (wrapped) {
    // With two loops over frames 0 to 2, the second wrap makes the count 2 and stops the timer
    // while frame 2 is showing.
    ++FLoopCount;
    if (OnWrap) OnWrap(this);
    if (FNumLoops != 0 && FLoopCount >= FNumLoops) SetActive(false);
  }
  // After the last loop the last frame stays on display.
  if (!FActive) return;
  FFrameIndex = next;
  update();
  if (OnFrame) OnFrame(this);
}

void TAnimateImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FTransparent) painter.fillRect(rect(), ToQColor(FColor));
  if (!FImages || FFrameIndex < 0) return;
  // An image larger than the control gets a negative offset and is cropped on both sides.
  const int x = FCenter ? (width() - FImages->Width()) / 2 : 0;
  const int y = FCenter ? (height() - FImages->Height()) / 2 : 0;
  // Frames always show in their own colours, also on a disabled control.
  FImages->Draw(painter, x, y, FFrameIndex);
}

void TAnimateImage::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TAnimateImage::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

} // namespace foundation
