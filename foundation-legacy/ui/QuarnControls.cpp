/*
 * Builds the older library's small controls on Qt widgets. The decimal spin box keeps its value
 * only as text in its edit: the buttons read it back, step it and write it again, while a timer
 * refills a box left empty. The combo box keeps each item's whole text in the item data and
 * derives the visible label from it, so lookups never depend on what is shown. The scroll box
 * turns slider signals into scroll codes. It and the tray icon postpone work with zero-length
 * timers, so that Qt finishes handling the current event first.
 */
#include "foundation-legacy/ui/QuarnControls.h"

#include "foundation/csSystem.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <limits>

namespace legacy {

namespace {

constexpr QChar kDecimalSeparator = '.'; // number texts use '.' whatever the locale

std::string FloatText(double value) { return foundation::FloatToStrDot(255, value); }

bool SameNoCase(const std::string& a, const std::string& b) {
  return platform::FoldCase(a) == platform::FoldCase(b);
}

std::string WholeText(const std::string& Text) { return Text; }

// Limits the value before the cast, so that a long range stops at the end instead of wrapping:
// 40000 becomes 32767, where a bare cast would give -25536.
int16_t To16Bit(int value) {
  return int16_t(std::clamp(value, int(std::numeric_limits<int16_t>::min()),
                            int(std::numeric_limits<int16_t>::max())));
}

} // namespace

// ------------------------------------------------------------------------------- TMyEdit

TMyEdit::TMyEdit(QWidget* parent) : QLineEdit(parent) {}

// Judges one character against the text as it stands before the key takes effect: with "1.5" in
// the box another "." is refused. Codes below 32 pass so that keys such as Backspace and Enter
// still reach the line edit.
bool TMyEdit::Accepts(QChar ch) const {
  if (ch.unicode() < 32 || (ch >= '0' && ch <= '9')) return true;
  if (ch == kDecimalSeparator) return !text().contains(kDecimalSeparator);
  if (ch == '+' || ch == '-') return !text().startsWith('+') && !text().startsWith('-');
  return false;
}

// Keys without text, such as the arrows, skip the test. One refused character refuses the whole
// key event.
void TMyEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (!typed.isEmpty() &&
      !std::all_of(typed.begin(), typed.end(), [this](QChar ch) { return Accepts(ch); })) {
    platform::UI().Beep(0, 0); // the system's own warning sound
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ------------------------------------------------------------------------------- TQuarnDecSpin

TQuarnDecSpin::TQuarnDecSpin(QWidget* parent)
    : QWidget(parent), EdtBox(new TMyEdit(this)), BtnSpin(new foundation::TUpDown(this)),
      BoxTimer(new QTimer(this)) {
  // The timer repeats until BoxTimerFired stops it.
  BoxTimer->setInterval(kRefillDelayMs);
  connect(BoxTimer, &QTimer::timeout, this, &TQuarnDecSpin::BoxTimerFired);
  connect(BtnSpin->ButtonUp, &QToolButton::clicked, this, &TQuarnDecSpin::Increase);
  connect(BtnSpin->ButtonDown, &QToolButton::clicked, this, &TQuarnDecSpin::Decrease);
  // Set before textChanged is connected, so that the initial text does not start the refill timer.
  EdtBox->setText(QString::fromStdString(FloatText(FMinValue)));
  connect(EdtBox, &QLineEdit::textChanged, this, &TQuarnDecSpin::BoxChanged);
  // Giving the focus to the whole control puts the cursor in its edit.
  setFocusProxy(EdtBox);
  foundation::MarkOwnsItsParts(this);
  resize(65, 21);
}

void TQuarnDecSpin::resizeEvent(QResizeEvent*) {
  const int buttonWidth = 10;
  EdtBox->setGeometry(0, 0, std::max(0, width() - buttonWidth), height());
  BtnSpin->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

// The whole text must be a number: "2.5" gives 2.5 but "2.5x" gives 0. std::from_chars ignores the
// locale, as FloatText's "." requires, but takes no leading "+", so one is removed first.
double TQuarnDecSpin::Value() const {
  std::string text = EdtBox->text().toStdString();
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

// Applies no limits; only the up and down steps do. The new text also restarts the refill timer
// through BoxChanged.
void TQuarnDecSpin::SetValue(double value) {
  EdtBox->setText(QString::fromStdString(FloatText(value)));
}

// From the first showing on, SetMinValue leaves the text alone, even if it still equals the old
// minimum.
void TQuarnDecSpin::showEvent(QShowEvent* event) {
  FShown = true;
  QWidget::showEvent(event);
}

void TQuarnDecSpin::SetMinValue(double value) {
  // A window sets its limits after creating the box; the box starts out showing the minimum.
  const bool showsMinimum =
      !FShown && EdtBox->text() == QString::fromStdString(FloatText(FMinValue));
  // Changed only after the comparison above, which needs the old minimum.
  FMinValue = value;
  if (showsMinimum) EdtBox->setText(QString::fromStdString(FloatText(value)));
}

// Compares with the minimum of this moment, so set the minimum first: with a minimum of 10, a
// value of 5 gives 11. SetMinValue does not adjust the maximum later.
void TQuarnDecSpin::SetMaxValue(double value) {
  FMaxValue = FMinValue > value ? FMinValue + 1 : value;
}

// Starts from Value, so a text that is no number counts as 0. With the default limits and
// increment, 999.95 goes to 1000, not 1000.05.
void TQuarnDecSpin::Increase() {
  const double value = Value();
  SetValue(value + FIncrement > FMaxValue ? FMaxValue : value + FIncrement);
}

// The mirror of Increase: with a minimum of 0 and an increment of 0.1, 0.05 goes to 0.
void TQuarnDecSpin::Decrease() {
  const double value = Value();
  SetValue(FMinValue <= value - FIncrement ? value - FIncrement : FMinValue);
}

// Starting a running timer restarts it, so the delay counts from the last change and not from the
// first.
void TQuarnDecSpin::BoxChanged() { BoxTimer->start(); }

void TQuarnDecSpin::BoxTimerFired() {
  BoxTimer->stop();
  const QString text = EdtBox->text();
  // This setText calls BoxChanged and starts the timer once more; the next firing finds a number
  // and only stops it.
  if (text.isEmpty() || text == " ") EdtBox->setText(QString::fromStdString(FloatText(FMinValue)));
}

// ------------------------------------------------------------------------------- TQuarnSpinEdit

TQuarnSpinEdit::TQuarnSpinEdit(QWidget* parent) : foundation::TQuarnSpinEditD(parent) {
  SetDelay(1500);
  // Nothing has changed yet.
  StopTimer();
}

// ------------------------------------------------------------------------------- TQuarnComboBox

TQuarnComboBox::TQuarnComboBox(QWidget* parent) : QComboBox(parent) {
  // Items may also come through the combo box's own calls (addItem, addItems): each keeps its
  // whole text aside and shows the part its mode shows.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            for (int i = first; i <= last; ++i) {
              // Data that came with the item is kept. Otherwise the label is saved before ShowItem
              // may shorten it: in dual mode "id|Name" stays in the data while the list shows
              // "Name".
              if (!itemData(i).isValid()) setItemData(i, itemText(i));
              ShowItem(i);
            }
          });
}

// The first "|" divides the text: "a|b|c" has the name "a" and the display text "b|c". Without a
// bar, find gives npos and substr returns everything.
std::string TQuarnComboBox::NamePart(const std::string& Text) {
  return Text.substr(0, Text.find('|'));
}

std::string TQuarnComboBox::ValuePart(const std::string& Text) {
  const size_t bar = Text.find('|');
  return bar == std::string::npos ? Text : Text.substr(bar + 1);
}

// Builds the label from the stored text, never from the old label, so it can run again after each
// change of mode without losing the name.
void TQuarnComboBox::ShowItem(int Index) {
  const std::string text = ItemText(Index);
  setItemText(Index, QString::fromStdString(FDualItem ? ValuePart(text) : text));
}

// Relabels the items already present, so the mode may be set before or after filling the list.
void TQuarnComboBox::SetIsDualItem(bool value) {
  FDualItem = value;
  for (int i = 0; i < count(); ++i)
    ShowItem(i);
}

// Storing the whole text and choosing the label happen in the rowsInserted handler, which runs
// during this call.
void TQuarnComboBox::AddItem(const std::string& Text) { addItem(QString::fromStdString(Text)); }

void TQuarnComboBox::SetItems(const std::vector<std::string>& Texts) {
  clear();
  for (const std::string& text : Texts)
    AddItem(text);
}

std::string TQuarnComboBox::ItemText(int Index) const {
  return itemData(Index).toString().toStdString();
}

// Part chooses which side of the stored text is compared. The first match in list order wins when
// several items are equal.
int TQuarnComboBox::FindItem(const std::string& Text,
                             std::string (*Part)(const std::string&)) const {
  for (int i = 0; i < count(); ++i)
    if (SameNoCase(Part(ItemText(i)), Text)) return i;
  return -1;
}

int TQuarnComboBox::SelectItem(const std::string& Text) {
  if (count() == 0) return -1;
  const int index = FindItem(Text, FDualItem ? &NamePart : &WholeText);
  // An index of -1 clears the selection, so a failed search does not leave the previous item
  // selected.
  setCurrentIndex(index);
  return index;
}

std::string TQuarnComboBox::SelectedItem() const {
  if (currentIndex() < 0) return {};
  const std::string text = ItemText(currentIndex());
  return FDualItem ? NamePart(text) : text;
}

// Selecting the first item emits the combo box's usual change signals. An empty list still gives
// an empty text.
std::string TQuarnComboBox::SelectedItemForce() {
  if (count() > 0 && currentIndex() < 0) setCurrentIndex(0);
  return SelectedItem();
}

int TQuarnComboBox::SelectDualItem(const std::string& ScreenName) {
  platform::Assert(FDualItem, "TQuarnComboBox.SelectDualItem: not a dual-item list");
  if (count() == 0) return -1;
  const int index = FindItem(ScreenName, &ValuePart);
  setCurrentIndex(index);
  return index;
}

std::string TQuarnComboBox::SelectedDualItem() const {
  platform::Assert(FDualItem, "TQuarnComboBox.SelectedDualItem: not a dual-item list");
  return currentIndex() < 0 ? std::string() : ValuePart(ItemText(currentIndex()));
}

// ------------------------------------------------------------------------------- TQuarnScrollBox

TQuarnScrollBox::TQuarnScrollBox(QWidget* parent) : QScrollArea(parent) {
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // The filter lets eventFilter see the mouse release that ends a scroll.
    bar->installEventFilter(this);
    // The vertical codes serve both bars, because the two enums have the same order: vsPageDown
    // and hsPageRight are both 3. Only slider actions arrive here; a plain setValue, as in
    // wheelEvent, triggers none.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, orientation](int action) {
      switch (action) {
      case QAbstractSlider::SliderSingleStepSub:
        return ScrollCode(orientation, vsLineUp);
      case QAbstractSlider::SliderSingleStepAdd:
        return ScrollCode(orientation, vsLineDown);
      case QAbstractSlider::SliderPageStepSub:
        return ScrollCode(orientation, vsPageUp);
      case QAbstractSlider::SliderPageStepAdd:
        return ScrollCode(orientation, vsPageDown);
      case QAbstractSlider::SliderMove:
        return ScrollCode(orientation, vsThumbTrack);
      case QAbstractSlider::SliderToMinimum:
        return ScrollCode(orientation, vsTop);
      case QAbstractSlider::SliderToMaximum:
        return ScrollCode(orientation, vsBottom);
      default:
        return;
      }
    });
    // Reports the final position of a drag, after the vsThumbTrack reports made on the way.
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this, orientation] { ScrollCode(orientation, vsThumbPos); });
  }
}

void TQuarnScrollBox::ScrollCode(Qt::Orientation Orientation, int Code) {
  // The position the move leads to; the report comes once the bar has moved there.
  const QScrollBar* bar = Orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  // Qt emits actionTriggered when sliderPosition is already new but value() is still old, so
  // value() would report the previous position here.
  const int16_t pos = To16Bit(bar->sliderPosition());
  // The position is captured now, so later moves do not alter this report. With this as context,
  // the call is dropped if the box is destroyed first.
  QTimer::singleShot(0, this, [this, Orientation, Code, pos] {
    if (Orientation == Qt::Vertical)
      DoVScroll(pos, TVScrollEventType(Code));
    else
      DoHScroll(pos, THScrollEventType(Code));
  });
}

bool TQuarnScrollBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // The end comes after what the release itself reports (the thumb's final position).
    const Qt::Orientation orientation =
        watched == verticalScrollBar() ? Qt::Vertical : Qt::Horizontal;
    // Two delays give the order. The filter runs before the bar handles the release, so this shot
    // is queued first and the vsThumbPos report second; ScrollCode then queues vsEndScroll behind
    // both.
    QTimer::singleShot(0, this, [this, orientation] { ScrollCode(orientation, vsEndScroll); });
  }
  return QScrollArea::eventFilter(watched, event);
}

// Calls the handler if one is set. An override that does not call this base method silences
// OnVerticalScroll.
void TQuarnScrollBox::DoVScroll(int16_t Pos, TVScrollEventType EventType) {
  if (OnVerticalScroll) OnVerticalScroll(this, Pos, EventType);
}

void TQuarnScrollBox::DoHScroll(int16_t Pos, THScrollEventType EventType) {
  if (OnHorizontalScroll) OnHorizontalScroll(this, Pos, EventType);
}

void TQuarnScrollBox::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    QScrollArea::wheelEvent(event);
    return;
  }
  // A positive delta scrolls up: one notch of 120 moves the bar from 300 to 180. setValue holds
  // the result within the bar's range.
  verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y());
  event->accept();
}

// ------------------------------------------------------------------------------- TQuarnTrayIcon

TQuarnTrayIcon::TQuarnTrayIcon(QWidget* MainWindow)
    : QSystemTrayIcon(MainWindow), FMainWindow(MainWindow) {}

void TQuarnTrayIcon::PutIconOnlyInTray() {
  FMainWindow->hide();
  // Adds the minimised flag and keeps the others, so a maximised window comes back maximised from
  // PutIconOnlyInTask.
  FMainWindow->setWindowState(FMainWindow->windowState() | Qt::WindowMinimized);
  show();
}

// The icon must be visible first, since Qt shows no message for a hidden one.
void TQuarnTrayIcon::PutIconOnlyInTrayBallon() {
  PutIconOnlyInTray();
  showMessage(QString::fromStdString(BalloonTitle), QString::fromStdString(BalloonHint));
}

void TQuarnTrayIcon::FollowMinimize(bool Chosen) {
  if (!FMainWindow->isMinimized() || !Chosen || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  // Postponed so that the state change that led here is finished before the window is hidden.
  QTimer::singleShot(0, this, [this] { PutIconOnlyInTray(); });
}

// Clears only the minimised flag, then raises and activates the window once it is visible again.
void TQuarnTrayIcon::PutIconOnlyInTask() {
  hide();
  FMainWindow->show();
  FMainWindow->setWindowState(FMainWindow->windowState() & ~Qt::WindowMinimized);
  FMainWindow->raise();
  FMainWindow->activateWindow();
}

} // namespace legacy
