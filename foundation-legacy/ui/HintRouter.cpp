/*
 * Shows the hints of one window as tool-tips and, if chosen, in its status bar. A filter on the
 * application sees the events of all widgets and acts on those of its window: enter and leave
 * events update the status bar, tool-tip events show the short part. The last hint sent is
 * remembered, so repeated events send nothing new and the window's own messages are not wiped by
 * an empty hint.
 */
#include "foundation-legacy/ui/HintRouter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

namespace legacy {

namespace {

// Qt asks the style for the tool-tip delays, so this proxy answers those two questions itself and
// passes the others on to the base style.
class THintPauseStyle : public QProxyStyle {
public:
  // Keeps the look of the style in use.
  THintPauseStyle(const QString& baseStyle, int pauseMs, int shortPauseMs)
      : QProxyStyle(baseStyle), FPause(pauseMs), FShortPause(shortPauseMs) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return FPause;
    if (hint == SH_ToolTip_FallAsleepDelay) return FShortPause;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

private:
  int FPause;
  int FShortPause;
};

// The hint of a control, or of the nearest control around it that has one.
QString HintOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (!widget->toolTip().isEmpty()) return widget->toolTip();
  return {};
}

} // namespace

THintChoice NewHintChoice(QWidget* Parent) {
  // Radio buttons with the same parent exclude each other, so the three need no button group.
  auto radio = [Parent](const char* text, const char* name) {
    auto* button = new QRadioButton(text, Parent);
    button->setObjectName(name);
    return button;
  };
  THintChoice choice{radio("Turn off the embeded help system", "radHintsOff"),
                     radio("Show help as tool-tips", "radHintsTooltips"),
                     radio("Show help in status bar also", "radHintsStatBar")};
  choice.radHintsTooltips->setChecked(true);
  return choice;
}

THintRouter::THintRouter(QWidget* Window, QAbstractButton* HintsOff, QAbstractButton* HintsStatBar)
    : QObject(Window), FWindow(Window), FHintsOff(HintsOff), FHintsStatBar(HintsStatBar) {
  qApp->installEventFilter(this);
}

THintRouter::~THintRouter() { qApp->removeEventFilter(this); }

void THintRouter::SetHintLook(const QColor& Background, int PauseMs, int ShortPauseMs) {
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, Background);
  palette.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(palette);
  // The base style goes in by name, not as an object: setStyle deletes the application's previous
  // style, and the proxy creates its own from the name.
  QApplication::setStyle(new THintPauseStyle(QApplication::style()->name(), PauseMs, ShortPauseMs));
}

void THintRouter::FollowStatus(QWidget* Under) {
  if (!ShowStatus || !FHintsStatBar->isChecked()) return;
  // Outside the window, or over no control, the hint counts as empty, which clears an earlier
  // hint.
  const QString hint =
      Under != nullptr && Under->window() == FWindow ? LongPart(HintOf(Under)) : "";
  if (hint == FStatusHint) return;
  // A message the window put there itself stays until a hint takes its place.
  if (hint.isEmpty() && FStatusHint.isEmpty()) return;
  FStatusHint = hint;
  ShowStatus(hint);
}

bool THintRouter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  if (event->type() == QEvent::Enter && widget->window() == FWindow) FollowStatus(widget);
  // Leaving a control the mouse is back over the control around it (or out of the window).
  if (event->type() == QEvent::Leave && widget->window() == FWindow)
    FollowStatus(widget->parentWidget());
  if (event->type() != QEvent::ToolTip) return false;
  if (widget->window() != FWindow) return false;
  // True swallows the event, so the widget does not show its tip by itself.
  if (FHintsOff->isChecked()) return true;
  const QString hint = widget->toolTip();
  // Left unhandled, the event is offered by Qt to the parent widget and comes through this filter
  // again, so the hint of an enclosing control can still show.
  if (hint.isEmpty()) return false;
  if (FHintsStatBar->isChecked() && ShowStatus) {
    // "Open|Opens a file" puts "Opens a file" here and "Open" in the tip; a hint without a bar
    // serves for both.
    FStatusHint = LongPart(hint);
    ShowStatus(FStatusHint);
  }
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ShortPart(hint), widget, {},
                     HideMs);
  // Handled here, otherwise Qt would show the whole hint with its bar as a second tip.
  return true;
}

} // namespace legacy
