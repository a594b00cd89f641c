#pragma once
// The "About" page of Ostrel and Dravin: the program's name large, its version, an information
// text.
#include <QString>

class QLabel;
class QTextBrowser;
class QWidget;

namespace blasttools {

struct TAboutPage {
  QWidget* Page;
  QLabel* lblTitle;
  QLabel* lblVers;
  QTextBrowser* txtAbout;
};

// The page (objectName "tabAbout"), version label " v" + the suite's version.
TAboutPage BuildAboutPage(QWidget* Parent, const QString& Title, const QString& Text);

} // namespace blasttools
