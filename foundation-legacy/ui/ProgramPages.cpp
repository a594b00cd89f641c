/*
 * Builds two ready-made parts of a program's information pages: a licence text with its button,
 * and a large name label. The widgets get their parents here, so Qt deletes them with the page or
 * window; the returned pointers are for the caller to connect and place them.
 */
#include "foundation-legacy/ui/ProgramPages.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace legacy {

TLicensePage NewLicensePage(QWidget* Parent, const QString& Agreement) {
  TLicensePage page{};
  page.tabLicense = new QWidget(Parent);
  page.tabLicense->setObjectName("tabLicense");
  auto* layout = new QVBoxLayout(page.tabLicense);
  page.mmoLicense = new QPlainTextEdit(page.tabLicense);
  page.mmoLicense->setObjectName("mmoLicense");
  page.mmoLicense->setReadOnly(true);
  page.mmoLicense->setPlainText(Agreement);
  page.btnAgree = new QPushButton("I agree", page.tabLicense);
  page.btnAgree->setObjectName("btnAgree");
  // Enter agrees when the button has the focus, also outside a dialog.
  page.btnAgree->setDefault(true);
  page.btnAgree->setAutoDefault(true);
  // The stretch of 1 gives the text all spare height, and the button keeps its own.
  layout->addWidget(page.mmoLicense, 1);
  layout->addWidget(page.btnAgree, 0, Qt::AlignRight);
  return page;
}

QLabel* NewProgramNameLabel(QWidget* Parent, const QString& Name) {
  auto* label = new QLabel(Name, Parent);
  label->setObjectName("lblNameAbout");
  // Starts from the label's own font, so only size and weight change.
  QFont big = label->font();
  big.setPixelSize(20);
  big.setBold(true);
  label->setFont(big);
  return label;
}

} // namespace legacy
