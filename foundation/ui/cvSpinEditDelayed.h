#pragma once
// An integer spin box that reports a change (OnChanged) only after a pause in the changes;
// OnChange still fires at once.
#include "foundation/ui/VclControls.h"

class QTimer;

namespace foundation {

class TQuarnSpinEditD : public TSpinEdit {
  Q_OBJECT
public:
  explicit TQuarnSpinEditD(QWidget* parent = nullptr);

  int Delay() const { return FDelay; }
  // Milliseconds; a negative delay raises std::out_of_range.
  void SetDelay(int value);
  // Cancels a pending OnChanged.
  void StopTimer();
  bool Waiting() const;

  TNotifyEvent OnChanged;

protected:
  void Change() override;

private:
  void DelayElapsed();

  QTimer* Timer;
  int FDelay = 1200;
};

} // namespace foundation
