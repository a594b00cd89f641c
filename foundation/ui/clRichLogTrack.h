#pragma once
// A small panel with a track bar that sets a rich log's verbosity.
#include "foundation/clLogUtils.h"

#include <QFrame>

#include <functional>

class QLabel;
class QSlider;

namespace foundation {

class TRichLog;

class TRichLogTrckbr : public QFrame {
  Q_OBJECT

public:
  explicit TRichLogTrckbr(QWidget* AOwner = nullptr);

  TRichLog* Log() const { return FLog; }
  // Stores the log and gives it the current position as verbosity; null only clears the link.
  void SetLog(TRichLog* value);

  // The track bar's position; setting it runs the change handler.
  TLogVerb Verbosity() const;
  void SetVerbosity(TLogVerb value);

  QSlider* TrackBar() const { return FTrackBar; }
  QLabel* Label() const { return VerboLabel; }

  std::function<void(QObject* Sender)> OnVerbChanged;

private:
  TRichLog* FLog = nullptr;
  QLabel* VerboLabel;
  QSlider* FTrackBar;

  void TrackBarChange();
  void UpdateLabel();
};

} // namespace foundation
