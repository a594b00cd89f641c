#pragma once
// Controls made the way every Mixora window makes them: named (the name is the one the settings
// and tests use), with their caption, limits and hint.
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace mixora {

QPushButton* NamedButton(QWidget* Parent, const char* Name, const QString& Caption,
                         const QString& Hint = {});
QSpinBox* NamedSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Step = 1);
QLineEdit* NamedEdit(QWidget* Parent, const char* Name, const QString& Text, int MaxWidth = 0);
QCheckBox* NamedCheck(QWidget* Parent, const char* Name, const QString& Caption,
                      bool Checked = false);
QRadioButton* NamedRadio(QWidget* Parent, const char* Name, const QString& Caption,
                         bool Checked = false);

// Shrinks and moves a window so that it lies whole on its screen's free area.
void KeepOnScreen(QWidget& Window);

} // namespace mixora
