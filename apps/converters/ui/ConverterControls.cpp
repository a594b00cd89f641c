/*
 * Makes a spin edit with both pairs of limits set before the value, so the value meets its final
 * range.
 */
#include "apps/converters/ui/ConverterControls.h"

namespace converters {

foundation::TSpinEdit* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
  auto* spin = new foundation::TSpinEdit(Parent);
  spin->setObjectName(Name);
  spin->SetMinValue(Min);
  spin->SetMaxValue(Max);
  spin->setRange(Min, Max);
  spin->SetValue(Value);
  return spin;
}

} // namespace converters
