// appdata_probe: drives the application object the way a program's main block does.
//
//   appdata_probe instance <window class> [file]
//       First start: prints "listening", waits (up to 30 s) for one hand-over, prints
//       "received=<file name>" and exits 0. A later start hands [file] over, prints "reply=<n>"
//       and exits 0 when the answer was 2006, else 2.
//   appdata_probe firstrun <program name>    prints "first-run=1" or "=0", then writes the INI file
//   appdata_probe register <program name>    writes "App data path" and "Install path"
//   appdata_probe read-registry <program name>  prints both values of that program
//   appdata_probe markers                    prints "tester=<0|1> home=<0|1>"
//   appdata_probe selfdelete                 removes its own executable and ends (exit 0)
//   appdata_probe crash <program name>       dies of SIGSEGV after construction
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <iostream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: appdata_probe instance <class> [file] | firstrun <name> | register <name>"
               " | read-registry <name> | markers | selfdelete | crash <name>\n";
  return 64;
}

int RunInstance(int argc, char** argv, const std::string& windowClass, const std::string& file) {
  foundation::TAppData app("AppDataProbe", windowClass);
  if (app.InstanceRunning()) {
    const int32_t reply = app.ResurectInstance(file);
    std::cout << "reply=" << reply << std::endl;
    return reply == foundation::kHandOverReceived ? 0 : 2;
  }
  QCoreApplication qapp(argc, argv);
  foundation::TSingleInstanceListener listener(app);
  std::string error;
  if (!listener.Listen(error)) {
    std::cerr << error << std::endl;
    return 1;
  }
  QObject::connect(&listener, &foundation::TSingleInstanceListener::FileReceived,
                   [](const QString& name) {
                     std::cout << "received=" << name.toStdString() << std::endl;
                     QCoreApplication::quit();
                   });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
  std::cout << "listening" << std::endl;
  return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::string arg = argc > 2 ? argv[2] : "";
  if (command == "instance" && argc >= 3)
    return RunInstance(argc, argv, arg, argc > 3 ? argv[3] : "");
  if (command == "firstrun" && argc == 3) {
    foundation::TAppData app(arg, "AppDataProbe.FirstRun");
    std::cout << "first-run=" << (app.RunningFirstTime() ? 1 : 0) << std::endl;
    platform::IniFile ini(app.IniFile());
    ini.WriteString("Probe", "Started", "1");
    ini.UpdateFile();
    return 0;
  }
  if (command == "register" && argc == 3) {
    foundation::TAppData app(arg, "AppDataProbe.Register");
    app.WriteAppDataFolder();
    app.WriteInstalationFolder();
    return 0;
  }
  if (command == "read-registry" && argc == 3) {
    std::cout << "app-data=" << foundation::TAppData::ReadAppDataFolder(arg) << "\n"
              << "install=" << foundation::TAppData::ReadInstalationFolder(arg) << std::endl;
    return 0;
  }
  if (command == "markers") {
    std::cout << "tester=" << foundation::TAppData::TesterMode()
              << " home=" << foundation::TAppData::RunningHome() << std::endl;
    return 0;
  }
  if (command == "selfdelete") {
    foundation::TAppData app("AppDataProbe", "AppDataProbe.SelfDelete");
    app.SelfDelete();
    return 1; // SelfDelete ends the program
  }
  if (command == "crash" && argc == 3) {
    foundation::TAppData app(arg, "AppDataProbe.Crash");
    std::raise(SIGSEGV);
  }
  return Usage();
}
