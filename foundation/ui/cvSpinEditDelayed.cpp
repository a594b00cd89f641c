/*
 * Holds back OnChanged until the value has rested for the delay. Change restarts the timer and
 * forwards the change to TSpinEdit at once; DelayElapsed then applies the limits and reports.
 */
#include "foundation/ui/cvSpinEditDelayed.h"

#include <QTimer>

#include <stdexcept>

namespace foundation {

TQuarnSpinEditD::TQuarnSpinEditD(QWidget* parent) : TSpinEdit(parent), Timer(new QTimer(this)) {
  Timer->setInterval(FDelay);
  connect(Timer, &QTimer::timeout, this, &TQuarnSpinEditD::DelayElapsed);
  // Created running, so OnChanged also comes once after creation.
  Timer->start();
}

void TQuarnSpinEditD::SetDelay(int value) {
  if (value < 0) throw std::out_of_range("Range check error");
  FDelay = value;
  Timer->setInterval(value);
}

void TQuarnSpinEditD::StopTimer() { Timer->stop(); }

bool TQuarnSpinEditD::Waiting() const { return Timer->isActive(); }

void TQuarnSpinEditD::Change() {
  if (FDelay > 0) {
    // Restarting the count merges a burst of quick changes into one report.
    Timer->stop();
    Timer->start();
  }
  TSpinEdit::Change();
}

void TQuarnSpinEditD::DelayElapsed() {
  // The timer repeats, so without this stop OnChanged would come again after every interval.
  Timer->stop();
  // A limit of 0 means no limit.
  if (MaxValue() != 0 && Value() > MaxValue()) setValue(MaxValue());
  if (MinValue() != 0 && Value() < MinValue()) setValue(MinValue());
  if (OnChanged) OnChanged(this);
}

} // namespace foundation
