/*
 * Creates Qt controls that carry an object name as well as their start values. The name is more
 * than a label: the settings code finds a control by it, so it has to equal the key in the
 * settings table.
 */
#include "apps/quillon/workbench/WorkbenchControls.h"

namespace quillon {

QSpinBox* NewSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Step) {
  auto* spin = Named(new QSpinBox(Parent), Name);
  // The range comes before the value because setValue clamps to the current range. A new QSpinBox
  // ends at 99, so 8000 set first would become 99.
  spin->setRange(Min, Max);
  spin->setSingleStep(Step);
  spin->setValue(Value);
  return spin;
}

QCheckBox* NewCheck(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* box = Named(new QCheckBox(Caption, Parent), Name);
  box->setChecked(Checked);
  return box;
}

QRadioButton* NewRadio(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* button = Named(new QRadioButton(Caption, Parent), Name);
  button->setChecked(Checked);
  return button;
}

foundation::TFoldPanel* NewFold(QWidget* Parent, const char* Name, const QString& Caption,
                                QVBoxLayout*& Layout) {
  auto* fold = Named(new foundation::TFoldPanel(Parent), Name);
  fold->SetCaption(Caption);
  Layout = new QVBoxLayout(fold->GetClientWindow());
  Layout->setContentsMargins(4, 2, 4, 2);
  Layout->setSpacing(3);
  return fold;
}

void EnableWithChildren(QWidget* Widget, bool Enabled) {
  // Enabling the parent alone would leave a child disabled if it had been switched off by itself,
  // hence the explicit call on each direct child.
  Widget->setEnabled(Enabled);
  for (QWidget* child : Widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    child->setEnabled(Enabled);
}

QHBoxLayout* Row(std::initializer_list<QWidget*> Widgets) {
  // The row has no parent yet; the caller takes it over by adding it to a layout.
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  for (QWidget* widget : Widgets)
    row->addWidget(widget);
  row->addStretch(1);
  return row;
}

} // namespace quillon
