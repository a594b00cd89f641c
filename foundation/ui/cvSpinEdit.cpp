/*
 * Marks spin values outside their limits in red and places such a spin box between two labels. The
 * Change override of TQuarnSpinEdit passes a change on to TSpinEdit only if the value is in range.
 * TQuarnSpinEditSplit forwards its value to the spin and calls ArrangeControls again after each
 * new caption.
 */
#include "foundation/ui/cvSpinEdit.h"

#include "foundation/ui/cGraphUtilUi.h"

#include <QApplication>
#include <QLabel>

namespace foundation {

void TQuarnSpinEdit::Change() {
  const int value = Value();
  QPalette colours = palette();
  // Both limits belong to the range: with 0 to 10, 10 is reported, while 11 turns red and is held
  // back.
  const bool inRange = value >= MinValue() && value <= MaxValue();
  colours.setColor(QPalette::Base,
                   inRange ? QApplication::palette(this).color(QPalette::Base) : QColor(Qt::red));
  setPalette(colours);
  if (inRange) TSpinEdit::Change();
}

TQuarnSpinEditSplit::TQuarnSpinEditSplit(QWidget* parent) : QWidget(parent) {
  FLabelFront = new QLabel("Front label", this);
  FLabelFront->setObjectName("LabelFront");
  FSpin = new TQuarnSpinEdit(this);
  FSpin->setObjectName("Spin");
  FSpin->SetMinValue(0);
  FSpin->SetMaxValue(10);
  FLabelEnd = new QLabel("%", this);
  FLabelEnd->setObjectName("LabelEnd");
  for (auto* label : {FLabelFront, FLabelEnd})
    label->setAlignment(Qt::AlignVCenter);
  resize(width(), 22);
  MarkOwnsItsParts(this);
  // Under a style sheet the panel paints its own background rather than its parent's.
  if (CustomStyleActive()) setAutoFillBackground(true);
  ArrangeControls();
}

QString TQuarnSpinEditSplit::Caption1() const { return FLabelFront->text(); }
QString TQuarnSpinEditSplit::Caption2() const { return FLabelEnd->text(); }

void TQuarnSpinEditSplit::SetCaption1(const QString& text) {
  FLabelFront->setText(text);
  ArrangeControls();
}

void TQuarnSpinEditSplit::SetCaption2(const QString& text) {
  FLabelEnd->setText(text);
  ArrangeControls();
}

int TQuarnSpinEditSplit::Value() const { return FSpin->Value(); }
void TQuarnSpinEditSplit::SetValue(int value) { FSpin->SetValue(value); }

void TQuarnSpinEditSplit::ArrangeControls() {
  const int h = height();
  FLabelFront->setGeometry(0, 0, FLabelFront->sizeHint().width() + 6, h);
  FSpin->setGeometry(FLabelFront->geometry().right() + 1, 0, 50, h);
  FLabelEnd->setGeometry(FSpin->geometry().right() + 1, 0, FLabelEnd->sizeHint().width(), h);
  // right() is the last pixel, so + 2 leaves one spare: an end label covering 110 to 121 gives a
  // width of 123.
  const int wanted = FLabelEnd->geometry().right() + 2;
  if (wanted != width()) resize(wanted, h);
}

void TQuarnSpinEditSplit::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Size hints can change with the font or style set since creation, so the parts are measured
  // again.
  ArrangeControls();
}

} // namespace foundation
