/*
 * Shows queued text rows one at a time in a label between an animation and a narrow column of
 * buttons. AddMessage and AddBlank append to FMessages, and ShowFirst displays the front row if
 * the timer is idle, then starts the timer for that row's display time. On a tick CheckTimer
 * compares the program clock with FDeadline, and NextRow drops the front row and shows its
 * successor. A row therefore stays at the front of the queue for as long as it is being timed, and
 * is removed only when its time is over, on a click, or by ClearMessages.
 */
#include "foundation/ui/cvMsgDispatcherUi.h"

#include "foundation/ccCore.h"
#include "foundation/ui/AniImg.h"
#include "foundation/ui/ImageList.h"
#include "foundation/ui/cvGradientPanel.h"
#include "platform/Clock.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace foundation {

namespace {

constexpr int kAnimationWidth = 40;
// Fits one button with a margin of 2 on both sides: 2 + 18 + 2 = 22.
constexpr int kRightPanelWidth = 22;
constexpr int kButtonSize = 18;

QPushButton* SmallButton(QWidget* parent, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  // Without this, a click on the strip would take the keyboard focus from the control the user is
  // working in.
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(hint);
  // A skin's padding and least height are for full-size buttons: in this small square they
  // would push the letter out.
  button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; min-height: 0px; }"));
  return button;
}

} // namespace

TMsgDispatcher::TMsgDispatcher(QWidget* parent)
    : TPanel(parent), FAnimate(new TAnimateImage(this)), FGradient(new TGradPanel(this)),
      FMainText(new QLabel(this)), FRightPanel(new TPanel(this)), FTimer(new QTimer(this)) {
  resize(544, 46);
  SetBevelInner(bvLowered);
  SetShowCaption(false);

  FAnimate->SetAutoSize(false);
  FAnimate->SetAlign(alLeft);
  FAnimate->SetCenter(true);
  FAnimate->SetActive(false);
  FAnimate->SetTransparent(true);
  FAnimate->SetNumLoops(1);
  FAnimate->SetInterval(50);

  FGradient->SetColor1(0xFFC4C8);
  FGradient->SetColor2(0xEEE8C8);

  FMainText->setText(QStringLiteral("Welcome"));
  QFont font = FMainText->font();
  font.setBold(true);
  font.setPointSize(11);
  FMainText->setFont(font);
  QPalette colours = FMainText->palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  FMainText->setPalette(colours);
  // The strip keeps its own light gradient in every skin, so its text stays black on it.
  FMainText->setStyleSheet(QStringLiteral("QLabel { color: black; background: transparent; }"));
  FMainText->setWordWrap(true);
  FMainText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FMainText->setAttribute(Qt::WA_TranslucentBackground);
  FMainText->installEventFilter(this);

  FRightPanel->SetShowCaption(false);
  FCloseBtn = SmallButton(FRightPanel, QStringLiteral("X"), QStringLiteral("Close"));
  FCloseBtn->setGeometry(2, 2, kButtonSize, kButtonSize);
  FMuteBtn =
      SmallButton(FRightPanel, QStringLiteral("M"), QStringLiteral("Mute\nToggle sound on/off"));
  FMuteBtn->setGeometry(2, 2 + kButtonSize + 3, kButtonSize, kButtonSize);
  // Closing only hides the strip. The timer runs on and the rows keep advancing, but ShowFirst
  // leaves out animation and sound while the strip is hidden.
  connect(FCloseBtn, &QPushButton::clicked, this, [this] {
    hide();
    if (OnClose) OnClose(this);
  });
  connect(FMuteBtn, &QPushButton::clicked, this, [this] { FMute = !FMute; });

  FMainText->raise();
  connect(FTimer, &QTimer::timeout, this, &TMsgDispatcher::CheckTimer);
  // Created running with the default second, so this first row goes at the first tick unshown.
  StartTimer(1000);
  // The timer is already running, so AddMessage only queues this row and "Welcome" stays on the
  // label. If nothing else has been queued by the first tick, NextRow empties the queue and
  // "Welcome" remains.
  AddMessage("TUTORIAL PANEL - Hints and tutorial messages will be displayed here.");
  LayOut();
}

void TMsgDispatcher::resizeEvent(QResizeEvent* event) {
  TPanel::resizeEvent(event);
  LayOut();
}

// Uses the animation's current width as the left edge of the rest, so any change of that width
// must be followed by a call to this.
void TMsgDispatcher::LayOut() {
  const QRect inner = InnerRect();
  FAnimate->setGeometry(inner.left(), inner.top(), FAnimate->width() > 0 ? FAnimate->width() : 0,
                        inner.height());
  // QRect::right() is the last pixel inside, hence the + 1: for an inner rectangle from 0 to 543
  // the panel starts at 522 and covers 22 pixels.
  FRightPanel->setGeometry(inner.right() + 1 - kRightPanelWidth, inner.top(), kRightPanelWidth,
                           inner.height());
  const int left = FAnimate->x() + FAnimate->width();
  FGradient->setGeometry(left, inner.top(), FRightPanel->x() - left, inner.height());
  const int textLeft = FAnimate->x() + FAnimate->width() + 1;
  // The label covers the same area as the gradient, less one pixel at the left; the raise() in the
  // constructor keeps it on top.
  FMainText->setGeometry(textLeft, inner.top(), FRightPanel->x() - textLeft, inner.height());
}

bool TMsgDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FMainText && event->type() == QEvent::MouseButtonRelease) {
    // A click on the text skips to the next message.
    StopTimer();
    NextRow();
    // The release is consumed here and does not reach the label.
    return true;
  }
  return TPanel::eventFilter(watched, event);
}

void TMsgDispatcher::AddMessage(const std::string& sMsg) {
  FMessages.push_back(sMsg);
  // While the timer runs another row is having its time, so the new one waits for NextRow to reach
  // it.
  if (!TimerRunning()) ShowFirst();
}

void TMsgDispatcher::AddBlank() {
  if (isHidden()) return;
  FMessages.push_back(kBlankRow);
  if (!TimerRunning()) ShowFirst();
}

void TMsgDispatcher::ClearMessages() {
  FMessages.clear();
  StopTimer();
}

void TMsgDispatcher::SetTimerNextRow() {
  if (FMessages.empty()) {
    StopTimer();
    return;
  }
  // FTime is read at this moment, so a new time per word takes effect from the next row that is
  // timed, not for the one already running.
  StartTimer(MessageDisplayTime(FMessages.front(), FTime));
}

void TMsgDispatcher::SetImageList(TImageList* Value) {
  FAnimate->SetActive(false);
  FAnimate->SetImages(Value);
  if (Value) {
    // The resize must come before LayOut, which reads this width to place the gradient and the
    // text.
    FAnimate->resize(Value->Width(), FAnimate->height());
    LayOut();
  }
}

void TMsgDispatcher::SetdTimePerWord(int value) {
  if (value < 5) ShowWarning("Interval is too small.");
  FTime = value;
}

bool TMsgDispatcher::TimerRunning() const { return FTimer->isActive(); }

std::string TMsgDispatcher::Text() const { return FMainText->text().toStdString(); }

void TMsgDispatcher::ShowFirst() {
  if (FMessages.empty()) return;
  const std::string& row = FMessages.front();
  FMainText->setText(QString::fromStdString(row));
  if (!isHidden() && row != kBlankRow) {
    if (FAnimate->Images()) {
      // Switching off first makes each row a fresh activation, even if the previous run is still
      // active.
      FAnimate->SetActive(false);
      FAnimate->SetActive(true);
    }
    if (!FMute && !FSound.empty() && std::filesystem::exists(FSound)) PlayWavFile(FSound);
  }
  SetTimerNextRow();
}

void TMsgDispatcher::NextRow() {
  // The row just shown is removed here, not when it was displayed. When none is left the timer
  // stops and the label keeps its last text.
  if (!FMessages.empty()) FMessages.pop_front();
  if (FMessages.empty())
    StopTimer();
  else
    ShowFirst();
  // Only the first message after creation is shown large.
  QFont font = FMainText->font();
  font.setPointSize(8);
  FMainText->setFont(font);
}

void TMsgDispatcher::StartTimer(int interval) {
  FInterval = interval;
  // The deadline on the program clock decides when the row is over; the QTimer merely wakes
  // CheckTimer.
  FDeadline = platform::Now() + std::chrono::milliseconds(interval);
  FTimer->start(interval);
}

void TMsgDispatcher::StopTimer() { FTimer->stop(); }

void TMsgDispatcher::CheckTimer() {
  // A QTimer that repeats is still active inside its own timeout, so this only turns away direct
  // calls made after StopTimer.
  if (!FTimer->isActive()) return;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - platform::Now());
  if (left.count() > 0) {
    // Woken too early, it sleeps for the rest: with 1000 ms set and 990 passed, 10 more. The cap
    // at FInterval keeps one sleep from growing beyond a full interval when the clock has been set
    // back.
    FTimer->start(static_cast<int>(std::min<long long>(left.count(), FInterval)));
    return;
  }
  NextRow();
}

} // namespace foundation
