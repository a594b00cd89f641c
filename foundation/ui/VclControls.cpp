/*
 * Adapts Qt widgets to the behaviour the windows expect and paints the switch and the shape by
 * hand. The spin box keeps its own limits beside Qt's full integer range: SetValue applies them,
 * and stepping and leaving the control go through it, while typed text stays as it is until then.
 * The radio group stores no index but reads it from its buttons.
 */
#include "foundation/ui/VclControls.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace foundation {

namespace {
constexpr const char* kOwnsItsParts = "quarnOwnsItsParts";
} // namespace

void MarkOwnsItsParts(QWidget* control) { control->setProperty(kOwnsItsParts, true); }

// A control that was never marked has no such property, which reads as false.
bool OwnsItsParts(const QObject* control) { return control->property(kOwnsItsParts).toBool(); }

// --- TSpinEdit ---

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // The range is ours; Qt's would refuse the text that shows an out-of-range value.
  setRange(INT_MIN, INT_MAX);
  connect(this, &QSpinBox::valueChanged, this, [this] { Change(); });
}

// Parses the text shown rather than Qt's stored value, so a lone "-" or an empty field gives
// FMinValue.
int TSpinEdit::Value() const {
  bool ok = false;
  const int value = text().trimmed().toInt(&ok);
  return ok ? value : FMinValue;
}

int TSpinEdit::CheckValue(int value) const {
  if (FMaxValue != FMinValue) {
    if (value < FMinValue) return FMinValue;
    if (value > FMaxValue) return FMaxValue;
  }
  return value;
}

void TSpinEdit::SetValue(int value) { setValue(CheckValue(value)); }

void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

void TSpinEdit::stepBy(int steps) {
  // The sum is made in 64 bits because a step near INT_MAX would overflow an int. With limits 0 to
  // 10, value 8 and increment 5, one step up gives 13, which SetValue cuts to 10.
  const long long target = static_cast<long long>(Value()) + 1LL * steps * singleStep();
  SetValue(static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX)));
}

void TSpinEdit::Change() {
  if (OnChange) OnChange(this);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  // Qt finishes its own handling of the text first; then the limits apply. With limits 1 to 10, a
  // typed 25 becomes 10 here.
  QSpinBox::focusOutEvent(event);
  const int value = Value();
  if (CheckValue(value) != value) SetValue(value);
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  new QVBoxLayout(this);
  MarkOwnsItsParts(this);
}

void TRadioGroup::SetItems(const QStringList& items) {
  // Deleting a button also takes it out of the layout. The new ones start unchecked, so ItemIndex
  // is -1 until one is chosen.
  for (auto* button : buttons_)
    delete button;
  buttons_.clear();
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    layout()->addWidget(button);
    // The clicked signal does not come from setChecked, so SetItemIndex never fires OnClick.
    connect(button, &QRadioButton::clicked, this, [this] {
      if (OnClick) OnClick(this);
    });
    buttons_.push_back(button);
  }
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (auto* button : buttons_)
    items << button->text();
  return items;
}

int TRadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

// An index outside the list, such as -1, leaves no button checked. Each button is set explicitly,
// because without exclusivity checking one does not uncheck the others.
void TRadioGroup::SetItemIndex(int index) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // Auto-exclusive buttons refuse to uncheck the last checked one; switch it off for a moment.
    buttons_[i]->setAutoExclusive(false);
    buttons_[i]->setChecked(static_cast<int>(i) == index);
    buttons_[i]->setAutoExclusive(true);
  }
}

QRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

// --- TToggleSwitch ---

TToggleSwitch::TToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
}

QSize TToggleSwitch::sizeHint() const { return {44, 22}; }

void TToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The inset keeps the smoothed outline inside the widget. At the hinted 44 x 22 the track is 42
  // x 20 and the knob 16 wide, its left edge at 3 when off and at 25 when on.
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = track.height() / 2;
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(isChecked() ? palette().color(QPalette::Highlight)
                               : palette().color(QPalette::Button));
  painter.drawRoundedRect(track, radius, radius);
  const qreal knob = track.height() - 4;
  const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

// --- THotKey ---

THotKey::THotKey(QWidget* parent) : QKeySequenceEdit(parent) {}

int THotKey::HotKey() const {
  const QKeySequence sequence = keySequence();
  // A key sequence can hold several combinations; only the first counts.
  return sequence.isEmpty() ? 0 : sequence[0].toCombined();
}

void THotKey::SetHotKey(int combined) {
  setKeySequence(combined == 0 ? QKeySequence() : QKeySequence(combined));
}

// --- TShape ---

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(uint32_t color) {
  FBrushColor = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(FBrushColor));
  // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so it
  // is made smaller to keep them visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace foundation
