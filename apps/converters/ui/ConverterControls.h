#pragma once
// Control factories shared by the converter windows.
#include "foundation/ui/VclControls.h"

class QWidget;

namespace converters {

// A spin edit named Name with the range Min..Max, both as bounds of the typed value and of the
// arrows, showing Value.
foundation::TSpinEdit* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value);

} // namespace converters
