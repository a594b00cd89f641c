#pragma once
// The tutorial strip of a main window: a queue of one-line hints and tutorial messages shown one
// at a time, each for a time that grows with its number of words, with an animation, an
// optional sound, a mute button and a close button.
//
// The timer measures the time on the program clock (platform::Now), so tests pin the clock and
// call CheckTimer instead of waiting.
#include "foundation/cvMsgDispatcher.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/VclPanel.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace foundation {

class TAnimateImage;
class TGradPanel;
class TImageList;

class TMsgDispatcher : public TPanel {
  Q_OBJECT
public:
  explicit TMsgDispatcher(QWidget* parent = nullptr);

  // Appends the message; an idle strip shows it at once.
  void AddMessage(const std::string& sMsg);
  // Only while the strip is visible: appends the blank row.
  void AddBlank();
  // Empties the queue and stops the timer; the text on display stays.
  void ClearMessages();
  // Starts the timer for row 0 (stops it when the queue is empty).
  void SetTimerNextRow();
  // Gives the animation its frames; the text moves to the right of them.
  void SetImageList(TImageList* Value);

  int dTimePerWord() const { return FTime; }
  // Below 5 it warns "Interval is too small." and is stored anyway.
  void SetdTimePerWord(int value);
  std::filesystem::path dSoundFile() const { return FSound; }
  void SetdSoundFile(const std::filesystem::path& value) { FSound = value; }
  bool Mute() const { return FMute; }
  void SetMute(bool value) { FMute = value; }

  // The queue; row 0 is the one on display while the timer runs.
  const std::deque<std::string>& Messages() const { return FMessages; }
  bool TimerRunning() const;
  // The current timer interval in milliseconds.
  int Interval() const { return FInterval; }
  // The text on display.
  std::string Text() const;

  // The timer's tick: advances when row 0 has had its time by the program clock (and asks to
  // be woken again when not).
  void CheckTimer();

  TAnimateImage* Animation() const { return FAnimate; }
  QLabel* MainText() const { return FMainText; }
  QPushButton* CloseButton() const { return FCloseBtn; }
  QPushButton* MuteButton() const { return FMuteBtn; }

  TNotifyEvent OnClose;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowFirst();
  void NextRow();
  void StartTimer(int interval);
  void StopTimer();
  void LayOut();

  TAnimateImage* FAnimate;
  QPushButton* FCloseBtn;
  TGradPanel* FGradient;
  QLabel* FMainText;
  std::deque<std::string> FMessages;
  QPushButton* FMuteBtn;
  TPanel* FRightPanel;
  std::filesystem::path FSound;
  int FTime = kDefaultTimePerWord;
  bool FMute = false;
  QTimer* FTimer;
  int FInterval = 1000;
  std::chrono::system_clock::time_point FDeadline;
};

} // namespace foundation
