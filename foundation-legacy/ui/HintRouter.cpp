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

} // namespace

THintChoice NewHintChoice(QWidget* Parent) {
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
  QApplication::setStyle(new THintPauseStyle(QApplication::style()->name(), PauseMs, ShortPauseMs));
}

bool THintRouter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != FWindow) return false;
  if (FHintsOff->isChecked()) return true;
  const QString hint = widget->toolTip();
  if (hint.isEmpty()) return false;
  if (FHintsStatBar->isChecked() && ShowStatus) ShowStatus(LongPart(hint));
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ShortPart(hint), widget, {},
                     HideMs);
  return true;
}

} // namespace legacy
