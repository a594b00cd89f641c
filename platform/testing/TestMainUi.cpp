// Test main for widget tests: one offscreen QApplication for the whole binary.
#include "platform/qt/UiFont.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  // Offscreen, except in a binary that a desktop test runs again on its display.
  if (!testing_support::XSession::OnDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  QApplication app(argc, argv);
  // Widgets are tested (and shown in screenshots) with the programs' own font.
  platform::InstallUiFont();
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
