/*
 * Hands widget change events to FollowFontChange after the normal handling.
 */
#include "foundation/ui/cvRadioButton.h"

namespace foundation {

void TQuarnRadioButton::changeEvent(QEvent* event) {
  QRadioButton::changeEvent(event);
  FollowFontChange(event);
}

} // namespace foundation
