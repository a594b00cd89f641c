/*
 * Builds a page of three stacked widgets and returns pointers to them; Qt's parent tree owns them,
 * so they live as long as the page.
 */
#include "apps/blasttools/ui/AboutPage.h"

#include "foundation/ccAppData.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace blasttools {

TAboutPage BuildAboutPage(QWidget* Parent, const QString& Title, const QString& Text) {
  TAboutPage about{};
  about.Page = new QWidget(Parent);
  about.Page->setObjectName("tabAbout");
  auto* layout = new QVBoxLayout(about.Page);
  about.lblTitle = new QLabel(Title, about.Page);
  about.lblTitle->setObjectName("lblTitle");
  // The label's font is changed through a copy, so it must be set back to take effect.
  QFont big = about.lblTitle->font();
  big.setPixelSize(24);
  big.setBold(true);
  about.lblTitle->setFont(big);
  about.lblVers = new QLabel(
      QString::fromStdString(" v" + foundation::TAppData::GetVersionInfo(false)), about.Page);
  about.lblVers->setObjectName("lblVers");
  about.txtAbout = new QTextBrowser(about.Page);
  about.txtAbout->setObjectName("txtAbout");
  // Plain text, so markup in Text is shown literally.
  about.txtAbout->setPlainText(Text);
  layout->addWidget(about.lblTitle);
  layout->addWidget(about.lblVers);
  // The stretch gives the text all spare height.
  layout->addWidget(about.txtAbout, 1);
  return about;
}

} // namespace blasttools
