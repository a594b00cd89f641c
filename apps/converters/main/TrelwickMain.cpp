// Trelwick: converts folders of ABI and SCF chromatograms to FASTA files.
#include "apps/converters/ui/TrelwickMainForm.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(converters::kTrelwickName);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  foundation::TAppData appData(converters::kTrelwickName, "TTrelwickMainForm");
  converters::TMainForm form;
  foundation::SetMainForm(&form);
  // Logging off or shutting down saves like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                   [&form] { form.SaveBeforeExit(); });
  form.show();
  form.LateInitialize();
  const int result = QApplication::exec();
  foundation::SetMainForm(nullptr);
  return result;
}
