#pragma once
// Pages the older programs' windows share: the license page that the user agrees to, and the
// program's name as the About page shows it.
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace legacy {

struct TLicensePage {
  QWidget* tabLicense;
  QPlainTextEdit* mmoLicense; // the agreement, read-only
  QPushButton* btnAgree;      // "I agree", the default button
};
TLicensePage NewLicensePage(QWidget* Parent, const QString& Agreement);

// The program's name in large bold letters ("lblNameAbout").
QLabel* NewProgramNameLabel(QWidget* Parent, const QString& Name);

} // namespace legacy
