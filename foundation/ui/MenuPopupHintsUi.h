#pragma once
// Shows the hint of the menu item under the mouse: after the hint pause a tooltip with the
// hint's lines appears 20 pixels below the mouse, and it goes after the hint-hide pause, both
// counted from the moment the item was reached. A menu item's hint is its action's statusTip.
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QTimer;

namespace foundation {

inline constexpr int kHintPause = 500;      // milliseconds before a hint shows
inline constexpr int kHintHidePause = 2500; // milliseconds before it goes again

class TMenuItemHint : public QObject {
  Q_OBJECT
public:
  explicit TMenuItemHint(QObject* parent = nullptr);
  ~TMenuItemHint() override;

  // Follows the items the mouse reaches in the menu (and its submenus added later are attached
  // the same way by the caller).
  void Attach(QMenu* menu);
  // Hides the current hint; with an item that has a hint, shows that one after the pauses.
  void DoActivateHint(QAction* menuItem);
  void SetPauses(int showMs, int hideMs);

  QAction* ActiveMenuItem() const { return activeMenuItem; }
  // The text the tooltip shows (the hint's lines joined by line breaks); empty when none shows.
  QString ShownText() const { return shownText_; }
  bool ShowPending() const;
  bool HidePending() const;

private:
  void ShowHint();
  void HideHint();

  QPointer<QAction> activeMenuItem;
  QTimer* showTimer;
  QTimer* hideTimer;
  QString shownText_;
};

} // namespace foundation
