/*
 * Turns ordinary widgets into drop targets by filtering their events, with no subclass needed.
 * Register stores a handler under the widget's pointer, and eventFilter looks the watched object
 * up there, accepts drags that carry local files and passes the paths of a drop to the handler.
 * Events it answers with true do not reach the widget.
 */
#include "apps/dnawelto/ui/FileDrop.h"

#include "foundation/ui/cGraphUtilUi.h"
#include "platform/qt/SignalColour.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPalette>
#include <QStyle>
#include <QUrl>
#include <QWidget>

namespace dnawelto {

TDropFileTarget::TDropFileTarget(QObject* parent) : QObject(parent) {}

void TDropFileTarget::Register(QWidget* Target, bool Highlight, TDropHandler Handler) {
  if (!Target) return;
  Target->setAcceptDrops(true);
  Target->installEventFilter(this);
  // Registering a widget again replaces its entry, and Qt keeps a filter installed only once per
  // object, so a drop is not handled twice.
  FTargets[Target] = RTarget{Target, Highlight, std::move(Handler)};
}

void TDropFileTarget::Unregister(QObject* Target) {
  const auto it = FTargets.find(Target);
  if (it == FTargets.end()) return;
  // The QPointer is null once the widget has been destroyed; the entry is then erased without
  // touching the widget.
  if (it->second.Widget) {
    it->second.Widget->removeEventFilter(this);
    it->second.Widget->setAcceptDrops(false);
  }
  FTargets.erase(it);
}

void TDropFileTarget::UnregisterAll() {
  // Unregister erases the entry, so the loop takes the first one anew instead of holding an
  // iterator.
  while (!FTargets.empty())
    Unregister(FTargets.begin()->first);
}

bool TDropFileTarget::IsRegistered(QWidget* Target) const { return FTargets.count(Target) > 0; }

void TDropFileTarget::SetHighlight(RTarget& target, bool on) {
  if (!target.Highlight || !target.Widget) return;
  if (on)
    platform::SetSignalColour(target.Widget, foundation::ToQColor(kDropHighlight));
  else
    platform::ClearSignalColour(target.Widget);
}

std::vector<std::string> DroppedFiles(const QMimeData& Data) {
  std::vector<std::string> files;
  for (const QUrl& url : Data.urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

bool TDropFileTarget::eventFilter(QObject* watched, QEvent* event) {
  const auto it = FTargets.find(watched);
  if (it == FTargets.end()) return QObject::eventFilter(watched, event);
  RTarget& target = it->second;
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // A drag without local files, such as plain text, is left to the widget's own handling.
    if (DroppedFiles(*drag->mimeData()).empty()) return false;
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (event->type() == QEvent::DragEnter) SetHighlight(target, true);
    return true;
  }
  case QEvent::DragLeave:
    SetHighlight(target, false);
    return false;
  case QEvent::Drop: {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> files = DroppedFiles(*drop->mimeData());
    // No DragLeave follows a drop, so the colour has to be cleared here, even when there are no
    // files to take.
    SetHighlight(target, false);
    if (files.empty()) return false;
    // Never a move: the source must keep its files.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (target.Handler) target.Handler(target.Widget, files);
    return true;
  }
  default:
    return QObject::eventFilter(watched, event);
  }
}

} // namespace dnawelto
