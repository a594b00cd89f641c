#pragma once
// Placing forms on the screen. A form's Left/Top is its position (QWidget::pos()) and its
// Width/Height its size; the screen is the primary screen's available area; a parent's client
// size is the parent widget's size.
class QWidget;

namespace foundation {

// In this order: a negative top becomes 0; a top greater than height - 10 becomes
// height - form height div 2; the same for left with the widths; a form higher than height
// gets that height, one wider than width that width.
void KeepFormInArea(QWidget* form, int width, int height);
void KeepFormOnDesktop(QWidget* form);
void KeepFormInParent(QWidget* form, QWidget* parent);
void CenterFormOnScreen(QWidget* form);
// X = (parent width - form width) div 2; a negative X places the form at the parent's left
// minus X, else at X; the same for the top.
void CenterFormInParent(QWidget* form, QWidget* parent);

} // namespace foundation
