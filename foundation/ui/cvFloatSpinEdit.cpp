/*
 * Joins a line edit and two arrow buttons into a spin box around one number, FValue. Arrow clicks
 * and special keys go through SetValue, which limits the number, while typed text is parsed in
 * EditTextChanged and limited only by EditExit when the edit box loses focus. All these paths end
 * in ShowValue, which rewrites the text with signals blocked and then calls OnChange.
 */
#include "foundation/ui/cvFloatSpinEdit.h"

#include "foundation/ccCore.h"
#include "platform/Assert.h"

#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace foundation {

namespace {
constexpr QChar kDecimalSeparator = '.'; // number texts use '.' whatever the locale
} // namespace

// --- TMyEdit ---

TMyEdit::TMyEdit(TFloatSpinEdit* owner) : QLineEdit(owner), owner_(owner) {}

bool TMyEdit::IsAllowedChar(QChar ch) {
  // Codes below 32 must pass because keys such as Backspace and Enter carry them as their text.
  return ch.unicode() < 32 || ch == '+' || ch == '-' || (ch >= '0' && ch <= '9') ||
         ch == kDecimalSeparator;
}

void TMyEdit::keyPressEvent(QKeyEvent* event) {
  // The owner sees the key first, so Up, Home and the like change the value instead of moving the
  // caret.
  if (owner_->EditKeyDown(event->key(), event->modifiers())) return;
  const QString text = event->text();
  // Keys without text, such as Left and Right, skip the filter and reach the line edit.
  if (!text.isEmpty() && !std::all_of(text.begin(), text.end(), IsAllowedChar)) {
    BeepError();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TMyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // After the click that gave the focus has placed the caret.
  QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TMyEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  owner_->EditExit();
}

// --- TUpDown ---

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ButtonUp = new QToolButton(this);
  ButtonDown = new QToolButton(this);
  ButtonUp->setArrowType(Qt::UpArrow);
  ButtonDown->setArrowType(Qt::DownArrow);
  for (auto* button : {ButtonUp, ButtonDown}) {
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Clicking an arrow leaves the focus in the edit box, so it does not trigger EditExit.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
  }
}

// --- TFloatSpinEdit ---

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent) : QWidget(parent) {
  EditBox = new TMyEdit(this);
  // Set before textChanged is connected, so the starting text is not parsed or reported.
  EditBox->setText("0.0");
  UpDown = new TUpDown(this);
  setFocusProxy(EditBox);
  connect(EditBox, &QLineEdit::textChanged, this, &TFloatSpinEdit::EditTextChanged);
  connect(UpDown->ButtonUp, &QToolButton::clicked, this,
          [this] { SetValue(std::min(FMaxValue, FValue + FIncrement)); });
  connect(UpDown->ButtonDown, &QToolButton::clicked, this,
          [this] { SetValue(std::max(FMinValue, FValue - FIncrement)); });
  resize(75, 21);
  MarkOwnsItsParts(this);
}

void TFloatSpinEdit::resizeEvent(QResizeEvent*) {
  const int buttonWidth = 16;
  EditBox->setGeometry(0, 0, std::max(0, width() - buttonWidth), height());
  UpDown->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

void TFloatSpinEdit::SetValue(double value) {
  // std::clamp needs ordered bounds; if the minimum is 5 and the maximum 3, the upper bound
  // becomes 5 and the value is 5.
  const double limited = std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue));
  if (limited == FValue) return;
  FValue = limited;
  ShowValue();
}

void TFloatSpinEdit::ShowValue() {
  {
    // Unblocked, setText would run EditTextChanged and read the shortened text back: 1.234 shown
    // as 1.23 would become 1.23 in FValue.
    const QSignalBlocker detached(EditBox);
    // setText moves the caret to the end, so its place is saved and restored for someone still
    // typing.
    const int caret = EditBox->cursorPosition();
    EditBox->setText(QString::fromStdString(ValueAsString()));
    EditBox->setCursorPosition(caret);
  }
  if (OnChange) OnChange(this);
}

std::string TFloatSpinEdit::FormatValue(double value, int decimals) {
  // nearbyint in its default mode rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
  if (decimals <= 0) return Int2Str(static_cast<int64_t>(std::nearbyint(value)));
  platform::Assert(!std::isnan(value), "Float is NAN!");
  platform::Assert(std::isfinite(value), "Decimal separator not found!");
  return FormatRealDigits(static_cast<uint8_t>(std::min(decimals, 255)), true, value);
}

std::string TFloatSpinEdit::ValueAsString(int HowManyDecimals) const {
  return FormatValue(FValue, HowManyDecimals);
}

bool TFloatSpinEdit::EditKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool big = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
  switch (key) {
  case Qt::Key_Up:
    // Ctrl or Shift makes the step ten times larger: with an increment of 0.1, the value moves by
    // 1 instead. SetValue applies the limits.
    SetValue(FValue + (big ? 10 : 1) * FIncrement);
    return true;
  case Qt::Key_Down:
    SetValue(FValue - (big ? 10 : 1) * FIncrement);
    return true;
  case Qt::Key_PageUp: // lowers the value, as users of these windows are used to
    SetValue(FValue - 10 * FIncrement);
    return true;
  case Qt::Key_PageDown:
    SetValue(FValue + 10 * FIncrement);
    return true;
  case Qt::Key_End:
    SetValue(FMinValue);
    return true;
  case Qt::Key_Home:
    SetValue(FMaxValue);
    return true;
  default:
    return false;
  }
}

void TFloatSpinEdit::EditTextChanged() {
  QString text = EditBox->text();
  // Pasted text does not pass through the key filter, so characters such as spaces are dropped
  // here before parsing.
  text.removeIf([](QChar ch) { return !TMyEdit::IsAllowedChar(ch); });
  // An empty box or a lone minus is a number just being started, so the value and text are left
  // alone.
  if (text.isEmpty() || text == "-") return;
  bool ok = false;
  double number = text.toDouble(&ok);
  // Allowed characters can still form no number; "1-2" counts as 0.
  if (!ok) number = 0;
  // Text that means the same number is not rewritten: 0.5 extended to 0.50 stays as typed.
  if (number != FValue) {
    FValue = number; // the limits apply when the control is left
    ShowValue();
  }
}

void TFloatSpinEdit::EditExit() {
  // An out-of-range value always differs from its limited form, so it is shown again.
  if (FValue < FMinValue || FValue > FMaxValue) {
    // With the default range, a typed 25 becomes 10 here, and OnChange reports it.
    FValue = std::clamp(FValue, FMinValue, std::max(FMinValue, FMaxValue));
    ShowValue();
  }
}

QString TFloatSpinEdit::Hint() const { return EditBox->toolTip(); }

void TFloatSpinEdit::SetHint(const QString& hint) {
  EditBox->setToolTip(hint);
  UpDown->setToolTip(hint);
}

} // namespace foundation
