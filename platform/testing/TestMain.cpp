/*
 * Runs the tests in the C.UTF-8 locale, which child processes inherit through LC_ALL.
 */
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
