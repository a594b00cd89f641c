#pragma once
// Keeping the older programs' windows on the screen: a position restored from another monitor
// layout must not leave a window out of reach.
class QWidget;

namespace legacy {

// In this order: a negative top becomes 1; a top below AreaHeight becomes AreaHeight div 2; a
// negative left becomes 1; a left right of AreaWidth - 5 becomes AreaWidth - the form's width; a
// form higher or wider than the area gets the area's height or width. Then every MDI child
// window, from the last to the first: a negative top or left becomes 1, and one wider or higher
// than the parent's client area is made as wide or high as it.
void KeepFormInArea(QWidget* Form, int AreaWidth, int AreaHeight);
// The same with the desktop work area (the primary screen's available area); then a window
// that still reaches past the area, its frame included, is moved back and shrunk to fit.
void KeepFormOnDesktop(QWidget* Form);

} // namespace legacy
