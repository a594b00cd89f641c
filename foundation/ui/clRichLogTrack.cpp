#include "foundation/ui/clRichLogTrack.h"

#include "foundation/ccCore.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/clRichLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace foundation {
namespace {

const QString kLabelPrefix = QStringLiteral("Log verbosity: ");

} // namespace

TRichLogTrckbr::TRichLogTrckbr(QWidget* AOwner)
    : QFrame(AOwner), VerboLabel(new QLabel(this)), FTrackBar(new QSlider(Qt::Horizontal, this)) {
  setFrameShape(QFrame::NoFrame);
  // The slider is part of this control, not a control of the form that saves its settings.
  MarkOwnsItsParts(this);
  resize(260, 27);

  FTrackBar->setObjectName(QStringLiteral("VerbosityTrackbar"));
  FTrackBar->setRange(lvVerbose, lvErrors);
  FTrackBar->setPageStep(1);
  FTrackBar->setTickPosition(QSlider::TicksBelow);
  FTrackBar->setToolTip(QStringLiteral("Hide all messages below this level"));
  FTrackBar->setValue(lvInfos); // before the handler is bound: no log is told yet

  VerboLabel->setAlignment(Qt::AlignCenter);
  VerboLabel->setToolTip(QStringLiteral("Log verbosity\r\nHide all messages below this level."));
  VerboLabel->setText(kLabelPrefix + QString::fromStdString(VerbosityToText(lvInfos)));
  // As wide as the longest level, so the bar stays put when the level changes.
  int widest = 0;
  for (int level = lvVerbose; level <= lvErrors; ++level)
    widest = std::max(
        widest,
        VerboLabel->fontMetrics().horizontalAdvance(
            kLabelPrefix + QString::fromStdString(VerbosityToText(static_cast<TLogVerb>(level)))));
  VerboLabel->setMinimumWidth(widest);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(VerboLabel, 1);
  layout->addWidget(FTrackBar, 0, Qt::AlignRight);

  connect(FTrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
}

TLogVerb TRichLogTrckbr::Verbosity() const { return static_cast<TLogVerb>(FTrackBar->value()); }

void TRichLogTrckbr::SetVerbosity(TLogVerb value) { FTrackBar->setValue(value); }

void TRichLogTrckbr::SetLog(TRichLog* value) {
  FLog = value;
  if (FLog) FLog->SetVerbosity(Verbosity());
}

void TRichLogTrckbr::UpdateLabel() {
  VerboLabel->setText(kLabelPrefix + QString::fromStdString(VerbosityToText(Verbosity())));
}

void TRichLogTrckbr::TrackBarChange() {
  if (FLog)
    FLog->SetVerbosity(Verbosity());
  else
    ShowError("No log assigned!");
  UpdateLabel();
  if (OnVerbChanged) OnVerbChanged(this);
}

} // namespace foundation
