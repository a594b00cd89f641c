// dnawelto-shot PROJECT.WeltoProj OUT.png
// Loads the project into an assembly window, renders it offscreen 1280 pixels wide and as tall
// as its views want (up to 900), and
// saves it as a PNG. Exit 0 on success; otherwise a message on stderr and exit 1 (2 for a wrong
// command line). The loader's messages go to stderr too.
#include "apps/dnawelto/ui/FrmGrid.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: dnawelto-shot PROJECT.WeltoProj OUT.png\n";
    return 2;
  }
  const std::string project = argv[1];
  const std::string out = argv[2];
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  std::error_code ec;
  if (!std::filesystem::is_regular_file(project, ec)) {
    std::cerr << "dnawelto-shot: no such project file: " << project << "\n";
    return 1;
  }
  dnawelto::TFrmGrid window;
  if (!window.LoadProject(project)) {
    std::cerr << "dnawelto-shot: cannot load the project " << project << "\n";
    return 1;
  }
  // As tall as the views want, up to 900 pixels.
  window.resize(1280, 900);
  window.show();
  QApplication::processEvents();
  window.resize(1280, std::min(900, window.WantedHeight()));
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
  if (!window.grab().save(QString::fromStdString(out), "PNG")) {
    std::cerr << "dnawelto-shot: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
