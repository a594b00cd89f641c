#pragma once
// Small controls of the older library: a decimal spin box whose typed value is free (TQuarnDecSpin
// with its key-filtering edit TMyEdit), a spin edit that reports a change only after a pause
// (TQuarnSpinEdit), a combo box of "name|display text" items (TQuarnComboBox), a scroll box that
// reports scrolling (TQuarnScrollBox) and a notification-area icon that takes the main window's
// place (TQuarnTrayIcon).
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "foundation/ui/cvSpinEditDelayed.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSystemTrayIcon>

#include <cstdint>
#include <functional>
#include <string>

class QTimer;

namespace legacy {

using foundation::TNotifyEvent;

// --- Decimal spin box ---

// Takes only control characters, digits, "+", "-" and the decimal separator "."; a second
// separator, and a sign when the text already begins with one, are refused with a beep.
class TMyEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TMyEdit(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool Accepts(QChar ch) const;
};

class TQuarnDecSpin : public QWidget {
  Q_OBJECT
public:
  explicit TQuarnDecSpin(QWidget* parent = nullptr);

  // The number in the box; 0 when the text is not a number.
  double Value() const;
  // Shows the value (shortest text, "." as separator).
  void SetValue(double value);
  double Increment() const { return FIncrement; }
  void SetIncrement(double value) { FIncrement = value; }
  double MinValue() const { return FMinValue; }
  // Until the box is first shown, a box still holding the old minimum shows the new one.
  void SetMinValue(double value);
  double MaxValue() const { return FMaxValue; }
  // A maximum below the minimum becomes the minimum + 1.
  void SetMaxValue(double value);

  // The up and down buttons: one increment, never past the limits.
  void Increase();
  void Decrease();

  // Time after the last change of the text before an empty box gets the minimum back.
  static constexpr int kRefillDelayMs = 2000;

  TMyEdit* EdtBox;
  foundation::TUpDown* BtnSpin;
  QTimer* BoxTimer;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BoxChanged();
  void BoxTimerFired();

  double FIncrement = 0.1;
  double FMinValue = 0;
  double FMaxValue = 1000;
  bool FShown = false;
};

// --- Delayed spin edit ---

// OnChange fires at once; OnChanged comes Delay milliseconds after the last change (never with a
// delay of 0), after the value has been brought into the limits (a limit of 0 is no limit).
class TQuarnSpinEdit : public foundation::TQuarnSpinEditD {
  Q_OBJECT
public:
  explicit TQuarnSpinEdit(QWidget* parent = nullptr);
};

// --- Combo box of dual items ---

// With IsDualItem the items are "name|display text": the list shows the display text, the
// program works with the name. A text without "|" is its own name and display text.
class TQuarnComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TQuarnComboBox(QWidget* parent = nullptr);

  bool IsDualItem() const { return FDualItem; }
  void SetIsDualItem(bool value);

  // The items as the program gives them (with IsDualItem: "name|display text").
  void AddItem(const std::string& Text);
  void SetItems(const std::vector<std::string>& Texts);
  std::string ItemText(int Index) const;

  // Selects the first item whose name (with IsDualItem) or text equals ItemText ignoring case;
  // -1 (and no selection) when none does or there are no items.
  int SelectItem(const std::string& ItemText);
  // The name (with IsDualItem) or text of the selected item; empty when none is selected.
  std::string SelectedItem() const;
  // Selects the first item when none is selected, then SelectedItem.
  std::string SelectedItemForce();
  // Like SelectItem, comparing the display texts; needs IsDualItem.
  int SelectDualItem(const std::string& ScreenName);
  // The display text of the selected item; needs IsDualItem.
  std::string SelectedDualItem() const;

  static std::string NamePart(const std::string& Text);
  static std::string ValuePart(const std::string& Text);

private:
  int FindItem(const std::string& Text, std::string (*Part)(const std::string&)) const;
  void ShowItem(int Index);

  bool FDualItem = false;
};

// --- Scroll box that reports scrolling ---

// In the order of the system's scroll codes 0 to 8.
enum TVScrollEventType {
  vsLineUp,
  vsLineDown,
  vsPageUp,
  vsPageDown,
  vsThumbPos,
  vsThumbTrack,
  vsTop,
  vsBottom,
  vsEndScroll
};
enum THScrollEventType {
  hsLineLeft,
  hsLineRight,
  hsPageLeft,
  hsPageRight,
  hsThumbPos,
  hsThumbTrack,
  hsLeft,
  hsRight,
  hsEndScroll
};
using TVScrollEvent = std::function<void(QObject* Sender, int16_t Pos, TVScrollEventType)>;
using THScrollEvent = std::function<void(QObject* Sender, int16_t Pos, THScrollEventType)>;

class TQuarnScrollBox : public QScrollArea {
  Q_OBJECT
public:
  explicit TQuarnScrollBox(QWidget* parent = nullptr);

  TVScrollEvent OnVerticalScroll;
  THScrollEvent OnHorizontalScroll;

  // Called after a scroll bar has moved, with its position (held to 16 bits) and the kind of
  // move (a scroll code 0..8).
  virtual void DoVScroll(int16_t Pos, TVScrollEventType EventType);
  virtual void DoHScroll(int16_t Pos, THScrollEventType EventType);

protected:
  // Without Shift, Ctrl or Alt the wheel scrolls by its delta in pixels (a notch: 120).
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ScrollCode(Qt::Orientation Orientation, int Code);
};

// --- Notification-area icon ---

class TQuarnTrayIcon : public QSystemTrayIcon {
  Q_OBJECT
public:
  // MainWindow is the window the icon stands in for (not owned).
  explicit TQuarnTrayIcon(QWidget* MainWindow);

  std::string BalloonTitle;
  std::string BalloonHint;

  // The main window goes (minimised) and the icon shows.
  void PutIconOnlyInTray();
  // The same, then the balloon with BalloonTitle and BalloonHint.
  void PutIconOnlyInTrayBallon();
  // The icon goes and the main window comes back, normal and in front.
  void PutIconOnlyInTask();
  // Called on the main window's state changes: when it has just been minimised and Chosen
  // ("Minimize to tray"), it goes behind the icon. Without a notification area it stays in the task
  // bar, where it can be found again.
  void FollowMinimize(bool Chosen);

private:
  QWidget* FMainWindow;
};

} // namespace legacy
