#pragma once
// The help system of the older programs' windows: every control's hint is "short|long" (or one
// text for both). With "Turn off the embeded help system" no hint shows; otherwise the short part
// shows as a tool-tip for the hide pause, and with "Show help in status bar also" the long part
// of the hint under the mouse goes to the status bar too, from the moment the mouse enters the
// control; it is taken away again when the mouse moves on to where no hint is.
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QRadioButton;
class QWidget;

namespace legacy {

// The three choices of the help system, named as the INI files know them; "Show help as
// tool-tips" is chosen.
struct THintChoice {
  QRadioButton* radHintsOff;
  QRadioButton* radHintsTooltips;
  QRadioButton* radHintsStatBar;
};
THintChoice NewHintChoice(QWidget* Parent);

class THintRouter : public QObject {
  Q_OBJECT
public:
  // Follows the hints of the controls of Window (installed on the application); HintsOff and
  // HintsStatBar are the window's two radio buttons that decide.
  THintRouter(QWidget* Window, QAbstractButton* HintsOff, QAbstractButton* HintsStatBar);
  ~THintRouter() override;

  // How long a tool-tip stays, in milliseconds.
  int HideMs = 2500;
  // Receives the long part when the status bar is chosen.
  std::function<void(const QString&)> ShowStatus;

  // The application's tool-tip colour and its pauses before the first hint and between hints
  // (the pauses through the application's style).
  static void SetHintLook(const QColor& Background, int PauseMs, int ShortPauseMs);

  static QString ShortPart(const QString& Hint) { return Hint.section('|', 0, 0); }
  static QString LongPart(const QString& Hint) { return Hint.section('|', -1); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The status bar follows the control the mouse is now over (nullptr: none of the window's).
  void FollowStatus(QWidget* Under);

  QWidget* FWindow;
  QAbstractButton* FHintsOff;
  QAbstractButton* FHintsStatBar;
  // The hint the status bar shows, so that only a hint is ever taken off it.
  QString FStatusHint;
};

} // namespace legacy
