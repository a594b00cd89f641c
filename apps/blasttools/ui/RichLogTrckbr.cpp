/*
 * A slider and its label set the level of a bound log: the caller assigns Log first, then each
 * change of the slider's value runs TrackBarChange, which passes the position to the log, rewrites
 * the label and calls the optional event.
 */
#include "apps/blasttools/ui/RichLogTrckbr.h"

#include "foundation-legacy/ui/RichLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <stdexcept>

namespace blasttools {

std::string VerbosityAsString(int Level) {
  static const char* names[] = {"Verbose", "Hints", "Info", "Important", "Warnings", "Errors"};
  return Level >= 0 && Level <= 5 ? names[Level] : "Invalid verbosity";
}

TRichLogTrckbr::TRichLogTrckbr(QWidget* AOwner) : QFrame(AOwner) {
  resize(260, 27);
  lblVerb = new QLabel("Log verbosity", this);
  lblVerb->setObjectName("lblVerb");
  lblVerb->setAlignment(Qt::AlignCenter);
  lblVerb->setToolTip("Hide all messages below this level. (Default level= Info)");
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setObjectName("VerbosityTrackbar");
  TrackBar->setRange(1, 6);
  TrackBar->setPageStep(1);
  // Set before the signal is connected: Log is still null here, so a TrackBarChange run now would
  // raise. Position 3 is level 2, "Info"; the label names no level until the first change.
  TrackBar->setValue(3);
  TrackBar->setFixedWidth(110);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  TrackBar->setToolTip("Hide all messages below this level");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(3, 0, 0, 0);
  row->addWidget(lblVerb, 1);
  row->addWidget(TrackBar);
  connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
}

int TRichLogTrckbr::Verbosity() const { return TrackBar->value() - 1; }

void TRichLogTrckbr::TrackBarChange() {
  if (!Log) throw std::logic_error("No log assigned to this verbosity trackbar.");
  const int position = TrackBar->value();
  // TrackBar is public, so its range can be changed from outside; such a position must not reach
  // the log.
  if (position < 1 || position > 6) throw std::logic_error("Invalid verbosity number!");
  // The older log counts its levels from 1 (Verbose) to 6 (Errors).
  Log->SetVerbosity(position);
  lblVerb->setText(QString::fromStdString("Log verbosity: " + VerbosityAsString(position - 1)));
  if (OnVerbChanged) OnVerbChanged(this);
}

} // namespace blasttools
