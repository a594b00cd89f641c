#pragma once
// A box whose background is a signal (an existing folder in green, a wrong value in red, a place
// to drop files): the colour stays under a skin's style sheet, which would otherwise paint over
// it, and the box's text takes a colour that reads on it.
#include <QColor>

class QWidget;

namespace platform {

void SetSignalColour(QWidget* Box, const QColor& Background);
// The box back to the colours of its window or skin.
void ClearSignalColour(QWidget* Box);
bool HasSignalColour(const QWidget* Box);
// After the application's style sheet changed: every signalled box shows its colour again.
void RenewSignalColours();

} // namespace platform
