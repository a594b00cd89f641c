/*
 * Turns menu hover signals into delayed tooltips with two single-shot timers. DoActivateHint drops
 * the current hint and, for an item with a status tip, starts both timers; ShowHint and HideHint
 * are their ends. A non-empty shownText_ marks that this object has put up a tooltip.
 */
#include "foundation/ui/MenuPopupHintsUi.h"

#include "foundation/MenuPopupHints.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QToolTip>

namespace foundation {

TMenuItemHint::TMenuItemHint(QObject* parent)
    : QObject(parent), showTimer(new QTimer(this)), hideTimer(new QTimer(this)) {
  showTimer->setSingleShot(true);
  hideTimer->setSingleShot(true);
  SetPauses(kHintPause, kHintHidePause);
  connect(showTimer, &QTimer::timeout, this, &TMenuItemHint::ShowHint);
  connect(hideTimer, &QTimer::timeout, this, &TMenuItemHint::HideHint);
}

TMenuItemHint::~TMenuItemHint() {
  showTimer->stop();
  hideTimer->stop();
  if (!shownText_.isEmpty()) QToolTip::hideText();
}

void TMenuItemHint::Attach(QMenu* menu) {
  if (!menu) return;
  connect(menu, &QMenu::hovered, this, &TMenuItemHint::DoActivateHint);
  connect(menu, &QMenu::aboutToHide, this, [this] { DoActivateHint(nullptr); });
}

void TMenuItemHint::SetPauses(int showMs, int hideMs) {
  showTimer->setInterval(showMs);
  hideTimer->setInterval(hideMs);
}

bool TMenuItemHint::ShowPending() const { return showTimer->isActive(); }

bool TMenuItemHint::HidePending() const { return hideTimer->isActive(); }

void TMenuItemHint::DoActivateHint(QAction* menuItem) {
  HideHint();
  showTimer->stop();
  if (menuItem && !menuItem->statusTip().isEmpty()) {
    activeMenuItem = menuItem;
    showTimer->start();
    // Both timers start together, so the defaults of 500 and 2500 ms leave the hint up for about
    // 2000 ms. The hide pause must be the longer one, or HideHint fires before there is anything
    // to hide.
    hideTimer->start();
  } else {
    activeMenuItem = nullptr;
  }
}

void TMenuItemHint::ShowHint() {
  // The QPointer turns null if the action is deleted during the pause.
  if (!activeMenuItem) return;
  QStringList lines;
  for (const std::string& line : MenuHintLines(activeMenuItem->statusTip().toStdString()))
    lines << QString::fromStdString(line);
  shownText_ = lines.join(QLatin1Char('\n'));
  QToolTip::showText(QCursor::pos() + QPoint(0, 20), shownText_);
}

void TMenuItemHint::HideHint() {
  hideTimer->stop();
  if (shownText_.isEmpty()) return;
  shownText_.clear();
  QToolTip::hideText();
}

} // namespace foundation
