#pragma once
// Small builders the workbench's pages share: named controls, spin boxes with their ranges,
// fold panels with a layout, and a row of a label and controls.
#include "foundation/ui/FoldPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillon {

template <typename T> T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(Name);
  return Widget;
}

QSpinBox* NewSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Step = 1);
QCheckBox* NewCheck(QWidget* Parent, const char* Name, const QString& Caption, bool Checked);
QRadioButton* NewRadio(QWidget* Parent, const char* Name, const QString& Caption, bool Checked);
// A fold panel whose client holds a vertical layout (returned through Layout).
foundation::TFoldPanel* NewFold(QWidget* Parent, const char* Name, const QString& Caption,
                                QVBoxLayout*& Layout);
// The widget and its direct children follow Enabled.
void EnableWithChildren(QWidget* Widget, bool Enabled);
// Widgets side by side, the last followed by a stretch.
QHBoxLayout* Row(std::initializer_list<QWidget*> Widgets);

} // namespace quillon
