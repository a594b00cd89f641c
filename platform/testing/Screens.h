#pragma once
// Screenshots for people to look at: the "screens" tests render windows with fixture data
// offscreen and save them as PNG files in build/screens/. Nothing is asserted about the pictures.
#include <QString>

class QWidget;

namespace testing_support {

// Folder the screenshots go to (created when missing).
QString ScreensDir();

// Shows the widget at the given size (or its own when 0), lets it lay out and paint, and saves
// it as <ScreensDir>/<name>.png. Returns the file written, or an empty string on failure.
QString SaveScreen(QWidget& widget, const QString& name, int width = 0, int height = 0);

} // namespace testing_support
