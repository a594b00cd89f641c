// Tallyon's pages at the size the window first opens with, for people to look at.
#include "apps/tallyon/tests/ui/TallyonWindowFixture.h"
#include "apps/tallyon/ui/CellGrid.h"
#include "platform/testing/Screens.h"

#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tallyon;

namespace {

class TallyonScreens : public tallyon_test::TallyonWindowFixture {};

} // namespace

// Picks no page, so it relies on the window opening on the settings.
TEST_F(TallyonScreens, SettingsPage) {
  OpenWindow();
  // The test checks only that the result is not empty; the picture itself is compared with
  // nothing.
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tallyon_settings").isEmpty());
}

TEST_F(TallyonScreens, GridPage) {
  OpenWindow();
  // Cells of 60 pixels instead of the default 90 put more lines into the picture; they are set
  // before the grid page is brought up.
  form->spnDistX->setValue(60);
  form->spnDistY->setValue(60);
  form->PageControl->setCurrentWidget(form->tabMain);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tallyon_grid").isEmpty());
}

TEST_F(TallyonScreens, AboutPage) {
  OpenWindow();
  form->PageControl->setCurrentWidget(form->tabAbout);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tallyon_about").isEmpty());
}

TEST_F(TallyonScreens, LicenseAtTheFirstStart) {
  OpenWindow(true);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tallyon_license").isEmpty());
}

// Same page at 300 by 220, well under the default 610 by 390, to show how the controls fit.
TEST_F(TallyonScreens, SettingsInASmallWindow) {
  OpenWindow();
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tallyon_settings_small", 300, 220).isEmpty());
}
