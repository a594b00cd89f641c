/*
 * Turns a QLabel into a link whose colour follows the visited and mouse-over flags. A left-button
 * release inside the label runs Click, which fires OnClick and then Visit; Visit asks
 * CanActivateLink, checks the address and records the launch result as the visited state. Colour
 * changes go through ApplyColor, which keeps FFontColor and the palette equal.
 */
#include "foundation/ui/InternetLabel.h"

#include "foundation/ccCore.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/cGraphUtilUi.h"

#include <QMouseEvent>

namespace foundation {

TInternetLabel::TInternetLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont plain = font();
  plain.setBold(false);
  plain.setItalic(false);
  plain.setUnderline(false);
  plain.setStrikeOut(false);
  setFont(plain);
  ApplyColor(FNVisitedCl);
}

void TInternetLabel::ApplyColor(TColor color) {
  FFontColor = color;
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(colours);
}

void TInternetLabel::ApplyRestingColor() { ApplyColor(FVisited ? FVisitedCl : FNVisitedCl); }

void TInternetLabel::SetLink(const std::string& value) {
  FLink = value;
  if (FAutoHint) setToolTip(QString::fromStdString(value));
}

void TInternetLabel::SetVisited(bool value) {
  FVisited = value;
  ApplyRestingColor();
}

void TInternetLabel::SetVisitedColor(TColor value) {
  FVisitedCl = value;
  // Under the mouse the over colour is showing, so the new colour waits until leaveEvent.
  if (FVisited && !FMouseOver) ApplyColor(value);
}

void TInternetLabel::SetNotVisitedColor(TColor value) {
  FNVisitedCl = value;
  if (!FVisited && !FMouseOver) ApplyColor(value);
}

void TInternetLabel::SetOverColor(TColor value) {
  FOverCl = value;
  if (FMouseOver) ApplyColor(value);
}

void TInternetLabel::SetAbout(bool value) {
  FAbout = value;
  if (value) ShowMsgBox("Internet Label 2.0");
}

bool TInternetLabel::CanActivateLink() {
  bool canActivate = !FLink.empty();
  if (OnLinkActivating) OnLinkActivating(this, canActivate);
  return canActivate;
}

void TInternetLabel::Visit() {
  // A refusal here leaves the visited state as it was, whereas the later failures reset it to
  // false.
  if (!CanActivateLink()) return;
  // OnLinkActivating can answer true for an empty link, so emptiness is tested again.
  if (FLink.empty()) {
    SetVisited(false); // nothing to open
    return;
  }
  // Only web pages: a link that names a file, a folder or another scheme is never opened.
  if (!IsAllowedWebAddress(FLink)) {
    ShowError(kAddressRefused + FLink);
    SetVisited(false);
    return;
  }
  SetVisited(ShellExecuteWithMessages(FLink, "", false, 1));
}

void TInternetLabel::Click() {
  if (OnClick) OnClick(this);
  Visit();
}

void TInternetLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Dragging off the label before releasing cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void TInternetLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  FMouseOver = true;
  ApplyColor(FOverCl);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TInternetLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  FMouseOver = false;
  QFont plain = font();
  plain.setUnderline(false);
  setFont(plain);
  ApplyRestingColor();
  // The handler runs last, so it sees the flag cleared and the resting colour applied.
  if (OnMouseLeave) OnMouseLeave(this);
}

} // namespace foundation
