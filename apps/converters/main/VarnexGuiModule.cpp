// Varnex's window, loaded by the program only when a window is shown (generator mode, or a run
// in tester mode), so that a command-line run never starts the GUI libraries.
#include "apps/converters/ui/FrmConverter.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int
VarnexShowWindow(int argc, char** argv, const converters::TVarnexRun* Run) {
  static int args = argc;
  QApplication app(args, argv);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  platform::SetApplicationTitle(converters::kVarnexTitle);
  converters::TfrmConverter form;
  if (Run != nullptr)
    form.ShowRun(*Run);
  else
    form.EnterGeneratorMode();
  form.show();
  return QApplication::exec();
}
