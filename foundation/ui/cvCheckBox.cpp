/*
 * Refits the check box's width after a font change when auto-sizing is on.
 */
#include "foundation/ui/cvCheckBox.h"

namespace foundation {

void TQuarnCheckBox::changeEvent(QEvent* event) {
  QCheckBox::changeEvent(event);
  FollowFontChange(event);
}

} // namespace foundation
