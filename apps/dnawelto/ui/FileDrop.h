#pragma once
// The drop target of the main window and the Project Manager: files dragged from the desktop onto
// a registered control. Edits, the Job List and the folder list turn light green while files are
// over them. A move is always answered as a copy, so the source files are never deleted.
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace dnawelto {

inline constexpr unsigned kDropHighlight = 0x009DFF9D; // BGR

class TDropFileTarget : public QObject {
  Q_OBJECT
public:
  using TDropHandler = std::function<void(QWidget* Target, const std::vector<std::string>& Files)>;
  explicit TDropFileTarget(QObject* parent = nullptr);

  // Highlight: whether the control turns light green while files are over it.
  void Register(QWidget* Target, bool Highlight, TDropHandler Handler);
  void Unregister(QObject* Target);
  void UnregisterAll();
  bool IsRegistered(QWidget* Target) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct RTarget {
    QPointer<QWidget> Widget;
    bool Highlight = false;
    TDropHandler Handler;
  };
  void SetHighlight(RTarget& target, bool on);
  std::map<QObject*, RTarget> FTargets;
};

// The local files of a drop (folders included), in order.
std::vector<std::string> DroppedFiles(const QMimeData& Data);

} // namespace dnawelto
