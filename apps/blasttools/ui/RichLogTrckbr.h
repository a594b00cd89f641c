#pragma once
// The log verbosity track bar of the BLAST database tools, bound to the older library's rich log:
// positions 1 to 6 show the levels from Verbose up to Errors only.
#include <QFrame>

#include <functional>
#include <string>

class QLabel;
class QSlider;

namespace legacy {
class TRichLog;
}

namespace blasttools {

// "Verbose", "Hints", "Info", "Important", "Warnings", "Errors" for the levels 0 to 5; any other
// value "Invalid verbosity".
std::string VerbosityAsString(int Level);

class TRichLogTrckbr : public QFrame {
  Q_OBJECT

public:
  explicit TRichLogTrckbr(QWidget* AOwner = nullptr);

  legacy::TRichLog* Log = nullptr; // not owned
  std::function<void(QObject* Sender)> OnVerbChanged;

  QLabel* lblVerb;
  QSlider* TrackBar;

  // The level (0 to 5) the track bar stands at.
  int Verbosity() const;
  // Applies the track bar's position to the bound log, the label and the event. Raises
  // "No log assigned to this verbosity trackbar." without a log, "Invalid verbosity number!" for
  // a position outside 1..6.
  void TrackBarChange();
};

} // namespace blasttools
